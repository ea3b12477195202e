/*
 * Finds a pond's level by measuring the water section under trial levels. FindPondLevel first
 * settles the cases that need no search, then bisects between the lowest point and the brim, with
 * PondSectionArea building a polygon for each trial and PolygonAreaSum measuring it.
 */
#include "numerics/vegetation/PondLevel.h"

#include <algorithm>
#include <vector>

double PolygonAreaSum(const double* x, const double* y, int n) {
    double sum = 0.0;
    for (int k = 0; k < n; ++k) {
        const int next = (k + 1) % n;
        sum += x[k] * y[next] - x[next] * y[k];
    }
    // The sign only tells the direction of travel round the polygon; a unit square gives 2 either
    // way.
    return std::fabs(sum);
}

namespace {

// Where the level crosses the segment from point `above` (at or above the level) to point `below`.
double CrossingX(const double* x, const double* y, int above, int below, double level) {
    // The divisor cannot be 0, as one end is at or above the level and the other strictly below
    // it. From (0, 3) to (2, 1), level 2 is crossed at x = 1.
    return x[above] + (level - y[above]) / (y[below] - y[above]) * (x[below] - x[above]);
}

}  // namespace

double PondSectionArea(const double* x, const double* y, int n, int lowest, double level) {
    if (n < 2 || lowest < 0 || lowest >= n || !(level > y[lowest])) return 0.0;
    int left = lowest;  // the first point of the polygon's profile part
    while (left > 0 && y[left - 1] < level) --left;
    int right = lowest;
    while (right < n - 1 && y[right + 1] < level) ++right;
    std::vector<double> px, py;
    px.reserve(static_cast<std::size_t>(right - left + 3));
    py.reserve(px.capacity());
    // In the profile (0, 1), (1, 0), (2, 1), level 0.5 crosses at x = 0.5 and 1.5, which gives an
    // area of 0.25.
    px.push_back(left > 0 ? CrossingX(x, y, left - 1, left, level) : x[left]);
    py.push_back(level);
    for (int k = left; k <= right; ++k) {
        px.push_back(x[k]);
        py.push_back(y[k]);
    }
    px.push_back(right < n - 1 ? CrossingX(x, y, right + 1, right, level) : x[right]);
    py.push_back(level);
    return 0.5 * PolygonAreaSum(px.data(), py.data(), static_cast<int>(px.size()));
}

bool FindPondLevel(const double* x, const double* y, int n, double volume, double& level, double& spill) {
    if (n <= 0 || volume < 0.0) return false;
    // Of equal lowest points this takes the first, so a flat bottom still finds its higher ground
    // on both sides.
    const int lowest = static_cast<int>(std::min_element(y, y + n) - y);
    const bool higherBefore = std::any_of(y, y + lowest, [&](double v) { return v > y[lowest]; });
    const bool higherAfter = std::any_of(y + lowest + 1, y + n, [&](double v) { return v > y[lowest]; });
    level = y[lowest];
    spill = volume;
    if (!higherBefore || !higherAfter) return true;
    spill = 0.0;
    // Must come before the bisection, which divides by the volume.
    if (volume == 0.0) return true;
    const double brim = std::min(y[0], y[n - 1]);
    const double full = PondSectionArea(x, y, n, lowest, brim);
    // Once past this test the brim holds at least the volume, so the bisection starts with the
    // answer between its bounds. Heights 1, 0, 1, 0 have their brim at 0, hold nothing and spill
    // everything.
    if (full < volume) {
        level = brim;
        spill = volume - full;
        return true;
    }
    int halvings = 0;
    level = BisectPondLevel([&](double h) { return PondSectionArea(x, y, n, lowest, h); }, volume, y[lowest],
                            brim, halvings);
    return true;
}
