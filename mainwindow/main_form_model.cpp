/*
 * Turns plain values handed in by the caller into decisions: a caption, the steps of a page
 * change, panel positions and the meaning of a key. Nothing is kept between calls and no widget is
 * touched, so each answer depends on the arguments and, for captions, the text table.
 * MainKeyAction builds most of its answers through the small helpers above it, which mark the key
 * consumed and keep scroll targets from going below zero.
 */
#include "mainwindow/main_form_model.h"

#include <algorithm>

#include "core/ui_text.h"

namespace tamrie {

ShortString MainCaption(int page, const TCaptionNames &n)
{
    // Name and folder must both match: equal names in different folders count as two projects.
    const bool sameProject = n.ProgramName == n.SceneName && n.ProgramFolder == n.SceneFolder;
    if (page == ProgrammingPage) {
        if (n.ProgramName.empty())
            return GetUiText(6);
        return n.ProgramName + GetUiText(sameProject ? 5 : 7);
    }
    if (n.SceneName.empty())
        return GetUiText(3);
    return n.SceneName + GetUiText(sameProject ? 2 : 4);
}

// A visible find window vetoes any change, and the other steps then stay false. Moving between
// Building and Conjuring neither asks nor reloads.
TPageSwitchSteps PageSwitchSteps(int fromPage, int toPage, bool findWindowVisible, bool sceneModified)
{
    TPageSwitchSteps steps;
    if (findWindowVisible) {
        steps.Allowed = false;
        return steps;
    }
    steps.AskSaveScene = toPage == ProgrammingPage && fromPage != ProgrammingPage && sceneModified;
    steps.ReloadScene = fromPage == ProgrammingPage && toPage != ProgrammingPage;
    steps.BuildingButtons = toPage == BuildingPage;
    return steps;
}

// An 800 by 600 page with a 640 by 400 panel and a toolbar 40 high gives Left 76, ToolbarTop 65
// and PanelTop 105. On a page too small for them the minimums 0 and 2 hold, so the overflow falls
// to the right and bottom.
TPagePlacement CentreScenePage(int pageWidth, int pageHeight, int panelWidth, int panelHeight, int toolbarHeight)
{
    TPagePlacement p;
    p.Left = std::max(0, (pageWidth - panelWidth - 8) / 2);
    p.ToolbarTop = std::max(2, (pageHeight - panelHeight - toolbarHeight - 30) / 2);
    p.PanelTop = p.ToolbarTop + toolbarHeight;
    return p;
}

int CentredLeft(int pageWidth, int width) { return std::max(0, (pageWidth - width - 8) / 2); }

namespace {

// With the default command the key is swallowed and does nothing.
TKeyResult Consumed(TKeyCommand command = TKeyCommand::None)
{
    TKeyResult r;
    r.Consumed = true;
    r.Command = command;
    return r;
}

// Only the lower end is limited here; a row past the program's end is passed on as it is.
TKeyResult ScrollRow(int row)
{
    TKeyResult r = Consumed(TKeyCommand::Scroll);
    r.MovesRow = true;
    r.Row = std::max(row, 0);
    r.Refresh = true;
    return r;
}

TKeyResult ScrollColumn(int column)
{
    TKeyResult r = Consumed(TKeyCommand::Scroll);
    r.MovesColumn = true;
    r.Column = std::max(column, 0);
    r.Refresh = true;
    return r;
}

TKeyResult ScrollBoth(int row, int column)
{
    TKeyResult r = ScrollRow(row);
    r.MovesColumn = true;
    r.Column = std::max(column, 0);
    return r;
}

bool OwnedByNumberEdit(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_End || key == Qt::Key_Home ||
           key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Down;
}

} // namespace

TKeyResult MainKeyAction(int key, Qt::KeyboardModifiers modifiers, const TKeyContext &c)
{
    // Must precede the switch, which would otherwise consume these keys, Home and End for example,
    // before the edit got them.
    if (c.NumberEditFocused && OwnedByNumberEdit(key))
        return {};
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool programming = c.Page == ProgrammingPage;
    const bool conjuring = c.Page == ConjuringPage;
    // Paging keeps two rows in view: with 20 visible rows it moves by 18.
    const int pageRows = c.VisibleRows - 2;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Consumed(conjuring ? TKeyCommand::ChooseAndConjure : TKeyCommand::None);
    case Qt::Key_Control:
        // A command can come with an unconsumed key, so the caller has to look at both fields.
        return {false, c.Dragging ? TKeyCommand::DragToCopy : TKeyCommand::None};
    case Qt::Key_Escape:
        // A drag in progress takes Esc first, ahead of an open palette.
        if (c.Dragging)
            return Consumed(TKeyCommand::CancelDrag);
        return {false, c.PaletteDropDownVisible ? TKeyCommand::HideCommandPalette : TKeyCommand::StopMedia};
    case Qt::Key_Space:
    case Qt::Key_F2:
    case Qt::Key_F4:
        return {false, TKeyCommand::ItemCommand};
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!programming)
            return Consumed();
        return ScrollRow(c.TopLine + (key == Qt::Key_PageUp ? -pageRows : pageRows));
    case Qt::Key_End:
        if (!programming)
            return Consumed();
        if (ctrl)
            return ScrollBoth(c.LastLine + 1 - c.VisibleRows + 3, 0);
        return ScrollColumn(c.WidestLine);
    case Qt::Key_Home:
        if (!programming)
            return Consumed();
        return ctrl ? ScrollBoth(0, 0) : ScrollColumn(0);
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool left = key == Qt::Key_Left;
        if (conjuring)
            return Consumed(left ? TKeyCommand::TurnLeft : TKeyCommand::TurnRight);
        if (!programming)
            return Consumed();
        // Compares all modifiers, unlike the ctrl flag, so Ctrl with Shift moves a single column.
        const int step = modifiers == Qt::ControlModifier ? c.VisibleColumns - 2 : 1;
        return ScrollColumn(c.LeftColumn + (left ? -step : step));
    }
    case Qt::Key_Up:
        if (conjuring)
            return Consumed(TKeyCommand::Go);
        if (!programming)
            return Consumed();
        return ScrollRow(c.TopLine - 1);
    case Qt::Key_Down: {
        if (conjuring)
            return Consumed(TKeyCommand::Conjure);
        if (!programming)
            return Consumed();
        TKeyResult r = ScrollRow(c.TopLine + 1);
        r.ShowFirstRow = true;
        return r;
    }
    case Qt::Key_Delete:
        if (programming && c.DeleteEnabled)
            return Consumed(TKeyCommand::DeleteBlock);
        return {};
    case Qt::Key_Z:
        if (ctrl && programming && c.UndoPending)
            return Consumed(TKeyCommand::UndoEdit);
        return {};
    case Qt::Key_F6:
        if (programming)
            return Consumed(TKeyCommand::JumpToMark);
        return {};
    case Qt::Key_F8:
        // The page is not tested here; the selection flag alone decides.
        if (c.WholeRowsSelected) {
            TKeyResult r{false, TKeyCommand::IndentLines};
            r.Indent = (modifiers & Qt::ShiftModifier) ? -1 : 1;
            return r;
        }
        return {};
    default:
        return {};
    }
}

} // namespace tamrie
