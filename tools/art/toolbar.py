"""The glyphs of the toolbar buttons of the Building, Conjuring and Programming pages.

Each glyph holds two 39x29 images side by side, the normal one and the disabled one, in the
run window glyphs' style (window_art.py): the disabled image is the drawing's shape embossed
in black and white, and both stand on the transparent colour, the glyph's bottom-left pixel.

The pictures are drawn on the command background and that colour becomes the transparent one
at the end, so the buttons that put a command into the program (items, draw, table, scene,
helpers) and the Conjuring page's moves show the very pictures of their commands, and the
outlines of commands.py work unchanged. A child who cannot read finds each button by its
picture: nothing on them is a word."""

import math

from raster import (Raster, CELL_W, CELL_H, BLACK, GREEN, BLUE, NAVY, RED, SILVER, GREY,
                    LIME, CYAN, VIOLET, YELLOW, WHITE, OLIVE, PLUM)
import commands
from commands import BG, arrow, turn, hat, wand, folder, star, ctext
import window_art

KEY = window_art.GLYPH_KEY


def _cell():
    return Raster(CELL_W, CELL_H, BG)


def _command(code):
    return commands.draw_command(code).copy()


# -- the files -----------------------------------------------------------
def open_file():
    """An open yellow folder with a sheet coming out of it."""
    r = _cell()
    r.rect(7, 4, 25, 18, WHITE)
    r.outline(BLACK, (WHITE,), BG)
    for y in (7, 10, 13):
        r.hline(10, 22, y, SILVER)
    folder(r)
    # the front flap tilted open
    r.polygon([(4, 13), (28, 13), (33, 25), (8, 25)], YELLOW)
    r.outline(BLACK, (YELLOW,), BG)
    r.hline(9, 29, 16, OLIVE)
    return r


def save_file():
    """A blue disk with a green arrow going into it."""
    r = _cell()
    r.rect(9, 8, 31, 27, BLUE)
    r.rect(13, 8, 26, 14, WHITE)
    r.rect(21, 9, 24, 13, NAVY)
    r.rect(12, 19, 28, 27, SILVER)
    r.outline(BLACK, (BLUE, WHITE, NAVY, SILVER), BG)
    for y in (21, 23, 25):
        r.hline(14, 26, y, GREY)
    arrow(r, 6, 0, 6, 14, LIME, 4, 1)
    return r


def clear_all():
    """A broom sweeping: the stick, the straw and a little dust."""
    r = _cell()
    r.thick_line(30, 2, 17, 18, OLIVE, 1)
    r.polygon([(12, 15), (21, 21), (15, 28), (4, 28), (5, 22)], YELLOW)
    r.outline(BLACK, (OLIVE, YELLOW), BG)
    for x in (7, 10, 13):
        r.line(x + 5, 19, x, 27, OLIVE)
    for x, y in ((27, 24), (31, 26), (34, 23), (29, 20)):
        r.rect(x, y, x + 1, y + 1, GREY)
    return r


# -- the scene -----------------------------------------------------------
def _scene_card(r, x0, y0, w=20, h=16):
    """A small scene: sky, grass, a hill and the sun."""
    r.rect(x0, y0, x0 + w, y0 + h, CYAN)
    r.rect(x0, y0 + h - 5, x0 + w, y0 + h, GREEN)
    r.polygon([(x0 + 2, y0 + h - 5), (x0 + 8, y0 + 4), (x0 + 14, y0 + h - 5)], GREY)
    r.disc(x0 + w - 4, y0 + 4, 2, YELLOW)
    r.frame(x0 - 1, y0 - 1, x0 + w + 1, y0 + h + 1, BLACK)


def previous_scene():
    r = _cell()
    _scene_card(r, 16, 6)
    arrow(r, 14, 14, 1, 14, LIME, 6, 2)
    return r


def next_scene():
    r = _cell()
    _scene_card(r, 2, 6)
    arrow(r, 24, 14, 37, 14, LIME, 6, 2)
    return r


def move_scene():
    """The scene going into the program (the wide scene button shows the file name beside
    it; this is its picture before a scene is named)."""
    r = _cell()
    _scene_card(r, 3, 3, 18, 13)
    arrow(r, 14, 20, 33, 20, WHITE, 6, 2)
    return r


def choose_and_conjure():
    """A few items of the sheet and the wand with its cloud: pick an item and conjure it."""
    r = _cell()
    for i, c in enumerate((GREEN, RED, YELLOW, BLUE)):
        x, y = 3 + (i % 2) * 9, 3 + (i // 2) * 8
        r.rect(x, y, x + 7, y + 6, c)
        r.frame(x - 1, y - 1, x + 8, y + 7, BLACK)
    r.thick_line(12, 27, 26, 13, OLIVE, 1)
    r.outline(BLACK, (OLIVE,), BG)
    for dx, dy in ((0, -3), (0, 3), (-3, 0), (3, 0)):
        r.line(28, 11, 28 + dx, 11 + dy, YELLOW)
    r.set(28, 11, WHITE)
    for cx, cy, rr in ((32, 20, 4), (28, 23, 3), (35, 24, 3)):
        r.ellipse(cx, cy, rr, rr - 1, WHITE)
    r.outline(GREY, (WHITE,), BG)
    return r


def conjure():
    """The wand with its cloud, as the conjuring command shows it."""
    return _command(200012)


# -- help and leaving ----------------------------------------------------
def help_sign():
    """A blue round sign with a white question mark."""
    r = _cell()
    r.disc(19, 14, 12, BLUE)
    r.outline(BLACK, (BLUE,), BG)
    ctext(r, '?', 15, BLACK, 4, 20)
    ctext(r, '?', 14, WHITE, 4, 19)
    return r


def exit_door():
    """An open door and an arrow going out through it."""
    r = _cell()
    r.rect(5, 2, 19, 27, NAVY)
    r.outline(BLACK, (NAVY,), BG)
    # the door swung open toward the viewer
    r.polygon([(19, 2), (27, 6), (27, 28), (19, 27)], RED)
    r.outline(BLACK, (RED,), BG)
    r.rect(22, 15, 23, 17, YELLOW)
    arrow(r, 8, 15, 36, 15, WHITE, 6, 2)
    return r


def use_tick():
    """A green tick: take this scene."""
    r = _cell()
    for (x0, y0, x1, y1) in ((8, 14, 15, 22), (15, 22, 31, 5)):
        r.thick_line(x0, y0, x1, y1, LIME, 2)
    r.outline(BLACK, (LIME,), BG)
    return r


def cancel_cross():
    """A red cross: give up."""
    r = _cell()
    r.thick_line(10, 5, 28, 23, RED, 2)
    r.thick_line(28, 5, 10, 23, RED, 2)
    r.outline(BLACK, (RED,), BG)
    return r


# -- the program ---------------------------------------------------------
def start_run():
    """A big green play triangle with Tamrie's star on it."""
    r = _cell()
    r.polygon([(9, 2), (33, 14), (9, 27)], LIME)
    r.outline(BLACK, (LIME,), BG)
    r.polygon([(11, 6), (14, 7), (12, 22)], GREEN)
    star(r, 16, 14)
    r.outline(BLACK, (YELLOW,), LIME)
    return r


def command_list():
    """Two command tiles of the palette and a drop-down arrow under them: the commands the
    palette does not show."""
    r = _cell()
    for x0 in (2, 20):
        r.frame(x0 - 1, 1, x0 + 16, 15, BLACK)
    arrow(r, 4, 8, 15, 8, WHITE, 4, 1)
    turn_small = [(24, 4), (33, 4), (28, 11)]
    r.polygon(turn_small, WHITE)
    r.outline(BLACK, (WHITE,), BG)
    r.polygon([(11, 18), (27, 18), (19, 27)], LIME)
    r.outline(BLACK, (LIME,), BG)
    return r


def keys_and_values():
    """A yellow key and a blue value box with a number: keys, constants and variables."""
    r = _cell()
    r.disc(8, 8, 5, YELLOW)
    r.rect(13, 7, 27, 9, YELLOW)
    r.rect(22, 10, 23, 12, YELLOW)
    r.rect(26, 10, 27, 13, YELLOW)
    r.outline(BLACK, (YELLOW,), BG)
    r.disc(8, 8, 1, BG)
    r.rect(18, 15, 35, 27, BLUE)
    r.frame(17, 14, 36, 28, BLACK)
    ctext(r, '7', 21, WHITE, 2, 27)
    return r


def table():
    return _command(200118)


def items():
    return _command(200209)


def draw_items():
    return _command(200210)


def scene_for_program():
    return _command(200229)


def helpers():
    """Three helper boxes in a list, each with Tamrie's hat."""
    r = _cell()
    for i, y in enumerate((1, 10, 19)):
        r.rect(3, y, 35, y + 7, LIME)
        r.frame(2, y - 1, 36, y + 8, BLACK)
        r.polygon([(5, y + 7), (13, y + 7), (9, y)], VIOLET)
        r.set(9, y + 4, YELLOW)
        for x in range(16, 33, 2):
            r.set(x, y + 4, GREEN)
    return r


def back_position():
    """A blue arrow curving back: to where the program was shown before."""
    r = _cell()
    tmp = _cell()
    for a in range(-90, 91, 2):
        t = math.radians(a)
        tmp.disc(21 + 9 * math.cos(t), 14 - 8 * math.sin(t), 1.6, CYAN)
    tmp.rect(8, 4, 21, 7, CYAN)
    tmp.rect(10, 21, 21, 24, CYAN)
    tmp.polygon([(3, 5.5), (11, -1), (11, 12)], CYAN)
    tmp.outline(BLACK, (CYAN,), BG)
    r.blit(tmp, 0, 0, key=BG)
    return r


# -- the set -------------------------------------------------------------
DRAWINGS = {
    'TOOLOPENBITMAP': open_file,
    'TOOLSAVEBITMAP': save_file,
    'TOOLCLEARBITMAP': clear_all,
    'TOOLITEMSBITMAP': items,
    'TOOLPREVBITMAP': previous_scene,
    'TOOLNEXTBITMAP': next_scene,
    'TOOLDRAWBITMAP': draw_items,
    'TOOLHELPBITMAP': help_sign,
    'TOOLEXITBITMAP': exit_door,
    'TOOLMOVESCENEBITMAP': move_scene,
    'TOOLGOBITMAP': lambda: _command(200001),
    'TOOLLEFTBITMAP': lambda: _command(200002),
    'TOOLRIGHTBITMAP': lambda: _command(200003),
    'TOOLCHOOSECONJUREBITMAP': choose_and_conjure,
    'TOOLCONJUREBITMAP': conjure,
    'TOOLSTARTBITMAP': start_run,
    'TOOLCOMMANDSBITMAP': command_list,
    'TOOLVALUESBITMAP': keys_and_values,
    'TOOLTABLEBITMAP': table,
    'TOOLSCENEBITMAP': scene_for_program,
    'TOOLBACKBITMAP': back_position,
    'TOOLHELPERSBITMAP': helpers,
    'TOOLUSEBITMAP': use_tick,
    'TOOLCANCELBITMAP': cancel_cross,
}


def glyph(drawing):
    """The drawing on the transparent colour, normal and disabled side by side. The command
    background around the picture becomes transparent; inside an outline (a command tile)
    it stays."""
    assert KEY not in drawing.px, 'the drawing uses the transparent colour'
    normal = drawing.copy()
    for x in range(normal.w):
        for y in (0, normal.h - 1):
            if normal.get(x, y) == BG:
                normal.flood(x, y, KEY)
    for y in range(normal.h):
        for x in (0, normal.w - 1):
            if normal.get(x, y) == BG:
                normal.flood(x, y, KEY)
    return window_art.glyph_pair(normal, lambda c: c in DARK)


# The colours that stay lines in the disabled image, so a disabled button keeps its shape
# instead of a blot; lighter ones become the button face.
DARK = (BLACK, NAVY, GREEN, RED, BLUE, GREY, OLIVE, PLUM, VIOLET)


def build_all():
    return {name: glyph(draw()) for name, draw in DRAWINGS.items()}


def check_all(pictures):
    """Both images of every glyph stand on the transparent colour where the button reads
    it, the normal image draws a picture of several colours that keeps clear of no edge
    entirely, the disabled one only black and white, and no two buttons look alike."""
    assert set(pictures) == set(DRAWINGS)
    for name, p in pictures.items():
        assert (p.w, p.h) == (2 * CELL_W, CELL_H), (name, p.w, p.h)
        assert p.get(0, p.h - 1) == KEY and p.get(CELL_W, p.h - 1) == KEY, name
        normal = [p.get(x, y) for y in range(p.h) for x in range(CELL_W)]
        drawn = [c for c in normal if c != KEY]
        assert len(drawn) > 150, (name, len(drawn))
        assert len(set(drawn)) >= 2, name
        for y in range(p.h):
            for x in range(CELL_W, p.w):
                assert p.get(x, y) in (KEY, BLACK, WHITE), name
    shapes = {bytes(c != KEY for c in
                    [p.get(x, y) for y in range(p.h) for x in range(CELL_W)])
              for p in pictures.values()}
    normals = {bytes(p.get(x, y) for y in range(p.h) for x in range(CELL_W))
               for p in pictures.values()}
    assert len(normals) == len(pictures)
    assert len(shapes) == len(pictures)
