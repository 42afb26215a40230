#!/usr/bin/env python3
"""Draws the program icon, a fountain-pen nib, as PNG images of several sizes.

Usage: make_icon.py OUTDIR     writes pennaro-16.png, pennaro-32.png, pennaro-48.png and pennaro-64.png
(the 16 and 32 pixel images with 16 colours)
The shapes match pennaro.svg in this folder.
"""
import math
import os
import struct
import sys
import zlib

# Shapes in a 64 x 64 box, as in pennaro.svg.
BODY = [(18, 6), (46, 6), (50, 26), (32, 60), (14, 26)]       # the nib
SHOULDER = [(18, 6), (46, 6), (47, 12), (17, 12)]             # the band where the nib meets the pen
HOLE = (32, 29, 4.5)                                          # breather hole: centre x, y and radius
SLIT = ((32, 33), (32, 59), 1.4)                              # slit: from, to and half width
BACK = (32, 32, 30)                                           # the round backdrop

BACK_COLOUR = (0x2B, 0x4C, 0x7E, 255)
BODY_COLOUR = (0xE8, 0xB9, 0x3A, 255)
SHOULDER_COLOUR = (0xB0, 0x84, 0x1C, 255)
INK = (0x1A, 0x12, 0x05, 255)


def inside_polygon(x, y, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def distance_to_segment(x, y, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def near_outline(x, y, pts, w):
    return any(distance_to_segment(x, y, pts[i], pts[(i + 1) % len(pts)]) <= w for i in range(len(pts)))


def colour_at(x, y):
    """Colour of the point (x, y) of the 64 x 64 box."""
    c = (0, 0, 0, 0)
    if math.hypot(x - BACK[0], y - BACK[1]) <= BACK[2]:
        c = BACK_COLOUR
    if inside_polygon(x, y, BODY):
        c = BODY_COLOUR
        if inside_polygon(x, y, SHOULDER):
            c = SHOULDER_COLOUR
        if math.hypot(x - HOLE[0], y - HOLE[1]) <= HOLE[2]:
            c = INK
        if distance_to_segment(x, y, SLIT[0], SLIT[1]) <= SLIT[2]:
            c = INK
    if near_outline(x, y, BODY, 1.3):
        c = INK
    return c


def render(size, samples=4):
    rows = []
    scale = 64.0 / size
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = colour_at((px + (sx + 0.5) / samples) * scale, (py + (sy + 0.5) / samples) * scale)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if acc[3]:
                row.append(tuple(round(v / acc[3]) for v in acc[:3]) + (round(alpha),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png(rows):
    h = len(rows)
    w = len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def quantise(rows, count=16):
    """The image with at most `count` colours: the most frequent ones, every other pixel mapped to the
    nearest of them. Returns the palette and the rows as palette indexes."""
    freq = {}
    for row in rows:
        for px in row:
            freq[px] = freq.get(px, 0) + 1
    palette = sorted(freq, key=lambda c: (-freq[c], c))[:count]

    def nearest(px):
        return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(px, palette[i])))

    return palette, [[nearest(px) for px in row] for row in rows]


def indexed_png(palette, rows):
    """A 4-bit palette PNG; the palette's alpha goes into tRNS."""
    h = len(rows)
    w = len(rows[0])
    raw = b""
    for row in rows:
        packed = bytearray()
        for x in range(0, w, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < w else 0
            packed.append(hi << 4 | lo)
        raw += b"\x00" + bytes(packed)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    plte = bytes(v for c in palette for v in c[:3])
    trns = bytes(c[3] for c in palette)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 4, 3, 0, 0, 0))
            + chunk(b"PLTE", plte) + chunk(b"tRNS", trns)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    for size in (16, 32, 48, 64):
        rows = render(size)
        # The two sizes of the program's own icon resource hold 16 colours each.
        data = indexed_png(*quantise(rows)) if size in (16, 32) else png(rows)
        with open(os.path.join(out, "pennaro-%d.png" % size), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
