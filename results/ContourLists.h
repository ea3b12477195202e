#pragma once
// The geometry of the contoured quantity, kept in the results model: straight contour-line pieces of
// every level (of the loaded step, and one level per step for the per-step iso-line) and the filled
// pieces of the sub-triangles that make up each shading interval, all in model coordinates. The
// presentation code computes them (ComputeContours) and draws them; a model reset frees them.

#include <cstdint>
#include <vector>

#include "platform/core/RecordTable.h"

// One straight piece of a contour line; the label flag is set by the contour-label tool.
struct ContourSegment {
    float x1, y1, x2, y2;
    std::int32_t labelFlag;
};

// One entry per level: the level's pieces (count 0 and no block for a level without any).
using ContourLineList = std::vector<pellora::RecordTable<ContourSegment>>;

// One clipped piece of a sub-triangle: 3 to 5 corners; the slots beyond the count hold nothing.
constexpr int kShadingPolygonCorners = 5;
struct ShadingPolygon {
    std::int32_t count;
    float x[kShadingPolygonCorners];
    float y[kShadingPolygonCorners];
};

// One growable array of pieces per colour interval, in interval order.
using ShadingPolygonList = std::vector<std::vector<ShadingPolygon>>;
