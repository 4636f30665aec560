"""A tiny 16-colour raster with drawing helpers, a 4-bit BMP writer/reader
and a PNG writer for contact sheets.  Standard library only."""

import os
import struct
import zlib

# The 16 standard colours, in colour-table order.
PALETTE = [
    (0, 0, 0), (0, 170, 0), (0, 0, 255), (0, 0, 170),
    (170, 0, 85), (170, 0, 0), (170, 170, 85), (170, 170, 170),
    (85, 85, 85), (0, 255, 0), (0, 255, 255), (170, 85, 255),
    (255, 85, 85), (255, 170, 0), (255, 255, 0), (255, 255, 255),
]

# Colour names used by the drawing code.
BLACK, GREEN, BLUE, NAVY, PLUM, RED, OLIVE, SILVER = range(8)
GREY, LIME, CYAN, VIOLET, PINK, ORANGE, YELLOW, WHITE = range(8, 16)

# Letters for pixel-art grids ('.' and ' ' leave the pixel alone).
LETTERS = {
    'k': BLACK, 'g': GREEN, 'B': BLUE, 'b': NAVY, 'm': PLUM, 'r': RED,
    'o': OLIVE, 'l': SILVER, 'd': GREY, 'G': LIME, 'c': CYAN, 'p': VIOLET,
    's': PINK, 'O': ORANGE, 'y': YELLOW, 'w': WHITE,
}

CELL_W, CELL_H = 39, 29


class Raster:
    def __init__(self, w=CELL_W, h=CELL_H, fill=BLACK):
        self.w, self.h = w, h
        self.px = bytearray([fill]) * (w * h)

    # -- pixels ---------------------------------------------------------
    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y * self.w + x]
        return None

    def set(self, x, y, c, wrap=False):
        if wrap:
            x %= self.w
            y %= self.h
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def copy(self):
        r = Raster(self.w, self.h)
        r.px[:] = self.px
        return r

    def fill(self, c):
        for i in range(len(self.px)):
            self.px[i] = c

    # -- shapes ---------------------------------------------------------
    def rect(self, x0, y0, x1, y1, c, wrap=False):
        """Filled rectangle, corners inclusive."""
        if x0 > x1:
            x0, x1 = x1, x0
        if y0 > y1:
            y0, y1 = y1, y0
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c, wrap)

    def frame(self, x0, y0, x1, y1, c):
        self.hline(x0, x1, y0, c)
        self.hline(x0, x1, y1, c)
        self.vline(x0, y0, y1, c)
        self.vline(x1, y0, y1, c)

    def hline(self, x0, x1, y, c, wrap=False):
        if x0 > x1:
            x0, x1 = x1, x0
        for x in range(x0, x1 + 1):
            self.set(x, y, c, wrap)

    def vline(self, x, y0, y1, c, wrap=False):
        if y0 > y1:
            y0, y1 = y1, y0
        for y in range(y0, y1 + 1):
            self.set(x, y, c, wrap)

    def line(self, x0, y0, x1, y1, c, wrap=False):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.set(x0, y0, c, wrap)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def thick_line(self, x0, y0, x1, y1, c, r=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            self.disc(round(x), round(y), r, c)

    def ellipse(self, cx, cy, rx, ry, c, wrap=False):
        """Filled ellipse centred at (cx, cy) (may be half-integers)."""
        if rx <= 0 or ry <= 0:
            return
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                ux = (x - cx) / rx
                uy = (y - cy) / ry
                if ux * ux + uy * uy <= 1.0:
                    self.set(x, y, c, wrap)

    def ellipse_outline(self, cx, cy, rx, ry, c):
        inside = set()
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                ux = (x - cx) / rx
                uy = (y - cy) / ry
                if ux * ux + uy * uy <= 1.0:
                    inside.add((x, y))
        for (x, y) in inside:
            if any((x + a, y + b) not in inside
                   for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                self.set(x, y, c)

    def disc(self, cx, cy, r, c, wrap=False):
        self.ellipse(cx, cy, r + 0.4, r + 0.4, c, wrap)

    def polygon(self, pts, c):
        """Filled polygon (even-odd, sampled at pixel centres)."""
        ys = [p[1] for p in pts]
        n = len(pts)
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for i in range(n):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % n]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(round(xs[i])), int(round(xs[i + 1]))):
                    self.set(x, y, c)

    def flood(self, x, y, c):
        old = self.get(x, y)
        if old is None or old == c:
            return
        stack = [(x, y)]
        while stack:
            x, y = stack.pop()
            if self.get(x, y) != old:
                continue
            self.set(x, y, c)
            stack.extend(((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)))

    def dither(self, x0, y0, x1, y1, c, pattern=1, wrap=False):
        """Checkerboard (pattern 1), sparse (2) or very sparse (3) dots."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if pattern == 1 and (x + y) % 2 == 0:
                    self.set(x, y, c, wrap)
                elif pattern == 2 and x % 2 == 0 and y % 2 == 0:
                    self.set(x, y, c, wrap)
                elif pattern == 3 and x % 4 == (y % 4) * 2 % 4 and y % 2 == 0:
                    self.set(x, y, c, wrap)

    def grid(self, x0, y0, rows, mirror=False, letters=LETTERS, wrap=False):
        """Pixel-art grid: a list of strings, one letter per pixel."""
        for j, row in enumerate(rows):
            if mirror:
                row = row[::-1]
            for i, ch in enumerate(row):
                if ch in letters:
                    self.set(x0 + i, y0 + j, letters[ch], wrap)

    def outline(self, c, inside_of, bg):
        """Draw colour c on every bg pixel 4-touching a pixel in inside_of."""
        add = []
        for y in range(self.h):
            for x in range(self.w):
                if self.get(x, y) != bg:
                    continue
                for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    if self.get(x + a, y + b) in inside_of:
                        add.append((x, y))
                        break
        for x, y in add:
            self.set(x, y, c)

    def blit(self, src, dx, dy, key=None):
        for y in range(src.h):
            for x in range(src.w):
                c = src.px[y * src.w + x]
                if key is not None and c == key:
                    continue
                self.set(dx + x, dy + y, c)

    def mirrored(self):
        r = Raster(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                r.px[y * self.w + x] = self.px[y * self.w + self.w - 1 - x]
        return r

    def replace(self, old, new):
        for i, c in enumerate(self.px):
            if c == old:
                self.px[i] = new


# -- a small deterministic random source (same art on every run) --------
class Rand:
    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF or 1

    def next(self):
        x = self.s
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.s = x
        return x

    def int(self, a, b):
        return a + self.next() % (b - a + 1)

    def chance(self, p):
        return (self.next() % 10000) < p * 10000


# -- files --------------------------------------------------------------
def write_bmp(path, r):
    """Uncompressed 4-bit BMP, BITMAPINFOHEADER, 16-entry colour table,
    bottom-up rows padded to 4 bytes."""
    row_bytes = ((r.w * 4 + 31) // 32) * 4
    image = bytearray()
    for y in range(r.h - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(r.w):
            c = r.px[y * r.w + x] & 15
            if x % 2 == 0:
                row[x // 2] |= c << 4
            else:
                row[x // 2] |= c
        image += row
    table = b''.join(struct.pack('<BBBB', b, g, rd, 0) for (rd, g, b) in PALETTE)
    offset = 14 + 40 + len(table)
    header = struct.pack('<2sIHHI', b'BM', offset + len(image), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, r.w, r.h, 1, 4, 0, len(image),
                       2835, 2835, 16, 16)
    with open(path, 'wb') as f:
        f.write(header + info + table + image)


def read_bmp(path):
    """Reads back a file written by write_bmp (checks its layout)."""
    with open(path, 'rb') as f:
        data = f.read()
    magic, size, _, _, offset = struct.unpack_from('<2sIHHI', data, 0)
    assert magic == b'BM' and size == len(data), 'bad file header'
    (hsize, w, h, planes, bits, comp, isize, _, _, used,
     _) = struct.unpack_from('<IiiHHIIiiII', data, 14)
    assert hsize == 40 and planes == 1 and bits == 4 and comp == 0
    assert used in (0, 16) and offset == 14 + 40 + 64
    for i, (rd, g, b) in enumerate(PALETTE):
        assert tuple(data[54 + 4 * i: 54 + 4 * i + 3]) == (b, g, rd), 'palette'
    row_bytes = ((w * 4 + 31) // 32) * 4
    assert isize == row_bytes * h and len(data) == offset + isize
    r = Raster(w, h)
    for y in range(h):
        base = offset + (h - 1 - y) * row_bytes
        for x in range(w):
            byte = data[base + x // 2]
            r.px[y * w + x] = (byte >> 4) if x % 2 == 0 else (byte & 15)
    return r


def write_png(path, r, scale=3, grid=None, grid_colour=(60, 60, 90)):
    """RGB PNG scaled by `scale`; with grid=(cw, ch) cell lines are drawn
    between cells (one screen pixel wide)."""
    W, H = r.w * scale, r.h * scale
    rows = []
    for Y in range(H):
        y = Y // scale
        line = bytearray([0])
        for X in range(W):
            x = X // scale
            if grid and (X % (grid[0] * scale) == 0 or Y % (grid[1] * scale) == 0):
                line += bytes(grid_colour)
            else:
                line += bytes(PALETTE[r.px[y * r.w + x] & 15])
        rows.append(bytes(line))
    raw = b''.join(rows)

    def chunk(tag, body):
        return (struct.pack('>I', len(body)) + tag + body +
                struct.pack('>I', zlib.crc32(tag + body) & 0xFFFFFFFF))

    png = (b'\x89PNG\r\n\x1a\n' +
           chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0)) +
           chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
    with open(path, 'wb') as f:
        f.write(png)


def sheet_from_cells(cells, cols=15, rows=10):
    """Puts up to cols*rows 39x29 rasters into one sheet (cell n at column
    n mod cols, row n div cols)."""
    s = Raster(cols * CELL_W, rows * CELL_H)
    for n, c in enumerate(cells):
        if c is not None:
            s.blit(c, (n % cols) * CELL_W, (n // cols) * CELL_H)
    return s


def cell_of(sheet, n, cols=15):
    r = Raster()
    x0, y0 = (n % cols) * CELL_W, (n // cols) * CELL_H
    for y in range(CELL_H):
        for x in range(CELL_W):
            r.px[y * CELL_W + x] = sheet.px[(y0 + y) * sheet.w + x0 + x]
    return r


def write_bmps(folder, pictures):
    """Writes each picture as folder/<name>.bmp and gives back what the files hold, having
    checked that every file reads back as the picture it was written from."""
    back = {}
    for name, picture in pictures.items():
        path = os.path.join(folder, name + '.bmp')
        write_bmp(path, picture)
        back[name] = read_bmp(path)
        assert back[name].px == picture.px, name
    return back
