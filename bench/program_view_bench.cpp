// Figures for the program view on a program of 32000 words: the layout of the whole program
// and the first screen painted, a screen deep inside the program, a scroll by one row (the
// pixels moved, one row painted) against a whole repaint, and a hit test.
#include <QGuiApplication>
#include <algorithm>
#include <vector>
#include <benchmark/benchmark.h>

#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "core/text_table.h"
#include "editor/program_view_model.h"
#include "editor/program_view_paint.h"

namespace tamrie {
namespace {

// The view on a common screen: 25 columns by 20 rows.
constexpr int kViewWidth = 25 * ViewCellWidth;
constexpr int kViewHeight = 20 * ViewCellHeight;

// Rows of a few statements, every fourth with a comment, blocks opened and closed, up to the
// program's limit.
void FillProgram()
{
    TDocument &doc = Document();
    doc.Program.clear();
    doc.TextTable.clear();
    TProgramBuffer &p = doc.Program;
    int key = 1;
    int row = 0;
    auto put = [&](TIconCode c) {
        if (p.count < MaxProgramWords)
            p[p.count++] = c;
    };
    while (p.count < MaxProgramWords) {
        put(EmptyField);
        if (row % 4 == 0 && key < 9000) {
            TextTableAdd(key, ShortString("krok po kroku " + std::to_string(row)));
            put(300000 + key++);
        }
        put(row % 10 == 0 ? BlockOpen : CmdStep);
        put(DigitIcon(row % 10));
        put(CmdLeft);
        put(203001);
        put(AssignOp);
        put(203001);
        put(PlusOp);
        put(DigitIcon(1));
        put(row % 10 == 9 ? BlockClose : CmdRight);
        put(EndOfLine);
        ++row;
    }
}

// The figure to report on a shared machine: the fastest of the repetitions.
double Fastest(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

struct ViewBench {
    ViewBench()
    {
        LoadCommandBanks(-1);
        for (int bank = 201; bank <= 210; ++bank)
            LoadCommandBanks(bank);
        LoadEditorBankCells();
        FillProgram();
        UpdateVisibleCells(kViewWidth, kViewHeight);
        RecomputeProgramLayout();
    }
    TCurrent<TDocument>::Scoped document;
    TCurrent<TProgramViewState>::Scoped view;
    TCurrent<TProgramViewControl>::Scoped control;
    TRaster raster{kViewWidth, kViewHeight};
};

void BM_LayoutAndFirstScreen(benchmark::State &state)
{
    ViewBench b;
    for (auto _ : state) {
        RecomputeProgramLayout();
        ScrollProgramToLine(0);
        TProgramViewPainter painter(b.raster);
        painter.Paint(WholeViewRequest());
        benchmark::DoNotOptimize(b.raster.pixels().data());
    }
    state.counters["rows"] = LineCount();
}
BENCHMARK(BM_LayoutAndFirstScreen)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_ScreenInTheMiddle(benchmark::State &state)
{
    ViewBench b;
    for (auto _ : state) {
        ScrollProgramToLine(LineCount() / 2);
        TProgramViewPainter painter(b.raster);
        painter.Paint(WholeViewRequest());
        benchmark::DoNotOptimize(b.raster.pixels().data());
    }
}
BENCHMARK(BM_ScreenInTheMiddle)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

// One step of the scroll bar in the middle of the program: the view moves its pixels up by a
// row and paints the row that came into view.
void BM_ScrollOneRowInTheMiddle(benchmark::State &state)
{
    ViewBench b;
    int line = LineCount() / 2;
    for (auto _ : state) {
        ScrollProgramToLine(++line);
        TRaster &r = b.raster;
        for (int y = 0; y < r.height() - ViewCellHeight; ++y)
            std::copy(r.scanLine(y + ViewCellHeight), r.scanLine(y + ViewCellHeight) + r.width(), r.scanLine(y));
        TProgramViewPainter painter(r);
        TPaintRequest request = WholeViewRequest();
        request.Clip = QRect(0, r.height() - ViewCellHeight, r.width(), ViewCellHeight);
        painter.Paint(request);
        benchmark::DoNotOptimize(r.pixels().data());
        if (line > LineCount() - 30)
            line = LineCount() / 2;
    }
}
BENCHMARK(BM_ScrollOneRowInTheMiddle)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

void BM_WholeRepaintInTheMiddle(benchmark::State &state)
{
    ViewBench b;
    ScrollProgramToLine(LineCount() / 2);
    for (auto _ : state) {
        TProgramViewPainter painter(b.raster);
        painter.Paint(WholeViewRequest());
        benchmark::DoNotOptimize(b.raster.pixels().data());
    }
}
BENCHMARK(BM_WholeRepaintInTheMiddle)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

void BM_HitTestInTheMiddle(benchmark::State &state)
{
    ViewBench b;
    ScrollProgramToLine(LineCount() / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(HitTestProgramView(QPoint(kViewWidth - 5, kViewHeight - 5)));
}
BENCHMARK(BM_HitTestInTheMiddle)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

} // namespace
} // namespace tamrie

// Text widths come from the fonts, which need a GUI application (offscreen).
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
