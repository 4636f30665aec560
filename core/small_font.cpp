/*
 * Draws text from a bitmap strip holding its glyphs side by side in code order. The constructor
 * loads the strip and, while the pitch table is locked, records each code's width and offset;
 * afterwards measuring and drawing use only those metrics. DrawText calls DrawTextClipped, which
 * calls DrawChar for one byte at a time, with x and y passed by reference to move the pen.
 */
#include "core/small_font.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <string>

#include "core/item_drawing.h"
#include "platform/palette.h"

namespace tamrie {

namespace {

// Keeps x + step inside the int range (DrawText draws up to INT_MAX).
int Advance(int x, int step)
{
    const int64_t next = static_cast<int64_t>(x) + step;
    return static_cast<int>(std::clamp<int64_t>(next, INT_MIN, INT_MAX));
}

} // namespace

tSmallFont::tSmallFont(int fontNo, int height) : height_(std::max(0, height))
{
    glyphs_ = LoadPaletteBitmap(ShortString("SMALLFONTBMP" + std::to_string(fontNo)));
    transparentColour_ = glyphs_.pixel(0, height_ - 1);
    LockPitchTable();
    // Unlocks on leaving the constructor, also when something throws. CharWidth gives 0 from then
    // on, so later code has to use metrics_.
    struct TUnlock {
        tSmallFont *font;
        ~TUnlock() { font->UnlockPitchTable(); }
    } unlock{this};
    int32_t offset = 0;
    for (int code = 0; code < 256; ++code) {
        const int32_t width = CharWidth(fontNo, static_cast<uint8_t>(code));
        metrics_[static_cast<size_t>(code)] = {width, offset};
        if (width > 0)
            offset += width;
    }
}

void tSmallFont::LockPitchTable()
{
    QFile file(QStringLiteral(":/resources/fonts/SMALLFONT_PITCH.bin"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    pitchResource_ = file.readAll();
    pitchTable_ = reinterpret_cast<const uint8_t *>(pitchResource_.constData());
}

void tSmallFont::UnlockPitchTable()
{
    pitchTable_ = nullptr;
    pitchResource_.clear();
}

uint8_t tSmallFont::CharWidth(int fontNo, uint8_t ch) const
{
    if (pitchTable_ == nullptr || fontNo < 0 || fontNo >= SmallFontTableCount)
        return 0;
    // A short table gives 0 for the entries it lacks rather than a read past its end.
    const qsizetype at = (static_cast<qsizetype>(fontNo) * 256 + ch) * 2;
    // Entries are two bytes wide and only the first is read: font 1, code 65 is at (256 + 65) * 2
    // = 642.
    return at < pitchResource_.size() ? pitchTable_[at] : 0;
}

int32_t tSmallFont::TextWidth(const ShortString &text) const
{
    int32_t sum = 0;
    for (int i = 0; i < text.length(); ++i)
        sum += metrics_[text.byteAt(i)].Width;
    return sum;
}

void tSmallFont::DrawChar(TCanvas &canvas, int &x, uint8_t ch, int &y) const
{
    const TMetric &m = metrics_[ch];
    if (m.Width > 0) {
        TRaster &target = canvas.target();
        const TBrush &brush = canvas.brush();
        for (int row = 0; row < height_; ++row) {
            for (int col = 0; col < m.Width; ++col) {
                const int dx = Advance(x, col);
                const int dy = Advance(y, row);
                if (!target.contains(dx, dy))
                    continue;
                const int sx = m.Offset + col;
                // Beyond the strip there is only background.
                const QRgb source = glyphs_.contains(sx, row) ? glyphs_.pixel(sx, row) : transparentColour_;
                target.setPixel(dx, dy,
                                SameColour(source, transparentColour_) ? brush.at(dx, dy, canvas.brushOrigin()) : source);
            }
        }
    }
    x = Advance(x, m.Width);
    y = Advance(y, height_);
}

int tSmallFont::DrawTextClipped(TCanvas &canvas, int &x, const ShortString &text, int maxX, int &y) const
{
    const int startY = y;
    int endY = startY;
    const TBrush savedBrush = canvas.brush();
    // The colour under the start point is sampled before drawing covers it, and fills the
    // background of the glyphs.
    canvas.setBrushColor(NearestDeviceColor(canvas.getPixel(x, y)));
    // The result is the 1-based position of the first character not drawn; text drawn to its end
    // without a point gives length + 2, so 4 for "AB".
    int result = text.length() + 2;
    for (int i = 1; i <= text.length(); ++i) {
        const uint8_t ch = text.byteAt(i - 1);
        // A glyph has to leave at least one column free: with 10 columns left, width 9 is drawn
        // and width 10 stops. The 64-bit difference cannot overflow for a negative x.
        if (metrics_[ch].Width >= static_cast<int64_t>(maxX) - x) {
            x = maxX;
            result = i;
            break;
        }
        DrawChar(canvas, x, ch, y);
        endY = y;
        // A point ends the text: "1.5" draws "1.", sets x to maxX and returns 3.
        if (ch == '.') {
            x = maxX;
            result = i + 1;
            break;
        }
        y = startY;
    }
    y = endY;
    canvas.setBrush(savedBrush);
    return result;
}

// x and y are copies here, so the caller's stay put; INT_MAX leaves room for ordinary text, but a
// point still ends the drawing.
int tSmallFont::DrawText(TCanvas &canvas, int x, const ShortString &text, int y) const
{
    return DrawTextClipped(canvas, x, text, INT_MAX, y);
}

} // namespace tamrie
