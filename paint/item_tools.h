// The tools that work on whole items of the bank page (15 columns by 10 rows of 39 x 29) and
// the zoom tool: the item tool swaps items by dragging, copies them with the other button and
// cuts, copies and pastes them through the clipboard; the transparency tool sets and picks an
// item's transparent colour; the zoom tool asks the editor to show a place magnified.
#pragma once

#include "paint/paint_tool.h"

namespace tamrie {

// The cell number (row x 15 + column) of a paper point; -1 off the page.
int ItemCellAt(int x, int y);
QRect ItemCellRect(int cell);

// Draws the item grid XOR in white over the page at the zoom (dc in client pixels).
void DrawItemGrid(TRasterDC &dc, int scrollX, int scrollY, int zoom);

// Tool 17.
class TItemTool : public TPaintTool {
public:
    using TPaintTool::TPaintTool;

    // Set by the editor before each paste: keep the cell's own transparent pixels.
    bool PasteTransparent = true;
    // The item the popup's commands act on; -1 none.
    int32_t PopupItem = -1;
    // The target cell's picture while a copy is dragged over it.
    TScratchBitmap Scratch;

    QPoint MapPoint(int x, int y) override;
    bool ClipsToItem() override { return false; }
    void DrawOverlay(TRasterDC &dc, int scrollX, int scrollY, TPaintContext &ctx, int zoom) override;
    bool Activate(TPaintContext &ctx) override;
    void Deactivate(TPaintContext &ctx) override;
    void LeftDown(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void LeftMove(TPaintContext &ctx, TShiftState shift, int x, int y) override;
    void LeftUp(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void RightDown(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void RightMove(TPaintContext &ctx, TShiftState shift, int x, int y) override;
    void RightUp(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void Cancel(TPaintContext &ctx) override;
    void Copy(TPaintContext &ctx, TBusWindow *window) override;
    void Paste(TPaintContext &ctx, TBusWindow *window) override;
    void Delete(TPaintContext &ctx) override;
    bool CanCopy(TPaintContext &ctx) override;
    bool CanPaste(TPaintContext &ctx) override;

private:
    bool ValidPopupItem() const { return PopupItem >= 0 && PopupItem < 150; }
    void SwapCells(TPaintContext &ctx, int a, int b);
    void CellDirty(TPaintContext &ctx, int cell);
};

// Tool 18.
class TTransparencyTool : public TPaintTool {
public:
    using TPaintTool::TPaintTool;

    QPoint MapPoint(int x, int y) override;
    bool ClipsToItem() override { return false; }
    void DrawOverlay(TRasterDC &dc, int scrollX, int scrollY, TPaintContext &ctx, int zoom) override;
    void LeftDown(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void RightMove(TPaintContext &ctx, TShiftState shift, int x, int y) override;
};

// Tool 15.
class TZoomTool : public TPaintTool {
public:
    using TPaintTool::TPaintTool;

    // Set by the editor from the chosen button: 2, 4, 6 or 8.
    int32_t ZoomFactor = 2;

    void LeftUp(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    QPoint TrackCursor(TRasterDC *dc, TPaintContext &ctx, int zoom, int newX, int newY, int oldX, int oldY) override;
};

} // namespace tamrie
