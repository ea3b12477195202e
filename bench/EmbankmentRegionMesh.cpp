// Model generator: the embankment example (examples/embankment.qnd) meshed anew by the region mesh
// generator. The example's outline, a trapezoid 44 m wide at its base and 4 m at its crest, 10 m high,
// is meshed as one region in the pattern and counts given; every new node takes the boundary and
// initial conditions of the example's nodes at the same kind of place (the reservoir on the upstream
// slope up to 8 m, the reviewed downstream slope below the crest, the base), and the materials,
// functions and settings stay the example's. Writes <folder>/<name>.qnd and <folder>/<name>.nodes, the
// latter listing each node on the reservoir ("R") or the downstream slope ("S"). A flux section down
// through the crest, added when the model has none, reports the seepage of a run. With the name "example" the
// example's own mesh is written again with its list.
//
// Usage: embankment_region_mesh <example.qnd> <folder> <name> [quadrilateral|triangular E1 E2]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "mesh/EdgeTableConnection.h"
#include "mesh/RegionMesh.h"
#include "model/DataFileOutput.h"
#include "model/ModelFileInput.h"
#include "model/ModelStore.h"
#include "model/NodeSearch.h"
#include "model/RecordBlock.h"
#include "platform/core/ProfileStore.h"
#include "resources/StringResources.h"

namespace {

constexpr double kReservoir = 8.0, kHeight = 10.0;

// The kind of place of a point of the outline: on the upstream slope (x = 2y) under the reservoir,
// on the downstream slope (x = 44 - 2y) below the crest, on the base.
struct Place {
    bool reservoir, slope, base;
    bool operator==(const Place&) const = default;
};

Place PlaceOf(double x, double y) {
    constexpr double kOn = 1e-4;
    return {std::fabs(x - 2 * y) < kOn && y <= kReservoir + kOn,
            std::fabs(x - (44 - 2 * y)) < kOn && y < kHeight - kOn, std::fabs(y) < kOn};
}

bool MeshOutline(bool triangular, int e1, int e2) {
    DefineModelStore& m = Model();
    m.nodes.SetCount(0);
    m.elements.SetCount(0);
    m.edges.SetCount(0);
    const float corners[4][2] = {{0, 0}, {44, 0}, {24, 10}, {20, 10}};
    RegionMeshSettings s;
    s.pattern = triangular ? MeshPattern::Triangular : MeshPattern::Quadrilateral;
    s.e1 = e1;
    s.e2 = e2;
    s.secondaryNodes = 1;
    s.quadrilateralOrder = 9;
    s.triangleOrder = 3;
    m.nodes.Reserve(4);
    m.nodes.SetCount(4);
    for (int i = 0; i < 4; ++i) {
        m.nodes[i] = DefineNode{};
        m.nodes[i].number = i + 1;
        m.nodes[i].x = corners[i][0];
        m.nodes[i].y = corners[i][1];
        s.cornerNodes[i] = i + 1;
    }
    SaveRegionMeshCounts();
    return GenerateRegionMesh(s) == 1 && FinishRegionMesh() == 1;
}

// Gives every node the conditions of an example node at the same kind of place.
bool CopyConditions(const NodeTable& example) {
    NodeTable& nodes = Model().nodes;
    for (std::size_t i = 0; i < nodes.Count(); ++i) {
        const Place place = PlaceOf(nodes[i].x, nodes[i].y);
        const DefineNode* like = nullptr;
        for (std::size_t j = 0; j < example.Count() && like == nullptr; ++j)
            if (PlaceOf(example[j].x, example[j].y) == place) like = &example[j];
        if (like == nullptr) {
            std::fprintf(stderr, "no example node lies where node %zu does\n", i + 1);
            return false;
        }
        const DefineNode mine = nodes[i];
        nodes[i] = *like;
        nodes[i].number = mine.number;
        nodes[i].x = mine.x;
        nodes[i].y = mine.y;
    }
    return true;
}

// A flux section down through the crest (x = 21.3, from above the crest to below the base): the seepage
// through the embankment crosses it from left to right. It keeps off x = 22, where the meshes have a
// vertical line of element sides: a section along the sides of triangles through their corners sums
// some 17 % too little (the quadrilaterals' sum is right there).
bool AddCentreSection() {
    FluxSectionTable& sections = Model().fluxSections;
    sections.Reserve(1);
    sections.SetCount(1);
    FluxSection& section = sections[0];
    if (!AllocateRecordBlock(section.segments, 1)) return false;
    section.number = 1;
    section.segmentCount = 1;
    section.segments[0] = {21.3f, 11.0f, 21.3f, -1.0f};
    return true;
}

bool WriteNodeList(const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return false;
    for (const DefineNode& node : Model().nodes) {
        const Place place = PlaceOf(node.x, node.y);
        if (place.reservoir) std::fprintf(out, "%d R\n", node.number);
        if (place.slope) std::fprintf(out, "%d S\n", node.number);
    }
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 7) {
        std::fprintf(stderr, "usage: %s <example.qnd> <folder> <name> [quadrilateral|triangular E1 E2]\n",
                     argv[0]);
        return 2;
    }
    const std::string folder = argv[2], name = argv[3];
    pellora::InstallProfileStore(std::make_shared<pellora::MemoryProfileStore>());
    InstallDefineStrings();
    ConnectEdgeTableToModel();
    if (NewModel(0, 0) != 1 || ReadModelFile(argv[1], kImportDataFile) != 1) return 1;
    if (argc == 7) {
        const NodeTable example = Model().nodes;
        SetCoincidenceTolerances(0, 44, 0, 10);
        if (!MeshOutline(std::strcmp(argv[4], "triangular") == 0, std::atoi(argv[5]), std::atoi(argv[6])) ||
            !CopyConditions(example))
            return 1;
        // The reviews switch the face one node at a time: a finer face needs more of them.
        ConvergenceSettings& convergence = Model().convergence;
        convergence.maxReviews = std::max(convergence.maxReviews, 4 * std::atoi(argv[6]));
    }
    if (Model().fluxSections.Count() == 0 && !AddCentreSection()) return 1;
    if (SaveModelDataFile(folder + "/" + name + ".qnd") != 1 ||
        !WriteNodeList(folder + "/" + name + ".nodes"))
        return 1;
    std::printf("%s: %zu nodes, %zu elements\n", name.c_str(), Model().nodes.Count(),
                Model().elements.Count());
    return 0;
}
