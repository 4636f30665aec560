/*
 * Draws text onto rasters and checks which colours appear and where, then checks the font lookup
 * and the text measuring behind it. TextOut returns the cell it drew, whose size must agree with
 * CurrentTextMeasure, so layout done by measuring fits what is drawn. Glyph shapes are not
 * compared: the drawing tests look at sets of colours and at pixels that must stay untouched.
 */
#include "platform/fonts.h"
#include "platform/raster_text.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <set>

namespace tamrie {
namespace {

const QRgb kBlue = MakePixel(0, 0, 255);
const QRgb kRed = MakePixel(255, 0, 0);
const QRgb kGreen = MakePixel(0, 255, 0);

std::set<QRgb> ColoursIn(const TRaster &r, const QRect &area)
{
    std::set<QRgb> colours;
    // A QRect's right() and bottom() are the last column and row inside it, hence <=. Parts of the
    // area off the picture are skipped.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (r.contains(x, y))
                colours.insert(RgbOf(r.pixel(x, y)));
    return colours;
}

TTextStyle Style(TBackMode mode, const char *font = "Arial", int size = 14)
{
    TTextStyle s;
    s.font.name = QString::fromLatin1(font);
    s.font.size = size;
    // Red text on green, drawn on blue pictures in the tests that use this style, keeps text,
    // background and untouched pixels apart.
    s.color = kRed;
    s.backColor = kGreen;
    s.backMode = mode;
    return s;
}

TEST(RasterText, OpaqueText_DrawsOnlyTextAndBackgroundColoursInItsCell)
{
    for (const char *font : {"Arial", "Times New Roman", "Courier New", "System", "MS Sans Serif"}) {
        TRaster r(200, 40, kBlue);
        const TTextStyle style = Style(TBackMode::Opaque, font);
        const QRect cell = TextOut(r, 5, 3, QStringLiteral("Zażółć gęślą jaźń"), style);
        EXPECT_EQ(cell.topLeft(), QPoint(5, 3)) << font;
        EXPECT_EQ(cell.width(), CurrentTextMeasure().textWidth(style.font, QStringLiteral("Zażółć gęślą jaźń"))) << font;
        EXPECT_EQ(cell.height(), CurrentTextMeasure().textHeight(style.font)) << font;
        // The sets must be equal, so both colours have to appear and no mixed shade may: smoothed
        // glyph edges would add a third colour.
        EXPECT_EQ(ColoursIn(r, cell), (std::set<QRgb>{0xFF0000, 0x00FF00})) << font;
        // Around the cell nothing changed.
        EXPECT_EQ(RgbOf(r.pixel(4, 3)), 0x0000FFu) << font;
        EXPECT_EQ(RgbOf(r.pixel(cell.right() + 1, 3)), 0x0000FFu) << font;
        EXPECT_EQ(RgbOf(r.pixel(5, cell.bottom() + 1)), 0x0000FFu) << font;
    }
}

TEST(RasterText, TransparentText_LeavesTheBackgroundAndUsesOneColour)
{
    TRaster r(120, 30, kBlue);
    const QRect cell = TextOut(r, 2, 2, QStringLiteral("Tamrie"), Style(TBackMode::Transparent));
    EXPECT_EQ(ColoursIn(r, r.rect()), (std::set<QRgb>{0xFF0000, 0x0000FF}));
    EXPECT_GT(cell.width(), 0);
}

TEST(RasterText, TextRect_DrawsNothingOutsideTheClip)
{
    TRaster r(120, 30, kBlue);
    // The clip covers columns 10 to 29 and rows 5 to 12. The text starts at (4, 2), left of it and
    // above it.
    const QRect clip(10, 5, 20, 8);
    TextRect(r, clip, 4, 2, QStringLiteral("WWWWWW"), Style(TBackMode::Opaque, "Arial", 20));
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            if (!clip.contains(x, y)) {
                ASSERT_EQ(RgbOf(r.pixel(x, y)), 0x0000FFu) << x << "," << y;
            }
        }
    }
    // Without this check a call that draws nothing would pass.
    EXPECT_TRUE(ColoursIn(r, clip).count(0xFF0000));
}

TEST(RasterText, CanvasText_UsesTheCanvasColoursAndPalette)
{
    TRaster r(100, 30, MakePixel(255, 255, 255));
    TCanvas canvas(r);
    canvas.setStandardPalette(true);
    // By squared distance (170, 0, 0) is 6400 + 100 + 100 = 6600 away, against 25 + 5625 + 5625 =
    // 11275 for (255, 85, 85).
    canvas.setTextColor(MakePixel(250, 10, 10)); // nearest entry (170, 0, 0)
    canvas.setBackMode(TBackMode::Transparent);
    TFontSpec font;
    font.name = QStringLiteral("Arial");
    font.size = 12;
    TextOut(canvas, 0, 0, QStringLiteral("Ala"), font);
    EXPECT_EQ(ColoursIn(r, r.rect()), (std::set<QRgb>{0xAA0000, 0xFFFFFF}));
}

TEST(Fonts, SubstituteFontFamily_MapsWindowsNamesIgnoringCase)
{
    struct Case {
        const char *name;
        const char *family;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"MS Sans Serif", "Liberation Sans"},
        {"FixedSys", "DejaVu Sans Mono"},
        {"System", "DejaVu Sans"},
        {"", "DejaVu Sans"},
        {"Some Font Of Its Own", "Some Font Of Its Own"},
    };
    // A name without a substitute comes back unchanged, while an empty one gets the same family as
    // "System".
    for (const Case &c : cases)
        EXPECT_EQ(SubstituteFontFamily(QString::fromLatin1(c.name)), QString::fromLatin1(c.family)) << c.name;
}

TEST(Fonts, MakeFont_UsesTheInstalledSubstituteAndPixelSizes)
{
    TFontSpec spec;
    spec.name = QStringLiteral("Times New Roman");
    spec.size = 12;
    spec.bold = true;
    const QFont f = MakeFont(spec);
    // QFontInfo tells which family was really matched, so this needs Liberation Serif on the
    // machine.
    EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(f.pixelSize(), 16);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.styleStrategy() & QFont::NoAntialias);

    // A height that isn't zero takes precedence over size, which is still 12 here and would give
    // 16 pixels.
    spec.height = -20; // a character height
    EXPECT_EQ(MakeFont(spec).pixelSize(), 20);
    spec.height = 20; // a cell height: the line fits into it
    EXPECT_LE(QFontMetrics(MakeFont(spec)).height(), 20);
    EXPECT_GT(QFontMetrics(MakeFont(spec)).height(), 14);
}

TEST(Fonts, PointsToPixels_RoundsAtNinetySixDotsPerInch)
{
    // Points times 96 / 72: 8 gives 10.67 and so 11, 10 gives 13.33 and so 13.
    EXPECT_EQ(PointsToPixels(8), 11);
    EXPECT_EQ(PointsToPixels(9), 12);
    EXPECT_EQ(PointsToPixels(10), 13);
    EXPECT_EQ(PointsToPixels(12), 16);
    EXPECT_EQ(PointsToPixels(0), 0);
}

TEST(Fonts, TextMeasure_WidthGrowsWithTextAndCanBeReplaced)
{
    TFontSpec font;
    font.name = QStringLiteral("Arial");
    const ITextMeasure &m = CurrentTextMeasure();
    EXPECT_EQ(m.textWidth(font, QString()), 0);
    EXPECT_LT(m.textWidth(font, QStringLiteral("ab")), m.textWidth(font, QStringLiteral("abcd")));
    EXPECT_GT(m.textHeight(font), m.textAscent(font));

    struct Fixed final : ITextMeasure {
        int textWidth(const TFontSpec &, const QString &text) const override { return 7 * static_cast<int>(text.size()); }
        int textHeight(const TFontSpec &) const override { return 13; }
        int textAscent(const TFontSpec &) const override { return 10; }
    } fixed;
    {
        TCurrent<TTextMeasureState>::Scoped scope;
        // The state holds a bare pointer, so the measure must outlive the scope; it is declared
        // outside it. Three letters at 7 each make 21, and leaving the scope removes the override.
        scope->override = &fixed;
        EXPECT_EQ(CurrentTextMeasure().textWidth(font, QStringLiteral("abc")), 21);
    }
    EXPECT_NE(&CurrentTextMeasure(), static_cast<const ITextMeasure *>(&fixed));
}

} // namespace
} // namespace tamrie
