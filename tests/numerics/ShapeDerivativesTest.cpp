/*
 * Checks the analytic shape-function derivatives against central differences of the functions
 * themselves, so the two must stay consistent for each node list built here. A zero in a list
 * marks an absent node, and the lists differ only in which slots are filled.
 */
#include "numerics/elements/ShapeDerivatives.h"

#include <gtest/gtest.h>

#include <vector>

#include "shapes/ShapeFunctions.h"

namespace {

// Every node list the elements can have: quadrilaterals with any mid-sides, triangles with any
// mid-sides (some with a stray slot 8), lines with and without slot 5.
std::vector<std::vector<int>> AllNodeLists() {
    std::vector<std::vector<int>> lists;
    for (int mask = 0; mask < 16; ++mask) {
        std::vector<int> n = {1, 2, 3, 4, 0, 0, 0, 0};
        // Bit m fills slot 5 + m, so mask 5 gives {1, 2, 3, 4, 5, 0, 7, 0}.
        for (int m = 0; m < 4; ++m)
            if (mask & (1 << m)) n[4 + m] = 5 + m;
        lists.push_back(n);
    }
    for (int mask = 0; mask < 8; ++mask) {
        // The stray 9 comes with bit 0: mask 3 gives {1, 2, 3, 0, 5, 6, 0, 9}.
        std::vector<int> n = {1, 2, 3, 0, 0, 0, 0, mask & 1 ? 9 : 0};
        for (int m = 0; m < 3; ++m)
            if (mask & (1 << m)) n[4 + m] = 5 + m;
        lists.push_back(n);
    }
    lists.push_back({1, 2, 0, 0, 0, 0, 0, 0});
    lists.push_back({1, 2, 0, 0, 5, 6, 0, 0});
    return lists;
}

}  // namespace

TEST(ShapeDerivatives, MatchCentralDifferencesOfTheFunctions) {
    const double points[][2] = {{0.3, -0.7}, {-0.45, 0.2}, {0.1, 0.15}, {0.8, -0.9}, {0.0, 0.0}};
    // Truncation error scales with h squared, 1e-10, and rounding with about 1e-16 / h, 1e-11;
    // both stay below the 1e-9 tolerance.
    const double h = 1e-5;
    for (const std::vector<int>& nodes : AllNodeLists()) {
        for (const auto& p : points) {
            // Starts uninitialised and all eight slots are compared, so absent nodes need written
            // values too.
            double D[2][8];
            ComputeShapeDerivatives(D, p[0], p[1], nodes.data());
            double plus[8], minus[8];
            ComputeShapeFunctions(plus, p[0] + h, p[1], nodes.data());
            ComputeShapeFunctions(minus, p[0] - h, p[1], nodes.data());
            for (int k = 0; k < 8; ++k)
                EXPECT_NEAR(D[0][k], (plus[k] - minus[k]) / (2 * h), 1e-9)
                    << "d/dr slot " << k + 1 << " corner4=" << nodes[3] << " mids " << nodes[4] << nodes[5] << nodes[6]
                    << nodes[7];
            // Reuses both buffers, so the r comparison has to come first.
            ComputeShapeFunctions(plus, p[0], p[1] + h, nodes.data());
            ComputeShapeFunctions(minus, p[0], p[1] - h, nodes.data());
            for (int k = 0; k < 8; ++k)
                EXPECT_NEAR(D[1][k], (plus[k] - minus[k]) / (2 * h), 1e-9)
                    << "d/ds slot " << k + 1 << " corner4=" << nodes[3] << " mids " << nodes[4] << nodes[5] << nodes[6]
                    << nodes[7];
        }
    }
}
