// Moving 10 000 selected nodes with the Modify Objects tool: a 100 x 100 grid of nodes with 99 x 99
// quadrilaterals, every node selected, moved back and forth by half a unit. One move is one step the
// view waits for: the model copied for the refusal, the nodes and their elements' mid-side nodes
// moved, the extents, the check of the elements' nodes and the undo point. It should take a small
// fraction of a second.

#include <benchmark/benchmark.h>

#include "bench/GridModel.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/DefineSelection.h"
#include "editor/ModifySelectionEdits.h"
#include "editor/ModifyUndo.h"
#include "model/ModelStore.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "resources/StringResources.h"

namespace {

constexpr int kSide = 100;  // nodes along each side

void MakeSelectedGrid() {
    MakeGridModel(kSide);
    for (DefineNode& node : Model().nodes) node.selected = 1;
    ComputeSelectionExtents(0);
    AllocModifyUndo();
}

void MoveTenThousandSelectedNodes(benchmark::State& state) {
    float step = 0.5f;
    int accepted = 0;
    for (auto _ : state) {
        accepted += MoveSelectionChecked(step, 0.0f, 0);
        step = -step;
    }
    state.counters["nodes"] = static_cast<double>(Model().nodes.Count());
    state.counters["accepted"] = accepted;
}

BENCHMARK(MoveTenThousandSelectedNodes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    InstallDefineStrings();
    auto sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scoped(sink);
    pellora::InstallProfileStore(std::make_shared<pellora::MemoryProfileStore>());
    MakeSelectedGrid();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
