"""The key and mouse constants (bank 201), the value-icon banks 202..210 in their
plain and FULL forms, the selection chequer and the default item picture.

Names and tags are written with the program's own small fonts (tools/make_small_fonts.py),
at the places where the program writes them, so the pictures look as the running program
draws them."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

from raster import (Raster, sheet_from_cells, CELL_W, CELL_H, BLACK, GREEN, BLUE,  # noqa: E402
                    NAVY, PLUM, RED, OLIVE, SILVER, GREY, LIME, CYAN, VIOLET, PINK,
                    ORANGE, YELLOW, WHITE)
import make_small_fonts as fonts  # noqa: E402
import commands  # noqa: E402

CAPTION = fonts.caption_font()
# a few signs that only pictures use (names never need them); same 7-line cell
CAPTION.update({ord(ch): [r + '.' for r in rows] for ch, rows in {
    '?': ['...', '##.', '..#', '.#.', '...', '.#.', '...'],
    '"': ['...', '#.#', '#.#', '...', '...', '...', '...'],
    '*': ['...', '...', '#.#', '.#.', '#.#', '...', '...'],
    '\\': ['...', '#..', '#..', '.#.', '..#', '..#', '...'],
    ',': ['.', '.', '.', '.', '.', '#', '#'],
    '\xb0': ['...', '.#.', '#.#', '.#.', '...', '...', '...'],
}.items()})
DIGITS = fonts.digit_font()
TAGS = fonts.tag_font()

# ---------------------------------------------------------------------------------------
# text helpers


def glyph_width(font, code):
    return len(font[code][0]) if code in font else 0


def draw_glyph(r, font, code, x, y, ink=BLACK, scale=1):
    rows = font.get(code)
    if rows is None:
        return 0
    for gy, row in enumerate(rows):
        for gx, ch in enumerate(row):
            if ch == '#':
                r.rect(x + gx * scale, y + gy * scale,
                       x + gx * scale + scale - 1, y + gy * scale + scale - 1, ink)
    return len(rows[0]) * scale


def text_width(text, font=CAPTION, scale=1):
    return sum(glyph_width(font, c) for c in text.encode('cp1250')) * scale


def draw_text(r, text, x, y, ink=BLACK, font=CAPTION, scale=1, limit=None):
    """Draws `text` from (x, y); stops before a glyph that would pass `limit` and returns
    the index of the first character not drawn."""
    codes = text.encode('cp1250')
    for i, c in enumerate(codes):
        w = glyph_width(font, c) * scale
        if limit is not None and x + w > limit:
            return i
        draw_glyph(r, font, c, x, y, ink, scale)
        x += w
    return len(codes)


def draw_caption(r, name):
    """A name as the program writes it on a value icon: from (2, 2) up to x 39, the rest
    on the next line 7 pixels lower."""
    done = draw_text(r, name, 2, 2, limit=39)
    if done < len(name):
        draw_text(r, name[done:], 2, 9, limit=39)


def draw_tag(r, tag):
    """Font 4 character `tag` at the tag place of a value icon."""
    w = glyph_width(TAGS, tag)
    draw_glyph(r, TAGS, tag, 1 + 2 * ((20 - w // 2) // 2), 18)


def draw_number(r, n):
    """An icon number in the digit font, as a named constant shows it."""
    text = str(n)
    w = text_width(text, DIGITS)
    draw_text(r, text, 2 * ((20 - w // 2) // 2) + 1, 15, font=DIGITS)


def centred(r, text, cy, ink=BLACK, font=CAPTION, scale=1, cx=19):
    w = text_width(text, font, scale)
    draw_text(r, text, cx - w // 2, cy, ink, font, scale)


def pixels(r, x0, y0, rows, colours):
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch in colours:
                r.set(x0 + x, y0 + y, colours[ch])


# ---------------------------------------------------------------------------------------
# bank 201: key caps and mice

KEY_NAMES = (
    [chr(ord('A') + i) for i in range(26)] + ['Num Lock', 'Scroll Lock', 'Caps Lock'] +
    [str(d) for d in range(10)] + ['up', 'down', 'left', 'right'] +
    ['Insert', 'Delete', 'Home', 'End', 'Page Down', 'Page Up', 'Space', 'Back', 'Esc',
     'Enter', 'Pause', 'Shift', 'Ctrl', 'Alt'] + ['F%d' % i for i in range(1, 13)] +
    ['any', 'char'])                      # cells 0..70
MOUSE_NAMES = ['left', 'middle', 'right', 'any', 'none']   # cells 75..79

# short key-cap labels (one or two lines of the caption font)
CAP_LABELS = {
    'Num Lock': ['Num', 'Lock'], 'Scroll Lock': ['Scroll', 'Lock'],
    'Caps Lock': ['Caps', 'Lock'], 'Insert': ['Ins'], 'Delete': ['Del'],
    'Page Down': ['Page', 'Down'], 'Page Up': ['Page', 'Up'], 'Pause': ['Pause'],
}

ARROW = ["...#...", "..###..", ".#####.", "#######", "..###..", "..###..", "..###.."]


def key_cap(wide=False):
    """An empty key cap: a light top face on a darker body."""
    r = Raster(fill=BLACK)
    x0, x1 = (2, 36) if wide else (5, 33)
    r.rect(x0, 2, x1, 27, GREY)
    r.rect(x0 + 2, 3, x1 - 2, 23, SILVER)
    r.hline(x0 + 2, x1 - 2, 3, WHITE)
    r.vline(x0 + 2, 3, 23, WHITE)
    r.frame(x0, 2, x1, 27, BLACK)
    for (x, y) in ((x0, 2), (x1, 2), (x0, 27), (x1, 27)):
        r.set(x, y, BLACK)
    # soften the corners
    r.set(x0 + 1, 3, BLACK)
    r.set(x1 - 1, 3, BLACK)
    return r


def arrow(r, direction, cx=19, cy=13, ink=BLACK):
    for y, row in enumerate(ARROW):
        for x, ch in enumerate(row):
            if ch != '#':
                continue
            dx, dy = x - 3, y - 3
            if direction == 'down':
                dx, dy = dx, -dy
            elif direction == 'left':
                dx, dy = dy, dx
            elif direction == 'right':
                dx, dy = -dy, dx
            r.rect(cx + dx * 2 - 1, cy + dy * 2 - 1, cx + dx * 2, cy + dy * 2, ink)


def draw_key(name):
    if name == 'Space':
        r = key_cap(wide=True)
        r.hline(9, 29, 18, BLACK)
        r.vline(9, 15, 18, BLACK)
        r.vline(29, 15, 18, BLACK)
        centred(r, 'Space', 6)
        return r
    r = key_cap(wide=name in ('Enter', 'Back', 'Shift', 'Scroll Lock', 'Page Down'))
    if len(name) == 1:
        centred(r, name, 3, scale=3)
    elif name in ('up', 'down', 'left', 'right'):
        arrow(r, name)
    elif name.startswith('F') and name[1:].isdigit():
        centred(r, name, 5, scale=2)
    elif name == 'Enter':
        centred(r, 'Enter', 4)
        r.vline(26, 12, 18, BLACK)
        r.hline(12, 26, 18, BLACK)
        pixels(r, 10, 15, ["..#", ".##", "###", ".##", "..#"], {'#': BLACK})
    elif name == 'Back':
        centred(r, 'Back', 4)
        r.hline(13, 28, 17, BLACK)
        r.hline(13, 28, 18, BLACK)
        pixels(r, 9, 14, ["...#", "..##", ".###", "####", "####", ".###", "..##", "...#"],
               {'#': BLACK})
    elif name == 'Shift':
        centred(r, 'Shift', 4)
        pixels(r, 14, 11, ["....#....", "...###...", "..#####..", ".#######.",
                           "#########", "...###...", "...###...", "...###..."], {'#': BLACK})
    elif name == 'any':
        # any key or mouse button: a key cap and a small mouse side by side
        centred(r, '?', 4, scale=2, cx=14)
        mouse_shape(r, 22, 9, small=True)
        for x in range(23, 31):
            r.set(x, 12, YELLOW)
    elif name == 'char':
        # a typed character: a small letter between quotes
        centred(r, 'Aa', 5, scale=2)
    else:
        lines = CAP_LABELS.get(name, [name])
        if len(lines) == 1:
            centred(r, lines[0], 9)
        else:
            centred(r, lines[0], 5)
            centred(r, lines[1], 13)
    return r


def mouse_shape(r, x0, y0, small=False):
    """A mouse seen from above, its buttons at the top."""
    w, h = (10, 14) if small else (17, 23)
    r.ellipse(x0 + (w - 1) / 2, y0 + (h - 1) / 2, w / 2, h / 2, BLACK)
    r.ellipse(x0 + (w - 1) / 2, y0 + (h - 1) / 2, w / 2 - 1, h / 2 - 1, SILVER)
    r.hline(x0 + 1, x0 + w - 2, y0 + h // 3, BLACK)
    if not small:
        r.vline(x0 + w // 3, y0, y0 + h // 3, BLACK)
        r.vline(x0 + w - 1 - w // 3, y0, y0 + h // 3, BLACK)
    return r


MOUSE = [
    "....#########....",
    "..##....#....##..",
    ".#......#......#.",
    ".#......#......#.",
    "#.......#.......#",
    "#.......#.......#",
    "#.......#.......#",
    "#.......#.......#",
    "#################",
] + ["#...............#"] * 10 + [
    ".#.............#.",
    ".#.............#.",
    "..##.........##..",
    "....#########....",
]


def draw_mouse(which):
    """A big mouse seen from above; the button that the constant stands for is red."""
    r = Raster(fill=BLACK)
    x0, y0 = 11, 3
    r.vline(19, 0, 2, GREY)                # the cable
    for y, row in enumerate(MOUSE):
        inside = [x for x, ch in enumerate(row) if ch == '#']
        for x in range(inside[0], inside[-1] + 1):
            r.set(x0 + x, y0 + y, SILVER)
    pixels(r, x0, y0, MOUSE, {'#': BLACK})
    # the middle button is a small wheel between the two halves
    r.rect(x0 + 6, y0 + 1, x0 + 10, y0 + 7, GREY)
    r.frame(x0 + 6, y0 + 1, x0 + 10, y0 + 7, BLACK)

    def mark(i, c):
        if i == 1:
            r.rect(x0 + 7, y0 + 2, x0 + 9, y0 + 6, c)
            return
        xs = range(x0 + 1, x0 + 6) if i == 0 else range(x0 + 11, x0 + 16)
        for y in range(y0 + 1, y0 + 8):
            for x in xs:
                if r.get(x, y) == SILVER:
                    r.set(x, y, c)

    if which in ('left', 'middle', 'right'):
        mark(('left', 'middle', 'right').index(which), RED)
    elif which == 'any':
        for i in range(3):
            mark(i, YELLOW)
        centred(r, '?', 11, scale=2)
    else:
        # no button: the buttons stay grey and a red line crosses the mouse
        r.thick_line(8, 25, 30, 3, RED, 1)
    return r


def build_key_bank():
    cells = [None] * 150
    for n, name in enumerate(KEY_NAMES):
        cells[n] = draw_key(name)
    for i, name in enumerate(MOUSE_NAMES):
        cells[75 + i] = draw_mouse(name)
    return sheet_from_cells(cells)


# ---------------------------------------------------------------------------------------
# banks 202..210: value icons


INTEGER, REAL, TEXT = 'integer', 'real', 'text'
CONSTANT, GLOBAL, LOCAL = 'constant', 'global', 'local'
BANKS = {
    202: (INTEGER, CONSTANT), 203: (INTEGER, GLOBAL), 204: (INTEGER, LOCAL),
    205: (REAL, CONSTANT), 206: (REAL, GLOBAL), 207: (REAL, LOCAL),
    208: (TEXT, CONSTANT), 209: (TEXT, GLOBAL), 210: (TEXT, LOCAL),
}
# the dark ink of pictures drawn on each type's background
DARK = {INTEGER: NAVY, REAL: GREEN, TEXT: PLUM}
# the first of the predefined constants
FIRST_BUILT_IN = {202: 106, 205: 121, 208: 121}
KINDS = (INTEGER, REAL, TEXT)
SCOPES = (CONSTANT, GLOBAL, LOCAL)

VARIABLE_CAPTIONS = [
    "Klawisz", "Liczba losowa", "Facet", "Życie", "Śmierć", "Poziom", "Pieniądze", "Obszar",
    "Bank", "Scena", "Czas", "Szybkość", "Kolor", "Zakończenie", "Tamrie", "Szerokość",
    "Wysokość", "Licznik", "Wskaźnik", "Narzędzie", "Długość", "Data", "Przedmiot",
    "Pomocnik", "Plik", "Potwór", "Początek", "Koniec", "Waga", "Utwór",
]


def value_background(kind, scope):
    """The blank icon of a bank: the very picture of the command sheet's value-bank cell
    (bank - 202), because the program copies that cell over an icon whose name is removed
    and draws named constants on it; the bank must look the same before and after."""
    return commands.value_background(KINDS.index(kind) * 3 + SCOPES.index(scope))


def array_icon(kind, scope, item):
    """Items 121..129 and 130..135 of a variable bank: the command sheet's array cells,
    which the program copies back when such an item's name is removed."""
    return commands.array_icon(KINDS.index(kind) * 3 + SCOPES.index(scope), item >= 130)


def coordinate_icon(kind, scope, slot):
    """Slots 136..150: a column or row number (136..143), a point (144..148) or an area
    (149, 150); the fields' marks appear at the places the program puts them."""
    r = value_background(kind, scope)
    ink = DARK[kind]
    if slot >= 149:
        for x in range(4, 34):
            if x % 2 == 0:
                r.set(x, 6, ink)
                r.set(x, 24, ink)
        for y in range(6, 25):
            if y % 2 == 0:
                r.set(4, y, ink)
                r.set(33, y, ink)
    elif slot >= 144:
        r.hline(10, 22, 14, ink)
        r.vline(16, 8, 20, ink)
        r.rect(15, 13, 17, 15, RED)
    else:
        horizontal = slot in (136, 138, 140, 142)
        if horizontal:
            r.hline(4, 26, 14, ink)
            pixels(r, 26, 12, ["#..", "##.", "###", "##.", "#.."], {'#': ink})
        else:
            r.vline(16, 4, 24, ink)
            pixels(r, 14, 22, ["#####", ".###.", "..#.."], {'#': ink})
    return r


def swatch(colour):
    """A colour constant: the colour itself, framed, with its number."""
    r = value_background(INTEGER, CONSTANT)
    r.rect(3, 3, 35, 13, BLACK)
    r.rect(4, 4, 34, 12, colour)
    draw_number(r, colour)
    return r


def pictogram_constant(kind, label, picture=None):
    r = value_background(kind, CONSTANT)
    if picture:
        picture(r)
    if label:
        centred(r, label, 17, font=DIGITS if label[0].isdigit() else CAPTION)
    return r


def scene_grid(r, long_side):
    for i in range(6):
        if long_side == 'w':
            r.vline(4 + i * 5, 4, 12, GREY)
        else:
            r.hline(10, 28, 3 + i * 2, GREY)
    if long_side == 'w':
        r.hline(4, 29, 8, BLACK)
        pixels(r, 30, 6, ["#..", "##.", "###", "##.", "#.."], {'#': BLACK})
    else:
        r.vline(19, 3, 12, BLACK)
        pixels(r, 17, 13, ["#####", ".###.", "..#.."], {'#': BLACK})


def item_cell(r, which):
    r.rect(12, 3, 26, 13, GREEN)
    r.frame(12, 3, 26, 13, BLACK)
    r.ellipse(19, 8, 3, 3, RED)
    if which == 'w':
        r.hline(12, 26, 15, BLACK)
    elif which == 'h':
        r.vline(28, 3, 13, BLACK)


def switch(r, on):
    r.rect(10, 4, 28, 12, BLACK)
    r.rect(11, 5, 27, 11, GREEN if on else GREY)
    knob = 21 if on else 12
    r.rect(knob, 5, knob + 5, 11, WHITE)


def printer(r):
    r.rect(12, 3, 26, 7, WHITE)
    r.frame(12, 3, 26, 7, BLACK)
    r.rect(8, 7, 30, 14, GREY)
    r.frame(8, 7, 30, 14, BLACK)
    r.set(27, 9, LIME)


def edge(r):
    r.rect(4, 3, 34, 14, RED)
    for y in (6, 10, 14):
        r.hline(4, 34, y, SILVER)
    for y0, off in ((3, 0), (7, 4), (11, 0)):
        for x in range(4 + off, 35, 8):
            r.vline(x, y0, y0 + 2, SILVER)


INTEGER_BUILT_INS = {
    # item: (label, picture)
    122: ('15', lambda r: scene_grid(r, 'w')),
    123: ('10', lambda r: scene_grid(r, 'h')),
    124: ('585', lambda r: scene_grid(r, 'w')),
    125: ('290', lambda r: scene_grid(r, 'h')),
    126: ('150', lambda r: item_cell(r, '')),
    127: ('39', lambda r: item_cell(r, 'w')),
    128: ('29', lambda r: item_cell(r, 'h')),
    129: ('MAX', None),
    130: ('0', lambda r: r.frame(13, 3, 25, 13, GREY)),
    131: ('151', edge),
    132: ('0', lambda r: switch(r, False)),
    133: ('1', lambda r: switch(r, True)),
    134: ('0', printer),
}

REAL_BUILT_INS = {
    121: (['...........', '##########.', '.#.....#...', '.#.....#...', '.#.....#...',
           '.#.....#...', '.#.....##..'], '3,14'),
    122: (['.....', '.###.', '#...#', '#####', '#....', '.###.', '.....'], '2,72'),
    123: (None, 'min'),
    124: (None, 'MAX'),
    125: (None, 'rad'),
    126: (None, 'deg'),
}

TEXT_BUILT_INS = {
    121: ('B', 'bold'), 122: ('I', 'italic'), 123: ('U', 'under'), 124: ('S', 'strike'),
    125: ('', 'newline'), 126: ('""', ''), 127: ('', 'space'), 128: ('D', 'down'),
    129: ('U', 'up'), 130: ('C', ''), 131: ('T', 'clock'), 132: ('*\\', 'folder'),
    133: ('?\\', 'folder'),
}


def real_constant(item):
    grid, label = REAL_BUILT_INS[item]
    r = value_background(REAL, CONSTANT)
    if grid:
        # the letter drawn twice as large
        for y, row in enumerate(grid):
            for x, ch in enumerate(row):
                if ch == '#':
                    bx = 19 - len(grid[0]) + x * 2
                    r.rect(bx, 2 + y * 2, bx + 1, 3 + y * 2, BLACK)
        centred(r, label, 17)
    elif label in ('rad', 'deg'):
        # a quarter circle with the turning arrow
        r.rect(12, 3, 30, 13, WHITE)
        r.hline(4, 20, 13, BLACK)
        r.line(4, 13, 14, 4, BLACK)
        centred(r, 'rad' if label == 'rad' else '\xb0', 3, cx=27,
                scale=1 if label == 'rad' else 2)
        centred(r, '180' if label == 'rad' else 'pi', 17)
    else:
        centred(r, label, 6, scale=2)
    return r


def text_constant(item):
    letter, kind = TEXT_BUILT_INS[item]
    r = value_background(TEXT, CONSTANT)
    if kind == 'newline':
        r.vline(26, 4, 12, BLACK)
        r.hline(12, 26, 12, BLACK)
        pixels(r, 9, 9, ["..#", ".##", "###", ".##", "..#"], {'#': BLACK})
        return r
    if kind == 'space':
        r.hline(11, 27, 12, BLACK)
        r.vline(11, 8, 12, BLACK)
        r.vline(27, 8, 12, BLACK)
        return r
    if kind == 'clock':
        r.ellipse(19, 10, 7, 7, BLACK)
        r.ellipse(19, 10, 6, 6, WHITE)
        r.vline(19, 5, 10, BLACK)
        r.hline(19, 23, 10, BLACK)
        centred(r, 'T', 19, scale=1, cx=8)
        return r
    if kind == 'folder':
        r.rect(8, 5, 16, 7, ORANGE)
        r.rect(8, 7, 30, 16, ORANGE)
        r.frame(8, 7, 30, 16, BLACK)
        centred(r, letter, 9)
        return r
    centred(r, letter, 2, scale=2)
    if kind == 'bold':
        centred(r, letter, 2, scale=2, cx=20)
    elif kind == 'italic':
        r.rect(8, 3, 30, 15, WHITE)
        for y in range(5):
            shift = (4 - y)
            draw_text_row = CAPTION[ord('I')][y + 1]
            for x, ch in enumerate(draw_text_row):
                if ch == '#':
                    r.rect(16 + x * 2 + shift, 3 + y * 2, 17 + x * 2 + shift, 4 + y * 2, BLACK)
    elif kind == 'under':
        r.hline(13, 25, 14, BLACK)
    elif kind == 'strike':
        r.hline(12, 26, 8, RED)
    elif kind == 'down':
        arrow_small(r, 30, 6, True)
    elif kind == 'up':
        arrow_small(r, 30, 6, False)
    return r


def arrow_small(r, x, y, down):
    rows = ["..#..", "..#..", "..#..", "#####", ".###.", "..#.."]
    if not down:
        rows = rows[::-1]
    pixels(r, x, y, rows, {'#': RED})


def constant_cell(bank, item, full):
    kind = BANKS[bank][0]
    first = FIRST_BUILT_IN[bank]
    if item < first:
        r = value_background(kind, CONSTANT)
        if full:
            draw_number(r, item)
        return r
    if bank == 202:
        if item <= 121:
            return swatch(item - 106)
        if item in INTEGER_BUILT_INS:
            label, picture = INTEGER_BUILT_INS[item]
            return pictogram_constant(INTEGER, label, picture)
    if bank == 205 and item in REAL_BUILT_INS:
        return real_constant(item)
    if bank == 208 and item in TEXT_BUILT_INS:
        return text_constant(item)
    return None


def variable_cell(bank, item, full):
    kind, scope = BANKS[bank]
    if item <= 30:
        r = value_background(kind, scope)
        draw_caption(r, VARIABLE_CAPTIONS[item - 1])
        draw_tag(r, item)
        return r
    if item <= 120:
        r = value_background(kind, scope)
        if full and item != 120:
            draw_tag(r, item)
        return r
    if item <= 135:
        r = array_icon(kind, scope, item)
        if full:
            draw_tag(r, item)
        return r
    return coordinate_icon(kind, scope, item)


def build_value_bank(bank, full):
    if BANKS[bank][1] == CONSTANT:
        cells = [constant_cell(bank, n, full) for n in range(1, 151)]
    else:
        cells = [variable_cell(bank, n, full) for n in range(1, 151)]
    return sheet_from_cells(cells)


# ---------------------------------------------------------------------------------------
# the selection chequer and the default item


def build_chess():
    """Left half: the mask (black keeps nothing, white keeps the icon's pixel); right half:
    what is laid over it, a dark blue where the mask is black. Drawn by AND and OR, every
    other pixel of a selected icon turns dark blue."""
    r = Raster(2 * CELL_W, CELL_H, fill=BLACK)
    for y in range(CELL_H):
        for x in range(CELL_W):
            hole = (x + y) % 2 == 0
            r.set(x, y, BLACK if hole else WHITE)
            r.set(CELL_W + x, y, NAVY if hole else BLACK)
    return r


def build_default_object():
    """The current-item button's picture when the item's bank cannot be loaded: a
    parcel with a question mark."""
    r = Raster(fill=SILVER)
    r.rect(7, 7, 31, 26, ORANGE)
    r.frame(7, 7, 31, 26, BLACK)
    r.rect(5, 4, 33, 8, ORANGE)
    r.frame(5, 4, 33, 8, BLACK)
    r.rect(18, 4, 20, 26, RED)
    centred(r, '?', 10, ink=WHITE, scale=2, cx=13)
    centred(r, '?', 10, ink=WHITE, scale=2, cx=27)
    return r


# ---------------------------------------------------------------------------------------
# checks


def check_all(pictures):
    keys = pictures['BNKEX1BITMAP']
    assert (keys.w, keys.h) == (585, 290)
    for n in range(150):
        x0, y0 = (n % 15) * CELL_W, (n // 15) * CELL_H
        cell = [keys.px[(y0 + y) * keys.w + x0 + x] for y in range(CELL_H) for x in range(CELL_W)]
        empty = all(p == BLACK for p in cell)
        assert empty == (n > 79 or 71 <= n <= 74), ('key cell', n)
    for bank in range(202, 211):
        plain = pictures['BNKEX%dBITMAP' % (bank - 200)]
        full = pictures['BNKEX%dBITMAPFULL' % (bank - 200)]
        assert (plain.w, plain.h) == (full.w, full.h) == (585, 290)
        differs = set()
        for n in range(150):
            x0, y0 = (n % 15) * CELL_W, (n // 15) * CELL_H
            for y in range(CELL_H):
                for x in range(CELL_W):
                    i = (y0 + y) * plain.w + x0 + x
                    if plain.px[i] != full.px[i]:
                        differs.add(n + 1)
        if BANKS[bank][1] == CONSTANT:
            expect = set(range(1, FIRST_BUILT_IN[bank]))
        else:
            expect = set(range(31, 120)) | set(range(121, 136))
        assert differs == expect, (bank, sorted(differs ^ expect))
        # the cells that the program restores from the command sheet look exactly like it
        kind, scope = BANKS[bank]
        blank = value_background(kind, scope).px
        if scope == CONSTANT:
            restored = {n: blank for n in range(1, FIRST_BUILT_IN[bank])}
        else:
            restored = {n: blank for n in range(31, 121)}
            restored.update({n: array_icon(kind, scope, n).px for n in range(121, 136)})
        for n, px in restored.items():
            x0, y0 = ((n - 1) % 15) * CELL_W, ((n - 1) // 15) * CELL_H
            cell = bytes(plain.px[(y0 + y) * plain.w + x0 + x]
                         for y in range(CELL_H) for x in range(CELL_W))
            assert cell == bytes(px), (bank, n)
    chess = pictures['CHESSBITMAP']
    assert (chess.w, chess.h) == (78, 29)
    for y in range(29):
        for x in range(39):
            m, c = chess.get(x, y), chess.get(39 + x, y)
            assert m in (BLACK, WHITE) and (c == BLACK or m == BLACK)
    d = pictures['DEFAULTOBJECT']
    assert (d.w, d.h) == (39, 29)


def build_all():
    pictures = {'BNKEX1BITMAP': build_key_bank()}
    for bank in range(202, 211):
        pictures['BNKEX%dBITMAP' % (bank - 200)] = build_value_bank(bank, False)
        pictures['BNKEX%dBITMAPFULL' % (bank - 200)] = build_value_bank(bank, True)
    pictures['CHESSBITMAP'] = build_chess()
    pictures['DEFAULTOBJECT'] = build_default_object()
    return pictures


_unused = (BLUE, PLUM, VIOLET, PINK)
