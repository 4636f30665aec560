// Small routines of the program editor that other parts call: the lines of the program and
// their indentation, the indentation-based block a double click selects, whether a layout
// point is on screen, the question asked before a block partly out of view is deleted or cut,
// empty fields turned into comments, and the text helpers of the status line and captions.
#pragma once

#include <QPoint>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/program_buffer.h"
#include "platform/short_string.h"

namespace tamrie {

// The first cell of the line that holds index (at least 0).
int32_t LineStartOf(int32_t index);
// The last cell of the line that holds index (at most count - 1).
int32_t LineEndOf(int32_t index);
// The number of consecutive empty fields from index on.
int32_t LineIndent(int32_t index);

// The block a double click at index selects, widening step by step with the selection it
// already has: the line with its deeper body, then the run of lines indented at least as deep,
// then that run with the less indented line above it. (1, 0) outside the program.
void BlockRangeByIndent(int32_t index, int32_t &first, int32_t &last);

// A layout point (pixels from the view's first row, columns from the program's first column)
// lies inside the view with a whole cell's room to its right and below.
bool IsLayoutPointVisible(QPoint point);

// Who asks to take a block out: the Delete items ask one question, Cut another.
enum class TBlockRemoval { Delete, Cut };
// True when the delete or cut may go on: at once when the whole selection is shown, else
// the person's Yes.
bool ConfirmDeleteHiddenBlock(TBlockRemoval sender);

// Whether a key (a virtual-key code) is held down now. The window system tells this only for
// Shift, Ctrl and Alt and the mouse buttons; any other key reads as up.
bool IsKeyDown(int virtualKey);

// From index on, every empty field becomes a new empty text comment.
void EmptyFieldsToComments(int32_t index);

// The part after the first TAB (the whole text without one) and the part before it (empty
// without one).
ShortString TextAfterTab(const ShortString &text);
ShortString TextBeforeTab(const ShortString &text);
// "line:column".
ShortString LineColumnText(int32_t line, int32_t column);
// The upper-cased character after the first "&" that stands before the caption's last
// character; -1 when there is none.
int32_t AcceleratorChar(const ShortString &caption);

} // namespace tamrie
