/*
 * Paints one line of text onto a raster in steps that build on each other: tabs are expanded, the
 * text is measured, a rectangle is laid out from the alignment, the raster is enlarged if asked,
 * and then the pixels are set. The caller's x and y come in by reference and are moved on past the
 * text. Font, opacity and error code live in shared state, not in parameters. The spray functions
 * stand apart and take their offsets from the current random generator.
 */
#include "interpreter/styled_text.h"

#include <algorithm>
#include <cstdlib>

#include "core/settings.h"
#include "interpreter/output_argument.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "language/evaluation_errors.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/raster_text.h"
#include "runtime/text_output.h"
#include "runtime/text_output_state.h"

namespace tamrie {

namespace {

// A picture of the run is never grown past this: beyond it the text cannot be held.
constexpr int32_t MaxGrownSide = 16384;
constexpr int32_t BoxLimit = 1 << 24;

// Enlarges each side separately and never shrinks one: 100x50 asked to hold 80x70 becomes 100x70.
// Old rows are copied to the top left and the new area is black. On false the raster is unchanged.
bool GrowRaster(TRaster &bitmap, int32_t width, int32_t height)
{
    if (width <= bitmap.width() && height <= bitmap.height())
        return true;
    if (width > MaxGrownSide || height > MaxGrownSide)
        return false;
    const int32_t w = std::max(width, bitmap.width());
    const int32_t h = std::max(height, bitmap.height());
    TRaster grown(w, h, MakePixel(0, 0, 0));
    for (int32_t y = 0; y < bitmap.height(); ++y)
        std::copy(bitmap.scanLine(y), bitmap.scanLine(y) + bitmap.width(), grown.scanLine(y));
    bitmap = std::move(grown);
    return true;
}

QRgb ScenePixelOf(TColorWord word) { return NearestPalettePixel(ColorWordToPixel(word)); }

} // namespace

void ExpandTabs(std::string &text, int32_t maxLen)
{
    const int spaces = Settings().SpacesInTab;
    if (spaces != -1 && text.find('\t') != std::string::npos) {
        std::string out;
        // Just the low byte counts, so a setting of 256 removes tabs altogether. The test for -1
        // has to come first, since -1 masked this way would give 255 blanks.
        const size_t blanks = static_cast<size_t>(spaces & 0xFF);
        for (char c : text) {
            if (c == '\t')
                out.append(blanks, ' ');
            else
                out.push_back(c);
        }
        text = std::move(out);
    }
    // The cut counts bytes after expansion; a negative maxLen means no cut.
    if (maxLen >= 0 && text.size() > static_cast<size_t>(maxLen))
        text.resize(static_cast<size_t>(maxLen));
}

void DrawStyledText(TRaster &bitmap, std::string_view text, int32_t &x, bool alignToBox, bool growBitmap,
                    bool markDirty, int32_t layer, const TOutputStyle &style, int32_t xMax, int32_t yMax,
                    int32_t &y)
{
    // An empty text on layer 2 or higher goes on: its layer is still handled and y still moves
    // down a line.
    if (text.empty() && layer <= 1)
        return;
    std::string expanded(text);
    ExpandTabs(expanded, 65535);
    const bool backspace = expanded.size() == 1 && expanded[0] == BackspaceChar;

    const TOutputFont &font = TextOutputState().OutputFont;
    const QString qtext = DecodeCodePage(expanded);
    const int32_t h = TextHeightIn(font);
    const int32_t w = backspace ? 1 : TextWidthIn(font, qtext);

    // "No limit" (2147483647) stays far beyond any picture without overflowing the box's size.
    const int32_t boxRight = std::min(xMax, BoxLimit);
    const int32_t boxBottom = std::min(yMax, BoxLimit);
    const QRect box = QRect(QPoint(std::min(x, boxRight), std::min(y, boxBottom)),
                            QPoint(std::max(x, boxRight), std::max(y, boxBottom)));
    int32_t anchor = x;
    int32_t left = x;
    switch (style.alignment) {
    case 1:
        // With x = 100, xMax = 300 and w = 50 the anchor is 200 and the text starts at 175. The
        // sum needs 64 bits because xMax may be 2147483647.
        if (alignToBox)
            anchor = static_cast<int32_t>((static_cast<int64_t>(x) + xMax) / 2);
        left = anchor - w / 2;
        break;
    case 2:
        if (alignToBox)
            anchor = xMax;
        left = anchor - w;
        break;
    default:
        break;
    }
    const QRect rect(left, y, w, h);

    // Growing comes before any painting, so when the error is thrown the picture, x and y are as
    // they were.
    if (growBitmap && !GrowRaster(bitmap, rect.right() + 1, rect.bottom() + 1)) {
        EvaluationErrors().ProgramErrorCode = 18;
        throw ESyntaxError(TUiText{CodedErrorText});
    }

    if (!backspace) {
        if (layer >= 0)
            SaveTextLayerBackground(layer, rect);
        // The box's far corner is exclusive, as every rectangle of the scene.
        const QRect boxExclusive(box.topLeft(), QSize(box.width() - 1, box.height() - 1));
        // QRect counts its last pixel in: x = 10 and xMax = 50 give a box 41 wide, cut here to 40,
        // columns 10 to 49. A box without area does not clip at all. A text wholly outside the box
        // paints nothing, yet x and y still advance.
        const QRect clip = alignToBox ? rect.intersected(boxExclusive.isValid() ? boxExclusive : rect) : rect;
        if (TextOutputState().OutputTransparency == -1 && clip.isValid()) {
            TCanvas canvas(bitmap);
            canvas.setBrush(TBrush::solid(ScenePixelOf(style.background)));
            canvas.fillRect(clip);
        }
        if (clip.isValid()) {
            TTextStyle ts;
            ts.font = font.spec;
            ts.color = ScenePixelOf(font.color);
            ts.backMode = TBackMode::Transparent;
            TextRect(bitmap, clip, rect.left(), rect.top(), qtext, ts);
        }
    } else {
        // The column at the text position is cleared in the background colour whatever the
        // opacity, and no layer is saved.
        TCanvas canvas(bitmap);
        canvas.setBrush(TBrush::solid(ScenePixelOf(style.background)));
        canvas.fillRect(rect);
        x -= 1;
    }

    if (markDirty) {
        const int32_t blanks = TextWidthIn(font, QStringLiteral("  "));
        AddDirtyRect(rect.left() - blanks, rect.top(), rect.right() + 1 + blanks, rect.bottom() + 1);
        FlushScene();
    }
    // The advance counts from the incoming x, not from the aligned left edge.
    if (!backspace)
        x = std::min(x + w, xMax);
    y = rect.bottom() + 1;
}

void SprayRectPixels(TRaster &canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t count,
                     QRgb colour)
{
    TRandomGenerator &random = CurrentRandom();
    const int64_t spanY = std::llabs(static_cast<int64_t>(bottom) - top);
    const int64_t spanX = std::llabs(static_cast<int64_t>(right) - left);
    // The added 1 makes both edges reachable; 64 bits and the cap keep extreme corners from
    // overflowing.
    const int32_t ny = static_cast<int32_t>(std::min<int64_t>(spanY + 1, INT32_MAX));
    const int32_t nx = static_cast<int32_t>(std::min<int64_t>(spanX + 1, INT32_MAX));
    for (int32_t i = 0; i < count; ++i) {
        // Two separate statements fix the order of the draws; as arguments of one call their order
        // would be unspecified.
        const int32_t dy = random.Random(ny);
        const int32_t dx = random.Random(nx);
        canvas.setPixel(static_cast<int32_t>(left + static_cast<int64_t>(dx)),
                        static_cast<int32_t>(top + static_cast<int64_t>(dy)), colour);
    }
}

void SprayRectPixels(TRaster &canvas, const QRect &rect, int32_t count, QRgb colour)
{
    // QRect's right and bottom are the last pixels inside, so a rectangle 10 wide yields 10
    // possible columns.
    SprayRectPixels(canvas, rect.left(), rect.top(), rect.right(), rect.bottom(), count, colour);
}

} // namespace tamrie
