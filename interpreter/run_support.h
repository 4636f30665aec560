// Small support routines of the interpreter over the run state: the resource-table cells that
// name pictures and banks, token-stream helpers (repeat counts, line ends, comments, helper
// labels), error trapping, mouse-button event values and the input caret.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/resource_table.h"
#include "interpreter/run_errors.h"
#include "platform/raster.h"
#include "platform/short_string.h"

namespace tamrie {

inline constexpr int32_t CellMaxInt = 2147483647;

// A rectangle read after a quoted file name: left, top, right, bottom; unread ones stay
// (0, 0, MaxInt, MaxInt).
struct TCellRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = CellMaxInt;
    int32_t bottom = CellMaxInt;
    friend bool operator==(const TCellRect &, const TCellRect &) = default;
};

// Only a cell beginning with a double quote holds numbers: after the closing quote up to four,
// separated by blanks or commas (one that does not convert takes its default). given is true
// once one number was read.
void ParseCellRectangle(const ShortString &cell, bool &given, TCellRect &rect);

// The file a resource cell names: a leading ':' makes it transparent, an optional quoted name
// ends at the next quote; a name ending in "?\" is a new temporary file with that prefix, one
// starting with "?\" lies in the temporary folder, one without a leading "\" or drive is
// relative to the program's folder. A null cell gives an empty path.
void ResolveCellFileName(const ShortString *cell, bool &transparent, ShortString &path);

// 2 when the path's extension is no bank extension (B or C and two digits). Otherwise bank is
// the number (+ 100 for C; -1 when it does not convert), baseName the upper-cased folder and
// name up to the first '.', and the result 1 when that is the current program's own bank file
// and the bank loads, else 0.
int IdentifyBankFile(const ShortString &path, ShortString &baseName, int maxLen, int32_t &bank);
// Whether a bank file's folder and name (as IdentifyBankFile gives them) are the current
// program's.
bool IsProgramBankBase(const ShortString &baseName);

// Token stream.
// The count of a pending single-statement repeat, taken as the command's own repeat argument
// (the entry is popped); 1 when none is pending.
int32_t PopRepeatCount();
// From a block-comment start to its matching end (nesting counted).
void SkipCommentedBlock();
// Items from pos up to (not including) the next helper label, the end of the program or, with
// inRange, the end of the run block.
int32_t CountItemsToNextLabel(int32_t pos, bool inRange);
// A helper label stands among the first n + 1 items, n the smaller of count - 1 and the end of
// the run block.
bool IsHelperLabelInRange();
// Passes empty literals and line breaks while items are left; ends with FetchToken.
void SkipLineEnds();
// '<' followed by '>': both accepted, true. '<' alone: the reader stays on it, false.
bool AcceptNotEqualPair();
// The system tick count in milliseconds.
int32_t SystemTicks();
// The event value of a mouse button's virtual key: the key in the low 16 bits and the button
// number (left 1, middle 2, right 3, keys 5..8 give 4..7) from bit 24 on; other values keep
// their low 16 bits only.
int32_t MapEventKind(int32_t vk);

// Error trapping.
// The trapping statement's value (1 when it has none): 0 turns trapping on, anything else off.
void SetErrorTrappingTo(int32_t value);
// False when trapping is on and ProgramErrorCode is no syntax code.
bool StopsOnError();
// Without trapping raises the coded syntax error (UI text 2122); with it records number in
// TrappedErrorNumber and returns.
void RaiseOrRecordRuntimeError(int32_t number);
// The same with the raised error given by the caller (its class and message).
template <class E>
void RaiseOrRecordRuntimeErrorMsg(int32_t number, const E &error);
// The freeze statement's value (1 when it has none): the variables panel is drawn blank while
// it is non-zero.
void SetWatchPanelFrozenTo(int32_t value);

// The input caret.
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

// Implementation of the template above.
bool ErrorTrappingOn();
void RecordTrappedError(int32_t number);
template <class E>
void RaiseOrRecordRuntimeErrorMsg(int32_t number, const E &error)
{
    if (!ErrorTrappingOn())
        throw error;
    RecordTrappedError(number);
}

} // namespace tamrie
