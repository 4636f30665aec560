/*
 * Moves blocks of program cells between the program buffer and the system clipboard. Copying
 * builds a fragment from the selection, wraps it in a clipboard block and stores it under the
 * program's own MIME type; pasting parses the block before it touches the cells. The paste
 * commands first cancel a pending in-place edit, then change the cells, and AfterPaste brings the
 * undo stores, the marked position, the selection and the layout into step with the new cells.
 */
#include "editor/program_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

#include "core/document.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "core/ui_text.h"
#include "editor/edit_commands.h"
#include "editor/editor_helpers.h"
#include "editor/inplace_edit.h"
#include "editor/program_edit.h"
#include "editor/program_fragment.h"
#include "editor/program_view_model.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace tamrie {

namespace {

TAMRIE_USES_TEXTS(2023, 2024);
TAMRIE_USES_TEXTS(4190, 4190);

void ShowClipboardMessage(int text)
{
    TMessageRequest r;
    r.Caption = ToQString(GetUiText(23));
    r.Text = ToQString(GetUiText(text));
    r.Buttons = TMsgButtons::Ok;
    r.Icon = TMsgIcon::Error;
    r.OwnBox = true;
    CurrentHost().Message(r);
}

// The cast gives null when the running application object is not a GUI one, so callers get no
// clipboard instead of asking for one that needs a QGuiApplication.
QClipboard *Clipboard() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }

// After the cells changed: the selection is the block, the undo stores know where it went.
void AfterPaste(int32_t position, int32_t inserted, bool lineBreak)
{
    TProgramEditState &s = ProgramEditState();
    s.Undo.Clear();
    s.UndoTopCell = ProgramViewState().TopCell;
    // The count includes the line break that may have gone in before the block, so undoing the
    // paste covers both.
    s.UninsertCount = inserted;
    s.UninsertPosition = position;
    ShiftMarkedPosition(position, inserted);
    // The selection leaves that break out: 6 cells inserted at 10 with a break first give the
    // selection [11, 16), without one [10, 16).
    const int32_t first = position + (lineBreak ? 1 : 0);
    SetSelection(first, position + inserted);
    SetProgramModified(true);
    RecomputeProgramLayout();
    EditorServices().RepaintProgramView();
}

} // namespace

QString ProgramClipboardMimeType() { return QStringLiteral("application/x-tamrie-program"); }

bool WriteProgramClipboard(const std::vector<uint8_t> &fragment)
{
    QClipboard *clipboard = Clipboard();
    if (!clipboard)
        return false;
    const std::vector<uint8_t> block = ClipboardBlockOf(fragment);
    auto *data = new QMimeData;
    data->setData(ProgramClipboardMimeType(),
                  QByteArray(reinterpret_cast<const char *>(block.data()), static_cast<qsizetype>(block.size())));
    // The clipboard takes ownership of data here, so it is not deleted in this function.
    clipboard->setMimeData(data);
    return true;
}

bool ProgramClipboardHasBlock()
{
    QClipboard *clipboard = Clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(ProgramClipboardMimeType());
}

std::optional<std::vector<uint8_t>> ProgramClipboardBlock()
{
    if (!ProgramClipboardHasBlock())
        return std::nullopt;
    // Clipboard() needs no second null check: ProgramClipboardHasBlock has just found both the
    // clipboard and the format.
    const QByteArray bytes = Clipboard()->mimeData()->data(ProgramClipboardMimeType());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

int32_t ReadProgramClipboard(int32_t position, bool lineBreakFirst)
{
    bool lineBreak = false;
    return ReadProgramClipboard(position, lineBreakFirst, lineBreak);
}

int32_t ReadProgramClipboard(int32_t position, bool lineBreakFirst, bool &lineBreak)
{
    // Set before the early returns, so the caller has a defined value even when nothing is pasted.
    lineBreak = false;
    const std::optional<std::vector<uint8_t>> block = ProgramClipboardBlock();
    if (!block)
        return 0;
    TProgramFragment fragment;
    if (!ParseClipboardBlock(*block, fragment)) {
        ShowClipboardMessage(2190);
        return 0;
    }
    TPasteRefusal refusal = TPasteRefusal::None;
    const int32_t inserted = PasteFragment(fragment, position, lineBreakFirst, refusal);
    if (refusal == TPasteRefusal::NoRoomForNames)
        ShowClipboardMessage(24);
    // The break is seen from the count: a fragment of 8 codes that gives 9 inserted cells had one
    // put before it. A refused paste returns 0 and leaves this false.
    lineBreak = inserted > static_cast<int32_t>(fragment.Codes.size());
    return inserted;
}

bool CopySelectedBlock()
{
    CancelPendingEdit();
    const TProgramViewState &view = ProgramViewState();
    // SelectionTo is limited to the cell count, so the fragment is not built from cells behind the
    // program's end.
    const int32_t to = std::min<int32_t>(view.SelectionTo, ProgramBuffer().count);
    if (view.SelectionFrom >= to)
        return false;
    // BuildFragment takes the last cell itself, while the selection's end is exclusive: [4, 9) is
    // passed as 4 and 8.
    return WriteProgramClipboard(BuildFragment(view.SelectionFrom, to - 1));
}

bool CutSelectedBlock()
{
    if (!CopySelectedBlock())
        return false;
    DeleteSelectedBlock(TDeleteSender::Cut);
    return true;
}

bool PasteBlockHere()
{
    CancelPendingEdit();
    const TProgramViewControl &control = ProgramViewControl();
    const int32_t position = std::clamp<int32_t>(control.InsertPosition, 0, ProgramBuffer().count);
    bool lineBreak = false;
    const int32_t inserted = ReadProgramClipboard(position, control.InsertOnNewLine, lineBreak);
    if (inserted == 0)
        return false;
    // This paste removed nothing, so no earlier deleted cells may stay counted as its other half.
    // A refused paste returns above and leaves the count alone.
    ProgramEditState().UndeleteCount = 0;
    AfterPaste(position, inserted, lineBreak);
    return true;
}

bool PasteOverSelection()
{
    CancelPendingEdit();
    TProgramBuffer &p = ProgramBuffer();
    const TProgramViewState &view = ProgramViewState();
    const int32_t from = view.SelectionFrom;
    const int32_t to = std::min<int32_t>(view.SelectionTo, p.count);
    if (from >= to)
        return PasteBlockHere();
    const std::optional<std::vector<uint8_t>> block = ProgramClipboardBlock();
    if (!block)
        return false;
    TProgramFragment fragment;
    if (!ParseClipboardBlock(*block, fragment)) {
        ShowClipboardMessage(2190);
        return false;
    }
    // The selection's own names leave with it, so the room is judged without them; the
    // selection is put back when the block still does not go in.
    TProgramEditState &s = ProgramEditState();
    // The removed cells wait in a local copy; the undelete store is written only after the paste
    // has succeeded.
    const std::vector<TIconCode> removed(p.words.begin() + from, p.words.begin() + to);
    const int32_t n = to - from;
    // Closes the gap: with 20 cells and the selection [5, 8), cells 8 to 19 move to 5 to 16 and
    // the count becomes 17.
    std::copy(p.words.begin() + to, p.words.begin() + p.count, p.words.begin() + from);
    p.count = static_cast<int16_t>(p.count - n);
    TPasteRefusal refusal = TPasteRefusal::None;
    const int32_t inserted = PasteFragment(fragment, from, false, refusal);
    if (inserted == 0) {
        // Opens the gap again for the removed cells. The ranges overlap and move up, so the copy
        // runs from the back; from the front it would overwrite cells not yet moved.
        std::copy_backward(p.words.begin() + from, p.words.begin() + p.count, p.words.begin() + p.count + n);
        std::copy(removed.begin(), removed.end(), p.words.begin() + from);
        p.count = static_cast<int16_t>(p.count + n);
        if (refusal == TPasteRefusal::NoRoomForNames)
            ShowClipboardMessage(24);
        return false;
    }
    s.UndeleteBuffer.assign(removed.begin(), removed.end());
    s.UndeleteCount = n;
    s.UndeletePosition = from;
    // The removal is reported before AfterPaste reports the insertion, the same order in which the
    // cells changed. AfterPaste leaves the undelete store as filled here.
    ShiftMarkedPosition(from, -n);
    AfterPaste(from, inserted, false);
    return true;
}

} // namespace tamrie
