#!/usr/bin/env python3
"""Writes the generated images and sounds of the content folder.

usage: make_assets.py RESOURCES_DIR

Everything here is drawn or synthesised from code, so only this script is committed. The UI
atlases come from the sprite table: one atlas per atlas path of the table, its sprites in the
table's order, so a sprite's position in its atlas is the index the game computes for it.
"""
import json
import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) with y counted from the top row."""
    data = bytearray()
    for y in range(height):
        for x in range(width):
            data.extend(pixel(x, y))
    write_png_rgba(path, width, height, data)


def write_png_rgba(path, width, height, data):
    """data: RGBA bytes, the top row first."""
    rows = bytearray()
    stride = width * 4
    for y in range(height):
        rows.append(0)  # no filter
        rows.extend(data[y * stride:(y + 1) * stride])

    def chunk(kind, body):
        body = kind + body
        return struct.pack(">I", len(body) - 4) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def write_wav(path, rate, samples):
    """16-bit mono PCM."""
    data = b"".join(struct.pack("<h", max(-32768, min(32767, int(s * 32767)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + data)


def tile_pixel(x, y):
    # A plain tile face: ivory with a darker border.
    border = x < 2 or y < 2 or x > 29 or y > 37
    return (150, 130, 100, 255) if border else (250, 244, 228, 255)


SPRITE_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tables", "client", "sprite.tsv")


def sprite_atlases(table_path):
    """Atlas path (relative to UI/Atlases) -> sprite names in table order."""
    atlases = {}
    with open(table_path, encoding="utf-8") as f:
        for line in f:
            cells = line.rstrip("\n").split("\t")
            if len(cells) >= 3 and cells[0].strip():
                atlases.setdefault(cells[2], []).append(cells[1])
    return atlases


def name_colour(name):
    h = zlib.crc32(name.encode("utf-8"))
    return (64 + (h & 0x7F), 64 + ((h >> 8) & 0x7F), 64 + ((h >> 16) & 0x7F), 255)


# --- The UI art: shapes by signed distance, drawn by sprite name ---------------------------------
# Every shape is a function (x, y) -> signed distance in pixels (negative inside); a layer paints
# its colour where the distance is below zero, anti-aliased over one pixel.

SLATE = (36, 50, 63)
WHITE = (255, 255, 255)
ORANGE, ORANGE_EDGE = (255, 138, 61), (217, 106, 34)
GREEN, GREEN_EDGE = (76, 196, 106), (52, 150, 78)
GREY, GREY_EDGE = (184, 194, 204), (140, 150, 160)
RED, HEART, GOLD, GOLD_EDGE = (229, 72, 77), (255, 77, 109), (245, 183, 0), (201, 146, 0)
TEAL, DEEP_SEA = (46, 139, 139), (23, 64, 92)
SKY, ICE = (61, 139, 224), (127, 211, 255)
BROWN = (181, 101, 43)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, r=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best, inside = 1e9, False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    return d


def ring(cx, cy, r, width, from_angle=None, to_angle=None):
    """A circle's band; with angles (degrees, 0 at the right, counter-clockwise on screen) an arc."""
    def d(x, y):
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        if from_angle is not None and not (from_angle <= a <= to_angle):
            ends = []
            for e in (from_angle, to_angle):
                ex, ey = cx + r * math.cos(math.radians(e)), cy - r * math.sin(math.radians(e))
                ends.append(math.hypot(x - ex, y - ey) - width)
            return min(ends)
        return abs(math.hypot(x - cx, y - cy) - r) - width
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def star_points(cx, cy, outer, inner, count=5):
    pts = []
    for i in range(count * 2):
        a = math.pi / 2 + i * math.pi / count
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return pts


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def coverage(width, height, shape):
    """The shape's anti-aliased coverage of each pixel. A distance bounds how far the edge can be,
    so blocks wholly inside or outside are settled from their centre alone."""
    out = [0.0] * (width * height)
    block = 8
    reach = block * 0.7072 + 0.5
    for by in range(0, height, block):
        for bx in range(0, width, block):
            x1, y1 = min(width, bx + block), min(height, by + block)
            d = shape((bx + x1) / 2, (by + y1) / 2)
            if d > reach:
                continue
            if d < -reach:
                for y in range(by, y1):
                    out[y * width + bx:y * width + x1] = [1.0] * (x1 - bx)
                continue
            for y in range(by, y1):
                for x in range(bx, x1):
                    c = 0.5 - shape(x + 0.5, y + 0.5)
                    if c > 0:
                        out[y * width + x] = 1.0 if c > 1 else c
    return out


def paint(width, height, layers):
    """Layers: (shape, colour or colour(x, y), alpha) painted in order; -> RGBA rows, top first."""
    n = width * height
    r, g, b, a = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n
    for shape, colour, alpha in layers:
        cover = coverage(width, height, shape)
        constant = None if callable(colour) else colour
        for i, k in enumerate(cover):
            if k <= 0:
                continue
            k *= alpha
            c = constant or colour((i % width) + 0.5, (i // width) + 0.5)
            if k >= 1:
                r[i], g[i], b[i], a[i] = c[0], c[1], c[2], 1.0
                continue
            # "over" in straight alpha
            below = a[i] * (1 - k)
            na = k + below
            r[i] = (c[0] * k + r[i] * below) / na
            g[i] = (c[1] * k + g[i] * below) / na
            b[i] = (c[2] * k + b[i] * below) / na
            a[i] = na
    out = bytearray(n * 4)
    out[0::4] = bytes(int(v + 0.5) for v in r)
    out[1::4] = bytes(int(v + 0.5) for v in g)
    out[2::4] = bytes(int(v + 0.5) for v in b)
    out[3::4] = bytes(int(v * 255 + 0.5) for v in a)
    return out


def outlined(layers, shape, width=3.0):
    """A dark slate rim under the glyph, so an icon reads on any background."""
    return [(lambda x, y: shape(x, y) - width, SLATE, 0.85)] + layers


def icon_layers(kind, s, dark=False):
    """The icon glyphs of LOOK, drawn in an s x s cell."""
    c = s / 2
    u = s / 100.0  # one percent of the cell
    L = []
    if kind == "heart":
        shape = union(circle(c - 17 * u, 40 * u, 20 * u), circle(c + 17 * u, 40 * u, 20 * u),
                      polygon([(c - 35 * u, 48 * u), (c + 35 * u, 48 * u), (c, 86 * u)]))
        L = outlined([(shape, HEART, 1), (circle(c - 20 * u, 34 * u, 7 * u), WHITE, 0.6)], shape)
    elif kind == "coin":
        shape = circle(c, c, 40 * u)
        L = outlined([(shape, GOLD, 1), (ring(c, c, 30 * u, 3 * u), GOLD_EDGE, 1),
                      (box(c, c, 6 * u, 16 * u, 3 * u), GOLD_EDGE, 1), (circle(c - 16 * u, c - 18 * u, 6 * u), WHITE, 0.6)], shape)
    elif kind == "star":
        shape = polygon(star_points(c, c + 4 * u, 44 * u, 20 * u))
        L = outlined([(shape, (255, 201, 64), 1), (circle(c - 8 * u, c - 6 * u, 5 * u), WHITE, 0.6)], shape)
    elif kind == "lock":
        body = box(c, 62 * u, 30 * u, 24 * u, 8 * u)
        shackle = ring(c, 40 * u, 18 * u, 5 * u, 0, 180)
        shape = union(body, shackle)
        L = outlined([(shackle, GREY_EDGE, 1), (body, GREY, 1), (circle(c, 60 * u, 6 * u), SLATE, 1),
                      (box(c, 70 * u, 2.5 * u, 9 * u), SLATE, 1)], shape)
    elif kind == "hint":
        bulb = circle(c, 42 * u, 28 * u)
        base = box(c, 78 * u, 14 * u, 10 * u, 4 * u)
        shape = union(bulb, base)
        L = outlined([(base, GREY, 1), (bulb, (255, 214, 60), 1), (circle(c - 9 * u, 34 * u, 7 * u), WHITE, 0.7)], shape)
    elif kind in ("undo", "refresh"):
        arc = ring(c, 54 * u, 26 * u, 7 * u, 0, 200) if kind == "undo" else ring(c, c, 28 * u, 7 * u, 30, 330)
        head = (polygon([(10 * u, 40 * u), (40 * u, 40 * u), (25 * u, 66 * u)]) if kind == "undo"
                else polygon([(c + 18 * u, 14 * u), (c + 40 * u, 36 * u), (c + 12 * u, 42 * u)]))
        shape = union(arc, head)
        L = outlined([(shape, SKY, 1)], shape)
    elif kind == "shuffle":
        a = capsule(18 * u, 30 * u, 70 * u, 70 * u, 6 * u)
        b = capsule(18 * u, 70 * u, 70 * u, 30 * u, 6 * u)
        h1 = polygon([(66 * u, 14 * u), (90 * u, 30 * u), (66 * u, 46 * u)])
        h2 = polygon([(66 * u, 54 * u), (90 * u, 70 * u), (66 * u, 86 * u)])
        shape = union(a, b, h1, h2)
        L = outlined([(shape, (160, 110, 230), 1)], shape)
    elif kind == "freeze":
        arms = [capsule(c - 38 * u * math.cos(t), c - 38 * u * math.sin(t), c + 38 * u * math.cos(t), c + 38 * u * math.sin(t), 5 * u)
                for t in (math.pi / 2, math.pi / 6, -math.pi / 6)]
        shape = union(*arms, circle(c, c, 12 * u))
        L = outlined([(shape, ICE, 1), (circle(c, c, 6 * u), WHITE, 1)], shape)
    elif kind == "pause":
        shape = union(box(c - 14 * u, c, 8 * u, 28 * u, 4 * u), box(c + 14 * u, c, 8 * u, 28 * u, 4 * u))
        L = [(shape, WHITE, 1)]
    elif kind == "close":
        shape = union(capsule(c - 22 * u, c - 22 * u, c + 22 * u, c + 22 * u, 7 * u),
                      capsule(c - 22 * u, c + 22 * u, c + 22 * u, c - 22 * u, 7 * u))
        L = [(shape, WHITE, 1)]
    elif kind == "chest":
        body = box(c, 62 * u, 38 * u, 24 * u, 6 * u)
        lid = box(c, 36 * u, 38 * u, 14 * u, 10 * u)
        shape = union(body, lid)
        L = outlined([(body, BROWN, 1), (lid, (205, 125, 60), 1), (box(c, 50 * u, 38 * u, 4 * u), GOLD, 1),
                      (box(c, 54 * u, 7 * u, 10 * u, 2 * u), GOLD, 1)], shape)
    elif kind == "stopwatch":
        face = circle(c, 56 * u, 34 * u)
        knob = box(c, 16 * u, 8 * u, 6 * u, 2 * u)
        shape = union(face, knob)
        L = outlined([(knob, GREY, 1), (face, WHITE, 1), (ring(c, 56 * u, 30 * u, 3 * u), SLATE, 1),
                      (capsule(c, 56 * u, c + 12 * u, 40 * u, 3.5 * u), RED, 1)], shape)
    elif kind == "email":
        env = box(c, c, 40 * u, 28 * u, 6 * u)
        flap = union(capsule(14 * u, 30 * u, c, 56 * u, 3 * u), capsule(86 * u, 30 * u, c, 56 * u, 3 * u))
        L = outlined([(env, WHITE, 1), (flap, SLATE, 1)], env)
    elif kind == "piggy":
        body = union(circle(c, 56 * u, 32 * u), polygon([(28 * u, 34 * u), (36 * u, 12 * u), (48 * u, 28 * u)]))
        L = outlined([(body, (255, 150, 180), 1), (box(c + 26 * u, 58 * u, 8 * u, 10 * u, 4 * u), (240, 110, 150), 1),
                      (circle(c + 8 * u, 46 * u, 4 * u), SLATE, 1), (box(c, 28 * u, 10 * u, 2.5 * u), SLATE, 1)], body)
    elif kind == "video":
        screen = box(c, c, 40 * u, 30 * u, 8 * u)
        L = outlined([(screen, (90, 110, 240), 1), (polygon([(c - 10 * u, c - 16 * u), (c + 18 * u, c), (c - 10 * u, c + 16 * u)]), WHITE, 1)], screen)
        if dark:
            L.append((capsule(16 * u, 16 * u, 84 * u, 84 * u, 5 * u), RED, 1))
    elif kind == "gift":
        body = box(c, 62 * u, 34 * u, 24 * u, 4 * u)
        lid = box(c, 38 * u, 40 * u, 10 * u, 4 * u)
        shape = union(body, lid, circle(c - 12 * u, 22 * u, 10 * u), circle(c + 12 * u, 22 * u, 10 * u))
        L = outlined([(shape, RED, 1), (box(c, 56 * u, 7 * u, 32 * u), GOLD, 1), (box(c, 38 * u, 40 * u, 4 * u), GOLD, 1)], shape)
    elif kind == "hand":
        palm = box(c + 4 * u, 66 * u, 24 * u, 22 * u, 10 * u)
        finger = capsule(c - 8 * u, 18 * u, c - 8 * u, 56 * u, 9 * u)
        shape = union(palm, finger)
        L = outlined([(shape, (255, 222, 190), 1)], shape)
    elif kind == "arrow":
        shape = union(capsule(14 * u, c, 60 * u, c, 8 * u), polygon([(52 * u, 20 * u), (90 * u, c), (52 * u, 80 * u)]))
        L = outlined([(shape, GOLD, 1)], shape)
    elif kind == "wand":
        stick = capsule(20 * u, 82 * u, 62 * u, 40 * u, 6 * u)
        tip = polygon(star_points(68 * u, 32 * u, 26 * u, 11 * u))
        shape = union(stick, tip)
        L = outlined([(stick, (160, 110, 230), 1), (tip, (255, 201, 64), 1)], shape)
    elif kind == "gear":
        teeth = [box(c, c, 8 * u, 40 * u, 3 * u)]
        for k in range(1, 4):
            t = k * math.pi / 4
            teeth.append(capsule(c - 34 * u * math.cos(t), c - 34 * u * math.sin(t), c + 34 * u * math.cos(t), c + 34 * u * math.sin(t), 8 * u))
        shape = minus(union(circle(c, c, 28 * u), *teeth), circle(c, c, 11 * u))
        L = [(shape, WHITE, 1)]
    elif kind == "home":
        shape = union(polygon([(c, 14 * u), (88 * u, 50 * u), (12 * u, 50 * u)]), box(c, 66 * u, 28 * u, 20 * u))
        L = [(minus(shape, box(c, 74 * u, 8 * u, 13 * u)), WHITE, 1)]
    elif kind == "next":
        L = [(polygon([(34 * u, 18 * u), (78 * u, c), (34 * u, 82 * u)]), WHITE, 1)]
    elif kind == "music":
        shape = union(circle(38 * u, 70 * u, 14 * u), capsule(50 * u, 70 * u, 50 * u, 20 * u, 4 * u),
                      capsule(50 * u, 22 * u, 74 * u, 34 * u, 5 * u))
        L = [(shape, WHITE, 1)]
        if dark:
            L.append((capsule(16 * u, 16 * u, 84 * u, 84 * u, 5 * u), WHITE, 1))
    elif kind == "ranking":
        shape = union(box(26 * u, 64 * u, 11 * u, 20 * u, 3 * u), box(c, 52 * u, 11 * u, 32 * u, 3 * u), box(74 * u, 70 * u, 11 * u, 14 * u, 3 * u))
        L = [(shape, WHITE, 1)]
    elif kind == "shake":
        phone = box(c, c, 18 * u, 32 * u, 5 * u)
        L = [(minus(phone, box(c, c - 3 * u, 12 * u, 22 * u)), WHITE, 1),
             (ring(c, c, 36 * u, 3 * u, 150, 210), WHITE, 1), (ring(c, c, 36 * u, 3 * u, 330, 360), WHITE, 1),
             (ring(c, c, 36 * u, 3 * u, 0, 30), WHITE, 1)]
    elif kind == "shop":
        bag = box(c, 60 * u, 32 * u, 26 * u, 6 * u)
        L = [(union(bag, ring(c, 34 * u, 16 * u, 4 * u, 0, 180)), WHITE, 1)]
    elif kind == "question":
        L = [(union(ring(c, 36 * u, 18 * u, 6 * u, 0, 230), capsule(c, 54 * u, c, 62 * u, 6 * u), circle(c, 80 * u, 7 * u)), WHITE, 1)]
    elif kind == "exclaim":
        disc = circle(c, c, 44 * u)
        L = [(disc, RED, 1), (union(capsule(c, 24 * u, c, 60 * u, 7 * u), circle(c, 76 * u, 7 * u)), WHITE, 1)]
    if dark:
        L = [(shape_, mix(col, (70, 78, 88), 0.6) if not callable(col) else col, a) for shape_, col, a in L]
    return L


# Sprite name -> icon kind, first match of a lower-case part of the name.
ICON_WORDS = [
    ("novideo", "video"), ("video", "video"), ("heart", "heart"), ("life", "heart"), ("gold", "coin"), ("dold", "coin"),
    ("cion", "coin"), ("coin", "coin"), ("starchest", "chest"), ("levelchest", "chest"), ("giftchest", "gift"),
    ("freegift", "gift"), ("gift", "gift"), ("specialpack", "gift"), ("bundle", "gift"), ("chest", "chest"),
    ("box", "chest"), ("star", "star"), ("winningstreak", "star"), ("lock", "lock"), ("prompt", "hint"),
    ("undo", "undo"), ("refresh", "refresh"), ("shuffle", "shuffle"), ("freeze", "freeze"), ("stopwatch", "stopwatch"),
    ("email", "email"), ("piggy", "piggy"), ("piggt", "piggy"), ("hand", "hand"), ("arrow", "arrow"),
    ("magicwand", "wand"), ("sign", "exclaim"), ("home", "home"), ("next", "next"), ("event", "star"),
]
# Round buttons that carry an icon of their own.
ROUND_BUTTONS = [("close", "close", RED, (180, 50, 55)), ("setting", "gear", TEAL, (30, 100, 100)),
                 ("suspended", "pause", TEAL, (30, 100, 100)), ("music01", "music", GREY, GREY_EDGE),
                 ("music", "music", TEAL, (30, 100, 100)), ("rankinglist", "ranking", TEAL, (30, 100, 100)),
                 ("shake01", "shake", GREY, GREY_EDGE), ("shake", "shake", TEAL, (30, 100, 100)),
                 ("supermarket", "shop", TEAL, (30, 100, 100)), ("explain", "question", TEAL, (30, 100, 100))]


def icon_kind(lower):
    for word, kind in ICON_WORDS:
        if word in lower:
            return kind
    return None


def backdrop(w, h):
    def colour(x, y):
        base = mix(TEAL, DEEP_SEA, y / h)
        # a faint vignette towards the corners
        v = ((x / w - 0.5) ** 2 + (y / h - 0.5) ** 2) * 0.35
        return mix(base, (10, 30, 45), v)
    return [(lambda x, y: -1.0, colour, 1)]


def button(w, h, face, edge, radius):
    """A raised button: its face over a darker bottom edge, with a soft highlight along the top."""
    lip = max(4, h // 12)
    shape = box(w / 2, h / 2, w / 2 - 1, h / 2 - 1, radius)
    top = box(w / 2, (h - lip) / 2, w / 2 - 1, (h - lip) / 2 - 1, radius)
    shine = box(w / 2, h * 0.22, w / 2 - radius * 0.8, h * 0.08, h * 0.08)
    return [(shape, edge, 1), (top, face, 1), (shine, WHITE, 0.25)]


def sprite_art(name):
    """(width, height, layers, border [left, bottom, right, top]) of the sprite of that name."""
    n = name.lower()
    if n in ("game_bg", "bgrepeat", "event_wsimage_bg"):
        return 64, 256, backdrop(64, 256), None
    if "bgshadow" in n:
        return 16, 16, [(lambda x, y: -1.0, (0, 0, 0), 0.45)], [4, 4, 4, 4]
    if "backlight" in n:
        return 128, 128, [(circle(64, 64, r), (255, 236, 150), 0.12) for r in range(12, 64, 8)], None
    if "progressbarback" in n or "pbback" in n:
        return 96, 36, [(box(48, 18, 47, 17, 17), DEEP_SEA, 0.7), (box(48, 20, 44, 13, 13), (12, 36, 52), 0.5)], [18, 18, 18, 18]
    if "progressbar" in n or n.endswith("magicwandpb"):
        fill = GOLD if "home" in n or "chest" in n.lower() else GREEN
        return 96, 36, [(box(48, 18, 47, 17, 17), fill, 1), (box(48, 12, 40, 4, 4), WHITE, 0.35)], [18, 18, 18, 18]
    if "redpoint" in n:
        return 40, 40, [(circle(20, 20, 19), WHITE, 1), (circle(20, 20, 16), RED, 1)], None
    if "numberback" in n:
        return 72, 40, [(box(36, 20, 35, 19, 19), SLATE, 0.8)], [20, 20, 20, 20]
    if "_bt_" in n:
        for word, kind, face, edge in ROUND_BUTTONS:
            if word in n:
                s = 112
                return s, s, button(s, s, face, edge, s / 2 - 1) + [
                    (shape, col, a) for shape, col, a in icon_layers(kind, s * 0.62)
                    for shape, col, a in [((lambda f: lambda x, y: f(x - s * 0.19, y - s * 0.17))(shape), col, a)]], None
        face, edge = ORANGE, ORANGE_EDGE
        if "novideo" in n:
            face, edge = GREY, GREY_EDGE
        elif "big02" in n or "buy" in n or "shop_bt" in n:
            face, edge = GREEN, GREEN_EDGE
        return 160, 104, button(160, 104, face, edge, 32), [40, 44, 40, 40]
    if n == "home_image_play":
        return 240, 120, button(240, 120, GREEN, GREEN_EDGE, 40), [52, 52, 52, 52]
    if "mask" in n:
        return 64, 64, [(box(32, 32, 31, 31, 24), WHITE, 1)], [28, 28, 28, 28]
    if "game_image_freeze" in n:
        return 96, 96, [(box(48, 48, 47, 47, 24), ICE, 0.35), (ring(48, 48, 44, 2, None, None), WHITE, 0.5)], [32, 32, 32, 32]
    if "label" in n or "titleback" in n:
        # the title ribbon: accent with its darker edge
        return 160, 88, button(160, 88, ORANGE, ORANGE_EDGE, 26), [40, 36, 40, 36]
    kind = icon_kind(n)
    if kind and "panel" not in n and "back" not in n:
        s = 144 if n.startswith("icon_140") else 96
        layers = icon_layers(kind, s, dark="dark" in n or "novideo" in n)
        if kind in ("home", "next"):
            # white glyphs sit on a round teal badge
            layers = [(circle(s / 2, s / 2, s / 2 - 1), TEAL, 1)] + layers
        return s, s, layers, None
    if "panel" in n or "back" in n or "explain" in n or "pop" in n or "txt" in n or "guide" in n:
        # panels: white at 92 % with 24 px corners and a soft rim; a few are tinted by their letter
        tint = WHITE
        if n.endswith("a") or n.endswith("a01") or n.endswith("a03"):
            tint = (255, 244, 226)
        elif n.endswith("b") or n.endswith("b01") or n.endswith("b03") or "normal_b" in n:
            tint = (226, 242, 248)
        return 96, 96, [(box(48, 50, 47, 46, 26), (0, 0, 0), 0.12), (box(48, 48, 46, 46, 24), tint, 0.92)], [36, 36, 36, 36]
    # anything else: a soft badge in a colour of its name
    colour = name_colour(name)[:3]
    return 96, 96, [(box(48, 48, 44, 44, 20), colour, 1), (box(48, 30, 36, 10, 10), WHITE, 0.25)], [32, 32, 32, 32]


ATLAS_WIDTH = 1024


def write_atlas(resources, atlas_path, names):
    """The atlas's sprites drawn by name, packed in rows; rectangles from the lower-left corner."""
    base = os.path.join(resources, "UI", "Atlases", atlas_path)
    drawn = []
    for n in names:
        w, h, layers, border = sprite_art(n)
        drawn.append((n, w, h, paint(w, h, layers), border))
    places, x, y, row = [], 0, 0, 0
    for n, w, h, _, _ in drawn:
        if x + w > ATLAS_WIDTH:
            x, y, row = 0, y + row + 2, 0
        places.append((x, y))
        x, row = x + w + 2, max(row, h)
    width = max(px + d[1] for (px, _), d in zip(places, drawn))
    height = y + row
    data = bytearray(width * height * 4)
    sprites = []
    for (px, py), (n, w, h, pixels, border) in zip(places, drawn):
        for r in range(h):
            at = ((py + r) * width + px) * 4
            data[at:at + w * 4] = pixels[r * w * 4:(r + 1) * w * 4]
        sprite = {"name": n, "rect": [px, height - py - h, w, h]}
        if border:
            sprite["border"] = border
        sprites.append(sprite)
    write_png_rgba(base + ".png", width, height, data)
    with open(base + ".atlas.json", "w", encoding="utf-8") as f:
        json.dump({"sprites": sprites}, f, indent=1)
        f.write("\n")


def write_common_icons(resources):
    """The four 32 x 32 icons of Common/Icons.atlas.json: gold, heart (top), undo, shuffle (bottom)."""
    data = bytearray(64 * 64 * 4)
    for cell, kind in enumerate(("coin", "heart", "undo", "shuffle")):
        pixels = paint(32, 32, icon_layers(kind, 32))
        ox, oy = (cell % 2) * 32, (cell // 2) * 32
        for r in range(32):
            at = ((oy + r) * 64 + ox) * 4
            data[at:at + 128] = pixels[r * 128:(r + 1) * 128]
    write_png_rgba(os.path.join(resources, "UI/Atlases/Common/Icons.png"), 64, 64, data)


def write_tile_shadow(resources):
    """The tile's soft shadow: black at 25 % fading out over its rim."""
    w, h = 50, 62

    def pixel(x, y):
        d = box(w / 2, h / 2, w / 2 - 6, h / 2 - 6, 4)(x + 0.5, y + 0.5)
        a = 0.25 * max(0.0, min(1.0, 0.5 - d / 8))
        return (0, 0, 0, int(a * 255 + 0.5))
    write_png(os.path.join(resources, "Materials/Match3D/TileShadow.png"), w, h, pixel)


def death_blend_pixel(x, y):
    """A dead tank's texture: soot grey with darker scorch blotches."""
    d = min(circle(10, 12, 6)(x + 0.5, y + 0.5), circle(22, 20, 7)(x + 0.5, y + 0.5))
    v = 62 if d < 0 else 96
    return (v, v - 4, v - 8, 255)


# The bitmap-number font: 19 symbols in glyph order, drawn from 3 x 5 patterns scaled by 4 into
# 20 x 32 cells; the combo colour on the top row, the win-streak colour on the bottom row.
# Fonts/BmpNumbers.fontsettings maps the glyph codes onto these cells.
BMP_GLYPHS = [
    "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
    "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111",
    "000010111010000", "000000111000000", "000101010101000", "001001010100100", "000000000000010",
    "101110100110101", "101111111101101", "111010111011110", "101111100101111",
]
BMP_COLOURS = [(255, 214, 60), (120, 220, 255)]


def bmp_number_pixel(x, y):
    row, column = y // 32, x // 20
    px, py = (x % 20 - 4) // 4, (y % 32 - 6) // 4
    if x % 20 < 4 or px > 2 or y % 32 < 6 or py > 4:
        return (0, 0, 0, 0)
    if BMP_GLYPHS[column][py * 3 + px] != "1":
        return (0, 0, 0, 0)
    r, g, b = BMP_COLOURS[row]
    return (r, g, b, 255)


def click_samples(rate, seconds):
    n = int(rate * seconds)
    return [math.sin(2 * math.pi * 880 * i / rate) * (1 - i / n) * 0.6 for i in range(n)]


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = sys.argv[1]
    write_common_icons(out)
    write_tile_shadow(out)
    write_png(os.path.join(out, "UI/Textures/TileFace.png"), 32, 40, tile_pixel)
    write_png(os.path.join(out, "Models/Roles/Tanks/Textures/Mask/TankModel_DeathBlend.png"), 32, 32, death_blend_pixel)
    write_png(os.path.join(out, "UI/Fonts/BmpNumbers.png"), 20 * len(BMP_GLYPHS), 64, bmp_number_pixel)
    write_wav(os.path.join(out, "Audios/UI/Click.wav"), 22050, click_samples(22050, 0.25))
    for atlas_path, names in sprite_atlases(SPRITE_TABLE).items():
        write_atlas(out, atlas_path, names)
    return 0


if __name__ == "__main__":
    sys.exit(main())
