#!/usr/bin/env python3
"""Draws the wide buttons that carry a file name: the scene buttons of the Building and
Conjuring pages and the bank button of the item bank window.

  python3 tools/art/make_button_art.py

writes resources/bitmaps/BTNSCENEBITMAP.bmp, BTNSCENE2BITMAP.bmp and BTNBANKBITMAP.bmp (125x33,
an orange plate: the program writes the file name on the right, opaque on that orange) and the
contact sheet tools/art/out/buttons.png. The scene buttons show a small scene with Tamrie on a
path, the bank button a small sheet of items."""

import os
import sys
sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import (write_bmp, read_bmp, write_png, Raster, BLACK, GREEN, LIME, OLIVE, ORANGE,  # noqa: E402
                    WHITE, YELLOW, BLUE, RED, VIOLET, CYAN, NAVY, SILVER)

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
OUT = os.path.join(HERE, 'out')
W, H = 125, 33


def plate():
    r = Raster(W, H, ORANGE)
    r.hline(0, W - 1, 0, YELLOW)
    r.vline(0, 0, H - 1, YELLOW)
    r.hline(0, W - 1, H - 1, OLIVE)
    r.vline(W - 1, 0, H - 1, OLIVE)
    return r


def scene_picture(r, x0, y0):
    """A 30x22 scene: grass, a path, a tree and Tamrie's hat."""
    r.rect(x0, y0, x0 + 29, y0 + 21, LIME)
    r.frame(x0, y0, x0 + 29, y0 + 21, BLACK)
    r.rect(x0 + 1, y0 + 13, x0 + 28, y0 + 15, OLIVE)
    # a tree
    r.disc(x0 + 7, y0 + 6, 4, GREEN)
    r.vline(x0 + 7, y0 + 9, y0 + 12, BLACK)
    # Tamrie: a violet hat with a star, a face, a blue robe
    r.polygon([(x0 + 19, y0 + 10), (x0 + 22, y0 + 2), (x0 + 25, y0 + 10)], VIOLET)
    r.set(x0 + 22, y0 + 6, YELLOW)
    r.rect(x0 + 20, y0 + 11, x0 + 24, y0 + 12, WHITE)
    r.rect(x0 + 20, y0 + 13, x0 + 24, y0 + 17, BLUE)


def bank_picture(r, x0, y0, w=30, h=22):
    """A w x h sheet of nine small items in a grid, framed in navy (30x22 on the bank button;
    the item window's page buttons show a smaller one)."""
    r.rect(x0, y0, x0 + w - 1, y0 + h - 1, BLACK)
    colours = [LIME, RED, BLUE, YELLOW, CYAN, VIOLET, GREEN, SILVER, ORANGE]
    step_x, step_y = w // 3, h // 3
    for i, c in enumerate(colours):
        cx, cy = x0 + 1 + (i % 3) * step_x, y0 + 1 + (i // 3) * step_y
        r.rect(cx, cy, cx + step_x - 2, cy + step_y - 2, c)
    r.frame(x0, y0, x0 + w - 1, y0 + h - 1, NAVY)


def build_all():
    scene = plate()
    scene_picture(scene, 4, 5)
    scene2 = plate()
    scene_picture(scene2, 4, 5)
    bank = plate()
    bank_picture(bank, 4, 5)
    return {'BTNSCENEBITMAP': scene, 'BTNSCENE2BITMAP': scene2, 'BTNBANKBITMAP': bank}


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = build_all()
    sheet = Raster(W, 3 * (H + 2), SILVER)
    for i, (name, picture) in enumerate(sorted(pictures.items())):
        path = os.path.join(ROOT, 'resources', 'bitmaps', name + '.bmp')
        write_bmp(path, picture)
        back = read_bmp(path)
        assert back.px == picture.px, name
        assert (back.w, back.h) == (W, H), name
        sheet.blit(back, 0, i * (H + 2))
    write_png(os.path.join(OUT, 'buttons.png'), sheet, 4)
    print('written')


if __name__ == '__main__':
    main()
