// The tiny bitmap fonts that write names and numbers onto 39x29 icons: a strip of glyphs in a
// compiled-in picture, with the character widths from the shared width table.
#pragma once

#include <QByteArray>
#include <QRgb>
#include <array>
#include <cstdint>

#include "platform/raster.h"
#include "platform/raster_draw.h"
#include "platform/short_string.h"

namespace tamrie {

// Bytes of ":/resources/fonts/SMALLFONT_PITCH.bin": 5 tables of 256 two-byte entries.
inline constexpr int SmallFontPitchSize = 2560;
inline constexpr int SmallFontTableCount = 5;

class tSmallFont {
public:
    struct TMetric {
        int32_t Width = 0;
        int32_t Offset = 0; // x of the glyph in the strip
    };

    // Loads the strip "SMALLFONTBMP<fontNo>" in the standard palette and builds the metrics
    // from the width table. A missing strip or table leaves a font that draws nothing visible.
    tSmallFont(int fontNo, int height);

    // The width of character ch in font fontNo from the width table; 0 while the table is not
    // held (it is held only while the metrics are built) or for a font outside 0..4.
    uint8_t CharWidth(int fontNo, uint8_t ch) const;

    int32_t TextWidth(const ShortString &text) const;

    // One glyph at (x, y), the strip's background replaced by the canvas's brush; x grows by
    // the character's width and y by the height, also for a width of 0.
    void DrawChar(TCanvas &canvas, int &x, uint8_t ch, int &y) const;

    // Draws from (x, y) on the colour found under that point until a character would reach
    // maxX or a '.' has been drawn. The result is the 1-based position of the first character
    // left for a following line (length + 2 when all were drawn); x ends at maxX when it
    // stopped early, y one line lower when anything was drawn.
    int DrawTextClipped(TCanvas &canvas, int &x, const ShortString &text, int maxX, int &y) const;
    int DrawText(TCanvas &canvas, int x, const ShortString &text, int y) const;

    const TMetric &Metric(uint8_t ch) const { return metrics_[ch]; }
    int32_t Height() const { return height_; }
    QRgb TransparentColour() const { return transparentColour_; }
    const TRaster &Glyphs() const { return glyphs_; }

private:
    void LockPitchTable();
    void UnlockPitchTable();

    std::array<TMetric, 256> metrics_{};
    int32_t height_ = 0;
    QRgb transparentColour_ = kOpaque;
    TRaster glyphs_;
    QByteArray pitchResource_;
    const uint8_t *pitchTable_ = nullptr;
};

} // namespace tamrie
