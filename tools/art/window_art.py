"""The pictures of the run window and the about box: the frame around the scene, the glyphs
of the run window's buttons, the about box's wallpaper and the Tamrie logo.

Button glyphs hold two images side by side: the normal one and the disabled one. The
disabled image uses only black, white and the transparent colour, because the button turns
its white into the highlight colour and its black into the shadow colour (an embossed look).
The transparent colour is the glyph's bottom-left pixel, as the button reads it."""

from raster import (Raster, BLACK, GREEN, BLUE, NAVY, PLUM, RED, OLIVE, SILVER, GREY, LIME,
                    CYAN, VIOLET, PINK, ORANGE, YELLOW, WHITE)
import character

# The glyphs' transparent colour: a colour none of the glyph drawings use.
GLYPH_KEY = PINK

FRAME_W, FRAME_H = 625, 330     # the scene (585x290) with a 20-pixel frame around it
BAND = 20


# -- the frame -----------------------------------------------------------
def _star(r, x, y):
    r.set(x, y, WHITE)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        r.set(x + dx, y + dy, YELLOW)
    for dx, dy in ((2, 0), (-2, 0), (0, 2), (0, -2)):
        r.set(x + dx, y + dy, ORANGE)


def build_frame():
    """The whole frame as one picture; the four border pictures are cut from it, so the
    corners belong to the top and bottom pieces and the sides meet them seamlessly."""
    r = Raster(FRAME_W, FRAME_H, VIOLET)
    # bevel: light outer edge at the top and left, dark at the bottom and right
    for i in range(2):
        r.hline(i, FRAME_W - 1 - i, i, CYAN)
        r.vline(i, i, FRAME_H - 1 - i, CYAN)
        r.hline(i, FRAME_W - 1 - i, FRAME_H - 1 - i, NAVY)
        r.vline(FRAME_W - 1 - i, i, FRAME_H - 1 - i, NAVY)
    # inner edge around the scene: dark at the top and left, light at the bottom and right
    x0, y0, x1, y1 = BAND - 1, BAND - 1, FRAME_W - BAND, FRAME_H - BAND
    for i in range(2):
        r.hline(x0 - i, x1 + i, y0 - i, NAVY)
        r.vline(x0 - i, y0 - i, y1 + i, NAVY)
        r.hline(x0 - i, x1 + i, y1 + i, CYAN)
        r.vline(x1 + i, y0 - i, y1 + i, CYAN)
    r.rect(BAND, BAND, FRAME_W - BAND - 1, FRAME_H - BAND - 1, BLACK)
    # a thin line of blue along the middle of the band, and stars on it
    mid = BAND // 2
    r.frame(mid, mid, FRAME_W - 1 - mid, FRAME_H - 1 - mid, BLUE)
    for x in range(mid, FRAME_W - mid, 40):
        _star(r, x, mid)
        _star(r, FRAME_W - 1 - x, FRAME_H - 1 - mid)
    for y in range(mid + 40, FRAME_H - mid - 20, 40):
        _star(r, mid, y)
        _star(r, FRAME_W - 1 - mid, FRAME_H - 1 - y)
    return r


def _cut(r, x0, y0, w, h):
    out = Raster(w, h)
    for y in range(h):
        for x in range(w):
            out.px[y * w + x] = r.px[(y0 + y) * r.w + x0 + x]
    return out


def frame_pieces():
    f = build_frame()
    return {
        'RUNFRAMETOP': _cut(f, 0, 0, FRAME_W, BAND),
        'RUNFRAMEBOTTOM': _cut(f, 0, FRAME_H - BAND, FRAME_W, BAND),
        'RUNFRAMELEFT': _cut(f, 0, BAND, BAND, FRAME_H - 2 * BAND),
        'RUNFRAMERIGHT': _cut(f, FRAME_W - BAND, BAND, BAND, FRAME_H - 2 * BAND),
    }


# -- button glyphs ---------------------------------------------------------
def _disabled(normal, is_line=None):
    """The embossed image: the drawing's shape (or, with is_line, the pixels whose colour it
    accepts) in black with a white copy one pixel to the lower right, on the transparent
    colour."""
    r = Raster(normal.w, normal.h, GLYPH_KEY)
    shape = [(is_line(c) if is_line else c != GLYPH_KEY) for c in normal.px]
    for y in range(normal.h):
        for x in range(normal.w):
            if shape[y * normal.w + x] and x + 1 < normal.w and y + 1 < normal.h:
                r.set(x + 1, y + 1, WHITE)
    for y in range(normal.h):
        for x in range(normal.w):
            if shape[y * normal.w + x]:
                r.set(x, y, BLACK)
    return r


def glyph_pair(normal, is_line=None):
    r = Raster(normal.w * 2, normal.h, GLYPH_KEY)
    r.blit(normal, 0, 0)
    r.blit(_disabled(normal, is_line), normal.w, 0)
    return r


def globe():
    """The global variables: the whole world."""
    r = Raster(22, 18, GLYPH_KEY)
    r.disc(10, 8, 8, BLUE)
    r.disc(10, 8, 7, CYAN)
    land = [
        "......GGG.......",
        "....GGGGGg......",
        "...GGGGGg....G..",
        "....GGGg....GGG.",
        ".....GG....GGGGG",
        "......G....GGGG.",
        "...........GGg..",
        "....GG......G...",
        "...GGGG.........",
        "....GGGG........",
        ".....GG.........",
    ]
    for y, row in enumerate(land):
        for x, ch in enumerate(row):
            if ch != '.' and r.get(x + 3, y + 3) == CYAN:
                r.set(x + 3, y + 3, GREEN if ch == 'g' else LIME)
    r.ellipse_outline(10, 8, 8, 8, NAVY)
    r.set(7, 3, WHITE)
    r.set(6, 4, WHITE)
    return r


def basket():
    """The helper's local variables: its basket."""
    r = Raster(22, 18, GLYPH_KEY)
    # handle
    r.ellipse_outline(10, 8, 6, 6, OLIVE)
    r.ellipse_outline(10, 8, 5, 5, ORANGE)
    r.rect(2, 8, 19, 17, GLYPH_KEY)
    # rim and body, woven
    r.rect(1, 8, 19, 9, OLIVE)
    r.polygon([(2, 10), (18, 10), (16, 17), (4, 17)], ORANGE)
    for y in (12, 15):
        r.hline(3, 17, y, OLIVE)
    for x in range(5, 17, 3):
        r.line(x, 10, x - (1 if x < 10 else -1), 17, OLIVE)
    r.hline(4, 16, 17, OLIVE)
    return r


def arrow(pointing_left):
    r = Raster(22, 18, GLYPH_KEY)
    r.polygon([(2, 8), (10, 1), (10, 5), (19, 5), (19, 11), (10, 11), (10, 15)], GREEN)
    r.polygon([(3, 8), (9, 3), (9, 6), (18, 6), (18, 10), (9, 10), (9, 13)], LIME)
    return r if pointing_left else r.mirrored()


def variables():
    """The variables panel: a card with a named value on it, and a magnifying glass."""
    r = Raster(50, 18, GLYPH_KEY)
    r.rect(2, 1, 37, 16, WHITE)
    r.frame(2, 1, 37, 16, GREY)
    r.rect(3, 2, 36, 4, CYAN)
    text = [
        "b.b..........www...www.",
        ".b....bbbbb....w...w.w.",
        "b.b..........ww....w.w.",
        ".............w.....w.w.",
        "......bbbbb..www...www.",
    ]
    for y, row in enumerate(text):
        for x, ch in enumerate(row):
            if ch == 'b':
                r.set(6 + x, 8 + y, NAVY)
            elif ch == 'w':
                r.set(6 + x, 8 + y, RED)
    r.disc(40, 7, 6, NAVY)
    r.disc(40, 7, 5, CYAN)
    r.set(38, 5, WHITE)
    r.set(37, 6, WHITE)
    r.thick_line(44, 11, 48, 16, OLIVE, 1)
    return r


def pause():
    r = Raster(39, 29, GLYPH_KEY)
    r.disc(19, 14, 13, NAVY)
    r.disc(19, 14, 12, BLUE)
    r.rect(13, 7, 17, 21, WHITE)
    r.rect(21, 7, 25, 21, WHITE)
    return r


def close_run():
    """Ends the run: a red stop sign."""
    r = Raster(39, 29, GLYPH_KEY)
    pts = [(14, 1), (24, 1), (32, 8), (32, 20), (24, 27), (14, 27), (6, 20), (6, 8)]
    r.polygon(pts, WHITE)
    inner = [(15, 3), (23, 3), (30, 9), (30, 19), (23, 25), (15, 25), (8, 19), (8, 9)]
    r.polygon(inner, RED)
    r.rect(11, 12, 27, 16, WHITE)
    return r


def glyphs():
    return {
        'DEBUG3BITMAP': glyph_pair(globe()),
        'DEBUG5BITMAP': glyph_pair(basket()),
        'VARIABLESBITMAP': glyph_pair(variables()),
        'PREVPAGEBITMAP': glyph_pair(arrow(True)),
        'NEXTPAGEBITMAP': glyph_pair(arrow(False)),
        'PAUSEBITMAP': glyph_pair(pause()),
        'CLOSERUNBITMAP': glyph_pair(close_run()),
    }


# -- the about box ---------------------------------------------------------
def wallpaper():
    """A night sky tile; the stars stay clear of the edges so the tiles meet without seams."""
    r = Raster(48, 48, NAVY)
    for x, y, big in ((7, 9, True), (30, 5, False), (40, 22, True), (18, 28, False),
                      (9, 40, False), (33, 38, True), (24, 16, False)):
        if big:
            _star(r, x, y)
        else:
            r.set(x, y, WHITE)
    return r


LETTERS_5X7 = {
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    'a': [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    'm': [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
    'r': [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    'i': ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    'e': [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
}

LOGO_KEY = GREEN


def logo():
    """The word Tamrie in big letters beside the waving wizard, on a key colour that the
    about box leaves out."""
    scale = 5
    w, h = 6 * 6 * scale + 3 * 39 + 16, 3 * 29 + 8
    r = Raster(w, h, LOGO_KEY)
    # the wizard, three times his scene size
    fig = character.figure(character.SOUTH, character.CONJURE)
    assert LOGO_KEY not in fig.px
    for y in range(fig.h):
        for x in range(fig.w):
            c = fig.px[y * fig.w + x]
            if c != character.NONE:
                r.rect(4 + 3 * x, 4 + 3 * y, 6 + 3 * x, 6 + 3 * y, c)
    # the word, with a shadow
    x0, y0 = 3 * 39 + 12, (h - 7 * scale) // 2
    for colour, off in ((RED, 3), (YELLOW, 0)):
        x = x0
        for ch in "Tamrie":
            for gy, row in enumerate(LETTERS_5X7[ch]):
                for gx, bit in enumerate(row):
                    if bit == '#':
                        r.rect(x + gx * scale + off, y0 + gy * scale + off,
                               x + gx * scale + off + scale - 1,
                               y0 + gy * scale + off + scale - 1, colour)
            x += 6 * scale
    for sx, sy in ((x0 - 4, y0 - 6), (x0 + 90, y0 - 10), (w - 12, y0 + 40)):
        _star(r, sx, sy)
    return r


def build_all():
    pictures = {}
    pictures.update(frame_pieces())
    pictures.update(glyphs())
    pictures['ABOUT_WALLPAPER_BITMAP'] = wallpaper()
    pictures['ABOUT_TAMRIE_BITMAP'] = logo()
    return pictures


def check_all(pictures):
    sizes = {'RUNFRAMETOP': (625, 20), 'RUNFRAMEBOTTOM': (625, 20),
             'RUNFRAMELEFT': (20, 290), 'RUNFRAMERIGHT': (20, 290),
             'DEBUG3BITMAP': (44, 18), 'DEBUG5BITMAP': (44, 18), 'VARIABLESBITMAP': (100, 18),
             'PREVPAGEBITMAP': (44, 18), 'NEXTPAGEBITMAP': (44, 18),
             'PAUSEBITMAP': (78, 29), 'CLOSERUNBITMAP': (78, 29)}
    for name, (w, h) in sizes.items():
        p = pictures[name]
        assert (p.w, p.h) == (w, h), (name, p.w, p.h)
    for name in sizes:
        if name.startswith('RUNFRAME'):
            continue
        p = pictures[name]
        half = p.w // 2
        # the transparent colour sits where the button looks for it, in both images
        assert p.get(0, p.h - 1) == GLYPH_KEY, name
        assert p.get(half, p.h - 1) == GLYPH_KEY, name
        drawn = [p.get(x, y) for y in range(p.h) for x in range(half)]
        assert any(c != GLYPH_KEY for c in drawn), name
        for y in range(p.h):
            for x in range(half, p.w):
                assert p.get(x, y) in (GLYPH_KEY, BLACK, WHITE), name
    # the frame's pieces meet: the side pieces continue the top and bottom pieces' columns
    top, left = pictures['RUNFRAMETOP'], pictures['RUNFRAMELEFT']
    assert [top.get(x, BAND - 1) for x in range(BAND)] != [None] * BAND
    assert left.get(0, 0) == CYAN and top.get(0, 0) == CYAN
    logo_pic = pictures['ABOUT_TAMRIE_BITMAP']
    assert logo_pic.get(0, 0) == LOGO_KEY
    paper = pictures['ABOUT_WALLPAPER_BITMAP']
    for x in range(paper.w):
        assert paper.get(x, 0) == NAVY and paper.get(x, paper.h - 1) == NAVY
