"""The committed application icons are what make_app_icon.py draws: square RGBA pictures of
Tamrie on a transparent background, sharp where the figure fits a whole number of times."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import make_app_icon  # noqa: E402
from raster import PALETTE, VIOLET  # noqa: E402


class ApplicationIcon(unittest.TestCase):
    def test_committed_icons_match_generator(self):
        for size in make_app_icon.SIZES:
            with self.subTest(size=size):
                path = make_app_icon.icon_path(size)
                self.assertTrue(os.path.exists(path), 'run tools/art/make_app_icon.py')
                self.assertEqual(make_app_icon.read_png(path), make_app_icon.render(size),
                                 'run tools/art/make_app_icon.py and commit its output')

    def test_each_size_shows_the_figure_on_a_clear_background(self):
        violet = PALETTE[VIOLET]
        for size in make_app_icon.SIZES:
            with self.subTest(size=size):
                px = make_app_icon.render(size)
                self.assertEqual((len(px), len(px[0])), (size, size))
                for corner in (px[0][0], px[0][-1], px[-1][0], px[-1][-1]):
                    self.assertEqual(corner[3], 0)
                opaque = [p for row in px for p in row if p[3] == 255]
                # The robe's and the hat's colour stays whole even in the smallest icon.
                self.assertIn(violet + (255,), opaque)
                self.assertGreater(len(opaque), size * size // 4)

    def test_whole_scales_keep_the_figures_pixels(self):
        # Only the figure's own colours, fully opaque or fully clear: no blurred edge.
        colours = {c + (255,) for c in PALETTE} | {(0, 0, 0, 0)}
        for size in (32, 64, 128, 256):
            with self.subTest(size=size):
                used = {p for row in make_app_icon.render(size) for p in row}
                self.assertLessEqual(used, colours)

    def test_reader_refuses_what_it_does_not_read(self):
        import tempfile
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, 'x.png')
            with open(path, 'wb') as f:
                f.write(b'BM not a png')
            with self.assertRaises(ValueError):
                make_app_icon.read_png(path)


if __name__ == '__main__':
    unittest.main()
