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
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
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


# The four icons of the common atlas, one 32 x 32 cell each, in the order of Icons.atlas.json:
# gold (top left), heart (top right), undo (bottom left), shuffle (bottom right).
ICON_COLOURS = [(240, 190, 40), (220, 50, 60), (60, 140, 230), (80, 190, 90)]


def icon_pixel(x, y):
    cell = (y // 32) * 2 + (x // 32)
    cx, cy = x % 32 - 15.5, y % 32 - 15.5
    if cx * cx + cy * cy > 14 * 14:
        return (0, 0, 0, 0)
    r, g, b = ICON_COLOURS[cell]
    return (r, g, b, 255)


def tile_pixel(x, y):
    # A plain tile face: ivory with a darker border.
    border = x < 2 or y < 2 or x > 29 or y > 37
    return (150, 130, 100, 255) if border else (250, 244, 228, 255)


SPRITE_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tables", "client", "sprite.tsv")
CELL = 32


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


def write_atlas(resources, atlas_path, names):
    """A strip of CELL x CELL sprites, each a rounded square in a colour of its own name."""
    base = os.path.join(resources, "UI", "Atlases", atlas_path)
    colours = [name_colour(n) for n in names]

    def pixel(x, y):
        cx, cy = x % CELL - (CELL - 1) / 2, y - (CELL - 1) / 2
        if max(abs(cx), abs(cy)) > CELL / 2 - 2:
            return (0, 0, 0, 0)
        return colours[x // CELL]

    write_png(base + ".png", CELL * len(names), CELL, pixel)
    sprites = [{"name": n, "rect": [i * CELL, 0, CELL, CELL]} for i, n in enumerate(names)]
    with open(base + ".atlas.json", "w", encoding="utf-8") as f:
        json.dump({"sprites": sprites}, f, indent=1)
        f.write("\n")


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
    write_png(os.path.join(out, "UI/Atlases/Common/Icons.png"), 64, 64, icon_pixel)
    write_png(os.path.join(out, "UI/Textures/TileFace.png"), 32, 40, tile_pixel)
    write_png(os.path.join(out, "UI/Fonts/BmpNumbers.png"), 20 * len(BMP_GLYPHS), 64, bmp_number_pixel)
    write_wav(os.path.join(out, "Audios/UI/Click.wav"), 22050, click_samples(22050, 0.25))
    for atlas_path, names in sprite_atlases(SPRITE_TABLE).items():
        write_atlas(out, atlas_path, names)
    return 0


if __name__ == "__main__":
    sys.exit(main())
