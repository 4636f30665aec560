"""The committed pictures are exactly what the generator draws, and they
pass the generator's own checks.

  python3 -B -m unittest discover -s tools/art -p 'test_*.py'
"""

import os
import sys
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from raster import read_bmp, cell_of, BLACK, WHITE, ORANGE  # noqa: E402
import character  # noqa: E402
import commands  # noqa: E402
import items  # noqa: E402
import toolbar  # noqa: E402
import window_art  # noqa: E402
import make_item_window_art  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
BANK0 = os.path.join(HERE, '..', '..', 'resources', 'bitmaps', 'BNK000BITMAP.bmp')
SHEET = os.path.join(ROOT, 'resources', 'bitmaps', 'BNK100BITMAP.bmp')


class CommittedPictures(unittest.TestCase):
    def test_item_bank_matches_generator(self):
        stored = read_bmp(BANK0)
        self.assertEqual((stored.w, stored.h), (585, 290))
        self.assertEqual(stored.px, items.build_sheet().px,
                         'run tools/art/make_art.py and commit its output')
        items.check_sheet(stored)

    def test_character_sheet_matches_generator(self):
        stored = read_bmp(SHEET)
        self.assertEqual((stored.w, stored.h), (585, 290))
        self.assertEqual(stored.px, character.build_sheet().px,
                         'run tools/art/make_art.py and commit its output')
        character.check_sheet(stored)

    def _assert_stored_as_drawn(self, drawn, script):
        stored = {}
        for name, picture in drawn.items():
            stored[name] = read_bmp(os.path.join(ROOT, 'resources', 'bitmaps', name + '.bmp'))
            self.assertEqual(stored[name].px, picture.px,
                             'run tools/art/%s and commit its output' % script)
        return stored

    def test_window_pictures_match_generator(self):
        window_art.check_all(self._assert_stored_as_drawn(window_art.build_all(),
                                                          'make_window_art.py'))

    def test_item_window_glyphs_match_generator(self):
        make_item_window_art.check_all(self._assert_stored_as_drawn(make_item_window_art.build_all(),
                                                                    'make_item_window_art.py'))

    def test_toolbar_glyphs_match_generator(self):
        toolbar.check_all(self._assert_stored_as_drawn(toolbar.build_all(),
                                                       'make_toolbar_art.py'))

    def test_toolbar_glyphs_of_command_buttons_are_their_commands_pictures(self):
        # The buttons whose right-button grab puts a command into the program, and the
        # Conjuring page's moves, show that command's picture: what stands on the button
        # stands in the program.
        for name, code in (('TOOLITEMSBITMAP', 200209), ('TOOLDRAWBITMAP', 200210),
                           ('TOOLTABLEBITMAP', 200118), ('TOOLSCENEBITMAP', 200229),
                           ('TOOLGOBITMAP', 200001), ('TOOLLEFTBITMAP', 200002),
                           ('TOOLRIGHTBITMAP', 200003), ('TOOLCONJUREBITMAP', 200012)):
            glyph = read_bmp(os.path.join(ROOT, 'resources', 'bitmaps', name + '.bmp'))
            icon = commands.draw_command(code)
            for y in range(29):
                for x in range(39):
                    g, c = glyph.get(x, y), icon.get(x, y)
                    # the command's background is the button face, except inside outlines
                    expected = (toolbar.KEY, ORANGE) if c == ORANGE else (c,)
                    self.assertIn(g, expected, (name, x, y))

    def test_a_glyph_check_finds_a_blank_or_coloured_disabled_image(self):
        pictures = toolbar.build_all()
        blank = dict(pictures)
        blank['TOOLOPENBITMAP'] = toolbar.glyph(toolbar._cell())
        with self.assertRaises(AssertionError):
            toolbar.check_all(blank)
        coloured = dict(pictures)
        wrong = pictures['TOOLSAVEBITMAP'].copy()
        wrong.set(39 + 20, 14, toolbar.BLUE)
        coloured['TOOLSAVEBITMAP'] = wrong
        with self.assertRaises(AssertionError):
            toolbar.check_all(coloured)

    def test_command_sheets_match_generator(self):
        for name, sheet in (('BNKEX0BITMAP', commands.first_sheet()),
                            ('ARRAYBITMAP', commands.second_sheet())):
            stored = read_bmp(os.path.join(ROOT, 'resources', 'bitmaps', name + '.bmp'))
            self.assertEqual((stored.w, stored.h), (585, 290), name)
            self.assertEqual(stored.px, sheet.px,
                             'run tools/art/make_command_art.py and commit its output')

    def test_palette_pictures_and_the_carried_block_are_drawn(self):
        # The palette's own pictures (200274..200281) and the picture of a
        # carried block (200150) stand on the command background with a
        # symbol of at least two more colours on it.
        first = read_bmp(os.path.join(ROOT, 'resources', 'bitmaps', 'BNKEX0BITMAP.bmp'))
        second = read_bmp(os.path.join(ROOT, 'resources', 'bitmaps', 'ARRAYBITMAP.bmp'))
        cells = [(200150, cell_of(first, 149))]
        cells += [(code, cell_of(second, code - 200151)) for code in range(200274, 200282)]
        for code, c in cells:
            self.assertEqual(c.get(0, 0), ORANGE, code)
            self.assertEqual(c.get(38, 28), ORANGE, code)
            self.assertGreaterEqual(len(set(c.px) - {ORANGE}), 2, code)
            self.assertGreater(sum(1 for p in c.px if p != ORANGE), 60, code)
        # Each tells its command apart: no two of them are the same picture.
        self.assertEqual(len({bytes(c.px) for _, c in cells}), len(cells))

    def test_masked_figure_leaves_the_ground_around_it(self):
        # drawing figure n as the scene does (AND mask, then OR figure)
        # changes only the pixels inside the figure
        stored = read_bmp(SHEET)
        for n in list(range(20)) + list(range(30, 39)):
            fig, mask = cell_of(stored, n), cell_of(stored, n + 45)
            ground = 9   # bright green, any index works
            changed = 0
            for f, m in zip(fig.px, mask.px):
                out = (ground & (15 if m == WHITE else 0)) | f
                if out != ground:
                    changed += 1
                    self.assertEqual(m, BLACK)
            self.assertGreater(changed, 0, n)


if __name__ == '__main__':
    unittest.main()
