/*
 * Pure rules for the editor window, with no widget and no stored state: each function works from
 * its arguments alone. Keys become actions, a tool number becomes the set of panels and menu items
 * to show, and an item number becomes a cell corner. That corner can go on to CellCentredScroll,
 * which turns it into a scroll position.
 */
#include "paint/picture_editor_model.h"

#include "core/paper.h"
#include "paint/paint_tools.h"

#include <Qt>

namespace tamrie {

TEditorKeyAction EditorKeyAction(int qtKey, bool ctrl, bool bankBoxFocused)
{
    if (bankBoxFocused)
        return TEditorKeyAction::Ignore;
    // Without Ctrl the four letter keys are still consumed; only keys not listed here go on to the
    // canvas.
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TEditorKeyAction::FocusBankBox;
    case Qt::Key_Delete:
        return TEditorKeyAction::Delete;
    case Qt::Key_C:
        return ctrl ? TEditorKeyAction::Copy : TEditorKeyAction::Ignore;
    case Qt::Key_V:
        return ctrl ? TEditorKeyAction::Paste : TEditorKeyAction::Ignore;
    case Qt::Key_X:
        return ctrl ? TEditorKeyAction::Cut : TEditorKeyAction::Ignore;
    case Qt::Key_Z:
        return ctrl ? TEditorKeyAction::Undo : TEditorKeyAction::Ignore;
    default:
        return TEditorKeyAction::ToCanvas;
    }
}

TToolPanels ToolPanelsOf(int tool)
{
    TToolPanels p;
    p.LineWidth = tool >= FreehandTool && tool <= FilledEllipseTool;
    p.Density = tool == RectSprayTool || tool == RoundSprayTool;
    p.StampMode = tool == SelectionTool;
    p.ForegroundCrossed = tool == TransparencyTool;
    p.ManagerOff = tool == ItemTool || tool == TransparencyTool;
    return p;
}

TEditMenuState EditMenuStateOf(int tool, bool canCopy, bool canPaste)
{
    if (tool == ItemTool)
        return {};
    return {canCopy, canCopy, canPaste, canCopy};
}

QPoint CellCentredScroll(QPoint cellTopLeft, int clientWidth, int clientHeight, int zoom)
{
    // Both divisions below need a zoom of at least 1.
    if (zoom < 1)
        zoom = 1;
    // The client size in pixels is divided by the zoom to get picture units. For example, 800
    // pixels at zoom 8 show 100 units, and (100 - 39) / 2 = 30, so the view starts 30 units left
    // of the cell. Near the picture's edge the result can be negative.
    return {cellTopLeft.x() - (clientWidth / zoom - BankItemWidth) / 2,
            cellTopLeft.y() - (clientHeight / zoom - BankItemHeight) / 2};
}

QPoint ItemTopLeft(int item) { return {BankItemWidth * (item % BankColumns), BankItemHeight * (item / BankColumns)}; }

int ShowAreaZoom(int requested)
{
    switch (requested) {
    case 1:
    case 2:
    case 4:
    case 6:
        return requested;
    default:
        return 8;
    }
}

} // namespace tamrie
