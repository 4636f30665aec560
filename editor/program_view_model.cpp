#include "editor/program_view_model.h"

#include <algorithm>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/editor_state.h"
#include "core/program_layout.h"

namespace tamrie {

int32_t CellColumns(TIconCode code) { return std::max(IconPixelWidth(code) / ViewCellWidth, 1); }

int32_t LineCount() { return Document().ProgramLastLine + 1; }

bool NextIconPosition(QPoint &position, int32_t &index)
{
    const TProgramBuffer &p = ProgramBuffer();
    if (index < 0 || index >= p.count)
        return false;
    position.rx() += CellColumns(p[index]) * ViewCellWidth;
    if (IsLineEnd(index))
        position = QPoint(0, position.y() + ViewCellHeight);
    ++index;
    return index < p.count;
}

THitResult HitTestProgramView(QPoint point)
{
    const TProgramBuffer &p = ProgramBuffer();
    const TProgramViewState &view = ProgramViewState();
    TProgramViewControl &control = ProgramViewControl();
    THitResult hit;
    const int32_t targetRow = std::max(point.y(), 0) / ViewCellHeight;
    const int32_t x = point.x() + view.LeftColumn * ViewCellWidth;
    int32_t row = 0, column = -1, cellsInRow = 0;
    int32_t i = std::clamp<int32_t>(view.TopCell, 0, p.count);
    int32_t rowLast = -1;
    for (; i < p.count; ++i) {
        const int32_t w = CellColumns(p[i]);
        if (row == targetRow) {
            const int32_t edge = control.DragSelecting ? x + (w - 1) * ViewCellWidth + 19 : x;
            if ((column + w + 1) * ViewCellWidth > edge) {
                hit.Inside = true;
                break;
            }
            rowLast = i;
        }
        column += w;
        ++cellsInRow;
        if (IsLineEnd(i)) {
            if (row == targetRow)
                break;
            ++row;
            column = -1;
            cellsInRow = 0;
        }
    }
    if (hit.Inside) {
        hit.Index = i;
        hit.Column = column + 1;
    } else if (row == targetRow && rowLast >= 0) {
        hit.Index = rowLast;
        hit.Column = column + 1 - CellColumns(p[rowLast]);
        --cellsInRow;
    } else {
        hit.Index = p.count;
        hit.Column = 0;
        hit.PastEnd = true;
        cellsInRow = 0;
    }
    hit.Row = row;
    control.HitLine = targetRow + view.TopLine;
    control.HitColumn = cellsInRow;
    return hit;
}

int32_t RowStartAtY(int32_t y)
{
    const TProgramBuffer &p = ProgramBuffer();
    const int32_t n = (y + 14) / ViewCellHeight;
    int32_t i = ProgramViewState().TopCell;
    if (n <= 0)
        return i;
    for (int32_t ends = 0; i < p.count; ++i)
        if (IsLineEnd(i) && ++ends == n)
            return i + 1;
    return p.count;
}

void UpdateVisibleCells(int32_t width, int32_t height)
{
    TProgramViewState &view = ProgramViewState();
    TProgramViewControl &control = ProgramViewControl();
    control.ViewWidth = std::max(width, 0);
    control.ViewHeight = std::max(height, 0);
    view.VisibleRows = std::max(control.ViewHeight / ViewCellHeight + 1, 2);
    view.VisibleColumns = std::max(control.ViewWidth / ViewCellWidth + 1, 2);
}

int32_t VerticalScrollMaximum()
{
    return std::max(0, LineCount() - ProgramViewState().VisibleRows + 4);
}

int32_t HorizontalScrollMaximum()
{
    return std::max(0, Document().ProgramWidestLine - ProgramViewState().VisibleColumns + 3);
}

int32_t ScrollPageStep(int32_t visible) { return visible >= 3 ? visible - 2 : 1; }

bool ScrollProgramToLine(int32_t line)
{
    const TProgramBuffer &p = ProgramBuffer();
    TProgramViewState &view = ProgramViewState();
    line = std::max(0, std::min(line, LineCount() - std::max(view.VisibleRows, 4) + 4));
    const int32_t oldLine = view.TopLine;
    const int32_t oldCell = view.TopCell;
    // Walked from the start every time, so TopCell is right even after the cells changed.
    int32_t topLine = 0, topCell = 0;
    while (topLine < line && topCell < p.count - 1) {
        if (IsLineEnd(topCell))
            ++topLine;
        ++topCell;
    }
    view.TopLine = topLine;
    view.TopCell = topCell;
    return topLine != oldLine || topCell != oldCell;
}

bool ScrollProgramToColumn(int32_t column)
{
    TProgramViewState &view = ProgramViewState();
    column = std::max(0, std::min(column, Document().ProgramWidestLine + 2 - view.VisibleColumns));
    if (column == view.LeftColumn)
        return false;
    view.LeftColumn = column;
    return true;
}

void EnsureCellVisible(int32_t viewColumn, int32_t viewRow)
{
    const TProgramViewState &view = ProgramViewState();
    if (viewColumn > view.VisibleColumns - 2)
        ScrollProgramToColumn(viewColumn + view.LeftColumn - view.VisibleColumns + 2);
    if (viewRow > view.VisibleRows - 2)
        ScrollProgramToLine(viewRow + view.TopLine - view.VisibleRows + 2);
}

bool ViewCellOfIndex(int32_t index, int32_t &viewColumn, int32_t &viewRow)
{
    const TProgramViewState &view = ProgramViewState();
    if (index < view.TopCell)
        return false;
    const int32_t count = ProgramBuffer().count;
    QPoint position(0, 0);
    int32_t i = view.TopCell;
    while (i < index && i < count)
        NextIconPosition(position, i);
    viewColumn = position.x() / ViewCellWidth - view.LeftColumn;
    viewRow = position.y() / ViewCellHeight;
    return true;
}

} // namespace tamrie
