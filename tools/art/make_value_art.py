#!/usr/bin/env python3
"""Draws the key and mouse constants, the value-icon banks (plain and FULL), the selection
chequer and the default item picture.

  python3 tools/art/make_value_art.py

writes resources/bitmaps/BNKEX1BITMAP.bmp, BNKEX2BITMAP.bmp .. BNKEX10BITMAP.bmp,
BNKEX2BITMAPFULL.bmp .. BNKEX10BITMAPFULL.bmp, CHESSBITMAP.bmp and DEFAULTOBJECT.bmp, and
contact sheets tools/art/out/values_*.png (3x, with a cell grid)."""

import os
import sys
sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import write_bmps, write_png, Raster, CELL_W, CELL_H  # noqa: E402
import values  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
OUT = os.path.join(HERE, 'out')


def side_by_side(a, b):
    r = Raster(a.w + 6 + b.w, max(a.h, b.h), fill=values.GREY)
    r.blit(a, 0, 0)
    r.blit(b, a.w + 6, 0)
    return r


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = values.build_all()
    back = write_bmps(os.path.join(ROOT, 'resources', 'bitmaps'), pictures)
    values.check_all(back)
    grid = (CELL_W, CELL_H)
    write_png(os.path.join(OUT, 'values_BNKEX1BITMAP.png'), pictures['BNKEX1BITMAP'], 3, grid)
    for n in range(2, 11):
        write_png(os.path.join(OUT, 'values_BNKEX%dBITMAP.png' % n),
                  pictures['BNKEX%dBITMAP' % n], 2, grid)
        write_png(os.path.join(OUT, 'values_BNKEX%dBITMAPFULL.png' % n),
                  pictures['BNKEX%dBITMAPFULL' % n], 2, grid)
    small = side_by_side(pictures['CHESSBITMAP'], pictures['DEFAULTOBJECT'])
    write_png(os.path.join(OUT, 'values_CHESS_DEFAULTOBJECT.png'), small, 8)
    print('written')


if __name__ == '__main__':
    main()
