#!/usr/bin/env python3
"""Writes the built-in bank picture BNK000BITMAP.bmp and the visibility patterns
SHADE1BITMAP.bmp .. SHADE8BITMAP.bmp into resources/bitmaps.

The bank is a plain placeholder: 150 items of 39x29 in 10 rows of 15, each a shape of its row
in the colour of its column with its number in the corner, on black, 4 bits per pixel in the
standard palette. Pattern k is an ordered 3x3 dither showing k of every 9 pixels.

Standard library only; run from anywhere: python3 tools/make_bank_bitmaps.py
"""
import os
import struct

STANDARD = [
    (0, 0, 0), (0, 170, 0), (0, 0, 255), (0, 0, 170), (170, 0, 85), (170, 0, 0),
    (170, 170, 85), (170, 170, 170), (85, 85, 85), (0, 255, 0), (0, 255, 255),
    (170, 85, 255), (255, 85, 85), (255, 170, 0), (255, 255, 0), (255, 255, 255),
]
ITEM_W, ITEM_H, COLUMNS, ROWS = 39, 29, 15, 10
WIDTH, HEIGHT = ITEM_W * COLUMNS, ITEM_H * ROWS

DIGITS = {  # 3x5
    '0': ["111", "101", "101", "101", "111"], '1': ["010", "110", "010", "010", "111"],
    '2': ["111", "001", "111", "100", "111"], '3': ["111", "001", "111", "001", "111"],
    '4': ["101", "101", "111", "001", "001"], '5': ["111", "100", "111", "001", "111"],
    '6': ["111", "100", "111", "101", "111"], '7': ["111", "001", "010", "010", "010"],
    '8': ["111", "101", "111", "101", "111"], '9': ["111", "101", "111", "001", "111"],
}


def inside(shape, x, y):
    """Whether pixel (x, y) of a 25x21 box (centre 12, 10) belongs to the row's shape."""
    dx, dy = x - 12, y - 10
    if shape == 0:  # square
        return abs(dx) <= 9 and abs(dy) <= 9
    if shape == 1:  # disc
        return dx * dx + dy * dy <= 90
    if shape == 2:  # triangle pointing up
        return 0 <= y <= 19 and abs(dx) <= y * 11 // 19
    if shape == 3:  # diamond
        return abs(dx) + abs(dy) <= 10
    if shape == 4:  # plus
        return (abs(dx) <= 2 and abs(dy) <= 9) or (abs(dy) <= 2 and abs(dx) <= 9)
    if shape == 5:  # stripes
        return abs(dx) <= 10 and abs(dy) <= 9 and (y // 3) % 2 == 0
    if shape == 6:  # ring
        return 40 <= dx * dx + dy * dy <= 100
    if shape == 7:  # cross
        return abs(dx) <= 9 and abs(dy) <= 9 and (abs(dx - dy) <= 1 or abs(dx + dy) <= 1)
    if shape == 8:  # house
        return (abs(dx) <= 8 and 0 <= dy <= 9) or (dy < 0 and abs(dx) <= 9 + dy)
    return abs(dx) <= 10 and abs(dy) <= 9 and (x // 3) % 2 == 0  # bars


def bank_pixels():
    pixels = [[0] * WIDTH for _ in range(HEIGHT)]
    for row in range(ROWS):
        for column in range(COLUMNS):
            colour = column + 1
            left, top = column * ITEM_W, row * ITEM_H
            for y in range(21):
                for x in range(25):
                    if inside(row, x, y):
                        pixels[top + 2 + y][left + 2 + x] = colour
            number = str(row * COLUMNS + column + 1)
            text_colour = 15 if colour != 15 else 7
            nx = left + ITEM_W - 1 - 4 * len(number)
            for i, ch in enumerate(number):
                for gy, bits in enumerate(DIGITS[ch]):
                    for gx, bit in enumerate(bits):
                        if bit == "1":
                            pixels[top + 23 + gy][nx + i * 4 + gx] = text_colour
    return pixels


def bmp(width, height, bits, palette, rows):
    """rows: top line first, each a list of palette indexes."""
    line_bytes = ((width * bits + 31) & ~31) // 8
    data = bytearray()
    for line in reversed(rows):
        packed = bytearray(line_bytes)
        for x, v in enumerate(line):
            if bits == 4:
                packed[x // 2] |= v << 4 if x % 2 == 0 else v
            else:
                packed[x // 8] |= v << (7 - x % 8)
        data += packed
    offset = 14 + 40 + 4 * len(palette)
    head = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data), 0, 0,
                       len(palette), 0)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return head + info + table + bytes(data)


DITHER = [[0, 7, 3], [6, 5, 2], [4, 1, 8]]


def shade_pixels(level):
    return [[1 if DITHER[y % 3][x % 3] < level else 0 for x in range(ITEM_W)]
            for y in range(ITEM_H)]


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "bitmaps")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "BNK000BITMAP.bmp"), "wb") as f:
        f.write(bmp(WIDTH, HEIGHT, 4, STANDARD, bank_pixels()))
    for level in range(1, 9):
        with open(os.path.join(out, "SHADE%dBITMAP.bmp" % level), "wb") as f:
            f.write(bmp(ITEM_W, ITEM_H, 1, [(0, 0, 0), (255, 255, 255)], shade_pixels(level)))


if __name__ == "__main__":
    main()
