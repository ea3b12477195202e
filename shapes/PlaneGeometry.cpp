/*
 * Tests whether two points coincide and finds where two segments meet. Shared end points are
 * settled first, then degenerate and parallel cases, and slopes are taken only after vertical
 * segments have been dealt with.
 */
#include "shapes/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes the bounds in either order, both included, and without a tolerance.
bool Within(double value, double a, double b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
}

}  // namespace

bool PointsCoincide(double xa, double ya, double xb, double yb) {
    return std::fabs(xa - xb) < kCoincidenceTolerance && std::fabs(ya - yb) < kCoincidenceTolerance;
}

// x and y may be overwritten even when the result is 0, so use them only after a 1.
int IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      double& x, double& y) {
    if (PointsCoincide(x1, y1, x3, y3) || PointsCoincide(x1, y1, x4, y4)) {
        x = x1;
        y = y1;
        return 1;
    }
    if (PointsCoincide(x2, y2, x3, y3) || PointsCoincide(x2, y2, x4, y4)) {
        x = x2;
        y = y2;
        return 1;
    }
    const double dx1 = x2 - x1, dy1 = y2 - y1, dx2 = x4 - x3, dy2 = y4 - y3;
    const bool vertical1 = std::fabs(dx1) < kCoincidenceTolerance,
               horizontal1 = std::fabs(dy1) < kCoincidenceTolerance;
    const bool vertical2 = std::fabs(dx2) < kCoincidenceTolerance,
               horizontal2 = std::fabs(dy2) < kCoincidenceTolerance;
    if ((vertical1 && horizontal1) || (vertical2 && horizontal2) || (vertical1 && vertical2) ||
        (horizontal1 && horizontal2))
        return 0;
    // Segment 2 cannot be vertical here, so dx2 is not zero.
    if (vertical1) {
        x = x1;
        if (!Within(x, x3, x4)) return 0;
        y = y3 + dy2 / dx2 * (x - x3);
        return Within(y, y1, y2) ? 1 : 0;
    }
    if (vertical2) {
        x = x3;
        if (!Within(x, x1, x2)) return 0;
        y = y1 + dy1 / dx1 * (x - x1);
        return Within(y, y3, y4) ? 1 : 0;
    }
    if (horizontal1) {
        y = y1;
        if (!Within(y, y3, y4)) return 0;
        x = x3 + dx2 / dy2 * (y - y3);
        return Within(x, x1, x2) ? 1 : 0;
    }
    if (!horizontal2) {
        const double s1 = dy1 / dx1, s2 = dy2 / dx2;
        if (s1 == s2) return 0;
        // For (0, 0)-(2, 2) and (0, 2)-(2, 0), s1 is 1 and s2 is -1, so x = (2 - 0) / 2 = 1 and y
        // = 1.
        x = ((y3 - s2 * x3) - (y1 - s1 * x1)) / (s1 - s2);
        y = y1 - s1 * x1 + s1 * x;
        return Within(x, x1, x2) && Within(y, y1, y2) && Within(x, x3, x4) && Within(y, y3, y4) ? 1 : 0;
    }
    // Segment 2 is horizontal here and segment 1 is slanted, so dy1 is not zero.
    y = y3;
    if (!Within(y, y1, y2)) return 0;
    x = x1 + dx1 / dy1 * (y - y1);
    return Within(x, x3, x4) ? 1 : 0;
}
