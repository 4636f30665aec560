/*
 * Changes the global program buffer, a flat array of words with a count, and keeps the selection,
 * the view's top cell, the marked position and the undo records in step with it. RunEditCommand
 * checks EditCommandEnabled and then calls the command's function. InsertCells and RemoveCells
 * only shift words; their callers check the limits, record the undo data, move the mark and
 * refresh the layout. A block edit is recorded as cells taken out (Undelete) plus cells put in
 * (Uninsert), which UndoLastEdit reverses together.
 */
#include "editor/edit_commands.h"

#include <algorithm>
#include <vector>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "core/run_flags.h"
#include "core/text_table.h"
#include "editor/editor_helpers.h"
#include "editor/inplace_edit.h"
#include "editor/program_edit.h"
#include "editor/value_rename.h"
#include "editor/program_view_model.h"

namespace tamrie {

namespace {

constexpr TEditCommandInfo Commands[] = {
    {TEditCommand::Undo, 190, "Ctrl+Z"},
    {TEditCommand::Delete, 198, "Ctrl+Del"},
    {TEditCommand::SelectBlock, 2532, ""},
    {TEditCommand::SelectRows, 3014, ""},
    {TEditCommand::SelectAll, 3016, ""},
    {TEditCommand::JumpToMark, -1, "F6"},
    {TEditCommand::IndentRows, -1, "F8"},
    {TEditCommand::UnindentRows, -1, "Shift+F8"},
};

// Counts the line ends in front of index, which is the zero-based row of that cell. With line ends
// at cells 3 and 7, index 3 gives 0, index 4 gives 1 and index 8 gives 2. An index past the end
// counts the whole program.
int32_t RowsBefore(int32_t index)
{
    int32_t rows = 0;
    for (int32_t i = 0; i < index && i < ProgramBuffer().count; ++i)
        if (IsLineEnd(i))
            ++rows;
    return rows;
}

// Recomputes TopLine after the cells changed under the view, keeping TopCell where it is.
void RecountTopLine()
{
    TProgramViewState &view = ProgramViewState();
    // An empty program would make the upper bound -1, below the lower one, which std::clamp does
    // not allow; max raises it to 0.
    view.TopCell = std::clamp<int32_t>(view.TopCell, 0, std::max(ProgramBuffer().count - 1, 0));
    view.TopCell = LineStartOf(view.TopCell);
    view.TopLine = RowsBefore(view.TopCell);
}

void AfterCellsChanged()
{
    SetProgramModified(true);
    RecomputeProgramLayout();
    EditorServices().RepaintProgramView();
}

// The caller makes sure that position lies in 0..count and that count + n stays within
// MaxProgramWords; nothing is checked here. The tail moves up onto itself, so it is copied from
// its end backwards, or cells would be overwritten before they were moved. With count 5, position
// 2 and two new cells, cells 2..4 go to 4..6 and the new ones take 2..3.
void InsertCells(int32_t position, const std::vector<TIconCode> &cells)
{
    TProgramBuffer &p = ProgramBuffer();
    const int32_t n = static_cast<int32_t>(cells.size());
    std::copy_backward(p.words.begin() + position, p.words.begin() + p.count, p.words.begin() + p.count + n);
    std::copy(cells.begin(), cells.end(), p.words.begin() + position);
    p.count = static_cast<int16_t>(p.count + n);
}

// Needs position + n <= count. The tail moves down, so a forward copy is the right one for the
// overlap; the words past the new count are left as they were.
void RemoveCells(int32_t position, int32_t n)
{
    TProgramBuffer &p = ProgramBuffer();
    std::copy(p.words.begin() + position + n, p.words.begin() + p.count, p.words.begin() + position);
    p.count = static_cast<int16_t>(p.count - n);
}

// Has to run before RemoveCells, since it copies the cells out of the buffer. The position kept is
// an index of the buffer as it was before the removal.
void KeepUndelete(int32_t position, int32_t n)
{
    TProgramEditState &s = ProgramEditState();
    const TProgramBuffer &p = ProgramBuffer();
    s.UndeleteBuffer.assign(p.words.begin() + position, p.words.begin() + position + n);
    s.UndeleteCount = n;
    s.UndeletePosition = position;
}

// The block at the insert position: a line break first when asked, then the cells.
bool PutBlockHere(bool move)
{
    CancelPendingEdit();
    TProgramBuffer &p = ProgramBuffer();
    TProgramViewState &view = ProgramViewState();
    TProgramViewControl &control = ProgramViewControl();
    TProgramEditState &s = ProgramEditState();
    const int32_t from = view.SelectionFrom;
    // The end is exclusive and capped at the count, so an outdated selection cannot reach past the
    // program.
    const int32_t to = std::min<int32_t>(view.SelectionTo, p.count);
    if (from >= to)
        return false;
    int32_t position = std::clamp<int32_t>(control.InsertPosition, 0, p.count);
    const int32_t length = to - from;
    // A moved block that already ends the program gets no line break.
    const bool lineBreak = control.InsertOnNewLine && (!move || to < p.count);
    const int32_t extra = lineBreak ? 1 : 0;
    std::vector<TIconCode> cells;
    if (move) {
        // Only a place strictly inside the block is refused; its two edges are allowed. This and
        // the limit checks come before the first change of cells, so a refused call leaves the
        // program as it was.
        if (position > from && position < to)
            return false;
        if (p.count + extra > MaxProgramWords)
            return false;
        cells.assign(p.words.begin() + from, p.words.begin() + to);
        KeepUndelete(from, length);
        RemoveCells(from, length);
        // The place was given in indices from before the removal. Moving cells 10..13 (from 10, to
        // 14) to place 20 puts them at 16.
        if (position >= to)
            position -= length;
        ShiftMarkedPosition(from, -length);
    } else {
        if (p.count + length + extra > MaxProgramWords)
            return false;
        cells.resize(static_cast<size_t>(length));
        // Comments and literals get texts of their own, so editing the copy leaves the original.
        for (int32_t done = 0; done < length; done += 1000) {
            // The codes are copied in runs of at most 1000: a block of 2500 takes runs of 1000,
            // 1000 and 500.
            const int32_t n = std::min(1000, length - done);
            CopyCodesWithNewTexts(p.words.data() + from + done, cells.data() + done, n);
        }
        // A copy takes nothing out; an older record left here would make undo put unrelated cells
        // back.
        s.UndeleteCount = 0;
    }
    if (lineBreak)
        cells.insert(cells.begin(), EndOfLine);
    InsertCells(position, cells);
    // UndoLastEdit tries this record first, so it must be empty for the block records below to be
    // reached.
    s.Undo.Clear();
    s.UndoTopCell = view.TopCell;
    // The count includes the line break, so undo takes that out as well. In the example above with
    // a break, five cells go in at 16 and the selection becomes 17..21, the block without its
    // break.
    s.UninsertCount = static_cast<int32_t>(cells.size());
    s.UninsertPosition = position;
    ShiftMarkedPosition(position, s.UninsertCount);
    SetSelection(position + extra, position + extra + length);
    AfterCellsChanged();
    return true;
}

} // namespace

std::span<const TEditCommandInfo> EditCommandTable() { return Commands; }

void DeleteSelectedBlock(TDeleteSender sender)
{
    CancelPendingEdit();
    TProgramBuffer &p = ProgramBuffer();
    TProgramViewState &view = ProgramViewState();
    TProgramViewControl &control = ProgramViewControl();
    TProgramEditState &s = ProgramEditState();
    const int32_t from = view.SelectionFrom;
    const int32_t to = std::min<int32_t>(view.SelectionTo, p.count);
    if (from >= to)
        return;
    if (sender != TDeleteSender::ClearProgram &&
        !ConfirmDeleteHiddenBlock(sender == TDeleteSender::Cut ? TBlockRemoval::Cut : TBlockRemoval::Delete))
        return;
    const int32_t rows = RowsBefore(from);
    const int32_t n = to - from;
    KeepUndelete(from, n);
    s.UninsertCount = 0;
    RemoveCells(from, n);
    // A moving cell inside the block is dropped, and one behind it follows its word: after
    // removing 5..7, cell 6 becomes -1 and cell 8 becomes 5.
    if (control.MovingCell >= from && control.MovingCell < to)
        control.MovingCell = -1;
    else if (control.MovingCell >= to)
        control.MovingCell -= n;
    // Saved before the view is moved below, so that undo can return to the old place.
    s.UndoTopCell = view.TopCell;
    s.Undo.Clear();
    // A top cell at or behind the cut no longer names the same word. The view goes to the row of
    // the cut, and TopLine is set with it because the two must describe the same row.
    if (view.TopCell >= from) {
        view.TopCell = LineStartOf(from);
        view.LeftColumn = 0;
        view.TopLine = rows;
    }
    SetProgramModified(true);
    RecomputeProgramLayout();
    MakeIndexVisible(from);
    ShiftMarkedPosition(from, -n);
    SetSelection(0, 0);
    EditorServices().RepaintProgramView();
}

bool CopyBlockHere() { return PutBlockHere(false); }

bool MoveBlockHere() { return PutBlockHere(true); }

void SelectAllCells()
{
    CancelPendingEdit();
    SetSelection(0, ProgramBuffer().count);
    EditorServices().RepaintProgramView();
}

void ToggleBlockMode(bool rows)
{
    CancelPendingEdit();
    TProgramViewControl &control = ProgramViewControl();
    control.LineSelectMode = rows;
    // The flag flips whichever kind is asked for, so asking for rows while a block selection is
    // armed disarms it.
    control.BlockModeArmed = !control.BlockModeArmed;
    if (control.BlockModeArmed) {
        SetSelection(0, 0);
        RecomputeProgramLayout();
    }
    EditorServices().RepaintProgramView();
}

bool CanUndoLastEdit()
{
    const TProgramEditState &s = ProgramEditState();
    return s.Undo.CanUndo() || s.UndeleteCount > 0 || s.UninsertCount > 0 || s.RenameUndo.Active ||
           s.TextUndo.Active;
}

void UndoLastEdit()
{
    CancelPendingEdit();
    TProgramEditState &s = ProgramEditState();
    // One kind of record is replayed per call, in this order of precedence. The rename and text
    // records are dropped at the end whichever branch ran, so they cannot be replayed later on a
    // changed program.
    if (s.Undo.CanUndo()) {
        s.Undo.Undo();
        s.UndeleteCount = 0;
        s.UninsertCount = 0;
        RecomputeProgramLayout();
    } else if (s.UndeleteCount > 0 || s.UninsertCount > 0) {
        SetSelection(0, 0);
        TProgramBuffer &p = ProgramBuffer();
        // The inserted cells go out first: their position counts from after the removal, while the
        // undelete position counts from before both steps. For the move above, five cells leave at
        // 16 and then four return at 10.
        if (s.UninsertCount > 0 && s.UninsertCount <= p.count)
            RemoveCells(std::clamp<int32_t>(s.UninsertPosition, 0, p.count - s.UninsertCount), s.UninsertCount);
        if (s.UndeleteCount > 0 && p.count + s.UndeleteCount <= MaxProgramWords)
            InsertCells(std::min<int32_t>(s.UndeletePosition, p.count),
                        std::vector<TIconCode>(s.UndeleteBuffer.begin(), s.UndeleteBuffer.begin() + s.UndeleteCount));
        s.UndeleteCount = 0;
        s.UninsertCount = 0;
        TProgramViewState &view = ProgramViewState();
        view.TopCell = s.UndoTopCell;
        view.LeftColumn = 0;
        RecountTopLine();
        AfterCellsChanged();
    } else if (s.RenameUndo.Active) {
        UndoVariableDefinition();
    } else if (s.TextUndo.Active) {
        UndoTextEdit();
        RecomputeProgramLayout();
        EditorServices().RepaintProgramView();
    }
    RenameUndoClear();
    s.TextUndo = TTextEditUndo();
    EditorServices().SetSelection(ProgramViewState().SelectionFrom, ProgramViewState().SelectionTo);
}

bool IndentSelectedRows(int32_t delta)
{
    CancelPendingEdit();
    const TProgramViewState &view = ProgramViewState();
    // SelectionTo is exclusive while the row functions take the last cell itself, hence the -1: a
    // selection 4..9 covers cells 4 to 8.
    if (!view.hasSelection() || !IsWholeLineRange(view.SelectionFrom, view.SelectionTo - 1))
        return false;
    IndentLines(view.SelectionFrom, view.SelectionTo - 1, delta, true);
    RecomputeProgramLayout();
    EditorServices().SetSelection(view.SelectionFrom, view.SelectionTo);
    EditorServices().RepaintProgramView();
    return true;
}

bool EditCommandEnabled(TEditCommand command)
{
    const TProgramViewState &view = ProgramViewState();
    // A running program reads the buffer: nothing edits it until the run is over (the keys
    // reach the view even while the menus are off).
    const bool edits = command == TEditCommand::Undo || command == TEditCommand::Delete ||
                       command == TEditCommand::IndentRows || command == TEditCommand::UnindentRows;
    if (edits && RunFlags().RunActive)
        return false;
    switch (command) {
    case TEditCommand::Undo:
        return CanUndoLastEdit();
    case TEditCommand::Delete:
        return view.hasSelection();
    case TEditCommand::SelectAll:
        // Also false for an empty program with a 0..0 selection, since there is nothing more to
        // select.
        return !(view.SelectionFrom == 0 && view.SelectionTo == ProgramBuffer().count);
    case TEditCommand::IndentRows:
    case TEditCommand::UnindentRows:
        return view.hasSelection() && IsWholeLineRange(view.SelectionFrom, view.SelectionTo - 1);
    case TEditCommand::SelectBlock:
    case TEditCommand::SelectRows:
    case TEditCommand::JumpToMark:
        return true;
    }
    return false;
}

bool RunEditCommand(TEditCommand command)
{
    // Checked here again because a shortcut can arrive while its menu item is off.
    if (!EditCommandEnabled(command))
        return false;
    switch (command) {
    case TEditCommand::Undo:
        UndoLastEdit();
        break;
    case TEditCommand::Delete:
        DeleteSelectedBlock(TDeleteSender::DeleteItem);
        break;
    case TEditCommand::SelectBlock:
        ToggleBlockMode(false);
        break;
    case TEditCommand::SelectRows:
        ToggleBlockMode(true);
        break;
    case TEditCommand::SelectAll:
        SelectAllCells();
        break;
    case TEditCommand::JumpToMark:
        JumpToMarkedPosition();
        break;
    case TEditCommand::IndentRows:
        // Indenting passes on its own result; the other commands report true once they were
        // enabled, even when the user declines a deletion.
        return IndentSelectedRows(1);
    case TEditCommand::UnindentRows:
        return IndentSelectedRows(-1);
    }
    return true;
}

bool InsertCommentOrLiteral(TTextElementItem item)
{
    CancelPendingEdit();
    TProgramBuffer &p = ProgramBuffer();
    TProgramViewControl &control = ProgramViewControl();
    TInlineEditState &edit = InlineEditState();
    int32_t position = std::clamp<int32_t>(control.InsertPosition, 0, p.count);
    if (item == TTextElementItem::Edit) {
        edit.InsertedForEdit = false;
        // Edit needs a text word at the place itself; it neither adds a cell nor touches the undo
        // records.
        if (position >= p.count || !IsTextCode(p[position]))
            return false;
    } else {
        const int32_t kind = item == TTextElementItem::Comment ? CommentEdit : LiteralEdit;
        const int32_t key = FreshTextKey(kind);
        // Both limits are tested before the text table or the buffer is changed.
        if (p.count >= MaxProgramWords || key < 0)
            return false;
        edit.InsertedForEdit = true;
        edit.ReplacesLineEnd = false;
        // The new cell shifts what every pending record points at: none of them may be
        // replayed after it.
        TProgramEditState &s = ProgramEditState();
        s.Undo.Clear();
        s.UndeleteCount = 0;
        s.UninsertCount = 0;
        // The text entry exists before the cell that refers to it, and the cell's word carries the
        // key: key 12 gives 300012.
        TextTableAdd(key, ShortString());
        InsertCells(position, {300000 + key});
        edit.Index = position;
        ShiftMarkedPosition(position, 1);
        AfterCellsChanged();
        EditorServices().PreviewLiteralWidth(1);
    }
    int32_t column = 0, row = 0;
    // Looks the cell up in the layout, which AfterCellsChanged has just recomputed for a new cell;
    // the edit is then placed in pixels, column and row times the cell size.
    ViewCellOfIndex(position, column, row);
    edit.CaretIndex = -1;
    BeginTextEdit(column * ViewCellWidth, row * ViewCellHeight, position);
    return true;
}

void SetBackPosition(int32_t row) { ProgramEditState().BackPosition = row; }

void ReturnToBackPosition()
{
    CancelPendingEdit();
    TProgramEditState &s = ProgramEditState();
    if (s.BackPosition < 0)
        return;
    const int32_t left = ProgramViewState().TopLine;
    const bool moved = ScrollProgramToLine(s.BackPosition);
    // The row is read before scrolling, so the two places swap and a second call leads back. When
    // the view did not move, -1 makes the next call do nothing.
    s.BackPosition = moved ? left : -1;
    EditorServices().RepaintProgramView();
}

// Called with a positive delta after an insertion and a negative one after a removal. A mark at or
// before position stays. Behind it, the mark moves along but never in front of position: with
// position 10, a mark at 20 and delta 3 gives 23, and a mark at 12 and delta -5 gives 10, the
// place of the cut.
void ShiftMarkedPosition(int32_t position, int32_t delta)
{
    TProgramEditState &s = ProgramEditState();
    if (delta != 0 && position < s.MarkedPosition)
        s.MarkedPosition = std::max(s.MarkedPosition + delta, position);
}

void JumpToMarkedPosition()
{
    CancelPendingEdit();
    const TProgramBuffer &p = ProgramBuffer();
    TProgramEditState &s = ProgramEditState();
    TProgramViewState &view = ProgramViewState();
    int32_t position = s.MarkedPosition;
    // With no mark set, the jump goes to the first HelperHeader word, or to the end of the program
    // if there is none.
    if (position == -1) {
        position = p.count;
        for (int32_t i = 0; i < p.count; ++i)
            if (p[i] == HelperHeader) {
                position = i;
                break;
            }
    } else if (position < 0 || position > p.count) {
        position = p.count;
    }
    // Row and column of the target are taken before the mark is overwritten with the current
    // place; thanks to this swap, repeated jumps go back and forth.
    const int32_t rows = RowsBefore(position);
    const int32_t column = s.MarkedColumn;
    s.MarkedPosition = view.TopCell;
    s.MarkedColumn = view.LeftColumn;
    ScrollProgramToLine(rows);
    ScrollProgramToColumn(column);
    EditorServices().UpdateProgramScrollBars();
    EditorServices().RepaintProgramView();
}

void MakeIndexVisible(int32_t index)
{
    int32_t column = 0, row = 0;
    // A cell that has no place in the current view is reached by scrolling to its row; otherwise
    // the view moves only as far as EnsureCellVisible asks.
    if (!ViewCellOfIndex(index, column, row)) {
        ScrollProgramToLine(RowsBefore(index));
        return;
    }
    EnsureCellVisible(column, row);
}

} // namespace tamrie
