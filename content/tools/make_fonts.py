#!/usr/bin/env python3
"""Cuts the fallback fonts of the game's text down to the characters the tables hold.

usage: make_fonts.py RESOURCES_DIR TABLES_DIR PYFTSUBSET CJK_TTC THAI_TTF

DejaVu Sans draws the Latin, Vietnamese and Cyrillic texts; what it lacks comes from Noto Sans
CJK (its Simplified Chinese face, which also holds the traditional forms, kana and Hangul) and
Noto Sans Thai, both from Debian. The full CJK collection is some 19 MB, so only the characters
of every text in TABLES_DIR (plus printable ASCII and the full-width punctuation a translator may
reach for) are kept. Writes RESOURCES_DIR/Fonts/NotoSansCJK.otf and NotoSansThai.ttf; the chain
itself is Fonts/DejaVuSans.fallbacks, committed.
"""
import os
import subprocess
import sys

CJK_FACE = 2  # Noto Sans CJK SC in the Debian collection: JP, KR, SC, TC, HK, then the mono faces

EXTRA = "".join(chr(c) for c in range(0x20, 0x7F)) + "，。！？：；、（）「」『』《》〈〉…—～・“”‘’"


def table_characters(tables_dir):
    chars = set(EXTRA)
    for root, _, files in os.walk(tables_dir):
        for name in sorted(files):
            if name.endswith(".tsv"):
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    chars.update(f.read())
    return "".join(sorted(c for c in chars if c.isprintable() or c == " "))


def subset(pyftsubset, source, out, text, face=None):
    args = [pyftsubset, source, "--text=" + text, "--output-file=" + out, "--layout-features=*",
            "--no-hinting", "--desubroutinize", "--name-IDs=*", "--name-languages=*"]
    if face is not None:
        args.append("--font-number=%d" % face)
    subprocess.run(args, check=True)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    resources, tables, pyftsubset, cjk, thai = sys.argv[1:]
    fonts = os.path.join(resources, "Fonts")
    os.makedirs(fonts, exist_ok=True)
    text = table_characters(tables)
    subset(pyftsubset, cjk, os.path.join(fonts, "NotoSansCJK.otf"), text, CJK_FACE)
    subset(pyftsubset, thai, os.path.join(fonts, "NotoSansThai.ttf"), text)


if __name__ == "__main__":
    main()
