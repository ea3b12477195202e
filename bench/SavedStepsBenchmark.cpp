// Whole transient runs of a small column, 2000 steps each, saving every step and saving only the last:
// what writing thousands of result files beside the model costs. A run that saves every step should take
// at most twice as long as one that saves a single step; the counters give the files each run leaves.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "resources/StringResources.h"
#include "solver/DataFileText.h"
#include "solver/ExampleModels.h"
#include "solver/HeadlessRun.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSteps = 2000;

// The draining column of the examples, on 2000 steps of ten minutes.
std::string ColumnText(bool saveEveryStep) {
    pellora::test::DataFileModel model = pellora::test::DrainingColumnModel();
    model.steps.clear();
    for (int k = 1; k <= kSteps; ++k)
        model.steps.push_back({600.0, 600.0 * k, saveEveryStep || k == kSteps ? 1 : 0});
    model.fluxSections.clear();
    return pellora::test::DataFileText(model);
}

void SavedSteps(benchmark::State& state, bool saveEveryStep) {
    InstallSolveStrings();
    const fs::path folder = fs::temp_directory_path() / ("pellora-saved-steps-" + std::to_string(::getpid()));
    const std::string text = ColumnText(saveEveryStep);
    std::size_t files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path model = folder / "column.qnd";
        { std::ofstream(model, std::ios::binary) << text; }
        std::ostringstream lines;
        CHeadlessRunBridge bridge(lines);
        state.ResumeTiming();
        if (RunDataFileHeadless(model.string(), bridge) != 1) {
            state.SkipWithError("the run failed");
            break;
        }
        state.PauseTiming();
        files = static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
        state.ResumeTiming();
    }
    fs::remove_all(folder);
    state.counters["files"] = static_cast<double>(files);
    state.counters["steps"] = kSteps;
}

void BM_SaveEveryStep(benchmark::State& state) {
    SavedSteps(state, true);
}
void BM_SaveLastStep(benchmark::State& state) {
    SavedSteps(state, false);
}

BENCHMARK(BM_SaveLastStep)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_SaveEveryStep)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
