"""The application icon: Tamrie conjuring, facing us, taken from the character sheet's figure,
as RGBA PNG files for the hicolor icon theme. Writes
resources/icons/hicolor/<n>x<n>/apps/tamrie.png for every size of SIZES and a preview
out/app_icon.png (each size on a light and a dark menu background).

    python3 tools/art/make_app_icon.py
    python3 tools/art/make_app_icon.py --check   # committed icons == generator output

Where the figure fits a whole number of times (32, 64, 128 and 256 pixels) its pixels are
kept sharp; the other sizes average the figure's pixels by the area each covers, so the small
menu icons keep the hat's and the robe's colours instead of losing pixels.
"""
import os
import struct
import sys
import zlib

from raster import PALETTE
from character import figure, SOUTH, CONJURE, NONE

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..'))
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# The part of the icon's height the figure takes; the rest is an even margin.
FILL = 0.91


def icon_path(size, root=ROOT):
    return os.path.join(root, 'resources', 'icons', 'hicolor', '%dx%d' % (size, size), 'apps',
                        'tamrie.png')


def source_figure():
    """The conjuring figure cut to its own bounding box: rows of palette indices, None where
    the figure is not."""
    f = figure(SOUTH, CONJURE)
    cells = [(x, y) for y in range(f.h) for x in range(f.w) if f.get(x, y) != NONE]
    x0 = min(x for x, _ in cells)
    x1 = max(x for x, _ in cells)
    y0 = min(y for _, y in cells)
    y1 = max(y for _, y in cells)
    rows = []
    for y in range(y0, y1 + 1):
        row = []
        for x in range(x0, x1 + 1):
            c = f.get(x, y)
            row.append(None if c == NONE else c)
        rows.append(row)
    return rows


def coverage(a0, a1, b0, b1):
    return max(0.0, min(a1, b1) - max(a0, b0))


def render(size, rows=None):
    """One icon of size x size pixels as a list of rows of (r, g, b, a)."""
    rows = rows or source_figure()
    fh, fw = len(rows), len(rows[0])
    target = size * FILL
    whole = int(target // fh)
    # A whole scale is kept when it fills the icon nearly as well as the exact one would.
    scale = whole if whole >= 1 and whole * fh >= size * 0.85 else target / fh
    ox = (size - fw * scale) / 2
    oy = (size - fh * scale) / 2
    if scale == int(scale):
        ox, oy = int(ox), int(oy)
    out = []
    for Y in range(size):
        line = []
        for X in range(size):
            # The figure's pixels under this icon pixel, each weighted by the area it covers.
            sx0, sx1 = (X - ox) / scale, (X + 1 - ox) / scale
            sy0, sy1 = (Y - oy) / scale, (Y + 1 - oy) / scale
            r = g = b = a = 0.0
            for y in range(max(0, int(sy0)), min(fh, int(sy1) + 1)):
                wy = coverage(sy0, sy1, y, y + 1)
                if wy <= 0:
                    continue
                for x in range(max(0, int(sx0)), min(fw, int(sx1) + 1)):
                    c = rows[y][x]
                    if c is None:
                        continue
                    w = wy * coverage(sx0, sx1, x, x + 1)
                    pr, pg, pb = PALETTE[c]
                    r, g, b, a = r + w * pr, g + w * pg, b + w * pb, a + w
            area = 1.0 / (scale * scale)
            alpha = min(1.0, a / area)
            if a > 0:
                line.append((round(r / a), round(g / a), round(b / a), round(255 * alpha)))
            else:
                line.append((0, 0, 0, 0))
        out.append(line)
    return out


def png_bytes(pixels):
    h, w = len(pixels), len(pixels[0])
    raw = b''.join(b'\x00' + bytes(v for p in row for v in p) for row in pixels)

    def chunk(tag, body):
        return (struct.pack('>I', len(body)) + tag + body +
                struct.pack('>I', zlib.crc32(tag + body) & 0xFFFFFFFF))

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def read_png(path):
    """The pixels of an 8-bit RGBA PNG as this script writes it (rows as lists of tuples)."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('%s: not a PNG file' % path)
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, tag = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif tag == b'IDAT':
            idat += body
        pos += 12 + length
    w, h, depth, kind = header[:4]
    if (depth, kind) != (8, 6):
        raise ValueError('%s: not 8-bit RGBA' % path)
    raw = zlib.decompress(idat)
    stride = 1 + 4 * w
    rows = []
    for y in range(h):
        line = raw[y * stride:(y + 1) * stride]
        if line[0] != 0:
            raise ValueError('%s: row filter %d' % (path, line[0]))
        rows.append([tuple(line[1 + 4 * x:5 + 4 * x]) for x in range(w)])
    return rows


def preview(icons):
    """All sizes side by side, on a light and on a dark background, at twice their size."""
    backgrounds = ((236, 236, 236), (48, 48, 56))
    gap = 8
    w = sum(s for s in SIZES) + gap * (len(SIZES) + 1)
    h = 2 * (max(SIZES) + 2 * gap)
    canvas = [[backgrounds[0 if y < h // 2 else 1] for _ in range(w)] for y in range(h)]
    for band in range(2):
        x = gap
        for s in SIZES:
            top = band * (h // 2) + gap
            for y, row in enumerate(icons[s]):
                for dx, (r, g, b, a) in enumerate(row):
                    br, bg, bb = canvas[top + y][x + dx]
                    t = a / 255
                    canvas[top + y][x + dx] = (round(r * t + br * (1 - t)), round(g * t + bg * (1 - t)),
                                               round(b * t + bb * (1 - t)))
            x += s + gap
    doubled = []
    for row in canvas:
        line = [p + (255,) for p in row for _ in range(2)]
        doubled += [line, line]
    return doubled


def main():
    icons = {s: render(s) for s in SIZES}
    if '--check' in sys.argv[1:]:
        stale = [icon_path(s) for s in SIZES
                 if not os.path.exists(icon_path(s)) or read_png(icon_path(s)) != icons[s]]
        for p in stale:
            print('differs from the generator: ' + p)
        sys.exit(1 if stale else 0)
    for s in SIZES:
        path = icon_path(s)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(png_bytes(icons[s]))
        print(path)
    out = os.path.join(HERE, 'out', 'app_icon.png')
    with open(out, 'wb') as f:
        f.write(png_bytes(preview(icons)))
    print(out)


if __name__ == '__main__':
    main()
