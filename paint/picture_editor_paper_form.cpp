// The picture editor's paper: the zoom and the item grid, an item shown zoomed, the undo paper
// swapped with the one shown, erasing and repainting, choosing an item's cell, and the places
// the program asks the editor to show.
#include "paint/picture_editor_form.h"

#include "core/glyph_button_widget.h"
#include "paint/actual_size_form.h"
#include "paint/item_tools.h"
#include "paint/paint_canvas_widget.h"
#include "paint/paint_context.h"
#include "paint/paint_messages.h"
#include "paint/paint_tools.h"
#include "paint/picture_editor_model.h"

#include <QAction>
#include <QCursor>

namespace tamrie {

void TPictureEditorForm::SetZoom(int zoom)
{
    TPaintCanvas &canvas = Canvas();
    canvas.SetZoom(zoom);
    // A factor with no matching zoom action leaves the menu's check mark where it was.
    for (QAction *a : zoomActions_)
        if (a->data().toInt() == zoom)
            a->setChecked(true);
    // The item grid is not kept at 100 %, so anything that zooms to 1 also drops the grid.
    if (zoom == 1 && ItemGridDown())
        ToggleItemGrid();
}

bool TPictureEditorForm::ItemGridDown() const
{
    // The canvas's item cell is the only record of the grid's state: a positive width means it is
    // on. The cast is needed because Canvas() is not const.
    return const_cast<TPictureEditorForm *>(this)->Canvas().ItemCell().x() > 0;
}

void TPictureEditorForm::ToggleItemGrid()
{
    TPaintCanvas &canvas = Canvas();
    const bool on = canvas.ItemCell().x() <= 0;
    itemGridButton_->SetDown(on);
    // A cell of (-1, -1) switches the grid off. The button and the menu item are set from the same
    // value, so the three stay in step.
    canvas.SetItemCell(on ? QPoint(BankItemWidth, BankItemHeight) : QPoint(-1, -1));
    if (QAction *a = Action(TPaintCommand::ItemGrid))
        a->setChecked(on);
}

void TPictureEditorForm::ShowItemZoomed(int item)
{
    // A number outside the bank means no single item: the whole bank is shown at 100 % with the
    // item tool, ready for choosing one.
    if (item < 0 || item >= BankItemCount) {
        SetZoom(1);
        if (CurrentTool() != ItemTool)
            if (TToolButton *b = ButtonOfTag(ItemTool))
                SelectTool(*b);
        return;
    }
    SetZoom(8);
    if (!ItemGridDown())
        ToggleItemGrid();
    TPaintCanvas &canvas = Canvas();
    canvas.SetScrollPos(CellCentredScroll(ItemTopLeft(item), canvas.ClientWidth(), canvas.ClientHeight(), 8));
    if (TToolButton *b = ButtonOfTag(FreehandTool))
        SelectTool(*b);
}

void TPictureEditorForm::NewUndoBuffer()
{
    // The undo paper is emptied and Undo disabled, so a picture from before this call can't be
    // brought back. The next successful snapshot enables it again.
    undoPaper_->Picture.fill(PalettePixel(0));
    undoPaper_->TransColorTable.fill(NoTransparency);
    undoStale_ = true;
    if (QAction *a = Action(TPaintCommand::Undo))
        a->setEnabled(false);
}

void TPictureEditorForm::TakeUndoSnapshot()
{
    // If the canvas makes no copy, the earlier undo state and the menu item stay as they are.
    if (Canvas().CopyPaperTo(*undoPaper_)) {
        undoStale_ = false;
        if (QAction *a = Action(TPaintCommand::Undo))
            a->setEnabled(true);
    }
}

bool TPictureEditorForm::UndoEnabled() const
{
    const QAction *a = Action(TPaintCommand::Undo);
    return a && a->isEnabled();
}

void TPictureEditorForm::SwapUndoPaper()
{
    if (!UndoEnabled())
        return;
    // Only the pointers change places, so the picture just left becomes the undo paper. A second
    // Undo with no snapshot in between therefore works as a redo. The canvas must be given the new
    // pointer, or it would go on drawing on the paper now kept for undo.
    std::swap(paper_, undoPaper_);
    TPaintCanvas &canvas = Canvas();
    canvas.SetPaper(paper_);
    // The paper shown is another than the one saved last: a Save question must come.
    canvas.Modified = true;
    undoStale_ = true;
    RepaintPaper();
}

void TPictureEditorForm::RepaintPaper()
{
    Canvas().InvalidateAll();
    if (actualSize_)
        actualSize_->update();
}

void TPictureEditorForm::EraseAll()
{
    // The snapshot has to come before the fill, otherwise Undo would bring back the erased paper.
    TakeUndoSnapshot();
    paper_->Picture.fill(ColorWordToPixel(NearestDeviceColor(PaintContext().BackColor)));
    paper_->TransColorTable.fill(NoTransparency);
    Canvas().Modified = true;
    RepaintPaper();
}

void TPictureEditorForm::SelectItemAt(int32_t tag)
{
    const int x = PackedPointX(tag);
    const int y = PackedPointY(tag);
    // Points outside the bank are ignored. Negative ones must be caught here, because the division
    // below rounds toward zero and would put them in the first cell.
    if (x < 0 || y < 0 || x >= BankWidth || y >= BankHeight)
        return;
    // Rounds the point down to its cell's corner: x = 100 gives 100 / 39 = 2, so the cell starts
    // at 78.
    const QRect cell((x / BankItemWidth) * BankItemWidth, (y / BankItemHeight) * BankItemHeight, BankItemWidth,
                     BankItemHeight);
    // The tool is switched before the rectangle is marked, since choosing a tool activates it and
    // takes a new undo snapshot.
    if (CurrentTool() != SelectionTool)
        SelectToolByTag(SelectionTool);
    Canvas().SelectRect(cell);
}

void TPictureEditorForm::ItemPaste(bool transparent)
{
    // The flag stays set on the shared item tool after the paste, so each call sets it anew. The
    // cast is unchecked and relies on the ItemTool slot holding a TItemTool.
    static_cast<TItemTool *>(PaintTools().Tool(ItemTool))->PasteTransparent = transparent;
    Canvas().PasteFromClipboard();
}

QRect TPictureEditorForm::ActualSizeBounds() const { return actualSize_ ? actualSize_->geometry() : actualBounds_; }

void TPictureEditorForm::ShowArea(int zoom, const TShowAreaRecord &record)
{
    const int flags = record.Kind;
    TPaintContext &ctx = PaintContext();
    // A request made by the zoom tool, or one with bit 4, goes back to the tool used before;
    // others get the freehand tool. Bit 1 asks for the grid and bit 2 for the mouse pointer to be
    // moved to the cell.
    const bool fromZoomTool = flags == ShowAreaZoomClick || ctx.Tool == PaintTools().Tool(ZoomTool);
    if (fromZoomTool || (flags & 4))
        ToolDrawingSelected();
    else
        SelectToolByTag(FreehandTool);
    if ((flags & 1) && !ItemGridDown())
        ToggleItemGrid();
    const int z = ShowAreaZoom(zoom);
    SetZoom(z);
    TPaintCanvas &canvas = Canvas();
    canvas.SetScrollPos(CellCentredScroll(QPoint(record.X, record.Y), canvas.ClientWidth(), canvas.ClientHeight(), z));
    if (flags & 2) {
        // 19 and 14 are the halves of the 39 x 29 cell, rounded down, so the pointer lands in its
        // middle. The scroll position is read back from the canvas. With the cell 30 units right
        // of it at zoom 8, x is (30 + 19) * 8 = 392.
        const QPoint p((record.X - canvas.ScrollX() + 19) * z, (record.Y - canvas.ScrollY() + 14) * z);
        QCursor::setPos(canvasWidget_->viewport()->mapToGlobal(p));
    }
}

} // namespace tamrie
