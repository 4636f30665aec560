"""The character sheet: Tamrie, a small wizard, and the conjuring cloud.

Cell map (cell n at column n mod 15, row n div 15, 39x29 each):

  figure cells 0..44, drawn on black:
    direction block base = 5 * (direction - 1), direction 1 east,
    2 south, 3 west, 4 north:
      base + 0  standing
      base + 1  walking, first phase (near foot forward)
      base + 2  walking, second phase (far foot forward)
      base + 3  waiting (standing, eyes shut, one hand waving)
      base + 4  conjuring (wand held out toward the facing side)
    so east 0..4, south 5..9, west 10..14, north 15..19.
    20..29  empty (black, fully transparent in the mask)
    30..38  the conjuring cloud, nine pictures: it grows from a spark
            (30) to a full cloud that hides the whole cell (33..35) and
            thins out to a few sparkles (38).  A run shows the eight
            pictures 30..37 for its phases 1..8, the building page the
            eight pictures 31..38; both sequences read well.
    39..44  empty
  mask cells 45..89: cell n + 45 is the mask of figure n, black where
    the figure is, white elsewhere.

A walk of one cell shows the poses 0, 2, 0, 1, 0, 2, 0, 1 (standing in
between), so the two walking phases alternate the feet."""

from raster import (Raster, Rand, BLACK, GREEN, BLUE, NAVY, PLUM, RED,
                    OLIVE, SILVER, GREY, LIME, CYAN, VIOLET, PINK, ORANGE,
                    YELLOW, WHITE, CELL_W, CELL_H, sheet_from_cells)

NONE = 16            # "not part of the figure" while drawing

SKIN = WHITE
CHEEK = PINK
HAIR = ORANGE
ROBE = VIOLET
ROBE_SHADE = BLUE
HAT = VIOLET
HAT_SHADE = BLUE
TRIM = YELLOW
SHOE = RED
SHOE_FAR = PLUM
WAND = OLIVE

EAST, SOUTH, WEST, NORTH = 1, 2, 3, 4
STAND, WALK1, WALK2, WAIT, CONJURE = 0, 1, 2, 3, 4


def sparkle(r, x, y, big=True, c=YELLOW, centre=WHITE):
    r.set(x, y, centre)
    for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        r.set(x + a, y + b, c)
    if big:
        for a, b in ((2, 0), (-2, 0), (0, 2), (0, -2)):
            r.set(x + a, y + b, c)


def star_dot(r, x, y, c=TRIM):
    r.set(x, y, c)


def robe(r, cx, pose, side):
    """Robe from the shoulders (y 15) to the hem (y 25)."""
    sway = {WALK1: 1, WALK2: -1}.get(pose, 0) if side else 0
    top_l, top_r = cx - 4, cx + 4
    hem_l, hem_r = cx - 7 + sway, cx + 7 + sway
    if pose in (WALK1, WALK2) and not side:
        hem_l, hem_r = cx - 7, cx + 7
    r.polygon([(top_l, 15), (top_r + 1, 15), (hem_r + 1, 26), (hem_l, 26)], ROBE)
    # shade down the left side
    r.polygon([(top_l, 15), (top_l + 2, 15), (hem_l + 3, 26), (hem_l, 26)],
              ROBE_SHADE)
    # hem trim
    for x in range(hem_l, hem_r + 1):
        if r.get(x, 25) in (ROBE, ROBE_SHADE):
            r.set(x, 25, TRIM)
    return hem_l, hem_r


def feet(r, cx, direction, pose):
    if direction in (SOUTH, NORTH):
        lx, rx = cx - 4, cx + 1
        ly = ry = 26
        if pose == WALK1:
            ry = 25
            lx -= 1
        elif pose == WALK2:
            ly = 25
            rx += 1
        r.rect(lx, ly, lx + 3, ly + 1, SHOE)
        r.rect(rx, ry, rx + 3, ry + 1, SHOE)
    else:
        # facing east (mirrored later for west)
        if pose == STAND or pose in (WAIT, CONJURE):
            r.rect(cx - 2, 26, cx + 1, 27, SHOE_FAR)
            r.rect(cx, 26, cx + 4, 27, SHOE)
        elif pose == WALK1:      # near foot forward
            r.rect(cx - 6, 25, cx - 3, 26, SHOE_FAR)
            r.rect(cx + 3, 26, cx + 7, 27, SHOE)
        else:                    # far foot forward
            r.rect(cx - 6, 25, cx - 3, 26, SHOE)
            r.rect(cx + 3, 26, cx + 7, 27, SHOE_FAR)


def hat(r, cx, tip_dx, star_x, brim_y=8):
    tip_x = cx + tip_dx
    r.polygon([(cx - 5, brim_y + 1), (cx + 6, brim_y + 1), (cx + 2, 4),
               (tip_x + 1, 0), (tip_x, 0), (cx - 2, 4)], HAT)
    # shade on the left of the cone
    r.polygon([(cx - 5, brim_y + 1), (cx - 2, brim_y + 1), (cx - 1, 4),
               (tip_x, 0.5), (cx - 2, 4)], HAT_SHADE)
    # brim
    r.rect(cx - 8, brim_y, cx + 8, brim_y + 1, HAT)
    r.hline(cx - 8, cx + 8, brim_y + 1, HAT_SHADE)
    r.set(cx - 8, brim_y + 1, NONE)
    r.set(cx + 8, brim_y + 1, NONE)
    # star and moon on the cone
    sparkle(r, star_x, 5, big=False)
    r.set(tip_x, 0, TRIM)


def head_front(r, cx, eyes_shut):
    r.ellipse(cx, 12.5, 4.6, 3.6, SKIN)
    # hair at the sides
    r.vline(cx - 5, 10, 13, HAIR)
    r.vline(cx - 4, 10, 11, HAIR)
    r.vline(cx + 5, 10, 13, HAIR)
    r.vline(cx + 4, 10, 11, HAIR)
    r.hline(cx - 3, cx + 3, 10, HAIR)
    r.set(cx - 1, 11, HAIR)
    r.set(cx + 1, 11, HAIR)
    if eyes_shut:
        r.hline(cx - 3, cx - 2, 12, BLACK)
        r.hline(cx + 2, cx + 3, 12, BLACK)
    else:
        r.vline(cx - 2, 12, 13, BLACK)
        r.vline(cx + 2, 12, 13, BLACK)
        r.set(cx - 2, 12, NAVY)
        r.set(cx + 2, 12, NAVY)
    r.set(cx - 4, 14, CHEEK)
    r.set(cx + 4, 14, CHEEK)
    r.set(cx, 15, RED)


def head_back(r, cx):
    r.ellipse(cx, 12.5, 4.6, 3.6, HAIR)
    for x in range(cx - 4, cx + 5):
        r.set(x, 15, HAIR if (x - cx) % 2 == 0 else RED)
    for x in (cx - 2, cx + 1, cx + 3):
        r.vline(x, 13, 14, RED)
    r.hline(cx - 2, cx + 1, 11, YELLOW)


def head_side(r, cx, eyes_shut):
    # facing east
    r.ellipse(cx + 1.5, 12.5, 4.2, 3.6, SKIN)
    r.set(cx + 6, 13, SKIN)          # nose
    r.ellipse(cx - 2, 12, 1.8, 3.0, HAIR)
    r.hline(cx - 3, cx + 3, 10, HAIR)
    r.set(cx - 1, 11, HAIR)
    if eyes_shut:
        r.hline(cx + 3, cx + 4, 12, BLACK)
    else:
        r.vline(cx + 3, 12, 13, BLACK)
        r.set(cx + 3, 12, NAVY)
    r.set(cx + 2, 14, CHEEK)
    r.set(cx + 4, 15, RED)


def hand(r, x, y):
    r.rect(x, y, x + 1, y + 1, SKIN)


def wand(r, x0, y0, x1, y1, spark=True):
    r.line(x0, y0, x1, y1, WAND)
    r.set(x1, y1, WHITE)
    if spark:
        sparkle(r, x1 + (1 if x1 >= x0 else -1) * 2, y1 - 2, big=True)


def figure(direction, pose):
    mirror = direction == WEST
    d = EAST if mirror else direction
    r = Raster(CELL_W, CELL_H, NONE)
    cx = 19
    side = d == EAST
    waiting = pose == WAIT
    if side:
        robe(r, cx, pose, True)
        feet(r, cx, d, pose)
        # stars on the robe
        star_dot(r, cx + 1, 19)
        star_dot(r, cx - 2, 22)
        star_dot(r, cx + 4, 23)
        head_side(r, cx, waiting)
        hat(r, cx, -6, cx + 1)
        # arm
        if pose == CONJURE:
            r.thick_line(cx, 17, cx + 6, 17, ROBE, 1)
            hand(r, cx + 7, 16)
            wand(r, cx + 9, 17, cx + 13, 13)
        elif waiting:
            r.thick_line(cx, 17, cx + 4, 14, ROBE, 1)
            hand(r, cx + 5, 12)
        else:
            swing = {WALK1: 2, WALK2: -2}.get(pose, 0)
            r.thick_line(cx, 16, cx + 1 + swing, 20, ROBE, 1)
            hand(r, cx + 1 + swing, 21)
    else:
        front = d == SOUTH
        robe(r, cx, pose, False)
        feet(r, cx, d, pose)
        if front:
            r.hline(cx - 4, cx + 4, 19, TRIM)       # belt
            r.set(cx, 19, ORANGE)
            star_dot(r, cx - 3, 22)
            star_dot(r, cx + 2, 23)
            star_dot(r, cx + 4, 21)
            head_front(r, cx, waiting)
        else:
            sparkle(r, cx, 21, big=False)            # a star on the back
            head_back(r, cx)
        hat(r, cx, 3 if front else -3, cx - 1 if front else cx + 1)
        # arms: left and right on the picture
        lift_l = lift_r = 0
        if pose == WALK1:
            lift_l, lift_r = -1, 1
        elif pose == WALK2:
            lift_l, lift_r = 1, -1
        if pose == CONJURE:
            # wand raised high on the picture's right side
            r.thick_line(cx - 4, 16, cx - 6, 20, ROBE, 1)
            hand(r, cx - 7, 20)
            r.thick_line(cx + 4, 16, cx + 7, 13, ROBE, 1)
            hand(r, cx + 8, 11)
            wand(r, cx + 9, 11, cx + 12, 5)
        elif waiting:
            r.thick_line(cx - 4, 16, cx - 6, 20, ROBE, 1)
            hand(r, cx - 7, 20)
            r.thick_line(cx + 4, 16, cx + 7, 13, ROBE, 1)
            hand(r, cx + 8, 10)
        else:
            r.thick_line(cx - 4, 16, cx - 6, 20 + lift_l, ROBE, 1)
            hand(r, cx - 7, 20 + lift_l)
            r.thick_line(cx + 4, 16, cx + 6, 20 + lift_r, ROBE, 1)
            hand(r, cx + 6, 20 + lift_r)
    # black outline around the whole figure
    figure_colours = set(range(16))
    r.outline(BLACK, figure_colours, NONE)
    if mirror:
        r = r.mirrored()
    return r


# -- the conjuring cloud ---------------------------------------------------
CLOUD_PUFFS = [
    # (x, y, radius) of the puffs of a full cloud, biggest first
    (19, 14, 9), (10, 16, 7), (28, 16, 7), (14, 8, 6), (25, 8, 6),
    (5, 20, 5), (33, 20, 5), (19, 23, 7), (8, 9, 4), (31, 9, 4),
    (3, 12, 4), (35, 12, 4), (10, 25, 5), (28, 25, 5), (19, 4, 5),
    (3, 26, 4), (35, 26, 4), (4, 3, 4), (34, 3, 4),
]


def cloud(phase):
    """Cloud picture 0..8 (cells 30..38)."""
    r = Raster(CELL_W, CELL_H, NONE)
    rnd = Rand(700 + phase)
    # growth: how much of the full cloud shows, and how far it spreads
    size = [0.15, 0.35, 0.6, 0.9, 1.0, 0.95, 0.7, 0.4, 0.0][phase]
    count = [1, 3, 7, 13, 19, 19, 12, 6, 0][phase]
    for (x, y, rad) in CLOUD_PUFFS[:count]:
        # grow toward the centre of the cell
        px = 19 + (x - 19) * (0.5 + size / 2)
        py = 14 + (y - 14) * (0.5 + size / 2)
        rr = rad * (0.6 + 0.4 * size)
        if phase >= 6:                   # breaking up: puffs drift out
            px = 19 + (x - 19) * 1.1
            py = 14 + (y - 14) * 1.1 - (phase - 5)
            rr = rad * [0, 0, 0, 0, 0, 0, 0.75, 0.55, 0][phase]
        r.ellipse(px, py, rr + 0.3, rr * 0.85 + 0.3, SILVER)
        r.ellipse(px - rr * 0.2, py - rr * 0.25, rr * 0.8, rr * 0.65, WHITE)
    if phase in (3, 4, 5):
        # a full cloud hides the whole cell
        rad = {3: 7, 4: 4, 5: 6}[phase]
        for y in range(CELL_H):
            for x in range(CELL_W):
                if r.get(x, y) != NONE:
                    continue
                # a rounded box with a scalloped rim
                dx = max(rad - x, x - (CELL_W - 1 - rad), 0)
                dy = max(rad - y, y - (CELL_H - 1 - rad), 0)
                bump = 1 if (x // 4 + y // 4) % 2 else 0
                if dx * dx + dy * dy <= (rad - bump) ** 2:
                    r.set(x, y, SILVER)
    # soft violet shadows at the bottom of the puffs
    for y in range(CELL_H - 1, 0, -1):
        for x in range(CELL_W):
            if r.get(x, y) == SILVER and r.get(x, y + 1) in (NONE, None):
                r.set(x, y, VIOLET)
    # sparkles
    spark_n = [1, 2, 4, 5, 6, 6, 6, 5, 4][phase]
    spots = [(19, 14), (9, 6), (30, 22), (6, 22), (32, 6), (19, 3),
             (14, 20), (26, 11), (2, 14), (36, 15)]
    start = phase % 3
    for i in range(spark_n):
        x, y = spots[(start + i * 3) % len(spots)]
        x += rnd.int(-1, 1)
        y += rnd.int(-1, 1)
        if phase == 0:
            x, y = 19, 14
        sparkle(r, x, y, big=(i + phase) % 2 == 0,
                c=[YELLOW, CYAN, PINK][(i + phase) % 3])
    return r


def empty_figure():
    return Raster(CELL_W, CELL_H, NONE)


def build_cells():
    figures = [empty_figure() for _ in range(45)]
    for d in (EAST, SOUTH, WEST, NORTH):
        for pose in range(5):
            figures[5 * (d - 1) + pose] = figure(d, pose)
    for k in range(9):
        figures[30 + k] = cloud(k)
    cells = []
    masks = []
    for f in figures:
        c = f.copy()
        m = Raster(CELL_W, CELL_H, WHITE)
        for i, v in enumerate(f.px):
            if v == NONE:
                c.px[i] = BLACK
            else:
                m.px[i] = BLACK
        cells.append(c)
        masks.append(m)
    return cells + masks, figures


def build_sheet():
    cells, _ = build_cells()
    return sheet_from_cells(cells)


def check_sheet(sheet):
    """The sheet must keep its promises: figures on black, masks black
    exactly where the figures are, and blank cells left clear."""
    from raster import cell_of
    _, figures = build_cells()
    for n in range(45):
        fig = cell_of(sheet, n)
        mask = cell_of(sheet, n + 45)
        for i in range(CELL_W * CELL_H):
            inside = figures[n].px[i] != NONE
            assert mask.px[i] in (BLACK, WHITE), (n, i)
            assert (mask.px[i] == BLACK) == inside, ('mask', n, i)
            if not inside:
                assert fig.px[i] == BLACK, ('background', n, i)
    for n in list(range(20, 30)) + list(range(39, 45)):
        assert all(v == WHITE for v in cell_of(sheet, n + 45).px), n
    for n in range(135, 150):
        assert all(v == BLACK for v in cell_of(sheet, n).px), n
    for n in range(20):
        assert any(v == BLACK for v in cell_of(sheet, n + 45).px), n
