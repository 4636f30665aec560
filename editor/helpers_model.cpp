/*
 * Finds the helpers of the program by scanning its cells, and moves, copies, deletes, renames and
 * measures them. A helper has no record of its own: its block runs from its header to the cell
 * before the next header or to the end of the program. Moving, copying and deleting first check
 * through HelperRowCurrent that the caller's list still fits the program, since its entries are
 * plain cell positions. Successful edits end in AfterChange. The pointer functions work out hint,
 * scrolling and view line from a described pointer, without touching a widget.
 */
#include "editor/helpers_model.h"

#include <algorithm>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/program_file.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "editor/edit_commands.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "editor/value_search.h"

namespace tamrie {

namespace {

// The last step of an edit: the layout is recomputed before the repaint, which would otherwise
// show the old one.
void AfterChange()
{
    SetProgramModified(true);
    RecomputeProgramLayout();
    EditorServices().RepaintProgramView();
}

} // namespace

// Index is left out of the comparison, so a call matches its definition and two spellings of equal
// value match each other.
bool SameHelper(const THelperEntry &a, const THelperEntry &b)
{
    return a.Kind == b.Kind && ValuesEqual(a.Kind, b.Kind, a.Value, b.Value);
}

// Reads the name behind the header or call word at index, which must lie inside the program.
// nameEnd comes back one past the name: a header at 10 with two name cells gives 13.
THelperEntry ReadHelperName(int32_t index, int32_t &nameEnd)
{
    const TProgramBuffer &p = ProgramBuffer();
    THelperEntry e;
    e.Index = index;
    int32_t value = 0;
    nameEnd = index + 1;
    const bool definition = p.at(index) == HelperHeader;
    e.Kind = ReadSearchValueAt(index + 1, value, definition, nameEnd);
    e.Value = value;
    // Keeps the end at least one past the helper word and inside the program, so scans that
    // continue from it move forward.
    nameEnd = std::clamp<int32_t>(nameEnd, index + 1, p.count);
    return e;
}

std::vector<THelperEntry> RefreshHelperList(int32_t topLine)
{
    const TProgramBuffer &p = ProgramBuffer();
    std::vector<THelperEntry> list;
    int32_t line = 0;
    int32_t i = 0;
    while (i < p.count) {
        int32_t next = i + 1;
        if (p[i] == HelperHeader) {
            int32_t end = i + 1;
            list.push_back(ReadHelperName(i, end));
            // The name is skipped as a whole, so a cell inside it is not taken for another header.
            next = std::max(end, i + 1);
        }
        // Count the line ends passed, so the top line is met wherever it lies.
        for (int32_t k = i; k < next && k < p.count; ++k) {
            if (!IsLineEnd(k))
                continue;
            // The helper found last before the end of the top line is remembered. Its copy gets
            // the line number in Index in place of the cell position, and readers of BackList rely
            // on that.
            if (line == topLine) {
                if (!list.empty()) {
                    THelperEntry back = list.back();
                    back.Index = line;
                    HelpersState().BackList.push_back(back);
                } else {
                    SetBackPosition(line);
                }
            }
            ++line;
        }
        i = next;
    }
    return list;
}

// Counts the line ends from cell 0 through index, the cell at index included. With line ends at 4
// and 9, index 7 gives 1 and index 9 gives 2. An empty program gives 0.
int32_t LineNumberAt(int32_t index)
{
    const int32_t bound = std::min<int32_t>(index, ProgramBuffer().count - 1);
    int32_t n = 0;
    for (int32_t i = 0; i <= bound; ++i)
        if (IsLineEnd(i))
            ++n;
    return n;
}

// Relies on a list in program order that is still current. With headers at 0 and 12 in 30 cells,
// row 0 covers 0 to 11 and row 1 covers 12 to 29. A row outside the list gives 0 to -1, which
// callers recognise by last < first.
void HelperBlockRange(const std::vector<THelperEntry> &list, int row, int32_t &first, int32_t &last)
{
    if (row < 0 || row >= static_cast<int>(list.size())) {
        first = 0;
        last = -1;
        return;
    }
    first = list[static_cast<size_t>(row)].Index;
    last = row + 1 < static_cast<int>(list.size()) ? list[static_cast<size_t>(row) + 1].Index - 1
                                                   : ProgramBuffer().count - 1;
}

bool InsertHelperWord(int32_t position, TIconCode code)
{
    TProgramBuffer &p = ProgramBuffer();
    if (position < 0)
        position = p.count;
    if (position > p.count || p.count + 1 > MaxProgramWords)
        return false;
    // The ranges overlap and the cells move up, so they are copied from the end; copying forwards
    // would overwrite cells not yet read.
    std::copy_backward(p.words.begin() + position, p.words.begin() + p.count, p.words.begin() + p.count + 1);
    p[position] = code;
    ++p.count;
    TProgramViewState &view = ProgramViewState();
    // A selection behind the new cell moves along with its icons; one that starts at or before the
    // position keeps its bounds.
    if (view.hasSelection() && view.SelectionFrom > position) {
        ++view.SelectionFrom;
        ++view.SelectionTo;
    }
    // As after every insertion, the undo records name places that have shifted.
    TProgramEditState &s = ProgramEditState();
    s.UninsertCount = 0;
    s.UndeleteCount = 0;
    s.Undo.Clear();
    RenameUndoClear();
    AfterChange();
    return true;
}

bool HelperRowCurrent(const std::vector<THelperEntry> &list, int row)
{
    const int size = static_cast<int>(list.size());
    if (row == size)
        return true;
    if (row < 0 || row > size)
        return false;
    const THelperEntry &entry = list[static_cast<size_t>(row)];
    const std::vector<THelperEntry> now = RefreshHelperList();
    // Looked up by position, then compared by name, so another helper now standing at the same
    // place does not pass.
    const auto found = std::find_if(now.begin(), now.end(), [&](const THelperEntry &e) { return e.Index == entry.Index; });
    if (found == now.end() || !SameHelper(*found, entry))
        return false;
    const auto next = found + 1;
    // The next header must be unchanged too, because the block's end is derived from it. Otherwise
    // a helper inserted into the block would be moved or deleted along with it.
    if (row + 1 == size)
        return next == now.end();
    return next != now.end() && next->Index == list[static_cast<size_t>(row) + 1].Index;
}

namespace {

int32_t TargetIndex(const std::vector<THelperEntry> &list, int target)
{
    return target >= 0 && target < static_cast<int>(list.size()) ? list[static_cast<size_t>(target)].Index
                                                                  : ProgramBuffer().count;
}

} // namespace

bool MoveHelper(const std::vector<THelperEntry> &list, int row, int target)
{
    int32_t first = 0, last = -1;
    HelperBlockRange(list, row, first, last);
    if (last < first || target == row || target == row + 1 || !HelperRowCurrent(list, row) ||
        !HelperRowCurrent(list, target))
        return false;
    TProgramBuffer &p = ProgramBuffer();
    // With 30 cells, a block at 10 to 19 and a target at 25, n is 10. Closing the gap leaves 20
    // cells and turns the target into 15; cells 15 to 19 then move up to 25 to 29, and the block
    // lands at 15 to 24. The count stays 30.
    const int32_t n = last - first + 1;
    int32_t to = TargetIndex(list, target);
    std::vector<TIconCode> cells(p.words.begin() + first, p.words.begin() + last + 1);
    std::copy(p.words.begin() + last + 1, p.words.begin() + p.count, p.words.begin() + first);
    const int32_t rest = p.count - n;
    if (to > first)
        to -= n;
    std::copy_backward(p.words.begin() + to, p.words.begin() + rest, p.words.begin() + rest + n);
    std::copy(cells.begin(), cells.end(), p.words.begin() + to);
    // One step: Undo puts the helper back where it stood, leaving one copy of it.
    ProgramEditState().Undo.PushMove(first, n, to);
    ProgramViewState().clearSelection();
    EditorServices().SetSelection(0, 0);
    RenameUndoClear();
    AfterChange();
    return true;
}

bool CopyHelper(const std::vector<THelperEntry> &list, int row, int target)
{
    int32_t first = 0, last = -1;
    HelperBlockRange(list, row, first, last);
    if (last < first || target == row || target == row + 1 || !HelperRowCurrent(list, row) ||
        !HelperRowCurrent(list, target))
        return false;
    InsertBufferFree();
    for (int32_t i = first; i <= last; ++i)
        InsertBufferAppend(ProgramBuffer()[i]);
    const int32_t to = TargetIndex(list, target);
    const int32_t n = last - first + 1;
    if (InsertBufferIntoProgram(to) != n)
        return false;
    // The copy is recorded as an empty pattern replaced by n cells, so that undoing it takes them
    // out again.
    TCodePattern none;
    tUndo::AddReplacementPosition(ProgramEditState().Undo.PushReplacement(none, n), to);
    RenameUndoClear();
    AfterChange();
    return true;
}

// The slot after the last row has an empty block, so it is refused before the row check would let
// it pass.
bool DeleteHelper(const std::vector<THelperEntry> &list, int row)
{
    int32_t first = 0, last = -1;
    HelperBlockRange(list, row, first, last);
    if (last < first || !HelperRowCurrent(list, row))
        return false;
    DeleteCells(first, last - first + 1, true);
    RenameUndoClear();
    AfterChange();
    return true;
}

int HelperListHint(const THelperListPointer &p)
{
    const bool inside = p.X >= 0 && p.Y >= 0 && p.X < p.Width && p.Y < p.Height;
    if (p.RowTaken) {
        if (inside)
            return p.LeftDown ? 5078 : 5079;
        // Only a helper taken with the left button is deleted when it is let go out here.
        return p.LeftDown ? 5080 : 0;
    }
    if (!inside)
        return 0;
    if (p.X < HelperNumberWidth)
        return 5081;
    return p.X < HelperCallAreaEnd ? 4997 : 4998;
}

int HelperListScroll(const THelperListPointer &p, int firstRow, int lastFirstRow, bool scrollShown)
{
    if (!p.ButtonDown || !scrollShown)
        return firstRow;
    // Scrolling down starts below the last full row: in a list three and a half rows high, the
    // half row already scrolls.
    const int fullRows = p.Height / HelperRowHeight;
    int row = firstRow;
    if (p.Y < 0)
        --row;
    else if (p.Y >= fullRows * HelperRowHeight)
        ++row;
    // The upper bound is kept at 0 or more, since clamp needs bounds in order.
    return std::clamp(row, 0, std::max(0, lastFirstRow));
}

int32_t HelperListViewLine(const THelperListPointer &p, const std::vector<THelperEntry> &list, int row,
                           int32_t topLineAtOpen)
{
    const bool overName = p.X >= HelperCallAreaEnd && p.X < p.Width && p.Y >= 0 && p.Y < p.Height && row >= 0 &&
                          row < static_cast<int>(list.size());
    // With an insert position set, the view stays at the opening line, even over a name.
    if (overName && HelpersState().EditInsertPosition < 0)
        return LineNumberAt(list[static_cast<size_t>(row)].Index);
    return topLineAtOpen;
}

THelperStatistics HelperStatistics(const THelperEntry &name)
{
    const TProgramBuffer &p = ProgramBuffer();
    THelperStatistics s;
    int32_t line = 1;
    // Start of the latest matching definition. While it is set and Cells is 0, the block is still
    // open, and the next header or the end of the program closes it: from 12 to a header at 30
    // makes 18 cells.
    int32_t matched = -1;
    int32_t i = 0;
    while (i < p.count) {
        const TIconCode c = p[i];
        // The row above a header ends before it, so a definition's line counts from 1.
        const bool endsLine = IsLineEnd(i);
        if (c == CmdCallHelper || c == HelperHeader) {
            if (c == HelperHeader && matched >= 0 && s.Cells == 0)
                s.Cells = i - matched;
            int32_t end = i + 1;
            const THelperEntry read = ReadHelperName(i, end);
            if (SameHelper(read, name)) {
                if (c == CmdCallHelper) {
                    ++s.Uses;
                } else {
                    s.Definition = i;
                    // Here the end is the last cell of the name itself, not the one after it. If
                    // the name is defined twice, the later definition overwrites these fields.
                    s.NameEnd = end - 1;
                    s.Line = line;
                    s.Cells = 0;
                    matched = i;
                }
            }
            // The word and its name are stepped over together, so a line end on the first or the
            // last of these cells is counted here, once.
            if (endsLine || IsLineEnd(end - 1))
                ++line;
            i = std::max(end, i + 1);
            continue;
        }
        if (endsLine)
            ++line;
        ++i;
    }
    if (matched >= 0 && s.Cells == 0)
        s.Cells = p.count - matched;
    return s;
}

bool CanAcceptInName(const TCodePattern &name, TIconCode code)
{
    // Numerals may be strung together, but not added after another kind of icon; the other icons
    // must stand alone as the name.
    if (IsNumeralIcon(code)) {
        for (int32_t k = 0; k < name.Count; ++k)
            if (!IsNumeralIcon(name.Codes[static_cast<size_t>(k)]))
                return false;
        return true;
    }
    if (name.Count > 0)
        return false;
    // A code is bank times 1000 plus entry: 205007 is entry 7 of bank 205.
    const int bank = code / 1000;
    if (code == LiteralIcon || IsLiteralCode(code))
        return true;
    // A constant names a helper only by its name: one without a name is only a value.
    if (bank == 202 || bank == 205 || bank == 208)
        return IsNamedIcon(bank, code % 1000) && !IconEntryName(Document().IconNames.entry(bank, code % 1000)).empty();
    return code > 0 && bank < 200;
}

namespace {

// The places of a definition or call named `name`: the name's cells after the helper word.
struct TNamePlace {
    int32_t Start = 0;
    std::vector<TIconCode> Cells;
};

// The places come in program order, on which the running shift in RenameHelper depends. The cells
// are copied, so they stay comparable while the program changes.
std::vector<TNamePlace> NamePlaces(const THelperEntry &name)
{
    const TProgramBuffer &p = ProgramBuffer();
    std::vector<TNamePlace> places;
    for (int32_t i = 0; i < p.count;) {
        const TIconCode c = p[i];
        if (c != CmdCallHelper && c != HelperHeader) {
            ++i;
            continue;
        }
        int32_t end = i + 1;
        const THelperEntry read = ReadHelperName(i, end);
        if (SameHelper(read, name))
            places.push_back({i + 1, std::vector<TIconCode>(p.words.begin() + i + 1, p.words.begin() + end)});
        i = std::max(end, i + 1);
    }
    return places;
}

} // namespace

// Returns -1 when the new name would not fit, otherwise the number of places that bore the old
// name, including those already spelled as wanted.
int32_t RenameHelper(const THelperEntry &name, const TCodePattern &newName)
{
    const TProgramBuffer &p = ProgramBuffer();
    // First the places, so a rename that does not fit changes nothing.
    const std::vector<TNamePlace> places = NamePlaces(name);
    // Three places that grow from 1 cell to 3 add 6 to the count.
    int64_t grown = p.count;
    for (const TNamePlace &place : places)
        grown += newName.Count - static_cast<int32_t>(place.Cells.size());
    if (grown > MaxProgramWords)
        return -1;
    if (places.empty())
        return 0;
    // The same name may be written differently (digits here, a constant of equal value
    // there): each spelling is replaced in a pass of its own with its own undo record, so
    // Undo puts back at every place the cells that stood there. Usually there is one.
    std::vector<std::vector<TIconCode>> spellings;
    for (const TNamePlace &place : places)
        if (std::find(spellings.begin(), spellings.end(), place.Cells) == spellings.end())
            spellings.push_back(place.Cells);
    const std::vector<TIconCode> wanted(newName.Codes.begin(), newName.Codes.begin() + newName.Count);
    for (const std::vector<TIconCode> &spelling : spellings) {
        if (spelling == wanted || spelling.size() > static_cast<size_t>(MaxPatternCodes))
            continue;
        TCodePattern oldName;
        oldName.Count = static_cast<int32_t>(spelling.size());
        std::copy(spelling.begin(), spelling.end(), oldName.Codes.begin());
        TUndoNode *node = ProgramEditState().Undo.PushReplacement(oldName, newName.Count);
        int32_t shift = 0;
        // Searched again in each pass, since an earlier pass has shifted the places. The search is
        // finished before the first replacement of this pass.
        for (const TNamePlace &place : NamePlaces(name)) {
            if (place.Cells != spelling)
                continue;
            // Earlier places of this pass have already changed length.
            const int32_t at = place.Start + shift;
            ReplaceCellsAt(at, newName, oldName.Count);
            tUndo::AddReplacementPosition(node, at);
            shift += newName.Count - oldName.Count;
        }
    }
    RenameUndoClear();
    AfterChange();
    return static_cast<int32_t>(places.size());
}

QRect HelperPropertiesPlace(bool helpersShown, QRect helpers, QRect mainWindow, QSize own, QSize screen)
{
    if (!helpersShown) {
        const int left = mainWindow.left() + (mainWindow.width() - HelperPropertiesWidth) / 2;
        const int top = mainWindow.top() + (mainWindow.height() - own.height()) / 2;
        return QRect(left, top, HelperPropertiesWidth, own.height());
    }
    // Moves the window left where its right edge would pass the screen: 400 wide on a screen of
    // 1024, it starts at 624 at the latest.
    const int left = std::min(helpers.left(), screen.width() - own.width());
    const int below = helpers.top() + helpers.height();
    // Below the helpers window if at least 50 pixels stay free under it, otherwise above, but not
    // past the top edge. On a screen 768 high, helpers from 300 to 600 and an own height of 150
    // give 750, which is too low, so the top becomes 150.
    const int top = below + own.height() < screen.height() - 50 ? below : std::max(0, helpers.top() - own.height());
    return QRect(QPoint(left, top), own);
}

} // namespace tamrie
