#!/usr/bin/env python3
"""Draws the built-in item bank 0 and the character sheet.

  python3 tools/art/make_art.py

writes resources/bitmaps/BNK000BITMAP.bmp, resources/bitmaps/BNK100BITMAP.bmp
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


def draw_glyph(scene, sheet, glyph, x0, y0):
    """A figure drawn through its mask, as the scene painter draws it."""
    from raster import cell_of
    fig = cell_of(sheet, glyph)
    mask = cell_of(sheet, glyph + 45)
    for y in range(CELL_H):
        for x in range(CELL_W):
            i = y * CELL_W + x
            if mask.px[i] == 0:
                scene.set(x0 + x, y0 + y, fig.px[i])


def scene_with_character(sheet):
    scene = items.example_scene()
    draw_glyph(scene, sheet, 5 * 0 + 4, 2 * CELL_W, 4 * CELL_H)     # east, conjuring
    draw_glyph(scene, sheet, 34, 3 * CELL_W, 4 * CELL_H)            # the cloud ahead
    draw_glyph(scene, sheet, 5 * 1 + 0, 7 * CELL_W, 3 * CELL_H)     # south, standing
    draw_glyph(scene, sheet, 5 * 2 + 1, 11 * CELL_W + 20, 7 * CELL_H)  # west, walking
    draw_glyph(scene, sheet, 5 * 3 + 3, 5 * CELL_W, 8 * CELL_H)     # north, waiting
    return scene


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
    path = os.path.join(ROOT, 'resources', 'bitmaps', 'BNK000BITMAP.bmp')
    write_bmp(path, bank)
    back = read_bmp(path)
    assert back.px == bank.px
    items.check_sheet(back)
    write_png(os.path.join(OUT, 'BNK000BITMAP.png'), bank, 3, (CELL_W, CELL_H))
    write_png(os.path.join(OUT, 'scene_example.png'), scene_with_character(sheet), 3)
    print('written')


if __name__ == '__main__':
    main()
