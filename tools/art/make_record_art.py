#!/usr/bin/env python3
"""Draws the two frames of the resource table's recording animation: a microphone on the
dialog's grey with its red light on (MMEDIAANIREC0) and off (MMEDIAANIREC1), 32x32.

  python3 tools/art/make_record_art.py

writes resources/bitmaps/MMEDIAANIREC0.bmp and MMEDIAANIREC1.bmp and the contact sheet
tools/art/out/record_frames.png."""

import os
import sys
sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import write_bmp, read_bmp, write_png, Raster, BLACK, GREY, RED, PLUM, SILVER, WHITE  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))


def frame(light_on):
    r = Raster(32, 32, SILVER)
    # The microphone's head, its grille and its stand.
    r.rect(11, 3, 20, 18, BLACK)
    r.set(11, 3, SILVER)
    r.set(20, 3, SILVER)
    r.set(11, 18, SILVER)
    r.set(20, 18, SILVER)
    for y in (6, 9, 12, 15):
        r.hline(13, 18, y, GREY)
    r.vline(8, 12, 20, BLACK)
    r.vline(23, 12, 20, BLACK)
    r.hline(8, 23, 21, BLACK)
    r.rect(15, 22, 16, 26, BLACK)
    r.rect(10, 27, 21, 28, BLACK)
    # The recording light.
    r.disc(27, 5, 3, RED if light_on else PLUM)
    if light_on:
        r.set(26, 4, WHITE)
    return r


def main():
    os.makedirs(os.path.join(HERE, 'out'), exist_ok=True)
    frames = {'MMEDIAANIREC0': frame(True), 'MMEDIAANIREC1': frame(False)}
    for name, picture in frames.items():
        path = os.path.join(ROOT, 'resources', 'bitmaps', name + '.bmp')
        write_bmp(path, picture)
        assert read_bmp(path).px == picture.px, name
    sheet = Raster(70, 32, SILVER)
    sheet.blit(frames['MMEDIAANIREC0'], 0, 0)
    sheet.blit(frames['MMEDIAANIREC1'], 38, 0)
    write_png(os.path.join(HERE, 'out', 'record_frames.png'), sheet, 6)
    print('written')


if __name__ == '__main__':
    main()
