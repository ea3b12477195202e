// The leaf area index, root depth and plant moisture limit of a vegetated climate node, and the share of
// the potential evaporation its plants transpire.

#include <gtest/gtest.h>

#include <cmath>

#include "TestVegetationModel.h"
#include "numerics/vegetation/VegetationFunctions.h"

using namespace pellora::test;

namespace {

using Model = CTestVegetationModel;

class VegetationFunctionsTest : public VegetationTest {
protected:
    // Node 1 (index 0) carries the vegetation, node 2 (index 1) is a root-zone node at elevation 0.
    void SetUp() override {
        VegetationTest::SetUp();
        model.AddNode(0.0, 1.0);
        model.AddNode(0.0, 0.0);
        model.vegetation[1] = VegetationNode{1, 1, 1, 100.0};
    }
};

TEST_F(VegetationFunctionsTest, LeafAreaIndexIsScaledAndCutOffBelowATenth) {
    const struct {
        double value;  // of the function, every day
        double scale;  // percent
        double expected;
    } cases[] = {
        {0.1, 100.0, 0.1},     // exactly the cut-off stays
        {0.0999, 100.0, 0.0},  // just below is bare ground
        {0.2, 50.0, 0.1},      // the cut-off applies after scaling
        {0.2, 49.0, 0.0},
        {3.0, 0.0, 0.0},  // a scale of 0 removes the canopy
        {2.0, 150.0, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.scale << " %");
        model.lai[1].points = Model::Points({{0.0, c.value}, {400.0, c.value}});
        model.vegetation[1].laiScale = c.scale;
        for (int day : {1, 200, 900}) EXPECT_NEAR(EvaluateLeafAreaIndex(day, 0), c.expected, 1e-12) << day;
    }
}

TEST_F(VegetationFunctionsTest, LeafAreaIndexFollowsTheClimateDaysThroughTwoSeasons) {
    // A growing season from day 100 to day 300 of each year, written out over two years of climate days
    // as the definition program writes the function: day 1 is the first climate day.
    model.lai[1].points = Model::Points({{1.0, 0.0},
                                         {100.0, 0.0},
                                         {150.0, 2.5},
                                         {250.0, 2.5},
                                         {300.0, 0.0},
                                         {465.0, 0.0},
                                         {515.0, 2.5},
                                         {615.0, 2.5},
                                         {665.0, 0.0},
                                         {730.0, 0.0}});
    EXPECT_DOUBLE_EQ(EvaluateLeafAreaIndex(150, 0), 2.5);
    EXPECT_LT(EvaluateLeafAreaIndex(149, 0), 2.5);  // the day is the function's x, not one off
    EXPECT_GT(EvaluateLeafAreaIndex(149, 0), 2.0);
    EXPECT_DOUBLE_EQ(EvaluateLeafAreaIndex(125, 0), 1.25);  // half-way up the season's rise
    for (int day : {20, 101, 120, 149, 200, 275, 299, 330}) {
        SCOPED_TRACE(day);
        EXPECT_DOUBLE_EQ(EvaluateLeafAreaIndex(day + 365, 0), EvaluateLeafAreaIndex(day, 0));
    }
    // Outside the season, and at its edges where the canopy is still thinner than a tenth, bare ground.
    for (int day : {1, 50, 100, 101, 299, 330, 400, 466, 730, 800})
        EXPECT_EQ(EvaluateLeafAreaIndex(day, 0), 0.0) << day;
}

TEST_F(VegetationFunctionsTest, NodeWithoutVegetationHasNone) {
    model.lai[1].points = Model::Points({{0.0, 2.0}, {10.0, 2.0}});
    EXPECT_EQ(EvaluateLeafAreaIndex(5, 1), 0.0);  // node 2 names no function
    model.vegetation[1].laiFunction = 7;          // a function the table does not hold
    EXPECT_EQ(EvaluateLeafAreaIndex(5, 0), 0.0);
    InstallVegetationModel(nullptr);
    model.vegetation[1].laiFunction = 1;
    EXPECT_EQ(EvaluateLeafAreaIndex(5, 0), 0.0);
    EXPECT_TRUE(sink->Texts().empty());
}

TEST_F(VegetationFunctionsTest, RootDepthIsNeverAboveTheSurfaceAndCarriesItsDistribution) {
    const struct {
        double depth;
        double code;
        double expected;
        RootDistribution distribution;
    } cases[] = {
        {-0.8, 0.0, -0.8, RootDistribution::Triangular},
        {-0.8, 1.0, -0.8, RootDistribution::Rectangular},
        {-0.8, 2.0, -0.8, RootDistribution::Rectangular},  // any nonzero code
        {-0.8, 0.7, -0.8, RootDistribution::Triangular},   // the code's whole part
        {0.5, 1.0, 0.0, RootDistribution::Rectangular},    // a depth above the surface is none
        {0.0, 0.0, 0.0, RootDistribution::Triangular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " code " << c.code);
        model.rootDepth[1] = {Model::Points({{1.0, c.depth}, {365.0, c.depth}}), c.code};
        RootDistribution distribution = RootDistribution::Rectangular;
        EXPECT_EQ(EvaluateRootDepth(0, 30, distribution), c.expected);
        EXPECT_EQ(distribution, c.distribution);
    }
}

TEST_F(VegetationFunctionsTest, PlantMoistureLimitIsOneWithoutSuctionAndClampedToUnitRange) {
    // The factor against pore-water pressure (kPa) runs outside [0, 1] on purpose, and is 0 at no suction.
    model.pml[1].points = Model::Points({{-1000.0, -0.5}, {-500.0, 1.5}, {-10.0, 0.0}});
    const double unitWeight = model.settings.unitWeightOfWater;
    const struct {
        double pressure;
        double expected;
    } cases[] = {
        {-1500.0, 0.0},  // beyond the driest point the function stays at -0.5
        {-1000.0, 0.0},
        {-500.0, 1.0},   // 1.5 limited to 1
        {-255.0, 0.75},  // half-way between -500 and -10 (no slopes: the average)
        {-10.0, 0.0},
        {-1e-9, 0.0},
        {0.0, 1.0},  // saturated: no limit, whatever the function says
        {25.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressure);
        model.State(2).head = c.pressure / unitWeight;  // node 2 sits at elevation 0
        EXPECT_NEAR(EvaluatePlantMoistureLimit(0, 1), c.expected, 1e-12);
    }
}

TEST(TranspirationFractionTest, GrowsWithTheCanopyUntilItCoversTheGround) {
    const struct {
        double lai;
        double expected;
    } cases[] = {
        {0.0, 0.0},  // 0.7 sqrt(0) - 0.21 is negative: no transpiration
        {0.09, 0.0},
        {0.1, 0.7 * std::sqrt(0.1) - 0.21},
        {1.0, 0.49},
        {2.7, 0.7 * std::sqrt(2.7) - 0.21},  // still the reduced share (about 0.94)
        {2.7000001, 1.0},
        {6.0, 1.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(TranspirationFraction(c.lai), c.expected, 1e-12) << c.lai;
    EXPECT_NEAR(TranspirationFraction(2.7), 0.94, 0.01);
}

}  // namespace
