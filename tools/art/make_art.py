#!/usr/bin/env python3
"""Draws the built-in item bank 0 and the character sheet.

  python3 tools/art/make_art.py

writes tools/art/out/BNK000BITMAP.bmp, resources/bitmaps/BNK100BITMAP.bmp
and contact sheets tools/art/out/*.png (3x, with a cell grid)."""

import os
import sys
sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import write_bmp, read_bmp, write_png, Raster, CELL_W, CELL_H  # noqa: E402
import character  # noqa: E402
import items  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
OUT = os.path.join(HERE, 'out')


def on_grass_preview(sheet):
    """Character figures drawn with their masks over grass, as a scene
    shows them."""
    from raster import cell_of
    grass = items.draw_item(0)
    prev = Raster(15 * CELL_W, 3 * CELL_H)
    for n in range(45):
        fig = cell_of(sheet, n)
        mask = cell_of(sheet, n + 45)
        x0, y0 = (n % 15) * CELL_W, (n // 15) * CELL_H
        for y in range(CELL_H):
            for x in range(CELL_W):
                i = y * CELL_W + x
                v = fig.px[i] if mask.px[i] == 0 else grass.px[i]
                prev.set(x0 + x, y0 + y, v)
    return prev


def main():
    os.makedirs(OUT, exist_ok=True)
    sheet = character.build_sheet()
    path = os.path.join(ROOT, 'resources', 'bitmaps', 'BNK100BITMAP.bmp')
    write_bmp(path, sheet)
    back = read_bmp(path)
    assert back.px == sheet.px
    character.check_sheet(back)
    write_png(os.path.join(OUT, 'BNK100BITMAP.png'), sheet, 3, (CELL_W, CELL_H))
    write_png(os.path.join(OUT, 'character_on_grass.png'), on_grass_preview(sheet),
              4, (CELL_W, CELL_H))

    bank = items.build_sheet()
    path = os.path.join(OUT, 'BNK000BITMAP.bmp')
    write_bmp(path, bank)
    back = read_bmp(path)
    assert back.px == bank.px
    items.check_sheet(back)
    write_png(os.path.join(OUT, 'BNK000BITMAP.png'), bank, 3, (CELL_W, CELL_H))
    write_png(os.path.join(OUT, 'scene_example.png'), items.example_scene(), 3)
    print('written')


if __name__ == '__main__':
    main()
