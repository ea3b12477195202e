#pragma once
// Node and element layouts of the Opening and HalfOpening region patterns: rings of quadrilaterals from
// the region's boundary to a circular opening (or a half circle on side 1), an optional liner ring of
// given thickness, and with four corners an optional fill of the opening itself.

#include <cstdint>

#include "mesh/RegionLayout.h"
#include "mesh/RegionMeshSettings.h"

struct OpeningRegion {
    int cornerCount;
    LayoutPoint corners[4];  // in the user's order
    int e1, e2;              // elements of side 1 and of side 2
    LayoutPoint centre;
    float radius;
    int radialCount;  // M
    float linerThickness;
    bool fill;  // four corners only
    bool half;  // HalfOpening
};

// Elements and distinct sides the pattern makes; 0 for a region it has no layout for.
std::int64_t CountOpeningElements(const OpeningRegion& region);
std::int64_t CountOpeningSides(const OpeningRegion& region);
// Nodes of the layout.
std::int64_t CountOpeningNodes(const OpeningRegion& region);

enum class OpeningLayoutResult {
    Built,
    OutsideRegion,  // a boundary point lies at the opening or its liner, or inside them
    Distorted,      // corners meant to be one node did not come together (a badly distorted region)
};

// Builds the layout. Four-corner layouts are made element by element and their corners joined where
// they lie closer than half the shortest side; a region whose corners do not join into exactly the
// nodes the pattern has is refused rather than meshed with gaps. May throw std::bad_alloc.
OpeningLayoutResult BuildOpeningLayout(const OpeningRegion& region, RegionLayout& layout);
