/*
 * Checks the mapping functions of infinite elements by themselves, without a mesh. It tests their
 * sums and their values on the finite side or corner, then compares the analytic derivatives with
 * differences of the functions. Entry k of each array belongs to slot k + 1.
 */
#include "numerics/elements/InfiniteMapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Points stay far enough below 1 that adding the step h cannot reach the singularity at infinity.
const double kPoints[][2] = {{-0.77, 0.77}, {0.0, 0.0}, {0.57, -0.57}, {0.9, 0.3}, {-0.3, 0.95}, {0.95, -0.95}};

using Functions = void (*)(double[8], double, double);
using Derivatives = void (*)(double[2][8], double, double);

void ExpectDerivativesMatch(Functions f, Derivatives d) {
    const double h = 1e-6;
    for (const auto& p : kPoints) {
        double dM[2][8];
        d(dM, p[0], p[1]);
        double plus[8], minus[8];
        f(plus, p[0] + h, p[1]);
        f(minus, p[0] - h, p[1]);
        for (int k = 0; k < 8; ++k) {
            // Derivatives grow steeply towards infinity, so the tolerance grows with them; the
            // added 1 keeps it usable where a derivative is zero.
            double scale = 1.0 + std::abs(dM[0][k]);
            EXPECT_NEAR(dM[0][k], (plus[k] - minus[k]) / (2 * h), 1e-6 * scale) << "d/dr " << k + 1;
        }
        f(plus, p[0], p[1] + h);
        f(minus, p[0], p[1] - h);
        for (int k = 0; k < 8; ++k) {
            double scale = 1.0 + std::abs(dM[1][k]);
            EXPECT_NEAR(dM[1][k], (plus[k] - minus[k]) / (2 * h), 1e-6 * scale) << "d/ds " << k + 1;
        }
    }
}

}  // namespace

TEST(InfiniteMapping, OneDirectionFunctionsSumToOneOnlyOnTheirSlots) {
    // The bound 0.99 ends the loop near 0.9; repeated 0.1 steps could otherwise land just under 1,
    // where the functions blow up.
    for (double r = -1.0; r < 0.99; r += 0.1) {
        for (double s = -1.0; s <= 1.0; s += 0.25) {
            double M[8];
            ComputeInfiniteMappingFunctions1D(M, r, s);
            EXPECT_NEAR(M[1] + M[2] + M[4] + M[5] + M[6], 1.0, 1e-13) << r << " " << s;
            EXPECT_EQ(M[0], 0.0);
            EXPECT_EQ(M[3], 0.0);
            EXPECT_EQ(M[7], 0.0);
        }
    }
    // The finite side interpolates its three nodes.
    double M[8];
    ComputeInfiniteMappingFunctions1D(M, -1.0, 1.0);
    EXPECT_DOUBLE_EQ(M[1], 1.0);
    ComputeInfiniteMappingFunctions1D(M, -1.0, 0.0);
    EXPECT_DOUBLE_EQ(M[5], 1.0);
    ComputeInfiniteMappingFunctions1D(M, -1.0, -1.0);
    EXPECT_DOUBLE_EQ(M[2], 1.0);
}

TEST(InfiniteMapping, TwoDirectionFunctionsDoNotSumToOne) {
    double M[8];
    ComputeInfiniteMappingFunctions2D(M, 0.0, 0.0);
    // Without a sum of one, shifting the coordinates would not simply shift the result, so they
    // must be measured from the pole. Here the x factor M3 + M6 + 2 M7 is -4 + 2 + 4 = 2, twice
    // the corner's offset.
    EXPECT_DOUBLE_EQ(M[2] + M[5] + M[6], 0.0);  // -4 + 2 + 2
    ComputeInfiniteMappingFunctions2D(M, 0.5, -0.25);
    EXPECT_GT(std::abs(M[2] + M[5] + M[6] - 1.0), 0.1);
    // At the finite corner the map is the corner itself: M3 + M6 + 2 M7 = 1 and M3 + 2 M6 + M7 = 1.
    ComputeInfiniteMappingFunctions2D(M, -1.0, -1.0);
    EXPECT_DOUBLE_EQ(M[2] + M[5] + 2 * M[6], 1.0);
    EXPECT_DOUBLE_EQ(M[2] + 2 * M[5] + M[6], 1.0);
}

TEST(InfiniteMapping, DerivativesMatchCentralDifferences) {
    {
        SCOPED_TRACE("one direction");
        ExpectDerivativesMatch(ComputeInfiniteMappingFunctions1D, ComputeInfiniteMapping1D);
    }
    {
        SCOPED_TRACE("two directions");
        ExpectDerivativesMatch(ComputeInfiniteMappingFunctions2D, ComputeInfiniteMapping2D);
    }
}
