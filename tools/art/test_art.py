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

from raster import read_bmp, cell_of, BLACK, WHITE  # noqa: E402
import character  # noqa: E402
import items  # noqa: E402
import window_art  # noqa: E402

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

    def test_window_pictures_match_generator(self):
        drawn = window_art.build_all()
        stored = {}
        for name, picture in drawn.items():
            stored[name] = read_bmp(os.path.join(ROOT, 'resources', 'bitmaps', name + '.bmp'))
            self.assertEqual(stored[name].px, picture.px,
                             'run tools/art/make_window_art.py and commit its output')
        window_art.check_all(stored)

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
