/*
 * Supplies integration points and weights for triangles and quadrilaterals, and scaled node
 * positions for extrapolation. Both quadrilateral uses share one sign pattern, so the same index
 * means the same direction from the centre.
 */
#include "shapes/GaussPoints.h"

#include <cmath>

namespace {

// Corner and mid-side pattern of the quadrilateral slots 1 to 8, then the centre.
constexpr int kPatternR[9] = {1, -1, -1, 1, 0, -1, 0, 1, 0};
constexpr int kPatternS[9] = {1, 1, -1, -1, 1, 0, -1, 0, 0};

}  // namespace

void FillGaussPoints(GaussPoint* table, int rule) {
    switch (rule) {
    case 1:
        table[0] = {1.0 / 3.0, 1.0 / 3.0, 1.0, 0.5};
        break;
    case 3:
        // Each point weighs 1/3 * 0.5 = 1/6; the three add up to 0.5, the area of the unit
        // triangle.
        table[0] = {1.0 / 6.0, 1.0 / 6.0, 1.0 / 3.0, 0.5};
        table[1] = {2.0 / 3.0, 1.0 / 6.0, 1.0 / 3.0, 0.5};
        table[2] = {1.0 / 6.0, 2.0 / 3.0, 1.0 / 3.0, 0.5};
        break;
    case 4: {
        const double a = 1.0 / std::sqrt(3.0);
        for (int k = 0; k < 4; ++k) table[k] = {kPatternR[k] * a, kPatternS[k] * a, 1.0, 1.0};
        break;
    }
    case 9: {
        // This is sqrt(0.6), about 0.7746. A corner weighs 25/81 and the centre 64/81; the nine
        // weights add up to 4.
        const double b = std::sqrt(15.0) * 0.2;
        const double outer = 5.0 / 9.0;
        const double centre = 8.0 / 9.0;
        for (int k = 0; k < 9; ++k) {
            // A coordinate of 0 takes the centre weight in that direction.
            table[k] = {kPatternR[k] * b, kPatternS[k] * b, kPatternR[k] != 0 ? outer : centre,
                        kPatternS[k] != 0 ? outer : centre};
        }
        break;
    }
    default:
        break;
    }
}

void GaussPointCoordinates(int i, double& r, double& s, int rule) {
    double c = 0.0;
    // With -1 an unsupported rule rejects every index, and r and s keep their values.
    int last = -1;
    if (rule == 4) {
        c = kExtrapolationScale4;
        last = 7;
    } else if (rule == 9) {
        c = kExtrapolationScale9;
        last = 8;
    }
    if (i < 0 || i > last) return;
    r = kPatternR[i] * c;
    s = kPatternS[i] * c;
}
