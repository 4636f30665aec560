// Figures for the raster work a run does most: copying a whole scene and flood-filling it.
#include "platform/raster_draw.h"
#include "platform/raster_ops.h"

#include <benchmark/benchmark.h>

namespace tamrie {
namespace {

constexpr int kSceneWidth = 585;
constexpr int kSceneHeight = 290;

void BM_SceneSrcCopy(benchmark::State &state)
{
    const TRaster src(kSceneWidth, kSceneHeight, MakePixel(0, 170, 0));
    TRaster dst(kSceneWidth, kSceneHeight);
    for (auto _ : state) {
        BitBlt(dst, 0, 0, kSceneWidth, kSceneHeight, src, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(dst.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * kSceneWidth * kSceneHeight);
}
BENCHMARK(BM_SceneSrcCopy);

// The general engine, for an operation that has no row-copy shortcut.
void BM_SceneMergePaint(benchmark::State &state)
{
    const TRaster src(kSceneWidth, kSceneHeight, MakePixel(0, 170, 0));
    TRaster dst(kSceneWidth, kSceneHeight);
    for (auto _ : state) {
        BitBlt(dst, 0, 0, kSceneWidth, kSceneHeight, src, 0, 0, MERGEPAINT);
        benchmark::DoNotOptimize(dst.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * kSceneWidth * kSceneHeight);
}
BENCHMARK(BM_SceneMergePaint);

void BM_SceneFloodFill(benchmark::State &state)
{
    TRaster scene(kSceneWidth, kSceneHeight, MakePixel(255, 255, 255));
    TCanvas canvas(scene);
    // A few walls so the fill has runs to find.
    canvas.setPenColor(0);
    for (int x = 40; x < kSceneWidth; x += 80) {
        canvas.moveTo(x, 0);
        canvas.lineTo(x, kSceneHeight - 20);
    }
    bool toggle = false;
    for (auto _ : state) {
        canvas.setBrushColor(toggle ? RgbWord(255, 255, 255) : RgbWord(255, 0, 0));
        const TColorWord from = toggle ? RgbWord(255, 0, 0) : RgbWord(255, 255, 255);
        benchmark::DoNotOptimize(canvas.floodFill(1, 1, from, TFloodKind::Surface));
        toggle = !toggle;
    }
    state.SetItemsProcessed(state.iterations() * kSceneWidth * kSceneHeight);
}
BENCHMARK(BM_SceneFloodFill);

} // namespace
} // namespace tamrie
