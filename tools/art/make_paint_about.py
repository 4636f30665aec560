"""The picture editor's about picture ("ABOUT_BMP"): the program's name over painted strokes
of the 16 colours, with Tamrie holding the brush. Writes resources/bitmaps/ABOUT_BMP.bmp.

    python3 tools/art/make_paint_about.py
"""
import os

from raster import (Raster, write_bmp, BLACK, NAVY, YELLOW, GREY, SILVER, ORANGE, RED)
from commands import text, text_width
from character import figure, SOUTH, NONE

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
W, H = 240, 100


def build():
    r = Raster(W, H, NAVY)
    # One stroke of each colour, like a child's first try in the editor.
    for i in range(16):
        x = 8 + i * 14
        for dy in range(10):
            r.rect(x + (dy % 3), 78 + dy, x + 9 + (dy % 3), 78 + dy, i if i != NAVY else SILVER)
    title = 'QEL PAINT'
    text(r, title, (W - 60 - text_width(title, 4)) // 2 + 2, 30, BLACK, 4)
    text(r, title, (W - 60 - text_width(title, 4)) // 2, 28, YELLOW, 4)
    # Tamrie at twice the size, facing us, with a brush dipped in red.
    f = figure(SOUTH, 0)
    ox, oy = W - 84, 12
    for y in range(f.h):
        for x in range(f.w):
            c = f.get(x, y)
            if c != NONE:
                r.rect(ox + 2 * x, oy + 2 * y, ox + 2 * x + 1, oy + 2 * y + 1, c)
    r.thick_line(ox + 8, oy + 40, ox - 10, oy + 60, ORANGE, 1)
    r.disc(ox - 11, oy + 61, 3, RED)
    r.frame(0, 0, W - 1, H - 1, GREY)
    return r


def main():
    path = os.path.join(ROOT, 'resources', 'bitmaps', 'ABOUT_BMP.bmp')
    write_bmp(path, build())
    print(path)


if __name__ == '__main__':
    main()
