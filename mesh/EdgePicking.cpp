/*
 * Finds the element side nearest to a model point by dropping a perpendicular onto each side in
 * page coordinates, and moves the point onto the winner only when it lies within the pick radius.
 */
#include "mesh/EdgePicking.h"

#include <cstdint>
#include <limits>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SegmentFoot.h"
#include "model/ModelStore.h"

int FindNearestEdge(double& x, double& y, std::size_t* row, bool surfaceOnly) {
    const DefineModelStore& m = Model();
    if (m.edges.Count() == 0) return -1;
    const PagePoint p = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    std::size_t found = 0;
    PagePoint foot{0, 0};
    for (std::size_t i = 0; i < m.edges.Count(); ++i) {
        const DefineEdge& edge = m.edges[i];
        const DefineNode* a = ExistingNode(m.nodes, edge.node1);
        const DefineNode* b = ExistingNode(m.nodes, edge.node2);
        // A row naming a missing node has no position and is passed over.
        if (a == nullptr || b == nullptr) continue;
        if (surfaceOnly && (a->coverLayer != SurfaceNodeCode || b->coverLayer != SurfaceNodeCode)) continue;
        PagePoint f{0, 0};
        std::int64_t d2 = 0;
        if (!FootOnSegment(p, WorldToPage(a->x, a->y, 1), WorldToPage(b->x, b->y, 1), f, d2)) continue;
        if (d2 < best) {
            best = d2;
            found = i;
            foot = f;
        }
    }
    const std::int64_t radius = ThePageSettings().mapping.pickRadius;
    // Both values are squared distances, so no root is needed; an untouched `best` means that no
    // side had a foot.
    if (best == std::numeric_limits<std::int64_t>::max() || best > radius * radius) return 0;
    PageToWorld(foot.x, foot.y, x, y, 1);
    if (row != nullptr) *row = found;
    return 1;
}
