"""The two command icon sheets: commands 200001..200150 ("BNKEX0BITMAP",
cell = code - 200001) and 200151..200300 ("ARRAYBITMAP", cell = code -
200151), plus the fixed helper cells of the second sheet.

Every command icon stands on exactly colour 13 (ORANGE), which the program
recolours; symbols use the other colours."""

from raster import (Raster, CELL_W, CELL_H, sheet_from_cells,
                    BLACK, GREEN, BLUE, NAVY, RED, SILVER, GREY, LIME, CYAN,
                    VIOLET, PINK, ORANGE, YELLOW, WHITE, PLUM, OLIVE)

BG = ORANGE

# A 3x5 pixel font for the short labels ('#' = ink).
FONT = {
    'A': ['.#.', '#.#', '###', '#.#', '#.#'], 'B': ['##.', '#.#', '##.', '#.#', '##.'],
    'C': ['.##', '#..', '#..', '#..', '.##'], 'D': ['##.', '#.#', '#.#', '#.#', '##.'],
    'E': ['###', '#..', '##.', '#..', '###'], 'F': ['###', '#..', '##.', '#..', '#..'],
    'G': ['.##', '#..', '#.#', '#.#', '.##'], 'H': ['#.#', '#.#', '###', '#.#', '#.#'],
    'I': ['###', '.#.', '.#.', '.#.', '###'], 'J': ['..#', '..#', '..#', '#.#', '.#.'],
    'K': ['#.#', '#.#', '##.', '#.#', '#.#'], 'L': ['#..', '#..', '#..', '#..', '###'],
    'M': ['#.#', '###', '###', '#.#', '#.#'], 'N': ['##.', '#.#', '#.#', '#.#', '#.#'],
    'O': ['.#.', '#.#', '#.#', '#.#', '.#.'], 'P': ['##.', '#.#', '##.', '#..', '#..'],
    'Q': ['.#.', '#.#', '#.#', '##.', '.##'], 'R': ['##.', '#.#', '##.', '#.#', '#.#'],
    'S': ['.##', '#..', '.#.', '..#', '##.'], 'T': ['###', '.#.', '.#.', '.#.', '.#.'],
    'U': ['#.#', '#.#', '#.#', '#.#', '###'], 'V': ['#.#', '#.#', '#.#', '#.#', '.#.'],
    'W': ['#.#', '#.#', '###', '###', '#.#'], 'X': ['#.#', '#.#', '.#.', '#.#', '#.#'],
    'Y': ['#.#', '#.#', '.#.', '.#.', '.#.'], 'Z': ['###', '..#', '.#.', '#..', '###'],
    'a': ['...', '.##', '#.#', '#.#', '.##'], 'x': ['...', '#.#', '.#.', '.#.', '#.#'],
    'c': ['...', '.##', '#..', '#..', '.##'], 't': ['.#.', '###', '.#.', '.#.', '.##'],
    'y': ['...', '#.#', '#.#', '.#.', '#..'], 'b': ['#..', '##.', '#.#', '#.#', '##.'],
    '0': ['###', '#.#', '#.#', '#.#', '###'], '1': ['.#.', '##.', '.#.', '.#.', '###'],
    '2': ['##.', '..#', '.#.', '#..', '###'], '3': ['##.', '..#', '.#.', '..#', '##.'],
    '4': ['#.#', '#.#', '###', '..#', '..#'], '5': ['###', '#..', '##.', '..#', '##.'],
    '6': ['.##', '#..', '###', '#.#', '###'], '7': ['###', '..#', '.#.', '.#.', '.#.'],
    '8': ['###', '#.#', '###', '#.#', '###'], '9': ['###', '#.#', '###', '..#', '##.'],
    '+': ['...', '.#.', '###', '.#.', '...'], '-': ['...', '...', '###', '...', '...'],
    '*': ['...', '#.#', '.#.', '#.#', '...'], '/': ['..#', '..#', '.#.', '#..', '#..'],
    '%': ['#.#', '..#', '.#.', '#..', '#.#'], '=': ['...', '###', '...', '###', '...'],
    '<': ['..#', '.#.', '#..', '.#.', '..#'], '>': ['#..', '.#.', '..#', '.#.', '#..'],
    '(': ['.#', '#.', '#.', '#.', '.#'], ')': ['#.', '.#', '.#', '.#', '#.'],
    '[': ['##', '#.', '#.', '#.', '##'], ']': ['##', '.#', '.#', '.#', '##'],
    ',': ['.', '.', '.', '#', '#'], '.': ['.', '.', '.', '.', '#'],
    ':': ['.', '#', '.', '#', '.'], '^': ['.#.', '#.#', '...', '...', '...'],
    '?': ['##.', '..#', '.#.', '...', '.#.'], '!': ['#', '#', '#', '.', '#'],
    '"': ['#.#', '#.#', '...', '...', '...'], '#': ['.#.#.', '#####', '.#.#.', '#####', '.#.#.'],
    ' ': ['..', '..', '..', '..', '..'], '&': ['.#.', '#.#', '.#.', '#.#', '.##'],
    '|': ['#', '#', '#', '#', '#'], '~': ['...', '.#.', '#.#', '...', '...'],
    "'": ['#', '#', '.', '.', '.'],
}


def text_width(s, scale=1):
    return sum((len(FONT[ch][0]) + 1) * scale for ch in s) - scale


def text(r, s, x, y, c, scale=1):
    for ch in s:
        g = FONT[ch]
        for j, row in enumerate(g):
            for i, p in enumerate(row):
                if p == '#':
                    r.rect(x + i * scale, y + j * scale,
                           x + i * scale + scale - 1, y + j * scale + scale - 1, c)
        x += (len(g[0]) + 1) * scale


def ctext(r, s, cy, c, scale=1, cx=19):
    text(r, s, cx - text_width(s, scale) // 2, cy - (5 * scale) // 2, c, scale)


def cell():
    return Raster(CELL_W, CELL_H, BG)


def shadowed(r, s, scale=2, c=WHITE, cy=14, cx=19):
    ctext(r, s, cy + 1, BLACK, scale, cx + 1)
    ctext(r, s, cy, c, scale, cx)


def label(s, c=WHITE, scale=None):
    """A short sign or word as big as the cell allows."""
    r = cell()
    if scale is None:
        scale = 4
        while scale > 1 and (text_width(s, scale) > 31 or 5 * scale > 24):
            scale -= 1
    shadowed(r, s, scale, c)
    return r


def badge(r, s, fg=BLACK, bg=WHITE, cx=19, cy=14):
    w = text_width(s)
    r.rect(cx - w // 2 - 2, cy - 4, cx - w // 2 + w + 1, cy + 4, bg)
    r.frame(cx - w // 2 - 3, cy - 5, cx - w // 2 + w + 2, cy + 5, BLACK)
    ctext(r, s, cy, fg, 1, cx)


# -- pictograms --------------------------------------------------------
def arrow(r, x0, y0, x1, y1, c=WHITE, head=5, width=1):
    """A thick arrow from (x0, y0) to (x1, y1), outlined in black."""
    import math
    dx, dy = x1 - x0, y1 - y0
    ln = math.hypot(dx, dy) or 1
    ux, uy = dx / ln, dy / ln
    bx, by = x1 - ux * head, y1 - uy * head
    px, py = -uy, ux
    shaft = [(x0 + px * width, y0 + py * width), (bx + px * width, by + py * width),
             (bx + px * head, by + py * head), (x1, y1),
             (bx - px * head, by - py * head), (bx - px * width, by - py * width),
             (x0 - px * width, y0 - py * width)]
    tmp = Raster(CELL_W, CELL_H, BG)
    tmp.polygon(shaft, c)
    tmp.outline(BLACK, (c,), BG)
    r.blit(tmp, 0, 0, key=BG)


def turn(r, left, c=WHITE):
    """A curved arrow turning to the left or the right."""
    tmp = Raster(CELL_W, CELL_H, BG)
    for a in range(0, 200, 2):
        import math
        t = math.radians(a)
        x = 19 + 9 * math.cos(t) * (1 if left else -1)
        y = 18 - 9 * math.sin(t)
        tmp.disc(x, y, 1.6, c)
    if left:
        tmp.polygon([(4, 14), (16, 14), (10, 22)], c)
    else:
        tmp.polygon([(22, 14), (34, 14), (28, 22)], c)
    tmp.outline(BLACK, (c,), BG)
    r.blit(tmp, 0, 0, key=BG)


def hat(r, x, y, c=VIOLET):
    """Tamrie's pointed hat (the character) with a star."""
    r.polygon([(x - 7, y + 8), (x + 7, y + 8), (x + 1, y - 8)], c)
    r.rect(x - 9, y + 8, x + 9, y + 10, c)
    r.set(x, y + 2, YELLOW)
    r.set(x - 1, y + 3, YELLOW); r.set(x + 1, y + 3, YELLOW); r.set(x, y + 4, YELLOW)
    r.outline(BLACK, (c, YELLOW), BG)


def wand(r, cloud):
    r.thick_line(8, 24, 22, 10, OLIVE, 1)
    r.outline(BLACK, (OLIVE,), BG)
    for dx, dy in ((0, -3), (0, 3), (-3, 0), (3, 0)):
        r.line(24, 8, 24 + dx, 8 + dy, YELLOW)
    r.set(24, 8, WHITE)
    if cloud:
        for cx, cy, rr in ((30, 18, 5), (25, 21, 4), (34, 22, 4)):
            r.ellipse(cx, cy, rr, rr - 1, WHITE)
        r.outline(GREY, (WHITE,), BG)


def clock(r, cx=19, cy=14, rad=10):
    r.ellipse(cx, cy, rad, rad, WHITE)
    r.outline(BLACK, (WHITE,), BG)
    for i in range(12):
        import math
        t = math.radians(i * 30)
        r.set(round(cx + (rad - 2) * math.cos(t)), round(cy + (rad - 2) * math.sin(t)), GREY)
    r.line(cx, cy, cx, cy - rad + 3, BLACK)
    r.line(cx, cy, cx + rad - 4, cy, RED)


def key(r, cx=19, cy=14):
    r.rect(cx - 8, cy - 6, cx + 8, cy + 6, SILVER)
    r.rect(cx - 7, cy - 5, cx + 7, cy + 3, WHITE)
    r.outline(BLACK, (SILVER, WHITE), BG)
    ctext(r, 'A', cy - 1, BLACK)


def mouse(r, cx=19, cy=14, button=None):
    r.ellipse(cx, cy + 2, 6, 9, WHITE)
    r.outline(BLACK, (WHITE,), BG)
    r.hline(cx - 6, cx + 6, cy - 1, BLACK)
    r.vline(cx, cy - 7, cy - 1, BLACK)
    if button == 'L':
        r.rect(cx - 4, cy - 5, cx - 1, cy - 2, RED)
    if button == 'R':
        r.rect(cx + 1, cy - 5, cx + 4, cy - 2, RED)


def pointer(r, x=14, y=5, c=WHITE):
    r.polygon([(x, y), (x, y + 16), (x + 4, y + 12), (x + 7, y + 18),
               (x + 9, y + 17), (x + 6, y + 11), (x + 11, y + 11)], c)
    r.outline(BLACK, (c,), BG)


def page(r, x0=10, y0=4, x1=28, y1=24, c=WHITE):
    r.rect(x0, y0, x1, y1, c)
    r.frame(x0 - 1, y0 - 1, x1 + 1, y1 + 1, BLACK)


def folder(r):
    r.rect(7, 9, 31, 24, YELLOW)
    r.rect(7, 6, 16, 9, YELLOW)
    r.outline(BLACK, (YELLOW,), BG)
    r.hline(8, 30, 11, OLIVE)


def film(r, c=CYAN):
    r.rect(6, 6, 32, 22, BLACK)
    for x in range(8, 32, 4):
        r.rect(x, 7, x + 1, 8, WHITE)
        r.rect(x, 20, x + 1, 21, WHITE)
    r.rect(9, 10, 29, 18, c)


def star(r, cx, cy, c=YELLOW):
    r.polygon([(cx, cy - 5), (cx + 1.5, cy - 1.5), (cx + 5, cy - 1), (cx + 2.5, cy + 1.5),
               (cx + 3.5, cy + 5), (cx, cy + 3), (cx - 3.5, cy + 5), (cx - 2.5, cy + 1.5),
               (cx - 5, cy - 1), (cx - 1.5, cy - 1.5)], c)


def loop_arrow(r, c=WHITE):
    import math
    for a in range(30, 330, 2):
        t = math.radians(a)
        r.disc(19 + 10 * math.cos(t), 14 - 8 * math.sin(t), 1.5, c)
    r.polygon([(24, 3), (32, 8), (24, 12)], c)
    r.outline(BLACK, (c,), BG)


def die(r):
    r.rect(11, 6, 27, 22, WHITE)
    r.outline(BLACK, (WHITE,), BG)
    for x, y in ((14, 9), (24, 9), (19, 14), (14, 19), (24, 19)):
        r.rect(x - 1, y - 1, x, y, BLACK)


def eye(r, shut):
    r.ellipse(19, 14, 12, 6, WHITE)
    r.outline(BLACK, (WHITE,), BG)
    if shut:
        r.rect(7, 8, 31, 14, BG)
        r.hline(7, 31, 14, BLACK)
        for x in (11, 16, 22, 27):
            r.line(x, 15, x - 1, 18, BLACK)
    else:
        r.disc(19, 14, 4, BLUE)
        r.disc(19, 14, 1.5, BLACK)


def compass_arrow(r, d):
    """d: 'E', 'S', 'W', 'N'; the letter of the compass point beside it."""
    pts = {'E': (5, 14, 32, 14), 'W': (33, 14, 6, 14),
           'S': (19, 3, 19, 26), 'N': (19, 26, 19, 3)}[d]
    arrow(r, *pts, c=CYAN, head=6, width=2)
    pl = {'E': 'W', 'S': 'S', 'W': 'Z', 'N': 'N'}[d]
    spot = {'E': (8, 2), 'W': (28, 2), 'S': (26, 20), 'N': (26, 2)}[d]
    text(r, pl, spot[0], spot[1], BLACK)


def big_digit(n):
    r = cell()
    shadowed(r, str(n), 4)
    return r


def brackets_tint(left):
    """A silhouette: white where the bracket icon takes its depth colour
    (the bracket itself), black elsewhere."""
    b = bracket(left)
    r = Raster(CELL_W, CELL_H, BLACK)
    for i, c in enumerate(b.px):
        x = i % CELL_W
        # The arrow inside the bracket keeps the icon's own colours.
        if c == WHITE and (x <= 16 if left else x >= 22):
            r.px[i] = WHITE
    return r


def bracket(left):
    r = cell()
    if left:
        r.rect(4, 2, 8, 26, WHITE)
        r.rect(4, 2, 16, 5, WHITE)
        r.rect(4, 23, 16, 26, WHITE)
        r.polygon([(20, 9), (33, 14), (20, 19)], WHITE)
    else:
        r.rect(30, 2, 34, 26, WHITE)
        r.rect(22, 2, 34, 5, WHITE)
        r.rect(22, 23, 34, 26, WHITE)
        r.polygon([(18, 9), (5, 14), (18, 19)], WHITE)
    r.outline(BLACK, (WHITE,), BG)
    return r


def draw_command(code):
    """The icon of a command code; an unused code is the plain background."""
    if 200016 <= code <= 200025:
        return big_digit(code - 200016)
    f = ICONS.get(code)
    if f is None:
        return cell()
    if isinstance(f, str):
        return label(f)
    return f()


def _pic(fn):
    def make():
        r = cell()
        fn(r)
        return r
    return make


def _badge(s, pic=None, cy=22):
    def make():
        r = cell()
        if pic:
            pic(r)
        badge(r, s, cy=cy)
        return r
    return make


def _comment(r):
    r.rect(3, 3, 35, 25, SILVER)
    r.frame(3, 3, 35, 25, GREY)


def _line_comment(r):
    shadowed(r, '//', 2, LIME, 14, 12)
    r.hline(22, 34, 14, GREY)


def _block_open(r):
    shadowed(r, '(*', 2, LIME)


def _block_close(r):
    shadowed(r, '*)', 2, LIME)


def _text_comment(r):
    r.polygon([(5, 4), (33, 4), (33, 19), (16, 19), (9, 25), (10, 19), (5, 19)], WHITE)
    r.outline(BLACK, (WHITE,), BG)
    for y in (8, 11, 14):
        r.hline(9, 29, y, GREY)


def _line_split(r):
    arrow(r, 30, 5, 30, 16, WHITE, 3, 1)
    r.thick_line(30, 16, 30, 22, WHITE, 1)
    r.thick_line(8, 22, 30, 22, WHITE, 1)
    arrow(r, 30, 22, 6, 22, WHITE, 5, 1)
    r.outline(BLACK, (WHITE,), BG)


def _line_end(r):
    r.thick_line(30, 5, 30, 18, WHITE, 1)
    arrow(r, 31, 18, 5, 18, WHITE, 6, 1)
    r.outline(BLACK, (WHITE,), BG)


def _scene(r):
    r.rect(6, 5, 32, 23, CYAN)
    r.rect(6, 17, 32, 23, GREEN)
    r.disc(26, 10, 3, YELLOW)
    r.polygon([(9, 17), (15, 9), (21, 17)], GREY)
    r.frame(5, 4, 33, 24, BLACK)


def _beep(r):
    r.polygon([(8, 11), (13, 11), (20, 5), (20, 23), (13, 17), (8, 17)], WHITE)
    r.outline(BLACK, (WHITE,), BG)
    for k in (3, 6, 9):
        import math
        for a in range(-40, 41, 8):
            t = math.radians(a)
            r.set(round(21 + k * math.cos(t) + 2), round(14 + k * math.sin(t)), BLACK)


def _speed(r):
    hat(r, 24, 12)
    for y in (8, 13, 18):
        r.hline(3, 12, y, WHITE)


def _hide(r):
    hat(r, 19, 12)
    r.thick_line(6, 24, 32, 3, RED, 1)


def _show(r):
    hat(r, 19, 12)
    star(r, 32, 6)
    star(r, 7, 6)


def hourglass(r, cx=19, cy=14, h=11):
    w = h * 2 // 3
    r.rect(cx - w - 1, cy - h - 1, cx + w + 1, cy - h + 1, OLIVE)
    r.rect(cx - w - 1, cy + h - 1, cx + w + 1, cy + h + 1, OLIVE)
    r.polygon([(cx - w, cy - h + 2), (cx + w + 1, cy - h + 2), (cx + 1, cy + 0.5), (cx + w + 1, cy + h - 1),
               (cx - w, cy + h - 1), (cx, cy + 0.5)], CYAN)
    r.polygon([(cx - w + 3, cy - h + 4), (cx + w - 2, cy - h + 4), (cx + 0.5, cy)], YELLOW)
    r.polygon([(cx - w + 1, cy + h - 1), (cx + w, cy + h - 1), (cx + 0.5, cy + 4)], YELLOW)
    r.vline(cx, cy, cy + h - 2, YELLOW)
    r.outline(BLACK, (OLIVE, CYAN, YELLOW), BG)


def _wait_key(r):
    hourglass(r, 8, 14, 10)
    key(r, 28, 14)


def _block(r):
    for x0, d in ((3, 1), (35, -1)):
        r.rect(min(x0, x0 + 2 * d), 3, max(x0, x0 + 2 * d), 25, WHITE)
        r.rect(min(x0, x0 + 6 * d), 3, max(x0, x0 + 6 * d), 5, WHITE)
        r.rect(min(x0, x0 + 6 * d), 23, max(x0, x0 + 6 * d), 25, WHITE)
    for y in (8, 14, 20):
        r.rect(11, y - 1, 27, y + 1, CYAN)
    r.outline(BLACK, (WHITE, CYAN), BG)


def _infinity(r):
    r.ellipse_outline(12, 14, 7, 6, WHITE)
    r.ellipse_outline(26, 14, 7, 6, WHITE)
    r.ellipse_outline(12, 14, 6, 5, WHITE)
    r.ellipse_outline(26, 14, 6, 5, WHITE)
    r.outline(BLACK, (WHITE,), BG)


def _transparent(r):
    r.rect(6, 5, 22, 20, WHITE)
    r.frame(5, 4, 23, 21, BLACK)
    r.dither(16, 10, 33, 25, BLUE, 1)
    r.frame(15, 9, 33, 25, BLACK)


def _stack(r):
    for i, c in enumerate((BLUE, LIME, YELLOW)):
        y = 22 - i * 6
        r.rect(10, y, 28, y + 4, c)
        r.frame(9, y - 1, 29, y + 5, BLACK)
    arrow(r, 34, 2, 34, 10, WHITE, 3, 0)


def _new_var(r):
    r.rect(6, 8, 32, 22, WHITE)
    r.frame(5, 7, 33, 23, BLACK)
    shadowed(r, '+', 2, LIME, 15)


def _direction(r):
    r.ellipse(19, 14, 11, 11, WHITE)
    r.outline(BLACK, (WHITE,), BG)
    r.polygon([(19, 4), (22, 14), (16, 14)], RED)
    r.polygon([(19, 24), (22, 14), (16, 14)], NAVY)


def _distance(r):
    r.rect(3, 10, 35, 18, YELLOW)
    r.frame(3, 10, 35, 18, BLACK)
    for x in range(6, 35, 4):
        r.vline(x, 11, 13 if x % 8 else 15, BLACK)


def _tamrie(r):
    hat(r, 19, 12)


def _output_cursor(r):
    text(r, 'AB', 8, 10, WHITE, 2)
    r.rect(24, 7, 25, 22, BLACK)


def _animated(r):
    film(r)
    hat(r, 19, 11)


def _anim_start(r):
    film(r)
    r.polygon([(15, 10), (25, 14), (15, 18)], LIME)


def _anim_end(r):
    film(r)
    r.rect(15, 10, 23, 18, RED)


def _anim_style(r):
    film(r)
    arrow(r, 11, 14, 27, 14, WHITE, 3, 0)


def _anim_count(r):
    film(r)
    ctext(r, '3X', 14, BLACK)


def _anim_time(r):
    film(r)
    clock(r, 19, 14, 5)


def _anim_visible(r):
    film(r)
    r.ellipse(19, 14, 7, 3, WHITE)
    r.disc(19, 14, 2, BLUE)


def _anim_imprint(r):
    film(r)
    r.dither(10, 10, 28, 18, GREY, 1)


def _anim_phase(r):
    film(r)
    ctext(r, '1/4', 14, BLACK)


def _anim_play(r):
    r.polygon([(12, 5), (30, 14), (12, 23)], LIME)
    r.outline(BLACK, (LIME,), BG)


def _anim_rewind(r):
    r.polygon([(19, 5), (4, 14), (19, 23)], WHITE)
    r.polygon([(34, 5), (19, 14), (34, 23)], WHITE)
    r.outline(BLACK, (WHITE,), BG)


def _cd(r):
    r.disc(19, 14, 11, SILVER)
    r.disc(19, 14, 8, CYAN)
    r.disc(19, 14, 3, BG)
    r.outline(BLACK, (SILVER,), BG)


def _date(r):
    r.rect(9, 5, 29, 24, WHITE)
    r.rect(9, 5, 29, 9, RED)
    r.frame(8, 4, 30, 25, BLACK)
    ctext(r, '31', 17, BLACK, 1)


def _datetime(r):
    _date(r)
    clock(r, 29, 19, 6)


def _stopwatch(r):
    clock(r, 19, 16, 10)
    r.rect(17, 2, 21, 4, BLACK)


def _file(r):
    r.polygon([(10, 3), (24, 3), (29, 8), (29, 26), (10, 26)], WHITE)
    r.outline(BLACK, (WHITE,), BG)
    for y in (10, 14, 18, 22):
        r.hline(13, 26, y, SILVER)


def _ellipse(r):
    r.ellipse_outline(19, 14, 14, 9, BLUE)
    r.ellipse_outline(19, 14, 13, 8, BLUE)


def _rect(r):
    r.frame(5, 5, 33, 23, BLUE)
    r.frame(6, 6, 32, 22, BLUE)


def _segment(r):
    r.thick_line(5, 23, 33, 5, BLUE, 1)


def _point(r):
    r.disc(19, 14, 3, BLUE)
    r.outline(BLACK, (BLUE,), BG)


def _fill(r):
    r.polygon([(8, 12), (18, 4), (28, 14), (18, 22)], WHITE)
    r.outline(BLACK, (WHITE,), BG)
    r.polygon([(10, 14), (26, 14), (18, 21)], BLUE)
    r.ellipse(30, 22, 2, 3, BLUE)


def _spray(r):
    r.rect(6, 10, 14, 25, RED)
    r.rect(8, 6, 12, 9, GREY)
    r.outline(BLACK, (RED, GREY), BG)
    for x, y in ((18, 4), (22, 7), (20, 10), (26, 5), (25, 9), (29, 7), (31, 11), (23, 13), (28, 14)):
        r.set(x, y, BLUE)


def _colour(r):
    for i, c in enumerate((RED, YELLOW, LIME, BLUE)):
        r.rect(5 + i * 8, 7, 11 + i * 8, 21, c)
        r.frame(4 + i * 8, 6, 12 + i * 8, 22, BLACK)


def _xor(r):
    r.rect(5, 5, 24, 23, WHITE)
    r.rect(14, 9, 33, 25, BLACK)
    r.rect(14, 9, 24, 23, BLUE)


def _font(r):
    shadowed(r, 'Aa', 3, WHITE)


def _freeze(r):
    _scene(r)
    for x, y in ((12, 8), (20, 12), (28, 18)):
        r.line(x - 3, y, x + 3, y, WHITE)
        r.line(x, y - 3, x, y + 3, WHITE)


def _esc(r):
    badge(r, 'ESC', cy=14)


def _event(r):
    r.polygon([(20, 2), (10, 16), (18, 16), (14, 27), (28, 11), (20, 11), (24, 2)], YELLOW)
    r.outline(BLACK, (YELLOW,), BG)


def _no_input(r):
    key(r)
    r.thick_line(6, 24, 32, 4, RED, 1)


def _helper_leave(r):
    r.frame(4, 5, 20, 23, WHITE)
    arrow(r, 14, 14, 35, 14, WHITE, 5, 1)


def _keyboard_input(r):
    r.rect(4, 6, 34, 22, WHITE)
    r.frame(3, 5, 35, 23, BLACK)
    r.rect(7, 12, 31, 17, CYAN)
    r.frame(6, 11, 32, 18, BLACK)
    r.vline(10, 13, 16, BLACK)


def _queue_clear(r):
    key(r, 15, 14)
    r.thick_line(26, 6, 34, 22, RED, 1)
    r.thick_line(34, 6, 26, 22, RED, 1)


def _pressed(r):
    key(r, 19, 16)
    arrow(r, 19, 0, 19, 8, WHITE, 3, 0)


def _real_funcs(r):
    ctext(r, '2.5', 8, WHITE, 2)
    ctext(r, '~3', 22, BLACK, 1)


def _root(r):
    r.grid(4, 6, ['.....kkkkkkkkkkkkkkkkkkkkkkk',
                  '.....k',
                  '....k',
                  'k..k',
                  '.kk',
                  '.k'])
    r.thick_line(5, 10, 7, 14, BLACK, 0)
    ctext(r, 'X', 16, WHITE, 2, 22)


def _helper_def(r):
    r.rect(4, 4, 34, 24, LIME)
    r.frame(3, 3, 35, 25, BLACK)
    hat(r, 19, 12)


def _unknown(r):
    shadowed(r, '?', 3, WHITE)


def _small_mouse(r, cx, cy):
    r.ellipse(cx, cy, 4, 5, WHITE)
    r.outline(BLACK, (WHITE,), BG)
    r.hline(cx - 4, cx + 4, cy - 1, BLACK)
    r.vline(cx, cy - 5, cy - 1, BLACK)


def _any_item(r):
    _bank(r)
    r.rect(14, 2, 24, 26, WHITE)
    r.frame(13, 1, 25, 27, BLACK)
    ctext(r, '?', 14, BLACK, 3)


def _continuation(r):
    """An empty field that carries a split line on: a dotted arrow."""
    for x in range(4, 26, 4):
        r.rect(x, 13, x + 1, 15, WHITE)
    r.polygon([(27, 8), (35, 14), (27, 20)], WHITE)
    r.outline(GREY, (WHITE,), BG)


def _area(r):
    r.dither(6, 6, 32, 22, WHITE, 1)
    r.frame(5, 5, 33, 23, BLACK)


def _helper_call(r):
    r.rect(14, 6, 34, 22, LIME)
    r.frame(13, 5, 35, 23, BLACK)
    hat(r, 24, 11)
    arrow(r, 2, 14, 13, 14, WHITE, 4, 1)


def _wave(r):
    _beep(r)
    text(r, 'W', 29, 2, NAVY)


def _note(r, x, y):
    r.ellipse(x, y, 3, 2, BLACK)
    r.vline(x + 3, y - 12, y, BLACK)
    r.line(x + 3, y - 12, x + 7, y - 8, BLACK)


def _midi(r):
    _note(r, 12, 22)
    _note(r, 24, 18)


def _picture(r):
    r.rect(6, 5, 32, 23, OLIVE)
    r.rect(9, 8, 29, 20, CYAN)
    r.disc(14, 12, 2, YELLOW)
    r.polygon([(10, 20), (18, 12), (26, 20)], GREEN)
    r.frame(5, 4, 33, 24, BLACK)


def _bank(r):
    for i in range(3):
        for j in range(2):
            x, y = 5 + i * 10, 6 + j * 9
            r.rect(x, y, x + 8, y + 7, (GREEN, CYAN, RED, YELLOW, VIOLET, BLUE)[i + 3 * j])
            r.frame(x - 1, y - 1, x + 9, y + 8, BLACK)


# -- the palette's own pictures ------------------------------------------
# The palette shows these in place of a few commands whose program picture
# is a bare letter or sign, so a child can tell them apart from their
# neighbours: 200274..200281 stand for the text colour, the output font,
# the number format, an object's column, row, x and y, and the inverse
# function.

def _cell_grid(r, mark_col=None, mark_row=None, x0=2, y0=3):
    """A 3x3 grid of scene cells with the object's cell yellow and its
    column or row in cyan."""
    cols, rows, w, h = 3, 3, 7, 6
    r.rect(x0, y0, x0 + cols * (w + 1), y0 + rows * (h + 1), BLACK)
    for i in range(cols):
        for j in range(rows):
            c = WHITE
            if i == mark_col or j == mark_row:
                c = CYAN
            if i == 2 and j == 1:
                c = YELLOW
            x, y = x0 + 1 + i * (w + 1), y0 + 1 + j * (h + 1)
            r.rect(x, y, x + w - 1, y + h - 1, c)


def _crosshair(r, cx, cy, guide):
    """A sight on one pixel (red), with a dotted yellow guide down to the
    x axis or across to the y axis."""
    if guide == 'x':
        for y in range(cy + 2, 26, 2):
            r.set(cx, y, YELLOW)
        r.hline(2, cx + 10, 26, YELLOW)
    else:
        for x in range(3, cx - 1, 2):
            r.set(x, cy, YELLOW)
        r.vline(3, cy - 10, 26, YELLOW)
    r.ellipse_outline(cx, cy, 7, 7, WHITE)
    r.ellipse_outline(cx, cy, 6, 6, WHITE)
    for d in range(3, 10):
        for x, y in ((cx - d, cy), (cx + d, cy), (cx, cy - d), (cx, cy + d)):
            r.set(x, y, WHITE)
    r.outline(BLACK, (WHITE, YELLOW), BG)
    r.rect(cx - 1, cy - 1, cx + 1, cy + 1, RED)
    r.frame(cx - 2, cy - 2, cx + 2, cy + 2, BLACK)


def _object_cell(axis):
    def make():
        r = cell()
        _cell_grid(r, mark_col=2 if axis == 'X' else None, mark_row=1 if axis == 'Y' else None, x0=1)
        shadowed(r, axis, 3, WHITE, 14, 32)
        return r
    return make


def _object_pixel(axis):
    def make():
        r = cell()
        if axis == 'x':
            _crosshair(r, 13, 12, 'x')
        else:
            _crosshair(r, 15, 14, 'y')
        shadowed(r, axis, 3, WHITE, 15, 32)
        return r
    return make


def _drop(r, cx, cy, rad, c):
    """A drop of paint: a round belly under a point."""
    r.polygon([(cx, cy - rad * 2.1), (cx + rad * 0.85, cy - rad * 0.5),
               (cx - rad * 0.85, cy - rad * 0.5)], c)
    r.ellipse(cx, cy, rad, rad, c)


def _paint_drops(r):
    _drop(r, 14, 17, 8, RED)
    _drop(r, 29, 10, 3.5, YELLOW)
    _drop(r, 31, 22, 4, BLUE)
    r.outline(BLACK, (RED, YELLOW, BLUE), BG)
    # The shine on the big drop's belly.
    for x, y in ((9, 17), (9, 16), (10, 15), (10, 14), (11, 13)):
        r.set(x, y, PINK)
    r.set(30, 20, WHITE)


def _serif_a(r):
    """A big capital A of a book face: a thin left stroke, a thick right
    one, a pointed top and feet."""
    r.thick_line(18, 4, 10, 22, WHITE, 0.6)
    r.thick_line(20, 3, 28, 22, WHITE, 1.1)
    r.rect(18, 2, 20, 4, WHITE)
    r.rect(13, 15, 24, 16, WHITE)
    r.rect(6, 23, 14, 24, WHITE)
    r.rect(23, 23, 32, 24, WHITE)
    r.outline(BLACK, (WHITE,), BG)


def _number_format(r):
    r.rect(4, 6, 34, 22, WHITE)
    r.frame(3, 5, 35, 23, BLACK)
    ctext(r, '0.00', 14, NAVY, 2)


# An italic f with its hook below the line.
ITALIC_F = ['...##', '..#..', '..#..', '####.', '..#..', '..#..', '..#..', '..#..', '.#...', '#....']


def _inverse_function(r):
    for dx, dy, c in ((1, 1, BLACK), (0, 0, WHITE)):
        for j, row in enumerate(ITALIC_F):
            for i, p in enumerate(row):
                if p == '#':
                    r.rect(5 + dx + i * 2, 5 + dy + j * 2, 6 + dx + i * 2, 6 + dy + j * 2, c)
    shadowed(r, '-1', 2, WHITE, 8, 26)


def _carried_block(r):
    """A bunch of program icons held together: three small icon tiles on
    top of one another, the front one a step forward."""
    for x, y in ((15, 1), (10, 7), (4, 13)):
        r.rect(x + 1, y + 1, x + 20, y + 14, GREY)
        r.rect(x, y, x + 19, y + 13, BG)
        r.frame(x, y, x + 19, y + 13, BLACK)
    text(r, '1', 28, 3, WHITE)
    arrow(r, 7, 20, 21, 20, WHITE, 4, 1)

ICONS = {
    200001: _pic(lambda r: arrow(r, 5, 14, 33, 14, WHITE, 8, 3)),
    200002: _pic(lambda r: turn(r, True)),
    200003: _pic(lambda r: turn(r, False)),
    200004: _pic(_hide),
    200005: _pic(_show),
    200031: _pic(hourglass),
    200032: _pic(_wait_key),
    200011: _pic(lambda r: wand(r, False)),
    200012: _pic(lambda r: wand(r, True)),
    200029: _pic(_scene),
    200030: _pic(_beep),
    200006: _pic(lambda r: compass_arrow(r, 'E')),
    200007: _pic(lambda r: compass_arrow(r, 'S')),
    200008: _pic(lambda r: compass_arrow(r, 'W')),
    200009: _pic(lambda r: compass_arrow(r, 'N')),
    200010: _pic(_speed),
    200108: _pic(_infinity),
    200211: _pic(_block),
    200212: '( )',
    200111: _pic(_transparent),
    200015: _pic(_line_end),
    200131: '0.5',
    200132: 'E',
    200129: _pic(_new_var),
    200096: '..',
    200091: _pic(_stack),
    200085: '=',
    200094: '+=',
    200095: '-=',
    200042: '+',
    200043: '-',
    200026: '*',
    200086: '/',
    200087: '%',
    200013: '"A"',
    200221: '-1',
    200110: ',',
    200101: 'XY',
    200231: 'X', 200040: 'X',
    200232: 'Y', 200041: 'Y',
    200099: 'xy',
    200234: 'x', 200074: 'x',
    200235: 'y', 200075: 'y',
    200052: _pic(_direction),
    200109: _pic(_distance),
    200273: _pic(lambda r: (hourglass(r, 8, 14, 10), key(r, 27, 8), _small_mouse(r, 27, 22))),
    200284: _badge('65', lambda r: text(r, 'A', 14, 2, WHITE, 2), 22),
    200283: _badge('A', lambda r: text(r, '65', 12, 2, WHITE, 2), 22),
    200282: _pic(_no_input),
    200272: _pic(lambda r: (text(r, '12', 1, 9, WHITE, 1), arrow(r, 9, 14, 18, 14, WHITE, 3, 0), _date_small(r))),
    200236: _pic(_tamrie),
    200237: _pic(_output_cursor),
    200238: _pic(pointer),
    200061: _pic(_animated),
    200081: _pic(_anim_start),
    200066: _pic(_anim_end),
    200076: _pic(_anim_style),
    200062: _pic(_anim_count),
    200064: _pic(_anim_time),
    200065: _pic(_anim_visible),
    200067: _pic(_anim_imprint),
    200077: _pic(_anim_phase),
    200063: _pic(_anim_play),
    200080: _pic(_anim_rewind),
    200056: _pic(_cd),
    200014: _pic(_line_comment),
    200213: _pic(lambda r: (_comment(r), ctext(r, '(* *)', 14, NAVY))),
    200050: _pic(_block_open),
    200051: _pic(_block_close),
    200124: _pic(_text_comment),
    200144: _pic(_line_split),
    200057: _badge('DLA', loop_arrow, 14),
    200291: _pic(lambda r: (loop_arrow(r), ctext(r, '?', 14, BLACK, 2))),
    200290: _pic(loop_arrow),
    200036: _badge('AZ', loop_arrow, 14),
    200093: _pic(lambda r: (loop_arrow(r), r.thick_line(6, 24, 32, 4, RED, 1))),
    200034: '?',
    200035: _pic(lambda r: (shadowed(r, '?', 2, WHITE, 8), ctext(r, 'INACZEJ', 22, BLACK))),
    200037: 'I',
    200038: 'LUB',
    200039: 'NIE',
    200083: '<',
    200082: '=',
    200084: '>',
    200269: _badge('65', lambda r: key(r, 19, 8), 22),
    200265: _pic(mouse),
    200102: _pic(lambda r: mouse(r, button='L')),
    200103: _pic(lambda r: mouse(r, button='R')),
    200104: _pic(lambda r: (mouse(r), text(r, 'X', 29, 3, WHITE, 1))),
    200105: _pic(lambda r: (mouse(r), text(r, 'Y', 29, 3, WHITE, 1))),
    200106: _pic(lambda r: (mouse(r), text(r, 'XY', 27, 3, WHITE, 1))),
    200245: 'AND',
    200239: 'AND', 200240: 'OR', 200287: 'XOR', 200241: 'NOT',
    200242: '<<', 200243: '>>', 200244: '>>>',
    200266: '[ ]',
    200289: _pic(lambda r: (r.polygon([(19, 3), (34, 25), (4, 25)], YELLOW),
                            r.outline(BLACK, (YELLOW,), BG), ctext(r, '!', 17, BLACK, 2))),
    200033: _pic(lambda r: (key(r, 14, 14), arrow(r, 24, 14, 36, 14, WHITE, 3, 0))),
    200060: _pic(_keyboard_input),
    200147: _pic(key),
    200049: _pic(_queue_clear),
    200100: _pic(_pressed),
    200149: _pic(_datetime),
    200285: _pic(lambda r: (shadowed(r, 'a', 2, WHITE, 14, 8), shadowed(r, 'A', 3, WHITE, 14, 30),
                            arrow(r, 14, 14, 23, 14, BLACK, 3, 0))),
    200286: _pic(lambda r: (shadowed(r, 'A', 3, WHITE, 14, 8), shadowed(r, 'a', 2, WHITE, 14, 30),
                            arrow(r, 15, 14, 24, 14, BLACK, 3, 0))),
    200114: _pic(_date),
    200112: _pic(clock),
    200117: _pic(_stopwatch),
    200092: _pic(lambda r: (badge(r, 'ABC', cy=8), ctext(r, '3', 21, WHITE, 2))),
    200145: _pic(lambda r: (badge(r, 'ABC', cy=8), arrow(r, 19, 24, 19, 14, WHITE, 3, 0))),
    200045: _pic(_any_item),
    200059: '#',
    200146: _pic(lambda r: (text(r, '12', 2, 9, WHITE, 2), arrow(r, 15, 14, 22, 14, WHITE, 3, 0),
                            text(r, '"', 24, 6, BLACK), text(r, '12', 26, 12, BLACK))),
    200123: _pic(_ellipse),
    200125: _pic(_rect),
    200126: _pic(_segment),
    200127: _pic(_point),
    200128: _pic(_fill),
    200044: _pic(_spray),
    200078: _pic(_colour),
    200058: _pic(_xor),
    200079: _badge('0.00', lambda r: shadowed(r, '#', 2, WHITE, 8), 22),
    200130: _pic(_font),
    200216: _pic(_esc),
    200215: _pic(_event),
    200214: _badge('13', lambda r: key(r, 19, 8), 22),
    200053: _pic(die),
    200148: _badge('A', lambda r: key(r, 19, 8), 22),
    200140: _pic(_freeze),
    200120: _pic(folder),
    200116: _pic(_file),
    200119: _badge('KB', _file, 18),
    200121: _badge('123', _file, 18),
    200122: _badge('?', _file, 18),
    200260: 'F-1',
    200136: '|X|',
    200139: 'LN',
    200262: 'X^Y',
    200133: 'SIN',
    200134: 'COS',
    200261: 'TAN',
    200138: 'INT',
    200142: 'REAL',
    200137: _pic(_real_funcs),
    200098: _pic(_helper_leave),
    200288: 'ALBO',
    200027: lambda: bracket(True),
    200028: lambda: bracket(False),
    200047: _pic(_helper_def),
    200097: _pic(_area),
    200048: _pic(_helper_call),
    200054: _pic(_wave),
    200055: _pic(_midi),
    200068: '(',
    200069: ')',
    200070: _pic(lambda r: (hat(r, 13, 12), shadowed(r, 'X', 2, WHITE, 14, 30))),
    200071: _pic(lambda r: (hat(r, 13, 12), shadowed(r, 'Y', 2, WHITE, 14, 30))),
    200072: _pic(lambda r: (film(r), ctext(r, 'x', 14, BLACK, 2))),
    200073: _pic(lambda r: (film(r), ctext(r, 'y', 14, BLACK, 2))),
    200088: _pic(lambda r: (mouse(r, 13, 14), shadowed(r, 'x', 2, WHITE, 14, 30))),
    200089: _pic(lambda r: (mouse(r, 13, 14), shadowed(r, 'y', 2, WHITE, 14, 30))),
    200090: _pic(_picture),
    200107: _pic(mouse),
    200113: ':',
    200115: '.',
    200118: _pic(lambda r: (_file(r), r.disc(19, 16, 4, CYAN), r.outline(BLACK, (CYAN,), WHITE))),
    200209: _pic(_bank),
    200210: _pic(lambda r: (_bank(r), r.thick_line(22, 22, 34, 8, OLIVE, 1), r.set(35, 7, YELLOW))),
    200222: '-',
    200223: '+',
    200224: _pic(_colour),
    200225: _pic(_colour),
    200226: _pic(lambda r: (film(r, NAVY), r.polygon([(15, 10), (25, 14), (15, 18)], WHITE))),
    200228: _pic(_bank),
    200229: _pic(lambda r: (_scene(r), hat(r, 19, 12))),
    200230: 'XY',
    200233: 'xy',
    200217: '""',
    200259: _pic(_continuation),
    200150: _pic(_carried_block),
    200274: _pic(_paint_drops),
    200275: _pic(_serif_a),
    200276: _pic(_number_format),
    200277: _object_cell('X'),
    200278: _object_cell('Y'),
    200279: _object_pixel('x'),
    200280: _object_pixel('y'),
    200281: _pic(_inverse_function),
}


def _date_small(r):
    r.rect(22, 7, 34, 21, WHITE)
    r.rect(22, 7, 34, 10, RED)
    r.frame(21, 6, 35, 22, BLACK)


# Value-bank kinds of the fixed background cells 0..8 (banks 202..210):
# integer, real, text, each as a constant and two kinds of variable.
KIND_COLOURS = (BLUE, LIME, VIOLET)


def value_background(n):
    """Background of a value icon of bank 202 + n; the program writes the
    name (rows 2..15) and number (from row 15) over it.  Constants
    (n = 0, 3, 6) are blank boxes; the two kinds of variable have a double
    frame or a corner mark."""
    r = cell()
    c = KIND_COLOURS[n // 3]
    r.rect(2, 2, 36, 26, WHITE)
    r.frame(1, 1, 37, 27, c)
    if n % 3 == 1:
        r.frame(2, 2, 36, 26, c)
    elif n % 3 == 2:
        # Kept clear of the name rows and the number row the program writes.
        r.polygon([(36.5, 20), (36.5, 26.5), (30, 26.5)], c)
    return r


def array_icon(n, wide):
    r = cell()
    c = KIND_COLOURS[n // 3]
    cols = 4 if wide else 3
    for i in range(cols):
        for j in range(2 if wide else 3):
            x, y = 4 + i * 8, 4 + j * 7
            r.rect(x, y, x + 6, y + 5, WHITE)
            r.frame(x, y, x + 6, y + 5, c)
    return r


def colour_literal(kind):
    """200246..200249: a colour literal (C, c, T, t); the swatch spot is
    left white, the program paints it in the literal's colour."""
    r = cell()
    r.rect(20, 5, 34, 23, WHITE)
    r.frame(19, 4, 35, 24, BLACK)
    shadowed(r, 'CcTt'[kind], 2, WHITE, 14, 10)
    return r


def colour_mask(kind):
    r = Raster(CELL_W, CELL_H, BLACK)
    r.rect(20, 5, 34, 23, WHITE)
    return r


def error_mark():
    """A red exclamation mark with a white rim at the top left; ORed over
    the word after its mask (error_mask) has cleared those pixels."""
    r = Raster(CELL_W, CELL_H, BLACK)
    r.rect(3, 2, 8, 16, WHITE)
    r.rect(3, 19, 8, 24, WHITE)
    r.rect(4, 3, 7, 15, RED)
    r.rect(4, 20, 7, 23, RED)
    return r


def error_mask():
    m = error_mark()
    r = Raster(CELL_W, CELL_H, WHITE)
    for y in range(CELL_H):
        for x in range(CELL_W):
            if m.get(x, y) != BLACK:
                r.set(x, y, BLACK)
    return r


def first_sheet():
    return sheet_from_cells([draw_command(200001 + n) for n in range(150)])


def second_cells():
    cells = [draw_command(200151 + n) for n in range(150)]
    for n in range(9):
        cells[n] = value_background(n)
        cells[15 + n] = array_icon(n, False)
        cells[30 + n] = array_icon(n, True)
    bad = cell()
    shadowed(bad, '?', 3, RED)
    cells[45] = bad
    badkey = cell()
    key(badkey)
    badkey.thick_line(6, 24, 32, 4, RED, 1)
    cells[46] = badkey
    cells[47] = _pic(_unknown)()
    cells[48] = label('123')
    cells[51] = error_mark()
    cells[52] = error_mask()
    for k in range(4):
        cells[95 + k] = colour_literal(k)
        cells[99 + k] = colour_mask(k)
    cells[112] = brackets_tint(True)
    cells[113] = brackets_tint(False)
    return cells


def second_sheet():
    return sheet_from_cells(second_cells())


def contact_sheet(sheet, first_code):
    """The sheet with the code of each cell written under it."""
    strip = 8
    out = Raster(15 * CELL_W, 10 * (CELL_H + strip), GREY)
    for n in range(150):
        x0, y0 = (n % 15) * CELL_W, (n // 15) * (CELL_H + strip)
        for y in range(CELL_H):
            for x in range(CELL_W):
                out.set(x0 + x, y0 + y, sheet.get(x0 + x, (n // 15) * CELL_H + y))
        out.rect(x0, y0 + CELL_H, x0 + CELL_W - 1, y0 + CELL_H + strip - 1, BLACK)
        s = str(first_code + n)
        text(out, s, x0 + 19 - text_width(s) // 2, y0 + CELL_H + 2, WHITE)
    return out
