#pragma once
// The water level of a pond in a surface profile (points x, y in order along the surface) that holds a
// given volume per unit thickness, and what spills over the profile's lower end when it cannot hold it.

#include <cmath>

#include "numerics/vegetation/VegetationConstants.h"

// |sum of (x(k) y(k+1) - x(k+1) y(k))| over the closed polygon of n points, k + 1 taken modulo n: the
// shoelace sum, twice the polygon's area.
double PolygonAreaSum(const double* x, const double* y, int n);

// The cross-section area of the water standing at `level` over the profile's lowest point `lowest`:
// the polygon from the profile's crossing of the level nearest to the left of that point, through the
// profile points below the level, to the nearest crossing on the right. Where the profile does not reach
// the level on one side, its end point is taken as a vertical wall. 0 at or below the lowest point.
double PondSectionArea(const double* x, const double* y, int n, int lowest, double level);

// The level between `low` and `high` at which `area` (rising with the level) holds `volume` > 0: the
// interval is halved until the area is within 0.1 % of the volume, at most 50 times; the level is the
// last midpoint. `halvings` gets the number of halvings made.
template <class Area>
double BisectPondLevel(const Area& area, double volume, double low, double high, int& halvings) {
    double level = low;
    for (halvings = 1; halvings <= kPondLevelHalvings; ++halvings) {
        level = 0.5 * (low + high);
        const double held = area(level);
        if (std::fabs(volume - held) / volume <= kPondVolumeTolerance) break;
        if (held > volume)
            high = level;
        else
            low = level;
    }
    if (halvings > kPondLevelHalvings) halvings = kPondLevelHalvings;
    return level;
}

// The pond of `volume` in the profile of n points. The profile holds water when some point before its
// lowest point (the first one) and some point after it are higher; it then fills up to the lower of its
// two end points, and what that cannot hold spills. A profile that holds no water spills the whole
// volume at the level of its lowest point. False, with nothing set, when n <= 0 or the volume is
// negative.
bool FindPondLevel(const double* x, const double* y, int n, double volume, double& level, double& spill);
