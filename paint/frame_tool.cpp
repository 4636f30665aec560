// The rules both floating frames share: taking hold of the frame, moving, stamping and
// resizing it, dropping it, and keeping the paper right when it changes under the frame.
#include "paint/frame_tools.h"

#include "paint/paint_canvas.h"
#include "platform/raster_ops.h"

#include <algorithm>
#include <cstdlib>

namespace tamrie {

bool TFrameTool::HasFrame(const TPaintContext &ctx) const
{
    // While a rubber band is dragged the size is held at zero, so no frame counts as present until
    // the release has taken one.
    return ctx.UnderFrame.Exists && ctx.ShapeWidth > 0 && ctx.ShapeHeight > 0;
}

QRect TFrameTool::FrameRect(const TPaintContext &ctx) const
{
    return QRect(ctx.ShapeLeft, ctx.ShapeTop, ctx.ShapeWidth, ctx.ShapeHeight);
}

void TFrameTool::PrepareClipRegion(TPaintContext &ctx)
{
    OutsideRegion.reset();
    // A clip box that covers the whole picture leaves nothing outside to put back, so
    // OutsideRegion stays empty and RestoreUnderOutside does nothing.
    if (ctx.Paper && ctx.PaperDC.Clip && !ctx.PaperDC.Clip->contains(ctx.Paper->Picture.rect()))
        OutsideRegion = *ctx.PaperDC.Clip;
    // Frames are never clipped to the item.
    ctx.PaperDC.Clip.reset();
}

void TFrameTool::RestoreUnder(TPaintContext &ctx)
{
    if (!ctx.Paper || !ctx.UnderFrame.Exists)
        return;
    // The position and size must still be those UnderFrame was saved with, so this has to run
    // before any Shape field changes.
    BitBlt(ctx.Paper->Picture, ctx.ShapeLeft, ctx.ShapeTop, ctx.ShapeWidth, ctx.ShapeHeight, ctx.UnderFrame.Bitmap, 0,
           0, SRCCOPY);
}

void TFrameTool::RestoreUnderOutside(TPaintContext &ctx)
{
    if (!ctx.Paper || !ctx.UnderFrame.Exists || !OutsideRegion)
        return;
    const QRect inside = *OutsideRegion;
    for (int y = 0; y < ctx.ShapeHeight; ++y)
        for (int x = 0; x < ctx.ShapeWidth; ++x) {
            const int px = ctx.ShapeLeft + x, py = ctx.ShapeTop + y;
            if (!inside.contains(px, py))
                ctx.Paper->Picture.setPixel(px, py, ctx.UnderFrame.Bitmap.pixel(x, y));
        }
}

void TFrameTool::SaveUnder(TPaintContext &ctx)
{
    // Call this after the Shape fields hold the new place and before DrawFrame paints there;
    // otherwise the frame's own content would be saved as the picture beneath it.
    CreateScratchBitmap(ctx.ShapeWidth, ctx.ShapeHeight, ctx.UnderFrame);
    if (ctx.Paper && ctx.UnderFrame.Exists)
        BitBlt(ctx.UnderFrame.Bitmap, 0, 0, ctx.ShapeWidth, ctx.ShapeHeight, ctx.Paper->Picture, ctx.ShapeLeft,
               ctx.ShapeTop, SRCCOPY);
}

void TFrameTool::FrameDirty(TPaintContext &ctx, bool modified)
{
    if (ctx.ShapeWidth > 0 && ctx.ShapeHeight > 0)
        AddPaintDirtyRect(ctx, FrameRect(ctx), false, modified);
}

// Ends the frame without touching the paper's pixels. The dirty area is reported first because it
// is computed from the size that is zeroed further down.
void TFrameTool::DropFrame(TPaintContext &ctx)
{
    // The dotted outline goes with the next repaint; the content stays in the picture.
    FrameDirty(ctx, false);
    FreeScratchBitmap(ctx.UnderFrame);
    FreeFrame(ctx);
    ctx.ShapeWidth = 0;
    ctx.ShapeHeight = 0;
    EdgeFlags = 0;
}

void TFrameTool::DeleteFrame(TPaintContext &ctx)
{
    if (!HasFrame(ctx))
        return;
    // The picture goes back before DropFrame, which frees the bitmap it comes from.
    RestoreUnder(ctx);
    FrameDirty(ctx, true);
    DropFrame(ctx);
}

void TFrameTool::ShowIdleHint(TPaintContext &ctx) { ShowToolHint(ctx, HintRecord(ctx).IdleHint); }

// Works in zoomed pixels. With ShapeLeft 10, ShapeWidth 5 and zoom 4 the sides lie at 40 and 60:
// 36 to 44 takes the left edge, 56 to 63 the right, and 45 to 55 neither. A result of 0 means the
// inside when hit is true and a miss when it is false. On a frame so small that both margins
// overlap, left wins over right and top over bottom.
int TFrameTool::EdgesAt(const TPaintContext &ctx, int zx, int zy, int zoom, bool &hit) const
{
    const int l = ctx.ShapeLeft * zoom, t = ctx.ShapeTop * zoom;
    const int r = l + ctx.ShapeWidth * zoom, b = t + ctx.ShapeHeight * zoom;
    hit = zx >= l - FrameGrabMargin && zx < r + FrameGrabMargin && zy >= t - FrameGrabMargin &&
          zy < b + FrameGrabMargin;
    if (!hit)
        return 0;
    int flags = 0;
    if (std::abs(zx - l) <= FrameGrabMargin)
        flags |= EdgeLeft;
    else if (std::abs(zx - r) <= FrameGrabMargin)
        flags |= EdgeRight;
    if (std::abs(zy - t) <= FrameGrabMargin)
        flags |= EdgeTop;
    else if (std::abs(zy - b) <= FrameGrabMargin)
        flags |= EdgeBottom;
    return flags;
}

bool TFrameTool::HitTestFrame(TPaintContext &ctx, int x, int y)
{
    // FixedSize stays true only when the press took hold of the frame; the move and release
    // handlers rely on it to tell a held frame from a press elsewhere.
    ctx.FixedSize = HasFrame(ctx);
    EdgeFlags = 0;
    if (!ctx.FixedSize)
        return false;
    bool hit = false;
    // The edges are tested with the zoomed mouse position, so the grab margin keeps its screen
    // size at every zoom, while x and y are paper pixels.
    const int flags = EdgesAt(ctx, ctx.MouseX, ctx.MouseY, ctx.Zoom, hit);
    if (!hit) {
        ctx.FixedSize = false;
        return false;
    }
    EdgeFlags = static_cast<uint8_t>(flags);
    GrabX = x - ctx.ShapeLeft;
    GrabY = y - ctx.ShapeTop;
    if (EdgeFlags) {
        // The frame becomes the rubber band, its edges follow the mouse.
        StartX = ctx.ShapeLeft;
        StartY = ctx.ShapeTop;
        EndX = ctx.ShapeLeft + ctx.ShapeWidth;
        EndY = ctx.ShapeTop + ctx.ShapeHeight;
        DrawBand(ctx);
    } else {
        // The grab offset was just taken from this same point, so the frame is redrawn where it
        // stands and its area is not marked modified.
        MoveFrame(ctx, false, false, x, y);
    }
    return true;
}

void TFrameTool::MoveFrame(TPaintContext &ctx, bool stamp, bool restoreOutside, int x, int y)
{
    if (EdgeFlags) {
        // The band is XORed, so it is drawn once with the old corners to remove it and once with
        // the new ones to show it. The Shape fields and the paper stay as they are until
        // FinishFrameDrag.
        DrawBand(ctx);
        // A dragged edge stops one pixel short of the opposite one: with EndX 20 and the mouse at
        // 25, StartX becomes 19, so the frame never turns over or reaches zero size.
        if (EdgeFlags & EdgeLeft)
            StartX = std::min(EndX - 1, x);
        if (EdgeFlags & EdgeTop)
            StartY = std::min(EndY - 1, y);
        if (EdgeFlags & EdgeRight)
            EndX = std::max(StartX + 1, x);
        if (EdgeFlags & EdgeBottom)
            EndY = std::max(StartY + 1, y);
        DrawBand(ctx);
        return;
    }
    if (!HasFrame(ctx) || !ctx.Paper)
        return;
    // Subtracting the grab offset keeps the same spot of the frame under the mouse: held at GrabX
    // 3, a mouse at 50 puts the left side at 47.
    const QPoint to(x - GrabX, y - GrabY);
    const bool moved = to != QPoint(ctx.ShapeLeft, ctx.ShapeTop);
    if (!stamp) {
        // The old place shows again what was under the frame.
        RestoreUnder(ctx);
    } else {
        // A stamp leaves the copy where it was; the frame no longer came from anywhere.
        ctx.FrameOrigin = {-1, -1};
        // Within the item's clip box the stamped copy stays; beyond it the picture comes back.
        if (restoreOutside)
            RestoreUnderOutside(ctx);
    }
    // The old area is reported before the position changes and the new one after the drawing, so
    // both places are repainted.
    FrameDirty(ctx, stamp);
    ctx.ShapeLeft = to.x();
    ctx.ShapeTop = to.y();
    SaveUnder(ctx);
    DrawFrame(ctx.Paper->Picture, ctx.ShapeLeft, ctx.ShapeTop, ctx);
    FrameDirty(ctx, stamp || moved);
}

bool TFrameTool::FinishFrameDrag(TPaintContext &ctx, bool alternate)
{
    if (!EdgeFlags)
        return false;
    // Drawing the band a second time removes it, which has to happen even when the drag was
    // cancelled.
    DrawBand(ctx);
    EdgeFlags = 0;
    if (ctx.Cancelled || !ctx.UnderFrame.Exists || !ctx.Paper)
        return true;
    // NormaliseFrame overwrites the Shape fields with the band, so the old size is kept for
    // ResizeFrame, and RestoreUnder has to run while the old place is still known.
    const int oldWidth = ctx.ShapeWidth, oldHeight = ctx.ShapeHeight;
    // The alternate button leaves the first picture where it was and makes a resized copy.
    if (!alternate)
        RestoreUnder(ctx);
    FrameDirty(ctx, true);
    NormaliseFrame(ctx, false);
    CreateScratchBitmap(ctx.ShapeWidth, ctx.ShapeHeight, ctx.UnderFrame);
    if (ctx.UnderFrame.Exists && ResizeFrame(ctx, oldWidth, oldHeight)) {
        SaveUnder(ctx);
        DrawFrame(ctx.Paper->Picture, ctx.ShapeLeft, ctx.ShapeTop, ctx);
        FrameDirty(ctx, true);
    } else {
        // Without a bitmap or resized content the frame ends here; the zero size makes HasFrame
        // false.
        FreeFrame(ctx);
        FreeScratchBitmap(ctx.UnderFrame);
        ctx.ShapeWidth = 0;
        ctx.ShapeHeight = 0;
    }
    return true;
}

// Turns the band into a frame whichever way it was dragged: from (50, 40) to (20, 10) gives left
// 20, top 10 and a size of 30 x 30. Negative coordinates always become 0; the right and bottom
// limits hold only with clamp, so a resized frame may reach past them. The band is rewritten in
// the sorted order as well.
void TFrameTool::NormaliseFrame(TPaintContext &ctx, bool clamp)
{
    auto hold = [&](int32_t &v, int extent) {
        v = std::max(0, v);
        // The end coordinate is exclusive, so it may equal the extent: in a picture 100 wide, 130
        // becomes 100.
        if (clamp)
            v = std::min(v, extent);
    };
    const int w = ctx.Paper ? ctx.Paper->Picture.width() : 0, h = ctx.Paper ? ctx.Paper->Picture.height() : 0;
    hold(StartX, w);
    hold(EndX, w);
    hold(StartY, h);
    hold(EndY, h);
    ctx.ShapeWidth = std::abs(EndX - StartX);
    ctx.ShapeHeight = std::abs(EndY - StartY);
    ctx.ShapeLeft = std::min(StartX, EndX);
    ctx.ShapeTop = std::min(StartY, EndY);
    StartX = ctx.ShapeLeft;
    StartY = ctx.ShapeTop;
    EndX = ctx.ShapeLeft + ctx.ShapeWidth;
    EndY = ctx.ShapeTop + ctx.ShapeHeight;
}

bool TFrameTool::TakeFrame(TPaintContext &ctx, QPoint position, bool cut, QSize size)
{
    StartX = position.x();
    StartY = position.y();
    EndX = position.x() + size.width();
    EndY = position.y() + size.height();
    ctx.ShapeLeft = position.x();
    ctx.ShapeTop = position.y();
    ctx.ShapeWidth = std::max(0, size.width());
    ctx.ShapeHeight = std::max(0, size.height());
    FreeScratchBitmap(ctx.UnderFrame);
    // An empty size leaves the tool without a frame, as the old UnderFrame has already been freed.
    if (size.isEmpty())
        return false;
    if (cut) {
        CreateScratchBitmap(size.width(), size.height(), ctx.UnderFrame);
        // Filling UnderFrame with the background colour is what cuts the content out: the paper
        // itself changes only when the frame first moves away and this fill is put back in its
        // place.
        ctx.UnderFrame.Bitmap.fill(NearestPalettePixel(ColorWordToPixel(ctx.BackColor)));
        ctx.Modified = true;
    } else {
        SaveUnder(ctx);
    }
    return ctx.UnderFrame.Exists;
}

// During a drag the frame counts only if the drag holds it, which FixedSize tells.
uint8_t TFrameTool::GetState(TPaintContext &ctx) { return HasFrame(ctx) && (!ctx.Tracking || ctx.FixedSize) ? 1 : 0; }

void TFrameTool::AdjustHint(TPaintContext &ctx, int32_t &hint)
{
    // Dragging an edge resizes rather than moves.
    if (ctx.Tracking && hint == 34 && EdgeFlags)
        hint = 35;
}

bool TFrameTool::GetSize(TPaintContext &ctx, int32_t &width, int32_t &height)
{
    // While a band is dragged the size comes from its corners, since the Shape fields are not
    // updated until the release. The result is false when a size was filled in and true when there
    // is none.
    if (ctx.Tracking && (Banding || EdgeFlags)) {
        width = std::abs(EndX - StartX);
        height = std::abs(EndY - StartY);
        return false;
    }
    if (!HasFrame(ctx))
        return true;
    width = ctx.ShapeWidth;
    height = ctx.ShapeHeight;
    return false;
}

void TFrameTool::PaperChanging(TPaintContext &ctx, TPaper *newPaper)
{
    if (!HasFrame(ctx))
        return;
    ctx.FrameOrigin = {-1, -1};
    // The content leaves the old paper, so a copy of it never holds the floating frame.
    RestoreUnder(ctx);
    if (newPaper) {
        // SaveUnder reads from the context's paper, so the new paper is put there for that call
        // and the old one is set back afterwards.
        TPaper *old = ctx.Paper;
        ctx.Paper = newPaper;
        SaveUnder(ctx);
        DrawFrame(newPaper->Picture, ctx.ShapeLeft, ctx.ShapeTop, ctx);
        ctx.Paper = old;
    }
}

void TFrameTool::Cancel(TPaintContext &ctx)
{
    if (ctx.Cancelled)
        return;
    // A frame being moved goes on: the other button stamps copies of it instead.
    if (HasFrame(ctx) && ctx.FixedSize && EdgeFlags == 0)
        return;
    // The flag is set before CancelMode, so a further Cancel reached from there would return at
    // once.
    ctx.Cancelled = true;
    if (ctx.CanvasWindow)
        ctx.CanvasWindow->CancelMode();
}

void TFrameTool::DrawOverlay(TRasterDC &dc, int scrollX, int scrollY, TPaintContext &ctx, int zoom)
{
    if (!HasFrame(ctx))
        return;
    int l = (ctx.ShapeLeft - scrollX) * zoom, t = (ctx.ShapeTop - scrollY) * zoom;
    int r = l + ctx.ShapeWidth * zoom, b = t + ctx.ShapeHeight * zoom;
    // From zoom 3 up the outline moves one pixel inwards: sides at 40 and 60 become 41 and 59, and
    // as the right side is exclusive the last column drawn is 58.
    if (zoom > 2) {
        ++l;
        ++t;
        --r;
        --b;
    }
    if (r <= l || b <= t)
        return;
    // With a black pen this raster operation inverts the destination, so a pixel plotted twice
    // would show no dot. That is why the side loops skip the corner rows and a frame one pixel
    // high or wide draws its single line once.
    dc.Pen = TPen{MakePixel(0, 0, 0), 1, TPenStyle::Solid};
    dc.Rop2 = R2_NOTXORPEN;
    // A dotted outline: every other pixel of the border inverted, each pixel once.
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            dc.PlotWithPen(x, y);
    };
    for (int x = l; x < r; ++x) {
        dot(x, t);
        if (b - 1 > t)
            dot(x, b - 1);
    }
    for (int y = t + 1; y < b - 1; ++y) {
        dot(l, y);
        if (r - 1 > l)
            dot(r - 1, y);
    }
}

QPoint TFrameTool::TrackCursor(TRasterDC *, TPaintContext &, int, int newX, int newY, int, int) { return {newX, newY}; }

// UnderFrame is released without being put back, so content already painted into the paper stays
// there.
void TFrameTool::Deactivate(TPaintContext &ctx)
{
    OutsideRegion.reset();
    FreeScratchBitmap(ctx.UnderFrame);
    FreeFrame(ctx);
    Banding = false;
    EdgeFlags = 0;
}

bool TFrameTool::Activate(TPaintContext &ctx)
{
    const bool fresh = TPaintTool::Activate(ctx);
    // The frame state is cleared only when the base reports a fresh activation; otherwise an
    // existing frame is kept.
    if (fresh) {
        FreeScratchBitmap(ctx.UnderFrame);
        ctx.FrameOrigin = {-1, -1};
        ctx.ShapeWidth = 0;
        ctx.ShapeHeight = 0;
        ctx.FixedSize = false;
        Banding = false;
        EdgeFlags = 0;
    }
    return fresh;
}

int16_t TFrameTool::GetCursor(int x, int y, TPaintContext &ctx, int zoom)
{
    if (!HasFrame(ctx))
        return Cursor;
    bool hit = false;
    const int flags = EdgesAt(ctx, x, y, zoom, hit);
    if (!hit)
        return Cursor;
    // Opposite corners share a diagonal cursor, and no edge at all means the inside, which moves
    // the frame.
    switch (flags) {
    case EdgeLeft | EdgeTop:
    case EdgeRight | EdgeBottom: return NWSECursor;
    case EdgeRight | EdgeTop:
    case EdgeLeft | EdgeBottom: return NESWCursor;
    case EdgeLeft:
    case EdgeRight: return WECursor;
    case EdgeTop:
    case EdgeBottom: return NSCursor;
    default: return MoveCursor;
    }
}

// ---- Mouse ----

void TFrameTool::LeftDown(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState)
{
    RightPressed = false;
    // The clipping is lifted before the hit test, because a hit inside the frame already redraws
    // it on the paper.
    PrepareClipRegion(ctx);
    if (HitTestFrame(ctx, x, y))
        return;
    // Asked before the old frame is dropped, so a refusal leaves that frame in place.
    if (!BeginNewFrame(ctx, {x, y}))
        return;
    // The old frame is dropped: its content stays in the picture.
    if (HasFrame(ctx))
        DropFrame(ctx);
    ctx.FixedSize = false;
    ctx.ShapeWidth = 0;
    ctx.ShapeHeight = 0;
    ctx.ShapeLeft = x;
    ctx.ShapeTop = y;
    ctx.FrameOrigin = {-1, -1};
    Banding = true;
    StartBand(ctx, x, y);
}

void TFrameTool::LeftMove(TPaintContext &ctx, TShiftState shift, int x, int y)
{
    if (Banding) {
        MoveBand(ctx, x, y);
        return;
    }
    if (!ctx.FixedSize)
        return;
    // With the other button held every step leaves a copy behind.
    const bool alternate = (shift & ssRight) != 0;
    MoveFrame(ctx, alternate, alternate, x, y);
}

void TFrameTool::LeftUp(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState)
{
    OutsideRegion.reset();
    if (ctx.FixedSize) {
        FinishFrameDrag(ctx, false);
        return;
    }
    if (!Banding)
        return;
    Banding = false;
    FinishBand(ctx, x, y);
    // The previous frame was already dropped at the press, so a cancelled band leaves no frame at
    // all.
    if (ctx.Cancelled) {
        ctx.ShapeWidth = 0;
        ctx.ShapeHeight = 0;
        return;
    }
    FreeFrame(ctx);
    FreeScratchBitmap(ctx.UnderFrame);
    // Clamping keeps a new frame within the picture; a band without width or height gives no frame
    // and ends in the branch that frees everything.
    NormaliseFrame(ctx, true);
    ctx.FixedSize = ctx.ShapeWidth > 0 && ctx.ShapeHeight > 0;
    // The content is grabbed first, and TakeFrame prepares what lies beneath only if that
    // succeeded. The origin is recorded last, for a frame that really exists.
    if (ctx.FixedSize && GrabFrame(ctx) &&
        TakeFrame(ctx, {ctx.ShapeLeft, ctx.ShapeTop}, CutMode, {ctx.ShapeWidth, ctx.ShapeHeight})) {
        ctx.FrameOrigin = {ctx.ShapeLeft, ctx.ShapeTop};
        FrameDirty(ctx, false);
    } else {
        FreeFrame(ctx);
        FreeScratchBitmap(ctx.UnderFrame);
        ctx.ShapeWidth = 0;
        ctx.ShapeHeight = 0;
    }
}

void TFrameTool::RightDown(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState)
{
    RightPressed = true;
    PrepareClipRegion(ctx);
    if (HitTestFrame(ctx, x, y))
        return;
    // With the frame gone, Cancel cannot take its early exit for a frame being moved, so the press
    // ends after the popup.
    if (HasFrame(ctx))
        DropFrame(ctx);
    ShowFramePopup(ctx, {x, y});
    Cancel(ctx);
}

void TFrameTool::RightMove(TPaintContext &ctx, TShiftState, int x, int y)
{
    if (!ctx.FixedSize)
        return;
    // The first step leaves the picture in place: a drag with this button moves a copy.
    MoveFrame(ctx, RightPressed, false, x, y);
    // Only the first step stamps. Later steps put back what was under the frame, so the drag
    // leaves one copy at the starting place instead of a trail.
    RightPressed = false;
}

void TFrameTool::RightUp(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState)
{
    OutsideRegion.reset();
    if (!HasFrame(ctx))
        return;
    // Passing true keeps the original picture beside the resized copy. If no edge was held this
    // does nothing.
    FinishFrameDrag(ctx, true);
    // RightPressed is still set only if the mouse never moved, so a plain click on the frame opens
    // the popup and a drag does not.
    if (RightPressed && !ctx.Cancelled)
        ShowFramePopup(ctx, {x, y});
}

} // namespace tamrie
