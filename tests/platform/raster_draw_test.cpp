/*
 * Draws lines, shapes, fills and blits through a TCanvas on small rasters and checks the pixels
 * that result. A canvas draws straight into the raster it was made on, so a test sets pen, brush
 * and mode on the canvas and then reads the raster, often as rows of letters. Where letters are
 * too coarse, it reads single pixels or compares two rasters. Colours, mode and pen position last
 * from one canvas call to the next, so the order of the calls matters.
 */
#include "platform/raster_draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace tamrie {
namespace {

const QRgb kWhite = MakePixel(255, 255, 255);
const QRgb kBlack = MakePixel(0, 0, 0);
const QRgb kRed = MakePixel(255, 0, 0);

// The picture as rows of letters: '.' white, '#' black, 'r' red, '?' any other colour.
std::vector<std::string> Rows(const TRaster &r)
{
    std::vector<std::string> rows;
    for (int y = 0; y < r.height(); ++y) {
        std::string row;
        for (int x = 0; x < r.width(); ++x) {
            // The compared values have no alpha byte. Different colours can all become '?', so a
            // test that needs the exact one reads the pixel itself.
            const QRgb p = RgbOf(r.pixel(x, y));
            row += p == 0xFFFFFF ? '.' : p == 0 ? '#' : p == 0xFF0000 ? 'r' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

using Picture = std::vector<std::string>;

TEST(RasterDraw, Rop2_EveryCodeCombinesPenAndTarget)
{
    // p comes to 0xF000F0. Against 0xCCCCCC it offers all four pairs of pen bit and target bit, so
    // the sixteen codes give sixteen different results; R2_XORPEN gives 0x3CCC3C. The mask m cuts
    // off the top byte that ~ sets: ~p is 0xFF0FFF0F, of which 0x0FFF0F remains.
    const uint32_t p = 0xF0F0F0 & 0xFF00FF, d = 0xCCCCCC, m = 0xFFFFFF;
    struct Case {
        int code;
        uint32_t expected;
    } cases[] = {
        {R2_BLACK, 0},
        {R2_NOTMERGEPEN, ~(p | d) & m},
        {R2_MASKNOTPEN, ~p & d & m},
        {R2_NOTCOPYPEN, ~p & m},
        {R2_MASKPENNOT, p & ~d & m},
        {R2_NOT, ~d & m},
        {R2_XORPEN, p ^ d},
        {R2_NOTMASKPEN, ~(p & d) & m},
        {R2_MASKPEN, p & d},
        {R2_NOTXORPEN, ~(p ^ d) & m},
        {R2_NOP, d},
        {R2_MERGENOTPEN, (~p | d) & m},
        {R2_COPYPEN, p},
        {R2_MERGEPENNOT, (p | ~d) & m},
        {R2_MERGEPEN, p | d},
        {R2_WHITE, m},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ApplyRop2(c.code, p, d), c.expected) << c.code;
}

TEST(RasterDraw, LineTo_LeavesOutTheEndPixelAndMovesThere)
{
    struct Case {
        const char *name;
        QPoint from, to;
        Picture expected;
    } cases[] = {
        {"horizontal", {0, 1}, {4, 1}, {".....", "####.", "....."}},
        {"leftwards", {4, 1}, {0, 1}, {".....", ".####", "....."}},
        {"vertical", {2, 0}, {2, 3}, {"..#..", "..#..", "..#..", "....."}},
        {"diagonal", {0, 0}, {3, 3}, {"#....", ".#...", "..#..", "....."}},
        {"to itself", {1, 1}, {1, 1}, {".....", ".....", "....."}},
    };
    for (const Case &c : cases) {
        TRaster r(5, static_cast<int>(c.expected.size()), kWhite);
        TCanvas canvas(r);
        canvas.setPenColor(0);
        canvas.moveTo(c.from.x(), c.from.y());
        canvas.lineTo(c.to.x(), c.to.y());
        EXPECT_EQ(Rows(r), c.expected) << c.name;
        // The pen rests on the pixel left undrawn. A following lineTo starts by drawing it, so
        // joined lines have no gap and don't draw the joint twice, which would cancel it under
        // R2_XORPEN.
        EXPECT_EQ(canvas.penPos(), c.to) << c.name;
    }
}

TEST(RasterDraw, LineTo_ShallowSlopeSteps)
{
    TRaster r(7, 3, kWhite);
    TCanvas canvas(r);
    canvas.setPenColor(0);
    canvas.moveTo(0, 0);
    // The line falls one row in three columns: at x = 2 it is at y = 0.67, nearest to row 1, and
    // at x = 5 at 1.67, nearest to row 2. Column 6 holds the end pixel and stays white.
    canvas.lineTo(6, 2);
    EXPECT_EQ(Rows(r), (Picture{"##.....", "..###..", ".....#."}));
}

// A line covers only the pixels near it, so it is drawn from a set of those alone; a one-line
// polyline still takes the whole picture's set, and both must draw the same pixels.
TEST(RasterDraw, LineTo_DrawsWhatAOneSegmentPolylineDraws)
{
    struct Case {
        QPoint from, to;
        int width;
        int rop;
    } cases[] = {
        {{3, 4}, {30, 20}, 1, R2_COPYPEN},  {{30, 20}, {3, 4}, 1, R2_XORPEN},
        {{0, 0}, {39, 0}, 3, R2_COPYPEN},   {{5, 25}, {5, 2}, 4, R2_NOTXORPEN},
        {{-10, -8}, {50, 40}, 7, R2_COPYPEN}, {{-100, 15}, {8, 15}, 9, R2_XORPEN},
        {{38, 28}, {38, 28}, 5, R2_COPYPEN}, {{1, 1}, {2, 29}, 2, R2_MERGEPEN},
        {{60, -5}, {-20, 35}, 12, R2_COPYPEN}, {{20, 14}, {21, 15}, 30, R2_COPYPEN},
    };
    for (const Case &c : cases) {
        TRaster line(40, 30, kWhite), poly(40, 30, kWhite);
        // Red in every third column gives the pen modes two target colours. With R2_MERGEPEN white
        // stays white, so only the red columns can show that line: (255, 0, 0) or'ed with the
        // pen's (0, 128, 255) gives (255, 128, 255).
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; x += 3)
                line.setPixel(x, y, kRed), poly.setPixel(x, y, kRed);
        TCanvas a(line), b(poly);
        for (TCanvas *canvas : {&a, &b}) {
            canvas->setPenColor(RgbWord(0, 128, 255));
            canvas->setPenWidth(c.width);
            canvas->setRop2(c.rop);
        }
        a.moveTo(c.from.x(), c.from.y());
        a.lineTo(c.to.x(), c.to.y());
        b.polyline({c.from, c.to});
        std::vector<QRgb> drawn, expected, before;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                drawn.push_back(line.pixel(x, y));
                expected.push_back(poly.pixel(x, y));
                before.push_back(x % 3 == 0 ? kRed : kWhite);
            }
        // Without this check two untouched pictures would be equal, and a case that draws nothing
        // would pass.
        EXPECT_NE(drawn, before) << "every line crosses the picture";
        EXPECT_EQ(drawn, expected) << c.from.x() << "," << c.from.y() << " to " << c.to.x() << ","
                                          << c.to.y() << " width " << c.width;
    }
}

TEST(RasterDraw, FarOffCoordinates_DrawTheVisiblePartQuickly)
{
    TRaster r(10, 5, kWhite);
    TCanvas canvas(r);
    canvas.setPenColor(0);
    canvas.moveTo(-1000000000, 2);
    // The end points are 3,000,000,000 columns apart, more than an int holds, while only ten
    // pixels of the line are on the picture.
    canvas.lineTo(2000000000, 2);
    EXPECT_EQ(Rows(r)[2], "##########");
    canvas.moveTo(INT_MIN, INT_MIN);
    canvas.lineTo(INT_MAX, INT_MAX); // passes through the picture's diagonal
    EXPECT_EQ(Rows(r)[0][0], '#');
    EXPECT_EQ(Rows(r)[4][4], '#');
    EXPECT_EQ(Rows(r)[4][9], '.');

    TRaster e(585, 290, kWhite); // a whole scene
    TCanvas big(e);
    big.setPenColor(0);
    // The smallest int can't be negated within an int. The three shapes below only have to return;
    // their pixels aren't compared.
    big.setPenWidth(INT_MIN);
    big.setBrushColor(RgbWord(255, 0, 0));
    big.ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
    big.rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    big.polygon({{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}});
    SUCCEED();
}

TEST(RasterDraw, XorLineDrawnTwice_LeavesThePictureAsItWas)
{
    for (int width : {1, 4}) {
        TRaster r(20, 12, kWhite);
        for (int x = 0; x < 20; ++x)
            r.setPixel(x, 5, kRed);
        const TRaster before = r;
        TCanvas canvas(r);
        canvas.setRop2(R2_XORPEN);
        // The first pass turns white into 0xFFFFFF ^ 0x00FFFF = 0xFF0000 and the red of row 5 into
        // white; the second turns both back.
        canvas.setPenColor(RgbWord(0, 255, 255));
        canvas.setPenWidth(width);
        canvas.moveTo(2, 1);
        canvas.lineTo(17, 10);
        EXPECT_FALSE(r == before) << width;
        canvas.moveTo(2, 1);
        canvas.lineTo(17, 10);
        EXPECT_TRUE(r == before) << width;
    }
}

TEST(RasterDraw, Rectangle_LeavesOutTheRightColumnAndBottomRow)
{
    TRaster r(7, 6, kWhite);
    TCanvas canvas(r);
    canvas.setPenColor(0);
    canvas.setBrushColor(RgbWord(255, 0, 0));
    canvas.rectangle(1, 1, 6, 5);
    EXPECT_EQ(Rows(r), (Picture{".......", ".#####.", ".#rrr#.", ".#rrr#.", ".#####.", "......."}));
}

TEST(RasterDraw, Rectangle_NullBrushAndClearPen)
{
    TRaster r(6, 5, kWhite);
    TCanvas canvas(r);
    canvas.setPenColor(0);
    canvas.setBrush(TBrush::null());
    // Sorted, the corners are (0, 0) and (5, 4). The column and row left out belong to the larger
    // coordinates, not to the second corner given.
    canvas.rectangle(5, 4, 0, 0); // corners in any order
    EXPECT_EQ(Rows(r), (Picture{"#####.", "#...#.", "#...#.", "#####.", "......"}));
    // Without a pen the filled area loses its right column and bottom row too.
    TRaster f(6, 5, kWhite);
    TCanvas fill(f);
    fill.setPenStyle(TPenStyle::Clear);
    fill.setBrushColor(RgbWord(255, 0, 0));
    fill.rectangle(0, 0, 5, 4);
    EXPECT_EQ(Rows(f), (Picture{"rrrr..", "rrrr..", "rrrr..", "......", "......"}));
}

TEST(RasterDraw, Ellipse_StaysInsideTheBoxLessRightAndBottom)
{
    TRaster r(9, 7, kWhite);
    TCanvas canvas(r);
    canvas.setPenColor(0);
    canvas.setBrushColor(RgbWord(255, 0, 0));
    // The last column is 7 and the last row 5, so the centre is pixel (4, 3) and the pixel
    // opposite (x, y) is (8 - x, 6 - y). The final loop compares such pairs, for example (2, 1)
    // with (6, 5).
    canvas.ellipse(1, 1, 8, 6);
    const Picture rows = Rows(r);
    // Reaches every side of the box 1..7 by 1..5, and nothing beyond it.
    EXPECT_EQ(rows[3][1], '#');
    EXPECT_EQ(rows[3][7], '#');
    EXPECT_EQ(rows[1][4], '#');
    EXPECT_EQ(rows[5][4], '#');
    for (int y = 0; y < 7; ++y) {
        EXPECT_EQ(rows[static_cast<size_t>(y)][0], '.');
        EXPECT_EQ(rows[static_cast<size_t>(y)][8], '.');
    }
    EXPECT_EQ(rows[0], ".........");
    EXPECT_EQ(rows[6], ".........");
    EXPECT_EQ(rows[1][1], '.'); // corners of the box stay
    EXPECT_EQ(rows[5][7], '.');
    EXPECT_EQ(rows[3][4], 'r'); // filled inside
    // Mirror symmetric about the box's centre.
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 7; ++x)
            EXPECT_EQ(rows[static_cast<size_t>(y)][static_cast<size_t>(x)], rows[static_cast<size_t>(6 - y)][static_cast<size_t>(8 - x)]);
}

TEST(RasterDraw, XorFilledEllipseDrawnTwice_Vanishes)
{
    TRaster r(30, 20, MakePixel(10, 200, 30));
    const TRaster before = r;
    TCanvas canvas(r);
    canvas.setRop2(R2_XORPEN);
    canvas.setPenColor(RgbWord(255, 0, 255));
    canvas.setPenWidth(3);
    canvas.setBrushColor(RgbWord(0, 255, 0));
    canvas.ellipse(-4, 2, 25, 30);
    canvas.ellipse(-4, 2, 25, 30);
    EXPECT_TRUE(r == before);
}

TEST(RasterDraw, Polygon_FillsByCentresAndOutlinesEveryVertex)
{
    TRaster r(6, 6, kWhite);
    TCanvas canvas(r);
    canvas.setPenStyle(TPenStyle::Clear);
    canvas.setBrushColor(RgbWord(255, 0, 0));
    // A pixel is filled if its centre lies inside: column 4 with its centre at 4.5 is in, column 5
    // with 5.5 is out. That gives columns 1 to 4 and rows 1 to 3.
    canvas.polygon({{1, 1}, {5, 1}, {5, 4}, {1, 4}});
    EXPECT_EQ(Rows(r), (Picture{"......", ".rrrr.", ".rrrr.", ".rrrr.", "......", "......"}));
    TRaster o(6, 6, kWhite);
    TCanvas outline(o);
    outline.setPenColor(0);
    outline.setBrush(TBrush::null());
    // For the outline the vertices name pixels, so column 4 and row 4 are drawn. The list doesn't
    // repeat its first point; polygon closes the shape itself.
    outline.polygon({{1, 1}, {4, 1}, {4, 4}, {1, 4}});
    EXPECT_EQ(Rows(o), (Picture{"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}));
}

// A closed black ring with a gap-free border, red inside at one spot.
TRaster RingPicture()
{
    TRaster r(7, 6, kWhite);
    TCanvas c(r);
    c.setPenColor(0);
    c.setBrush(TBrush::null());
    c.rectangle(1, 1, 6, 5);
    r.setPixel(3, 2, kRed);
    return r;
}

TEST(RasterDraw, FloodFill_BorderAndSurfaceKinds)
{
    struct Case {
        const char *name;
        QPoint start;
        // For Border this is the colour that stops the fill; for Surface it is the one colour the
        // fill spreads over.
        TColorWord color;
        TFloodKind kind;
        bool filled;
        Picture expected;
    } cases[] = {
        {"border: everything up to black", {2, 2}, RgbWord(0, 0, 0), TFloodKind::Border, true,
         {".......", ".#####.", ".#???#.", ".#???#.", ".#####.", "......."}},
        {"surface: only the white pixels", {2, 2}, RgbWord(255, 255, 255), TFloodKind::Surface, true,
         {".......", ".#####.", ".#?r?#.", ".#???#.", ".#####.", "......."}},
        {"surface outside the ring", {0, 0}, RgbWord(255, 255, 255), TFloodKind::Surface, true,
         {"???????", "?#####?", "?#.r.#?", "?#...#?", "?#####?", "???????"}},
        {"start on the border", {1, 1}, RgbWord(0, 0, 0), TFloodKind::Border, false,
         {".......", ".#####.", ".#.r.#.", ".#...#.", ".#####.", "......."}},
        {"start not of the surface colour", {3, 2}, RgbWord(255, 255, 255), TFloodKind::Surface, false,
         {".......", ".#####.", ".#.r.#.", ".#...#.", ".#####.", "......."}},
        {"start outside the picture", {9, 9}, RgbWord(0, 0, 0), TFloodKind::Border, false,
         {".......", ".#####.", ".#.r.#.", ".#...#.", ".#####.", "......."}},
    };
    for (const Case &c : cases) {
        TRaster r = RingPicture();
        TCanvas canvas(r);
        canvas.setBrushColor(RgbWord(0, 0, 255));
        EXPECT_EQ(canvas.floodFill(c.start.x(), c.start.y(), c.color, c.kind), c.filled) << c.name;
        Picture rows = Rows(r);
        // In the second case the red pixel blocks the direct way from (2, 2) to (4, 2), so the
        // fill has to go round through row 3.
        EXPECT_EQ(rows, c.expected) << c.name;
    }
    // The first case's fill covers the red pixel as well: it is no border colour.
    TRaster r = RingPicture();
    TCanvas canvas(r);
    canvas.setBrushColor(RgbWord(0, 0, 255));
    canvas.floodFill(2, 2, 0, TFloodKind::Border);
    EXPECT_EQ(RgbOf(r.pixel(3, 2)), 0x0000FFu);
}

TEST(RasterDraw, FloodFill_WholeScenePatternBrushNoRecursion)
{
    TRaster r(585, 290, kWhite);
    TRaster pattern(8, 8, kBlack);
    pattern.setPixel(0, 0, kRed);
    TCanvas canvas(r);
    canvas.setBrush(TBrush::withPattern(pattern));
    // The pattern is tiled from the picture's corner, not from the start point: 8 and 16 are
    // multiples of 8, so (8, 16) takes the red pattern pixel (0, 0), while (584, 289) takes (0,
    // 1), which is black.
    EXPECT_TRUE(canvas.floodFill(300, 100, RgbWord(255, 255, 255), TFloodKind::Surface));
    EXPECT_EQ(RgbOf(r.pixel(8, 16)), 0xFF0000u);
    EXPECT_EQ(RgbOf(r.pixel(9, 16)), 0u);
    EXPECT_EQ(RgbOf(r.pixel(584, 289)), 0u);
}

TEST(RasterDraw, Pixels_OutsideReadInvalidAndStandardPaletteMapsColours)
{
    TRaster r(2, 2, kWhite);
    TCanvas canvas(r);
    EXPECT_EQ(canvas.getPixel(2, 0), kInvalidColorWord);
    EXPECT_EQ(canvas.getPixel(-1, 0), kInvalidColorWord);
    // setPixel returns the colour as stored, so with the palette on the answer can differ from the
    // argument; a point outside gives the invalid word.
    EXPECT_EQ(canvas.setPixel(5, 5, 0), kInvalidColorWord);
    EXPECT_EQ(canvas.setPixel(0, 0, RgbWord(1, 2, 3)), RgbWord(1, 2, 3));
    EXPECT_EQ(canvas.getPixel(0, 0), RgbWord(1, 2, 3));
    canvas.setStandardPalette(true);
    EXPECT_EQ(canvas.setPixel(1, 0, RgbWord(250, 80, 90)), RgbWord(255, 85, 85));
    EXPECT_EQ(canvas.getPixel(1, 0), RgbWord(255, 85, 85));
    // (2, 2, 2) is one step per channel from (3, 3, 3) and two from black, so the pen takes the
    // former.
    canvas.setPenColor(RgbWord(2, 2, 2));
    canvas.moveTo(0, 1);
    canvas.lineTo(2, 1);
    EXPECT_EQ(canvas.getPixel(1, 1), RgbWord(3, 3, 3));
}

TEST(RasterDraw, FillRect_UsesTheBrushWhateverThePenMode)
{
    TRaster r(4, 2, kRed);
    TCanvas canvas(r);
    canvas.setRop2(R2_XORPEN);
    // Xor with black would leave the red as it is, so black in columns 1 and 2 shows that the pen
    // mode was ignored.
    canvas.setBrushColor(0);
    canvas.fillRect(1, 0, 3, 2);
    EXPECT_EQ(Rows(r), (Picture{"r##r", "r##r"}));
}

TEST(RasterDraw, CanvasBlit_MaskUsesTheCanvasColours)
{
    TRaster r(2, 1, kWhite);
    TCanvas canvas(r);
    // Text and back colours are given as pixel values from MakePixel, while pen and brush colours
    // are given as RgbWord words.
    canvas.setTextColor(kRed);
    canvas.setBackColor(kBlack);
    TMask m(2, 1);
    m.setBit(1, 0, true);
    canvas.bitBlt(0, 0, 2, 1, m, 0, 0, SRCCOPY);
    EXPECT_EQ(Rows(r), (Picture{"r#"}));
}

} // namespace
} // namespace tamrie
