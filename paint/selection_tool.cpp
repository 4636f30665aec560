// The selection and stamp tool: a part of the picture lifted into a floating frame. Its
// picture lives in FrameImage one pixel larger on every side than the frame (the picture at
// offset 1, 1); what it leaves behind is a block of the background colour.
#include "paint/frame_tools.h"

#include "paint/paint_canvas.h"
#include "paint/paint_messages.h"
#include "paint/picture_clipboard.h"
#include "platform/key_codes.h"
#include "platform/message_bus.h"
#include "platform/raster_ops.h"

#include <utility>

namespace tamrie {

namespace {

// The popup number tells the canvas which menu is wanted: this tool sends 0, the text tool sends
// 1. Without a canvas window the request is dropped.
void PostPopup(TPaintContext &ctx, int popup, QPoint point)
{
    if (ctx.CanvasWindow)
        PostBusMessage(ctx.CanvasWindow, PM_CANVASPOPUP, popup, PackPaperPoint(point.x(), point.y()));
}

} // namespace

// Nothing is prepared here. The text tool, by contrast, makes its whole frame inside this call and
// answers false.
bool TSelectionTool::BeginNewFrame(TPaintContext &, QPoint) { return true; }

void TSelectionTool::ShowFramePopup(TPaintContext &ctx, QPoint point) { PostPopup(ctx, 0, point); }

// Copies the paper under the shape rectangle into FrameImage, so the four shape fields must be set
// before the call. The paper itself is not changed here.
bool TSelectionTool::GrabFrame(TPaintContext &ctx)
{
    // A frame of 10 by 6 asks for 11 by 7: column 0 and row 0 are the margin, and the picture
    // fills columns 1 to 10 and rows 1 to 6.
    CreateScratchBitmap(ctx.ShapeWidth + 1, ctx.ShapeHeight + 1, ctx.FrameImage);
    if (!ctx.FrameImage.Exists || !ctx.Paper)
        return false;
    BitBlt(ctx.FrameImage.Bitmap, 1, 1, ctx.ShapeWidth, ctx.ShapeHeight, ctx.Paper->Picture, ctx.ShapeLeft, ctx.ShapeTop,
           SRCCOPY);
    return true;
}

void TSelectionTool::FreeFrame(TPaintContext &ctx) { FreeScratchBitmap(ctx.FrameImage); }

// The shape fields already hold the new size, which is why the old one comes as arguments. The
// stretch goes into a second bitmap, so a failure leaves the present FrameImage as it was.
bool TSelectionTool::ResizeFrame(TPaintContext &ctx, int oldWidth, int oldHeight)
{
    if (!ctx.FrameImage.Exists)
        return false;
    TScratchBitmap resized;
    CreateScratchBitmap(ctx.ShapeWidth + 1, ctx.ShapeHeight + 1, resized);
    if (!resized.Exists)
        return false;
    StretchBlt(resized.Bitmap, 1, 1, ctx.ShapeWidth, ctx.ShapeHeight, ctx.FrameImage.Bitmap, 1, 1, oldWidth, oldHeight,
               SRCCOPY);
    ctx.FrameImage = std::move(resized);
    // A negative origin means there is no place to go back to. The stretched picture no longer
    // fits the spot it came from, so Escape will not copy it there.
    ctx.FrameOrigin = {-1, -1};
    return true;
}

void TSelectionTool::DrawFrame(TRaster &target, int x, int y, TPaintContext &ctx)
{
    if (!ctx.FrameImage.Exists)
        return;
    // The background colour goes through the palette first, so that it is compared in the form it
    // has as a pixel of the picture.
    const QRgb key = NearestPalettePixel(ColorWordToPixel(ctx.BackColor));
    for (int py = 0; py < ctx.ShapeHeight; ++py)
        for (int px = 0; px < ctx.ShapeWidth; ++px) {
            const QRgb c = ctx.FrameImage.Bitmap.pixel(px + 1, py + 1);
            if (Transparent && SameColour(c, key))
                continue;
            target.setPixel(x + px, y + py, c);
        }
}

// Takes the floating picture off the paper and, if its origin is still known, copies it back
// there. A selection lifted at 20, 30 and dragged to 50, 60 returns to 20, 30; after a resize,
// flip, turn or paste there is no origin and nothing is copied back.
void TSelectionTool::KeyDown(TPaintContext &ctx, uint16_t &key, TShiftState)
{
    if (key != VK_ESCAPE || !HasFrame(ctx))
        return;
    FrameDirty(ctx, true);
    RestoreUnder(ctx);
    // The move is undone: the picture goes back where it was taken from.
    const QPoint origin = ctx.FrameOrigin;
    if (origin.x() >= 0 && origin.y() >= 0 && ctx.FrameImage.Exists && ctx.Paper) {
        BitBlt(ctx.Paper->Picture, origin.x(), origin.y(), ctx.ShapeWidth, ctx.ShapeHeight, ctx.FrameImage.Bitmap, 1, 1,
               SRCCOPY);
        AddPaintDirtyRect(ctx, QRect(origin, QSize(ctx.ShapeWidth, ctx.ShapeHeight)), false, true);
    }
    // The frame is dropped last, because the steps above still read its size and its picture.
    DropFrame(ctx);
    ctx.FrameOrigin = {-1, -1};
    if (ctx.Tracking) {
        BroadcastPaperChanged(ctx, 1);
        Cancel(ctx);
    } else {
        ShowIdleHint(ctx);
    }
    if (ctx.OnCursorRefresh)
        ctx.OnCursorRefresh();
}

void TSelectionTool::Copy(TPaintContext &ctx, TBusWindow *)
{
    if (!CanCopy(ctx))
        return;
    // The rectangle starts at 1, 1 to leave the margin out. Transparent is not consulted, so
    // background-coloured pixels are copied like the others.
    PutPictureOnClipboard(StandardColorImage(ctx.FrameImage.Bitmap, QRect(1, 1, ctx.ShapeWidth, ctx.ShapeHeight)));
}

void TSelectionTool::Paste(TPaintContext &ctx, TBusWindow *)
{
    if (!ctx.Paper)
        return;
    std::optional<TRaster> picture = PictureFromClipboard(ctx.Paper->Picture.width(), ctx.Paper->Picture.height());
    if (!picture)
        return;
    // A clip left from the item grid would cut off a pasted picture that reaches beyond one item.
    ctx.PaperDC.Clip.reset();
    // The frame there before is dropped; its content stays in the picture.
    if (HasFrame(ctx))
        DropFrame(ctx);
    const int w = picture->width(), h = picture->height();
    CreateScratchBitmap(w + 1, h + 1, ctx.FrameImage);
    if (!ctx.FrameImage.Exists)
        return;
    BitBlt(ctx.FrameImage.Bitmap, 1, 1, w, h, *picture, 0, 0, SRCCOPY);
    // The picture lands at the paper pixel in the view's top left corner: a scroll of 130 at zoom
    // 4 gives column 32.
    const QPoint topLeft(ctx.ScrollX / ctx.Zoom, ctx.ScrollY / ctx.Zoom);
    // The false goes with content that was not cut out of the paper; SelectRect, which does lift
    // its content from there, passes true.
    if (!TakeFrame(ctx, topLeft, false, {w, h})) {
        DropFrame(ctx);
        return;
    }
    DrawFrame(ctx.Paper->Picture, ctx.ShapeLeft, ctx.ShapeTop, ctx);
    FrameDirty(ctx, true);
    ctx.FrameOrigin = {-1, -1};
    ShowIdleHint(ctx);
}

void TSelectionTool::Delete(TPaintContext &ctx) { DeleteFrame(ctx); }

bool TSelectionTool::CanCopy(TPaintContext &ctx) { return HasFrame(ctx) && ctx.FrameImage.Exists; }

bool TSelectionTool::CanPaste(TPaintContext &) { return ClipboardHasPicture() || ClipboardHasItem(); }

void TSelectionTool::FlipSelection(TPaintContext &ctx, bool horizontal, bool vertical)
{
    if (!HasFrame(ctx) || !ctx.FrameImage.Exists || !ctx.Paper || (!horizontal && !vertical))
        return;
    ctx.FrameOrigin = {-1, -1};
    // The mirror reads from a copy, since writing into the bitmap being read would overwrite
    // pixels not yet moved. With a width of 4, column 1 goes to 4 and column 2 to 3; both flags
    // together make a half turn.
    const TRaster old = ctx.FrameImage.Bitmap;
    const int w = ctx.ShapeWidth, h = ctx.ShapeHeight;
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x)
            ctx.FrameImage.Bitmap.setPixel(horizontal ? w + 1 - x : x, vertical ? h + 1 - y : y, old.pixel(x, y));
    // Keyed pixels let the old picture show through, so it goes first.
    if (Transparent)
        RestoreUnder(ctx);
    DrawFrame(ctx.Paper->Picture, ctx.ShapeLeft, ctx.ShapeTop, ctx);
    FrameDirty(ctx, true);
}

// Turns the frame by a quarter about its top left corner: ShapeLeft and ShapeTop stay, width and
// height change places.
void TSelectionTool::RotateSelection(TPaintContext &ctx, bool clockwise)
{
    if (!HasFrame(ctx) || !ctx.FrameImage.Exists || !ctx.Paper)
        return;
    // This must come before the size changes, while the shape fields still describe the area the
    // old picture covers.
    RestoreUnder(ctx);
    FrameDirty(ctx, true);
    ctx.FrameOrigin = {-1, -1};
    const int w = ctx.ShapeWidth, h = ctx.ShapeHeight;
    TScratchBitmap turned;
    CreateScratchBitmap(h + 1, w + 1, turned);
    if (!turned.Exists) {
        DropFrame(ctx);
        return;
    }
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) {
            // For a frame 3 wide and 2 high, the pixel at 1, 1 goes to 2, 1 clockwise, the top
            // right of the new 2 by 3 picture, and to 1, 3 the other way, its bottom left.
            const QRgb c = ctx.FrameImage.Bitmap.pixel(x, y);
            if (clockwise)
                turned.Bitmap.setPixel(h + 1 - y, x, c);
            else
                turned.Bitmap.setPixel(y, w + 1 - x, c);
        }
    ctx.FrameImage = std::move(turned);
    ctx.ShapeWidth = h;
    ctx.ShapeHeight = w;
    // The turned frame covers other paper than before, so what lies under it is saved again.
    // Drawing first would put the frame itself into the saved picture.
    SaveUnder(ctx);
    if (!ctx.UnderFrame.Exists) {
        DropFrame(ctx);
        return;
    }
    DrawFrame(ctx.Paper->Picture, ctx.ShapeLeft, ctx.ShapeTop, ctx);
    FrameDirty(ctx, true);
}

void TSelectionTool::SelectRect(TPaintContext &ctx, const QRect &rect)
{
    if (!ctx.Paper)
        return;
    // With the item grid on, the canvas has clipped the paper to the item: that is the limit.
    QRect limit = ctx.Paper->Picture.rect();
    if (ctx.PaperDC.Clip)
        limit = limit.intersected(*ctx.PaperDC.Clip);
    // The clip is read into the limit above before it is cleared here; the other order would lose
    // the item's bounds.
    ctx.PaperDC.Clip.reset();
    if (OutsideRegion)
        RestoreUnderOutside(ctx);
    if (HasFrame(ctx))
        DropFrame(ctx);
    // A rectangle wholly outside the limit leaves no selection at all, as the earlier frame has
    // already been dropped.
    const QRect r = rect.intersected(limit);
    if (!r.isEmpty()) {
        ctx.ShapeLeft = r.left();
        ctx.ShapeTop = r.top();
        ctx.ShapeWidth = r.width();
        ctx.ShapeHeight = r.height();
        if (GrabFrame(ctx) && TakeFrame(ctx, r.topLeft(), true, r.size())) {
            // Remembered for Escape, which copies the picture back to this point.
            ctx.FrameOrigin = r.topLeft();
            FrameDirty(ctx, false);
        } else {
            DropFrame(ctx);
        }
    }
    ShowIdleHint(ctx);
}

void TSelectionTool::SetFrameTransparent(TPaintContext &ctx, bool transparent)
{
    Transparent = transparent;
    if (!HasFrame(ctx) || !ctx.Paper)
        return;
    // Pixels of the background colour drawn while the frame was opaque would stay on the paper, so
    // they are removed first. Going back to opaque overwrites every pixel of the frame and needs
    // no such step.
    if (transparent)
        RestoreUnder(ctx);
    DrawFrame(ctx.Paper->Picture, ctx.ShapeLeft, ctx.ShapeTop, ctx);
    FrameDirty(ctx, true);
}

} // namespace tamrie
