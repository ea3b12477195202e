#pragma once
// The stored flow paths of the results model. A path keeps its start point (all the settings file
// saves; the segments are traced again when the problem opens) and the straight pieces of its last
// trace, upstream end first. A record whose number is 0 is free and taken by the next new path.

#include <cstdint>
#include <vector>

struct FlowPathSegment {
    double x1, y1, x2, y2;
    std::int32_t element;  // the element holding the piece (1-based), 0 when none
    std::int32_t visible;  // 1 when the picture draws the piece
};

struct FlowPath {
    std::int32_t number = 0;  // position + 1 while in use, 0 free
    float startX = 0.0f, startY = 0.0f;
    std::vector<FlowPathSegment> segments;
};
