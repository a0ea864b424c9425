#!/usr/bin/env python3
"""Draws the desktop icon: an ivory tile with a jade body on a teal rounded square.

usage: make_icon.py OUTPUT_PNG [SIZE]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_assets import write_png  # noqa: E402


def rounded(x, y, x0, y0, x1, y1, r):
    """True inside the rectangle with corners rounded by r."""
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and x0 <= x <= x1 and y0 <= y <= y1


def main():
    out = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 256
    s = n / 256.0

    def pixel(x, y):
        if not rounded(x, y, 0, 0, n - 1, n - 1, 48 * s):
            return (0, 0, 0, 0)
        t = y / (n - 1)
        bg = tuple(int(a + (b - a) * t) for a, b in zip((0x2E, 0x8B, 0x8B), (0x17, 0x40, 0x5C)))
        if rounded(x, y, 70 * s, 50 * s, 194 * s, 214 * s, 22 * s):
            if rounded(x, y, 62 * s, 42 * s, 186 * s, 196 * s, 20 * s):
                if rounded(x, y, 80 * s, 60 * s, 168 * s, 178 * s, 14 * s):
                    # The face: a red dot over two dark bars.
                    if (x - 124 * s) ** 2 + (y - 92 * s) ** 2 <= (18 * s) ** 2:
                        return (0xE5, 0x48, 0x4D, 255)
                    if 96 * s <= x <= 152 * s and (124 * s <= y <= 134 * s or 146 * s <= y <= 156 * s):
                        return (0x24, 0x32, 0x3F, 255)
                    return (0xFF, 0xF8, 0xE7, 255)
                return (0x3F, 0xA0, 0x7A, 255)
            return (0x2B, 0x75, 0x57, 255)
        return bg + (255,)

    write_png(out, n, n, pixel)


if __name__ == "__main__":
    main()
