/*
 * Copies, stretches and fills rasters and masks with the raster operations and compares the
 * results with pictures written as rows of letters. Picture and Bits build the inputs and the
 * expected results, a TBlitOptions carries the brush and the colours used between masks and colour
 * pictures, and the blit functions change their target in place. Several tests go on with the
 * target of an earlier call, so their calls can't be reordered. Two tests give the same job to
 * different operations or brushes to show that each way clips alike.
 */
#include "platform/raster_ops.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace tamrie {
namespace {

} // namespace

// Failures show pictures as rows of RGB values.
void PrintTo(const TRaster &r, std::ostream *os)
{
    // The test library finds PrintTo through the namespace of its argument, so it stands in tamrie
    // itself; in the unnamed namespace it would not be found.
    for (int y = 0; y < r.height(); ++y) {
        *os << "\n";
        for (int x = 0; x < r.width(); ++x)
            *os << std::hex << RgbOf(r.pixel(x, y)) << ' ';
    }
}

namespace {

// In the top and bottom colour bytes, pattern, source and target are F0, CC and AA. Their bits run
// through all eight combinations, so the result there is the operation's own table byte: the mix
// 0xE2 gives E2, and SRCINVERT gives CC ^ AA = 66.
constexpr QRgb kP = 0xF0F0F0 & 0x00FF00FFu; // 0xF000F0
constexpr QRgb kS = 0xCCCCCC;
constexpr QRgb kD = 0xAAAAAA;

TRaster OnePixel(QRgb rgb) { return TRaster(1, 1, rgb); }

// Rows of letters, each one colour; '.' black, 'w' white, 'r' red, 'g' green, 'b' blue.
TRaster Picture(const std::vector<std::string> &rows)
{
    auto colour = [](char c) -> QRgb {
        switch (c) {
        case 'w': return MakePixel(255, 255, 255);
        case 'r': return MakePixel(255, 0, 0);
        case 'g': return MakePixel(0, 255, 0);
        case 'b': return MakePixel(0, 0, 255);
        case 'y': return MakePixel(255, 255, 0);
        default: return MakePixel(0, 0, 0);
        }
    };
    // The first row sets the width, so the list may not be empty and no later row may be shorter.
    // Letters without a case, '.' among them, come out black.
    TRaster r(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            r.setPixel(x, y, colour(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]));
    return r;
}

TMask Bits(const std::vector<std::string> &rows)
{
    TMask m(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            m.setBit(x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '1');
    return m;
}

TEST(RasterOps, NamedOperations_CombinePatternSourceAndTargetBitwise)
{
    struct Case {
        const char *name;
        TRop3 rop;
        uint32_t expected;
    } cases[] = {
        {"SRCCOPY", SRCCOPY, kS},
        {"SRCAND", SRCAND, kS & kD},
        {"SRCPAINT", SRCPAINT, kS | kD},
        {"SRCINVERT", SRCINVERT, kS ^ kD},
        {"SRCERASE", SRCERASE, kS & ~kD & 0xFFFFFFu},
        {"NOTSRCCOPY", NOTSRCCOPY, ~kS & 0xFFFFFFu},
        {"NOTSRCERASE", NOTSRCERASE, ~(kS | kD) & 0xFFFFFFu},
        {"MERGECOPY", MERGECOPY, kP & kS},
        {"MERGEPAINT", MERGEPAINT, (~kS | kD) & 0xFFFFFFu},
        {"PATCOPY", PATCOPY, kP},
        {"PATINVERT", PATINVERT, kP ^ kD},
        {"PATPAINT", PATPAINT, (kP | ~kS | kD) & 0xFFFFFFu},
        {"DSTINVERT", DSTINVERT, ~kD & 0xFFFFFFu},
        {"target and not source", kRopDstAndNotSrc, kD & ~kS & 0xFFFFFFu},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
        {"no valid operation", 0xFFFFFFFFu, 0xFFFFFF},
        {"pattern-source-target mix 0xE2", 0x00E20746, ((kS & kP) | (kD & ~kS)) & 0xFFFFFFu},
    };
    TBlitOptions opt;
    opt.brush = TBrush::solid(kOpaque | kP);
    for (const Case &c : cases) {
        TRaster dst = OnePixel(kD);
        BitBlt(dst, 0, 0, 1, 1, OnePixel(kS), 0, 0, c.rop, opt);
        EXPECT_EQ(RgbOf(dst.pixel(0, 0)), c.expected) << c.name;
    }
}

TEST(RasterOps, EveryCode_ResultBitIsTableBitOfPatternSourceTarget)
{
    for (uint32_t table = 0; table < 256; ++table) {
        for (uint32_t idx = 0; idx < 8; ++idx) {
            const uint32_t p = (idx & 4) ? 0xFFFFFF : 0, s = (idx & 2) ? 0xFFFFFF : 0, d = (idx & 1) ? 0xFFFFFF : 0;
            // The index is pattern * 4 + source * 2 + target. For table 0xCC, a plain source copy,
            // index 2 (source alone) finds a one and gives white; index 1 (target alone) finds a
            // zero and gives black.
            const uint32_t want = ((table >> idx) & 1) ? 0xFFFFFFu : 0u;
            ASSERT_EQ(ApplyRop3(static_cast<uint8_t>(table), p, s, d), want) << table << " " << idx;
        }
    }
}

TEST(RasterOps, BitBlt_ClipsToBothPictures)
{
    TRaster dst = Picture({"wwww", "wwww", "wwww"});
    const TRaster src = Picture({"rg", "by"});
    // Half off the target's left edge, and reaching past the source's bottom.
    BitBlt(dst, -1, 1, 2, 3, src, 0, 0, SRCCOPY);
    // Target column 0 gets source column 1, since the copy starts at -1: green in row 1, yellow in
    // row 2. The third row asked for lies below both pictures.
    EXPECT_EQ(dst, Picture({"wwww", "gwww", "ywww"}));
    // A source rectangle starting left of the source: those target pixels stay.
    TRaster dst2 = Picture({"www"});
    // Target column x reads source column x - 1, so column 0 has nothing to read and stays white,
    // while columns 1 and 2 get red and green.
    BitBlt(dst2, 0, 0, 3, 1, src, -1, 0, SRCCOPY);
    EXPECT_EQ(dst2, Picture({"wrg"}));
    // The general engine clips the same way.
    TRaster dst3 = Picture({"www"});
    BitBlt(dst3, 0, 0, 3, 1, src, -1, 0, NOTSRCCOPY);
    EXPECT_EQ(RgbOf(dst3.pixel(0, 0)), 0xFFFFFFu);
    EXPECT_EQ(RgbOf(dst3.pixel(1, 0)), 0x00FFFFu);
}

TEST(RasterOps, ExtremeCoordinates_TouchOnlyWhatIsOnBothPictures)
{
    const TRaster src = Picture({"rg", "by"});
    for (TRop3 rop : {SRCCOPY, SRCPAINT}) {
        TRaster dst = Picture({"ww", "ww"});
        // None of the three calls reaches the picture: the first stops before column INT_MIN +
        // INT_MAX = -1, the second reads source columns no further than -2, and the third runs
        // back from INT_MIN, where the sum no longer fits in an int.
        BitBlt(dst, INT_MIN, INT_MIN, INT_MAX, INT_MAX, src, 0, 0, rop);
        BitBlt(dst, 0, 0, INT_MAX, INT_MAX, src, INT_MIN, INT_MIN, rop);
        PatBlt(dst, INT_MIN, INT_MIN, INT_MIN, INT_MIN, DSTINVERT);
        EXPECT_EQ(dst, Picture({"ww", "ww"})) << rop;
    }
    // Reaching back from INT_MAX over 2^31 pixels ends on the picture, with the source's last pixel.
    TRaster stretched = Picture({"ww", "ww"});
    // The columns covered run from INT_MAX - 2^31 + 1 = 0 up to INT_MAX. The stretch is mirrored,
    // so columns 0 and 1 come last and read the source's far end.
    StretchBlt(stretched, INT_MAX, INT_MAX, INT_MIN, INT_MIN, src, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(stretched, Picture({"yy", "yy"}));
    TRaster dst = Picture({"ww", "ww"});
    BrushCopy(dst, QRect(-1000000, -1000000, 2000000, 2000000), src, QRect(0, 0, 2, 2), MakePixel(255, 0, 0),
              TBrush::solid(MakePixel(0, 0, 0)));
    EXPECT_EQ(dst, Picture({"yy", "yy"})); // the middle of the source lands here
}

TEST(RasterOps, BitBlt_OverlappingSelfCopyReadsTheOldPixels)
{
    TRaster r = Picture({"rgb."});
    // Writing from left to right in place would read pixels already overwritten and smear the red
    // into "rrrr".
    BitBlt(r, 1, 0, 3, 1, r, 0, 0, SRCCOPY);
    EXPECT_EQ(r, Picture({"rrgb"}));
    TRaster m = Picture({"rg.."});
    // Column 1 becomes green | red = yellow. Column 2 must take the old green; reading the new
    // pixel would make it yellow too.
    BitBlt(m, 1, 0, 3, 1, m, 0, 0, SRCPAINT);
    EXPECT_EQ(m, Picture({"ryg."}));
}

TEST(RasterOps, PatternBrush_IsAlignedToTheTargetOrigin)
{
    TRaster pattern(8, 8, MakePixel(0, 0, 0));
    pattern.setPixel(3, 0, MakePixel(255, 0, 0));
    pattern.setPixel(0, 2, MakePixel(0, 255, 0));
    TBlitOptions opt;
    opt.brush = TBrush::withPattern(pattern);
    TRaster dst(20, 12, MakePixel(255, 255, 255));
    PatBlt(dst, 3, 2, 10, 9, PATCOPY, opt);
    EXPECT_EQ(RgbOf(dst.pixel(3, 0)), 0xFFFFFFu);  // outside the rectangle
    EXPECT_EQ(RgbOf(dst.pixel(3, 8)), 0xFF0000u);  // pattern (3, 0), one tile down
    EXPECT_EQ(RgbOf(dst.pixel(8, 2)), 0x00FF00u);  // pattern (0, 2) at the second tile
    EXPECT_EQ(RgbOf(dst.pixel(3, 2)), 0x000000u);  // not the pattern's first pixel
    // Moving the origin one column to the right moves the tiles with it: column 4 now reads
    // pattern column 4 - 1 = 3, the red one.
    opt.brushOrigin = {1, 0};
    PatBlt(dst, 0, 0, 20, 12, PATCOPY, opt);
    EXPECT_EQ(RgbOf(dst.pixel(4, 0)), 0xFF0000u);
}

TEST(RasterOps, PatBlt_DstInvertAndNegativeExtent)
{
    TRaster dst = Picture({"wrg", "b.y"});
    // With a negative extent PatBlt leaves out the starting column: 3 and -2 cover columns 1 and
    // 2. StretchBlt counts it in: 3 and -4 cover columns 0 to 3.
    PatBlt(dst, 3, 2, -2, -1, DSTINVERT); // reaches back to (1, 1)..(2, 1)
    EXPECT_EQ(dst, Picture({"wrg", "bwb"}));
    // An operation that needs a source does nothing without one.
    PatBlt(dst, 0, 0, 3, 2, SRCCOPY);
    EXPECT_EQ(dst, Picture({"wrg", "bwb"}));
}

TEST(RasterOps, PatBlt_OneColourFillsAsThePatternEngineDoes)
{
    // A fill with one colour takes a shorter road than a patterned brush; a pattern of one
    // pixel of that colour goes the general way and must leave the same picture.
    struct Case {
        const char *name;
        int x, y, w, h;
    };
    // The negative extents cover columns 1 to 3 and rows 1 to 2, the same pixels as the first
    // case. The huge one ends left of and above the picture and so changes nothing.
    const std::vector<Case> rects = {
        {"inside", 1, 1, 3, 2},          {"over every edge", -2, -1, 12, 9}, {"over the right", 4, 2, 9, 1},
        {"negative extents", 4, 3, -3, -2}, {"empty", 2, 2, 0, 3},          {"all outside", 7, 1, 3, 3},
        {"huge", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    };
    struct Fill {
        const char *name;
        TRop3 rop;
        TBrush brush;
        QRgb general; // the one-pixel pattern that gives the same colour
    };
    // PATCOPY without a brush counts as black here. BLACKNESS and WHITENESS are given a green
    // brush to show that they ignore it.
    const std::vector<Fill> fills = {
        {"PATCOPY, solid", PATCOPY, TBrush::solid(MakePixel(10, 200, 30)), MakePixel(10, 200, 30)},
        {"PATCOPY, no brush", PATCOPY, TBrush::null(), MakePixel(0, 0, 0)},
        {"BLACKNESS", BLACKNESS, TBrush::solid(MakePixel(10, 200, 30)), MakePixel(0, 0, 0)},
        {"WHITENESS", WHITENESS, TBrush::solid(MakePixel(10, 200, 30)), MakePixel(255, 255, 255)},
    };
    for (const Fill &f : fills) {
        for (const Case &c : rects) {
            SCOPED_TRACE(std::string(f.name) + ", " + c.name);
            TRaster fast = Picture({"wrgb.", "rgb.w", "gb.wr", "b.wrg"});
            TRaster general = fast;
            TBlitOptions opt;
            opt.brush = f.brush;
            PatBlt(fast, c.x, c.y, c.w, c.h, f.rop, opt);
            TBlitOptions patterned;
            patterned.brush = TBrush::withPattern(OnePixel(f.general));
            PatBlt(general, c.x, c.y, c.w, c.h, PATCOPY, patterned);
            EXPECT_EQ(fast, general);
        }
    }
}

TEST(RasterOps, MaskOntoColour_ZeroBitsTextColourOneBitsBackground)
{
    TBlitOptions opt;
    opt.textColor = MakePixel(255, 0, 0);
    opt.backColor = MakePixel(0, 255, 0);
    TRaster dst(3, 1, MakePixel(0, 0, 255));
    BitBlt(dst, 0, 0, 3, 1, Bits({"010"}), 0, 0, SRCCOPY, opt);
    EXPECT_EQ(dst, Picture({"rgr"}));
    // The usual mask AND: black text, white background keep the target where bits are 1.
    TBlitOptions plain;
    TRaster keep = Picture({"yyy"});
    BitBlt(keep, 0, 0, 3, 1, Bits({"110"}), 0, 0, SRCAND, plain);
    EXPECT_EQ(keep, Picture({"yy."}));
}

TEST(RasterOps, ColourOntoMask_OneWhereSourceEqualsItsBackgroundColour)
{
    TBlitOptions opt;
    opt.sourceBackColor = MakePixel(255, 0, 0) | 0x00000000u;
    TMask dst(4, 1, false);
    // Only the key colour gives a one; white gives a zero like green does, although white is the
    // usual background.
    BitBlt(dst, 0, 0, 4, 1, Picture({"rgrw"}), 0, 0, SRCCOPY, opt);
    EXPECT_EQ(dst, Bits({"1010"}));
    // Mask onto mask copies bits; a brush colour on a mask is its nearer of black and white.
    TMask m(2, 1, false);
    BitBlt(m, 0, 0, 2, 1, Bits({"10"}), 0, 0, SRCCOPY);
    EXPECT_EQ(m, Bits({"10"}));
    TBlitOptions light;
    light.brush = TBrush::solid(MakePixel(200, 200, 200));
    PatBlt(m, 0, 0, 2, 1, PATCOPY, light);
    EXPECT_EQ(m, Bits({"11"}));
    // The mask holds ones from the call before, so the zeros must really be written. 100 is nearer
    // to 0 than to 255, while 200 was nearer to 255.
    light.brush = TBrush::solid(MakePixel(100, 100, 100));
    PatBlt(m, 0, 0, 2, 1, PATCOPY, light);
    EXPECT_EQ(m, Bits({"00"}));
}

TEST(RasterOps, StretchBlt_NearestNeighbourGrowShrinkAndMirror)
{
    const TRaster src = Picture({"rgby"});
    struct Case {
        const char *name;
        int x, w, sx, sw;
        const char *expected;
    } cases[] = {
        {"grow", 0, 8, 0, 4, "rrggbbyy"},
        {"shrink takes every second", 0, 2, 0, 4, "rb......"},
        {"negative target extent mirrors from x backwards", 3, -4, 0, 4, "ybgr...."},
        {"negative source extent mirrors", 0, 4, 3, -4, "ybgr...."},
        {"both negative do not mirror", 7, -4, 3, -4, "....rgby"},
        {"part of the source", 1, 2, 1, 2, ".gb....."},
    };
    for (const Case &c : cases) {
        TRaster dst(8, 1, MakePixel(0, 0, 0));
        // Growing from 4 to 8, target column x reads source column x / 2 rounded down; shrinking
        // from 4 to 2 it reads 2 * x, which gives red and blue. With both extents negative, target
        // 7 reads source 3 and target 4 reads source 0, so the order is kept.
        StretchBlt(dst, c.x, 0, c.w, 1, src, c.sx, 0, c.sw, 1, SRCCOPY);
        EXPECT_EQ(dst, Picture({c.expected})) << c.name;
    }
    TRaster tall(1, 4, MakePixel(0, 0, 0));
    StretchBlt(tall, 0, 0, 1, 4, Picture({"r", "g"}), 0, 0, 1, 2, SRCCOPY);
    EXPECT_EQ(tall, Picture({"r", "r", "g", "g"}));
}

TEST(RasterOps, StretchBlt_MaskGrowsOntoColour)
{
    TBlitOptions opt;
    opt.textColor = MakePixel(0, 0, 0);
    opt.backColor = MakePixel(255, 255, 255);
    TRaster dst(4, 2, MakePixel(255, 0, 0));
    // Each bit grows to two columns and two rows; the zero bit gives the black text colour, the
    // one bit the white background.
    StretchBlt(dst, 0, 0, 4, 2, Bits({"01"}), 0, 0, 2, 1, SRCCOPY, opt);
    EXPECT_EQ(dst, Picture({"..ww", "..ww"}));
}

TEST(RasterOps, CombineThroughMask_KeyedPixelsKeepTheTarget)
{
    TRaster dst = Picture({"yyy", "yyy"});
    const TRaster work = Picture({"rg", "b."});
    const TMask mask = Bits({"10", "01"});
    // A one bit keeps the target and a zero bit takes the work pixel. At offset (1, 0) the
    // target's (1, 0) and (2, 1) stay yellow, while (2, 0) turns green and (1, 1) blue.
    CombineThroughMask(dst, 1, 0, work, mask);
    EXPECT_EQ(dst, Picture({"yyg", "yby"}));
    // Off the target's edge nothing is written past it.
    CombineThroughMask(dst, 2, 1, work, Bits({"00", "00"}));
    EXPECT_EQ(dst, Picture({"yyg", "ybr"}));
}

TEST(RasterOps, BrushCopy_ReplacesTheKeyColourWithTheBrush)
{
    TRaster dst(3, 1, MakePixel(0, 0, 0));
    BrushCopy(dst, QRect(0, 0, 3, 1), Picture({"rwg"}), QRect(0, 0, 3, 1), MakePixel(255, 255, 255),
              TBrush::solid(MakePixel(0, 0, 255)));
    EXPECT_EQ(dst, Picture({"rbg"}));
}

} // namespace
} // namespace tamrie
