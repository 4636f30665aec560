/*
 * Keeps the blink state of a text caret in the run's output cursor and paints it on a raster.
 * SetInputCaret starts or stops the blinking, AdvanceInputCaret flips the phase by the run clock,
 * and DrawInputCaret paints only while the phase is on, then marks the line's rectangle dirty with
 * the height it used.
 */
#include "interpreter/input_caret.h"
#include "interpreter/resource_cells.h"

#include <QString>

#include <algorithm>
#include <climits>

#include "core/bank_slots.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "interpreter/blocks.h"
#include "interpreter/file_arguments.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/palette.h"
#include "runtime/text_output_state.h"

namespace tamrie {

void SetInputCaret(int32_t interval)
{
    TOutputCursor &c = RunState().OutputCursor;
    if (interval != 0) {
        c.BlinkInterval = interval;
        c.LastBlink = StepLoopState().RunClock;
        c.CaretActive = 1;
        c.CaretPhase = 1;
        if (!c.CaretFont)
            c.UsesOwnFont = 0;
    } else {
        c.CaretActive = 0;
        c.CaretPhase = 0;
    }
}

bool AdvanceInputCaret(int32_t runClock)
{
    TOutputCursor &c = RunState().OutputCursor;
    if (c.BlinkInterval == CellMaxInt)
        return false;
    // Summed in 64 bits, as a late LastBlink plus a long interval can pass the int32 range. From
    // 1000 with interval 500, 1499 changes nothing and 1500 flips.
    if (static_cast<int64_t>(runClock) < static_cast<int64_t>(c.LastBlink) + c.BlinkInterval)
        return false;
    c.CaretPhase = c.CaretPhase != 0 ? 0 : 1;
    // Counted from this call, not from when the flip was due: a call several intervals late flips
    // once, then a whole interval must pass.
    c.LastBlink = runClock;
    return true;
}

void InvalidateInputCaret(int32_t fontHeight)
{
    const TOutputCursor &c = RunState().OutputCursor;
    // Widened before the sign is dropped, since the lowest int32 has no positive counterpart.
    // Heights 12 and -12 both give 13.
    const int64_t height = (fontHeight < 0 ? -static_cast<int64_t>(fontHeight) : fontHeight) + 1;
    // A cursor far outside the scene must not wrap round.
    auto fit = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    AddDirtyRect(c.X, c.Y, fit(static_cast<int64_t>(c.X) + 1), fit(c.Y + height));
}

void InvalidateInputCaret() { InvalidateInputCaret(InputCaretFontHeight()); }

bool InputCaretShown() { return RunState().OutputCursor.CaretActive != 0; }

namespace {

struct TCaretFont {
    TFontSpec spec;
    TColorWord colour = PaletteIndexWord(15);
};

TCaretFont CaretFont()
{
    const TOutputCursor &c = RunState().OutputCursor;
    if (c.UsesOwnFont && c.CaretFont)
        return {*c.CaretFont, c.CaretFontColour};
    const TTextOutputState &out = TextOutputState();
    if (out.OutputStyleDefaults.fontGiven)
        return {out.OutputFont.spec, out.OutputFont.color};
    return {};
}

int32_t FontPixelHeight(const TFontSpec &spec)
{
    // A height in pixels wins; the point size is converted only when the height is zero.
    if (spec.height != 0)
        return spec.height < 0 ? -spec.height : spec.height;
    const int32_t pixels = PointsToPixels(spec.size);
    return pixels < 0 ? -pixels : pixels;
}

} // namespace

int32_t InputCaretFontHeight() { return FontPixelHeight(CaretFont().spec); }

void DrawInputCaret(TRaster &canvas)
{
    const TOutputCursor &c = RunState().OutputCursor;
    if (!c.CaretPhase)
        return;
    const TCaretFont font = CaretFont();
    const int32_t height = FontPixelHeight(font.spec);
    const QRgb colour = ColorWordToPixel(font.colour);
    // Only the part inside the canvas is drawn; the cursor may stand anywhere.
    if (c.X >= 0 && c.X < canvas.width()) {
        const int64_t top = std::max<int64_t>(c.Y, 0);
        // The bottom row is included, so height 12 paints 13 rows, as many as the dirty rectangle
        // holds. With Y at -5 the rows are 0 to 7; a cursor below the canvas puts top past bottom
        // and paints none.
        const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(c.Y) + height, canvas.height() - 1);
        for (int64_t y = top; y <= bottom; ++y)
            canvas.setPixel(c.X, static_cast<int>(y), colour);
    }
    InvalidateInputCaret(height);
}

void BlinkInputCaret(TRaster &canvas)
{
    // Advanced first, so that the drawing below goes by the phase as it now stands.
    AdvanceInputCaret(StepLoopState().RunClock);
    DrawInputCaret(canvas);
}

} // namespace tamrie
