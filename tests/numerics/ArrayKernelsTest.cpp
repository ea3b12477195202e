/*
 * Checks a 2x2 inversion that also returns the determinant, and loops that clear, add and scale
 * arrays in place, against values worked out by hand, including a singular matrix and sizes of
 * zero or below.
 */
#include "numerics/elements/ArrayKernels.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Invert2x2, InverseTimesMatrixIsTheIdentity) {
    const double m[2][2] = {{2.0, -1.5}, {0.75, 3.0}};
    double inv[2][2];
    EXPECT_DOUBLE_EQ(Invert2x2(inv, m), 2.0 * 3.0 + 1.5 * 0.75);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_NEAR(inv[i][0] * m[0][j] + inv[i][1] * m[1][j], i == j ? 1.0 : 0.0, 1e-15);
}

TEST(Invert2x2, SingularMatricesGiveZeroAndAFiniteInverse) {
    const double singular[2][2] = {{1.0, 2.0}, {2.0, 4.0}};
    double inv[2][2];
    EXPECT_EQ(Invert2x2(inv, singular), 0.0);
    // The determinant is 0, yet the entries come out as if divided by 1e-20, so they are huge but
    // finite. Only the returned 0 tells a caller that the matrix is singular.
    EXPECT_DOUBLE_EQ(inv[0][0], 4.0 * 1e20);
    EXPECT_DOUBLE_EQ(inv[0][1], -2.0 * 1e20);
    EXPECT_DOUBLE_EQ(inv[1][0], -2.0 * 1e20);
    EXPECT_DOUBLE_EQ(inv[1][1], 1.0 * 1e20);

    // A determinant of exactly -1e-20 would cancel the guard.
    const double cancelling[2][2] = {{-1e-20, 0.0}, {0.0, 1.0}};
    EXPECT_EQ(Invert2x2(inv, cancelling), -1e-20);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_TRUE(std::isfinite(inv[i][j]));
}

TEST(ArrayKernels, ZeroAddAndScale) {
    double a[6] = {1, 2, 3, 4, 5, 6};
    // A zero or negative size clears nothing.
    ZeroArray(a, 2, 0);
    ZeroArray(a, -1, 3);
    EXPECT_EQ(a[0], 1.0);
    ZeroArray(a, 2, 2);
    EXPECT_EQ(a[3], 0.0);
    EXPECT_EQ(a[4], 5.0);

    double b[3] = {1.0, -2.0, 0.5};
    double c[3] = {3.0, 4.0, 5.0};
    AddVectors(c, b, 3);
    EXPECT_EQ(c[0], 4.0);
    EXPECT_EQ(c[1], 2.0);
    EXPECT_EQ(c[2], 5.5);
    ScaleVector(c, -2.0, 2);
    EXPECT_EQ(c[0], -8.0);
    EXPECT_EQ(c[1], -4.0);
    EXPECT_EQ(c[2], 5.5);
}
