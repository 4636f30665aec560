/*
 * Answers questions about the program, which is one flat run of cells, and about the view that
 * shows it. Lines are not stored: they are found by scanning for line-end cells, and
 * BlockRangeByIndent builds on those scans, the indentation and the current selection. Before a
 * block is taken out, the layout is replayed from the view's top cell to see whether the whole
 * selection is on screen. The program buffer and view state are shared with the rest of the
 * editor; only EmptyFieldsToComments writes to the program here.
 */
#include "editor/editor_helpers.h"

#include <QGuiApplication>
#include <algorithm>
#include <cctype>
#include <string>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/editor_state.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "editor/program_view_model.h"
#include "platform/key_codes.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace tamrie {

int32_t LineStartOf(int32_t index)
{
    // Starting at index - 1 makes a line-end cell belong to the line it closes: with cells A, end,
    // B, index 1 gives 0 and index 2 gives 2.
    int32_t i = index - 1;
    while (i >= 0 && !IsLineEnd(i))
        --i;
    return std::max<int32_t>(i + 1, 0);
}

int32_t LineEndOf(int32_t index)
{
    const int32_t count = ProgramBuffer().count;
    int32_t i = std::max<int32_t>(index, 0);
    while (i < count && !IsLineEnd(i))
        ++i;
    // A last line without a line-end cell runs the scan up to count, so it is brought back to the
    // last cell; an empty program gives -1.
    return std::min<int32_t>(i, count - 1);
}

int32_t LineIndent(int32_t index)
{
    const TProgramBuffer &p = ProgramBuffer();
    int32_t n = 0;
    while (index >= 0 && index + n < p.count && p[index + n] == EmptyField)
        ++n;
    return n;
}

void BlockRangeByIndent(int32_t index, int32_t &first, int32_t &last)
{
    const int32_t count = ProgramBuffer().count;
    if (index < 0 || index >= count) {
        first = 1;
        last = 0;
        return;
    }
    const int32_t lineStart = LineStartOf(index);
    const int32_t indent = LineIndent(lineStart);

    int32_t top = lineStart;
    int32_t header = lineStart;
    // Climb line by line; top - 1 is the last cell of the line above. header becomes the line that
    // stopped the climb, top the highest line still indented at least as deep.
    while (true) {
        const int32_t p = LineStartOf(top - 1);
        const int32_t m = LineIndent(p);
        header = p;
        if (m >= indent && p > 0) {
            top = p;
            continue;
        }
        if (m >= indent)
            top = p;
        break;
    }
    first = header;

    int32_t g = LineEndOf(index);
    bool opens = false;
    int32_t bodyEnd = -1;
    bool firstNext = true;
    int32_t m = 0, l = 0;
    // g is the last cell accepted so far. With indents 1, 2, 1, 0 and a click on the first line,
    // the second line sets opens, the third puts bodyEnd at the end of the second, and the fourth
    // stops the walk with last at the end of the third.
    while (true) {
        m = LineIndent(g + 1);
        l = LineEndOf(g + 1);
        if (firstNext && m > indent)
            opens = true;
        firstNext = false;
        if (opens && bodyEnd < 0 && m == indent)
            bodyEnd = g;
        if (m < indent || l >= count - 1)
            break;
        g = l;
    }
    last = m < indent ? g : l;

    const TProgramViewState &view = ProgramViewState();
    const int32_t selFrom = view.SelectionFrom;
    const int32_t selTo = view.SelectionTo;
    // SelectionTo is one past the last selected cell, hence the + 1. Until the selection covers
    // the line and its body, those are chosen; after that the run from top, and once that is
    // covered too, first stays at the header line.
    if (opens && ((bodyEnd >= 0 && selTo < bodyEnd + 1) || (bodyEnd < 0 && selTo < last + 1) || selFrom > lineStart)) {
        first = lineStart;
        if (bodyEnd >= 0)
            last = bodyEnd;
        return;
    }
    if (selTo < last + 1 || selFrom > top)
        first = top;
}

bool IsLayoutPointVisible(QPoint point)
{
    const TProgramViewControl &control = ProgramViewControl();
    const int32_t x = point.x() - ProgramViewState().LeftColumn * ViewCellWidth;
    return x >= 0 && x < control.ViewWidth - ViewCellWidth && point.y() >= 0 &&
           point.y() < control.ViewHeight - ViewCellHeight;
}

namespace {

bool SelectionShown()
{
    const TProgramViewState &view = ProgramViewState();
    const int32_t count = ProgramBuffer().count;
    const int32_t from = view.SelectionFrom;
    const int32_t to = std::min<int32_t>(view.SelectionTo, count);
    if (from < view.TopCell)
        return false;
    QPoint position(0, 0);
    int32_t i = view.TopCell;
    while (i < from && i < count)
        NextIconPosition(position, i);
    if (i > view.TopCell && !IsLayoutPointVisible(position))
        return false;
    position = QPoint(0, 0);
    i = view.TopCell;
    // The walk stops at the last selected cell, or earlier at a selected cell outside the view, so
    // the final test answers for whichever cell ended it.
    while (i < to - 1 && i < count) {
        NextIconPosition(position, i);
        if (i >= from && !IsLayoutPointVisible(position))
            break;
    }
    return IsLayoutPointVisible(position);
}

} // namespace

bool ConfirmDeleteHiddenBlock(TBlockRemoval sender)
{
    if (!ProgramViewState().hasSelection() || SelectionShown())
        return true;
    TAMRIE_USES_TEXTS(5072, 5073);
    TAMRIE_USES_TEXTS(5106, 5106);
    TMessageRequest r;
    r.Caption = ToQString(GetUiText(3072));
    r.Text = ToQString(GetUiText(sender == TBlockRemoval::Delete ? 3073 : 3106));
    r.Buttons = TMsgButtons::YesNo;
    r.OwnBox = true;
    return CurrentHost().Message(r) == TMsgAnswer::Yes;
}

bool IsKeyDown(int virtualKey)
{
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (virtualKey) {
    case VK_SHIFT: return modifiers & Qt::ShiftModifier;
    case VK_CONTROL: return modifiers & Qt::ControlModifier;
    case VK_MENU: return modifiers & Qt::AltModifier;
    case VK_LBUTTON: return buttons & Qt::LeftButton;
    case VK_RBUTTON: return buttons & Qt::RightButton;
    case VK_MBUTTON: return buttons & Qt::MiddleButton;
    default: return false;
    }
}

void EmptyFieldsToComments(int32_t index)
{
    TProgramBuffer &p = ProgramBuffer();
    for (; index >= 0 && index < p.count && p[index] == EmptyField; ++index) {
        TIconCode code = CommentIcon;
        // A new key for each cell keeps the comments' texts apart. When none is free the run ends,
        // and the cells already changed stay comments.
        if (!AllocateTextCode(code))
            return;
        p[index] = code;
    }
}

ShortString TextAfterTab(const ShortString &text)
{
    const std::string_view v = text.view();
    const size_t tab = v.find('\t');
    return tab == std::string_view::npos ? text : ShortString(v.substr(tab + 1));
}

ShortString TextBeforeTab(const ShortString &text)
{
    const std::string_view v = text.view();
    const size_t tab = v.find('\t');
    return tab == std::string_view::npos ? ShortString() : ShortString(v.substr(0, tab));
}

ShortString LineColumnText(int32_t line, int32_t column)
{
    return ShortString(std::to_string(line) + ":" + std::to_string(column));
}

int32_t AcceleratorChar(const ShortString &caption)
{
    const std::string_view v = caption.view();
    if (v.size() < 2)
        return -1;
    const size_t amp = v.find('&');
    if (amp == std::string_view::npos || amp + 1 >= v.size())
        return -1;
    // Upper-casing through Unicode also covers the code page's letters beyond ASCII; the unsigned
    // cast keeps their codes from turning negative and being mistaken for -1.
    const std::string upper = EncodeCodePage(DecodeCodePage(v.substr(amp + 1, 1)).toUpper());
    return upper.empty() ? -1 : static_cast<unsigned char>(upper[0]);
}

} // namespace tamrie
