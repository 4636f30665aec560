#!/usr/bin/env python3
"""Writes the seed files of the fuzz targets whose formats are binary (fuzz/corpus/<target>/):
small, whole files of each kind the readers meet, and a few that are damaged on purpose. Run
from the source folder; the output is committed."""
import io
import os
import struct
import zipfile

OUT = 'fuzz/corpus'
PALETTE = [(0, 0, 0), (0, 170, 0), (0, 0, 255), (0, 0, 170), (170, 0, 85), (170, 0, 0), (170, 170, 85),
           (170, 170, 170), (85, 85, 85), (0, 255, 0), (0, 255, 255), (170, 85, 255), (255, 85, 85),
           (255, 170, 0), (255, 255, 0), (255, 255, 255)]


def put(target, name, data):
    os.makedirs(os.path.join(OUT, target), exist_ok=True)
    with open(os.path.join(OUT, target, name), 'wb') as f:
        f.write(data)


def bmp(width, height, bits, pixel, colours=None, core=False):
    line = ((width * bits + 31) // 32) * 4
    rows = []
    for y in range(abs(height)):
        bitsline = 0
        raw = bytearray()
        for x in range(width):
            v = pixel(x, y)
            if bits >= 16:
                raw += v.to_bytes(bits // 8, 'little')
            else:
                bitsline = (bitsline << bits) | v
                if (x + 1) * bits % 8 == 0:
                    raw.append(bitsline & 0xFF)
                    bitsline = 0
        if width * bits % 8:
            raw.append((bitsline << (8 - width * bits % 8)) & 0xFF)
        rows.append(bytes(raw).ljust(line, b'\0'))
    table = b''
    if bits <= 8:
        n = colours if colours is not None else 1 << bits
        table = b''.join((bytes((b, g, r)) if core else bytes((b, g, r, 0)))
                         for r, g, b in (PALETTE * 16)[:n])
    if core:
        info = struct.pack('<IHHHH', 12, width, height, 1, bits)
    else:
        info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, line * abs(height), 0, 0,
                           colours or 0, 0)
    offset = 14 + len(info) + len(table)
    pixels = b''.join(rows)
    return b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + info + table + pixels


def bank():
    head = b'BANK' + bytes(c >> 2 for rgb in PALETTE for c in rgb)
    records = bytearray()
    for item in range(150):
        record = bytearray(586)
        record[0], record[1], record[2], record[3] = 38, 1, 28, 255 if item % 3 else item % 16
        for y in range(29):
            for plane in range(4):
                record[4 + y * 20 + plane * 5] = (item * 7 + y + plane) & 0xFF
        record[584], record[585] = 0xD8, 0xD3
        records += record
    return head + bytes(records)


def scene():
    cells = [-1] * 150
    for i in range(0, 150, 7):
        cells[i] = (i % 3) * 1000 + 1 + i % 150
    cells[5] = 200001   # a command word, no item
    return (bytes((50, 119, 35, 69)) + struct.pack('<hhhhhBhh', 5, 2, 0, 7, 4, 0, 15, 10) +
            b''.join(struct.pack('<i', c) for c in cells))


def item_block():
    header = struct.pack('<IiiHHIIiiII', 40, 39, 29, 1, 4, 0, 20 * 29, 0, 0, 0, 0)
    table = b''.join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    lines = b''.join(bytes(((y + x) % 16) << 4 | (y % 16) for x in range(20)) for y in range(29))
    return bytes((5,)) + header + table + lines


def package(entries):
    data = io.BytesIO()
    with zipfile.ZipFile(data, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, content in entries:
            info = zipfile.ZipInfo(name, (2020, 5, 17, 12, 30, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, content)
    return data.getvalue()


put('bmp_file', 'one_bit.bmp', bmp(39, 29, 1, lambda x, y: (x + y) & 1))
put('bmp_file', 'four_bits.bmp', bmp(39, 29, 4, lambda x, y: (x + y) % 16))
put('bmp_file', 'eight_bits_few_colours.bmp', bmp(5, 3, 8, lambda x, y: x * 3 + y, colours=20))
put('bmp_file', 'sixteen_bits.bmp', bmp(3, 2, 16, lambda x, y: 0x7C00 >> (5 * x)))
put('bmp_file', 'twentyfour_bits.bmp', bmp(3, 2, 24, lambda x, y: 0xFF << (8 * x)))
put('bmp_file', 'thirtytwo_bits.bmp', bmp(2, 2, 32, lambda x, y: 0x00AA55 + x))
put('bmp_file', 'core_header.bmp', bmp(8, 2, 4, lambda x, y: x, core=True))
put('bmp_file', 'top_down.bmp', bmp(4, -3, 8, lambda x, y: y))
put('bmp_file', 'tall_and_thin.bmp', bmp(1, 100000, 1, lambda x, y: 0)[:200])

put('bank_file', 'whole.B01', bank())
put('bank_file', 'head_only.B01', bank()[:52])

put('scene_file', 'scene.S01', scene())
put('scene_file', 'scene_too_long.S01', scene() + b'\0')
put('scene_file', 'character_outside.S01', scene()[:10] + struct.pack('<hh', -300, 32767) + scene()[14:])

put('clipboard_item', 'item.blk', item_block())
put('clipboard_item', 'item_many_colours.blk',
    item_block()[:33] + struct.pack('<I', 256) + item_block()[37:])

put('zip_package', 'project.zip', package([('PROG.TPR', b'TPR\x03\x00\x00'), ('PROG.S01', scene()),
                                           ('obrazy\\ko\x9f.bmp', bmp(2, 2, 24, lambda x, y: 0)),
                                           ('dane/', b'')]))
put('zip_package', 'climbing_out.zip', package([('..\\..\\evil.txt', b'x'), ('/tmp/absolute.txt', b'y'),
                                                ('a/../../b.txt', b'z'), ('C:\\drive.txt', b'w')]))

put('settings_file', 'settings.ini',
    b'[FONTS]\r\nFont1=Arial\r\nFont2=Courier New\r\n\r\n[OPTIONS]\r\nMinimizeAtRun=1\r\nShowErrors=0\r\n'
    b'SpacesInTab=4\r\nCommentBackgroundColor=$00C0C0C0\r\nCommandColor=0x2000FFFF\r\nDebugColor1=-1\r\n'
    b'[History]\r\nCount=3\r\nFile1=C:\\Programy\\GRA.TPR\r\nFile2=/home/ala/x.tpr\r\n'
    b'[TAMRIE]\r\nTutorial=C:\\TUTOR\\TUTOR.TPR\r\nFindLeft=12\r\nHelpersWidth=300\r\n')
put('settings_file', 'odd_lines.ini',
    b'; a comment\n[options]\nspacesintab = 2147483647\nAutoIndent=\n=no key\n[OPTIONS\nHistoryCount\n'
    b'[history]\ncount=-5\nfile1=\xb9\xe6\xea\n[FONTS]\nFont20=' + b'W' * 300 + b'\n')


def program_block(codes, names):
    image = struct.pack('<i', len(codes)) + b''.join(struct.pack('<i', c) for c in codes)
    for code, name in names:
        image += struct.pack('<i', code) + bytes((len(name),)) + name
    image += struct.pack('<i', 0)
    return struct.pack('<H', len(image) & 0xFFFF) + image


put('program_clipboard', 'statement.blk',
    program_block([203001, 200085, 200017, 200042, 203002, 200015, 310001, 300001],
                  [(203001, b'licznik=5'), (203002, b'krok=1'), (310001, b'"Ala ma kota'), (300001, b'uwaga')]))
put('program_clipboard', 'names_repeated.blk',
    program_block([209001, 200085, 209001, 200042, 310002, 310002],
                  [(209001, b'imi\xea=Ola'), (209001, b'imi\xea=Ola'), (310002, b'"x'), (310002, b'"y')]))
put('program_clipboard', 'cut_short.blk',
    program_block([203001, 200085, 200017], [(203001, b'a=1')])[:-6])


# Data files: a first line of format letters, then the file.
def data_file(fmt, body):
    return fmt + b'\n' + body


put('data_file', 'lines.txt', b'ala\r\nma\r\nkota\r\n')
put('data_file', 'lines_no_format.txt', b'pierwszy\r\ndrugi\rtrzeci\nczwarty')
put('data_file', 'longs.bin', data_file(b'L', struct.pack('<3i', 7, -70000, 2147483647)))
put('data_file', 'fixed_fields.bin',
    data_file(b'BIWLR', b''.join(struct.pack('<BhHid', i, -i, 65535 - i, i * 1000, i / 4) for i in range(4))))
put('data_file', 'mixed.bin', data_file(b'IsL', struct.pack('<h', 1) + b'ab\0' + struct.pack('<i', 10) +
                                        struct.pack('<h', 2) + b'xyz\0' + struct.pack('<i', 20)))
put('data_file', 'text_and_byte.txt', data_file(b'Tx-B', b'jeden\r\n\x05dwa\r\n\x06'))
put('data_file', 'strings_cut.bin', data_file(b'SL', b'ab\0\x07\0\0\0cd'))
put('data_file', 'no_fields.bin', data_file(b'x-y', b'abc'))
put('data_file', 'fixed_cut.bin', data_file(b'LB', struct.pack('<i', 7) + b'\x01' + b'\x02\x00'))
put('data_file', 'long_line.txt', data_file(b'T', b'a' * 5000 + b'\r\nb\r\n'))
put('data_file', 'lower_letters.bin', data_file(b'bi5Lr', bytes(range(40))))
