/*
 * Places nodes along a region's side and finds where two lines cross; the crossing compares
 * rounded slopes, then solves in double from the unrounded points.
 */
#include "mesh/RegionLayout.h"

#include <cfloat>

#include "framework/Rounding.h"

namespace {

constexpr int kLineDigits = 6;

float Round6(float value) {
    return RoundFloatToSignificant(value, kLineDigits);
}

// The rounded slope of the line through p and q, or FLT_MAX for a vertical line.
float Slope(LayoutPoint p, LayoutPoint q) {
    const float x1 = Round6(p.x), y1 = Round6(p.y), x2 = Round6(q.x), y2 = Round6(q.y);
    // Rounded again because subtracting two rounded floats can leave stray low digits.
    const float dx = Round6(x2 - x1);
    return dx == 0.0f ? FLT_MAX : Round6((y2 - y1) / dx);
}

}  // namespace

LayoutPoint GradedSidePoint(LayoutPoint p, LayoutPoint q, int i, int n, float ratio) {
    float t;
    // Handling both ends first also keeps n = 1 away from the division by n - 1.
    if (i <= 0) {
        t = 0.0f;
    } else if (i >= n) {
        t = 1.0f;
    } else {
        // With n = 2 and ratio = 3, g is 1/3 and node 1 gets t = 0.25, giving lengths 0.25 and
        // 0.75.
        const float g = 1.0f / ratio;
        const float fi = static_cast<float>(i), fn = static_cast<float>(n);
        if (g == 1.0f)
            t = fi / fn;
        else
            t = 2.0f * g * fi / (fn * (1.0f + g)) +
                (1.0f - g) * fi * (fi - 1.0f) / (fn * (fn - 1.0f) * (1.0f + g));
    }
    return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
}

bool IntersectLines(LayoutPoint p1, LayoutPoint p2, LayoutPoint p3, LayoutPoint p4, LayoutPoint& at) {
    const float a1 = Slope(p1, p2);
    const float a2 = Slope(p3, p4);
    // Two vertical lines match here as FLT_MAX, so at most one is vertical below; `at` stays
    // untouched.
    if (a1 == a2) return false;
    // The intercepts and the point in double precision: a steep line has a large slope and intercept.
    const double b1 = static_cast<double>(p1.y) - static_cast<double>(a1) * p1.x;
    const double b2 = static_cast<double>(p3.y) - static_cast<double>(a2) * p3.x;
    double x, y;
    if (a1 == FLT_MAX) {
        x = p1.x;
        y = static_cast<double>(a2) * x + b2;
    } else if (a2 == FLT_MAX) {
        x = p3.x;
        y = static_cast<double>(a1) * x + b1;
    } else {
        x = (b2 - b1) / (static_cast<double>(a1) - a2);
        y = static_cast<double>(a1) * x + b1;
    }
    at = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}
