#!/usr/bin/env python3
"""Draws the presentation demo's 3-second video clip in our frame file form.

usage: make_video.py STREAMING_ASSETS_DIR

Writes STREAMING_ASSETS_DIR/Videos/PresentationDemo.frames.json, its 36 PNG frames (240 x 135,
12 a second) under Videos/PresentationDemo/ and a WAV of three soft chimes. A tile slides across
the backdrop while a gold ring grows around it; a bar at the bottom fills with the clip's time.
Everything is drawn here, so only this script is committed.
"""
import json
import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT, RATE, FRAMES = 240, 135, 12, 36
SOUND_RATE = 22050


def write_png(path, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, body):
        body = kind + body
        return struct.pack(">I", len(body) - 4) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


TEAL, SEA, IVORY, JADE, GOLD, ORANGE = (46, 139, 139), (23, 64, 92), (255, 248, 231), (63, 160, 122), (255, 201, 64), (255, 138, 61)


def frame(n):
    t = n / FRAMES
    # The tile moves left to right on an eased path; the ring grows and fades each second.
    ease = 0.5 - 0.5 * math.cos(math.pi * t)
    cx, cy = 40 + ease * (WIDTH - 80), HEIGHT * 0.45
    ring = ((n % RATE) / RATE) * 34 + 18
    rows = []
    for y in range(HEIGHT):
        base = mix(TEAL, SEA, y / (HEIGHT - 1))
        row = bytearray()
        for x in range(WIDTH):
            c = base
            dx, dy = abs(x - cx), abs(y - cy)
            d = math.hypot(x - cx, y - cy)
            if abs(d - ring) < 1.6:
                c = mix(c, GOLD, 1 - (ring - 18) / 40)
            if dx < 16 and dy < 21:
                c = IVORY if dx < 13 and dy < 18 else JADE
            if y >= HEIGHT - 8 and y < HEIGHT - 4 and 8 <= x < WIDTH - 8:
                c = ORANGE if x - 8 < (n + 1) / FRAMES * (WIDTH - 16) else mix(c, (255, 255, 255), 0.3)
            row.extend(c)
        rows.append(row)
    return rows


def chimes(seconds):
    out = []
    for i in range(int(seconds * SOUND_RATE)):
        t = i / SOUND_RATE
        k = int(t)
        local = t - k
        freq = (523.25, 659.25, 783.99)[k % 3]
        env = min(1.0, local / 0.01) * math.exp(-5 * local)
        out.append(0.3 * env * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)) / 1.3)
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    videos = os.path.join(sys.argv[1], "Videos")
    folder = os.path.join(videos, "PresentationDemo")
    os.makedirs(folder, exist_ok=True)
    names = []
    for n in range(FRAMES):
        name = "PresentationDemo/%03d.png" % n
        write_png(os.path.join(videos, name), frame(n))
        names.append(name)
    samples = chimes(FRAMES / RATE)
    data = b"".join(struct.pack("<h", max(-32768, min(32767, int(s * 32767)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, SOUND_RATE, SOUND_RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    with open(os.path.join(folder, "chimes.wav"), "wb") as f:
        f.write(header + data)
    description = {"frameRate": RATE, "width": WIDTH, "height": HEIGHT, "frames": names,
                   "audio": "PresentationDemo/chimes.wav"}
    with open(os.path.join(videos, "PresentationDemo.frames.json"), "w") as f:
        json.dump(description, f, indent=1)


if __name__ == "__main__":
    main()
