/*
 * Checks how a caption is fitted beside a picture and drawn onto it. The size tests replace the
 * text measure with one whose width is the size times the number of characters, so the expected
 * sizes can be worked out by hand. The drawing test goes back to the real fonts and reads the
 * pixels.
 */
#include <gtest/gtest.h>

#include "core/glyph_button_widget.h"
#include "editor/glyph_caption.h"
#include "platform/palette.h"

using namespace tamrie;

namespace {

// Text as wide as its size in points for each character, so the size chosen shows.
struct SizedMeasure final : ITextMeasure {
    int textWidth(const TFontSpec &font, const QString &text) const override
    {
        return font.size * static_cast<int>(text.size());
    }
    int textHeight(const TFontSpec &font) const override { return font.size + 3; }
    int textAscent(const TFontSpec &font) const override { return font.size; }
};

struct GlyphCaption : ::testing::Test {
    TCurrent<TTextMeasureState>::Scoped measure;
    SizedMeasure sized;
    GlyphCaption() { measure->override = &sized; }
};

TEST_F(GlyphCaption, TheLargestSizeThatFitsBesideThePicture)
{
    // The last case shows the lower limit: eight characters would fit in 21 only at size 2 (16 <
    // 21, while size 3 gives 24), yet 4 is expected although the text is then 32 wide.
    struct Case {
        const char *text;
        int x, size;
    } cases[] = {
        {"ab", 52, 10},   // 20 < 21
        {"ab", 51, 9},    // 20 is not < 20, 18 is
        {"abcd", 52, 5},  // 20 < 21 at 5 points
        {"abcdefgh", 52, 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GlyphCaptionFontSize(ShortString(c.text), c.x), c.size) << c.text << " " << c.x;
}

TEST_F(GlyphCaption, TextEndsAtXOnTheButtonColour)
{
    // The real fonts, which the drawing itself uses.
    measure->override = nullptr;
    const QRgb white = MakePixel(255, 255, 255);
    TRaster glyph(80, 29, white);
    DrawCaptionOnGlyph(glyph, 70, 20, ShortString("ab"));
    // The expected colour goes through the palette lookup too, as the plain 255, 170, 0 may not be
    // what ends up in the raster.
    const QRgb orange = ColorWordToPixel(NearestDeviceColor(RgbWord(255, 170, 0) | kPaletteRelativeFlag));
    int orangeLeftOfX = 0;
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 80; ++x) {
            // Column 70 already belongs to the untouched side, so the text may reach column 69 at
            // most.
            if (x >= 70)
                EXPECT_TRUE(SameColour(glyph.pixel(x, y), white)) << x << "," << y;
            else if (SameColour(glyph.pixel(x, y), orange))
                ++orangeLeftOfX;
        }
    EXPECT_GT(orangeLeftOfX, 0);
    // Nothing below the base line's cell.
    EXPECT_TRUE(SameColour(glyph.pixel(60, 28), white));
}

TEST_F(GlyphCaption, AButtonGetsItsPictureWithTheCaption)
{
    TGlyphButton button;
    DrawGlyphCaption(button, 60, 20, ShortString("S01"), ShortString("CHESSBITMAP"));
    EXPECT_FALSE(button.Glyph().isNull());
    DrawGlyphCaption(button, 60, 20, ShortString("S01"), ShortString("NO SUCH PICTURE"));
    EXPECT_FALSE(button.Glyph().isNull());
}

} // namespace
