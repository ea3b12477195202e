// Pasting a century of daily weather (36 500 days) from a spreadsheet's text into the Climate Data
// editor, then copying it all back out. Either should take well under a second.

#include <benchmark/benchmark.h>

#include <numeric>
#include <string>
#include <vector>

#include "functions/ClimateClipboard.h"

namespace {

constexpr int kDays = 36500;

// A heading, then one tab-separated row per day as a spreadsheet writes it.
std::string CenturyText() {
    std::string text = "Day\tTmax\tTmin\tRHmax\tRHmin\tWind\tRain\tEnergy\r\n";
    text.reserve(static_cast<std::size_t>(kDays) * 48);
    for (int d = 1; d <= kDays; ++d) {
        const int season = d % 365;
        text += std::to_string(d) + '\t' + std::to_string(5 + season / 20) + ".5\t" + std::to_string(season / 30) +
                "\t95\t" + std::to_string(30 + season % 40) + "\t3.2\t" + (d % 6 ? "0" : "12.7") + "\t\r\n";
    }
    return text;
}

void BM_PasteCentury(benchmark::State& state) {
    const std::string text = CenturyText();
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
    PasteClimateRows(editor, CenturyText());
    std::vector<int> rows(kDays);
    std::iota(rows.begin(), rows.end(), 0);
    for (auto _ : state) benchmark::DoNotOptimize(CopyClimateRowsText(editor, rows));
    editor.Cancel();
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_CopyCentury)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
