// Pasting a century of daily weather (36 500 days) from a spreadsheet's text into the Climate Data
// editor, then copying it all back out. Either should take well under a second.

#include <benchmark/benchmark.h>

#include <numeric>
#include <string>
#include <vector>

#include "bench/CenturyClimateText.h"
#include "functions/ClimateClipboard.h"

namespace {

constexpr int kDays = kCenturyDays;

void BM_PasteCentury(benchmark::State& state) {
    const std::string text = CenturyClimateText();
    for (auto _ : state) {
        ClimateDataSet set{};
        for (float& scale : set.scales) scale = 100.0f;
        ClimateEditor editor;
        editor.Open(set);
        const ClimatePasteResult result = PasteClimateRows(editor, text);
        if (result.stored != kDays) state.SkipWithError("not every day was stored");
        benchmark::DoNotOptimize(editor.Rows().Data());
        editor.Cancel();
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_PasteCentury)->Unit(benchmark::kMillisecond);

void BM_CopyCentury(benchmark::State& state) {
    ClimateDataSet set{};
    for (float& scale : set.scales) scale = 100.0f;
    ClimateEditor editor;
    editor.Open(set);
    PasteClimateRows(editor, CenturyClimateText());
    std::vector<int> rows(kDays);
    std::iota(rows.begin(), rows.end(), 0);
    for (auto _ : state) benchmark::DoNotOptimize(CopyClimateRowsText(editor, rows));
    editor.Cancel();
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_CopyCentury)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
