// Figures for the find window's rules on a program of 32000 words: a sequence search that
// scans the whole program forwards and backwards, a text search through the comments, a
// replace-all of a common pair (the layout recomputed after it, as the window does), and the
// statistics counts.
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/text_table.h"
#include "editor/find_model.h"
#include "editor/program_edit.h"
#include "editor/program_statistics.h"

namespace tamrie {
namespace {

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
        if (row % 4 == 0 && key < 9000) {
            TextTableAdd(key, ShortString("krok po kroku " + std::to_string(row)));
            put(300000 + key++);
        }
        put(CmdStep);
        put(CmdLeft);
        put(DigitIcon(row % 10));
        put(CmdStep);
        put(EndOfLine);
        ++row;
    }
}

TCodePattern Pattern(std::initializer_list<TIconCode> codes)
{
    TCodePattern p;
    for (TIconCode c : codes)
        p.Codes[static_cast<size_t>(p.Count++)] = c;
    return p;
}

// Every start matches the first code, so each one compares further before it fails.
void BM_SearchWholeProgramForwards(benchmark::State &state)
{
    FillProgram();
    const TCodePattern pattern = Pattern({CmdStep, CmdLeft, DigitIcon(0), CmdRight});
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchFrom(ProgramBuffer(), pattern, {}, 0, true));
}
BENCHMARK(BM_SearchWholeProgramForwards)->Unit(benchmark::kMillisecond);

void BM_SearchWholeProgramBackwards(benchmark::State &state)
{
    FillProgram();
    const TCodePattern pattern = Pattern({CmdRight, CmdStep, CmdLeft, DigitIcon(0)});
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchFrom(ProgramBuffer(), pattern, {}, ProgramBuffer().count - 1, false));
}
BENCHMARK(BM_SearchWholeProgramBackwards)->Unit(benchmark::kMillisecond);

void BM_TextSearchThroughComments(benchmark::State &state)
{
    FillProgram();
    const QString text = QStringLiteral("nie ma");
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchFrom(ProgramBuffer(), {}, text, 0, true));
}
BENCHMARK(BM_TextSearchThroughComments)->Unit(benchmark::kMillisecond);

// About 6400 occurrences, each growing by one word until the program is nearly full.
void BM_ReplaceAll(benchmark::State &state)
{
    TCurrent<TProgramEditState>::Scoped edit;
    InitProgramEditorState();
    for (auto _ : state) {
        state.PauseTiming();
        FillProgram();
        ProgramBuffer().count = 25000;
        TFindState find;
        find.FindPattern = Pattern({CmdLeft, DigitIcon(3)});
        find.ReplacePattern = Pattern({CmdRight, DigitIcon(3)});
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReplaceAll(find));
    }
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllGrowing(benchmark::State &state)
{
    TCurrent<TProgramEditState>::Scoped edit;
    InitProgramEditorState();
    for (auto _ : state) {
        state.PauseTiming();
        FillProgram();
        ProgramBuffer().count = 25000;
        TFindState find;
        find.FindPattern = Pattern({CmdLeft});
        find.ReplacePattern = Pattern({CmdLeft, CmdRight});
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReplaceAll(find));
    }
}
BENCHMARK(BM_ReplaceAllGrowing)->Unit(benchmark::kMillisecond);

void BM_Statistics(benchmark::State &state)
{
    FillProgram();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeProgramStatistics(ProgramBuffer(), 0));
}
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamrie

// The layout after a replacement measures texts, which needs a GUI application (offscreen).
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
