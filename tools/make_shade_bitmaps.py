#!/usr/bin/env python3
"""Writes the visibility patterns SHADE1BITMAP.bmp .. SHADE8BITMAP.bmp into resources/bitmaps.

Pattern k is the complement of the 8x8 pattern that keyed item drawing uses for level k (there a
1 bit hides the item pixel; in a shade picture a white pixel shows it), tiled over 39x29 from the
top left, so both drawing paths show the same 7k of every 64 pixels.

Standard library only; run from anywhere: python3 tools/make_shade_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bitmap_files import bmp1  # noqa: E402

ITEM_W, ITEM_H = 39, 29

# Rows of the level patterns, bit 7 the left pixel; the same table as the item drawing code.
LEVEL_PATTERNS = [
    [0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xFD, 0xFF], [0x55, 0xFF, 0x5D, 0xFF, 0x55, 0xFF, 0xD5, 0xFF],
    [0x55, 0xBB, 0x55, 0xEF, 0x55, 0xBB, 0x55, 0xFF], [0x55, 0xAA, 0x55, 0xEE, 0x55, 0xAA, 0x55, 0xEE],
    [0x11, 0xAA, 0x55, 0xAA, 0x51, 0xAA, 0x55, 0xAA], [0x01, 0xAA, 0x44, 0xAA, 0x10, 0xAA, 0x44, 0xAA],
    [0x00, 0x2A, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA], [0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00, 0x88],
]


def shade_pixels(level):
    rows = LEVEL_PATTERNS[level - 1]
    return [[0 if (rows[y % 8] >> (7 - x % 8)) & 1 else 1 for x in range(ITEM_W)]
            for y in range(ITEM_H)]


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "bitmaps")
    os.makedirs(out, exist_ok=True)
    for level in range(1, 9):
        with open(os.path.join(out, "SHADE%dBITMAP.bmp" % level), "wb") as f:
            f.write(bmp1(shade_pixels(level), [(0, 0, 0), (255, 255, 255)]))


if __name__ == "__main__":
    main()
