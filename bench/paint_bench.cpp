// Figures for the picture editor's canvas: a stroke on a bank picture at zoom 16, where every
// step repaints its part of the zoomed view, the rubber bands of a drag, and a whole repaint.
#include "paint/paint_canvas.h"
#include "paint/paint_context.h"
#include "paint/paint_paper.h"
#include "paint/paint_tools.h"
#include "platform/message_bus.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace tamrie {
namespace {

// A canvas the size of the editor's on a common screen.
constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 720;

struct Bench {
    Bench(int tool, int zoom, bool grid)
    {
        InitPaintContext(*ctx);
        InitPaper(paper, {BankWidth, BankHeight});
        for (int y = 0; y < BankHeight; ++y)
            for (int x = 0; x < BankWidth; ++x)
                paper.Picture.setPixel(x, y, PalettePixel((x / 39 + y / 29) % 16));
        canvas.Resize(kClientWidth, kClientHeight);
        canvas.SetPaper(&paper);
        canvas.SetPixelGrid(grid);
        canvas.SetZoom(zoom);
        canvas.SetScrollPos({200, 100});
        PaintTools().Tool(tool)->Activate(*ctx);
    }
    TCurrent<TMessageBus>::Scoped bus;
    TCurrent<TPaintTools>::Scoped tools;
    TCurrent<TPaintContext>::Scoped ctx;
    TPaper paper;
    TPaintCanvas canvas;
};

// One step of a freehand stroke held down: a line to the next paper pixel, its pixels into the
// zoom cache and the screen.
void BM_FreehandStepAtZoom16(benchmark::State &state)
{
    Bench b(FreehandTool, 16, state.range(0) != 0);
    b.ctx->LineWidth = 2;
    b.canvas.MouseDown(TMouseButton::mbLeft, 100, 100, ssLeft);
    int i = 0;
    for (auto _ : state) {
        const int x = 100 + 16 * (i % 40), y = 100 + 16 * ((i / 40) % 20);
        b.canvas.MouseMove(x, y, ssLeft);
        ++i;
    }
    b.canvas.MouseUp(TMouseButton::mbLeft, 100, 100, 0);
}
BENCHMARK(BM_FreehandStepAtZoom16)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same step with what the window then does: the changed part of the screen copied to the
// window's backing store, as its paintEvent does.
class CopyingPort : public TNoCanvasWindow {
public:
    void ScreenChanged(const QRect &rect) override { pending = pending.united(rect); }
    QRect pending;
};

void BM_FreehandStepShownAtZoom16(benchmark::State &state)
{
    Bench b(FreehandTool, 16, true);
    b.ctx->LineWidth = 2;
    CopyingPort port;
    b.canvas.SetPort(&port);
    QImage window(kClientWidth, kClientHeight, QImage::Format_RGB32);
    b.canvas.MouseDown(TMouseButton::mbLeft, 100, 100, ssLeft);
    int i = 0;
    for (auto _ : state) {
        const int x = 100 + 16 * (i % 40), y = 100 + 16 * ((i / 40) % 20);
        b.canvas.MouseMove(x, y, ssLeft);
        QPainter p(&window);
        p.drawImage(port.pending.topLeft(), b.canvas.Screen().wrap(), port.pending);
        port.pending = QRect();
        ++i;
    }
    b.canvas.MouseUp(TMouseButton::mbLeft, 100, 100, 0);
    b.canvas.SetPort(nullptr);
}
BENCHMARK(BM_FreehandStepShownAtZoom16)->Unit(benchmark::kMicrosecond);

// A whole stroke: press, 60 moves across the view, release.
void BM_FreehandStrokeAtZoom16(benchmark::State &state)
{
    Bench b(FreehandTool, 16, true);
    for (auto _ : state) {
        b.canvas.MouseDown(TMouseButton::mbLeft, 20, 20, ssLeft);
        for (int k = 1; k <= 60; ++k)
            b.canvas.MouseMove(20 + k * 16, 20 + (k * 11) % 640, ssLeft);
        b.canvas.MouseUp(TMouseButton::mbLeft, 980, 20, 0);
    }
    state.SetItemsProcessed(state.iterations() * 62);
}
BENCHMARK(BM_FreehandStrokeAtZoom16)->Unit(benchmark::kMillisecond);

// A step of a rubber band across most of the view: erased at the old end, drawn at the new.
void BM_BandStepAtZoom16(benchmark::State &state)
{
    Bench b(static_cast<int>(state.range(0)), 16, true);
    b.canvas.MouseDown(TMouseButton::mbLeft, 10, 10, ssLeft);
    int i = 0;
    for (auto _ : state) {
        b.canvas.MouseMove(i % 2 ? 1000 : 990, i % 2 ? 700 : 690, ssLeft);
        ++i;
    }
    b.canvas.MouseDown(TMouseButton::mbRight, 10, 10, ssLeft | ssRight);
}
BENCHMARK(BM_BandStepAtZoom16)->Arg(RectangleTool)->Arg(LineTool)->Arg(EllipseTool)->Unit(benchmark::kMicrosecond);

// The whole view again, as after a scroll.
void BM_FullRepaintAtZoom16(benchmark::State &state)
{
    Bench b(FreehandTool, 16, true);
    int i = 0;
    for (auto _ : state)
        b.canvas.Scroll(false, (i++ % 2) ? SB_LINEUP : SB_LINEDOWN);
}
BENCHMARK(BM_FullRepaintAtZoom16)->Unit(benchmark::kMicrosecond);

// A flood fill of the whole bank picture and its repaint.
void BM_FillAtZoom16(benchmark::State &state)
{
    Bench b(FillTool, 16, true);
    int i = 0;
    for (auto _ : state) {
        SetForeColor(*b.ctx, PaletteIndexWord(i++ % 2 ? 3 : 5));
        b.canvas.MouseDown(TMouseButton::mbLeft, 40, 40, ssLeft);
        b.canvas.MouseUp(TMouseButton::mbLeft, 40, 40, 0);
    }
}
BENCHMARK(BM_FillAtZoom16)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tamrie
