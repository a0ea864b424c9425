#!/usr/bin/env python3
"""Synthesises the game's sounds: one WAV per row of the audio table.

usage: make_sounds.py RESOURCES_DIR

Writes RESOURCES_DIR/Audios/<row path>.wav, 22050 Hz mono 16-bit. Everything is made from
sine tones and noise here, so only this script is committed.
"""
import math
import os
import random
import struct
import sys

RATE = 22050


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", max(-32768, min(32767, int(s * 32767)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + data)


def note(freq, seconds, volume=0.5, decay=8.0, harmonics=(1.0, 0.3, 0.1)):
    """A plucked tone: a few harmonics under an exponential decay, with a 5 ms attack."""
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.005) * math.exp(-decay * t)
        v = sum(a * math.sin(2 * math.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))
        out.append(volume * env * v / sum(harmonics))
    return out


def click(freq, seconds=0.06, volume=0.6):
    rnd = random.Random(int(freq))
    n = int(seconds * RATE)
    return [volume * math.exp(-60 * i / RATE) * (0.6 * math.sin(2 * math.pi * freq * i / RATE) + 0.4 * (rnd.random() * 2 - 1))
            for i in range(n)]


def sequence(parts, gap):
    """Notes one after another, each starting `gap` seconds after the last, overlapping."""
    length = int(gap * RATE) * (len(parts) - 1) + max(len(p) for p in parts)
    out = [0.0] * length
    for k, p in enumerate(parts):
        start = int(gap * RATE) * k
        for i, s in enumerate(p):
            out[start + i] += s
    return out


def semitone(base, steps):
    return base * 2 ** (steps / 12)


C5 = 523.25


def chime(root, steps, gap=0.07, length=0.35):
    return sequence([note(semitone(root, s), length, 0.45, 6) for s in steps], gap)


def background_loop():
    """Eight seconds of soft pad chords; every partial fits a whole number of cycles into the
    loop, so the end runs on into the start without a click."""
    seconds = 8
    n = seconds * RATE
    chords = [[0, 4, 7], [-3, 0, 4], [-7, -3, 0], [-5, -1, 2]]  # I vi IV V around C4
    base = 261.63
    out = [0.0] * n
    per = n // len(chords)
    for c, chord in enumerate(chords):
        for step in chord:
            f = round(semitone(base, step) * seconds) / seconds
            for i in range(per):
                t = (c * per + i) / RATE
                pos = i / per
                env = math.sin(math.pi * pos) ** 2
                out[c * per + i] += 0.12 * env * (math.sin(2 * math.pi * f * t) + 0.2 * math.sin(4 * math.pi * f * t))
    return out


SOUNDS = {
    "Bgm/Bgm_Main": background_loop,
    "UI/UI_Button": lambda: click(1800),
    "UI/UI_Close": lambda: click(1200),
    "UI/UI_PickUp": lambda: click(2400, 0.05),
    "UI/UI_PutDown": lambda: click(900, 0.08),
    "UI/UI_DealObject": lambda: click(1500, 0.04, 0.4),
    "UI/UI_TickTime": lambda: click(3000, 0.03, 0.5),
    "UI/UI_Merge2": lambda: chime(C5, [0, 4, 7]),
    "UI/UI_Merge": lambda: chime(C5, [0, 7]),
    "UI/UI_Correct": lambda: chime(C5, [4, 9], 0.09),
    "UI/UI_ItemGet": lambda: chime(C5, [7, 12], 0.08),
    "UI/UI_GetGold": lambda: chime(semitone(C5, 12), [0, 7], 0.05, 0.25),
    "UI/UI_GetCoin": lambda: chime(semitone(C5, 12), [4, 11], 0.05, 0.25),
    "UI/UI_GetBoxOpen": lambda: chime(C5, [0, 4, 7, 12], 0.06),
    "UI/UI_FlyCard": lambda: chime(semitone(C5, 7), [0, 5], 0.04, 0.2),
    "UI/UI_HardLevel": lambda: chime(semitone(C5, -12), [0, 3, 6], 0.12, 0.5),
    "UI/UI_PassLevel": lambda: chime(C5, [0, 4, 7, 12, 16], 0.12, 0.6),
    "UI/UI_Success": lambda: chime(C5, [0, 4, 7, 12], 0.1, 0.5),
    "UI/UI_LevelUp": lambda: chime(C5, [0, 5, 9, 12], 0.1, 0.5),
    "UI/UI_Achievement": lambda: chime(C5, [7, 12, 16, 19], 0.1, 0.5),
    "UI/UI_GameOver": lambda: chime(semitone(C5, -5), [7, 3, 0, -5], 0.18, 0.6),
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = os.path.join(sys.argv[1], "Audios")
    for path, make in SOUNDS.items():
        write_wav(os.path.join(root, path + ".wav"), make())


if __name__ == "__main__":
    main()
