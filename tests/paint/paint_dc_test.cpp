// The editor's drawing context against the raster layer's canvas: the same pixels for every
// shape, pen and mode, cut exactly to the clip box and moved by the origin.
#include <gtest/gtest.h>

#include "paint/paint_dc.h"

using namespace tamrie;

namespace {

// A picture with something on it, so inverting modes show.
TRaster Pattern()
{
    // A step right adds 7 to the colour index and a step down adds 3, modulo 16, so neighbouring
    // pixels differ in index and a shape shifted by one pixel does not pass unnoticed.
    TRaster r(48, 36);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            r.setPixel(x, y, PalettePixel((x * 7 + y * 3) % 16));
    return r;
}

// What the raster layer draws at the device coordinates, with pixels outside the clip box
// left as they were.
template <class Draw>
TRaster Reference(const TRaster &start, const QRect &clip, const TPen &pen, const TBrush &brush, int rop, Draw draw)
{
    // Works on a copy, so the same start picture serves for each combination.
    TRaster out = start;
    TCanvas c(out);
    c.setPen(pen);
    c.setBrush(brush);
    c.setRop2(rop);
    draw(c);
    // The shape is drawn unclipped and the pixels outside the box are then put back. The expected
    // picture thus owes nothing to clipping code, which is what the drawing context is being
    // tested for.
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (!clip.contains(x, y))
                out.setPixel(x, y, start.pixel(x, y));
    return out;
}

// One way of drawing: the outline pen, the fill and the rule that combines them with the pixels
// already there.
struct Mode {
    TPen pen;
    TBrush brush;
    int rop;
};

std::vector<Mode> Modes()
{
    // The first two modes invert, so a pixel touched twice shows as an error. The others copy,
    // with thin, wide and filled shapes; the last has a clear pen, leaving the fill alone to be
    // seen.
    return {
        {TPen{PalettePixel(0), 1, TPenStyle::Solid}, TBrush::null(), R2_NOTXORPEN},
        {TPen{PalettePixel(15), 1, TPenStyle::Solid}, TBrush::null(), R2_XORPEN},
        {TPen{PalettePixel(12), 1, TPenStyle::Solid}, TBrush::null(), R2_COPYPEN},
        {TPen{PalettePixel(12), 3, TPenStyle::Solid}, TBrush::null(), R2_COPYPEN},
        {TPen{PalettePixel(12), 2, TPenStyle::Solid}, TBrush::solid(PalettePixel(4)), R2_COPYPEN},
        {TPen{PalettePixel(12), 1, TPenStyle::Clear}, TBrush::solid(PalettePixel(4)), R2_COPYPEN},
    };
}

// The whole 48 x 36 picture, a box inside it, and its right-hand strip at full height.
const QRect kClips[] = {QRect(0, 0, 48, 36), QRect(7, 5, 20, 14), QRect(30, 0, 18, 36)};
const QPoint kOrigins[] = {QPoint(0, 0), QPoint(-13, 4)};

TEST(PaintDC, EllipsesAreTheRasterLayersForEveryBoxModeClipAndOrigin)
{
    const TRaster start = Pattern();
    for (const Mode &m : Modes())
        for (const QRect &clip : kClips)
            for (QPoint origin : kOrigins)
                for (int w = 0; w <= 23; w += 1)
                    for (int h : {0, 1, 2, 5, 12, 29}) {
                        // Taking the origin off here keeps the device position the same for both
                        // origins. With w = 7 and an origin of -13, l is 3 + 13 + 2 = 18, which
                        // lands at 5. The w % 5 part varies the left edge as the width grows.
                        const int l = 3 - origin.x() + (w % 5), t = 2 - origin.y();
                        TRaster mine = start;
                        TRasterDC dc(&mine);
                        dc.Origin = origin;
                        dc.Clip = clip;
                        dc.Pen = m.pen;
                        dc.Brush = m.brush;
                        dc.Rop2 = m.rop;
                        dc.Ellipse(l + w, t + h, l, t); // corners in either order
                        const TRaster ref = Reference(start, clip, m.pen, m.brush, m.rop, [&](TCanvas &c) {
                            c.ellipse(l + origin.x(), t + origin.y(), l + w + origin.x(), t + h + origin.y());
                        });
                        // ASSERT stops at the first mismatch, so a fault does not print a message
                        // for each of the many remaining combinations.
                        ASSERT_EQ(mine, ref) << "box " << w << "x" << h << " rop " << m.rop << " pen " << m.pen.width;
                    }
}

TEST(PaintDC, RectanglesAndLinesAreTheRasterLayers)
{
    const TRaster start = Pattern();
    for (const Mode &m : Modes())
        for (const QRect &clip : kClips)
            for (QPoint origin : kOrigins)
                for (int w = -3; w <= 30; w += 3)
                    for (int h : {-2, 0, 1, 3, 17, 40}) {
                        const int l = 5 - origin.x(), t = 4 - origin.y();
                        TRaster mine = start;
                        TRasterDC dc(&mine);
                        dc.Origin = origin;
                        dc.Clip = clip;
                        dc.Pen = m.pen;
                        dc.Brush = m.brush;
                        dc.Rop2 = m.rop;
                        dc.Rectangle(l, t, l + w, t + h);
                        // The diagonal comes after the rectangle on both sides of the comparison.
                        // The order matters in copy mode with a fill, which would paint over a
                        // line drawn earlier.
                        dc.MoveTo(l + w, t);
                        dc.LineTo(l, t + h);
                        const TRaster ref = Reference(start, clip, m.pen, m.brush, m.rop, [&](TCanvas &c) {
                            c.rectangle(l + origin.x(), t + origin.y(), l + w + origin.x(), t + h + origin.y());
                            c.moveTo(l + w + origin.x(), t + origin.y());
                            c.lineTo(l + origin.x(), t + h + origin.y());
                        });
                        ASSERT_EQ(mine, ref) << "box " << w << "x" << h << " rop " << m.rop << " pen " << m.pen.width;
                    }
}

TEST(PaintDC, AShapeDrawnTwiceInAnInvertingModeLeavesNothing)
{
    const TRaster start = Pattern();
    TRaster r = start;
    TRasterDC dc(&r);
    // This mode turns a pixel D into NOT (D XOR pen), and a second pass with the same pen gives D
    // back. That holds if both passes touch exactly the same pixels.
    dc.Rop2 = R2_NOTXORPEN;
    dc.Pen = TPen{PalettePixel(0), 1, TPenStyle::Solid};
    dc.Brush = TBrush::null();
    for (int pass = 0; pass < 2; ++pass) {
        // Wider than the picture on both sides, so the cut at the edges has to repeat exactly too.
        dc.Ellipse(-10, 3, 70, 30);
        dc.Rectangle(4, 4, 44, 30);
        dc.MoveTo(0, 0);
        dc.LineTo(47, 35);
        dc.PlotWithPen(47, 35);
    }
    EXPECT_EQ(r, start);
}

TEST(PaintDC, PixelsOutsideTheClipBoxCannotBeReadOrSet)
{
    TRaster r(10, 10);
    TRasterDC dc(&r);
    // Covers pixels 2 to 5 both ways: (1, 1) is outside and (3, 3) inside.
    dc.Clip = QRect(2, 2, 4, 4);
    dc.StandardPalette = true;
    // A write outside the box is ignored, so the pixel stays black, and a read there gives
    // kInvalidColorWord rather than the colour.
    dc.SetPixel(1, 1, RgbWord(255, 255, 255));
    dc.SetPixel(3, 3, RgbWord(250, 250, 240));
    EXPECT_TRUE(SameColour(r.pixel(1, 1), MakePixel(0, 0, 0)));
    EXPECT_TRUE(SameColour(r.pixel(3, 3), MakePixel(255, 255, 255))) << "held to the palette";
    EXPECT_EQ(dc.GetPixel(1, 1), kInvalidColorWord);
    EXPECT_EQ(dc.GetPixel(3, 3), RgbWord(255, 255, 255));
    // An empty box must mean no pixels, not the absence of a limit.
    dc.Clip = QRect(0, 0, 0, 0);
    EXPECT_EQ(dc.GetPixel(3, 3), kInvalidColorWord) << "an empty clip box leaves nothing";
}

TEST(PaintDC, AFillInAClipBoxDoesNotFindItsWayRoundOutsideIt)
{
    // A ring whose inside is reached from the start only through pixels outside the box.
    TRaster r(12, 12, PalettePixel(0));
    TCanvas draw(r);
    draw.setPen(TPen{PalettePixel(15), 1, TPenStyle::Solid});
    draw.setBrush(TBrush::null());
    draw.rectangle(2, 2, 10, 10);
    draw.setPixel(2, 5, PaletteIndexWord(0)); // a gap in the left wall
    TRasterDC dc(&r);
    // The box starts at column 3, just right of the wall at column 2, so the gap cannot be used.
    // Pixel (11, 0) is in the box and has the colour being filled, so a fill that leaked out
    // through the gap would reach it.
    dc.Clip = QRect(3, 0, 9, 12); // the gap lies outside
    dc.Brush = TBrush::solid(PalettePixel(2));
    ASSERT_TRUE(dc.FloodFill(5, 5, PaletteIndexWord(0), TFloodKind::Surface));
    EXPECT_TRUE(SameColour(r.pixel(5, 5), PalettePixel(2)));
    EXPECT_TRUE(SameColour(r.pixel(11, 0), PalettePixel(0))) << "outside the ring, not reachable inside the box";
    EXPECT_TRUE(SameColour(r.pixel(2, 5), PalettePixel(0)));
}

TEST(PaintDC, ReplaceColorChangesOnlyThatColourInTheRectangle)
{
    TRaster r(6, 1);
    for (int x = 0; x < 6; ++x)
        r.setPixel(x, 0, PalettePixel(x % 2 ? 15 : 4));
    TRasterDC dc(&r);
    // Columns 1 to 4 are covered. The 15s in columns 1 and 3 change, the 4s between them stay, and
    // the 15 in column 5 stays because it lies outside.
    dc.ReplaceColor(QRect(1, 0, 4, 1), PaletteIndexWord(15), PaletteIndexWord(1));
    const int want[] = {4, 1, 4, 1, 4, 15};
    for (int x = 0; x < 6; ++x)
        EXPECT_TRUE(SameColour(r.pixel(x, 0), PalettePixel(want[x]))) << x;
}

} // namespace
