// Meshing one region into about 100 000 elements in each of the four-corner patterns and the opening
// pattern, then taking the mesh back as a preview is (the generator's own work: layout, sides,
// mid-side nodes and the appending to the tables). A second benchmark adds the finish that joins the
// mesh to the model: rounding, sorting and merging the nodes, compacting, sorting the elements and the
// sorts and merges of the edge table, with the edge table connected to the model as in the program; a
// third times that finish alone.
// Each benchmark reports the elements and nodes it made.

#include <benchmark/benchmark.h>

#include <memory>

#include "mesh/EdgeTableConnection.h"
#include "mesh/RegionMesh.h"
#include "model/ModelStore.h"
#include "model/NodeSearch.h"
#include "platform/core/ProfileStore.h"

namespace {

struct Shape {
    MeshPattern pattern;
    int e1, e2, rings;
};

// About 100 000 elements each, but for the transition.
constexpr Shape kShapes[] = {
    {MeshPattern::Quadrilateral, 250, 400, 0},
    {MeshPattern::Triangular, 125, 200, 0},
    // 9 198: its far side of 3072 elements, as fine as the tolerance allows when graded with mid-side nodes
    {MeshPattern::Transition, 6, 9, 0},
    {MeshPattern::Opening, 250, 250, 100},
};

RegionMeshSettings SetUpRegion(const Shape& shape, int secondary) {
    static bool installed = false;
    if (!installed) {
        pellora::InstallProfileStore(std::make_shared<pellora::MemoryProfileStore>());
        ConnectEdgeTableToModel();
        installed = true;
    }
    if (Model().allocated) FreeModel();
    Model() = DefineModelStore{};
    NewModel(0, 0);
    SetCoincidenceTolerances(0, 1000, 0, 1000);
    RegionMeshSettings s;
    s.pattern = shape.pattern;
    s.e1 = shape.e1;
    s.e2 = shape.e2;
    s.r1 = 1.5f;
    s.radialCount = shape.rings;
    s.radius = 100;
    s.centreX = 500;
    s.centreY = 500;
    s.secondaryNodes = secondary;
    s.cornerCount = 4;
    const float corners[4][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    NodeTable& nodes = Model().nodes;
    nodes.Reserve(4);
    nodes.SetCount(4);
    for (int i = 0; i < 4; ++i) {
        nodes[i] = DefineNode{};
        nodes[i].number = i + 1;
        nodes[i].x = corners[i][0];
        nodes[i].y = corners[i][1];
        s.cornerNodes[i] = i + 1;
    }
    return s;
}

void Report(benchmark::State& state) {
    state.counters["elements"] = static_cast<double>(Model().elements.Count());
    state.counters["nodes"] = static_cast<double>(Model().nodes.Count());
}

void BM_GenerateRegionMesh(benchmark::State& state) {
    const Shape& shape = kShapes[state.range(0)];
    const RegionMeshSettings s = SetUpRegion(shape, static_cast<int>(state.range(1)));
    SaveRegionMeshCounts();
    for (auto _ : state) {
        if (GenerateRegionMesh(s) != 1) {
            state.SkipWithError("the region was refused");
            return;
        }
        state.PauseTiming();
        Report(state);
        RollBackRegionMesh();
        state.ResumeTiming();
    }
}

void BM_GenerateAndFinishRegionMesh(benchmark::State& state) {
    const Shape& shape = kShapes[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        const RegionMeshSettings s = SetUpRegion(shape, static_cast<int>(state.range(1)));
        state.ResumeTiming();
        if (GenerateRegionMesh(s) != 1 || FinishRegionMesh() != 1) {
            state.SkipWithError("the region was refused");
            return;
        }
        state.PauseTiming();
        Report(state);
        state.ResumeTiming();
    }
}

// The finish alone, on a region just generated.
void BM_FinishRegionMesh(benchmark::State& state) {
    const Shape& shape = kShapes[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        const RegionMeshSettings s = SetUpRegion(shape, static_cast<int>(state.range(1)));
        const bool generated = GenerateRegionMesh(s) == 1;
        state.ResumeTiming();
        if (!generated || FinishRegionMesh() != 1) {
            state.SkipWithError("the region was refused");
            return;
        }
        state.PauseTiming();
        Report(state);
        state.ResumeTiming();
    }
}

}  // namespace

// Arguments: the shape (index into kShapes) and the secondary-node flag.
BENCHMARK(BM_GenerateRegionMesh)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateAndFinishRegionMesh)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FinishRegionMesh)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
