/*
 * Works on the shared paint context: sets it up and clears it, changes its colours, makes the
 * tool's pen and brush, and records what a step changed. Drawing goes to the paper through PaperDC
 * and to the screen through GetCanvasDC, whose hold on the canvas ends with ReleaseCanvasDC.
 * ResetDirty starts the record of changes, the two Add functions fill it and ClipDirtyRects cuts
 * it to the paper. Colour and paper changes go out as messages carrying the context's address.
 */
#include "paint/paint_context.h"

#include "paint/paint_canvas.h"
#include "paint/paint_messages.h"
#include "paint/paint_tool.h"
#include "paint/paint_tools.h"
#include "platform/message_bus.h"

#include <QGuiApplication>
#include <algorithm>

namespace tamrie {

void CreateScratchBitmap(int width, int height, TScratchBitmap &bitmap)
{
    // An empty size also drops a bitmap made earlier, so no old picture stays behind with Exists
    // still set.
    if (width <= 0 || height <= 0) {
        FreeScratchBitmap(bitmap);
        return;
    }
    bitmap.Bitmap.resize(width, height);
    bitmap.Exists = true;
}

void FreeScratchBitmap(TScratchBitmap &bitmap)
{
    bitmap.Bitmap = TRaster();
    bitmap.Exists = false;
}

TPaintContext &PaintContext() { return Current<TPaintContext>(); }

void InitPaintContext(TPaintContext &ctx)
{
    ctx.Tool = PaintTools().Tool(PixelsTool);
    // The setters compare first, so a context that already holds colours 15 and 0, as a new one
    // does, sends no message here.
    SetForeColor(ctx, PaletteIndexWord(15));
    SetBackColor(ctx, PaletteIndexWord(0));
    ctx.Font = TFontSpec{QStringLiteral("Arial"), 10};
    ctx.LineWidth = 0;
    ctx.SprayDensity = 30;
    ctx.CanvasWindow = nullptr;
    ctx.CanvasDC = nullptr;
    ctx.Tracking = false;
}

void DonePaintContext(TPaintContext &ctx)
{
    ctx.Pen = TPen();
    ctx.Brush = TBrush::solid(MakePixel(255, 255, 255));
    ctx.CanvasDC = nullptr;
    FreeScratchBitmap(ctx.UnderFrame);
    FreeScratchBitmap(ctx.FrameImage);
}

void SetForeColor(TPaintContext &ctx, TColorWord color)
{
    if (ctx.ForeColor == color)
        return;
    // Stored before the broadcast, so a window that reads the context while handling the message
    // finds the new colour. The 1 marks the foreground; SetBackColor sends 0.
    ctx.ForeColor = color;
    BroadcastToThreadWindows(PM_COLORCHANGED, 1, PointerParam(&ctx));
}

void SetBackColor(TPaintContext &ctx, TColorWord color)
{
    if (ctx.BackColor == color)
        return;
    ctx.BackColor = color;
    BroadcastToThreadWindows(PM_COLORCHANGED, 0, PointerParam(&ctx));
}

TPen SelectToolPen(TPaintContext &ctx, TColorWord color)
{
    ctx.Pen = TPen{ColorWordToPixel(color), ctx.LineWidth + 1, TPenStyle::Solid};
    return ctx.Pen;
}

TBrush SelectToolBrush(TPaintContext &ctx, TColorWord color)
{
    // The paper holds the palette's colours only; its drawing context maps the colour.
    ctx.Brush = TBrush::solid(ColorWordToPixel(color));
    return ctx.Brush;
}

TRasterDC &PaperDC(TPaintContext &ctx)
{
    // Aimed again on each call, so a change of ctx.Paper reaches the drawing context only with the
    // next call of PaperDC.
    ctx.PaperDC.SetTarget(ctx.Paper ? &ctx.Paper->Picture : nullptr);
    ctx.PaperDC.StandardPalette = true;
    ctx.PaperDC.Origin = {};
    return ctx.PaperDC;
}

TRasterDC *GetCanvasDC(TPaintContext &ctx)
{
    if (!ctx.CanvasWindow)
        return nullptr;
    TPaintCanvas *canvas = ctx.CanvasWindow;
    // CanvasDC doubles as the mark that the store is set up. The callback keeps the canvas of that
    // moment, so ReleaseCanvasDC must come before CanvasWindow changes, or changes would be
    // reported to the earlier canvas.
    if (!ctx.CanvasDC) {
        ctx.CanvasDCStore = TRasterDC(&canvas->Screen());
        ctx.CanvasDCStore.OnChanged = [canvas](const QRect &r) { canvas->ScreenChanged(r); };
        ctx.CanvasDC = &ctx.CanvasDCStore;
    }
    TRasterDC &dc = *ctx.CanvasDC;
    dc.SetTarget(&canvas->Screen());
    dc.Origin = {-ctx.ScrollX, -ctx.ScrollY};
    const TPaper *paper = ctx.Paper ? ctx.Paper : canvas->Paper();
    const int w = paper ? paper->Picture.width() : 0, h = paper ? paper->Picture.height() : 0;
    // The clip is in screen pixels: a paper 100 wide at zoom 4, scrolled by 40, covers x from -40
    // to 359. Without a paper it is empty and nothing is drawn.
    dc.Clip = QRect(0, 0, w * ctx.Zoom, h * ctx.Zoom).translated(dc.Origin);
    return &dc;
}

void ReleaseCanvasDC(TPaintContext &ctx)
{
    ctx.PaperDC.Pen = TPen();
    ctx.PaperDC.Brush = TBrush::solid(MakePixel(255, 255, 255));
    ctx.PaperDC.Rop2 = R2_COPYPEN;
    // The paper's pen, brush and Rop2 are reset in any case, but the window is forgotten only if
    // its drawing context had been taken.
    if (ctx.CanvasWindow && ctx.CanvasDC) {
        ctx.CanvasDC = nullptr;
        ctx.CanvasWindow = nullptr;
    }
}

void ResetDirty(TPaintContext &ctx)
{
    ctx.DirtyCount = 0;
    ctx.SweepRect = QRect();
    ctx.Modified = false;
}

void AddPaintDirtyRect(TPaintContext &ctx, const QRect &rect, bool grow, bool modified)
{
    ctx.Modified = ctx.Modified || modified;
    QRect r = rect;
    if (grow && ctx.LineWidth > 0) {
        // Half of LineWidth, rounded up: 1 gives 1, 3 gives 2.
        const int g = ctx.LineWidth - ctx.LineWidth / 2;
        r.adjust(-g, -g, g, g);
    }
    // Uniting into the first rectangle may repaint too much but loses no change, and DirtyCount
    // stays within the array.
    if (ctx.DirtyCount < MaxDirtyRects)
        ctx.DirtyRects[ctx.DirtyCount++] = r;
    else
        ctx.DirtyRects[0] = UniteRects(ctx.DirtyRects[0], r);
}

void AddSweepRect(TPaintContext &ctx, const QRect &rect) { ctx.SweepRect = UniteRects(ctx.SweepRect, rect); }

void ClipDirtyRects(TPaintContext &ctx)
{
    // Without a paper the box is empty, so each rectangle becomes empty while DirtyCount stays as
    // it was.
    const QRect box = ctx.Paper ? PaperDC(ctx).ClipBox() : QRect();
    for (int i = 0; i < ctx.DirtyCount; ++i)
        ctx.DirtyRects[static_cast<size_t>(i)] = ctx.DirtyRects[static_cast<size_t>(i)].intersected(box);
}

void ShowToolHint(TPaintContext &ctx, int32_t hint)
{
    if (!ctx.CanvasWindow)
        return;
    if (ctx.Tool)
        ctx.Tool->AdjustHint(ctx, hint);
    SendBusMessage(ctx.CanvasWindow, PM_TOOLHINT, hint, 0);
}

void BroadcastPaperChanged(TPaintContext &ctx, int flag)
{
    BroadcastToThreadWindows(PM_PAPERCHANGED, flag, PointerParam(&ctx));
}

TMsgAnswer PaintMessageBox(const QString &text, const QString &caption, TMsgButtons buttons, TMsgIcon icon)
{
    // Must live until Message returns, since its lifetime is the bracket around the box.
    const TModalBracket modal;
    TMessageRequest request;
    request.Text = text;
    request.Caption = caption;
    request.Buttons = buttons;
    request.Icon = icon;
    return CurrentHost().Message(request);
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers m, Qt::MouseButtons b)
{
    // ssDouble is not set here; a caller that needs it has to add it.
    TShiftState s = 0;
    if (m & Qt::ShiftModifier)
        s |= ssShift;
    if (m & Qt::AltModifier)
        s |= ssAlt;
    if (m & Qt::ControlModifier)
        s |= ssCtrl;
    if (b & Qt::LeftButton)
        s |= ssLeft;
    if (b & Qt::RightButton)
        s |= ssRight;
    if (b & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

TShiftState GetMouseKeyState()
{
    return ShiftStateOf(QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
}

QRect NormalisedRect(int x1, int y1, int x2, int y2)
{
    const int l = std::min(x1, x2), t = std::min(y1, y2);
    // Both corner pixels are inside: (5,2) and (3,8) give left 3, top 2, width 3, height 7.
    return QRect(l, t, std::max(x1, x2) + 1 - l, std::max(y1, y2) + 1 - t);
}

QRect PenCorrectedRect(const TPaintContext &ctx, int x1, int y1, int x2, int y2)
{
    QRect r = NormalisedRect(x1, y1, x2, y2);
    // LineWidth is tested, not the drawn width. Moving the top-left corner leaves the bottom-right
    // in place, so the rectangle grows by one each way.
    if (ctx.LineWidth > 0 && ctx.LineWidth % 2 == 0)
        r.setTopLeft(r.topLeft() - QPoint(1, 1));
    return r;
}

QRect UniteRects(const QRect &a, const QRect &b)
{
    // QRect::united ignores only null rectangles; one with a width but no height would still
    // stretch the union, hence the isEmpty tests.
    if (a.isEmpty())
        return b.isEmpty() ? QRect() : b;
    if (b.isEmpty())
        return a;
    return a.united(b);
}

int NearestPaintIndex(TColorWord color)
{
    const QRgb p = ColorWordToPixel(color);
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < kStandardColorCount; ++i) {
        const auto &e = StandardColors[static_cast<size_t>(i)];
        const long d = long(r - e.red) * (r - e.red) + long(g - e.green) * (g - e.green) + long(b - e.blue) * (b - e.blue);
        // The negative start value lets the first entry in; the strict comparison keeps the lower
        // index when two are equally near.
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int32_t PaintRandom(TPaintContext &ctx, int32_t n) { return (ctx.Random ? *ctx.Random : CurrentRandom()).Random(n); }

} // namespace tamrie
