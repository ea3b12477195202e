#pragma once
// Node and element layouts of the structured region patterns: Quadrilateral, Triangular and
// Transition on four corners, MixedQuadTri and Triangular on three. Local node numbers follow the
// order of creation the patterns define (side and level nodes first, cell centres after them).

#include <cstdint>

#include "mesh/RegionLayout.h"
#include "mesh/RegionMeshSettings.h"

// The region as the structured patterns see it: the corners in the user's order (the fourth unused
// with three), the element counts and size ratios of sides 1 and 2.
struct StructuredRegion {
    int cornerCount;
    LayoutPoint corners[4];
    int e1, e2;
    float r1, r2;
};

// The number of elements `pattern` makes on a region of `cornerCount` corners; 0 for a pattern that
// has no layout on that many corners. Never negative; may exceed what a table can hold.
std::int64_t CountStructuredElements(MeshPattern pattern, int cornerCount, int e1, int e2);

// Builds the layout of `pattern`. False when an interior line pair turned out parallel (the caller
// reports it); the layout is then incomplete. May throw std::bad_alloc.
bool BuildStructuredLayout(MeshPattern pattern, const StructuredRegion& region, RegionLayout& layout);
