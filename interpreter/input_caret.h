// The blinking caret at the text output cursor while the program waits for typed text.
#pragma once

#include <cstdint>

#include "platform/raster.h"

namespace tamrie {

// Non-zero: blinks every interval ms from the run clock now, phase on; zero: off.
void SetInputCaret(int32_t interval);
// Flips the phase when the interval has passed at runClock (an interval of MaxInt never
// does); true when the phase flipped.
bool AdvanceInputCaret(int32_t runClock);
// The caret's rectangle is marked dirty: (x, y, width 1, height |fontHeight| + 1).
void InvalidateInputCaret(int32_t fontHeight);
// The same with the height of the caret's font.
void InvalidateInputCaret();
// A caret was set at the output cursor (it blinks until it is set to zero).
bool InputCaretShown();
// The height of the caret's font in pixels: its own font, else the output font when a font was
// given, else the default.
int32_t InputCaretFontHeight();
// While the phase is on: a vertical line in the font's colour at the output cursor, one pixel
// wide and |font height| + 1 high; its rectangle is then marked dirty.
void DrawInputCaret(TRaster &canvas);
// Flips the phase when its interval has passed at RunClock, then draws the caret.
void BlinkInputCaret(TRaster &canvas);

} // namespace tamrie
