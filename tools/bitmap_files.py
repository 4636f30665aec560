"""Small writers shared by the picture generators in tools/ (standard library only)."""
import struct


def bmp1(rows, palette):
    """A 1-bit BMP with a two-entry colour table ((r, g, b), (r, g, b)); rows: top line first,
    each a list of 0 and 1."""
    height, width = len(rows), len(rows[0])
    line_bytes = ((width + 31) & ~31) // 8
    data = bytearray()
    for line in reversed(rows):
        packed = bytearray(line_bytes)
        for x, v in enumerate(line):
            packed[x // 8] |= v << (7 - x % 8)
        data += packed
    offset = 14 + 40 + 8
    head = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(data), 0, 0, 2, 0)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return head + info + table + bytes(data)
