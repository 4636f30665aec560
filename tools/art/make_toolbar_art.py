#!/usr/bin/env python3
"""Draws the glyphs of the toolbar buttons of the three work pages.

  python3 tools/art/make_toolbar_art.py

writes resources/bitmaps/TOOL*BITMAP.bmp (toolbar.py's pictures: two 39x29 images each,
normal and disabled) and the contact sheet tools/art/out/toolbar.png, every glyph on the
button face (silver) and, under it, its disabled image."""

import os
import sys
sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import write_bmps, write_png, Raster, SILVER, CELL_W, CELL_H  # noqa: E402
import toolbar  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
OUT = os.path.join(HERE, 'out')


def contact_sheet(pictures):
    names = sorted(pictures)
    cols = 8
    rows = (len(names) + cols - 1) // cols
    step_x, step_y = CELL_W + 6, 2 * CELL_H + 10
    r = Raster(cols * step_x + 4, rows * step_y + 4, SILVER)
    for i, name in enumerate(names):
        p = pictures[name]
        x, y = 4 + (i % cols) * step_x, 4 + (i // cols) * step_y
        for half in (0, 1):
            img = Raster(CELL_W, CELL_H)
            for yy in range(CELL_H):
                for xx in range(CELL_W):
                    img.px[yy * CELL_W + xx] = p.px[yy * p.w + half * CELL_W + xx]
            r.blit(img, x, y + half * (CELL_H + 2), toolbar.KEY)
    return r


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = toolbar.build_all()
    back = write_bmps(os.path.join(ROOT, 'resources', 'bitmaps'), pictures)
    toolbar.check_all(back)
    write_png(os.path.join(OUT, 'toolbar.png'), contact_sheet(back), 4)
    print('written')


if __name__ == '__main__':
    main()
