/*
 * Checks that DotProduct yields zero and ClearDoubles writes nothing for counts of zero or less,
 * and that clearing two elements spares the third.
 */
#include "shapes/VectorBasics.h"

#include <gtest/gtest.h>

TEST(VectorBasics, DotProductAndClearRespectTheirCounts) {
    double a[3] = {1.5, -2.0, 4.0};
    double b[3] = {2.0, 3.0, 0.25};
    EXPECT_EQ(DotProduct(a, b, 3), 3.0 - 6.0 + 1.0);
    EXPECT_EQ(DotProduct(a, b, 0), 0.0);
    EXPECT_EQ(DotProduct(a, b, -4), 0.0);

    ClearDoubles(a, -1);
    ClearDoubles(a, 0);
    EXPECT_EQ(a[0], 1.5);
    ClearDoubles(a, 2);
    EXPECT_EQ(a[0], 0.0);
    EXPECT_EQ(a[1], 0.0);
    EXPECT_EQ(a[2], 4.0);
}
