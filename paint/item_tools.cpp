/*
 * Edits the bank page in whole cells and sends requests to show a place magnified. For the item
 * tool a press stores the source cell in ctx.ShapeWidth and the current target in ctx.ShapeHeight;
 * moves change the paper at once and advance the target, and the release or Cancel ends the drag.
 * A drag carries a cell's picture and its TransColorTable byte together, so the two stay matched.
 * A right click without a move sets PopupItem, the cell that Copy, Paste and Delete work on. The
 * transparency tool uses the same cell arithmetic but edits the table alone.
 */
#include "paint/item_tools.h"

#include "core/paper.h"
#include "paint/paint_canvas.h"
#include "paint/paint_messages.h"
#include "paint/picture_clipboard.h"
#include "platform/message_bus.h"
#include "platform/raster_ops.h"

#include <algorithm>
#include <utility>

namespace tamrie {

namespace {

// A press puts one of these in ctx.ScreenCursor. While that is nonzero TPaintCanvas::CursorAt
// returns it in place of the tool's own cursor, and the canvas's MouseUp sets it back to 0.
constexpr int16_t HoldingHandCursor = 112;
constexpr int16_t HandPlusCursor = 113;
// The item shown when an item is clicked, and its magnification.
constexpr int ItemClickZoom = 8;
// The transparency marker in the item's corner, paper pixels.
constexpr int MarkerSize = 9;

// Must be tested before dividing: integer division rounds toward zero, so x = -5 would otherwise
// count as column 0.
bool OnPage(int x, int y) { return x >= 0 && y >= 0 && x < BankWidth && y < BankHeight; }

QPoint CellPoint(int x, int y) { return {x / BankItemWidth, y / BankItemHeight}; }

// A table byte at or past the palette's size counts as no transparent colour.
bool HasColour(uint8_t transColor) { return transColor < kStandardColorCount; }

} // namespace

// Point (100, 60) is in column 100 / 39 = 2 and row 60 / 29 = 2, so its cell is 2 * 15 + 2 = 32.
int ItemCellAt(int x, int y) { return OnPage(x, y) ? (y / BankItemHeight) * BankColumns + x / BankItemWidth : -1; }

// The inverse of ItemCellAt, in paper pixels: cell 32 gives left 78 and top 58. Callers must rule
// out -1 first, as it is not checked here.
QRect ItemCellRect(int cell)
{
    return QRect((cell % BankColumns) * BankItemWidth, (cell / BankColumns) * BankItemHeight, BankItemWidth,
                 BankItemHeight);
}

void DrawItemGrid(TRasterDC &dc, int scrollX, int scrollY, int zoom)
{
    dc.Pen = TPen{MakePixel(255, 255, 255), 1, TPenStyle::Solid};
    // XOR with white inverts what is below, so the lines show on dark and light pictures alike;
    // drawing the grid twice would remove it.
    dc.Rop2 = R2_XORPEN;
    const int left = -scrollX * zoom, top = -scrollY * zoom;
    const int right = left + BankWidth * zoom, bottom = top + BankHeight * zoom;
    // Lines start at 1 and include the last row, so the page's bottom edge gets a line and its top
    // edge none; the columns do the same. At zoom 4 with scrollY 10, top is -40 and the first line
    // is at -40 + 29 * 4 = 76.
    for (int row = 1; row <= BankRows; ++row) {
        const int y = top + row * BankItemHeight * zoom;
        dc.MoveTo(left, y);
        dc.LineTo(right, y);
    }
    for (int column = 1; column <= BankColumns; ++column) {
        const int x = left + column * BankItemWidth * zoom;
        dc.MoveTo(x, top);
        dc.LineTo(x, bottom);
    }
}

// ---- Item tool ----

QPoint TItemTool::MapPoint(int x, int y) { return CellPoint(x, y); }

void TItemTool::DrawOverlay(TRasterDC &dc, int scrollX, int scrollY, TPaintContext &, int zoom)
{
    DrawItemGrid(dc, scrollX, scrollY, zoom);
}

bool TItemTool::Activate(TPaintContext &ctx)
{
    const bool fresh = TPaintTool::Activate(ctx);
    // Scratch lives from here to Deactivate. RightMove refuses to copy without it, since it could
    // not give a covered cell its picture back.
    CreateScratchBitmap(BankItemWidth, BankItemHeight, Scratch);
    return fresh;
}

void TItemTool::Deactivate(TPaintContext &) { FreeScratchBitmap(Scratch); }

void TItemTool::CellDirty(TPaintContext &ctx, int cell) { AddPaintDirtyRect(ctx, ItemCellRect(cell), false, false); }

// Exchanges pictures only; callers swap the two table bytes themselves. Calling it again with the
// same cells undoes it, which LeftMove and Cancel rely on.
void TItemTool::SwapCells(TPaintContext &ctx, int a, int b)
{
    if (a == b || !ctx.Paper)
        return;
    TRaster &pic = ctx.Paper->Picture;
    const QRect ra = ItemCellRect(a), rb = ItemCellRect(b);
    for (int y = 0; y < BankItemHeight; ++y)
        for (int x = 0; x < BankItemWidth; ++x) {
            // The first pixel is kept aside because the next line overwrites it.
            const QRgb pa = pic.pixel(ra.left() + x, ra.top() + y);
            pic.setPixel(ra.left() + x, ra.top() + y, pic.pixel(rb.left() + x, rb.top() + y));
            pic.setPixel(rb.left() + x, rb.top() + y, pa);
        }
}

void TItemTool::LeftDown(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState)
{
    ctx.ScreenCursor = HoldingHandCursor;
    // Source and target start equal, meaning nothing is displaced yet. Both are -1 for a press off
    // the page, and the moves then do nothing.
    ctx.ShapeWidth = ctx.ShapeHeight = ItemCellAt(x, y);
    ctx.Moved = false;
}

void TItemTool::LeftMove(TPaintContext &ctx, TShiftState, int x, int y)
{
    const int cell = ItemCellAt(x, y);
    const int source = ctx.ShapeWidth, target = ctx.ShapeHeight;
    // Moves within the current target are skipped, so a cell is exchanged once on entry and not
    // for each mouse step. Leaving the page keeps the last target.
    if (cell < 0 || source < 0 || cell == target || !ctx.Paper)
        return;
    // Stays set even if the drag comes back to its source, so that release is not taken for a
    // click.
    ctx.Moved = true;
    TTransColorTable &t = ctx.Paper->TransColorTable;
    // The last swap is undone and the new one made: the dragged item sits under the mouse, the
    // item that was there in the source cell, everything else as it was.
    std::swap(t[static_cast<size_t>(source)], t[static_cast<size_t>(target)]);
    // With source 3, target 5 and the mouse now in 7, the line above puts 3 and 5 back and this
    // one exchanges 3 and 7. Back at the source, cell equals source and this swap does nothing.
    std::swap(t[static_cast<size_t>(source)], t[static_cast<size_t>(cell)]);
    SwapCells(ctx, source, target);
    SwapCells(ctx, source, cell);
    CellDirty(ctx, cell);
    CellDirty(ctx, target);
    // The source changes too, as it shows whichever item was displaced.
    CellDirty(ctx, source);
    ctx.ShapeHeight = cell;
}

void TItemTool::LeftUp(TPaintContext &ctx, TMouseButton, int, int, TShiftState)
{
    // The canvas's CancelMode also ends in this release, with Cancelled set; nothing may be
    // committed or shown then.
    if (ctx.Cancelled)
        return;
    if (ctx.Moved) {
        ctx.Modified = true;
        return;
    }
    const int cell = ctx.ShapeWidth;
    if (cell < 0)
        return;
    // A click shows the item magnified.
    const QRect r = ItemCellRect(cell);
    // The record is on this stack frame, so its address is valid only until this method returns.
    TShowAreaRecord area{&ctx, r.left(), r.top(), ShowAreaItemClick};
    BroadcastToThreadWindows(PM_SHOWAREA, ItemClickZoom, PointerParam(&area));
}

void TItemTool::RightDown(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState)
{
    ctx.ScreenCursor = HandPlusCursor;
    ctx.ShapeWidth = ctx.ShapeHeight = ItemCellAt(x, y);
    ctx.Moved = false;
}

// Keeps one rule: while target differs from source, Scratch and SavedTransColor hold what the
// target cell had before the copy covered it. Dragging from 3 over 5 to 7 gives 5 its own item
// back, saves 7 and then copies 3 into 7.
void TItemTool::RightMove(TPaintContext &ctx, TShiftState, int x, int y)
{
    const int cell = ItemCellAt(x, y);
    const int source = ctx.ShapeWidth, target = ctx.ShapeHeight;
    if (cell < 0 || source < 0 || cell == target || !ctx.Paper || !Scratch.Exists)
        return;
    ctx.Moved = true;
    TRaster &pic = ctx.Paper->Picture;
    TTransColorTable &t = ctx.Paper->TransColorTable;
    // Restoring must come before the next save, because Scratch has room for one cell. On the
    // first move target equals source and there is nothing to restore.
    if (target != source) {
        const QRect r = ItemCellRect(target);
        BitBlt(pic, r.left(), r.top(), BankItemWidth, BankItemHeight, Scratch.Bitmap, 0, 0, SRCCOPY);
        t[static_cast<size_t>(target)] = ctx.SavedTransColor;
        CellDirty(ctx, target);
    }
    // Back over the source no copy is made, and the source cell itself is not overwritten at any
    // point of the drag.
    if (cell != source) {
        const QRect r = ItemCellRect(cell), s = ItemCellRect(source);
        // The cell's picture and table byte are saved before the source's replace them; in the
        // other order the originals would be lost.
        BitBlt(Scratch.Bitmap, 0, 0, BankItemWidth, BankItemHeight, pic, r.left(), r.top(), SRCCOPY);
        ctx.SavedTransColor = t[static_cast<size_t>(cell)];
        BitBlt(pic, r.left(), r.top(), BankItemWidth, BankItemHeight, pic, s.left(), s.top(), SRCCOPY);
        t[static_cast<size_t>(cell)] = t[static_cast<size_t>(source)];
        CellDirty(ctx, cell);
    }
    ctx.ShapeHeight = cell;
}

void TItemTool::RightUp(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState)
{
    if (ctx.Cancelled)
        return;
    if (ctx.Moved) {
        ctx.Modified = true;
        return;
    }
    // May be -1 after a click off the page; ValidPopupItem then makes the commands do nothing.
    PopupItem = ctx.ShapeWidth;
    if (ctx.CanvasWindow)
        PostBusMessage(ctx.CanvasWindow, PM_CANVASPOPUP, 2, PackPaperPoint(x, y));
}

void TItemTool::Cancel(TPaintContext &ctx)
{
    // CancelMode below sets Cancelled as well, so a repeated cancel must stop here or the swap
    // would be done a second time.
    if (ctx.Cancelled)
        return;
    // The release of the cancel comes first; the cells put back after it are what the step
    // that cancels repaints.
    if (ctx.CanvasWindow)
        ctx.CanvasWindow->CancelMode();
    ctx.Cancelled = true;
    // Both cells are still those of the drag: the release inside CancelMode returns early in
    // LeftUp and RightUp and leaves them alone.
    const int source = ctx.ShapeWidth, target = ctx.ShapeHeight;
    if (ctx.Paper && source >= 0 && target >= 0 && target != source) {
        TTransColorTable &t = ctx.Paper->TransColorTable;
        // The canvas stored the pressed button here; nonzero means the copying drag, zero the
        // swapping one, and each needs its own way back.
        if (ctx.Button != 0) {
            // The copy is taken back: the target gets its own picture again.
            const QRect r = ItemCellRect(target);
            BitBlt(ctx.Paper->Picture, r.left(), r.top(), BankItemWidth, BankItemHeight, Scratch.Bitmap, 0, 0, SRCCOPY);
            t[static_cast<size_t>(target)] = ctx.SavedTransColor;
        } else {
            SwapCells(ctx, source, target);
            std::swap(t[static_cast<size_t>(source)], t[static_cast<size_t>(target)]);
        }
        CellDirty(ctx, source);
        CellDirty(ctx, target);
        // Marks the drag as displacing nothing, so the restored target is not restored again.
        ctx.ShapeHeight = source;
    }
}

void TItemTool::Copy(TPaintContext &ctx, TBusWindow *)
{
    if (!ValidPopupItem() || !ctx.Paper)
        return;
    const QRect r = ItemCellRect(PopupItem);
    // The transparent colour's byte goes into the block with the pixels, so Paste can recover
    // both. A plain image is put on the clipboard beside it.
    const QByteArray block = EncodeItemBlock(ctx.Paper->Picture, r.left(), r.top(),
                                             ctx.Paper->TransColorTable[static_cast<size_t>(PopupItem)]);
    PutItemOnClipboard(block, StandardColorImage(ctx.Paper->Picture, r));
}

void TItemTool::Paste(TPaintContext &ctx, TBusWindow *)
{
    if (!ValidPopupItem() || !ctx.Paper)
        return;
    const std::optional<QByteArray> block = ItemBlockFromClipboard();
    if (!block)
        return;
    // Both the lookup and the decoding may yield nothing; the paper is untouched until both have
    // succeeded.
    const std::optional<TClipboardItem> item = DecodeItemBlock(*block);
    if (!item)
        return;
    const QRect r = ItemCellRect(PopupItem);
    // An item without a transparent colour is pasted whole even when PasteTransparent is set.
    const bool keyed = PasteTransparent && item->HasTransColor();
    const QRgb key = PalettePixel(item->TransColor);
    for (int y = 0; y < BankItemHeight; ++y)
        for (int x = 0; x < BankItemWidth; ++x) {
            const QRgb c = item->Picture.pixel(x, y);
            // Pixels in the item's transparent colour are left out, so the cell's old picture
            // shows through there.
            if (keyed && SameColour(c, key))
                continue;
            ctx.Paper->Picture.setPixel(r.left() + x, r.top() + y, c);
        }
    // A transparent paste mixes two pictures and keeps the cell's own table byte. An opaque one
    // replaces the picture, so the byte is replaced too.
    if (!PasteTransparent)
        ctx.Paper->TransColorTable[static_cast<size_t>(PopupItem)] =
            item->HasTransColor() ? item->TransColor : NoTransparency;
    AddPaintDirtyRect(ctx, r, false, true);
}

void TItemTool::Delete(TPaintContext &ctx)
{
    if (!ValidPopupItem() || !ctx.Paper)
        return;
    const QRect r = ItemCellRect(PopupItem);
    // QRect's right and bottom are the last pixels inside, hence <= covers the full 39 by 29. The
    // table byte is left as it was.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ctx.Paper->Picture.setPixel(x, y, PalettePixel(0));
    AddPaintDirtyRect(ctx, r, false, true);
}

bool TItemTool::CanCopy(TPaintContext &) { return ValidPopupItem(); }

bool TItemTool::CanPaste(TPaintContext &) { return ClipboardHasItem(); }

// ---- Transparency tool ----

QPoint TTransparencyTool::MapPoint(int x, int y) { return CellPoint(x, y); }

void TTransparencyTool::DrawOverlay(TRasterDC &dc, int scrollX, int scrollY, TPaintContext &ctx, int zoom)
{
    DrawItemGrid(dc, scrollX, scrollY, zoom);
    if (!ctx.Paper)
        return;
    // The grid leaves the XOR mode on; without this the markers would mix with the picture instead
    // of covering it.
    dc.Rop2 = R2_COPYPEN;
    for (int cell = 0; cell < BankItemCount; ++cell) {
        const uint8_t index = ctx.Paper->TransColorTable[static_cast<size_t>(cell)];
        if (!HasColour(index))
            continue;
        const QRect r = ItemCellRect(cell);
        // The marker starts one paper pixel inside the cell: at zoom 4, unscrolled, cell 0 has it
        // at (4, 4) with a side of 36.
        const int l = (r.left() + 1 - scrollX) * zoom, t = (r.top() + 1 - scrollY) * zoom, size = MarkerSize * zoom;
        dc.Brush = TBrush::solid(PalettePixel(index));
        dc.FillRect(QRect(l, t, size, size));
        // A light cross on dark colours, a dark one on light colours.
        dc.Pen = TPen{index >= 8 ? MakePixel(0, 0, 0) : MakePixel(255, 255, 255), 1, TPenStyle::Solid};
        dc.Brush = TBrush::null();
        dc.Rectangle(l, t, l + size, t + size);
        dc.MoveTo(l, t);
        dc.LineTo(l + size, t + size);
        // Mirrors the first diagonal within the square, so both ends are one pixel further left.
        dc.MoveTo(l + size - 1, t);
        dc.LineTo(l - 1, t + size);
    }
}

void TTransparencyTool::LeftDown(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState)
{
    const int cell = ItemCellAt(x, y);
    if (cell < 0 || !ctx.Paper)
        return;
    // The table holds palette indexes, so the foreground colour is first matched to the nearest
    // one.
    const uint8_t index = static_cast<uint8_t>(NearestPaintIndex(ctx.ForeColor));
    uint8_t &byte = ctx.Paper->TransColorTable[static_cast<size_t>(cell)];
    // The same colour again takes the transparency away.
    byte = byte == index ? NoTransparency : index;
    const QRect r = ItemCellRect(cell);
    // The same square DrawOverlay fills, in paper pixels; the two must change together or an old
    // marker stays visible.
    AddPaintDirtyRect(ctx, QRect(r.left() + 1, r.top() + 1, MarkerSize, MarkerSize), false, true);
}

void TTransparencyTool::RightMove(TPaintContext &ctx, TShiftState, int x, int y)
{
    const int cell = ItemCellAt(x, y);
    if (cell < 0 || !ctx.Paper)
        return;
    const uint8_t index = ctx.Paper->TransColorTable[static_cast<size_t>(cell)];
    // Cells without a transparent colour leave the foreground colour as it is.
    if (HasColour(index))
        SetForeColor(ctx, PaletteIndexWord(index));
}

// ---- Zoom tool ----

void TZoomTool::LeftUp(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState)
{
    ctx.Cancelled = true;
    // The item-sized area around the click.
    TShowAreaRecord area{&ctx, x - BankItemWidth / 2, y - BankItemHeight / 2, ShowAreaZoomClick};
    BroadcastToThreadWindows(PM_SHOWAREA, std::max(1, ZoomFactor), PointerParam(&area));
}

// The outline is drawn in an inverting mode, so drawing it again at the old point erases it. That
// works only while zoom, ZoomFactor and the target's size are those it was drawn with.
QPoint TZoomTool::TrackCursor(TRasterDC *dc, TPaintContext &, int zoom, int newX, int newY, int oldX, int oldY)
{
    if (newX == oldX && newY == oldY)
        return {newX, newY};
    if (dc && dc->Target()) {
        // What the view would show at the new zoom, centred on the mouse.
        const int factor = std::max(1, ZoomFactor);
        // On an 800 pixel wide view at zoom 2, factor 4 gives 2 * 800 / 4 = 400: the 200 paper
        // pixels that would fill the view. The lower bound of 1 keeps the division valid.
        const int w = zoom * dc->Target()->width() / factor, h = zoom * dc->Target()->height() / factor;
        dc->Rop2 = R2_NOTXORPEN;
        dc->Pen = TPen();
        dc->Brush = TBrush::null();
        auto outline = [&](int px, int py) {
            const int cx = px * zoom, cy = py * zoom;
            // w - w / 2 keeps odd sizes whole: 5 becomes 2 before the centre and 3 after.
            dc->Rectangle(cx - w / 2, cy - h / 2, cx + w - w / 2, cy + h - h / 2);
        };
        // A negative coordinate means no position, so entering draws without erasing and leaving
        // erases without drawing.
        if (oldX >= 0 && oldY >= 0)
            outline(oldX, oldY);
        if (newX >= 0 && newY >= 0)
            outline(newX, newY);
    }
    return {newX, newY};
}

} // namespace tamrie
