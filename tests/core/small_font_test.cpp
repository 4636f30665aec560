/*
 * Checks the bitmap fonts in two steps: first the resources (the width table and the glyph
 * strips), then measuring and drawing with them. A glyph is cut from its strip at the sum of the
 * widths before it, so a wrong width would shift the glyphs that follow. Drawing is checked on
 * small rasters filled with a colour other than ink, where a stray pixel shows up. The draw calls
 * take x and y by reference or return a text position, and the tests pin down those results as
 * well as the pixels.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/small_font.h"
#include "platform/palette.h"
#include "platform/raster_draw.h"

using namespace tamrie;

namespace {

constexpr QRgb Ink = MakePixel(0, 0, 0);

// A failed open is reported but does not end the test; the empty array returned then fails the
// size check in the caller.
QByteArray PitchBytes()
{
    QFile file(QStringLiteral(":/resources/fonts/SMALLFONT_PITCH.bin"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

int Pitch(const QByteArray &table, int font, int ch)
{
    // An entry is two bytes with the width in the first, so font 3 and '0' (48) is at byte (768 +
    // 48) * 2 = 1632. The cast keeps widths above 127 from turning negative where char is signed.
    return static_cast<uint8_t>(table[(font * 256 + ch) * 2]);
}

// Codes of code page 1250 for the Polish letters.
const std::vector<int> PolishLetters = {0xA5, 0xB9, 0xC6, 0xE6, 0xCA, 0xEA, 0xA3, 0xB3, 0xD1,
                                        0xF1, 0xD3, 0xF3, 0x8C, 0x9C, 0x8F, 0x9F, 0xAF, 0xBF};

ShortString Text(const std::string &s) { return ShortString(s); }

// The columns [x0, x0 + w) of rows [0, h) of a raster, as a string of 'x' (ink) and '.'.
std::string Columns(const TRaster &r, int x0, int w, int y0, int h)
{
    std::string out;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x)
            out += SameColour(r.pixel(x, y), Ink) ? 'x' : '.';
        // The mark at the end of a row keeps rows apart, so areas of different shape cannot give
        // the same string.
        out += '/';
    }
    return out;
}

} // namespace

TEST(SmallFontResources, PitchTable_Is2560BytesWithUnusedHighBytes)
{
    // 5 fonts of 256 characters with 2 bytes each make 2560. Fonts 0 and 2 have zero widths
    // throughout, which the test of the missing strip relies on.
    const QByteArray table = PitchBytes();
    ASSERT_EQ(table.size(), SmallFontPitchSize);
    for (int i = 1; i < table.size(); i += 2)
        EXPECT_EQ(table[i], 0) << i;
    for (int ch = 0; ch < 256; ++ch) {
        EXPECT_EQ(Pitch(table, 0, ch), 0);
        EXPECT_EQ(Pitch(table, 2, ch), 0);
    }
}

TEST(SmallFontResources, EachStripIsSevenHighAsWideAsItsWidthsWithBackgroundAtBottomLeft)
{
    for (int font : {1, 3, 4}) {
        const tSmallFont f(font, 7);
        int sum = 0;
        for (int ch = 0; ch < 256; ++ch)
            sum += f.Metric(static_cast<uint8_t>(ch)).Width;
        EXPECT_EQ(f.Glyphs().height(), 7) << font;
        EXPECT_EQ(f.Glyphs().width(), sum) << font;
        // DrawChar replaces this colour with the brush, so it must differ from the black ink.
        EXPECT_TRUE(SameColour(f.TransparentColour(), MakePixel(255, 255, 255))) << font;
    }
}

TEST(SmallFontResources, FontsHoldTheirCharacters)
{
    const tSmallFont caption(1, 7), digits(3, 7), tags(4, 7);
    for (int ch = 0; ch < 256; ++ch) {
        const auto c = static_cast<uint8_t>(ch);
        const bool isDigit = ch >= '0' && ch <= '9';
        const bool isLetter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        if (isDigit || isLetter || ch == ' ') {
            EXPECT_GT(caption.Metric(c).Width, 0) << ch;
        }
        // Compared both ways: the ten digits must have a width, and no other character may have
        // one. The next line does the same for the tag codes 1 to 150.
        EXPECT_EQ(digits.Metric(c).Width > 0, isDigit) << ch;
        EXPECT_EQ(tags.Metric(c).Width > 0, ch >= 1 && ch <= 150) << ch;
    }
    for (int ch : PolishLetters)
        EXPECT_GT(caption.Metric(static_cast<uint8_t>(ch)).Width, 0) << ch;
}

TEST(SmallFont, Metrics_OffsetsRunOverTheWidthsAndZeroWidthsTakeNoRoom)
{
    const tSmallFont f(3, 7);
    int32_t expected = 0;
    for (int ch = 0; ch < 256; ++ch) {
        const auto &m = f.Metric(static_cast<uint8_t>(ch));
        EXPECT_EQ(m.Offset, expected) << ch;
        expected += m.Width;
    }
    // Characters before '0' have no width in this font, so '0' starts at 0. '0' is 7 wide and '1'
    // is 5, which puts '1' at 7 and '2' at 12.
    EXPECT_EQ(f.Metric('0').Offset, 0);
    EXPECT_EQ(f.Metric('1').Offset, 7);
    EXPECT_EQ(f.Metric('2').Offset, 12);
}

TEST(SmallFont, CharWidth_IsZeroOnceTheTableIsReleased)
{
    const tSmallFont f(3, 7);
    // The finished font answers 0 here although its metrics still hold the width 7. Widths must
    // therefore be taken from Metric or TextWidth.
    EXPECT_EQ(f.CharWidth(3, '0'), 0);
    EXPECT_EQ(f.Metric('0').Width, 7);
}

TEST(SmallFont, TextWidth_SumsTheCharacterWidths)
{
    const tSmallFont digits(3, 7), tags(4, 7);
    struct Case {
        const tSmallFont *font;
        std::string text;
        int width;
    };
    const std::vector<Case> cases = {
        {&digits, "10", 12},
        {&digits, "1", 5},
        {&digits, "", 0},
        {&digits, "1A0", 12}, // a character the font lacks counts 0
        {&tags, std::string(1, '\x01'), tags.Metric(1).Width},
        {&tags, std::string(1, static_cast<char>(200)), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.font->TextWidth(Text(c.text)), c.width) << c.text;
}

TEST(SmallFont, DrawText_PutsOnlyInkAndTheColourUnderTheStartPoint)
{
    const tSmallFont f(1, 7);
    // Two colours are needed to tell the pixel at the start point, whose colour DrawText takes as
    // background, from the pixels around it.
    const QRgb around = PalettePixel(13);
    const QRgb under = PalettePixel(9);
    TRaster r(40, 20, around);
    r.setPixel(3, 4, under);
    TCanvas canvas(r);
    const QRgb brushBefore = canvas.brush().color;
    // The literal is split because "\xB91" would be read as one hex escape.
    const ShortString text = Text("Ab\xB9" "1");
    const int width = f.TextWidth(text);
    f.DrawText(canvas, 3, text, 4);
    int inkCount = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const QRgb p = r.pixel(x, y);
            if (x >= 3 && x < 3 + width && y >= 4 && y < 11) {
                EXPECT_TRUE(SameColour(p, Ink) || SameColour(p, under)) << x << "," << y;
                inkCount += SameColour(p, Ink) ? 1 : 0;
            } else {
                EXPECT_TRUE(SameColour(p, around)) << x << "," << y;
            }
        }
    // Without a least amount of ink, a DrawText that painted plain background would pass the loop
    // above.
    EXPECT_GT(inkCount, 10);
    EXPECT_TRUE(SameColour(canvas.brush().color, brushBefore));
}

TEST(SmallFont, DrawChar_CopiesTheGlyphAndReplacesTheBackgroundWithTheBrush)
{
    const tSmallFont f(3, 7);
    TRaster r(10, 9, PalettePixel(5));
    TCanvas canvas(r);
    canvas.setBrush(TBrush::solid(PalettePixel(14)));
    int x = 1, y = 1;
    f.DrawChar(canvas, x, '1', y);
    // x moves right by the glyph's width, 1 + 5, and y moves down by the font's height, 1 + 7.
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(Columns(r, 1, 5, 1, 7), Columns(f.Glyphs(), f.Metric('1').Offset, 5, 0, 7));
    for (int yy = 1; yy < 8; ++yy)
        for (int xx = 1; xx < 6; ++xx)
            if (!SameColour(r.pixel(xx, yy), Ink)) {
                EXPECT_TRUE(SameColour(r.pixel(xx, yy), PalettePixel(14)));
            }
}

TEST(SmallFont, DrawChar_OfAZeroWidthCharacterDrawsNothingAndKeepsX)
{
    const tSmallFont f(3, 7);
    TRaster r(10, 9, PalettePixel(5));
    const TRaster before = r;
    TCanvas canvas(r);
    int x = 2, y = 1;
    f.DrawChar(canvas, x, 'A', y);
    EXPECT_EQ(x, 2);
    // y moves down by 7 even when there is nothing to draw; DrawTextClipped shows the same for
    // zero-width text.
    EXPECT_EQ(y, 8);
    EXPECT_EQ(r, before);
}

TEST(SmallFont, DrawChar_AtTheEdgesOfTheCoordinateRangeStaysInside)
{
    const tSmallFont f(4, 7);
    TRaster r(8, 8, PalettePixel(5));
    const TRaster before = r;
    TCanvas canvas(r);
    // Adding the glyph's width or the height of 7 would overflow an int here, so both positions
    // stop at INT_MAX. The second call starts far to the left, with rows that do overlap the
    // raster.
    int x = INT_MAX - 2, y = INT_MAX - 3;
    f.DrawChar(canvas, x, 150, y);
    EXPECT_EQ(x, INT_MAX);
    EXPECT_EQ(y, INT_MAX);
    x = INT_MIN + 1;
    y = -3;
    f.DrawChar(canvas, x, 150, y);
    EXPECT_EQ(r, before);
}

TEST(SmallFont, DrawTextClipped_StopsWhereACharacterWouldReachTheLimitOrAfterADot)
{
    const tSmallFont digits(3, 7), caption(1, 7);
    struct Case {
        const char *name;
        const tSmallFont *font;
        std::string text;
        int x, maxX;
        int result, endX, endY;
    };
    // Digit widths: '1' 5, '0' 7. "111110" is 32 wide.
    const std::vector<Case> cases = {
        {"width 5 at 34 with limit 39 is left", &digits, "1111101", 2, 39, 7, 39, 17},
        {"width 5 at 33 with limit 39 fits", &digits, "1111101", 1, 39, 9, 38, 17},
        {"first character too wide", &digits, "0", 0, 7, 1, 7, 10},
        {"dot ends the line", &caption, "ab.cd", 0, 100, 4, 100, 17},
        {"dot as last character", &caption, "ab.", 0, 100, 4, 100, 17},
        {"empty text", &digits, "", 4, 39, 2, 4, 10},
        {"zero-width characters are drawn", &digits, "AB", 4, 39, 4, 4, 17},
    };
    for (const Case &c : cases) {
        TRaster r(120, 30, PalettePixel(15));
        TCanvas canvas(r);
        int x = c.x, y = 10;
        EXPECT_EQ(c.font->DrawTextClipped(canvas, x, Text(c.text), c.maxX, y), c.result) << c.name;
        EXPECT_EQ(x, c.endX) << c.name;
        EXPECT_EQ(y, c.endY) << c.name;
    }
}

TEST(SmallFont, DrawTextClipped_LeavesTheColumnsOfTheCharacterNotDrawn)
{
    const tSmallFont f(3, 7);
    TRaster r(39, 9, PalettePixel(15));
    TCanvas canvas(r);
    int x = 2, y = 1;
    f.DrawTextClipped(canvas, x, Text("1111101"), 39, y);
    // The '0' covers columns 27 to 33, so its ink must show here, while the last '1' would have
    // started at 34.
    EXPECT_NE(Columns(r, 29, 5, 1, 7).find('x'), std::string::npos);
    EXPECT_EQ(Columns(r, 34, 5, 0, 9), Columns(TRaster(5, 9, PalettePixel(15)), 0, 5, 0, 9));
}

TEST(SmallFont, DrawText_OfATextWithADotDrawsUpToTheDotOnly)
{
    const tSmallFont f(1, 7);
    TRaster whole(80, 9, PalettePixel(15)), upToDot(80, 9, PalettePixel(15));
    TCanvas a(whole), b(upToDot);
    // The dot is the fourth character, so both calls return 5 and the rest of the longer text
    // leaves no trace.
    EXPECT_EQ(f.DrawText(a, 1, Text("Ala.ma kota"), 1), 5);
    EXPECT_EQ(f.DrawText(b, 1, Text("Ala."), 1), 5);
    EXPECT_EQ(whole, upToDot);
}

TEST(SmallFont, DrawText_OfAFullLengthTextPointsPastItsEnd)
{
    const tSmallFont f(1, 7);
    TRaster r(10, 9, PalettePixel(15));
    TCanvas canvas(r);
    // 255 + 2 is 257, so the position must not be kept in a single byte.
    EXPECT_EQ(f.DrawText(canvas, 0, Text(std::string(255, '1')), 0), 257);
}

TEST(SmallFont, TagGlyphs_ShowTheirNumberMadeOfTheDigitGlyphs)
{
    const tSmallFont f(4, 7);
    // Columns [from, from + count) of the glyph of code n, one string a line.
    const auto columns = [&f](int n, int from, int count) {
        std::vector<std::string> rows(7);
        const int offset = f.Metric(static_cast<uint8_t>(n)).Offset;
        for (int y = 0; y < 7; ++y)
            for (int x = from; x < from + count; ++x)
                rows[static_cast<size_t>(y)] += SameColour(f.Glyphs().pixel(offset + x, y), Ink) ? 'x' : '.';
        return rows;
    };
    const auto width = [&f](int n) { return static_cast<int>(f.Metric(static_cast<uint8_t>(n)).Width); };
    // A glyph is one leading column of plate, then each digit followed by a column of plate.
    // The digits 1..9 come from their own glyphs, 0 from the glyph of 10.
    std::vector<std::vector<std::string>> digit(10);
    for (int d = 1; d <= 9; ++d)
        digit[static_cast<size_t>(d)] = columns(d, 1, width(d) - 1);
    // The glyph of 10 begins with the same columns as the glyph of 1: the leading plate, the digit
    // and its plate. What follows from width(1) on is the 0 with its plate.
    digit[0] = columns(10, width(1), width(10) - width(1));
    for (int n = 1; n <= 150; ++n) {
        // Each row starts with the leading plate column, then gets the columns of each decimal
        // digit in turn, so 150 is built from 1, 5 and 0.
        std::vector<std::string> expected(7, ".");
        for (char c : std::to_string(n))
            for (size_t y = 0; y < 7; ++y)
                expected[y] += digit[static_cast<size_t>(c - '0')][y];
        EXPECT_EQ(columns(n, 0, width(n)), expected) << n;
        // the tag lands inside its 39-wide icon where the caller puts it
        const int x = 1 + 2 * ((20 - width(n) / 2) / 2);
        EXPECT_LE(x + width(n), 39) << n;
    }
    for (int d = 0; d <= 9; ++d) {
        int ink = 0;
        for (const std::string &row : digit[static_cast<size_t>(d)])
            ink += static_cast<int>(std::count(row.begin(), row.end(), 'x'));
        // The comparison above takes its digits from the same strip, so blank or repeated digits
        // would pass it. These checks demand some ink and a difference between neighbours, with 9
        // compared to 0.
        EXPECT_GE(ink, 5) << d;
        EXPECT_NE(digit[static_cast<size_t>(d)], digit[static_cast<size_t>((d + 1) % 10)]) << d;
    }
}

TEST(SmallFont, MissingStrip_DrawsOnlyBackground)
{
    const tSmallFont f(2, 7); // no strip and an all-zero table for font 2
    TRaster r(10, 9, PalettePixel(15));
    TCanvas canvas(r);
    EXPECT_EQ(f.TextWidth(Text("12")), 0);
    EXPECT_EQ(f.DrawText(canvas, 0, Text("12"), 0), 4);
    EXPECT_EQ(r, TRaster(10, 9, PalettePixel(15)));
}
