/*
 * Edits the program buffer in place and moves the selection along with the cells it inserts or
 * deletes. Words to be put in are first gathered in the insertion buffer; InsertBufferIntoProgram
 * then opens a gap for them, while DeleteCells closes one. IndentLines builds on both calls, and
 * AutoIndentRows works out how far to indent and whether the new fields get an undo record or join
 * the cells of the one-step uninsert. The buffer, the undo stores and the counts live in one
 * TProgramEditState, so a call that refills the buffer replaces whatever another caller had
 * prepared there.
 */
#include "editor/program_edit.h"

#include <algorithm>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "core/program_layout.h"
#include "core/program_words.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "editor/editor_helpers.h"
#include "editor/program_view_model.h"

namespace tamrie {

void InitProgramEditorState()
{
    ProgramViewState().clearSelection();
    TProgramEditState &s = ProgramEditState();
    // The buffer gets its full size once, so a block of any length the program can hold fits;
    // UndeleteCount tells how much of it is valid.
    s.UndeleteBuffer.assign(MaxProgramWords, 0);
    s.UndeleteCount = 0;
    s.UninsertCount = 0;
    s.UndoTopCell = 0;
    ChequerOverlay();
}

void FreeProgramEditorState()
{
    ProgramWords().ChequerOverlay = TRaster();
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<TIconCode>().swap(ProgramEditState().UndeleteBuffer);
}

// Zero counts are enough to void the undelete and uninsert records, so their cells and positions
// stay as they are. The insertion buffer, the macros and the selection are not touched here.
void ResetProgramEditState()
{
    TProgramEditState &s = ProgramEditState();
    s.Undo.Clear();
    s.UndeleteCount = 0;
    s.UninsertCount = 0;
    s.UndoTopCell = 0;
    s.BackPosition = -1;
    s.MarkedPosition = -1;
    s.MarkedColumn = 0;
    RenameUndoClear();
    s.TextUndo = TTextEditUndo();
    s.ValueIconsSortedByName = false;
    TProgramViewControl &control = ProgramViewControl();
    control.MovingCell = -1;
    control.DragSelecting = false;
    control.BlockModeArmed = false;
}

void RenameUndoCreate() { ProgramEditState().RenameUndo = TRenameUndo(); }

// The codes and saved names stay in the record, so they mean something only while Active is set.
void RenameUndoClear()
{
    TRenameUndo &r = ProgramEditState().RenameUndo;
    r.Active = false;
    r.Positions.clear();
    r.ProgramAfter.clear();
}

void RenameUndoAddPosition(int32_t position)
{
    TRenameUndo &r = ProgramEditState().RenameUndo;
    // Adding at the front puts the latest position first: adding 4 and then 9 gives 9, 4.
    r.Positions.insert(r.Positions.begin(), position);
}

void RecordTextEditUndo(TIconCode code, const ShortString &oldText)
{
    TTextEditUndo &u = ProgramEditState().TextUndo;
    u.Active = true;
    u.Code = code;
    u.OldText = oldText;
}

void UndoTextEdit()
{
    TTextEditUndo &u = ProgramEditState().TextUndo;
    if (!u.Active)
        return;
    if (IsTextCode(u.Code)) {
        TextTableEntry(TextKeyOf(u.Code)).text = u.OldText;
        SetProgramModified(true);
    }
    // The record is dropped even when nothing was put back, so a second call does nothing.
    u = TTextEditUndo();
}

void SetSelection(int32_t from, int32_t to)
{
    TProgramViewState &view = ProgramViewState();
    // Both ends are limited to the capacity, not to the current word count, and are not put in
    // order; code that walks the selection must limit SelectionTo to the count itself, as
    // SelectionBounds does.
    view.SelectionFrom = static_cast<uint16_t>(std::clamp<int32_t>(from, 0, MaxProgramWords));
    view.SelectionTo = static_cast<uint16_t>(std::clamp<int32_t>(to, 0, MaxProgramWords));
    EditorServices().SetSelection(view.SelectionFrom, view.SelectionTo);
}

// The insertion buffer -------------------------------------------------------------------------

void InsertBufferInit() { ProgramEditState().InsertBuffer.clear(); }

void InsertBufferFree() { std::vector<TIconCode>().swap(ProgramEditState().InsertBuffer); }

void InsertBufferCreate(int32_t count)
{
    // A count of zero or less leaves the buffer empty, and a larger one is filled with zeros until
    // InsertBufferSet overwrites them.
    InsertBufferFree();
    if (count > 0)
        ProgramEditState().InsertBuffer.assign(static_cast<size_t>(std::min(count, MaxProgramWords)), 0);
}

void InsertBufferSet(int32_t index, TIconCode code)
{
    std::vector<TIconCode> &buffer = ProgramEditState().InsertBuffer;
    if (index < 0 || index >= static_cast<int32_t>(buffer.size()))
        return;
    if (IsTextCode(code))
        AllocateTextCode(code);
    buffer[static_cast<size_t>(index)] = code;
}

// Unlike InsertBufferSet, this stores a comment or literal code as it is, without a fresh text
// entry, and silently ignores words beyond MaxProgramWords.
void InsertBufferAppend(TIconCode code)
{
    std::vector<TIconCode> &buffer = ProgramEditState().InsertBuffer;
    if (static_cast<int32_t>(buffer.size()) < MaxProgramWords)
        buffer.push_back(code);
}

int32_t InsertBufferCopyTo(TIconCode *array, int32_t capacity, int32_t existing)
{
    const std::vector<TIconCode> &buffer = ProgramEditState().InsertBuffer;
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(buffer.size()), std::max(capacity, 0));
    if (n == 0)
        return 0;
    // Words that no longer fit behind the new ones are cut off the end: with capacity 10, 4 buffer
    // words and 8 existing ones, existing becomes 6 and the last two are lost.
    existing = std::clamp<int32_t>(existing, 0, capacity - n);
    std::copy_backward(array, array + existing, array + existing + n);
    std::copy(buffer.begin(), buffer.begin() + n, array);
    return n;
}

int32_t InsertBufferIntoProgram(int32_t position)
{
    const std::vector<TIconCode> &buffer = ProgramEditState().InsertBuffer;
    const int32_t n = static_cast<int32_t>(buffer.size());
    if (n == 0 || position < 0)
        return n;
    TProgramBuffer &p = ProgramBuffer();
    position = std::min<int32_t>(position, p.count);
    // The room is checked before anything moves, so a refused insertion leaves the program and the
    // selection unchanged.
    if (p.count + n > MaxProgramWords)
        return 0;
    // The old and new ranges overlap, so the tail has to be copied from its end backwards.
    std::copy_backward(p.words.begin() + position, p.words.begin() + p.count, p.words.begin() + p.count + n);
    std::copy(buffer.begin(), buffer.end(), p.words.begin() + position);
    p.count = static_cast<int16_t>(p.count + n);
    TProgramViewState &view = ProgramViewState();
    if (view.hasSelection()) {
        // An end that lies exactly at position moves too. With the selection [3, 8), two words put
        // in at 3 give [5, 10), and two put in at 8 give [3, 10), which takes them into the
        // selection.
        if (view.SelectionFrom >= position)
            view.SelectionFrom = static_cast<uint16_t>(view.SelectionFrom + n);
        if (view.SelectionTo >= position)
            view.SelectionTo = static_cast<uint16_t>(view.SelectionTo + n);
    }
    SetProgramModified(true);
    return n;
}

// Cells -----------------------------------------------------------------------------------------

void DeleteCells(int32_t position, int32_t count, bool recordUndo)
{
    TProgramBuffer &p = ProgramBuffer();
    // A position past the end is pulled back to the last cell, so a positive count there removes
    // that cell. The modified mark is left to the caller.
    position = std::clamp<int32_t>(position, 0, std::max(p.count - 1, 0));
    const int32_t n = std::clamp<int32_t>(count, 0, p.count - position);
    if (n == 0)
        return;
    // The store is given only a position and a length, so this must come before the cells are
    // overwritten.
    if (recordUndo)
        ProgramEditState().Undo.PushDeletion(position, n);
    std::copy(p.words.begin() + position + n, p.words.begin() + p.count, p.words.begin() + position);
    p.count = static_cast<int16_t>(p.count - n);
    TProgramViewState &view = ProgramViewState();
    if (view.hasSelection()) {
        // An end inside the removed cells falls back to position. Removing 3 cells at 4 turns 10
        // into 7 and 6 into 4, while 4 stays.
        auto shift = [&](uint16_t end) {
            return end > position ? static_cast<uint16_t>(std::max(end - n, position)) : end;
        };
        view.SelectionFrom = shift(view.SelectionFrom);
        view.SelectionTo = shift(view.SelectionTo);
    }
}

bool IsLineBreakCell(TIconCode code) { return code == EndOfLine || code == LineSplit; }

int32_t LeadingEmptyFields(int32_t index)
{
    const TProgramBuffer &p = ProgramBuffer();
    int32_t n = 0;
    // An empty field that itself ends the row is not counted, so taking away indentation never
    // removes the row's end.
    while (index + n < p.count && p[index + n] == EmptyField && !IsLineEnd(index + n))
        ++n;
    return n;
}

namespace {

// A row starts at first itself or after a row end; a row whose first cell is a helper label
// is never indented (its label must stay in the first column).
bool IsIndentableRowStart(int32_t i, int32_t first)
{
    // Comparing with first before asking for the previous cell keeps a range that starts at 0 from
    // looking at cell -1.
    return (i == first || IsLineEnd(i - 1)) && ProgramBuffer().at(i) != HelperHeader;
}

} // namespace

void IndentLines(int32_t first, int32_t last, int32_t delta, bool recordUndo)
{
    TProgramBuffer &p = ProgramBuffer();
    if (delta == 0 || first < 0 || first >= p.count)
        return;
    last = std::min<int32_t>(last, p.count - 1);
    if (delta > 0) {
        // The insertion buffer is borrowed for the empty fields, so its contents are set aside and
        // put back after the loop.
        std::vector<TIconCode> saved = std::move(ProgramEditState().InsertBuffer);
        InsertBufferCreate(delta);
        std::fill(ProgramEditState().InsertBuffer.begin(), ProgramEditState().InsertBuffer.end(), EmptyField);
        const TProgramViewState &view = ProgramViewState();
        const bool startShifts = view.hasSelection() && view.SelectionFrom == first;
        bool insertedAtFirst = false;
        for (int32_t i = first; i <= last; ++i) {
            if (!IsIndentableRowStart(i, first))
                continue;
            if (InsertBufferIntoProgram(i) != delta)
                break;
            insertedAtFirst = insertedAtFirst || i == first;
            // The range grows with each insertion, and i skips the new fields. With rows 0-4 and
            // 5-9 and delta 2, the second row is found at 7 and last ends up as 13.
            last += delta;
            i += delta;
        }
        ProgramEditState().InsertBuffer = std::move(saved);
        // The insertion at first pushed the selection start behind the new fields; setting it back
        // keeps them selected with their row.
        if (startShifts && insertedAtFirst)
            ProgramViewState().SelectionFrom = static_cast<uint16_t>(first);
    } else {
        // No row loses more than the indentation the rows have in common.
        int32_t common = -1;
        for (int32_t i = first; i <= last; ++i)
            if (IsIndentableRowStart(i, first)) {
                const int32_t lead = LeadingEmptyFields(i);
                common = common < 0 ? lead : std::min(common, lead);
            }
        // With leading fields of 3 and 1 and a delta of -2, common is 1 and delta becomes -1, so
        // the rows keep their offsets to each other. When no row can be indented, common stays -1
        // and delta becomes 0.
        delta = std::max(-std::max(common, 0), delta);
        if (delta == 0)
            return;
        for (int32_t i = first; i <= last && i < p.count; ++i) {
            if (!IsIndentableRowStart(i, first))
                continue;
            const int32_t k = std::min(-delta, LeadingEmptyFields(i));
            DeleteCells(i, k, false);
            last -= k;
        }
    }
    // By now last and delta hold the adjusted values, so the record describes the rows as they
    // stand after the change.
    if (recordUndo)
        ProgramEditState().Undo.PushIndent(first, last, delta);
    SetProgramModified(true);
    EditorServices().RepaintProgramView();
}

bool IsWholeLineRange(int32_t first, int32_t last)
{
    return last >= first && (first == 0 || IsLineEnd(first - 1)) && IsLineEnd(last);
}

namespace {

// Whether every row start in [first, last] lies among the cells the one-step uninsert takes out
// again, or right after them: empty fields put in there join those cells, so the one Undo that
// takes the insertion back takes the indentation with it.
bool RowStartsInsideUninsert(int32_t first, int32_t last)
{
    const TProgramEditState &s = ProgramEditState();
    if (s.UninsertCount <= 0)
        return false;
    // With 5 cells put in at 10, end is 15. A row starting at 15 still qualifies, because its
    // fields would directly follow those cells; one starting at 16 would leave a foreign cell in
    // between.
    const int32_t end = s.UninsertPosition + s.UninsertCount;
    if (first < s.UninsertPosition || first > end)
        return false;
    for (int32_t i = end + 1; i <= last; ++i)
        if (IsLineEnd(i - 1))
            return false;
    return true;
}

} // namespace

void AutoIndentRows(int32_t first, int32_t last)
{
    if (!Settings().AutoIndent)
        return;
    const TProgramBuffer &p = ProgramBuffer();
    if (IsWholeLineRange(first, last) && p.at(first) != HelperHeader) {
        // The row above needs its break at first - 1 and at least one word before it.
        if (first < 2)
            return;
        // The row above ends with its break at first - 1; its last word that is not empty
        // says whether a block opens or closes there.
        const int32_t above = LineStartOf(first - 1);
        int32_t step = 0;
        for (int32_t i = first - 2; i >= above; --i) {
            if (IsEmptyLiteral(p[i]))
                continue;
            step = p[i] == BlockOpen ? 1 : p[i] == BlockClose ? -1 : 0;
            break;
        }
        // A row above with 2 leading fields gives 3 after a BlockOpen, 1 after a BlockClose and 2
        // otherwise. IndentLines adds this to the fields the dropped rows already have.
        const int32_t indent = step + LeadingEmptyFields(above);
        if (indent <= 0)
            return;
        // Rows just moved, copied or pasted are taken back by the one-step uninsert; an
        // indentation record of its own would be undone first and, since the undo store goes
        // before the uninsert, would leave the rows where they were dropped. So the empty
        // fields become part of the inserted cells instead.
        if (RowStartsInsideUninsert(first, last)) {
            // The growth is measured rather than calculated, because rows with a helper label get
            // no fields: an indent of 2 over three rows, one of them labelled, adds 4.
            const int32_t before = p.count;
            IndentLines(first, last, indent, false);
            ProgramEditState().UninsertCount += p.count - before;
        } else {
            IndentLines(first, last, indent, true);
        }
        SetProgramModified(true);
    } else if (first == last && IsLineBreakCell(p.at(first)) && first + 1 < p.count) {
        // A single break that is not a whole row has split one, so the part behind it is now a row
        // of its own and is indented instead.
        AutoIndentRows(first + 1, LineEndOf(first + 1));
    }
}

// Counting starts at TopCell, so rows scrolled off above it add nothing. Widths are summed from
// the first selected cell, so the selection should start at a row start. An empty selection gives
// a null rectangle.
QRect SelectionBounds()
{
    const TProgramBuffer &p = ProgramBuffer();
    const TProgramViewState &view = ProgramViewState();
    const int32_t from = view.SelectionFrom;
    const int32_t to = std::min<int32_t>(view.SelectionTo, p.count);
    int32_t rowsBefore = 0, rows = 0, widest = 0, column = 0, left = -1;
    for (int32_t i = view.TopCell; i < to; ++i) {
        if (i >= from && (i == from || IsLineEnd(i - 1))) {
            const int32_t lead = LeadingEmptyFields(i);
            left = left < 0 ? lead : std::min(left, lead);
        }
        if (i >= from)
            column += IconPixelWidth(p[i]) / IconCellWidth;
        if (IsLineEnd(i)) {
            if (i < from)
                ++rowsBefore;
            else {
                widest = std::max(widest, column);
                ++rows;
            }
            column = 0;
        }
    }
    // The last selected row may stop before its line end and still counts as a row.
    if (column > 0) {
        widest = std::max(widest, column);
        ++rows;
    }
    const int32_t top = rowsBefore * 29;
    // QRect includes its second corner, hence the - 1. One row above and two selected ones give a
    // top of 29 and a bottom of 86.
    return QRect(QPoint(std::max(left, 0) * IconCellWidth, top),
                 QPoint(widest * IconCellWidth - 1, top + rows * 29 - 1));
}

// An oldLength of zero makes this a plain insertion. The insertion buffer's earlier contents are
// lost, and it still holds the pattern afterwards.
void ReplaceCellsAt(int32_t position, const TCodePattern &pattern, int32_t oldLength)
{
    DeleteCells(position, oldLength, false);
    InsertBufferFree();
    for (int32_t i = 0; i < std::clamp(pattern.Count, 0, MaxPatternCodes); ++i)
        InsertBufferAppend(pattern.Codes[static_cast<size_t>(i)]);
    InsertBufferIntoProgram(position);
}

} // namespace tamrie
