#pragma once
// A ground mesh for the definition program's tool tests, made as the region tool makes it: four corner
// nodes and a quadrilateral region of e1 x e2 elements joined to the model; and materials to use.

#include <array>
#include <cstdint>
#include <vector>

#include "mesh/RegionMesh.h"
#include "model/ModelStore.h"

namespace pellora::test {

// Meshes the region of `corners` (counter-clockwise from the first, model units) into e1 x e2
// quadrilaterals. False when the generator refused.
inline bool MeshGround(const std::vector<std::array<float, 2>>& corners, int e1, int e2) {
    RegionMeshSettings settings;
    settings.pattern = MeshPattern::Quadrilateral;
    settings.e1 = e1;
    settings.e2 = e2;
    NodeTable& nodes = Model().nodes;
    for (std::size_t i = 0; i < corners.size() && i < 4; ++i) {
        const std::size_t n = nodes.Count();
        nodes.SetCount(n + 1);
        nodes[n] = DefineNode{};
        nodes[n].number = static_cast<std::int32_t>(n + 1);
        nodes[n].x = corners[i][0];
        nodes[n].y = corners[i][1];
        settings.cornerNodes[i] = nodes[n].number;
    }
    SaveRegionMeshCounts();
    return GenerateRegionMesh(settings) == 1 && FinishRegionMesh() == 1;
}

// Materials 1 to `count`, without functions.
inline void GiveMaterials(int count) {
    Model().materials.SetCount(static_cast<std::size_t>(count));
    for (int m = 0; m < count; ++m) {
        Model().materials[static_cast<std::size_t>(m)] = MaterialRecord{};
        Model().materials[static_cast<std::size_t>(m)].number = static_cast<std::uint8_t>(m + 1);
    }
}

}  // namespace pellora::test
