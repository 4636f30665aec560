// The rules of the program view without a widget: how program words are laid out into rows
// and columns of 39x29 pixel cells, scrolling with its rows of slack, hit testing, row
// snapping, and which cells a repaint draws with which marks. No layout is stored: every walk
// starts at the view's first cell (TopCell) or at the program start, so the rules stay true
// after any edit of the cells.
#pragma once

#include <QPoint>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/program_buffer.h"
#include "platform/state.h"

namespace tamrie {

inline constexpr int ViewCellWidth = 39;
inline constexpr int ViewCellHeight = 29;

// What the view and its mouse handling remember besides TProgramViewState.
struct TProgramViewControl {
    // The view's size in pixels (the scroll bars' space left out).
    int32_t ViewWidth = 0;
    int32_t ViewHeight = 0;

    bool DragSelecting = false;
    bool LineSelectMode = false;
    bool BlockModeArmed = false;
    // The point of the last press in the view; (-10000, -10000) = none.
    QPoint MouseDownPoint{-10000, -10000};
    bool MouseMovedFar = false;
    int32_t HitLine = 0;
    int32_t HitColumn = 0;
    int32_t LastClickColumn = 0;
    int32_t LastClickRow = 0;
    int32_t LastClickIndex = 0;
    // Where the insert menu's commands insert, and whether a line break goes first.
    int32_t InsertPosition = 0;
    bool InsertOnNewLine = false;
    // The cell being dragged out of the program, -1 when none.
    int32_t MovingCell = -1;
    // The Programming page's level: the Advanced level offers every command.
    bool AdvancedLevel = true;
};

inline TProgramViewControl &ProgramViewControl() { return Current<TProgramViewControl>(); }

// The width of a word in layout columns.
int32_t CellColumns(TIconCode code);
// The number of rows of the program (ProgramLastLine + 1).
int32_t LineCount();

// Advances a layout position (pixels) over the cell at index; false when no cell follows.
bool NextIconPosition(QPoint &position, int32_t &index);

struct THitResult {
    bool Inside = false;
    int32_t Index = 0;
    int32_t Column = 0;
    int32_t Row = 0;
    bool PastEnd = false; // the point lies below the last row
};
// The cell under a view point. Past the end of a row the row's last cell; below the last row
// the program's end. While a selection is dragged the point snaps to the nearest boundary.
THitResult HitTestProgramView(QPoint point);
// The first cell of the row boundary nearest to y.
int32_t RowStartAtY(int32_t y);

// Visible rows and columns from the view's size; the scroll ranges below follow from them.
void UpdateVisibleCells(int32_t width, int32_t height);
int32_t VerticalScrollMaximum();
int32_t HorizontalScrollMaximum();
// The page step of a bar showing `visible` cells.
int32_t ScrollPageStep(int32_t visible);
// Clamp and move; true when the view moved.
bool ScrollProgramToLine(int32_t line);
bool ScrollProgramToColumn(int32_t column);
// Scrolls so a view cell stays two cells clear of the right and bottom edges.
void EnsureCellVisible(int32_t viewColumn, int32_t viewRow);
// The view cell (column, row) of a program index, counted from the program start; false when
// the index lies above the view.
bool ViewCellOfIndex(int32_t index, int32_t &viewColumn, int32_t &viewRow);

} // namespace tamrie
