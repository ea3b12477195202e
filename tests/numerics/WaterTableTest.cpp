/*
 * Tests water table interpolation through the fixture's model and sink. Points go into
 * `model.waterTable`, a return of 1 comes with an elevation, and 0 comes with an error text in the
 * sink.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestBoundaryModel.h"
#include "numerics/boundary/WaterTable.h"

using namespace pellora::test;

namespace {

using WaterTableTest = BoundaryTest;

TEST_F(WaterTableTest, InterpolatesBetweenPointsAndHoldsBeyondTheEnds) {
    // Two points share x = 20, making a vertical drop: x = 20 itself takes the first, 15, and x =
    // 25 lies on the level stretch at 5.
    model.waterTable = {{0.0, 10.0}, {10.0, 20.0}, {20.0, 15.0}, {20.0, 5.0}, {30.0, 5.0}};
    const std::pair<double, double> cases[] = {
        {-50.0, 10.0}, {0.0, 10.0}, {2.5, 12.5}, {10.0, 20.0}, {15.0, 17.5},
        {20.0, 15.0},  {25.0, 5.0}, {30.0, 5.0}, {1e9, 5.0},
    };
    for (auto [x, expected] : cases) {
        // No case expects -1, so an elevation left unwritten fails.
        double elevation = -1.0;
        ASSERT_EQ(InterpolateWaterTable(x, elevation), 1) << x;
        EXPECT_DOUBLE_EQ(elevation, expected) << x;
    }
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(WaterTableTest, OnePointGivesItsElevationEverywhere) {
    model.waterTable = {{5.0, 3.0}};
    for (double x : {-10.0, 5.0, 100.0}) {
        double elevation = 0.0;
        ASSERT_EQ(InterpolateWaterTable(x, elevation), 1);
        EXPECT_EQ(elevation, 3.0);
    }
}

TEST_F(WaterTableTest, NoPointsOrNoIntervalIsAnError) {
    double elevation = 0.0;
    EXPECT_EQ(InterpolateWaterTable(1.0, elevation), 0);
    model.waterTable = {{0.0, 1.0}, {10.0, 2.0}};
    // NaN compares false with every point, so no interval can contain it.
    EXPECT_EQ(InterpolateWaterTable(std::numeric_limits<double>::quiet_NaN(), elevation), 0);
    EXPECT_EQ(sink->Texts(),
              (std::vector<std::string>{"Error in computing Initial Condition from Water Table",
                                        "Error in computing Initial Condition from Water Table"}));
}

}  // namespace
