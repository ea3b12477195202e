// Moving 10 000 selected nodes with the Modify Objects tool: a 100 x 100 grid of nodes with 99 x 99
// quadrilaterals, every node selected, moved back and forth by half a unit. One move is one step the
// view waits for: the model copied for the refusal, the nodes and their elements' mid-side nodes
// moved, the extents, the check of the elements' nodes and the undo point. It should take a small
// fraction of a second.

#include <benchmark/benchmark.h>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/DefineSelection.h"
#include "editor/ModifySelectionEdits.h"
#include "editor/ModifyUndo.h"
#include "editor/PageSettingsConnection.h"
#include "mesh/EdgeTable.h"
#include "mesh/EdgeTableConnection.h"
#include "model/ModelStore.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "resources/StringResources.h"

namespace {

constexpr int kSide = 100;  // nodes along each side

void MakeSelectedGrid() {
    ConnectEdgeTableToModel();
    ConnectPageSettingsToModel();
    NewModel(0, 0);
    DefineModelStore& m = Model();
    m.nodes.SetCount(kSide * kSide);
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            DefineNode& node = m.nodes[static_cast<std::size_t>(i * kSide + j)];
            node = DefineNode{};
            node.number = i * kSide + j + 1;
            node.x = static_cast<float>(i);
            node.y = static_cast<float>(j);
            node.selected = 1;
        }
    const int cells = kSide - 1;
    m.elements.SetCount(static_cast<std::size_t>(cells * cells));
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            DefineElement& e = m.elements[static_cast<std::size_t>(i * cells + j)];
            e = DefineElement{};
            e.number = i * cells + j + 1;
            auto at = [](int a, int b) { return a * kSide + b + 1; };
            const int corners[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            for (int k = 0; k < 4; ++k) e.nodes[k] = corners[k];
            e.material = 1;
            e.integrationOrder = 4;
        }
    AddElementEdges(1, 0);
    ApplyDefaultPageLayout();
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
