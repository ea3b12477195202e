/*
 * Solves for where the perpendicular through p crosses the line through a and b, then accepts that
 * point only inside the segment's bounding box.
 */
#include "drawing/SegmentFoot.h"

#include <algorithm>

bool FootOnSegment(pellora::PagePoint p, pellora::PagePoint a, pellora::PagePoint b, pellora::PagePoint& foot,
                   std::int64_t& distanceSquared) {
    double fx = 0.0, fy = 0.0;
    if (a.x == b.x) {
        fx = a.x;
        fy = p.y;
    } else {
        const double slope = static_cast<double>(b.y - a.y) / (b.x - a.x);
        // A zero slope would make the normal's division fail; identical end points already took
        // the vertical branch.
        if (slope == 0.0) {
            fx = p.x;
            fy = a.y;
        } else {
            // The perpendicular through p, y = normal x + offset, meets the segment's line.
            const double normal = -1.0 / slope;
            const double offset = p.y - p.x * normal;
            fx = ((a.y - a.x * slope) - offset) / (normal - slope);
            fy = normal * fx + offset;
        }
    }
    if (fx < std::min(a.x, b.x) || fx > std::max(a.x, b.x) || fy < std::min(a.y, b.y) ||
        fy > std::max(a.y, b.y))
        return false;
    // Distance runs to the truncated foot: (4,7) against (0,0)-(10,10) gives 5.5, foot (5,5),
    // squared distance 5.
    foot = pellora::PagePoint{static_cast<int>(fx), static_cast<int>(fy)};
    const std::int64_t dx = p.x - foot.x, dy = p.y - foot.y;
    distanceSquared = dx * dx + dy * dy;
    return true;
}
