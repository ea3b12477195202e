// The element sum B' T B w over the slots an element uses. A quadrilateral uses the leading
// four of the eight slots, an element with mid-side nodes some of the others; either way the sums must
// be those of the plain products, to the bit, for kept and newly evaluated elements to agree.

#include <gtest/gtest.h>

#include <vector>

#include "numerics/assembly/ElementIntegration.h"

namespace {

// B' T B w summed as the plain products sum it, row i's term over the used slots in order.
void PlainProduct(double M[8][8], const double B[2][8], const double T[2][2], double w) {
    for (int i = 0; i < 8; ++i) {
        if (B[0][i] == 0.0 && B[1][i] == 0.0) continue;
        const double t0 = T[0][0] * B[0][i] + T[1][0] * B[1][i];
        const double t1 = T[0][1] * B[0][i] + T[1][1] * B[1][i];
        for (int j = 0; j < 8; ++j)
            if (B[0][j] != 0.0 || B[1][j] != 0.0) M[i][j] += (B[0][j] * t0 + B[1][j] * t1) * w;
    }
}

TEST(WeightedProductsTest, SumsAreThoseOfThePlainProductsWhicheverSlotsAreUsed) {
    const std::vector<std::vector<int>> patterns = {
        {0, 1, 2, 3},              // quadrilateral
        {0, 1, 2},                 // triangle
        {0, 1, 2, 3, 4, 5, 6, 7},  // eight-node quadrilateral
        {0, 1, 2, 3, 4, 6},        // some mid-side nodes
        {1, 2, 3},                 // a leading slot unused
        {},                        // no slot: nothing is added
    };
    const double T[2][2] = {{1.7e-6, 0.3e-7}, {-0.2e-7, 2.9e-6}};
    for (const std::vector<int>& used : patterns) {
        double B[2][8] = {};
        for (int k : used) {
            B[0][k] = 0.37 * (k + 1) - 1.1;
            B[1][k] = -0.23 * (k + 2) + 0.61;
        }
        double expected[8][8], actual[8][8];
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) expected[i][j] = actual[i][j] = 0.01 * (i - j);
        PlainProduct(expected, B, T, 0.123);
        AddWeightedProduct(actual, B, T, 0.123);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                EXPECT_EQ(actual[i][j], expected[i][j])
                    << "slots " << used.size() << " at " << i << ", " << j;
    }
}

}  // namespace
