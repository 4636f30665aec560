"""The built-in item bank 0: 150 items of 39x29 pixels for building scenes.

Cell n sits at column n mod 15, row n div 15; its item code is n + 1.
ITEMS below lists what every cell holds.  Ground, water, walls and fences
tile: what leaves one edge of a cell comes back in at the opposite edge,
and the path, river and fence pieces meet their neighbours in the middle
of each edge.  Objects stand on the ground they belong to (grass outside,
the wooden floor inside, water for boats and water animals), and their
bottom-left pixel is that ground's main colour."""

import math

from raster import (Raster, Rand, BLACK, GREEN, BLUE, NAVY, PLUM, RED,
                    OLIVE, SILVER, GREY, LIME, CYAN, VIOLET, PINK, ORANGE,
                    YELLOW, WHITE, CELL_W, CELL_H, sheet_from_cells)

W, H = CELL_W, CELL_H
NONE = 16
ALL = set(range(16))

ITEMS = [
    # row 0: ground and paths
    'grass', 'grass with daisies', 'meadow', 'sand', 'ploughed field',
    'path east-west', 'path north-south', 'path crossing',
    'path corner east-south', 'path corner west-south',
    'path corner north-east', 'path corner north-west',
    'path east-south-west', 'paving stones', 'snow',
    # row 1: water
    'water', 'lake top-left', 'lake top', 'lake top-right', 'lake left',
    'lake right', 'lake bottom-left', 'lake bottom', 'lake bottom-right',
    'river east-west', 'river north-south', 'bridge east-west',
    'bridge north-south', 'water lily', 'stepping stones',
    # row 2: walls and fences
    'brick wall', 'stone wall', 'castle battlements', 'wooden wall',
    'hedge', 'fence east-west', 'fence north-south',
    'fence corner east-south', 'fence corner west-south',
    'fence corner north-east', 'fence corner north-west', 'garden gate',
    'low stone wall', 'castle gate', 'castle window',
    # row 3: houses
    'roof left end', 'roof', 'roof right end', 'roof with chimney',
    'small gable roof', 'house wall', 'house wall with window',
    'house wall with door', 'window with flower box', 'shop front',
    'cottage', 'tower roof', 'tower wall', 'tent', 'barn',
    # row 4: trees and flowers
    'tree', 'fir tree', 'apple tree', 'palm tree', 'birch',
    'autumn tree', 'forest', 'bush', 'tree stump', 'tulips', 'sunflower',
    'bluebells', 'flower bed', 'mushroom', 'cactus',
    # row 5: inside the house
    'table', 'chair', 'bed', 'lamp', 'bookshelf', 'clock', 'teapot and cup',
    'computer', 'carpet', 'wooden floor', 'pot plant', 'sofa', 'fireplace',
    'wardrobe', 'treasure chest',
    # row 6: things outside, toys and food
    'bench', 'street lamp', 'letter box', 'well', 'signpost', 'ball',
    'kite', 'balloon', 'present', 'key', 'apple', 'cake', 'ice cream',
    'star', 'heart',
    # row 7: animals
    'cat', 'dog', 'rabbit', 'mouse', 'bird', 'owl', 'hen', 'duck', 'fish',
    'frog', 'cow', 'pig', 'sheep', 'horse', 'butterfly',
    # row 8: more things
    'rock', 'car', 'sailing boat', 'rowing boat', 'snowman', 'campfire',
    'arrow up', 'arrow right', 'arrow down', 'arrow left', 'treasure mark',
    'hole', 'crown', 'coin', 'flag',
    # row 9: the item font (item font code 136 = the item "0")
    'digit 0', 'digit 1', 'digit 2', 'digit 3', 'digit 4', 'digit 5',
    'digit 6', 'digit 7', 'digit 8', 'digit 9', 'blank', 'minus',
    'decimal comma', 'time colon', 'date dot',
]
assert len(ITEMS) == 150

FONT_ROW = 9


# ======================================================================
# grounds (all tile with themselves)
# ======================================================================
def scatter(seed, n, w=W, h=H):
    rnd = Rand(seed)
    return [(rnd.int(0, w - 1), rnd.int(0, h - 1)) for _ in range(n)]


def grass(r):
    r.fill(GREEN)
    for (x, y) in scatter(11, 34):
        r.set(x, y, LIME, True)
        r.set(x - 1, y - 1, LIME, True)
        r.set(x + 1, y - 1, LIME, True)
    for (x, y) in scatter(12, 10):
        r.set(x, y, OLIVE, True)


def sand(r):
    r.fill(OLIVE)
    for (x, y) in scatter(21, 70):
        r.set(x, y, YELLOW, True)
    for (x, y) in scatter(22, 18):
        r.set(x, y, ORANGE, True)


def earth(r):
    r.fill(OLIVE)
    for (x, y) in scatter(31, 50):
        r.set(x, y, SILVER, True)
    for (x, y) in scatter(32, 30):
        r.set(x, y, GREY, True)


def snow(r):
    r.fill(WHITE)
    for (x, y) in scatter(41, 30):
        r.set(x, y, SILVER, True)
    for (x, y) in scatter(42, 12):
        r.set(x, y, CYAN, True)


def water(r):
    r.fill(BLUE)
    for (x, y) in scatter(51, 9):
        r.hline(x, x + 2, y, CYAN, True)
        r.set(x - 1, y + 1, CYAN, True)
        r.set(x + 3, y + 1, CYAN, True)
    for (x, y) in scatter(52, 14):
        r.hline(x, x + 1, y, NAVY, True)


def floor(r):
    r.fill(ORANGE)
    for y in (0, 7, 14, 21):
        r.hline(0, W - 1, y, RED)
    offs = [3, 22, 11, 30]
    for i, y in enumerate((0, 7, 14, 21)):
        r.vline(offs[i], y, y + 7, RED, True)
        r.vline(offs[i] + 19, y, y + 7, RED, True)
    for (x, y) in scatter(61, 16):
        if r.get(x, y) == ORANGE:
            r.set(x, y, YELLOW)


GROUNDS = {'grass': (grass, GREEN), 'sand': (sand, OLIVE),
           'snow': (snow, WHITE), 'water': (water, BLUE),
           'floor': (floor, ORANGE), 'black': (lambda r: r.fill(BLACK), BLACK)}


def ground(name):
    r = Raster()
    GROUNDS[name][0](r)
    return r


# ======================================================================
# objects: drawn on a layer, outlined in black, put on their ground
# ======================================================================
def obj(ground_name, draw, outline=True):
    r = ground(ground_name)
    layer = Raster(W, H, NONE)
    draw(layer)
    if outline:
        layer.outline(BLACK, ALL, NONE)
    r.blit(layer, 0, 0, NONE)
    r.set(0, H - 1, GROUNDS[ground_name][1])
    return r


def shadow(r, cx, cy, rx, ry=1.5):
    """Shadow on grass, drawn on the ground before the object."""
    r.ellipse(cx, cy, rx, ry, GREEN)


# ======================================================================
# path, river and fence pieces joined by arms to the edge middles
# ======================================================================
ARM = {'n': (0, -1), 's': (0, 1), 'e': (1, 0), 'w': (-1, 0)}


def in_band(x, y, arms, hw, hh):
    """Inside a cross-shaped band: a centre box plus arms to the edges."""
    cx, cy = 19, 14
    if abs(x - cx) <= hw and abs(y - cy) <= hh:
        return True
    if 'e' in arms and x >= cx and abs(y - cy) <= hh:
        return True
    if 'w' in arms and x <= cx and abs(y - cy) <= hh:
        return True
    if 's' in arms and y >= cy and abs(x - cx) <= hw:
        return True
    if 'n' in arms and y <= cy and abs(x - cx) <= hw:
        return True
    return False


def rounded_band(x, y, arms, hw, hh):
    """Like in_band but corners between two arms are rounded off."""
    if not in_band(x, y, arms, hw, hh):
        return False
    cx, cy = 19, 14
    dx, dy = x - cx, y - cy
    horiz = ('e' in arms and dx > 0) or ('w' in arms and dx < 0)
    vert = ('s' in arms and dy > 0) or ('n' in arms and dy < 0)
    if len(arms) == 2 and not ({'e', 'w'} == set(arms) or {'n', 's'} == set(arms)):
        # corner: cut the outer corner of the centre box
        ox = -hw if 'e' in arms else hw
        oy = -hh if 's' in arms else hh
        if (dx * ox > 0 or dx == ox) and (dy * oy > 0 or dy == oy):
            ux = (dx - ox * 0) / hw
            uy = (dy - oy * 0) / hh
            return ux * ux + uy * uy <= 1.15
    return True


def path_tile(arms):
    r = ground('grass')
    for y in range(H):
        for x in range(W):
            if rounded_band(x, y, arms, 7, 6):
                r.set(x, y, OLIVE)
    for (x, y) in scatter(71, 40):
        if r.get(x, y) == OLIVE:
            r.set(x, y, SILVER if (x + y) % 3 else GREY)
    # darker rim where path meets grass
    rim = []
    for y in range(H):
        for x in range(W):
            if r.get(x, y) in (OLIVE, SILVER, GREY):
                for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    v = r.get(x + a, y + b)
                    if v in (GREEN, LIME):
                        rim.append((x, y))
                        break
    for x, y in rim:
        r.set(x, y, GREY)
    return r


def river_tile(arms, bridge=False):
    r = ground('grass')
    w = ground('water')
    for y in range(H):
        for x in range(W):
            if rounded_band(x, y, arms, 9, 7):
                r.set(x, y, w.get(x, y))
    r.outline(OLIVE, {BLUE, CYAN, NAVY}, GREEN)
    r.outline(OLIVE, {BLUE, CYAN, NAVY}, LIME)
    if bridge:
        if 'e' in arms:          # river runs east-west, bridge north-south
            r.rect(12, 0, 26, 28, ORANGE)
            for y in range(0, H, 3):
                r.hline(12, 26, y, RED)
            r.vline(12, 0, 28, RED)
            r.vline(26, 0, 28, RED)
            for x in (11, 27):
                r.vline(x, 0, 28, BLACK)
            for y in (5, 23):
                r.rect(10, y, 11, y + 1, RED)
                r.rect(27, y, 28, y + 1, RED)
        else:                    # river runs north-south, bridge east-west
            r.rect(0, 8, 38, 20, ORANGE)
            for x in range(0, W, 3):
                r.vline(x, 8, 20, RED)
            r.hline(0, 38, 8, RED)
            r.hline(0, 38, 20, RED)
            r.hline(0, 38, 7, BLACK)
            r.hline(0, 38, 21, BLACK)
            for x in (8, 30):
                r.rect(x, 5, x + 1, 7, RED)
                r.rect(x, 21, x + 1, 23, RED)
    return r


def lake_tile(left, top, right, bottom):
    """Water inside the shore lines x=14 (left), y=10 (top), x=24 (right),
    y=18 (bottom) for the sides that are given; corners are rounded."""
    r = ground('grass')
    w = ground('water')
    R = 9.0

    def inside(x, y):
        x0 = 14 if left else -100
        x1 = 24 if right else 200
        y0 = 10 if top else -100
        y1 = 18 if bottom else 200
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        for (cxx, cyy, sx, sy) in ((x0 + R, y0 + R, -1, -1),
                                   (x1 - R, y0 + R, 1, -1),
                                   (x0 + R, y1 - R, -1, 1),
                                   (x1 - R, y1 - R, 1, 1)):
            if (x - cxx) * sx > 0 and (y - cyy) * sy > 0:
                if (x - cxx) ** 2 + (y - cyy) ** 2 > R * R:
                    return False
        return True

    for y in range(H):
        for x in range(W):
            if inside(x, y):
                r.set(x, y, w.get(x, y))
    r.outline(OLIVE, {BLUE, CYAN, NAVY}, GREEN)
    r.outline(OLIVE, {BLUE, CYAN, NAVY}, LIME)
    return r


def fence_tile(arms, gate=False):
    r = ground('grass')
    lay = Raster(W, H, NONE)
    cx, cy = 19, 14
    # rails
    if 'e' in arms or 'w' in arms:
        x0 = 0 if 'w' in arms else cx
        x1 = W - 1 if 'e' in arms else cx
        for y in (cy - 4, cy + 1):
            lay.rect(x0, y, x1, y + 1, WHITE)
    if 'n' in arms or 's' in arms:
        y0 = 0 if 'n' in arms else cy
        y1 = H - 1 if 's' in arms else cy
        lay.rect(cx - 1, y0, cx + 1, y1, SILVER)
        lay.vline(cx - 1, y0, y1, WHITE)
    # pickets
    def picket(x):
        lay.rect(x, cy - 7, x + 2, cy + 5, WHITE)
        lay.set(x, cy - 7, NONE)
        lay.set(x + 2, cy - 7, NONE)
        lay.vline(x + 2, cy - 6, cy + 5, SILVER)

    if 'e' in arms or 'w' in arms:
        for x in range(2, W, 6):
            if (x >= cx - 1 and 'e' in arms) or (x <= cx - 1 and 'w' in arms):
                if gate and 9 <= x <= 27:
                    continue
                picket(x)
    if 'n' in arms or 's' in arms:
        for y in range(1, H, 7):
            if (y >= cy and 's' in arms) or (y <= cy and 'n' in arms):
                lay.rect(cx - 2, y, cx + 2, y + 3, WHITE)
                lay.hline(cx - 2, cx + 2, y + 3, SILVER)
    picket(cx - 1)
    if gate:
        lay.rect(9, cy - 6, 29, cy + 5, NONE)
        lay.rect(8, cy - 9, 10, cy + 5, SILVER)
        lay.rect(28, cy - 9, 30, cy + 5, SILVER)
        lay.rect(8, cy - 10, 10, cy - 10, WHITE)
        lay.rect(28, cy - 10, 30, cy - 10, WHITE)
        for x in range(12, 27, 3):
            lay.rect(x, cy - 5, x + 1, cy + 4, ORANGE)
        lay.rect(11, cy - 4, 27, cy - 3, RED)
        lay.rect(11, cy + 1, 27, cy + 2, RED)
        lay.line(12, cy + 2, 26, cy - 3, RED)
    lay.outline(BLACK, ALL, NONE)
    r.blit(lay, 0, 0, NONE)
    return r


# ======================================================================
# walls (tile)
# ======================================================================
def brick_wall(r):
    r.fill(SILVER)
    for row in range(0, 6):
        y = row * 5 - 1
        off = 0 if row % 2 == 0 else 6
        for bx in range(-13, W + 13, 13):
            x = bx + off
            r.rect(x, y + 1, x + 11, y + 4, RED, True)
            r.hline(x, x + 10, y + 1, PINK, True)
    # make the pattern repeat every cell: 29 rows = brick rows of 5 minus one
    for y in (28,):
        r.hline(0, W - 1, y, SILVER)


def stone_wall(r):
    r.fill(GREY)
    rows = [(0, 7), (7, 7), (14, 8), (22, 7)]
    starts = [[0, 12, 24], [6, 19, 31], [3, 15, 27], [9, 21, 33]]
    for (y, h), xs in zip(rows, starts):
        for i, x in enumerate(xs):
            wdt = 11
            r.rect(x + 1, y + 1, x + wdt - 1, y + h - 1, SILVER, True)
            r.hline(x + 1, x + wdt - 2, y + 1, WHITE, True)
            r.set(x + wdt - 1, y + h - 1, GREY, True)


def wood_wall(r):
    r.fill(ORANGE)
    x = 0
    for i, wdt in enumerate((7, 6, 7, 6, 7, 6)):
        r.vline(x, 0, H - 1, RED)
        r.vline(x + 1, 0, H - 1, YELLOW)
        r.vline(x + wdt - 1, 0, H - 1, PLUM)
        ky = (i * 11 + 4) % (H - 4)
        r.set(x + 3, ky, RED)
        r.set(x + 3, ky + 1, RED)
        r.set(x + 4, (ky + 14) % H, RED)
        x += wdt
    for (px, py) in ((3, 3), (16, 3), (29, 3), (9, 24), (22, 24), (35, 24)):
        r.set(px, py, GREY)


def hedge(r):
    r.fill(GREEN)
    for (x, y) in scatter(91, 60):
        r.ellipse(x, y, 2.2, 1.8, LIME, True)
    for (x, y) in scatter(92, 40):
        r.set(x, y, BLACK, True)
    for (x, y) in scatter(93, 50):
        r.set(x, y, GREEN, True)


def wall_item(fn):
    r = Raster()
    fn(r)
    return r


def battlements():
    r = ground('black')
    stone = wall_item(stone_wall)
    for y in range(H):
        for x in range(W):
            merlon = (x % 13) < 8
            if y >= 12 or (merlon and y >= 2):
                r.set(x, y, stone.get(x, y))
    # shade the crenels
    for x in range(W):
        if (x % 13) >= 8:
            r.set(x, 12, BLACK)
            r.set(x, 13, GREY)
    # sky behind
    for y in range(H):
        for x in range(W):
            if r.get(x, y) == BLACK and y < 12 and not ((x % 13) >= 8 and y == 12):
                r.set(x, y, CYAN)
    return r


def low_stone_wall():
    r = ground('grass')
    st = wall_item(stone_wall)
    for y in range(8, 22):
        for x in range(W):
            r.set(x, y, st.get(x, (y + 6) % H))
    r.hline(0, W - 1, 7, BLACK)
    r.hline(0, W - 1, 22, BLACK)
    r.hline(0, W - 1, 23, GREEN)
    return r


def castle_gate():
    r = wall_item(stone_wall)
    r.rect(9, 10, 29, 28, BLACK)
    r.ellipse(19, 12, 10.5, 8, BLACK)
    for x in range(11, 29, 3):
        r.vline(x, 5, 28, GREY)
    for y in range(8, 29, 4):
        r.hline(9, 29, y, GREY)
    r.ellipse_outline(19, 12, 11.5, 9, WHITE)
    for y in range(12, 29):
        r.set(8, y, WHITE)
        r.set(30, y, WHITE)
    return r


def castle_window():
    r = wall_item(stone_wall)
    r.rect(16, 6, 22, 24, BLACK)
    r.ellipse(19, 7, 3.5, 3, BLACK)
    r.rect(18, 8, 20, 22, NAVY)
    r.vline(15, 7, 25, WHITE)
    r.hline(15, 23, 25, WHITE)
    return r


# ======================================================================
# houses
# ======================================================================
SKY = CYAN


def roof_tiles(r, x0, x1, y0=0):
    for y in range(y0, H):
        for x in range(x0, x1 + 1):
            r.set(x, y, RED)
    for y in range(y0 + 2, H, 4):
        for x in range(W):
            if r.get(x, y) == RED:
                r.set(x, y, PLUM)
    for j, y in enumerate(range(y0, H, 4)):
        for x in range((j % 2) * 4, W, 8):
            for k in range(4):
                if r.get(x, y + k) == RED:
                    r.set(x, y + k, PLUM)


def roof(kind):
    r = Raster()
    r.fill(SKY)
    if kind in ('middle', 'chimney'):
        roof_tiles(r, 0, W - 1)
    elif kind == 'left':
        for y in range(H):
            xs = int(W - 1 - y * (W - 1) / (H - 1))
            for x in range(xs, W):
                r.set(x, y, RED)
        _roof_pattern(r)
        r.line(W - 1, 0, 0, H - 1, BLACK)
        r.line(W - 1, 1, 1, H - 1, PINK)
    elif kind == 'right':
        for y in range(H):
            xs = int(y * (W - 1) / (H - 1))
            for x in range(0, xs + 1):
                r.set(x, y, RED)
        _roof_pattern(r)
        r.line(0, 0, W - 1, H - 1, BLACK)
        r.line(0, 1, W - 2, H - 1, PINK)
    elif kind == 'gable':
        for y in range(H):
            half = y * 19 / (H - 1)
            for x in range(int(19 - half), int(19 + half) + 1):
                r.set(x, y, RED)
        _roof_pattern(r)
        r.line(19, 0, 0, H - 1, BLACK)
        r.line(19, 0, W - 1, H - 1, BLACK)
        r.line(19, 1, 1, H - 1, PINK)
        r.rect(16, 14, 22, 21, YELLOW)
        r.frame(15, 13, 23, 22, BLACK)
        r.vline(19, 14, 21, BLACK)
        r.hline(16, 22, 17, BLACK)
    if kind == 'chimney':
        r.rect(24, 0, 31, 6, SKY)
        r.rect(25, 2, 30, 10, RED)
        r.rect(24, 1, 31, 2, GREY)
        for y in (4, 7):
            r.hline(25, 30, y, SILVER)
        r.frame(24, 1, 31, 10, BLACK)
        r.rect(25, 0, 30, 0, SKY)
        r.set(27, 0, SILVER)
        r.set(28, 0, SILVER)
    r.hline(0, W - 1, H - 1, BLACK)
    return r


def _roof_pattern(r):
    for y in range(H):
        for x in range(W):
            if r.get(x, y) == RED and (y % 4 == 2 or ((x + (y // 4) % 2 * 4) % 8 == 0)):
                r.set(x, y, PLUM)


def house_wall(r):
    r.fill(YELLOW)
    for (x, y) in scatter(101, 20):
        r.set(x, y, OLIVE, True)
    for (x, y) in scatter(102, 10):
        r.set(x, y, WHITE, True)


def window(r, x0, y0, x1, y1, frame=WHITE, glass=CYAN, light=False):
    r.rect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, BLACK)
    r.rect(x0, y0, x1, y1, frame)
    r.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, YELLOW if light else glass)
    mx, my = (x0 + x1) // 2, (y0 + y1) // 2
    r.vline(mx, y0, y1, frame)
    r.hline(x0, x1, my, frame)
    if not light:
        r.set(x0 + 2, y0 + 2, WHITE)
        r.set(mx + 2, y0 + 2, WHITE)


def house_wall_item(extra=None):
    r = wall_item(house_wall)
    if extra == 'window':
        window(r, 12, 6, 26, 20)
        r.rect(10, 21, 28, 22, RED)
        r.hline(10, 28, 23, BLACK)
    elif extra == 'door':
        r.rect(13, 6, 25, 28, BLACK)
        r.rect(14, 7, 24, 28, RED)
        r.ellipse(19, 8, 5.5, 2, RED)
        for x in (17, 21):
            r.vline(x, 9, 28, PLUM)
        r.set(22, 18, YELLOW)
        r.set(23, 18, YELLOW)
        r.rect(12, 28, 26, 28, GREY)
    elif extra == 'flowers':
        window(r, 12, 4, 26, 16)
        r.rect(10, 18, 28, 22, RED)
        r.frame(10, 18, 28, 22, BLACK)
        for i, x in enumerate(range(11, 28, 3)):
            r.vline(x, 16, 17, GREEN)
            r.disc(x, 15, 1, [PINK, WHITE, VIOLET][i % 3])
            r.set(x, 15, YELLOW)
    elif extra == 'shop':
        r.rect(0, 0, W - 1, 8, WHITE)
        for x in range(0, W, 8):
            r.rect(x, 0, x + 3, 8, RED)
        for x in range(0, W, 4):
            r.set(x + 1, 9, RED if (x // 4) % 2 == 0 else WHITE)
            r.set(x + 2, 9, RED if (x // 4) % 2 == 0 else WHITE)
        r.hline(0, W - 1, 10, BLACK)
        r.rect(3, 13, 35, 26, BLACK)
        r.rect(4, 14, 34, 25, CYAN)
        r.line(6, 24, 14, 16, WHITE)
        r.line(8, 24, 16, 16, WHITE)
        r.disc(24, 22, 2, ORANGE)
        r.disc(29, 22, 2, LIME)
        r.disc(26, 19, 2, PINK)
        r.hline(4, 34, 25, SILVER)
    return r


def cottage():
    r = ground('grass')
    r.rect(0, 0, W - 1, 5, CYAN)
    for y in range(0, 6):
        r.hline(0, W - 1, y, CYAN)
    lay = Raster(W, H, NONE)
    lay.rect(8, 14, 30, 26, YELLOW)
    lay.polygon([(4, 15), (19, 2), (35, 15)], RED)
    lay.hline(6, 32, 14, PLUM)
    lay.rect(26, 3, 29, 9, GREY)
    lay.rect(17, 18, 21, 26, RED)
    lay.set(20, 22, YELLOW)
    window(lay, 11, 17, 15, 21)
    window(lay, 23, 17, 27, 21)
    lay.outline(BLACK, ALL, NONE)
    r.blit(lay, 0, 0, NONE)
    r.set(27, 1, SILVER)
    r.set(28, 0, SILVER)
    return r


def tower_roof():
    r = Raster()
    r.fill(CYAN)
    lay = Raster(W, H, NONE)
    lay.polygon([(7, 29), (19, 2), (32, 29)], BLUE)
    lay.polygon([(7, 29), (19, 2), (15, 29)], NAVY)
    lay.vline(19, 0, 3, GREY)
    lay.polygon([(20, 0), (27, 2), (20, 4)], RED)
    for y in range(10, 29, 5):
        for x in range(W):
            if lay.get(x, y) in (BLUE, NAVY):
                lay.set(x, y, CYAN if lay.get(x, y) == BLUE else BLUE)
    lay.outline(BLACK, ALL, NONE)
    r.blit(lay, 0, 0, NONE)
    return r


def tower_wall():
    r = Raster()
    r.fill(CYAN)
    st = wall_item(stone_wall)
    for y in range(H):
        for x in range(9, 30):
            r.set(x, y, st.get(x, y))
    r.vline(8, 0, 28, BLACK)
    r.vline(30, 0, 28, BLACK)
    r.vline(9, 0, 28, GREY)
    r.vline(29, 0, 28, WHITE)
    r.rect(17, 8, 21, 20, BLACK)
    r.ellipse(19, 8, 2.5, 2, BLACK)
    r.rect(18, 9, 20, 19, YELLOW)
    return r


def tent():
    def d(l):
        l.polygon([(3, 27), (19, 3), (36, 27)], RED)
        l.polygon([(19, 3), (36, 27), (26, 27)], PLUM)
        l.polygon([(14, 27), (19, 13), (24, 27)], BLACK)
        l.line(19, 3, 19, 0, GREY)
        l.polygon([(20, 0), (25, 1), (20, 3)], YELLOW)
        l.line(7, 22, 3, 27, WHITE)
    r = obj('grass', d)
    return r


def barn():
    def d(l):
        l.polygon([(3, 12), (10, 3), (29, 3), (36, 12)], PLUM)
        l.rect(5, 12, 34, 27, RED)
        l.hline(3, 36, 12, BLACK)
        l.rect(12, 14, 27, 27, WHITE)
        l.rect(13, 15, 26, 27, RED)
        l.line(13, 15, 26, 27, WHITE)
        l.line(26, 15, 13, 27, WHITE)
        l.vline(19, 15, 27, WHITE)
        l.rect(16, 5, 23, 10, WHITE)
        l.rect(17, 6, 22, 9, BLACK)
        l.rect(18, 7, 21, 9, YELLOW)
        for y in range(13, 27, 3):
            for x in (6, 8, 30, 32):
                l.set(x, y, PLUM)
    return obj('grass', d)


# ======================================================================
# trees and flowers
# ======================================================================
def crown_blobs(l, cx, cy, rx, ry, c, light, dark, seed):
    l.ellipse(cx, cy, rx, ry, c)
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            if l.get(x, y) == c and (x - cx) / rx + (y - cy) / ry < 0.3 and (x + y) % 2 == 0:
                l.set(x, y, light)
    rnd = Rand(seed)
    for _ in range(8):
        x = cx + rnd.int(-int(rx) + 2, int(rx) - 2)
        y = cy + rnd.int(-int(ry) + 2, int(ry) - 2)
        l.ellipse(x, y, 2.2, 1.8, light if y < cy else dark)
    l.ellipse(cx - rx * 0.35, cy - ry * 0.4, rx * 0.35, ry * 0.3, light)


def tree(kind):
    def d(l):
        if kind == 'fir':
            l.rect(18, 24, 20, 28, RED)
            for i, (y, hw) in enumerate(((2, 0), (8, 6), (14, 9), (20, 12))):
                l.polygon([(19 - hw - 4, y + 6), (19, y - 4), (19 + hw + 5, y + 6)], GREEN)
            for y in range(H):
                for x in range(W):
                    if l.get(x, y) != GREEN:
                        continue
                    if x < 19 and (x + y) % 2 == 0:
                        l.set(x, y, LIME)
                    elif x >= 19 and (x + y) % 4 == 0 and y % 2 == 0:
                        l.set(x, y, LIME)
            for y0 in (13, 19, 25):
                for x in range(W):
                    if l.get(x, y0) in (GREEN, LIME):
                        l.set(x, y0, LIME)
        elif kind == 'palm':
            l.thick_line(20, 28, 18, 10, OLIVE, 1)
            for y in range(12, 28, 3):
                l.hline(17, 21, y, RED)
            for (ex, ey) in ((5, 12), (10, 4), (28, 4), (33, 12), (19, 2)):
                l.thick_line(19, 9, ex, ey, GREEN, 1)
                l.line(19, 8, ex, ey - 1, LIME)
            l.disc(17, 11, 1, RED)
            l.disc(21, 11, 1, RED)
        elif kind == 'birch':
            l.rect(17, 12, 20, 28, WHITE)
            for y in (15, 19, 23, 26):
                l.hline(17, 18, y, BLACK)
                l.hline(19, 20, y + 2, GREY)
            crown_blobs(l, 19, 9, 12, 8.5, LIME, YELLOW, GREEN, 5)
        elif kind == 'stump':
            l.rect(12, 14, 26, 25, RED)
            l.ellipse(19, 14, 7.5, 3, ORANGE)
            l.ellipse_outline(19, 14, 4, 1.5, RED)
            l.set(19, 14, RED)
            l.polygon([(10, 26), (13, 20), (14, 26)], RED)
            l.polygon([(24, 26), (25, 20), (29, 26)], RED)
            l.vline(16, 18, 24, PLUM)
            l.vline(22, 17, 23, PLUM)
        elif kind == 'bush':
            crown_blobs(l, 19, 18, 15, 9, GREEN, LIME, GREEN, 9)
            for (x, y) in ((12, 15), (22, 13), (27, 20), (16, 21)):
                l.set(x, y, PINK)
        else:
            l.rect(17, 17, 21, 28, RED)
            l.line(17, 28, 15, 28, RED)
            l.line(21, 28, 23, 28, RED)
            l.vline(18, 18, 27, PLUM)
            colour, light, dark = GREEN, LIME, GREEN
            if kind == 'autumn':
                colour, light, dark = ORANGE, YELLOW, RED
            crown_blobs(l, 19, 10, 15, 10, colour, light, dark, 3)
            if kind == 'apple':
                for (x, y) in ((10, 9), (16, 5), (24, 7), (28, 12), (14, 14), (21, 13), (7, 13)):
                    l.rect(x, y, x + 1, y + 1, RED)
                    l.set(x, y, PINK)
    r = obj('sand' if kind == 'palm' else 'grass', d)
    return r


def forest():
    r = ground('grass')
    r.fill(GREEN)
    spots = [(0, 0), (13, 2), (26, 0), (6, 10), (19, 13), (32, 10),
             (0, 20), (13, 23), (26, 20), (39, 0), (39, 20), (0, 29), (13, 31),
             (26, 29), (39, 29), (6, 39 - 29 - 29), (19, 13 - 29), (32, 10 - 29)]
    pts = []
    for (x, y) in spots:
        for dx in (-39, 0, 39):
            for dy in (-29, 0, 29):
                pts.append((x + dx, y + dy))
    pts.sort(key=lambda p: p[1])
    for (x, y) in pts:
        if -8 <= x <= 47 and -8 <= y <= 37:
            r.ellipse(x, y, 7.5, 6, BLACK)
            r.ellipse(x, y, 6.5, 5, GREEN)
            r.ellipse(x - 2, y - 2, 3, 2, LIME)
            r.set(x + 2, y + 1, LIME)
    return r


def flowers(kind):
    def d(l):
        if kind == 'tulips':
            for i, x in enumerate((8, 15, 22, 29)):
                top = 10 + (i % 2) * 3
                l.vline(x + 1, top + 4, 27, GREEN)
                l.polygon([(x + 1, 27), (x - 2, 21), (x + 1, 23)], LIME)
                c = [RED, YELLOW, PINK, RED][i]
                l.rect(x - 1, top, x + 3, top + 4, c)
                l.set(x + 1, top, NONE)
                l.set(x - 1, top, c)
                l.set(x + 3, top, c)
                l.set(x, top - 1, c)
                l.set(x + 2, top - 1, c)
        elif kind == 'sunflower':
            l.vline(19, 12, 28, GREEN)
            l.vline(20, 12, 28, GREEN)
            l.ellipse(14, 20, 4, 2, LIME)
            l.ellipse(25, 23, 4, 2, LIME)
            for a in range(12):
                t = a * math.pi / 6
                l.disc(round(19.5 + 7 * math.cos(t)), round(8 + 6 * math.sin(t)), 2, YELLOW)
            l.ellipse(19.5, 8, 5, 4, RED)
            l.ellipse(19.5, 8, 3.5, 3, PLUM)
            l.set(18, 7, ORANGE)
            l.set(21, 9, ORANGE)
        elif kind == 'bluebells':
            for i, x in enumerate((7, 14, 21, 28, 33)):
                top = 7 + (i * 5) % 7
                l.line(x, 27, x + 2, top, LIME)
                for k in range(3):
                    yy = top + 2 + k * 4
                    l.rect(x + 3, yy, x + 4, yy + 2, BLUE if k % 2 else VIOLET)
                    l.set(x + 5, yy + 2, BLUE)
        elif kind == 'bed':
            l.rect(2, 14, 36, 27, RED)
            l.rect(3, 14, 35, 26, OLIVE)
            for k in range(14):
                x, y = 5 + (k * 7) % 30, 9 + (k * 5) % 14
                c = [PINK, YELLOW, WHITE, VIOLET, RED][k % 5]
                l.vline(x, y + 2, min(y + 6, 25), GREEN)
                l.disc(x, y, 1, c)
                l.set(x, y, YELLOW if c != YELLOW else ORANGE)
    return obj('grass', d, outline=kind != 'bluebells')


def daisies():
    r = ground('grass')
    for (x, y) in ((5, 5), (17, 10), (30, 4), (9, 19), (25, 22), (34, 16), (16, 26), (2, 12)):
        for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            r.set(x + a, y + b, WHITE, True)
        r.set(x, y, YELLOW, True)
    return r


def meadow():
    r = ground('grass')
    for (x, y) in scatter(111, 40):
        r.line(x, y, x + 1, y - 3, LIME, True)
        r.set(x - 1, y, GREEN, True)
    for (x, y) in scatter(112, 7):
        r.set(x, y, YELLOW, True)
        r.set(x, y - 1, YELLOW, True)
    for (x, y) in scatter(113, 5):
        r.set(x, y, PINK, True)
    return r


def ploughed():
    r = Raster()
    r.fill(RED)
    for y in range(0, H):
        if y % 4 == 3:
            r.hline(0, W - 1, y, PLUM)
    for (x, y) in scatter(121, 40):
        if y % 4 == 1:
            r.set(x, y, ORANGE, True)
    for k, x in enumerate(range(2, W, 6)):
        for y in range(1, H, 8):
            yy = y + (k % 2) * 4
            r.set(x, yy, LIME, True)
            r.set(x - 1, yy - 1, LIME, True)
            r.set(x + 1, yy - 1, GREEN, True)
    return r


def paving():
    r = Raster()
    r.fill(GREY)
    rows = [(0, 6), (6, 5), (11, 6), (17, 6), (23, 6)]
    for j, (y, h) in enumerate(rows):
        off = (j * 4) % 13
        x = off - 13
        k = 0
        while x < W + 13:
            wd = 7 if (j + k) % 2 else 6
            r.rect(x + 1, y + 1, x + wd - 1, y + h - 1, SILVER, True)
            r.hline(x + 2, x + wd - 2, y + 1, WHITE, True)
            for (cx, cy) in ((x + 1, y + 1), (x + wd - 1, y + 1),
                             (x + 1, y + h - 1), (x + wd - 1, y + h - 1)):
                r.set(cx, cy, GREY, True)
            x += wd
            k += 1
    return r


def mushroom():
    def d(l):
        l.ellipse(19, 13, 13, 8, RED)
        l.rect(5, 15, 33, 22, NONE)
        l.rect(15, 15, 23, 27, WHITE)
        l.vline(22, 16, 27, SILVER)
        l.hline(15, 23, 15, SILVER)
        l.hline(7, 31, 14, PLUM)
        for (x, y) in ((11, 9), (19, 7), (26, 10), (15, 12), (23, 12)):
            l.rect(x, y, x + 2, y + 1, WHITE)
    return obj('grass', d)


def cactus():
    def d(l):
        l.rect(16, 3, 22, 27, GREEN)
        l.ellipse(19, 4, 3.5, 2.5, GREEN)
        l.rect(8, 10, 11, 17, GREEN)
        l.rect(8, 16, 16, 19, GREEN)
        l.rect(27, 7, 30, 15, GREEN)
        l.rect(22, 14, 30, 17, GREEN)
        l.vline(18, 4, 26, LIME)
        l.vline(9, 11, 16, LIME)
        l.vline(28, 8, 14, LIME)
        for y in range(6, 26, 4):
            l.set(15, y, WHITE)
            l.set(23, y + 2, WHITE)
        l.disc(19, 1, 1, PINK)
    return obj('sand', d)


def lily():
    r = ground('water')
    for (cx, cy, rr) in ((12, 10, 7), (28, 19, 6)):
        r.ellipse(cx, cy, rr + 1, rr * 0.6 + 1, BLACK)
        r.ellipse(cx, cy, rr, rr * 0.6, GREEN)
        r.polygon([(cx, cy), (cx + rr + 1, cy - 2), (cx + rr + 1, cy + 1)], BLUE)
        r.line(cx - rr + 2, cy, cx, cy, LIME)
    r.disc(12, 8, 2, PINK)
    r.disc(12, 7, 1, WHITE)
    r.set(12, 8, YELLOW)
    return r


def stepping_stones():
    r = ground('water')
    for (x, y) in ((5, 14), (19, 14), (33, 14), (12, 5), (26, 23)):
        r.ellipse(x, y + 1, 5.5, 3.5, NAVY)
        r.ellipse(x, y, 5, 3, GREY)
        r.ellipse(x - 1, y - 1, 3, 1.5, SILVER)
    return r


# ======================================================================
# inside the house (on the wooden floor)
# ======================================================================
def indoor(name):
    def d(l):
        if name == 'table':
            l.rect(5, 10, 33, 13, RED)
            l.hline(5, 33, 10, ORANGE)
            l.rect(7, 14, 9, 27, RED)
            l.rect(29, 14, 31, 27, RED)
            l.rect(13, 14, 14, 23, PLUM)
            l.rect(24, 14, 25, 23, PLUM)
            l.rect(11, 6, 14, 9, WHITE)
            l.rect(20, 7, 27, 9, LIME)
            l.set(22, 7, RED)
        elif name == 'chair':
            # seen from the side and a little from the front
            l.rect(11, 1, 15, 18, RED)           # back rest
            l.rect(12, 3, 14, 15, PLUM)
            l.hline(12, 14, 8, RED)
            l.polygon([(11, 16), (28, 16), (30, 20), (11, 20)], RED)   # seat
            l.hline(12, 28, 16, PINK)
            l.hline(11, 30, 20, RED)
            l.rect(11, 21, 12, 27, RED)
            l.rect(28, 21, 29, 27, RED)
            l.rect(16, 21, 17, 25, PLUM)
            l.rect(24, 21, 25, 25, PLUM)
        elif name == 'bed':
            l.rect(2, 8, 5, 27, RED)
            l.rect(33, 14, 36, 27, RED)
            l.rect(5, 15, 33, 23, WHITE)
            l.rect(13, 13, 33, 23, BLUE)
            l.dither(14, 14, 32, 22, CYAN, 2)
            l.ellipse(9.5, 13, 4, 2.5, WHITE)
            l.hline(5, 33, 24, RED)
        elif name == 'lamp':
            l.polygon([(11, 13), (15, 2), (24, 2), (28, 13)], YELLOW)
            l.polygon([(22, 2), (24, 2), (28, 13), (25, 13)], ORANGE)
            l.rect(18, 14, 20, 24, GREY)
            l.rect(13, 25, 25, 27, GREY)
            l.hline(13, 25, 25, SILVER)
        elif name == 'bookshelf':
            l.rect(3, 1, 35, 27, RED)
            for y0 in (3, 12, 21):
                l.rect(5, y0, 33, y0 + 6, PLUM)
                x = 6
                k = 0
                while x < 32:
                    wdt = 2 + (k * 7) % 3
                    hgt = 5 + (k % 2)
                    c = [BLUE, GREEN, YELLOW, VIOLET, RED, CYAN, WHITE][k % 7]
                    if c == RED:
                        c = PINK
                    l.rect(x, y0 + 6 - hgt + 1, min(x + wdt - 1, 32), y0 + 6, c)
                    x += wdt + (1 if k % 4 == 3 else 0)
                    k += 1
        elif name == 'clock':
            l.rect(13, 2, 25, 27, RED)
            l.ellipse(19, 8, 5.5, 5.5, WHITE)
            l.ellipse_outline(19, 8, 5.5, 5.5, YELLOW)
            l.vline(19, 4, 8, BLACK)
            l.hline(19, 22, 8, BLACK)
            l.rect(16, 15, 22, 25, PLUM)
            l.vline(19, 15, 21, YELLOW)
            l.disc(19, 22, 2, YELLOW)
        elif name == 'teapot':
            l.ellipse(15, 18, 8, 7, BLUE)
            l.rect(7, 23, 23, 25, BLUE)
            l.ellipse(15, 10, 3, 1.5, BLUE)
            l.disc(15, 8, 1, CYAN)
            l.line(22, 15, 27, 11, BLUE)
            l.line(22, 16, 27, 12, BLUE)
            l.ellipse_outline(6, 18, 2.5, 4, BLUE)
            l.set(12, 15, WHITE)
            l.set(13, 14, WHITE)
            l.rect(27, 19, 34, 25, WHITE)
            l.ellipse_outline(35, 22, 1.5, 2, WHITE)
            l.hline(27, 34, 19, ORANGE)
        elif name == 'computer':
            l.rect(7, 2, 31, 19, SILVER)
            l.rect(9, 4, 29, 17, NAVY)
            l.rect(11, 6, 15, 7, LIME)
            l.rect(11, 9, 22, 10, LIME)
            l.rect(11, 12, 18, 13, LIME)
            l.rect(19, 12, 20, 13, WHITE)
            l.rect(16, 20, 22, 22, SILVER)
            l.rect(5, 23, 33, 27, SILVER)
            for x in range(7, 32, 3):
                l.hline(x, x + 1, 25, GREY)
        elif name == 'pot plant':
            l.polygon([(12, 18), (27, 18), (24, 28), (15, 28)], ORANGE)
            l.rect(11, 17, 28, 19, RED)
            for (ex, ey) in ((10, 5), (19, 1), (28, 5), (14, 10), (25, 11), (7, 13), (32, 13)):
                l.thick_line(19, 16, ex, ey, GREEN, 1)
                l.set(ex, ey, LIME)
        elif name == 'sofa':
            l.rect(4, 9, 34, 20, RED)
            l.rect(2, 13, 7, 25, PINK)
            l.rect(31, 13, 36, 25, PINK)
            l.rect(7, 17, 31, 23, PINK)
            l.vline(19, 17, 23, RED)
            l.vline(19, 10, 16, PLUM)
            l.rect(4, 26, 5, 27, PLUM)
            l.rect(33, 26, 34, 27, PLUM)
        elif name == 'fireplace':
            l.rect(3, 3, 35, 27, SILVER)
            l.rect(1, 2, 37, 5, GREY)
            l.rect(9, 10, 29, 27, BLACK)
            for (x, y) in ((5, 8), (31, 8), (5, 16), (31, 16), (5, 23), (31, 23)):
                l.hline(x, x + 2, y, GREY)
            l.polygon([(11, 27), (14, 15), (17, 21), (19, 11), (22, 20), (25, 14), (27, 27)], ORANGE)
            l.polygon([(14, 27), (16, 21), (19, 17), (22, 22), (24, 27)], YELLOW)
            l.rect(11, 25, 27, 27, RED)
        elif name == 'wardrobe':
            l.rect(7, 1, 31, 27, RED)
            l.vline(19, 2, 25, BLACK)
            l.rect(9, 3, 17, 24, ORANGE)
            l.rect(21, 3, 29, 24, ORANGE)
            l.set(17, 14, YELLOW)
            l.set(21, 14, YELLOW)
            l.rect(8, 26, 9, 27, PLUM)
            l.rect(29, 26, 30, 27, PLUM)
        elif name == 'chest':
            l.rect(6, 12, 32, 26, RED)
            l.ellipse(19, 12, 13, 5, RED)
            l.rect(6, 12, 32, 12, NONE)
            l.hline(6, 32, 12, PLUM)
            l.rect(6, 12, 32, 13, PLUM)
            for x in (10, 27):
                l.rect(x, 8, x + 1, 26, YELLOW)
            l.rect(17, 12, 21, 17, YELLOW)
            l.set(19, 15, BLACK)
            l.set(11, 20, ORANGE)
    return obj('floor', d)


def carpet():
    r = Raster()
    r.fill(RED)
    for y in range(H):
        for x in range(W):
            u = min(abs(x - c) for c in (6, 19, 32, 45, -7))
            v = min(abs(y - c) for c in (7, 21, 36, -8))
            d = u + v
            if d == 4:
                r.set(x, y, YELLOW)
            elif d <= 1:
                r.set(x, y, ORANGE)
            elif d == 6:
                r.set(x, y, PLUM)
    return r


# ======================================================================
# things outside, toys and food (on grass)
# ======================================================================
def outdoor(name):
    def d(l):
        if name == 'bench':
            l.rect(4, 8, 34, 10, ORANGE)
            l.rect(4, 12, 34, 14, ORANGE)
            l.rect(3, 17, 35, 19, ORANGE)
            l.hline(3, 35, 19, RED)
            l.rect(7, 8, 8, 27, GREY)
            l.rect(30, 8, 31, 27, GREY)
            l.rect(5, 20, 6, 27, GREY)
            l.rect(32, 20, 33, 27, GREY)
        elif name == 'street lamp':
            l.rect(18, 8, 20, 26, GREY)
            l.rect(15, 26, 23, 27, GREY)
            l.polygon([(13, 7), (16, 1), (23, 1), (26, 7)], NAVY)
            l.rect(15, 3, 23, 6, YELLOW)
            l.vline(19, 3, 6, ORANGE)
            l.hline(12, 26, 7, GREY)
        elif name == 'letter box':
            l.rect(18, 14, 20, 27, GREY)
            l.rect(10, 4, 28, 14, RED)
            l.ellipse(19, 4, 9, 3, RED)
            l.rect(13, 7, 25, 8, BLACK)
            l.rect(29, 2, 29, 9, YELLOW)
            l.rect(30, 2, 32, 4, YELLOW)
            l.rect(14, 10, 17, 12, YELLOW)
        elif name == 'well':
            l.rect(7, 17, 31, 27, GREY)
            for y in (19, 23):
                for x in range(7 + (y % 4) * 2, 31, 6):
                    l.vline(x, y, y + 3, SILVER)
            l.hline(7, 31, 17, SILVER)
            l.ellipse(19, 17, 12, 2.5, GREY)
            l.ellipse(19, 17, 10, 1.5, NAVY)
            l.rect(8, 4, 9, 16, RED)
            l.rect(29, 4, 30, 16, RED)
            l.polygon([(4, 6), (19, 0), (34, 6)], RED)
            l.hline(9, 29, 8, OLIVE)
            l.vline(19, 8, 13, OLIVE)
            l.rect(17, 13, 21, 16, SILVER)
        elif name == 'signpost':
            l.rect(18, 6, 20, 27, RED)
            l.polygon([(21, 4), (33, 4), (37, 7), (33, 10), (21, 10)], ORANGE)
            l.polygon([(17, 11), (5, 11), (1, 14), (5, 17), (17, 17)], ORANGE)
            for x in range(24, 32, 2):
                l.set(x, 7, RED)
            for x in range(7, 15, 2):
                l.set(x, 14, RED)
        elif name == 'ball':
            l.disc(19, 16, 10, WHITE)
            for t in range(0, 360, 5):
                a = math.radians(t)
                l.set(round(19 + 10 * math.cos(a)), round(16 + 10 * math.sin(a)), WHITE)
            l.polygon([(9, 16), (19, 6), (19, 16)], RED)
            l.polygon([(19, 16), (29, 16), (19, 26)], RED)
            l.polygon([(19, 6), (29, 16), (19, 16)], BLUE)
            l.polygon([(9, 16), (19, 26), (19, 16)], YELLOW)
            for y in range(H):
                for x in range(W):
                    if (x - 19) ** 2 + (y - 16) ** 2 > 10.4 ** 2:
                        l.set(x, y, NONE)
            l.rect(13, 10, 14, 11, WHITE)
        elif name == 'kite':
            l.polygon([(19, 1), (29, 9), (19, 21), (9, 9)], RED)
            l.polygon([(19, 1), (29, 9), (19, 9)], YELLOW)
            l.polygon([(9, 9), (19, 9), (19, 21)], YELLOW)
            l.line(19, 21, 16, 25, WHITE)
            l.line(16, 25, 21, 28, WHITE)
            for (x, y) in ((16, 24), (19, 27)):
                l.set(x, y, BLUE)
                l.set(x + 1, y, BLUE)
        elif name == 'balloon':
            l.ellipse(19, 10, 8, 9.5, RED)
            l.ellipse(16, 6, 2, 3, PINK)
            l.rect(18, 19, 20, 20, RED)
            l.line(19, 21, 17, 24, WHITE)
            l.line(17, 24, 20, 28, WHITE)
        elif name == 'present':
            l.rect(8, 11, 30, 27, BLUE)
            l.rect(6, 8, 32, 12, BLUE)
            l.rect(17, 8, 21, 27, YELLOW)
            l.hline(6, 32, 12, NAVY)
            l.ellipse(14, 5, 4, 3, YELLOW)
            l.ellipse(24, 5, 4, 3, YELLOW)
            l.ellipse(14, 5, 2, 1, NONE)
            l.ellipse(24, 5, 2, 1, NONE)
            l.rect(18, 5, 20, 7, ORANGE)
        elif name == 'key':
            l.ellipse(11, 14, 7, 7, YELLOW)
            l.ellipse(11, 14, 3, 3, NONE)
            l.rect(17, 12, 34, 15, YELLOW)
            l.rect(27, 16, 29, 20, YELLOW)
            l.rect(32, 16, 34, 21, YELLOW)
            l.hline(17, 34, 15, ORANGE)
            l.set(8, 10, WHITE)
        elif name == 'apple':
            l.ellipse(15, 16, 8, 9, RED)
            l.ellipse(23, 16, 8, 9, RED)
            l.rect(17, 6, 21, 7, NONE)
            l.ellipse(14, 12, 2, 3, PINK)
            l.line(19, 8, 21, 3, RED)
            l.ellipse(25, 4, 4, 1.5, LIME)
        elif name == 'cake':
            l.rect(7, 14, 31, 26, PINK)
            l.rect(7, 14, 31, 17, WHITE)
            for x in range(8, 31, 4):
                l.rect(x, 18, x + 1, 19, WHITE)
            l.rect(7, 21, 31, 22, RED)
            l.ellipse(19, 14, 12, 2, WHITE)
            for x in (13, 19, 25):
                l.rect(x, 7, x + 1, 12, [YELLOW, CYAN, LIME][(x // 6) % 3])
                l.set(x, 5, ORANGE)
                l.set(x, 6, YELLOW)
                l.set(x + 1, 6, YELLOW)
            l.rect(5, 26, 33, 27, SILVER)
        elif name == 'ice cream':
            l.polygon([(12, 13), (27, 13), (19, 28)], ORANGE)
            for k in range(-3, 5):
                l.line(12 + k * 4, 13, 19 + k * 2, 28, RED)
            l.disc(15, 10, 4, PINK)
            l.disc(24, 10, 4, WHITE)
            l.disc(19, 5, 4, LIME)
            l.set(19, 1, RED)
            l.set(19, 0, GREEN)
            l.set(14, 8, WHITE)
            for y in range(H):
                for x in range(W):
                    if y >= 13 and not (x - 12 >= (y - 13) * 7 / 15 - 0.5 and 27 - x >= (y - 13) * 8 / 15 - 0.5):
                        l.set(x, y, NONE)
        elif name == 'star':
            pts = []
            for i in range(10):
                a = -math.pi / 2 + i * math.pi / 5
                rr = 13 if i % 2 == 0 else 5.5
                pts.append((19.5 + rr * math.cos(a) * 1.05, 15 + rr * math.sin(a)))
            l.polygon(pts, YELLOW)
            l.set(17, 9, WHITE)
            l.set(16, 11, WHITE)
            for y in range(H):
                for x in range(W):
                    if l.get(x, y) == YELLOW and x > 21 and y > 16:
                        l.set(x, y, ORANGE)
        elif name == 'heart':
            l.ellipse(13, 10, 7, 6.5, RED)
            l.ellipse(25, 10, 7, 6.5, RED)
            l.polygon([(6, 12), (32, 12), (19, 27)], RED)
            l.ellipse(12, 8, 2.5, 2, PINK)
            l.set(11, 7, WHITE)
    return obj('grass', d)


# ======================================================================
# animals
# ======================================================================
def eye(l, x, y):
    l.set(x, y, BLACK)


def animal(name):
    ground_name = 'grass'
    if name in ('duck', 'fish'):
        ground_name = 'water'

    def d(l):
        if name == 'cat':
            l.ellipse(16, 19, 10, 6, GREY)
            l.ellipse(27, 11, 6, 5.5, GREY)
            l.polygon([(22, 8), (23, 2), (26, 6)], GREY)
            l.polygon([(28, 6), (32, 2), (32, 8)], GREY)
            l.rect(8, 22, 10, 27, GREY)
            l.rect(20, 22, 22, 27, GREY)
            l.thick_line(6, 18, 3, 8, GREY, 1)
            l.ellipse(27, 14, 2.5, 1.5, SILVER)
            for (x, y) in ((14, 16), (18, 18), (11, 19)):
                l.hline(x, x + 2, y, SILVER)
            for x in (25, 29):
                l.rect(x - 1, 10, x, 11, LIME)
                l.set(x, 11, BLACK)
            l.set(27, 13, PINK)
            l.hline(31, 33, 13, SILVER)
            l.hline(31, 33, 15, SILVER)
        elif name == 'dog':
            l.ellipse(16, 18, 10, 6, ORANGE)
            l.ellipse(28, 11, 6, 5.5, ORANGE)
            l.ellipse(33, 14, 4, 3, YELLOW)
            l.set(36, 13, BLACK)
            l.ellipse(24, 13, 2, 5, RED)
            l.rect(8, 21, 10, 27, ORANGE)
            l.rect(20, 21, 22, 27, ORANGE)
            l.thick_line(6, 16, 2, 9, ORANGE, 1)
            eye(l, 29, 9)
            l.rect(21, 16, 23, 17, RED)
            l.ellipse(13, 16, 3, 2, WHITE)
        elif name == 'rabbit':
            l.ellipse(16, 20, 9, 7, WHITE)
            l.ellipse(26, 15, 5, 5, WHITE)
            l.ellipse(22, 6, 1.8, 6, WHITE)
            l.ellipse(27, 5, 1.8, 6, WHITE)
            l.vline(22, 3, 9, PINK)
            l.vline(27, 2, 8, PINK)
            l.disc(7, 18, 2, WHITE)
            l.ellipse(20, 26, 4, 1.5, WHITE)
            eye(l, 28, 14)
            l.set(31, 16, PINK)
            l.ellipse(12, 20, 3, 3, SILVER)
        elif name == 'mouse':
            l.ellipse(18, 20, 9, 6, GREY)
            l.polygon([(25, 16), (35, 20), (25, 24)], GREY)
            l.disc(22, 13, 4, GREY)
            l.disc(22, 13, 2, PINK)
            l.set(35, 20, PINK)
            eye(l, 30, 19)
            l.line(9, 22, 2, 18, PINK)
            l.line(2, 18, 1, 12, PINK)
            l.ellipse(16, 18, 4, 2, SILVER)
        elif name == 'bird':
            l.ellipse(18, 15, 9, 7, BLUE)
            l.ellipse(19, 18, 6, 4, CYAN)
            l.disc(26, 9, 5, BLUE)
            l.polygon([(30, 8), (36, 10), (30, 11)], ORANGE)
            l.polygon([(10, 12), (2, 8), (5, 16)], NAVY)
            l.polygon([(12, 12), (20, 10), (17, 17)], NAVY)
            eye(l, 27, 8)
            l.vline(16, 22, 27, ORANGE)
            l.vline(21, 22, 27, ORANGE)
            l.hline(14, 18, 27, ORANGE)
            l.hline(19, 23, 27, ORANGE)
        elif name == 'owl':
            l.ellipse(19, 15, 10, 12, RED)
            l.ellipse(19, 19, 6, 7, ORANGE)
            l.polygon([(10, 5), (11, 1), (15, 4)], RED)
            l.polygon([(28, 5), (27, 1), (23, 4)], RED)
            l.disc(15, 9, 3, WHITE)
            l.disc(23, 9, 3, WHITE)
            l.rect(15, 9, 15, 9, BLACK)
            l.set(23, 9, BLACK)
            l.polygon([(18, 12), (20, 12), (19, 15)], YELLOW)
            for (x, y) in ((17, 18), (21, 18), (19, 21), (16, 23), (22, 23)):
                l.set(x, y, RED)
            l.hline(14, 17, 27, YELLOW)
            l.hline(21, 24, 27, YELLOW)
        elif name == 'hen':
            l.ellipse(17, 17, 10, 7, WHITE)
            l.disc(26, 9, 4, WHITE)
            l.polygon([(7, 17), (4, 6), (12, 13)], WHITE)
            l.rect(24, 3, 28, 5, RED)
            l.set(25, 2, RED)
            l.set(27, 2, RED)
            l.polygon([(30, 8), (34, 10), (30, 11)], ORANGE)
            l.rect(29, 12, 30, 14, RED)
            eye(l, 27, 8)
            l.ellipse(16, 16, 5, 3, SILVER)
            l.vline(15, 24, 27, ORANGE)
            l.vline(20, 24, 27, ORANGE)
            l.hline(13, 17, 27, ORANGE)
            l.hline(18, 22, 27, ORANGE)
        elif name == 'duck':
            l.ellipse(17, 17, 11, 6, WHITE)
            l.polygon([(6, 16), (3, 10), (10, 13)], WHITE)
            l.disc(26, 8, 4.5, WHITE)
            l.rect(24, 10, 27, 14, WHITE)
            l.polygon([(30, 8), (36, 10), (30, 11)], ORANGE)
            eye(l, 27, 7)
            l.ellipse(15, 15, 5, 2.5, SILVER)
            for y in range(21, 25):
                for x in range(W):
                    if l.get(x, y) == WHITE and y >= 22:
                        l.set(x, y, NONE)
        elif name == 'fish':
            l.ellipse(17, 14, 11, 7, ORANGE)
            l.polygon([(27, 14), (36, 7), (36, 21)], ORANGE)
            l.polygon([(14, 8), (20, 3), (22, 8)], YELLOW)
            l.ellipse(15, 16, 5, 3, YELLOW)
            l.disc(10, 12, 1, WHITE)
            eye(l, 10, 12)
            l.vline(21, 9, 19, RED)
            l.set(6, 15, RED)
            l.disc(4, 7, 1, CYAN)
            l.set(7, 3, CYAN)
        elif name == 'frog':
            l.ellipse(19, 19, 12, 7, LIME)
            l.disc(13, 10, 4, LIME)
            l.disc(25, 10, 4, LIME)
            l.disc(13, 10, 2, WHITE)
            l.disc(25, 10, 2, WHITE)
            l.set(13, 10, BLACK)
            l.set(25, 10, BLACK)
            l.hline(14, 24, 19, GREEN)
            l.set(13, 18, GREEN)
            l.set(25, 18, GREEN)
            l.ellipse(7, 25, 4, 2, LIME)
            l.ellipse(31, 25, 4, 2, LIME)
            l.ellipse(19, 23, 6, 2, YELLOW)
        elif name == 'cow':
            l.ellipse(15, 14, 12, 7, WHITE)
            l.rect(5, 19, 7, 27, WHITE)
            l.rect(10, 19, 12, 27, WHITE)
            l.rect(19, 19, 21, 27, WHITE)
            l.rect(23, 19, 25, 27, WHITE)
            l.ellipse(30, 10, 5, 5, WHITE)
            l.ellipse(32, 14, 4, 2.5, PINK)
            l.set(31, 14, BLACK)
            l.set(34, 14, BLACK)
            l.polygon([(27, 5), (26, 1), (29, 4)], SILVER)
            l.polygon([(33, 5), (35, 1), (34, 5)], SILVER)
            l.ellipse(10, 11, 4, 3, BLACK)
            l.ellipse(19, 16, 3, 2.5, BLACK)
            l.ellipse(28, 8, 2, 1.5, BLACK)
            eye(l, 31, 9)
            l.ellipse(15, 21, 2.5, 1.5, PINK)
            l.line(3, 11, 1, 18, WHITE)
        elif name == 'pig':
            l.ellipse(17, 16, 12, 8, PINK)
            l.disc(28, 13, 6, PINK)
            l.ellipse(33, 15, 2.5, 3, PINK)
            l.set(33, 14, RED)
            l.set(33, 16, RED)
            l.polygon([(25, 8), (27, 4), (29, 8)], PINK)
            eye(l, 29, 11)
            for x in (8, 13, 20, 25):
                l.rect(x, 22, x + 2, 27, PINK)
            l.line(5, 14, 2, 12, PINK)
            l.set(1, 13, PINK)
            l.ellipse(15, 13, 5, 2.5, WHITE)
        elif name == 'sheep':
            for (x, y) in ((9, 13), (15, 10), (21, 11), (9, 19), (16, 20), (22, 18), (25, 14), (5, 16)):
                l.disc(x, y, 4, WHITE)
            for (x, y) in ((12, 15), (18, 15)):
                l.set(x, y, SILVER)
                l.set(x + 1, y + 3, SILVER)
            l.ellipse(30, 13, 4.5, 4, GREY)
            l.ellipse(30, 9, 4, 1.8, WHITE)
            l.set(29, 12, WHITE)
            l.set(32, 12, WHITE)
            for x in (8, 13, 19, 24):
                l.rect(x, 23, x + 1, 27, GREY)
        elif name == 'horse':
            l.ellipse(16, 14, 11, 6, RED)
            for x in (6, 10, 20, 24):
                l.rect(x, 18, x + 1, 27, RED)
                l.rect(x, 26, x + 1, 27, BLACK)
            l.polygon([(23, 11), (27, 3), (31, 4), (28, 15)], RED)
            l.polygon([(27, 3), (37, 8), (36, 11), (30, 9)], RED)
            l.polygon([(26, 3), (28, 0), (29, 3)], RED)
            l.thick_line(27, 3, 23, 12, BLACK, 1)
            eye(l, 30, 5)
            l.set(36, 9, BLACK)
            l.thick_line(5, 11, 2, 21, BLACK, 1)
            l.ellipse(14, 12, 5, 2, ORANGE)
        elif name == 'butterfly':
            l.ellipse(12, 9, 8, 7, VIOLET)
            l.ellipse(27, 9, 8, 7, VIOLET)
            l.ellipse(13, 20, 6, 5, PINK)
            l.ellipse(26, 20, 6, 5, PINK)
            l.disc(11, 9, 2, YELLOW)
            l.disc(28, 9, 2, YELLOW)
            l.disc(13, 20, 1, WHITE)
            l.disc(26, 20, 1, WHITE)
            l.rect(19, 6, 20, 24, BLACK)
            l.line(19, 6, 16, 1, BLACK)
            l.line(20, 6, 23, 1, BLACK)
    return obj(ground_name, d)


# ======================================================================
# more things
# ======================================================================
def misc(name):
    ground_name = {'sailing boat': 'water', 'rowing boat': 'water',
                   'snowman': 'snow', 'treasure mark': 'sand'}.get(name, 'grass')

    def d(l):
        if name == 'rock':
            l.polygon([(4, 26), (7, 14), (14, 7), (25, 6), (32, 12), (35, 26)], GREY)
            l.polygon([(10, 14), (15, 9), (24, 8), (20, 13)], SILVER)
            l.line(20, 13, 26, 24, BLACK)
            l.set(16, 11, WHITE)
        elif name == 'car':
            l.rect(2, 12, 36, 22, RED)
            l.polygon([(9, 12), (13, 4), (27, 4), (31, 12)], RED)
            l.polygon([(12, 11), (15, 6), (19, 6), (19, 11)], CYAN)
            l.polygon([(21, 11), (21, 6), (26, 6), (29, 11)], CYAN)
            l.rect(33, 14, 36, 16, YELLOW)
            l.rect(2, 14, 3, 16, ORANGE)
            l.hline(2, 36, 17, PINK)
            for cx in (10, 28):
                l.disc(cx, 23, 4, BLACK)
                l.disc(cx, 23, 2, SILVER)
            l.rect(20, 14, 22, 14, BLACK)
        elif name == 'sailing boat':
            l.polygon([(3, 20), (36, 20), (31, 27), (8, 27)], RED)
            l.hline(5, 34, 22, WHITE)
            l.vline(19, 1, 19, ORANGE)
            l.polygon([(21, 2), (33, 18), (21, 18)], WHITE)
            l.polygon([(17, 4), (17, 18), (7, 18)], YELLOW)
            l.polygon([(20, 0), (25, 1), (20, 2)], RED)
        elif name == 'rowing boat':
            l.thick_line(12, 12, 3, 25, OLIVE, 0)
            l.thick_line(27, 12, 36, 25, OLIVE, 0)
            l.ellipse(3, 25, 1.6, 2.4, OLIVE)
            l.ellipse(36, 25, 1.6, 2.4, OLIVE)
            l.polygon([(2, 11), (37, 11), (31, 21), (8, 21)], ORANGE)
            l.hline(3, 36, 11, RED)
            l.hline(5, 33, 15, RED)
            l.hline(7, 32, 18, RED)
            l.rect(17, 9, 22, 10, RED)
        elif name == 'snowman':
            l.disc(19, 21, 7, WHITE)
            l.disc(19, 10, 5, WHITE)
            l.rect(14, 2, 24, 4, BLACK)
            l.rect(15, 0, 23, 3, BLACK)
            l.hline(15, 23, 3, RED)
            l.set(17, 9, BLACK)
            l.set(21, 9, BLACK)
            l.polygon([(19, 10), (25, 12), (19, 12)], ORANGE)
            l.rect(14, 14, 24, 15, RED)
            l.rect(21, 16, 23, 19, RED)
            for y in (19, 22, 25):
                l.set(19, y, BLACK)
            l.line(12, 18, 5, 13, RED)
            l.line(26, 18, 33, 13, RED)
        elif name == 'campfire':
            l.thick_line(6, 26, 32, 20, RED, 1)
            l.thick_line(6, 20, 32, 26, PLUM, 1)
            l.polygon([(9, 24), (12, 12), (16, 17), (19, 3), (23, 15), (27, 9), (30, 24)], ORANGE)
            l.polygon([(13, 24), (16, 17), (19, 10), (22, 18), (26, 24)], YELLOW)
            l.polygon([(17, 24), (19, 17), (21, 24)], WHITE)
        elif name.startswith('arrow'):
            pts = [(4, 11), (21, 11), (21, 4), (35, 14.5), (21, 25), (21, 18), (4, 18)]
            dirn = name.split()[1]
            cx, cy = 19.5, 14.5

            def rot(p):
                x, y = p[0] - cx, p[1] - cy
                if dirn == 'right':
                    return (cx + x, cy + y)
                if dirn == 'left':
                    return (cx - x, cy + y)
                s = 0.85
                if dirn == 'down':
                    return (cx - y * s, cy + x * s * 0.95)
                return (cx + y * s, cy - x * s * 0.95)
            l.polygon([rot(p) for p in pts], WHITE)
            for y in range(H):
                for x in range(W):
                    if l.get(x, y) == WHITE and l.get(x + 1, y + 1) == NONE:
                        l.set(x, y, SILVER)
        elif name == 'treasure mark':
            l.thick_line(9, 5, 29, 24, RED, 1)
            l.thick_line(29, 5, 9, 24, RED, 1)
        elif name == 'hole':
            l.ellipse(19, 15, 15, 9, OLIVE)
            l.ellipse(19, 16, 13, 7.5, BLACK)
            for (x, y) in ((6, 9), (32, 10), (8, 23), (30, 22)):
                l.disc(x, y, 1, OLIVE)
        elif name == 'crown':
            l.polygon([(5, 24), (5, 6), (12, 14), (19, 3), (26, 14), (33, 6), (33, 24)], YELLOW)
            l.rect(5, 20, 33, 24, ORANGE)
            for (x, c) in ((11, RED), (19, BLUE), (27, LIME)):
                l.disc(x, 22, 1, c)
            for (x, y) in ((5, 5), (19, 2), (33, 5)):
                l.disc(x, y, 1, WHITE)
        elif name == 'coin':
            l.ellipse(19, 14, 11, 11, ORANGE)
            l.ellipse(18, 13, 9.5, 9.5, YELLOW)
            l.ellipse_outline(19, 14, 8, 8, ORANGE)
            l.rect(17, 8, 20, 20, ORANGE)
            l.rect(18, 9, 19, 19, WHITE)
            l.set(14, 8, WHITE)
        elif name == 'flag':
            l.rect(8, 2, 9, 27, SILVER)
            l.disc(8, 2, 1, YELLOW)
            l.polygon([(10, 3), (33, 5), (30, 10), (33, 15), (10, 15)], RED)
            l.ellipse(8.5, 27, 4, 1.5, GREY)
    r = obj(ground_name, d, outline=name != 'treasure mark')
    return r


# ======================================================================
# the item-font row: 0..9, blank, minus, decimal comma, colon, dot
# ======================================================================
FONT = {
    '0': ['.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'],
    '1': ['..#..', '.##..', '#.#..', '..#..', '..#..', '..#..', '#####'],
    '2': ['.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####'],
    '3': ['####.', '....#', '....#', '.###.', '....#', '....#', '####.'],
    '4': ['...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.'],
    '5': ['#####', '#....', '####.', '....#', '....#', '#...#', '.###.'],
    '6': ['..##.', '.#...', '#....', '####.', '#...#', '#...#', '.###.'],
    '7': ['#####', '....#', '...#.', '..#..', '.#...', '.#...', '.#...'],
    '8': ['.###.', '#...#', '#...#', '.###.', '#...#', '#...#', '.###.'],
    '9': ['.###.', '#...#', '#...#', '.####', '....#', '...#.', '.##..'],
    ' ': ['.....'] * 7,
    '-': ['.....', '.....', '.....', '#####', '.....', '.....', '.....'],
    ',': ['.....', '.....', '.....', '.....', '.##..', '.##..', '.#...', '#....'],
    ':': ['.....', '.##..', '.##..', '.....', '.##..', '.##..', '.....'],
    '.': ['.....', '.....', '.....', '.....', '.....', '.##..', '.##..'],
}
FONT_CHARS = '0123456789 -,:.'


def font_item(ch, colour=WHITE, shade=SILVER):
    r = ground('black')
    g = FONT[ch]
    s = 3
    x0 = (W - 5 * s) // 2 + 1
    y0 = 4
    for j, row in enumerate(g):
        for i, c in enumerate(row):
            if c == '#':
                x, y = x0 + i * s, y0 + j * s
                r.rect(x, y, x + s - 1, y + s - 1, colour)
                r.hline(x, x + s - 1, y + s - 1, shade)
    # a soft dark-grey shadow to the lower right keeps the figures legible on light ground
    sh = []
    for y in range(H):
        for x in range(W):
            if r.get(x, y) == BLACK and r.get(x - 1, y - 1) in (colour, shade):
                sh.append((x, y))
    for x, y in sh:
        r.set(x, y, GREY)
    return r


# ======================================================================
# the bank
# ======================================================================
def draw_item(n):
    name = ITEMS[n]
    row = n // 15
    if name == 'grass':
        return ground('grass')
    if name == 'grass with daisies':
        return daisies()
    if name == 'meadow':
        return meadow()
    if name == 'sand':
        return ground('sand')
    if name == 'ploughed field':
        return ploughed()
    if name == 'paving stones':
        return paving()
    if name == 'snow':
        return ground('snow')
    if name.startswith('path'):
        arms = {'path east-west': 'ew', 'path north-south': 'ns',
                'path crossing': 'nesw', 'path corner east-south': 'es',
                'path corner west-south': 'ws', 'path corner north-east': 'ne',
                'path corner north-west': 'nw', 'path east-south-west': 'esw'}[name]
        return path_tile(arms)
    if name == 'water':
        return ground('water')
    if name.startswith('lake'):
        part = name[5:]
        left = 'left' in part
        right = 'right' in part
        top = 'top' in part
        bottom = 'bottom' in part
        return lake_tile(left, top, right, bottom)
    if name == 'river east-west':
        return river_tile('ew')
    if name == 'river north-south':
        return river_tile('ns')
    if name == 'bridge east-west':
        return river_tile('ns', bridge=True)
    if name == 'bridge north-south':
        return river_tile('ew', bridge=True)
    if name == 'water lily':
        return lily()
    if name == 'stepping stones':
        return stepping_stones()
    if name == 'brick wall':
        return wall_item(brick_wall)
    if name == 'stone wall':
        return wall_item(stone_wall)
    if name == 'castle battlements':
        return battlements()
    if name == 'wooden wall':
        return wall_item(wood_wall)
    if name == 'hedge':
        return wall_item(hedge)
    if name.startswith('fence'):
        arms = {'fence east-west': 'ew', 'fence north-south': 'ns',
                'fence corner east-south': 'es', 'fence corner west-south': 'ws',
                'fence corner north-east': 'ne', 'fence corner north-west': 'nw'}[name]
        return fence_tile(arms)
    if name == 'garden gate':
        return fence_tile('ew', gate=True)
    if name == 'low stone wall':
        return low_stone_wall()
    if name == 'castle gate':
        return castle_gate()
    if name == 'castle window':
        return castle_window()
    if name.startswith('roof'):
        return roof({'roof left end': 'left', 'roof': 'middle',
                     'roof right end': 'right', 'roof with chimney': 'chimney'}[name])
    if name == 'small gable roof':
        return roof('gable')
    if name.startswith('house wall') or name in ('window with flower box', 'shop front'):
        return house_wall_item({'house wall': None, 'house wall with window': 'window',
                                'house wall with door': 'door',
                                'window with flower box': 'flowers',
                                'shop front': 'shop'}[name])
    if name == 'cottage':
        return cottage()
    if name == 'tower roof':
        return tower_roof()
    if name == 'tower wall':
        return tower_wall()
    if name == 'tent':
        return tent()
    if name == 'barn':
        return barn()
    if row == 4:
        if name == 'forest':
            return forest()
        if name in ('tulips', 'sunflower', 'bluebells'):
            return flowers(name)
        if name == 'flower bed':
            return flowers('bed')
        if name == 'mushroom':
            return mushroom()
        if name == 'cactus':
            return cactus()
        return tree({'tree': 'tree', 'fir tree': 'fir', 'apple tree': 'apple',
                     'palm tree': 'palm', 'birch': 'birch', 'autumn tree': 'autumn',
                     'bush': 'bush', 'tree stump': 'stump'}[name])
    if row == 5:
        if name == 'carpet':
            return carpet()
        if name == 'wooden floor':
            return ground('floor')
        key = {'teapot and cup': 'teapot', 'treasure chest': 'chest'}.get(name, name)
        return indoor(key)
    if row == 6:
        return outdoor(name)
    if row == 7:
        return animal(name)
    if row == 8:
        return misc(name)
    if row == FONT_ROW:
        return font_item(FONT_CHARS[n - 15 * FONT_ROW])
    raise KeyError(name)


def build_sheet():
    return sheet_from_cells([draw_item(n) for n in range(150)])


TILING = ['grass', 'meadow', 'sand', 'ploughed field', 'paving stones', 'snow',
          'water', 'brick wall', 'stone wall', 'wooden wall', 'hedge',
          'wooden floor', 'carpet', 'forest', 'roof', 'house wall']
EAST_WEST = ['path east-west', 'river east-west', 'fence east-west',
             'low stone wall', 'castle battlements', 'lake top', 'lake bottom']
NORTH_SOUTH = ['path north-south', 'river north-south', 'fence north-south',
               'lake left', 'lake right', 'tower wall']


def check_sheet(sheet):
    """Tiles must continue across their edges, and the digit row must hold
    the item-font characters in order."""
    from raster import cell_of

    def cell(name):
        return cell_of(sheet, ITEMS.index(name))

    def col(r, x):
        return [r.get(x, y) for y in range(H)]

    def row_(r, y):
        return [r.get(x, y) for x in range(W)]

    def close(a, b, allowed):
        diff = sum(1 for p, q in zip(a, b) if p != q)
        return diff <= allowed

    for name in TILING + EAST_WEST:
        r = cell(name)
        # the seam must look like any other column pair: compare the
        # number of changes across it with the average inside
        seam = sum(1 for p, q in zip(col(r, W - 1), col(r, 0)) if p != q)
        inner = max(sum(1 for p, q in zip(col(r, x), col(r, x + 1)) if p != q)
                    for x in range(W - 1))
        assert seam <= inner, ('east-west seam', name, seam, inner)
    for name in TILING + NORTH_SOUTH:
        r = cell(name)
        seam = sum(1 for p, q in zip(row_(r, H - 1), row_(r, 0)) if p != q)
        inner = max(sum(1 for p, q in zip(row_(r, y), row_(r, y + 1)) if p != q)
                    for y in range(H - 1))
        assert seam <= inner, ('north-south seam', name, seam, inner)
    # the digit row is what an item font expects: "0" .. "9", blank, "-",
    # ",", ":", "." from the item font code of "0" on
    for k, ch in enumerate(FONT_CHARS):
        assert ITEMS[15 * FONT_ROW + k] in ('digit ' + ch, 'blank', 'minus',
                                          'decimal comma', 'time colon', 'date dot')
        c = cell_of(sheet, 15 * FONT_ROW + k)
        lit = sum(1 for v in c.px if v == WHITE)
        assert (lit == 0) == (ch == ' '), ch
        assert c.get(0, H - 1) == BLACK
    # every path, river and fence piece shows on each edge either the edge
    # of its family's straight piece (an arm leaves there) or plain grass
    edges = {'e': lambda r: col(r, W - 1), 'w': lambda r: col(r, 0),
             'n': lambda r: row_(r, 0), 's': lambda r: row_(r, H - 1)}
    plain = cell('grass')
    families = [
        ('path', 'path east-west', 'path north-south',
         {'path crossing': 'nesw', 'path corner east-south': 'es',
          'path corner west-south': 'ws', 'path corner north-east': 'ne',
          'path corner north-west': 'nw', 'path east-south-west': 'esw'}),
        ('river', 'river east-west', 'river north-south',
         {'bridge east-west': 'ns', 'bridge north-south': 'ew'}),
        ('fence', 'fence east-west', 'fence north-south',
         {'fence corner east-south': 'es', 'fence corner west-south': 'ws',
          'fence corner north-east': 'ne', 'fence corner north-west': 'nw',
          'garden gate': 'ew'}),
    ]
    for family, ew, ns, pieces in families:
        for name, arms in pieces.items():
            r = cell(name)
            for side in 'nesw':
                if name.startswith('bridge') and side in 'ns' and 'e' in arms:
                    continue          # the bridge's own ends
                if name.startswith('bridge') and side in 'ew' and 'n' in arms:
                    continue
                if side in arms:
                    ref = cell(ew if side in 'ew' else ns)
                else:
                    ref = plain
                assert edges[side](r) == edges[side](ref), (name, side)
    # lake pieces fit each other around a pond
    for a, b, side_a, side_b in (
            ('lake top-left', 'lake top', 'e', 'w'), ('lake top', 'lake top-right', 'e', 'w'),
            ('lake top-left', 'lake left', 's', 'n'), ('lake left', 'lake bottom-left', 's', 'n'),
            ('lake bottom-left', 'lake bottom', 'e', 'w'), ('lake bottom', 'lake bottom-right', 'e', 'w'),
            ('lake top-right', 'lake right', 's', 'n'), ('lake right', 'lake bottom-right', 's', 'n'),
            ('lake left', 'water', 'e', 'w'), ('water', 'lake right', 'e', 'w'),
            ('lake top', 'water', 's', 'n'), ('water', 'lake bottom', 's', 'n')):
        ea = [v in (BLUE, CYAN, NAVY) for v in edges[side_a](cell(a))]
        eb = [v in (BLUE, CYAN, NAVY) for v in edges[side_b](cell(b))]
        assert ea == eb, (a, b)
    # path, river and fence pieces meet in the middle of each edge
    for name, arms in (('path corner east-south', 'es'), ('path crossing', 'nesw'),
                       ('path corner north-west', 'nw')):
        r = cell(name)
        mids = {'e': (W - 1, 14), 'w': (0, 14), 'n': (19, 0), 's': (19, H - 1)}
        for a, (x, y) in mids.items():
            on_path = r.get(x, y) in (OLIVE, SILVER, GREY)
            assert on_path == (a in arms), (name, a)


def example_scene():
    """A small scene built from the bank, to see the pieces together."""
    from raster import cell_of
    sheet = build_sheet()
    I = ITEMS.index
    g = I('grass')
    layout = [
        ['tower roof', 'castle battlements', 'castle battlements', 'tower roof', 'grass', 'grass', 'roof left end', 'roof with chimney', 'roof right end', 'grass', 'tree', 'fir tree', 'forest', 'forest', 'forest'],
        ['tower wall', 'castle window', 'castle window', 'tower wall', 'grass', 'bush', 'house wall with window', 'house wall with door', 'window with flower box', 'grass', 'apple tree', 'grass', 'fir tree', 'forest', 'forest'],
        ['tower wall', 'castle gate', 'stone wall', 'tower wall', 'fence corner east-south', 'fence east-west', 'fence east-west', 'garden gate', 'fence east-west', 'fence corner west-south', 'grass', 'meadow', 'grass', 'birch', 'forest'],
        ['grass', 'path north-south', 'grass', 'grass', 'fence north-south', 'tulips', 'grass with daisies', 'path north-south', 'sunflower', 'fence north-south', 'lake top-left', 'lake top', 'lake top', 'lake top-right', 'grass'],
        ['grass', 'path corner north-east', 'path east-west', 'path east-west', 'path east-west', 'path east-west', 'path east-west', 'path crossing', 'path east-west', 'path east-west', 'lake left', 'water', 'duck', 'lake right', 'grass'],
        ['grass', 'grass', 'cat', 'grass', 'fence corner north-east', 'fence east-west', 'fence east-west', 'path north-south', 'fence east-west', 'fence corner north-west', 'lake bottom-left', 'lake bottom', 'lake bottom', 'lake bottom-right', 'grass'],
        ['river east-west', 'river east-west', 'river east-west', 'river east-west', 'river east-west', 'river east-west', 'river east-west', 'bridge north-south', 'river east-west', 'river east-west', 'river east-west', 'river east-west', 'river east-west', 'river east-west', 'river east-west'],
        ['sand', 'palm tree', 'sand', 'grass', 'cow', 'grass', 'grass', 'path north-south', 'grass', 'sheep', 'grass', 'horse', 'grass', 'pig', 'grass'],
        ['brick wall', 'brick wall', 'brick wall', 'hedge', 'hedge', 'hedge', 'grass', 'path corner north-east', 'path east-west', 'path east-south-west', 'path east-west', 'path east-west', 'path corner west-south', 'grass', 'flag'],
        ['digit 1', 'digit 2', 'decimal comma', 'digit 5', 'blank', 'digit 0', 'time colon', 'digit 3', 'digit 9', 'snow', 'snowman', 'snow', 'path north-south', 'treasure chest', 'wooden floor'],
    ]
    cells = []
    for r in range(10):
        for c in range(15):
            cells.append(cell_of(sheet, I(layout[r][c])))
    return sheet_from_cells(cells)
