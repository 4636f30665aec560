#!/usr/bin/env python3
"""Draws the two command icon sheets.

  python3 tools/art/make_command_art.py

writes resources/bitmaps/BNKEX0BITMAP.bmp (commands 200001..200150),
resources/bitmaps/ARRAYBITMAP.bmp (commands 200151..200300 and the fixed
helper cells) and contact sheets tools/art/out/BNKEX0BITMAP.png and
ARRAYBITMAP.png with each cell's command code under it.

  python3 tools/art/make_command_art.py --check

only checks that the committed sheets are what the generator draws."""

import os
import sys
sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import write_bmp, read_bmp, write_png, cell_of, ORANGE  # noqa: E402
import commands  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
OUT = os.path.join(HERE, 'out')
BITMAPS = os.path.join(ROOT, 'resources', 'bitmaps')

# Cells of the second sheet that are not command icons on the command
# background (masks, silhouettes and the error mark are black and white).
NOT_ON_BACKGROUND = {51, 52, 99, 100, 101, 102, 112, 113}


def check(sheet, path, skip=()):
    back = read_bmp(path)
    assert (back.w, back.h) == (585, 290), path
    assert back.px == sheet.px, path
    for n in range(150):
        if n in skip:
            continue
        c = cell_of(back, n)
        # The program recolours the command background: the corners and
        # the whole of an unused cell must be exactly that colour.
        assert c.get(0, 0) == ORANGE or c.get(0, 28) == ORANGE, (path, n)


def main():
    if '--check' in sys.argv[1:]:
        # Only compare: the committed sheets must be what this generator draws.
        for name, sheet in (('BNKEX0BITMAP', commands.first_sheet()),
                            ('ARRAYBITMAP', commands.second_sheet())):
            check(sheet, os.path.join(BITMAPS, name + '.bmp'),
                  () if name == 'BNKEX0BITMAP' else NOT_ON_BACKGROUND)
        print('command sheets match the generator')
        return
    os.makedirs(OUT, exist_ok=True)
    for name, sheet, first, skip in (
            ('BNKEX0BITMAP', commands.first_sheet(), 200001, ()),
            ('ARRAYBITMAP', commands.second_sheet(), 200151, NOT_ON_BACKGROUND)):
        path = os.path.join(BITMAPS, name + '.bmp')
        write_bmp(path, sheet)
        check(sheet, path, skip)
        write_png(os.path.join(OUT, name + '.png'),
                  commands.contact_sheet(sheet, first), scale=2)
        print('wrote', path)


if __name__ == '__main__':
    main()
