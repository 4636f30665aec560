#!/usr/bin/env python3
"""Draws the program's mouse cursors as 32 x 32 RGBA pictures.

Writes resources/cursors/<number>.png, resources/cursors/hotspots.txt (number, hot spot x and y,
resource name, what the cursor is for) and a contact sheet tools/out/cursors.png, four times
enlarged, with each hot spot marked red. Standard library only.

Every cursor is built the same way: white shapes, then a one-pixel black outline round all of
them, then black details on top. So each cursor reads on a light and on a dark scene alike.
"""

import os
import struct
import zlib

SIZE = 32
CLEAR, WHITE, BLACK = 0, 1, 2

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


class Picture:
    def __init__(self):
        self.px = [[CLEAR] * SIZE for _ in range(SIZE)]

    def set(self, x, y, v):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = v

    def get(self, x, y):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            return self.px[y][x]
        return CLEAR

    # --- white shapes -------------------------------------------------------------------------
    def rect(self, x0, y0, x1, y1, v=WHITE):
        """Fills x0..x1, y0..y1 inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, v)

    def round_rect(self, x0, y0, x1, y1, v=WHITE):
        """A rectangle with its four corner pixels left out."""
        self.rect(x0, y0, x1, y1, v)
        for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
            self.set(x, y, CLEAR)

    def polygon(self, points, v=WHITE):
        """Fills the pixels whose centres lie inside the polygon."""
        n = len(points)
        for y in range(SIZE):
            cy = y + 0.5
            xs = []
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(SIZE):
                    if a <= x + 0.5 < b:
                        self.set(x, y, v)

    def disc(self, cx, cy, r, v=WHITE):
        for y in range(SIZE):
            for x in range(SIZE):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, v)

    def ring(self, cx, cy, r_out, r_in, v=BLACK):
        for y in range(SIZE):
            for x in range(SIZE):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if r_in * r_in < d <= r_out * r_out:
                    self.set(x, y, v)

    def line(self, x0, y0, x1, y1, v=BLACK):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, v)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def thick_line(self, x0, y0, x1, y1, half, v=WHITE):
        """A bar of width 2 * half + 1 from one point to the other."""
        dx, dy = x1 - x0, y1 - y0
        length = (dx * dx + dy * dy) ** 0.5
        nx, ny = -dy / length * (half + 0.5), dx / length * (half + 0.5)
        self.polygon([(x0 + 0.5 + nx, y0 + 0.5 + ny), (x1 + 0.5 + nx, y1 + 0.5 + ny),
                      (x1 + 0.5 - nx, y1 + 0.5 - ny), (x0 + 0.5 - nx, y0 + 0.5 - ny)], v)

    def art(self, x0, y0, rows, v=BLACK):
        """Stamps a small picture given as text: '#' is v, '.' white, anything else unchanged."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch == '#':
                    self.set(x0 + dx, y0 + dy, v)
                elif ch == '.':
                    self.set(x0 + dx, y0 + dy, WHITE)

    # --- outline ------------------------------------------------------------------------------
    def outline(self):
        """Every clear pixel next to (or diagonally next to) a white one turns black."""
        marks = []
        for y in range(SIZE):
            for x in range(SIZE):
                if self.px[y][x] != CLEAR:
                    continue
                if any(self.get(x + i, y + j) == WHITE
                       for i in (-1, 0, 1) for j in (-1, 0, 1)):
                    marks.append((x, y))
        for x, y in marks:
            self.px[y][x] = BLACK

    def rgba(self):
        colours = {CLEAR: (0, 0, 0, 0), WHITE: (255, 255, 255, 255), BLACK: (0, 0, 0, 255)}
        return [[colours[v] for v in row] for row in self.px]


# ----------------------------------------------------------------------------------------------
# Parts the cursors share. Each draws white shapes; black details go in `details` callbacks run
# after the outline.

ARROW = [(1, 1), (1, 18), (5, 14), (8, 21), (11, 20), (8, 13), (13, 13)]


def arrow(p):
    p.polygon(ARROW)


def cross_arms(p, cx, cy, arm, gap):
    """A thin crosshair: white one-pixel arms, outlined, with a gap round the hot spot."""
    p.rect(cx - arm, cy, cx - gap, cy)
    p.rect(cx + gap, cy, cx + arm, cy)
    p.rect(cx, cy - arm, cx, cy - gap)
    p.rect(cx, cy + gap, cx, cy + arm)


def badge(p, x0=18, y0=18, x1=30, y1=30):
    """The white plate in the lower right that shows what the cursor will do."""
    p.round_rect(x0, y0, x1, y1)


def pencil(p, tip_x, tip_y, length):
    """A pencil lying on the diagonal, its point at the lower left."""
    ex, ey = tip_x + length, tip_y - length
    p.thick_line(tip_x + 3, tip_y - 3, ex, ey, 2)
    p.polygon([(tip_x + 0.5, tip_y + 0.5), (tip_x + 6.5, tip_y - 2.0), (tip_x + 2.0, tip_y - 6.5)])


def pencil_details(p, tip_x, tip_y, length):
    # the graphite point and the band between the wood and the eraser end
    p.rect(tip_x, tip_y - 1, tip_x + 1, tip_y)
    p.line(tip_x + 2, tip_y - 6, tip_x + 6, tip_y - 2)
    k = length - 4
    p.line(tip_x + k - 2, tip_y - k - 2, tip_x + k + 2, tip_y - k + 2)


def magnifier(p, cx, cy, r):
    p.disc(cx, cy, r)
    p.thick_line(cx + r - 1, cy + r - 1, cx + r + 8, cy + r + 8, 2)


def magnifier_details(p, cx, cy, r, plus):
    p.ring(cx, cy, r + 0.5, r - 1.5)
    p.rect(cx - 4, cy - 1, cx + 4, cy + 1, BLACK)
    if plus:
        p.rect(cx - 1, cy - 4, cx + 1, cy + 4, BLACK)


def open_hand(p):
    for x0, top in ((8, 5), (12, 3), (16, 4), (20, 7)):
        p.round_rect(x0, top, x0 + 2, 17)
    p.round_rect(8, 13, 22, 27)
    p.thick_line(3, 12, 8, 19, 1)


def fist(p):
    for x0 in (8, 12, 16, 20):
        p.round_rect(x0, 8, x0 + 2, 14)
    p.round_rect(8, 12, 23, 26)
    p.thick_line(4, 14, 8, 19, 1)


def fist_details(p):
    for x in (11, 15, 19):
        p.line(x, 12, x, 14)
    p.line(9, 16, 13, 16)


def pointing_hand(p):
    p.round_rect(11, 1, 14, 16)
    for x0 in (15, 19, 23):
        p.round_rect(x0, 11, x0 + 3, 17)
    p.round_rect(11, 14, 26, 28)
    p.thick_line(6, 16, 11, 21, 1)


def pointing_hand_details(p):
    for x in (15, 19, 23):
        p.line(x, 12, x, 15)
    p.line(12, 6, 13, 6)


def pipette(p):
    p.thick_line(4, 27, 17, 14, 1)
    p.thick_line(17, 14, 25, 6, 3)
    p.round_rect(23, 2, 29, 8)


def pipette_details(p):
    p.set(2, 29, BLACK)
    p.line(14, 13, 18, 17)


def item_grid(p, x0, y0):
    """A tiny scene item: a plate of four cells, the thing being carried."""
    p.round_rect(x0, y0, x0 + 12, y0 + 10)


def item_grid_details(p, x0, y0):
    p.line(x0 + 6, y0 + 1, x0 + 6, y0 + 9)
    p.line(x0 + 1, y0 + 5, x0 + 11, y0 + 5)
    p.rect(x0 + 1, y0 + 1, x0 + 5, y0 + 4, BLACK)
    p.rect(x0 + 7, y0 + 6, x0 + 11, y0 + 9, BLACK)


def plus_badge(p, x0, y0):
    p.thick_line(x0 + 4, y0, x0 + 4, y0 + 8, 1)
    p.thick_line(x0, y0 + 4, x0 + 8, y0 + 4, 1)


GLYPHS = {
    # badges of the drawing tools (inside a 13 x 13 plate at 18, 18; drawn from 20, 20)
    'circle': ["  ###  ", " #   # ", "#     #", "#     #", "#     #", " #   # ", "  ###  "],
    'eraser': ["   ####", "  #  ##", " #  # #", "#### # ", "#  # # ", "#  ##  ", "####   "],
    'fill': ["  #    ", " # #   ", "#   #  ", " #   # ", "  # #### ", "   # ###", "      # "],
    'line': ["      #", "     # ", "    #  ", "   #   ", "  #    ", " #     ", "#      "],
    'rect': ["#######", "#     #", "#     #", "#     #", "#     #", "#     #", "#######"],
    'rays': ["#  #  #", " # # # ", "  ###  ", "#######", "  ###  ", " # # # ", "#  #  #"],
    'spray': ["#  # # ", "  #   #", "# # #  ", " #  # #", "#  #   ", "  # # #", " #  #  "],
    'stamp': [" ##### ", " #   # ", " #   # ", "  # #  ", "#######", "#     #", "#######"],
    'text': ["#######", "#  #  #", "   #   ", "   #   ", "   #   ", "   #   ", "  ###  "],
    'pencil': ["     ##", "    ###", "   ### ", "  ###  ", " ###   ", "##    ", "#      "],
    'play': ["##     ", "####   ", "#####  ", "#######", "#####  ", "####   ", "##     "],
    'stop': ["       ", " ##### ", " ##### ", " ##### ", " ##### ", " ##### ", "       "],
    'question': [" ##### ", "##   ##", "    ## ", "   ##  ", "   ##  ", "       ", "   ##  "],
    'block': ["#######", "# # # #", "#######", "       ", "#######", "# # # #", "#######"],
    'command': [" ##### ", "#     #", "# # # #", "#  #  #", "# # # #", "#     #", " ##### "],
    'area': ["## # ##", "#     #", "       ", "#     #", "       ", "#     #", "## # ##"],
    'checker': ["## ## #", "## ## #", "  #  # ", "## ## #", "## ## #", "  #  # ", "## ## #"],
}


def glyph_badge(p, name):
    badge(p)
    p.outline()
    p.art(21, 21, GLYPHS[name])


# ----------------------------------------------------------------------------------------------
# The cursors. Each entry: number, hot spot, resource name, purpose, drawing function.

def crosshair_with(glyph):
    def draw(p):
        cross_arms(p, 10, 10, 9, 2)
        if glyph:
            glyph_badge(p, glyph)
        else:
            p.outline()
    return draw


def arrow_with(glyph):
    def draw(p):
        arrow(p)
        glyph_badge(p, glyph)
    return draw


def draw_zoom(plus):
    def draw(p):
        magnifier(p, 12, 12, 8)
        p.outline()
        magnifier_details(p, 12, 12, 8, plus)
    return draw


def draw_open_hand(p):
    open_hand(p)
    p.outline()
    p.line(9, 18, 12, 18)


def draw_holding_hand(p):
    fist(p)
    p.outline()
    fist_details(p)


def draw_hand_plus(p):
    fist(p)
    p.round_rect(19, 19, 31, 31)
    p.outline()
    fist_details(p)
    p.art(21, 21, ["   ###   ", "   ###   ", "#########", "#########", "#########", "   ###   ",
                   "   ###   "])


def draw_pointing_hand(p):
    pointing_hand(p)
    p.outline()
    pointing_hand_details(p)


def draw_pencil(p):
    pencil(p, 2, 29, 24)
    p.outline()
    pencil_details(p, 2, 29, 24)


def draw_pencil_item(p):
    pencil(p, 2, 29, 17)
    item_grid(p, 18, 1)
    p.outline()
    pencil_details(p, 2, 29, 17)
    item_grid_details(p, 18, 1)


def draw_arrow_item(p):
    arrow(p)
    item_grid(p, 17, 19)
    p.outline()
    item_grid_details(p, 17, 19)


def draw_nothing(p):
    pass


def draw_area_cross(p):
    cross_arms(p, 15, 15, 14, 2)
    p.outline()
    for x, y in ((4, 4), (26, 4), (4, 26), (26, 26)):
        p.art(x - 1, y - 1, ["## ", "#  "] if (x, y) == (4, 4) else
              [" ##", "  #"] if (x, y) == (26, 4) else
              ["#  ", "## "] if (x, y) == (4, 26) else ["  #", " ##"])


def draw_pipette(glyph):
    def draw(p):
        pipette(p)
        if glyph:
            p.round_rect(2, 2, 14, 14)
        p.outline()
        pipette_details(p)
        if glyph:
            p.art(5, 5, GLYPHS[glyph])
    return draw


CURSORS = [
    (30500, (12, 12), "ZOOMMINSCURSOR", "magnifier with minus: zoom out", draw_zoom(False)),
    (30501, (12, 12), "ZOOMPLUSCURSOR", "magnifier with plus: zoom in", draw_zoom(True)),
    (30502, (15, 18), "HANDCURSOR", "open hand: something here can be taken", draw_open_hand),
    (30503, (15, 17), "HANDHOLDCURSOR", "holding hand: an icon or item is being moved",
     draw_holding_hand),
    (30504, (15, 17), "HANDPLUSCURSOR", "holding hand with plus: an icon or item is being copied",
     draw_hand_plus),
    (30505, (12, 1), "HANDSHOWCURSOR", "pointing hand: click to choose or show", draw_pointing_hand),
    (30506, (2, 29), "PENCLCURSOR", "pencil: draw", draw_pencil),
    (30507, (2, 29), "PENCLNETCURSOR", "pencil with an item: drop the item to draw it",
     draw_pencil_item),
    (30508, (1, 1), "ARROWNETCURSOR", "arrow with an item: drop the item here", draw_arrow_item),
    (30510, (1, 1), "HELPCURSOR", "arrow with question mark: drop here for help",
     arrow_with('question')),
    (30511, (1, 1), "BLOCKCURSOR", "arrow with a row of cells: selecting a block of icons",
     arrow_with('block')),
    (30512, (0, 0), "NOCURSOR", "nothing: hides the pointer over the scene", draw_nothing),
    (30513, (15, 15), "ARRAYCROSSCURSOR", "crosshair with corners: mark out an area",
     draw_area_cross),
    (30514, (1, 1), "COMMANDCURSOR", "arrow with a command: right click inserts a command",
     arrow_with('command')),
    (100, (10, 10), "CROSS_CUR", "crosshair: set single pixels", crosshair_with(None)),
    (101, (10, 10), "CROSS_C_CUR", "crosshair with circle: ellipses", crosshair_with('circle')),
    (102, (10, 10), "CROSS_E_CUR", "crosshair with eraser: the erasers", crosshair_with('eraser')),
    (103, (10, 10), "CROSS_F_CUR", "crosshair with paint pot: fill", crosshair_with('fill')),
    (104, (10, 10), "CROSS_L_CUR", "crosshair with line: straight lines", crosshair_with('line')),
    (105, (10, 10), "CROSS_P_CUR", "crosshair with pencil: freehand drawing",
     crosshair_with('pencil')),
    (106, (10, 10), "CROSS_R_CUR", "crosshair with rectangle: rectangles",
     crosshair_with('rect')),
    (107, (10, 10), "CROSS_RA_CUR", "crosshair with rays: rays from one point",
     crosshair_with('rays')),
    (108, (10, 10), "CROSS_S_CUR", "crosshair with dots: the sprays", crosshair_with('spray')),
    (109, (10, 10), "CROSS_SC_CUR", "crosshair with stamp: selection and stamp",
     crosshair_with('stamp')),
    (110, (10, 10), "CROSS_T_CUR", "crosshair with letter T: text", crosshair_with('text')),
    (111, (2, 29), "PICKCOL_CUR", "dropper: pick a colour from the picture", draw_pipette(None)),
    (112, (15, 17), "HANDHOLDCURSOR", "holding hand: an item is being moved", draw_holding_hand),
    (113, (15, 17), "HANDPLUSCURSOR", "holding hand with plus: an item is being copied",
     draw_hand_plus),
    (114, (2, 29), "TRANSCOL_CUR", "dropper with checks: pick the transparent colour",
     draw_pipette('checker')),
    (115, (12, 12), "ZOOMPLUS_CUR", "magnifier with plus: zoom and item tools",
     draw_zoom(True)),
    (116, (1, 1), "ANSTART_CUR", "arrow with start mark: choose the first item of an animation",
     arrow_with('play')),
    (117, (1, 1), "ANEND_CUR", "arrow with end mark: choose the last item of an animation",
     arrow_with('stop')),
    (118, (10, 10), "ANSTARTP_CUR", "crosshair with start mark: place an animation's start point",
     crosshair_with('play')),
    (119, (10, 10), "ANENDP_CUR", "crosshair with end mark: place an animation's end point",
     crosshair_with('stop')),
]


def draw_cursor(fn):
    p = Picture()
    fn(p)
    # a drawing that never outlined itself (plain shapes only) still gets its outline
    if not any(v == BLACK for row in p.px for v in row):
        p.outline()
    return p


# ----------------------------------------------------------------------------------------------

def png_bytes(rows):
    """RGBA rows -> a PNG file (8 bits a channel, no filtering)."""
    height, width = len(rows), len(rows[0])
    raw = b''.join(b'\0' + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9))
            + chunk(b'IEND', b''))


def contact_sheet(pictures, scale=4, columns=7):
    cell = SIZE * scale + 8
    count = len(pictures)
    rows_n = (count + columns - 1) // columns
    w, h = columns * cell, rows_n * cell
    sheet = [[(90, 110, 140, 255)] * w for _ in range(h)]
    for i, (p, (hx, hy)) in enumerate(pictures):
        ox, oy = (i % columns) * cell + 4, (i // columns) * cell + 4
        for y in range(SIZE):
            for x in range(SIZE):
                v = p.px[y][x]
                if v == CLEAR:
                    c = (200, 200, 200, 255) if ((x // 4 + y // 4) % 2) else (160, 160, 160, 255)
                else:
                    c = (255, 255, 255, 255) if v == WHITE else (0, 0, 0, 255)
                if (x, y) == (hx, hy):
                    c = (255, 0, 0, 255)
                for j in range(scale):
                    row = sheet[oy + y * scale + j]
                    for k in range(scale):
                        row[ox + x * scale + k] = c
    return sheet


def main():
    out_dir = os.path.join(ROOT, 'resources', 'cursors')
    sheet_dir = os.path.join(HERE, 'out')
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(sheet_dir, exist_ok=True)
    lines = ["# The mouse cursors, drawn by tools/make_cursors.py.",
             "# number<TAB>hot spot x<TAB>hot spot y<TAB>name<TAB>what it is for"]
    drawn = []
    for number, (hx, hy), name, purpose, fn in CURSORS:
        assert 0 <= hx < SIZE and 0 <= hy < SIZE, number
        p = draw_cursor(fn)
        with open(os.path.join(out_dir, '%d.png' % number), 'wb') as f:
            f.write(png_bytes(p.rgba()))
        lines.append('%d\t%d\t%d\t%s\t%s' % (number, hx, hy, name, purpose))
        drawn.append((p, (hx, hy)))
    with open(os.path.join(out_dir, 'hotspots.txt'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')
    with open(os.path.join(sheet_dir, 'cursors.png'), 'wb') as f:
        f.write(png_bytes(contact_sheet(drawn)))


if __name__ == '__main__':
    main()
