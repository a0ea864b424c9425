#!/usr/bin/env python3
"""Writes the level sources: content/levels/catalogue.json and content/levels/layouts/<map>.json.

usage: make_levels.py LEVELS_DIR        write the catalogue and the layouts
       make_levels.py --show MAP...     print layouts as ASCII, top layer number per cell

The output is what ships and what is reviewed; this script is how the shapes were made.

Geometry: tiles stand 100 map units apart; a tile of an upper layer covers the tiles below it
that lie less than 90 units away on both axes, so a half step (50) covers four, a whole step one.
Shapes are drawn on a grid of half steps: a layer is a set of (column, row) cells, a tile at
(50 * column, 50 * row). Layers are listed bottom first; the bottom has the largest depth "p"[2].
"""
import json
import os
import sys

HALF = 50


# ---- shapes: each returns a list of layers, a layer a list of (col, row) half-step cells

def rect(w, h, dx=0, dy=0):
    """w x h tiles centred on the origin (odd sizes on whole steps, even on half steps)."""
    return [(2 * a - (w - 1) + dx, 2 * b - (h - 1) + dy) for b in range(h) for a in range(w)]


def from_mask(rows, dx=0, dy=0):
    """A mask of '#' at whole steps, centred; the mask's first row is the far edge."""
    h = len(rows)
    w = max(len(r) for r in rows)
    cells = []
    for b, row in enumerate(rows):
        for a, ch in enumerate(row):
            if ch == "#":
                cells.append((2 * a - (w - 1) + dx, 2 * (h - 1 - b) - (h - 1) + dy))
    return cells


def mirrored(half_rows):
    """A figure mirrored about its vertical axis: each row is the left half plus its mirror."""
    return [r + r[-2::-1] for r in half_rows]


def flat(w, h):
    return [rect(w, h)]


def pyramid(w, h, levels):
    return [rect(w - k, h - k) for k in range(levels) if w - k > 0 and h - k > 0]


def stack(w, h, levels):
    """The same block repeated straight up: each tile covers exactly the one below."""
    return [rect(w, h) for _ in range(levels)]


def ring(w, h, levels=1, shrink=False):
    layers = []
    for k in range(levels):
        ww, hh = (w - k, h - k) if shrink else (w, h)
        cells = [c for c in rect(ww, hh) if abs(c[0]) == ww - 1 or abs(c[1]) == hh - 1]
        layers.append(cells)
    return layers


def bridge(pillar_h, span_w, levels):
    """Two pillars of 2 x pillar_h tiles with a span across their tops."""
    gap = span_w
    left = rect(2, pillar_h, dx=-(gap + 2))
    right = rect(2, pillar_h, dx=gap + 2)
    layers = [left + right for _ in range(levels)]
    layers.append(rect(span_w + 3, 2))
    layers.append(rect(span_w + 2, 1))
    return layers


def towers(count, height, base_w, base_h):
    """A base with `count` towers of 2 x 2 tiles rising from it."""
    layers = [rect(base_w, base_h)]
    spacing = 6
    xs = [spacing * i - spacing * (count - 1) // 2 * 1 for i in range(count)]
    xs = [x - (xs[-1] + xs[0]) // 2 for x in xs]
    for k in range(height):
        cells = []
        for x in xs:
            cells += rect(2, 2, dx=x + (k % 2), dy=(k % 2))
        layers.append(cells)
    return layers


def stairs(w, h, steps):
    return [rect(w, h - k, dy=k) for k in range(steps) if h - k > 0]


def diamond(r):
    cells = []
    for row in range(-r, r + 1):
        width = r - abs(row)
        for a in range(-width, width + 1):
            cells.append((2 * a, 2 * row))
    return cells


def layered(*masks, offsets=None):
    offsets = offsets or [(0, 0)] * len(masks)
    return [from_mask(m, dx, dy) for m, (dx, dy) in zip(masks, offsets)]


FIGURES = {
    "heart": mirrored([".##.", "####", "####", ".###", "..##", "...#"]),
    "butterfly": mirrored(["##...", "###..", "####.", "#####", "####.", "###..", "##..."]),
    "arrow": mirrored(["...#", "..##", ".###", "####", "..##", "..##", "..##"]),
    "cross": mirrored(["..#", "..#", "###", "..#", "..#"]),
    "crown": mirrored(["#..#", "#.##", "####", "####"]),
    "cat": mirrored(["#...", "##..", "####", "####", ".###", "..##"]),
    "anchor": mirrored(["...#", "..##", "...#", "#..#", "##.#", ".###"]),
    "tree": mirrored(["...#", "..##", ".###", "..##", ".###", "####", "...#", "...#"]),
    "fish": ["..###..#", ".#####.#", "########", ".#####.#", "..###..#"],
    "x": mirrored(["#...", ".#..", "..#.", "...#", "..#.", ".#..", "#..."]),
    "h": mirrored(["##.", "##.", "###", "##.", "##."]),
    "u": mirrored(["##..", "##..", "##..", "##..", "####", ".###"]),
    "star": mirrored(["...#", "..##", "####", ".###", "..##", ".#.#"]),
    "flower": mirrored([".#.#", "####", ".###", "####", ".#.#"]),
    "moon": ["..###.", ".##...", "##....", "##....", ".##...", "..###."],
    "key": [".##......", "#..######", "#..#.#.#.", ".##......"],
}


def figure(name, levels=1, shrink=True):
    """A figure, with upper layers the figure's inner part on half steps."""
    mask = FIGURES[name]
    base = set(from_mask(mask))
    layers = [sorted(base)]
    current = base
    for _ in range(levels - 1):
        # A cell on a half step is kept when the four tiles under it exist.
        nxt = set()
        for (x, y) in current:
            c = (x + 1, y + 1)
            if all((c[0] + sx, c[1] + sy) in current for sx in (-1, 1) for sy in (-1, 1)):
                nxt.add(c)
        if not shrink or len(nxt) < 3:
            nxt = set(current)
        layers.append(sorted(nxt))
        current = nxt
    return layers


# ---- making tile counts a multiple of three, keeping mirror symmetry where there is one

def fix_three(layers):
    layers = [list(l) for l in layers]
    for _ in range(64):
        count = sum(len(l) for l in layers)
        if count % 3 == 0:
            break
        top = next(l for l in reversed(layers) if len(l) > 2)
        axis = [c for c in top if c[0] == 0]
        if axis:
            top.remove(max(axis, key=lambda c: c[1]))
            continue
        pairs = [c for c in top if c[0] > 0 and (-c[0], c[1]) in top]
        if pairs:
            c = max(pairs, key=lambda c: (c[1], c[0]))
            top.remove(c)
            top.remove((-c[0], c[1]))
        else:
            top.pop()
    layers = [l for l in layers if l]
    assert sum(len(l) for l in layers) % 3 == 0
    return layers


# ---- the layout set, in order of play

def layout_list():
    out = []

    def add(name, layers):
        out.append((name, fix_three(layers)))

    # First steps: small and flat, then a first cover.
    add("flat 3x3", flat(3, 3))
    add("flat 4x3", flat(4, 3))
    add("flat 5x3", flat(5, 3))
    add("two rows over one", [rect(4, 3), rect(3, 2)])
    add("flat 6x4", flat(6, 4))
    add("small pyramid", pyramid(4, 4, 2))
    add("stack 3x2", stack(3, 2, 2))
    add("cross", figure("cross"))
    add("heart", figure("heart"))
    add("pyramid 5x4", pyramid(5, 4, 3))
    add("ring 5x4", ring(5, 4))
    add("diamond", [diamond(3)])
    add("double stack 4x3", stack(4, 3, 2))
    add("stairs 5x4", stairs(5, 4, 3))
    add("arrow", figure("arrow", 2))
    add("butterfly", figure("butterfly"))
    add("bridge short", bridge(2, 2, 2))
    add("crown", figure("crown", 2))
    add("twin towers", towers(2, 3, 6, 3))
    add("ring 6x5 two", ring(6, 5, 2, shrink=True))
    add("pyramid 6x5", pyramid(6, 5, 4))
    add("cat", figure("cat", 2))
    add("h", figure("h", 2, shrink=False))
    add("star", figure("star", 2))
    add("flower", figure("flower", 2))
    add("diamond stack", [diamond(3), diamond(2), diamond(1)])
    add("fish", figure("fish", 2))
    add("moon", figure("moon", 2, shrink=False))
    add("stack 4x4 three", stack(4, 4, 3))
    add("bridge long", bridge(3, 4, 3))
    add("tree", figure("tree", 2))
    add("u", figure("u", 2, shrink=False))
    add("x", figure("x", 2, shrink=False))
    add("anchor", figure("anchor", 2, shrink=False))
    add("key", figure("key", 2, shrink=False))
    add("three towers", towers(3, 3, 8, 3))
    add("pyramid 7x5", pyramid(7, 5, 4))
    add("ring tower", ring(5, 5, 4))
    add("heart deep", figure("heart", 3))
    add("butterfly deep", figure("butterfly", 3))
    add("stairs 6x5", stairs(6, 5, 4))
    add("cross over block", [rect(5, 5)] + figure("cross", 2))
    add("ring in ring", [rect(7, 5), [c for c in rect(7, 5) if abs(c[0]) == 6 or abs(c[1]) == 4], rect(3, 1)])
    add("tall tower", [rect(4, 4)] + [rect(2, 2, dx=(k % 2), dy=(k % 2)) for k in range(6)])
    add("pyramid 8x6", pyramid(8, 6, 5))
    add("bridge high", bridge(3, 3, 4))
    add("diamond deep", [diamond(4), diamond(3), diamond(2), diamond(1)])
    add("crown deep", figure("crown", 3, shrink=False))
    add("stack 5x4 three", stack(5, 4, 3))
    add("four towers", towers(4, 3, 10, 3))
    add("star deep", figure("star", 3, shrink=False))
    add("flower deep", figure("flower", 3, shrink=False))
    add("pyramid 7x7", pyramid(7, 7, 5))
    add("double ring", ring(8, 6, 3, shrink=True))
    add("cat deep", figure("cat", 3, shrink=False))
    add("fish deep", figure("fish", 3, shrink=False))
    add("tree deep", figure("tree", 3, shrink=False))
    add("twin pyramids", [rect(3, 3, dx=-4) + rect(3, 3, dx=4), rect(2, 2, dx=-4) + rect(2, 2, dx=4),
                          rect(1, 1, dx=-4) + rect(1, 1, dx=4), rect(5, 1)])
    add("stairs both ways", [rect(7, 3), rect(5, 3, dy=1), rect(3, 3, dy=2), rect(1, 3, dy=3)])
    add("pyramid 9x6", pyramid(9, 6, 6))
    add("ring tower high", ring(6, 5, 6))
    add("bridge double", [rect(2, 3, dx=-8) + rect(2, 3, dx=0) + rect(2, 3, dx=8)] * 3 + [rect(9, 2), rect(8, 1)])
    add("x deep", figure("x", 3, shrink=False))
    add("h deep", figure("h", 4, shrink=False))
    add("u deep", figure("u", 4, shrink=False))
    add("anchor deep", figure("anchor", 3, shrink=False))
    add("stack 6x4 four", stack(6, 4, 4))
    add("grand pyramid", pyramid(10, 7, 7))
    add("towers on plaza", towers(3, 5, 9, 4))
    add("diamond tower", [diamond(4), diamond(4), diamond(3), diamond(3), diamond(2), diamond(1)])
    add("butterfly high", figure("butterfly", 4, shrink=False))
    add("heart high", figure("heart", 4, shrink=False))
    return out


PATTERNS = ["7", "2", "4+6", "8", "10", "11", "12", "6+4", "5+28", "16+32", "3+9", "9+3"]
TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tables", "public")


def read_table(name):
    with open(os.path.join(TABLES, name + ".tsv"), encoding="utf-8") as f:
        return [line.rstrip("\r\n").split("\t") for line in f if line.strip()]


def hard_list_length(level, faces):
    """How many faces a hard level's pattern gives (the game's rule; none fitting: the table)."""
    pattern = PATTERNS[((level - 5) // 10) % 12]
    front = [f for f in faces if f + "+" in pattern]
    back = [f for f in faces if f + "+" not in pattern and "+" + f in pattern]
    n = len(front) + len(back)
    if n == 0:
        n = len([f for f in faces if f in pattern])
    return n or len(faces)


def level_row_type(level, rows):
    row = level if level <= 30 else (level - 21) % 10 + 21
    return rows[row]


def face_limit(level):
    """The most distinct faces a level can deal: a hard row's pattern list, else the table."""
    faces = [r[3] for r in read_table("Mahjong")]
    rows = {int(r[0]): int(r[3]) for r in read_table("level_integral")}
    if level_row_type(level, rows) == 2:
        return hard_list_length(level, faces)
    return len(faces)


def difficulty_for(level, tiles, layers):
    """Distinct faces: few at first, rising with the level, eased on tall stacks and small
    boards (each face should come at least twice), and a breather every fifth level."""
    pairs = tiles // 3
    base = 3 + level // 18
    if level % 10 in (3, 8):  # a breather
        base -= 1
    tall = max(0, layers - 4)
    top = 12 if layers < 4 else 10
    return max(2, min(base - tall, top, max(2, pairs // 2), face_limit(level)))


def catalogue(layouts, level_count):
    """Which layout each level plays: the layouts in order, then the set again, bigger ones more
    often, with an early (small) layout every fifth level for a rest."""
    n = len(layouts)
    rows = []
    order = list(range(n))
    for level in range(1, level_count + 1):
        if level <= n:
            m = order[level - 1]
        elif level % 5 == 0:
            m = (level * 7) % (n // 3)
        else:
            m = n // 3 + (level * 11) % (n - n // 3)
        tiles = sum(len(l) for l in layouts[m][1])
        rows.append({"ID": level, "Map": m + 1, "Difficulty": difficulty_for(level, tiles, len(layouts[m][1]))})
    return rows


def layout_json(layers):
    top = len(layers) - 1
    out = []
    for k, cells in enumerate(layers):
        out.append({"p": [0, 0, (top - k) * 100], "t": [[x * HALF, y * HALF, 0] for (x, y) in sorted(cells, key=lambda c: (-c[1], c[0]))]})
    return {"l": out}


def show(layers):
    """Top layer number per half-step cell; '.' for nothing."""
    cover = {}
    for k, cells in enumerate(layers):
        for (x, y) in cells:
            for sx in (0, 1):
                for sy in (0, 1):
                    cover[(x + sx, y + sy)] = k
    xs = [c[0] for c in cover]
    ys = [c[1] for c in cover]
    lines = []
    for y in range(max(ys), min(ys) - 1, -1):
        lines.append("".join(str(cover[(x, y)]) if (x, y) in cover else "." for x in range(min(xs), max(xs) + 1)))
    return "\n".join(lines)


def write_json(path, value):
    text = json.dumps(value, separators=(",", ":"))
    # One row or layer per line, so a review reads layer by layer.
    text = text.replace("},{", "},\n{").replace('[{', '[\n{')
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def main(argv):
    layouts = layout_list()
    if len(argv) >= 2 and argv[1] == "--show":
        for arg in argv[2:]:
            name, layers = layouts[int(arg) - 1]
            tiles = sum(len(l) for l in layers)
            print(f"map {arg}: {name}, {tiles} tiles, {len(layers)} layers")
            print(show(layers))
            print()
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = argv[1]
    os.makedirs(os.path.join(root, "layouts"), exist_ok=True)
    for i, (name, layers) in enumerate(layouts, start=1):
        write_json(os.path.join(root, "layouts", f"{i}.json"), layout_json(layers))
    write_json(os.path.join(root, "catalogue.json"), {"LevelObjs": catalogue(layouts, 210)})
    print(f"{len(layouts)} layouts, 210 levels")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
