#!/usr/bin/env python3
"""Writes the three small caption fonts and their shared width table.

Output (committed, so a build needs no generator):
  resources/bitmaps/SMALLFONTBMP1.bmp   digits, letters with the Polish ones of code page 1250
  resources/bitmaps/SMALLFONTBMP3.bmp   digits for the numbers of named icons
  resources/bitmaps/SMALLFONTBMP4.bmp   glyph n shows the number n (1..150), for value tags
  resources/fonts/SMALLFONT_PITCH.bin   5 tables of 256 little-endian words; low byte = width

Each strip is 7 lines high and holds the glyphs side by side in code order, each as wide as its
width entry (the spacing column included), with no gaps; codes of width 0 take no room. Black
is the ink, white the background that drawing replaces; the strip's pixel (0, 6) is background.

Standard library only; run from anywhere: python3 tools/make_small_fonts.py [--png DIR]
(--png also writes each strip scaled up, for looking at it).
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bitmap_files  # noqa: E402

HEIGHT = 7
FONT_COUNT = 5

# Caption font: capitals on lines 1..5 with accents on line 0, small letters on lines 2..5 with
# ascenders from line 1 (or 0) and descenders and ogonki on line 6. A column of spacing follows
# every glyph. '#' is ink.
CAPTION = {
    " ": [".", ".", ".", ".", ".", ".", "."],
    "-": ["..", "..", "..", "##", "..", "..", ".."],
    ".": [".", ".", ".", ".", ".", "#", "."],
    "_": ["...", "...", "...", "...", "...", "...", "###"],
    "0": ["...", ".#.", "#.#", "#.#", "#.#", ".#.", "..."],
    "1": ["..", ".#", "##", ".#", ".#", ".#", ".."],
    "2": ["...", "##.", "..#", ".#.", "#..", "###", "..."],
    "3": ["...", "##.", "..#", ".#.", "..#", "##.", "..."],
    "4": ["...", "#.#", "#.#", "###", "..#", "..#", "..."],
    "5": ["...", "###", "#..", "##.", "..#", "##.", "..."],
    "6": ["...", ".##", "#..", "##.", "#.#", ".#.", "..."],
    "7": ["...", "###", "..#", ".#.", ".#.", ".#.", "..."],
    "8": ["...", ".#.", "#.#", ".#.", "#.#", ".#.", "..."],
    "9": ["...", ".#.", "#.#", ".##", "..#", "##.", "..."],
    "A": ["...", ".#.", "#.#", "###", "#.#", "#.#", "..."],
    "B": ["...", "##.", "#.#", "##.", "#.#", "##.", "..."],
    "C": ["...", ".##", "#..", "#..", "#..", ".##", "..."],
    "D": ["...", "##.", "#.#", "#.#", "#.#", "##.", "..."],
    "E": ["...", "###", "#..", "##.", "#..", "###", "..."],
    "F": ["...", "###", "#..", "##.", "#..", "#..", "..."],
    "G": ["....", ".##.", "#...", "#.##", "#..#", ".##.", "...."],
    "H": ["...", "#.#", "#.#", "###", "#.#", "#.#", "..."],
    "I": ["...", "###", ".#.", ".#.", ".#.", "###", "..."],
    "J": ["...", "..#", "..#", "..#", "#.#", ".#.", "..."],
    "K": ["...", "#.#", "#.#", "##.", "#.#", "#.#", "..."],
    "L": ["...", "#..", "#..", "#..", "#..", "###", "..."],
    "M": [".....", "#...#", "##.##", "#.#.#", "#...#", "#...#", "....."],
    "N": ["....", "#..#", "##.#", "#.##", "#..#", "#..#", "...."],
    "O": ["....", ".##.", "#..#", "#..#", "#..#", ".##.", "...."],
    "P": ["...", "##.", "#.#", "##.", "#..", "#..", "..."],
    "Q": ["....", ".##.", "#..#", "#..#", "#.#.", ".#.#", "...."],
    "R": ["...", "##.", "#.#", "##.", "#.#", "#.#", "..."],
    "S": ["...", ".##", "#..", ".#.", "..#", "##.", "..."],
    "T": ["...", "###", ".#.", ".#.", ".#.", ".#.", "..."],
    "U": ["...", "#.#", "#.#", "#.#", "#.#", "###", "..."],
    "V": ["...", "#.#", "#.#", "#.#", "#.#", ".#.", "..."],
    "W": [".....", "#...#", "#...#", "#.#.#", "##.##", "#...#", "....."],
    "X": ["...", "#.#", "#.#", ".#.", "#.#", "#.#", "..."],
    "Y": ["...", "#.#", "#.#", ".#.", ".#.", ".#.", "..."],
    "Z": ["...", "###", "..#", ".#.", "#..", "###", "..."],
    "a": ["...", "...", "##.", ".##", "#.#", ".##", "..."],
    "b": ["...", "#..", "#..", "##.", "#.#", "##.", "..."],
    "c": ["...", "...", ".##", "#..", "#..", ".##", "..."],
    "d": ["...", "..#", "..#", ".##", "#.#", ".##", "..."],
    "e": ["...", "...", ".#.", "###", "#..", ".##", "..."],
    "f": ["..", ".#", "#.", "##", "#.", "#.", ".."],
    "g": ["...", "...", ".##", "#.#", ".##", "..#", "##."],
    "h": ["...", "#..", "#..", "##.", "#.#", "#.#", "..."],
    "i": ["#", ".", "#", "#", "#", "#", "."],
    "j": [".#", "..", ".#", ".#", ".#", ".#", "#."],
    "k": ["...", "#..", "#..", "#.#", "##.", "#.#", "..."],
    "l": ["..", "#.", "#.", "#.", "#.", ".#", ".."],
    "m": [".....", ".....", "####.", "#.#.#", "#.#.#", "#.#.#", "....."],
    "n": ["...", "...", "##.", "#.#", "#.#", "#.#", "..."],
    "o": ["...", "...", ".#.", "#.#", "#.#", ".#.", "..."],
    "p": ["...", "...", "##.", "#.#", "##.", "#..", "#.."],
    "q": ["...", "...", ".##", "#.#", ".##", "..#", "..#"],
    "r": ["...", "...", "#.#", "##.", "#..", "#..", "..."],
    "s": ["...", "...", ".##", "#..", "..#", "##.", "..."],
    "t": ["..", "#.", "##", "#.", "#.", ".#", ".."],
    "u": ["...", "...", "#.#", "#.#", "#.#", ".##", "..."],
    "v": ["...", "...", "#.#", "#.#", "#.#", ".#.", "..."],
    "w": [".....", ".....", "#...#", "#...#", "#.#.#", ".#.#.", "....."],
    "x": ["...", "...", "#.#", ".#.", ".#.", "#.#", "..."],
    "y": ["...", "...", "#.#", "#.#", ".##", "..#", "##."],
    "z": ["...", "...", "###", ".#.", "#..", "###", "..."],
}

# The Polish letters, each made from its base letter and a mark; code page 1250 codes.
POLISH = [
    # (code, base, mark)
    (0xA5, "A", "ogonek"), (0xB9, "a", "ogonek"),
    (0xC6, "C", "acute"), (0xE6, "c", "acute"),
    (0xCA, "E", "ogonek"), (0xEA, "e", "ogonek"),
    (0xA3, "L", "stroke"), (0xB3, "l", "stroke"),
    (0xD1, "N", "acute"), (0xF1, "n", "acute"),
    (0xD3, "O", "acute"), (0xF3, "o", "acute"),
    (0x8C, "S", "acute"), (0x9C, "s", "acute"),
    (0x8F, "Z", "acute"), (0x9F, "z", "acute"),
    (0xAF, "Z", "dot"), (0xBF, "z", "dot"),
]


def set_pixel(rows, x, y):
    rows[y] = rows[y][:x] + "#" + rows[y][x + 1:]


def marked(base, mark):
    rows = list(CAPTION[base])
    w = len(rows[0])
    if mark == "acute":
        # Line 0 is free above capitals and above the small letters' line 2.
        set_pixel(rows, w // 2 + 1 if w > 3 else w - 1, 0)
    elif mark == "dot":
        set_pixel(rows, w // 2, 0)
    elif mark == "ogonek":
        set_pixel(rows, w - 1, 6)
    elif mark == "stroke":
        if base.islower():
            rows = ["...", ".#.", ".##", "##.", ".#.", "..#", "..."]
        else:
            rows = ["....", "#...", "#.#.", "##..", "#...", "####", "...."]
    return rows


def caption_font():
    glyphs = {ord(ch): rows for ch, rows in CAPTION.items()}
    for code, base, mark in POLISH:
        glyphs[code] = marked(base, mark)
    # every glyph ends in a column of spacing
    return {code: [r + "." for r in rows] for code, rows in glyphs.items()}


# Font 3: 5x7 digits with a blank column on each side ('1' is narrower: 5 in all, '0' 7).
DIGITS_5X7 = {
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": [".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": [".###.", "#...#", "....#", "..##.", "....#", "#...#", ".###."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
}


def digit_font():
    return {ord(d): ["." + r + "." for r in rows] for d, rows in DIGITS_5X7.items()}


# Font 4: 3x5 digits on lines 1..5; glyph n is the number n on a plate of background with one
# column before and after each digit.
DIGITS_3X5 = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["##.", "..#", ".#.", "#..", "###"],
    "3": ["##.", "..#", ".#.", "..#", "##."],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "##.", "..#", "##."],
    "6": [".##", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "##."],
}


def number_glyph(n):
    text = str(n)
    rows = ["."] * HEIGHT
    for d in text:
        pattern = ["..."] + DIGITS_3X5[d] + ["..."]
        rows = [rows[y] + pattern[y] + "." for y in range(HEIGHT)]
    return rows


def tag_font():
    return {n: number_glyph(n) for n in range(1, 151)}


def widths_of(glyphs):
    return [len(glyphs[c][0]) if c in glyphs else 0 for c in range(256)]


def check(glyphs):
    for code, rows in glyphs.items():
        assert len(rows) == HEIGHT, code
        assert len({len(r) for r in rows}) == 1, code
        assert 0 < len(rows[0]) < 256, code


def strip_rows(glyphs):
    rows = [""] * HEIGHT
    for code in range(256):
        if code in glyphs:
            rows = [rows[y] + glyphs[code][y] for y in range(HEIGHT)]
    assert rows[HEIGHT - 1][0] == ".", "the strip's pixel (0, 6) must be background"
    return [[1 if ch == "#" else 0 for ch in r] for r in rows]


def bmp1(rows):
    """A 1-bit BMP: colour 0 white (background), colour 1 black (ink)."""
    return bitmap_files.bmp1(rows, [(255, 255, 255), (0, 0, 0)])


def png(rows, scale):
    """An 8-bit grey PNG of the strip scaled up, with a grey line between glyph rows."""
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for y in range(height * scale):
        raw.append(0)
        for x in range(width * scale):
            raw.append(0 if rows[y // scale][x // scale] else 255)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    ihdr = struct.pack(">IIBBBBB", width * scale, height * scale, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw)))
            + chunk(b"IEND", b""))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    png_dir = None
    if len(sys.argv) == 3 and sys.argv[1] == "--png":
        png_dir = sys.argv[2]
        os.makedirs(png_dir, exist_ok=True)
    fonts = {1: caption_font(), 3: digit_font(), 4: tag_font()}
    tables = [[0] * 256 for _ in range(FONT_COUNT)]
    for number, glyphs in fonts.items():
        check(glyphs)
        tables[number] = widths_of(glyphs)
        rows = strip_rows(glyphs)
        with open(os.path.join(root, "bitmaps", "SMALLFONTBMP%d.bmp" % number), "wb") as f:
            f.write(bmp1(rows))
        if png_dir:
            with open(os.path.join(png_dir, "SMALLFONTBMP%d.png" % number), "wb") as f:
                f.write(png(rows, 6))
    os.makedirs(os.path.join(root, "fonts"), exist_ok=True)
    with open(os.path.join(root, "fonts", "SMALLFONT_PITCH.bin"), "wb") as f:
        f.write(b"".join(struct.pack("<H", w) for table in tables for w in table))


if __name__ == "__main__":
    main()
