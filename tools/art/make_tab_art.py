#!/usr/bin/env python3
"""Draws the pictures of the item bank window's tabs for the special banks.

  python3 tools/art/make_tab_art.py

writes resources/bitmaps/TABKEYBITMAP.bmp (the keys and mouse bank: a key cap) and
TABBITMAP0.bmp .. TABBITMAP8.bmp (the value banks 202..210: a little plate like the value icons
themselves, framed in blue for integers, lime for reals and violet for texts; a single frame for
constants, a double one for global variables, a dotted one for local ones; "12", "1,5" or "Ab"
on it), and the contact sheet tools/art/out/tabs.png. The top-left pixel of each picture is its
transparent colour."""

import os
import sys
sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import write_bmps, write_png, Raster, BLACK, BLUE, LIME, VIOLET, WHITE, SILVER, GREY, PINK, NAVY, GREEN, PLUM  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
OUT = os.path.join(HERE, 'out')
KEY = PINK
TAB_W, TAB_H = 24, 10

# A 3x5 pixel font for the few characters the plates carry.
FONT = {
    '1': ['.#.', '##.', '.#.', '.#.', '###'],
    '2': ['##.', '..#', '.#.', '#..', '###'],
    '5': ['###', '#..', '##.', '..#', '##.'],
    ',': ['.', '.', '.', '#', '#'],
    'A': ['.#.', '#.#', '###', '#.#', '#.#'],
    'b': ['#..', '#..', '##.', '#.#', '##.'],
}


def text(r, x, y, s, c):
    for ch in s:
        rows = FONT[ch]
        for dy, row in enumerate(rows):
            for dx, v in enumerate(row):
                if v == '#':
                    r.set(x + dx, y + dy, c)
        x += len(rows[0]) + 1


def text_width(s):
    return sum(len(FONT[ch][0]) + 1 for ch in s) - 1


def plate(kind, scope):
    """kind 0 integer, 1 real, 2 text; scope 0 constant, 1 global, 2 local."""
    frame_colour, ink, label = [(BLUE, NAVY, '12'), (LIME, GREEN, '1,5'), (VIOLET, PLUM, 'Ab')][kind]
    r = Raster(TAB_W, TAB_H, KEY)
    r.rect(1, 0, TAB_W - 2, TAB_H - 1, WHITE)
    if scope == 2:
        # local: a dotted frame, as the helper's own plates are dotted
        for x in range(1, TAB_W - 1):
            if x % 2:
                r.set(x, 0, frame_colour)
                r.set(x, TAB_H - 1, frame_colour)
        for y in range(0, TAB_H):
            if y % 2 == 0:
                r.set(1, y, frame_colour)
                r.set(TAB_W - 2, y, frame_colour)
    else:
        r.frame(1, 0, TAB_W - 2, TAB_H - 1, frame_colour)
        if scope == 1:
            r.frame(2, 1, TAB_W - 3, TAB_H - 2, frame_colour)
    x = (TAB_W - text_width(label)) // 2
    text(r, x, 2 if scope != 1 else 2, label, ink)
    return r


def key_cap():
    r = Raster(16, TAB_H, KEY)
    r.rect(1, 0, 14, 9, GREY)
    r.rect(2, 0, 13, 7, SILVER)
    r.hline(2, 13, 0, WHITE)
    r.vline(2, 0, 7, WHITE)
    r.frame(1, 0, 14, 9, BLACK)
    text(r, 6, 2, 'A', BLACK)
    return r


def build_all():
    pictures = {'TABKEYBITMAP': key_cap()}
    for n in range(9):
        pictures['TABBITMAP%d' % n] = plate(n // 3, n % 3)
    return pictures


def check(pictures):
    for name, p in pictures.items():
        assert p.get(0, 0) == KEY, name
        assert p.h == TAB_H, name
        assert any(v != KEY for v in p.px), name


def sheet(pictures):
    names = ['TABKEYBITMAP'] + ['TABBITMAP%d' % n for n in range(9)]
    r = Raster(10 * (TAB_W + 4), TAB_H + 4, SILVER)
    for i, name in enumerate(names):
        r.blit(pictures[name], 2 + i * (TAB_W + 4), 2, KEY)
    return r


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = build_all()
    back = write_bmps(os.path.join(ROOT, 'resources', 'bitmaps'), pictures)
    check(back)
    write_png(os.path.join(OUT, 'tabs.png'), sheet(back), 6)
    print('written')


if __name__ == '__main__':
    main()
