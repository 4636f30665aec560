// The rules of the helpers window and the helper properties window without their windows:
// the list of helpers of the program, the line of a definition, the cells a helper spans,
// inserting a new definition or a call, moving, copying and deleting a whole helper, and a
// helper's figures (line, cells, uses) and its renaming across the program, and where the
// properties window opens.
#pragma once

#include <QRect>
#include <QSize>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <vector>

#include "core/program_buffer.h"
#include "editor/code_pattern.h"
#include "language/exp_tree.h"
#include "platform/state.h"

namespace tamrie {

// A helper's definition (or in the back list: a view line) and its name as read after it.
struct THelperEntry {
    int32_t Index = 0;
    TValueKind Kind = KindBad;
    double Value = 0;
};
bool SameHelper(const THelperEntry &a, const THelperEntry &b);

struct THelpersState {
    // The view line remembered for a helper when the view's top stood inside it.
    std::vector<THelperEntry> BackList;
    // Where the window inserts a definition or a call; -1 opened from the Helpers button.
    int32_t EditInsertPosition = -1;
};
inline THelpersState &HelpersState() { return Current<THelpersState>(); }

// The name after the helper word at index (a definition or a call).
THelperEntry ReadHelperName(int32_t index, int32_t &nameEnd);

// One entry per definition in program order. When topLine is a view line, the helper that
// holds it gets a back-list entry (or, before every helper, the Back row is set).
std::vector<THelperEntry> RefreshHelperList(int32_t topLine = -1);

// The view line of a program index: the line ends in [0, min(index, count - 1)].
int32_t LineNumberAt(int32_t index);

// The cells of row `row` of the list: [first, last]; 0 and -1 for no row.
void HelperBlockRange(const std::vector<THelperEntry> &list, int row, int32_t &first, int32_t &last);

// The New and Call buttons: puts the word in at position (the end when negative); false when
// it does not fit. A selection after the position moves with its cells.
bool InsertHelperWord(int32_t position, TIconCode code);

// Whether row `row` of a list made earlier still names the helper it named in the program as
// it is now: a definition of the same name at the same index, ending where the row ends (the
// next row's definition, or the program's end for the last row). A row past the list (the
// slot after the last row) always does.
bool HelperRowCurrent(const std::vector<THelperEntry> &list, int row);

// Row `row` goes in front of row `target` (the end for target = list size): one undo step
// takes it back. False when nothing would change, and when the rows no longer name what the
// list says (the program changed since it was made).
bool MoveHelper(const std::vector<THelperEntry> &list, int row, int target);
bool CopyHelper(const std::vector<THelperEntry> &list, int row, int target);
bool DeleteHelper(const std::vector<THelperEntry> &list, int row);

// The pointer over the helpers list, in list coordinates, and the mouse buttons.
struct THelperListPointer {
    int X = 0;
    int Y = 0;
    // The list image's size.
    int Width = 0;
    int Height = 0;
    // A row was taken by its number (its helper is being moved or copied).
    bool RowTaken = false;
    bool LeftDown = false;
    // A button went down over the list and is still held.
    bool ButtonDown = false;
};
inline constexpr int HelperRowHeight = 29;
inline constexpr int HelperNumberWidth = 32;
// Left of this x a click on a row inserts or drags a call; right of it, it jumps.
inline constexpr int HelperCallAreaEnd = 71;

// The string-table id of the list's hint ("|" and the status text) at the pointer, 0 for none.
int HelperListHint(const THelperListPointer &pointer);

// While a button is held, a pointer above the list scrolls it up by one row and one below its
// last full row scrolls it down by one, as far as the scrollbar goes: the first row shown
// after this move.
int HelperListScroll(const THelperListPointer &pointer, int firstRow, int lastFirstRow, bool scrollShown);

// While a button is held the program view follows the pointer: to the definition of the
// helper whose name is under it (when the window inserts nowhere), else back to the line the
// view showed when the window opened. row is the list row under the pointer (-1 none).
int32_t HelperListViewLine(const THelperListPointer &pointer, const std::vector<THelperEntry> &list, int row,
                           int32_t topLineAtOpen);

// A helper's figures for the properties window. Without a matching definition: definition
// -1 (shown as no line), nameEnd 0, line 0, cells 0.
struct THelperStatistics {
    int32_t Definition = -1;
    int32_t NameEnd = 0;
    int32_t Uses = 0;
    int32_t Cells = 0;
    int32_t Line = 0;
};
THelperStatistics HelperStatistics(const THelperEntry &name);

// What a helper name may be: numeral icons only, or one literal, named constant or item.
bool CanAcceptInName(const TCodePattern &name, TIconCode code);

// Every definition and call named `name` gets the new name; one undo step takes them all
// back. Returns how many names were replaced, -1 when the program would pass its limit.
int32_t RenameHelper(const THelperEntry &name, const TCodePattern &newName);

// The helper properties window's width, frame included, when it opens over the main window.
inline constexpr int HelperPropertiesWidth = 343;
// Where the helper properties window opens (its frame, in screen coordinates): under the
// helpers window when that is shown (moved left to stay on the screen, and above it when
// below would come within 50 pixels of the screen's bottom), otherwise centred over the main
// window at HelperPropertiesWidth.
QRect HelperPropertiesPlace(bool helpersShown, QRect helpers, QRect mainWindow, QSize own, QSize screen);

} // namespace tamrie
