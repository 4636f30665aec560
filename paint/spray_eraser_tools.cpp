// The sprays and erasers: a first drag sets their size, then they paint with it.
#include "core/fixed_trig.h"
#include "paint/drawing_tools.h"

namespace tamrie {

void TSprayTool::LeftDown(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState shift)
{
    ctx.FixedSize = ctx.ShapeWidth != 0 && ctx.ShapeHeight != 0;
    if (ctx.FixedSize)
        LeftMove(ctx, shift, x, y);
    else
        StartBand(ctx, x, y);
}

void TSprayTool::LeftMove(TPaintContext &ctx, TShiftState, int x, int y)
{
    if (!ctx.FixedSize) {
        MoveBand(ctx, x, y);
        return;
    }
    if (!ctx.Paper)
        return;
    const int w = ctx.ShapeWidth, h = ctx.ShapeHeight;
    const QRect area(x - w / 2, y - h / 2, w, h);
    AddPaintDirtyRect(ctx, area, false, true);
    TRasterDC &dc = PaperDC(ctx);
    for (int i = 0; i < ctx.SprayDensity; ++i) {
        int px, py;
        if (Kind == TShapeKind::Rectangle) {
            px = area.left() + PaintRandom(ctx, w);
            py = area.top() + PaintRandom(ctx, h);
        } else {
            // A radius drawn so that the points fill the disc evenly, and an angle.
            const int high = PaintRandom(ctx, 512);
            const int u = (high << 9) | PaintRandom(ctx, 512);
            const int a = PaintRandom(ctx, FixedFullTurn);
            const int q = SprayRadius(u);
            px = x + FixedShiftDown(FixedCos(a) * FixedShiftDown((w / 2) * q));
            py = y + FixedShiftDown(FixedSin(a) * FixedShiftDown((h / 2) * q));
        }
        dc.SetPixel(px, py, ctx.ForeColor);
    }
}

void TSprayTool::LeftUp(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState)
{
    if (!ctx.FixedSize)
        FinishBand(ctx, x, y);
}

int32_t TSprayTool::RepeatInterval(TPaintContext &ctx) { return ctx.FixedSize ? SprayRepeatInterval : -1; }

QRect TEraserTool::AreaAt(const TPaintContext &ctx, int x, int y) const
{
    const int w = ctx.ShapeWidth, h = ctx.ShapeHeight;
    return QRect(x - w / 2, y - h / 2, w, h);
}

void TEraserTool::EraseOutline(TPaintContext &ctx)
{
    if (TRasterDC *dc = GetCanvasDC(ctx))
        DrawOverlay(*dc, 0, 0, ctx, ctx.Zoom);
}

void TEraserTool::LeftDown(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState shift)
{
    if (EraserKind != TEraserKind::Color) {
        TRasterDC &dc = PaperDC(ctx);
        dc.Brush = SelectToolBrush(ctx, ctx.BackColor);
        dc.Pen = TPen{MakePixel(0, 0, 0), 1, TPenStyle::Clear};
    }
    EraserX = x;
    EraserY = y;
    ctx.FixedSize = ctx.ShapeWidth != 0 && ctx.ShapeHeight != 0;
    if (ctx.FixedSize) {
        LeftMove(ctx, shift, x, y);
        EraseOutline(ctx); // drawn: XOR shows what is not there and takes away what is
    } else {
        StartBand(ctx, x, y);
    }
}

void TEraserTool::LeftMove(TPaintContext &ctx, TShiftState, int x, int y)
{
    if (!ctx.FixedSize) {
        MoveBand(ctx, x, y);
        return;
    }
    if (x != EraserX || y != EraserY) {
        EraseOutline(ctx);
        EraserX = x;
        EraserY = y;
    }
    const QRect area = AreaAt(ctx, x, y);
    AddPaintDirtyRect(ctx, area, false, true);
    // The outline is shown again by the repaint, also where it crosses out of the item the
    // drag keeps to.
    AddSweepRect(ctx, area);
    if (!ctx.Paper)
        return;
    TRasterDC &dc = PaperDC(ctx);
    switch (EraserKind) {
    case TEraserKind::Color:
        dc.ReplaceColor(area, ctx.ForeColor, ctx.BackColor);
        break;
    case TEraserKind::Rectangle:
        dc.FillRect(area);
        break;
    case TEraserKind::Round:
        dc.Ellipse(area.left(), area.top(), area.left() + area.width() + 1, area.top() + area.height() + 1);
        break;
    }
}

void TEraserTool::LeftUp(TPaintContext &ctx, TMouseButton, int x, int y, TShiftState)
{
    if (!ctx.FixedSize) {
        FinishBand(ctx, x, y);
        return;
    }
    if (ctx.Cancelled) {
        // A cancelled eraser draws no overlay any more, so its outline is taken away by a
        // repaint of where it was.
        AddSweepRect(ctx, AreaAt(ctx, EraserX, EraserY));
        return;
    }
    EraseOutline(ctx);
}

void TEraserTool::DrawOverlay(TRasterDC &dc, int scrollX, int scrollY, TPaintContext &ctx, int zoom)
{
    // While the first drag defines the size, the size fields hold the press point: there is
    // no eraser to show yet.
    if (!ctx.Tracking || ctx.Cancelled || !ctx.FixedSize)
        return;
    dc.Pen = TPen{MakePixel(255, 255, 255), 1, TPenStyle::Solid};
    dc.Brush = TBrush::null();
    dc.Rop2 = R2_XORPEN;
    const int w = ctx.ShapeWidth, h = ctx.ShapeHeight;
    const int x1 = EraserX - w / 2 - scrollX, y1 = EraserY - h / 2 - scrollY;
    DrawShapeFrom(dc, ctx, x1, y1, x1 + w, y1 + h, zoom);
}

} // namespace tamrie
