#include "editor/program_view_paint.h"

#include <algorithm>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/editor_state.h"
#include "core/program_words.h"
#include "core/settings.h"
#include "editor/program_view_model.h"
#include "language/statement_text.h"

namespace tamrie {

TCellMarks AdvanceCommentState(TCommentState &s, TIconCode code, int32_t i)
{
    TCellMarks m;
    if (code == BlockCommentBegin && !s.LineComment) {
        ++s.BlockComment;
        m.Crossed = true;
    } else if (s.BlockComment > 0) {
        m.Crossed = true;
        if (code == BlockCommentEnd)
            --s.BlockComment;
    } else if (code == LineCommentIcon && !s.LineComment) {
        s.LineComment = true;
        m.Crossed = true;
    } else if (s.LineComment) {
        m.Crossed = code != EndOfLine;
    } else if (code == BlockOpen) {
        m.Depth = s.Depth++;
    } else if (code == BlockClose) {
        if (s.Depth > 0)
            m.Depth = --s.Depth;
        else
            m.UnopenedBlockEnd = true;
    } else {
        m.Depth = s.Depth;
    }
    if (IsLineEnd(i)) {
        s.LineComment = false;
        s.AfterSplit = code == LineSplit;
    }
    return m;
}

namespace {

bool InRange(int32_t i, const TPaintRequest &r)
{
    return (i >= r.First1 && i <= r.Last1) || (i >= r.First2 && i <= r.Last2);
}

} // namespace

TPaintRequest WholeViewRequest()
{
    const TProgramViewState &view = ProgramViewState();
    TPaintRequest r;
    r.First1 = 0;
    r.Last1 = ProgramBuffer().count;
    r.SelectionFrom = view.SelectionFrom;
    r.SelectionTo = view.SelectionTo;
    return r;
}

void TProgramViewPainter::DrawProgramViewIcon(TIconCode code, int32_t viewColumn, int flags, bool selected,
                                              bool crossed, int32_t viewRow)
{
    const int cells = DrawProgramWord(canvas_, code, viewColumn * ViewCellWidth, viewRow * ViewCellHeight, flags,
                                      selected, crossed, true);
    dirty_ |= QRect(viewColumn * ViewCellWidth, viewRow * ViewCellHeight, std::max(cells, 1) * ViewCellWidth,
                    ViewCellHeight)
                  .intersected(view_.rect());
}

void TProgramViewPainter::FillBlack(const QRect &rect)
{
    const QRect r = rect.intersected(view_.rect());
    if (r.isEmpty())
        return;
    dirty_ |= r;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::fill(view_.scanLine(y) + r.left(), view_.scanLine(y) + r.right() + 1, kOpaque);
}

void TProgramViewPainter::Paint(const TPaintRequest &request)
{
    // A statement unchanged since the last paint is not read again.
    const TStatementCheckPass checks;
    const TProgramBuffer &p = ProgramBuffer();
    const TProgramViewState &view = ProgramViewState();
    const TSettings &settings = Settings();
    const QRect clip = request.Clip.isEmpty() ? view_.rect() : request.Clip.intersected(view_.rect());
    if (clip.isEmpty())
        return;
    const int32_t selFrom = std::min(request.SelectionFrom, request.SelectionTo);
    const int32_t selTo = std::max(request.SelectionFrom, request.SelectionTo);
    const bool dragReversed = ProgramViewControl().DragSelecting && request.SelectionTo < request.SelectionFrom;
    const int32_t paintedFrom = dragReversed ? selFrom : request.SelectionFrom;
    const int32_t paintedTo = dragReversed ? selTo : request.SelectionTo;

    const int32_t topCell = std::clamp<int32_t>(view.TopCell, 0, p.count);
    TCommentState state;
    for (int32_t i = 0; i < topCell; ++i)
        AdvanceCommentState(state, p[i], i);

    const int32_t leftPixels = view.LeftColumn * ViewCellWidth;
    const bool statements = settings.WholeCommands || settings.ShowErrors;
    int32_t statementFirst = -1, statementLast = -1, badPos = -1;
    int32_t column = 0, row = 0;
    bool rowAfterSplit = state.AfterSplit;
    bool continuing = state.AfterSplit;
    int32_t i = topCell;
    for (; i < p.count && row * ViewCellHeight < view_.height(); ++i) {
        const TIconCode code = p[i];
        const int32_t w = CellColumns(code);
        const TCellMarks marks = AdvanceCommentState(state, code, i);
        // A statement that starts right of the view shows nothing of itself: it is not read. A
        // damaged line of thousands of cells would otherwise be read from each of them.
        const bool pastRightEdge = column * ViewCellWidth - leftPixels >= view_.width();
        if (i > statementLast) {
            statementFirst = i;
            badPos = -1;
            statementLast = statements && !pastRightEdge ? CheckStatementAt(i, badPos) : i;
            if (!settings.ShowErrors)
                badPos = -1;
            statementLast = std::max(statementLast, i);
        }
        int flags = 0;
        if (settings.WholeCommands) {
            if (i != statementFirst)
                flags |= JoinLeftFlag;
            if (i < statementLast)
                flags |= JoinRightFlag;
        }
        if ((i == badPos && !rowAfterSplit && code != LineSplit) || marks.UnopenedBlockEnd)
            flags |= ErrorMarkFlag;
        if (!marks.Crossed)
            flags |= std::min(marks.Depth, 15) << BlockDepthShift;
        TIconCode shown = code;
        if (continuing && code == EmptyField)
            shown = ContinuationIcon;
        else
            continuing = false;

        const int32_t left = column * ViewCellWidth - leftPixels;
        const QRect cell(left, row * ViewCellHeight, w * ViewCellWidth, ViewCellHeight);
        if (InRange(i, request) && cell.right() >= 0 && cell.left() < view_.width() && cell.intersects(clip))
            // The cell being moved out of the program shows crossed out while it is dragged.
            DrawProgramViewIcon(shown, column - view.LeftColumn, flags, i >= paintedFrom && i < paintedTo,
                                marks.Crossed || i == ProgramViewControl().MovingCell, row);
        column += w;
        if (IsLineEnd(i)) {
            if (InRange(i, request))
                FillBlack(QRect(QPoint(std::max(cell.right() + 1, 0), cell.top()), QPoint(view_.width() - 1, cell.bottom()))
                              .intersected(clip));
            ++row;
            column = 0;
            rowAfterSplit = state.AfterSplit;
            continuing = state.AfterSplit;
        }
    }
    if (i >= p.count)
        FillBlack(QRect(QPoint(0, row * ViewCellHeight), QPoint(view_.width() - 1, view_.height() - 1)).intersected(clip));
}

} // namespace tamrie
