// Sorting and renumbering a large mesh as Verify/Sort does before every solve: 317 x 317 nodes
// (100 489) and 316 x 316 quadrilaterals (99 856), entered in a shuffled order, with their edge table.
// Sorting nodes and elements together should take well under a second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "mesh/EdgeTable.h"
#include "mesh/EdgeTableConnection.h"
#include "model/ModelSort.h"
#include "model/ModelStore.h"
#include "model/NodeSearch.h"

namespace {

constexpr int kSide = 317;  // nodes along each side

// A square grid of unit cells whose nodes and elements are numbered in a random order.
struct ShuffledMesh {
    std::vector<DefineNode> nodes;
    std::vector<DefineElement> elements;
};

ShuffledMesh MakeShuffledMesh() {
    std::mt19937 random(20261214);
    std::vector<std::int32_t> nodeNumber(kSide * kSide);
    std::iota(nodeNumber.begin(), nodeNumber.end(), 1);
    std::shuffle(nodeNumber.begin(), nodeNumber.end(), random);
    ShuffledMesh mesh;
    mesh.nodes.resize(nodeNumber.size());
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            DefineNode& node = mesh.nodes[nodeNumber[i * kSide + j] - 1];
            node.number = nodeNumber[i * kSide + j];
            node.x = static_cast<float>(i);
            node.y = static_cast<float>(j);
        }
    const int cells = kSide - 1;
    std::vector<std::int32_t> elementNumber(cells * cells);
    std::iota(elementNumber.begin(), elementNumber.end(), 1);
    std::shuffle(elementNumber.begin(), elementNumber.end(), random);
    mesh.elements.resize(elementNumber.size());
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            DefineElement& element = mesh.elements[elementNumber[i * cells + j] - 1];
            element.number = elementNumber[i * cells + j];
            auto at = [](int a, int b) { return a * kSide + b; };
            const int corners[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            for (int k = 0; k < 4; ++k) element.nodes[k] = nodeNumber[corners[k]];
            element.material = 1;
            element.integrationOrder = 4;
        }
    return mesh;
}

void LoadMesh(const ShuffledMesh& mesh) {
    DefineModelStore& m = Model();
    m.nodes.SetCount(mesh.nodes.size());
    std::copy(mesh.nodes.begin(), mesh.nodes.end(), m.nodes.begin());
    m.elements.SetCount(mesh.elements.size());
    std::copy(mesh.elements.begin(), mesh.elements.end(), m.elements.begin());
    AddElementEdges(1, 0);
}

void SortNodesAndElementsOfALargeMesh(benchmark::State& state) {
    ConnectEdgeTableToModel();
    NewModel(0, 0);
    const ShuffledMesh mesh = MakeShuffledMesh();
    for (auto _ : state) {
        state.PauseTiming();
        LoadMesh(mesh);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SortNodesAndElements(nullptr, 1));
    }
    state.counters["nodes"] = static_cast<double>(Model().nodes.Count());
    state.counters["elements"] = static_cast<double>(Model().elements.Count());
    FreeModel();
}
BENCHMARK(SortNodesAndElementsOfALargeMesh)->Unit(benchmark::kMillisecond);

// The whole sort of Verify/Sort on the same mesh: merging and compacting too.
void SortModelOfALargeMesh(benchmark::State& state) {
    ConnectEdgeTableToModel();
    NewModel(0, 0);
    SetCoincidenceTolerances(0, kSide - 1, 0, kSide - 1);
    const ShuffledMesh mesh = MakeShuffledMesh();
    for (auto _ : state) {
        state.PauseTiming();
        LoadMesh(mesh);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SortModel(nullptr, 1));
    }
    FreeModel();
}
BENCHMARK(SortModelOfALargeMesh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
