// The rubber band and remembered size of the shape tools; the line, rectangle and ellipse tools.
#include "paint/drawing_tools.h"

#include <algorithm>
#include <cstdlib>

namespace tamrie {

void TShapeTool::DrawShapeFrom(TRasterDC &dc, TPaintContext &, int x1, int y1, int x2, int y2, int s)
{
    switch (Kind) {
    case TShapeKind::Line: {
        const int d = s / 2;
        dc.MoveTo(d + s * x1, d + s * y1);
        dc.LineTo(d + s * x2, d + s * y2);
        // The end pixel belongs to the line. On the paper it takes the foreground; in a band
        // on the screen it is inverted with the rest, so the band leaves nothing behind.
        dc.PlotWithPen(d + s * x2, d + s * y2);
        break;
    }
    case TShapeKind::Rectangle: {
        int l = std::min(s * x1, s * x2), t = std::min(s * y1, s * y2);
        int r = std::max(s * x1, s * x2), b = std::max(s * y1, s * y2);
        if (s > 2) {
            // Zoomed, the outline keeps one screen pixel inside the paper pixels it marks.
            ++l;
            ++t;
            --r;
            --b;
            // A band with no extent yet shows nothing (shrunk, it would turn inside out).
            if (r <= l || b <= t)
                break;
        }
        dc.Rectangle(l, t, r, b);
        break;
    }
    case TShapeKind::Ellipse:
        dc.Ellipse(s * x1, s * y1, s * x2, s * y2);
        break;
    }
}

uint8_t TShapeTool::GetState(TPaintContext &ctx)
{
    if (ctx.Tracking && !ctx.Cancelled)
        return EndX != StartX && EndY != StartY ? 1 : 0;
    return ctx.ShapeWidth != 0 && ctx.ShapeHeight != 0 ? 1 : 0;
}

bool TShapeTool::GetSize(TPaintContext &ctx, int32_t &width, int32_t &height)
{
    if (ctx.Tracking) {
        width = std::abs(EndX - StartX);
        height = std::abs(EndY - StartY);
        return false;
    }
    width = ctx.ShapeWidth;
    height = ctx.ShapeHeight;
    return width == 0 || height == 0;
}

bool TShapeTool::Activate(TPaintContext &ctx)
{
    const bool fresh = TPaintTool::Activate(ctx);
    if (fresh) {
        ctx.ShapeWidth = 0;
        ctx.ShapeHeight = 0;
    }
    return fresh;
}

QPoint TShapeTool::TrackCursor(TRasterDC *dc, TPaintContext &ctx, int zoom, int newX, int newY, int oldX, int oldY)
{
    if (newX == oldX && newY == oldY)
        return {newX, newY};
    if (dc) {
        dc->Rop2 = R2_NOTXORPEN;
        dc->Pen = TPen();
        dc->Brush = TBrush::null();
        const int w = ctx.ShapeWidth, h = ctx.ShapeHeight;
        auto outline = [&](int px, int py) {
            const int x1 = CentredOutline() ? px - w / 2 : px;
            const int y1 = CentredOutline() ? py - h / 2 : py;
            DrawShapeFrom(*dc, ctx, x1, y1, x1 + w, y1 + h, zoom);
        };
        if (oldX >= 0 && oldY >= 0)
            outline(oldX, oldY);
        if (newX >= 0 && newY >= 0)
            outline(newX, newY);
    }
    return {newX, newY};
}

void TShapeTool::DrawBand(TPaintContext &ctx)
{
    TRasterDC *dc = GetCanvasDC(ctx);
    if (!dc)
        return;
    dc->Rop2 = R2_NOTXORPEN;
    dc->Pen = TPen();
    dc->Brush = TBrush::null();
    DrawShape(*dc, ctx, EndX, EndY, ctx.Zoom);
}

void TShapeTool::StartBand(TPaintContext &ctx, int x, int y)
{
    ctx.FixedSize = ctx.ShapeWidth != 0 && ctx.ShapeHeight != 0;
    ctx.Moved = false;
    StartX = x;
    StartY = y;
    EndX = x + ctx.ShapeWidth;
    EndY = y + ctx.ShapeHeight;
    // While the band is dragged the size fields hold the press point.
    ctx.ShapeWidth = x;
    ctx.ShapeHeight = y;
    DrawBand(ctx);
}

void TShapeTool::MoveBand(TPaintContext &ctx, int x, int y)
{
    // With a remembered size a small wobble of the hand still counts as a click (a stamp).
    if (!ctx.Moved && ctx.FixedSize && std::abs(x - ctx.ShapeWidth) <= ShapeClickSlack &&
        std::abs(y - ctx.ShapeHeight) <= ShapeClickSlack)
        return;
    ctx.Moved = true;
    DrawBand(ctx);
    EndX = x;
    EndY = y;
    DrawBand(ctx);
}

void TShapeTool::FinishBand(TPaintContext &ctx, int x, int y)
{
    DrawBand(ctx);
    if (ctx.Moved) {
        EndX = x;
        EndY = y;
    }
    if (ctx.Cancelled && ctx.Moved) {
        ctx.ShapeWidth = 0;
        ctx.ShapeHeight = 0;
    } else {
        ctx.ShapeWidth = std::abs(StartX - EndX);
        ctx.ShapeHeight = std::abs(StartY - EndY);
    }
}

void TShapeTool::DrawOnPaper(TPaintContext &ctx, bool filled)
{
    if (!ctx.Paper)
        return;
    TRasterDC &dc = PaperDC(ctx);
    dc.Pen = SelectToolPen(ctx, ctx.ForeColor);
    dc.Rop2 = R2_COPYPEN;
    if (Kind != TShapeKind::Line)
        dc.Brush = filled ? SelectToolBrush(ctx, ctx.BackColor) : TBrush::null();
    DrawShape(dc, ctx, EndX, EndY, 1);
    AddPaintDirtyRect(ctx, PenCorrectedRect(ctx, StartX, StartY, EndX, EndY), true, true);
}

void TLineTool::LeftDown(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState) { StartBand(ctx, x, y); }

void TLineTool::LeftMove(TPaintContext &ctx, TShiftState, int x, int y) { MoveBand(ctx, x, y); }

void TLineTool::LeftUp(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState)
{
    FinishBand(ctx, x, y);
    if (ctx.Cancelled)
        return;
    DrawOnPaper(ctx, false);
    // A line never stamps: every press starts a new one.
    ctx.ShapeWidth = 0;
    ctx.ShapeHeight = 0;
}

void TBoxTool::LeftDown(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState) { StartBand(ctx, x, y); }

void TBoxTool::LeftMove(TPaintContext &ctx, TShiftState, int x, int y) { MoveBand(ctx, x, y); }

void TBoxTool::LeftUp(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState)
{
    FinishBand(ctx, x, y);
    if (!ctx.Cancelled)
        DrawOnPaper(ctx, Filled);
}

} // namespace tamrie
