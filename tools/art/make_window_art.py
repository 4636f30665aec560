#!/usr/bin/env python3
"""Draws the run window's frame and button glyphs and the about box's pictures.

  python3 tools/art/make_window_art.py

writes resources/bitmaps/RUNFRAMETOP.bmp, RUNFRAMEBOTTOM.bmp, RUNFRAMELEFT.bmp,
RUNFRAMERIGHT.bmp, DEBUG3BITMAP.bmp, DEBUG5BITMAP.bmp, VARIABLESBITMAP.bmp, PREVPAGEBITMAP.bmp,
NEXTPAGEBITMAP.bmp, PAUSEBITMAP.bmp, CLOSERUNBITMAP.bmp, ABOUT_WALLPAPER_BITMAP.bmp and
ABOUT_TAMRIE_BITMAP.bmp, and contact sheets tools/art/out/window_*.png."""

import os
import sys
sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import write_bmps, write_png, Raster, SILVER  # noqa: E402
import window_art  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
OUT = os.path.join(HERE, 'out')


def run_window_preview(p):
    """The frame put together around an empty scene, with the buttons below it."""
    r = Raster(625, 400, SILVER)
    r.blit(p['RUNFRAMETOP'], 0, 0)
    r.blit(p['RUNFRAMEBOTTOM'], 0, 310)
    r.blit(p['RUNFRAMELEFT'], 0, 20)
    r.blit(p['RUNFRAMERIGHT'], 605, 20)
    key = window_art.GLYPH_KEY
    for name, x, y in (('VARIABLESBITMAP', 4, 335), ('DEBUG3BITMAP', 4, 357),
                       ('DEBUG5BITMAP', 32, 357), ('PREVPAGEBITMAP', 4, 379),
                       ('NEXTPAGEBITMAP', 32, 379), ('PAUSEBITMAP', 577, 337),
                       ('CLOSERUNBITMAP', 577, 368), ('DEBUG3BITMAP', 200, 357)):
        g = p[name]
        half = Raster(g.w // 2, g.h)
        src = 0 if x != 200 else g.w // 2
        for yy in range(g.h):
            for xx in range(g.w // 2):
                half.px[yy * half.w + xx] = g.px[yy * g.w + src + xx]
        r.blit(half, x, y, key)
    return r


def about_preview(p):
    r = Raster(420, 220)
    paper = p['ABOUT_WALLPAPER_BITMAP']
    for y in range(0, r.h, paper.h):
        for x in range(0, r.w, paper.w):
            r.blit(paper, x, y)
    logo = p['ABOUT_TAMRIE_BITMAP']
    r.blit(logo, 74, 46, logo.get(0, 0))
    return r


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = window_art.build_all()
    back = write_bmps(os.path.join(ROOT, 'resources', 'bitmaps'), pictures)
    window_art.check_all(back)
    write_png(os.path.join(OUT, 'window_run.png'), run_window_preview(back), 2)
    write_png(os.path.join(OUT, 'window_about.png'), about_preview(back), 2)
    for name in ('DEBUG3BITMAP', 'DEBUG5BITMAP', 'VARIABLESBITMAP', 'PREVPAGEBITMAP',
                 'PAUSEBITMAP', 'CLOSERUNBITMAP'):
        write_png(os.path.join(OUT, 'window_%s.png' % name), back[name], 8)
    print('written')


if __name__ == '__main__':
    main()
