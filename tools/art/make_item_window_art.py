#!/usr/bin/env python3
"""The page buttons of the item bank window: the previous and the next page of a bank.

  python3 tools/art/make_item_window_art.py

writes resources/bitmaps/ITEMPREVPAGEBITMAP.bmp and ITEMNEXTPAGEBITMAP.bmp and the contact
sheet tools/art/out/item_window.png. Each glyph holds two 39x29 images side by side, the normal
and the disabled one, in the toolbar glyphs' style (toolbar.py): a small sheet of items, as
the bank button shows, with a green arrow pointing to the page that comes. The window's help
and close buttons show the toolbars' help sign and door (TOOLHELPBITMAP, TOOLEXITBITMAP), so
a child meets one picture for one meaning everywhere."""

import os
import sys
sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import write_bmps, write_png, Raster, CELL_W, CELL_H, LIME, SILVER  # noqa: E402
from commands import BG, arrow  # noqa: E402
import toolbar  # noqa: E402
from make_button_art import bank_picture  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
OUT = os.path.join(HERE, 'out')


def previous_page():
    r = Raster(CELL_W, CELL_H, BG)
    bank_picture(r, 16, 5, 22, 18)
    arrow(r, 14, 14, 1, 14, LIME, 6, 2)
    return r


def next_page():
    r = Raster(CELL_W, CELL_H, BG)
    bank_picture(r, 1, 5, 22, 18)
    arrow(r, 24, 14, 37, 14, LIME, 6, 2)
    return r


DRAWINGS = {
    'ITEMPREVPAGEBITMAP': previous_page,
    'ITEMNEXTPAGEBITMAP': next_page,
}


def build_all():
    return {name: toolbar.glyph(draw()) for name, draw in DRAWINGS.items()}


def check_all(pictures):
    """The toolbar glyphs' rules, and the two pages point opposite ways: each is the other
    one's mirror image but for the sheet's own colours."""
    assert set(pictures) == set(DRAWINGS)
    both = dict(toolbar.build_all())
    both.update(pictures)
    saved = toolbar.DRAWINGS
    try:
        toolbar.DRAWINGS = dict(saved, **DRAWINGS)
        toolbar.check_all(both)
    finally:
        toolbar.DRAWINGS = saved
    prev, nxt = pictures['ITEMPREVPAGEBITMAP'], pictures['ITEMNEXTPAGEBITMAP']
    lime = lambda p, x: sum(p.get(x, y) == LIME for y in range(CELL_H))  # noqa: E731
    assert sum(lime(prev, x) for x in range(0, 15)) > sum(lime(prev, x) for x in range(24, CELL_W))
    assert sum(lime(nxt, x) for x in range(24, CELL_W)) > sum(lime(nxt, x) for x in range(0, 15))


def main():
    os.makedirs(OUT, exist_ok=True)
    back = write_bmps(os.path.join(ROOT, 'resources', 'bitmaps'), build_all())
    check_all(back)
    sheet = Raster(2 * CELL_W, 2 * (CELL_H + 2), SILVER)
    for i, name in enumerate(sorted(back)):
        sheet.blit(back[name], 0, i * (CELL_H + 2))
    write_png(os.path.join(OUT, 'item_window.png'), sheet, 4)
    print('written')


if __name__ == '__main__':
    main()
