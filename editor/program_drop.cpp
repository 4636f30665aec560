/*
 * Carries out a drop and reports what remains to be done. DropCommandAt empties the undo stores,
 * then either deals with a drop outside the view or finds the cell position, takes a moving source
 * out and inserts by the kind of tag: a helper call, the prepared cells, the selected block, the
 * clipboard block or one icon. Cell indices shift as cells go out and in, so the position is
 * corrected after the removal and inserted cells are counted from that point. Work for dialogs,
 * pickers and further drags is returned as follow-ups in the order in which the caller should run
 * them.
 */
#include "editor/program_drop.h"

#include <algorithm>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/named_icon_bank.h"
#include "core/program_file.h"
#include "core/text_table.h"
#include "editor/edit_commands.h"
#include "editor/editor_helpers.h"
#include "editor/find_model.h"
#include "editor/icon_drag.h"
#include "editor/program_clipboard.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "language/statement_text.h"

namespace tamrie {

namespace {

bool Follows(TIconCode next, std::initializer_list<TIconCode> codes)
{
    // The cell is reduced to its CodeMask bits first, so other bits set in it do not prevent a
    // match.
    return std::find(codes.begin(), codes.end(), next & CodeMask) != codes.end();
}

bool IsItemCode(TIconCode code) { return code > 0 && code < CommandCodeBase; }

// A masked code of 4012 belongs to bank 4, and the remainder 12 is its item number.
int BankOf(TIconCode code) { return static_cast<int>((code & CodeMask) / 1000); }

} // namespace

// A value icon the person names, whose slot has no name yet.
bool IsUnnamedUserValueIcon(TIconCode code)
{
    const int bank = BankOf(code), item = static_cast<int>((code & CodeMask) % 1000);
    // The order of the tests matters: the name table is asked only after the bank and item have
    // been accepted.
    return bank >= FirstValueBank && bank <= LastValueBank && IsNamedIcon(bank, item) && IsUserValueIcon(code) &&
           Document().IconNames.entry(bank, item).text.empty();
}

namespace {

void InsertCellsAt(int32_t position, const TIconCode *cells, int32_t n)
{
    // There is no room check here: callers make sure that count + n stays within MaxProgramWords.
    // The cells must not lie in the moved part of the program buffer itself, because the tail is
    // shifted before they are copied in.
    TProgramBuffer &p = ProgramBuffer();
    // Inserting 2 cells at 4 into 10 moves cells 4 to 9 up to 6 to 11, last one first, since the
    // ranges overlap.
    std::copy_backward(p.words.begin() + position, p.words.begin() + p.count, p.words.begin() + p.count + n);
    std::copy(cells, cells + n, p.words.begin() + position);
    p.count = static_cast<int16_t>(p.count + n);
}

void RemoveCellsAt(int32_t position, int32_t n)
{
    TProgramBuffer &p = ProgramBuffer();
    // The tail moves down, so a copy from the front is right here. The range must lie inside the
    // program; cells behind the new count keep their old values.
    std::copy(p.words.begin() + position + n, p.words.begin() + p.count, p.words.begin() + position);
    p.count = static_cast<int16_t>(p.count - n);
}

// Marked modified, laid out again, the index (when >= 0) brought into view, repainted.
void Finish(int32_t showIndex = -1)
{
    SetProgramModified(true);
    RecomputeProgramLayout();
    if (showIndex >= 0)
        MakeIndexVisible(showIndex);
    EditorServices().RepaintProgramView();
}

// The picker group a new icon opens (after it, or in its place), -1 for none.
int PickerAfter(TIconCode code, TIconCode next)
{
    // A coordinate or function icon already followed by a fitting operand needs no picker, as when
    // an icon is dropped in front of an existing MousePointer.
    switch (code) {
    case ObjectCellX:
    case ObjectCellY:
    case ObjectPixelX:
    case ObjectPixelY:
        return Follows(next, {CmdTamrie, OutText, MousePointer, AniIDDef, MouseLeftButton, MouseMiddleButton,
                              MouseRightButton, MouseAnyButton, MouseNoButton, TamriesDirection, Area})
                   ? -1
                   : 0;
    case MathFunctions:
        return Follows(next, {FceLn, FcePower, FceSin, FceCos, FceTan}) ? -1 : 2;
    default:
        return -1;
    }
}

int PickerInPlaceOf(TIconCode code)
{
    // These icons do not stay in the program: DropCommandAt deletes them again and opens the
    // picker where they stood.
    switch (code) {
    case WhileGroup: return 4;
    case BitOperations: return 1;
    case Mouse: return 3;
    default: return -1;
    }
}

} // namespace

TIconCode PairOpeningCode(TIconCode code)
{
    switch (code) {
    case BlockPair: return BlockOpen;
    case ParenPair: return ParenOpen;
    case BlockCommentPair: return BlockCommentBegin;
    case IndexPair: return IndexOpen;
    default: return 0;
    }
}

TIconCode PairClosingCode(TIconCode code)
{
    const TIconCode opening = PairOpeningCode(code);
    // This relies on every closing code being one above its opening code; DropCommandAt counts on
    // the same when it queues the closing half.
    return opening == 0 ? 0 : opening + 1;
}

// Rounds pixels to the nearest column of 39, the same way to both sides: 19 gives 0, 20 gives 1,
// 58 still 1 and 59 gives 2, while -19 gives 0 and -20 gives -1.
int32_t OutlineIndent(int32_t offset) { return offset >= 1 ? (offset + 19) / 39 : (offset - 19) / 39; }

QRect BlockOutline(QPoint pickPoint, QPoint pointer, const QRect &bounds, int32_t &offset)
{
    offset = TDropRequest::NoOutline;
    if (bounds.isNull() || pointer.y() < bounds.top() || pointer.y() > bounds.bottom())
        return QRect();
    // The shift to the left stops at the edge: rows that start at 78 and are pulled 100 to the
    // left get an offset of -78. To the right there is no limit.
    offset = std::max(pointer.x() - pickPoint.x(), -bounds.left());
    return bounds.translated(offset, 0);
}

void RemoveMovingSource(int32_t &position)
{
    TProgramViewControl &control = ProgramViewControl();
    TProgramViewState &view = ProgramViewState();
    TProgramEditState &s = ProgramEditState();
    TProgramBuffer &p = ProgramBuffer();
    const int32_t moving = control.MovingCell;
    if (moving < 0 || moving >= p.count)
        return;
    // A selection takes precedence over the single cell: when one exists, all of it is the moving
    // source.
    const int32_t from = view.SelectionFrom;
    const int32_t to = std::min<int32_t>(view.SelectionTo, p.count);
    if (from < to) {
        const int32_t n = to - from;
        s.UndeleteBuffer.assign(p.words.begin() + from, p.words.begin() + to);
        s.UndeleteCount = n;
        s.UndeletePosition = from;
        RemoveCellsAt(from, n);
        // The drop position is corrected for the missing cells. With [5, 9) removed, a position of
        // 7 becomes 5, 9 becomes 5, 12 becomes 8, and 5 or less stays.
        if (position > from && position < to)
            position = from;
        else if (position >= to)
            position -= n;
        ShiftMarkedPosition(from, -n);
        view.clearSelection();
        EditorServices().SetSelection(0, 0);
    } else {
        s.UndeleteBuffer.assign(1, p[moving]);
        s.UndeleteCount = 1;
        s.UndeletePosition = moving;
        // This must run while the split is still in place, because moving + 1 is the cell after it
        // only until the removal.
        if (p[moving] == LineSplit)
            EmptyFieldsToComments(moving + 1);
        RemoveCellsAt(moving, 1);
        // A cell taken from 6 turns a drop position of 10 into 9; a position of 6 or less stays.
        if (position > moving)
            --position;
        ShiftMarkedPosition(moving, -1);
    }
    control.MovingCell = -1;
}

bool InsertLineBreakAtDrop(int32_t &position)
{
    TProgramBuffer &p = ProgramBuffer();
    // A full program is refused before position is touched, so the caller can give up without
    // putting anything back.
    if (p.count >= MaxProgramWords)
        return false;
    position = std::clamp<int32_t>(position, 0, p.count);
    const TIconCode lineBreak = EndOfLine;
    InsertCellsAt(position, &lineBreak, 1);
    // The position now stands behind the break, on the new row: a drop at 12 leaves the break at
    // 12 and continues at 13.
    ++position;
    return true;
}

TDropResult DropCommandAt(const TDropRequest &request)
{
    TDropResult result;
    if (request.Tag == DragCancelledTag)
        return result;
    // Kept for a drop that is given up later in a dialog: Finish sets the flag, and
    // CarryOutFollowUps needs the old value to restore it.
    result.ModifiedBefore = Document().ProgramModified;
    TProgramBuffer &p = ProgramBuffer();
    TProgramViewState &view = ProgramViewState();
    TProgramViewControl &control = ProgramViewControl();
    TProgramEditState &s = ProgramEditState();
    // The stores start empty for each drop, so what Undo finds in them afterwards belongs to this
    // one alone. A cancelled drag has returned above and leaves them alone.
    s.UndoTopCell = view.TopCell;
    s.UninsertCount = 0;
    s.UndeleteCount = 0;
    s.Undo.Clear();
    // A rename's positions would go stale when the cells shift.
    RenameUndoClear();

    const TIconCode tag = request.Tag;
    const int bank = BankOf(tag);
    const int32_t x = request.Point.x(), y = request.Point.y();
    // The left limit fits the hit test below, which looks 19 pixels to the right of the point: the
    // smallest accepted x, -17, is tested at 2.
    const bool outside = request.Spot != TDropSpot::View || x < -17 || x >= control.ViewWidth - 2 || y < 2 ||
                         y >= control.ViewHeight - 2;
    if (outside) {
        bool keep = true;
        if (request.Spot == TDropSpot::DrawButton && IsItemCode(tag)) {
            result.FollowUps.push_back({TDropFollowUpKind::OpenPictureEditor, bank});
        } else if ((request.Spot == TDropSpot::ItemsButton || request.Spot == TDropSpot::KeysButton ||
                    request.Spot == TDropSpot::HelpersButton) &&
                   (IsItemCode(tag) || (bank >= KeyConstantBank && bank <= LastValueBank))) {
            // Value banks are told from the others by the added marker, which the item window's
            // opener expects.
            result.FollowUps.push_back(
                {TDropFollowUpKind::OpenItemWindow, bank > CommandBank ? bank + ValueBankMarker : bank});
        } else if (request.Spot == TDropSpot::HelpButton) {
            TDropFollowUp help{TDropFollowUpKind::ShowHelp, tag};
            HelpKeywordOfCode(tag, help.Keyword);
            result.FollowUps.push_back(help);
        } else if (PairOpeningCode(tag) != 0) {
            // A pair dropped outside gives up its opening half only; the drag goes on with the
            // closing one.
            result.FollowUps.push_back({TDropFollowUpKind::StartDrag, PairClosingCode(tag)});
        } else {
            keep = false;
        }
        if (keep) {
            // The drop went to a button or continues as another drag, so a cell that was being
            // moved stays where it is.
            control.MovingCell = -1;
        } else {
            // A cell or block moved out of the view is gone; Undo brings it back.
            int32_t position = 0;
            // Read before RemoveMovingSource, which sets MovingCell back to -1. The position is
            // only there for the call, as nothing is inserted.
            result.Changed = control.MovingCell >= 0;
            RemoveMovingSource(position);
        }
        Finish();
        return result;
    }

    // These values are taken now because RemoveMovingSource clears both MovingCell and the
    // selection, and the branches below still depend on them.
    const bool moving = control.MovingCell >= 0;
    const bool block = tag == SelectedBlockTag && view.hasSelection();
    const int32_t selectionFrom = view.SelectionFrom;
    const int32_t selectionTo = std::min<int32_t>(view.SelectionTo, p.count);
    const bool wholeRows = block && IsWholeLineRange(selectionFrom, selectionTo - 1);
    int32_t blockLength = 0;
    if (block && !moving) {
        // A copy: the block with texts of its own waits in the undelete buffer.
        blockLength = selectionTo - selectionFrom;
        s.UndeleteBuffer.assign(static_cast<size_t>(blockLength), 0);
        // The cells are copied in portions of at most 1000: a block of 2300 goes as 1000, 1000 and
        // 300.
        for (int32_t done = 0; done < blockLength; done += 1000)
            CopyCodesWithNewTexts(p.words.data() + selectionFrom + done, s.UndeleteBuffer.data() + done,
                                  std::min(1000, blockLength - done));
    }

    const THitResult hit = HitTestProgramView(QPoint(x + 19, y));
    int32_t position = hit.Index;
    if (!hit.Inside && !hit.PastEnd && hit.Index < p.count) {
        // Past a row's end: before its break, or after the row's last icon when it has none;
        // a dragged break lands after the break.
        const bool rowBreak = IsLineBreakCell(p[hit.Index]);
        // If cell 14 is the row's break, an icon goes in at 14 and pushes the break to 15, while a
        // dragged break goes in at 15.
        if (!rowBreak || IsLineBreakCell(tag))
            position = hit.Index + 1;
    }
    // The code has to be read before the source is taken out, after which that index holds another
    // cell.
    const int32_t movingCode = moving ? p.at(control.MovingCell) : -1;
    RemoveMovingSource(position);
    // For a move the undelete store does two jobs: Undo needs the removed cells, and the block
    // branch inserts from the same buffer.
    if (block && moving)
        blockLength = s.UndeleteCount;
    position = std::clamp<int32_t>(position, 0, p.count);
    // Everything put in from here on, a line break included, is counted from start. It is fixed
    // only after the removal has corrected the position.
    const int32_t start = position;
    bool autoIndent = true;
    bool inlineEdit = false;
    // Where the new command stands (after the line break of a drop below the last row): its
    // macro goes in after it.
    int32_t commandAt = start;

    if (tag == HelperCallTag) {
        TFindState &find = FindState();
        const int32_t nameLength = std::max<int32_t>(0, find.HelperNameEnd - find.HelperNameFirst);
        // The call is built in a vector of its own before the insertion, which may shift the
        // dragged name in the program.
        std::vector<TIconCode> call = HelperCallCodes(find.HelperNameFirst, find.HelperNameEnd, nameLength + 1);
        const int32_t lineBreak = hit.PastEnd ? 1 : 0;
        if (call.empty() || p.count + lineBreak + static_cast<int32_t>(call.size()) > MaxProgramWords) {
            Finish();
            return result;
        }
        if (lineBreak)
            InsertLineBreakAtDrop(position);
        const int32_t n = static_cast<int32_t>(call.size());
        InsertCellsAt(position, call.data(), n);
        // With a break first, position is already start + 1, so a call of 4 cells counts as 5.
        result.Inserted = position - start + n;
        // A selection that begins at or after the drop moves along with its cells, so it still
        // covers the same ones.
        if (view.hasSelection() && view.SelectionFrom >= start) {
            view.SelectionFrom = static_cast<uint16_t>(view.SelectionFrom + result.Inserted);
            view.SelectionTo = static_cast<uint16_t>(view.SelectionTo + result.Inserted);
        }
        // The dragged name lies after the call when the call went in before it.
        if (find.HelperNameFirst >= start) {
            find.HelperNameFirst += result.Inserted;
            find.HelperNameEnd += result.Inserted;
        }
        s.UninsertCount = result.Inserted;
        s.UninsertPosition = start;
    } else if (tag == PreparedDragTag) {
        if (hit.PastEnd && !InsertLineBreakAtDrop(position)) {
            Finish();
            return result;
        }
        // Noted before the call: with an empty buffer the returned number is not counted, and only
        // a line break adds to Inserted.
        const bool empty = s.InsertBuffer.empty();
        const int32_t n = InsertBufferIntoProgram(position);
        result.Inserted = position - start + (empty ? 0 : n);
    } else if (tag == SelectedBlockTag && blockLength > 0) {
        const int32_t lineBreak = hit.PastEnd ? 1 : 0;
        // The block goes in whole or not at all, and the room is checked together with the line
        // break it may need.
        if (p.count + blockLength + lineBreak <= MaxProgramWords) {
            if (lineBreak)
                InsertLineBreakAtDrop(position);
            InsertCellsAt(position, s.UndeleteBuffer.data(), blockLength);
            s.UninsertCount = blockLength + lineBreak;
            s.UninsertPosition = start;
            result.Inserted = s.UninsertCount;
            SetSelection(position, position + blockLength);
            if (request.OutlineOffset != TDropRequest::NoOutline && wholeRows) {
                // An offset of 45 pixels gives (45 + 19) / 39 = 1 column. The rows are indented by
                // what the outline showed, and automatic indenting is switched off so that it does
                // not replace that choice.
                const int32_t columns = OutlineIndent(request.OutlineOffset);
                if (columns != 0) {
                    s.UninsertCount = 0;
                    s.UndeleteCount = 0;
                    IndentLines(position, position + blockLength - 1, columns, true);
                }
                autoIndent = false;
            }
            // For a copy the buffer only carried the cells in; nothing was removed that Undo
            // should bring back.
            if (!moving)
                s.UndeleteCount = 0;
            // A quick click on the selection has just taken it out and put it back, so it is
            // treated as a new choice of range: by indent with Alt or whole rows, otherwise the
            // rows found 14 pixels above and below the pointer.
            if (request.QuickClick && moving) {
                int32_t first = 0, last = -1;
                if (request.Alt || wholeRows) {
                    BlockRangeByIndent(position, first, last);
                } else {
                    first = RowStartAtY(y - 14);
                    last = RowStartAtY(y + 14) - 1;
                }
                if (first <= last)
                    SetSelection(first, last + 1);
                autoIndent = false;
            }
        } else if (moving) {
            // Cannot happen for a move (its cells were just taken out); put them back as they were.
            InsertCellsAt(s.UndeletePosition, s.UndeleteBuffer.data(), blockLength);
            s.UndeleteCount = 0;
        }
    } else if (tag == SelectedBlockTag) {
        bool lineBreak = false;
        // Reached with no selected block, as PasteByDrag arranges: the cells come from the
        // clipboard. A refused or missing block gives 0 and leaves the selection alone.
        const int32_t n = ReadProgramClipboard(position, hit.PastEnd, lineBreak);
        if (n > 0) {
            s.UninsertCount = n;
            s.UninsertPosition = position;
            SetSelection(position + (lineBreak ? 1 : 0), position + n);
        }
        result.Inserted = n;
    } else {
        // A moved cell goes back in exactly as it was read; the changes of code below apply to new
        // icons only.
        TIconCode code = moving ? movingCode : tag;
        if (!moving && code == SignIcon)
            code = UnaryMinus;
        const TIconCode opening = moving ? 0 : PairOpeningCode(code);
        if (opening != 0)
            code = opening;
        if (p.count + (hit.PastEnd && code != HelperHeader ? 1 : 0) >= MaxProgramWords) {
            Finish();
            return result;
        }
        if (hit.PastEnd && code != HelperHeader) {
            InsertLineBreakAtDrop(position);
            // Recorded for new icons only, so that the break can be removed again when the new
            // icon's definition is given up.
            if (!moving)
                result.LineBreakAt = position - 1;
        }
        const bool newText = !moving && (code == CommentIcon || code == LiteralIcon);
        // A moved cell skips this step and keeps its code; a new text icon is prepared before it
        // goes into the program.
        if ((!moving && IsTextCode(code)) || newText)
            AllocateTextCode(code);
        InsertCellsAt(position, &code, 1);
        commandAt = position;
        result.Inserted = position - start + 1;
        if (moving) {
            // The cell taken out waits in the undelete store: Undo takes the new one out
            // again, so a move is undone without leaving a copy behind.
            s.UninsertCount = result.Inserted;
            s.UninsertPosition = start;
        }
        // Without the advanced level a new comment opens the in-place edit, but a new literal does
        // not.
        if (newText && (control.AdvancedLevel || tag == CommentIcon)) {
            result.FollowUps.push_back({TDropFollowUpKind::InlineEdit, code, position});
            inlineEdit = true;
        }
        if (!moving) {
            // Just the opening half was inserted; the closing half is to be dragged next and
            // placed by hand.
            if (opening != 0)
                result.FollowUps.push_back({TDropFollowUpKind::StartDrag, opening + 1, position + 1});
            const int after = PickerAfter(code, p.at(position + 1));
            if (after >= 0)
                result.FollowUps.push_back({TDropFollowUpKind::OpenPicker, code, position + 1, after});
            const int inPlace = PickerInPlaceOf(code);
            if (inPlace >= 0) {
                DeleteCells(position, 1, true);
                // The icon is gone again, so it must not be counted: a drop inside a row falls
                // from 1 to 0, a drop with a line break from 2 to 1.
                --result.Inserted;
                result.FollowUps.push_back({TDropFollowUpKind::OpenPicker, code, position, inPlace});
            }
            if (code == OTFont)
                result.FollowUps.push_back({TDropFollowUpKind::FontItems, code, position});
            else if (code == TextPaletteColour)
                result.FollowUps.push_back({TDropFollowUpKind::ColourChoice, code, position});
            else if (code == Format)
                result.FollowUps.push_back({TDropFollowUpKind::FormatConstant, code, position});
        } else if (request.QuickClick) {
            if (IsTextCode(code) && !IsColourLiteral(code)) {
                result.FollowUps.push_back({TDropFollowUpKind::InlineEdit, code, position});
                inlineEdit = true;
            } else {
                int32_t first = position, last = position;
                if (request.Alt)
                    BlockRangeByIndent(position, first, last);
                else
                    GetStatementExtent(first, last, position);
                if (first <= last)
                    SetSelection(first, last + 1);
            }
            autoIndent = false;
        }
        // This test stands outside the moving branches, so a moved icon that still has no name
        // asks for its definition as well.
        if (code == Properties || IsUnnamedUserValueIcon(code))
            result.FollowUps.push_back({TDropFollowUpKind::EditDefinition, code, position});
    }

    result.Position = start;
    result.Changed = result.Inserted > 0 || moving;
    // The range ends at the last inserted cell, not behind it: 3 cells from 12 are indented as 12
    // to 14.
    if (autoIndent && result.Inserted > 0)
        AutoIndentRows(start, start + result.Inserted - 1);
    control.MovingCell = -1;
    // With an in-place edit waiting or nothing inserted, -1 is passed and the view is not brought
    // to the start.
    Finish(!inlineEdit && result.Inserted > 0 ? start : -1);
    // The removal of a moving source has already been reported by RemoveMovingSource, so only the
    // insertion is added here.
    if (result.Inserted > 0)
        ShiftMarkedPosition(start, result.Inserted);
    // Queued last, so the pickers and dialogs of the same drop come before the macro. After a line
    // break at 12 it gets 13, the icon's own place.
    if (!moving && tag != SelectedBlockTag && tag != HelperCallTag)
        result.FollowUps.push_back({TDropFollowUpKind::StartMacro, tag, commandAt});
    return result;
}

} // namespace tamrie
