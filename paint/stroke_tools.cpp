// Pixels, fill, freehand and rays: the tools that paint as the mouse goes.
#include "paint/drawing_tools.h"

namespace tamrie {

void TPixelsTool::LeftMove(TPaintContext &ctx, TShiftState, int x, int y)
{
    if (!ctx.Paper)
        return;
    // Points are not joined: a quick drag leaves gaps, as a child's dotting should.
    PaperDC(ctx).SetPixel(x, y, ctx.ForeColor);
    AddPaintDirtyRect(ctx, QRect(x, y, 1, 1), false, true);
}

// Press and move do nothing: the fill waits for the release, so a press cancelled before then
// leaves the picture untouched.
void TFillTool::LeftDown(TPaintContext &, TMouseButton, int, int, TShiftState) {}

void TFillTool::LeftMove(TPaintContext &, TShiftState, int, int) {}

void TFillTool::LeftUp(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState)
{
    if (ctx.Cancelled || !ctx.Paper)
        return;
    TRasterDC &dc = PaperDC(ctx);
    dc.Brush = SelectToolBrush(ctx, ctx.ForeColor);
    // The colour under the point decides what is filled: the connected area of that same colour.
    // An invalid colour word means there is no pixel to start from.
    const TColorWord surface = dc.GetPixel(x, y);
    if (surface != kInvalidColorWord)
        dc.FloodFill(x, y, surface, TFloodKind::Surface);
    // How far the fill ran is not known here, so the whole paper is marked.
    AddPaintDirtyRect(ctx, ctx.Paper->Picture.rect(), false, true);
}

void TFreehandTool::LeftDown(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState shift)
{
    TRasterDC &dc = PaperDC(ctx);
    dc.Pen = SelectToolPen(ctx, ctx.ForeColor);
    dc.Rop2 = R2_COPYPEN;
    dc.MoveTo(x, y);
    StartX = x;
    StartY = y;
    // Moving to the press point itself makes a plain click leave a dot.
    LeftMove(ctx, shift, x, y);
}

void TFreehandTool::LeftMove(TPaintContext &ctx, TShiftState, int x, int y)
{
    if (!ctx.Paper)
        return;
    TRasterDC &dc = PaperDC(ctx);
    dc.LineTo(x, y);
    // A line leaves out its end pixel; the stroke must not.
    dc.SetPixel(x, y, ctx.ForeColor);
    AddPaintDirtyRect(ctx, PenCorrectedRect(ctx, StartX, StartY, x, y), true, true);
    // The end of this segment becomes the start of the next, so the dirty rectangle covers just
    // the newest piece.
    StartX = x;
    StartY = y;
}

void TRaysTool::LeftDown(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState shift)
{
    TRasterDC &dc = PaperDC(ctx);
    dc.Pen = SelectToolPen(ctx, ctx.ForeColor);
    dc.Rop2 = R2_COPYPEN;
    StartX = x;
    StartY = y;
    LeftMove(ctx, shift, x, y);
}

void TRaysTool::LeftMove(TPaintContext &ctx, TShiftState, int x, int y)
{
    if (!ctx.Paper)
        return;
    TRasterDC &dc = PaperDC(ctx);
    // The start stays at the press point for the whole drag, so the rays fan out from it, unlike
    // the freehand stroke, which moves its start along.
    dc.MoveTo(StartX, StartY);
    dc.LineTo(x, y);
    dc.SetPixel(x, y, ctx.ForeColor);
    AddPaintDirtyRect(ctx, PenCorrectedRect(ctx, StartX, StartY, x, y), true, true);
}

} // namespace tamrie
