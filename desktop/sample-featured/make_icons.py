#!/usr/bin/env python3
"""Writes the sample featured games' icons: 114 x 114 PNG pictures, a coloured disc with a ring."""
import os
import struct
import zlib

GAMES = {"com.example.bubblebay": (64, 160, 230), "com.example.tiletrain": (240, 150, 40),
         "com.example.moonmaze": (120, 90, 200)}
SIZE = 114


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def icon(rgb):
    rows = []
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
            if d < SIZE * 0.36:
                row += bytes(rgb) + b"\xff"
            elif d < SIZE * 0.46:
                row += b"\xff\xff\xff\xff"
            else:
                row += b"\x00\x00\x00\x00"
        rows.append(bytes(row))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
            chunk(b"IEND", b""))


if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "FeaturedGames", "icons")
    os.makedirs(folder, exist_ok=True)
    for app_id, rgb in GAMES.items():
        with open(os.path.join(folder, app_id + ".png"), "wb") as f:
            f.write(icon(rgb))
