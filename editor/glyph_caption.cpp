/*
 * Writes a caption into a button's picture: the picture is loaded afresh, the text is drawn into
 * it in the largest size that fits, and the result becomes the button's glyph.
 */
#include "editor/glyph_caption.h"

#include "core/glyph_button_widget.h"
#include "core/item_drawing.h"
#include "platform/codepage.h"
#include "platform/palette.h"
#include "platform/raster_text.h"

namespace tamrie {

namespace {

TFontSpec CaptionFont(int size)
{
    TFontSpec font;
    font.name = QStringLiteral("Arial");
    font.size = size;
    return font;
}

} // namespace

int GlyphCaptionFontSize(const ShortString &text, int32_t x)
{
    const QString shown = ToQString(text);
    // At x = 100 the text must be narrower than 69 pixels: if it takes 75 at 10 points and 68 at
    // 9, the result is 9. The 4 below is returned unmeasured, so a long text can still be wider.
    for (int size = 10; size >= 5; --size)
        if (CurrentTextMeasure().textWidth(CaptionFont(size), shown) < x - 31)
            return size;
    return 4;
}

void DrawCaptionOnGlyph(TRaster &glyph, int32_t x, int32_t y, const ShortString &text)
{
    const TFontSpec font = CaptionFont(GlyphCaptionFontSize(text, x));
    const QString shown = ToQString(text);
    const ITextMeasure &measure = CurrentTextMeasure();
    TTextStyle style;
    style.font = font;
    style.backColor = ColorWordToPixel(NearestDeviceColor(RgbWord(255, 170, 0) | kPaletteRelativeFlag));
    style.backMode = TBackMode::Opaque;
    TextOut(glyph, x - measure.textWidth(font, shown), y - measure.textAscent(font), shown, style);
}

void DrawGlyphCaption(TGlyphButton &button, int32_t x, int32_t y, const ShortString &text,
                      const ShortString &bitmapName)
{
    TRaster glyph = LoadPaletteBitmap(bitmapName);
    // A picture that cannot be loaded leaves the button's glyph as it was.
    if (glyph.isNull())
        return;
    DrawCaptionOnGlyph(glyph, x, y, text);
    button.SetGlyph(glyph.toImage(), button.NumGlyphs());
    button.update();
}

} // namespace tamrie
