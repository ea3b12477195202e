// Newton's step of a node that wets from dry soil, placed along the node's water content.

#include <gtest/gtest.h>

#include <cmath>

#include "solver/WettingStep.h"
#include "support/TestSoilModel.h"

using namespace pellora::test;

namespace {

// A closed-form (Fredlund and Xing) curve; the larger `a`, the finer the soil.
TestWaterContentFunction ClosedForm(double a) {
    TestWaterContentFunction f;
    f.header.curveFit = 1;
    f.header.saturatedWaterContent = 0.4;
    f.header.compressibility = 1e-6;
    f.header.fredlundXingA = a;
    f.header.fredlundXingN = 3.0;
    f.header.fredlundXingM = 1.0;
    return f;
}

// The function's water content and its slope at p.
struct Point {
    double theta = 0.0, slope = 0.0;
};
Point At(const CFakeSoilModel& soil, int function, double p) {
    WaterContentFunctionView<SolverCurvePoint> view;
    std::vector<SolverCurvePoint> points;
    EXPECT_TRUE(soil.ReadWaterContentFunction(function, view, points));
    Point at;
    EvaluateWaterContent(view, soil.settings.maximumSuction, p, p, WaterContentChoice::First, at.theta);
    EvaluateWaterContentSlope(view, soil.settings.maximumSuction, p, p, WaterContentChoice::First, at.slope);
    return at;
}

class WettingStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        soil.waterContent[1] = ClosedForm(2.0);
        soil.waterContent[2] = ClosedForm(20.0);
        SoilMaterial sand{}, loam{}, none{};
        sand.waterContentFunction = 1;
        loam.waterContentFunction = 2;
        soil.materials[1] = sand;
        soil.materials[2] = loam;
        soil.materials[3] = none;
        // Node 3 belongs to a sand element and a loam one: the first element's function is its.
        for (int k = 0; k < 6; ++k) soil.AddNode(0.0);
        soil.AddElement({1, 2, 3}, 1, 1);
        soil.AddElement({3, 4, 5}, 2, 1);
        soil.AddElement({6, 6, 6}, 3, 1);
        ASSERT_TRUE(step.Prepare(soil));
    }
    CTestSoilModel soil;
    CWettingStep step;
};

}  // namespace

// Steps the curve does not bend: drying, small beside the suction or the least head, from saturation,
// a node without a water-content function.
TEST_F(WettingStepTest, StepsLeftAsTheyAre) {
    const double gamma = soil.settings.unitWeightOfWater;
    struct Case {
        const char* name;
        std::size_t node;
        double before, linear;
    } cases[] = {
        {"drying", 0, -50.0, -80.0},
        {"a twentieth of the suction", 0, -50.0, -47.5},
        {"near saturation, under the least head", 0, -0.05, -0.05 + 0.5 * 0.01 * gamma},
        {"saturated already", 0, 0.5, 20.0},
        {"from zero", 0, 0.0, 20.0},
        {"no water-content function", 5, -200.0, 500.0},
        {"no such node", 40, -200.0, 500.0},
    };
    for (const Case& c : cases) EXPECT_EQ(step.Pressure(c.node, c.before, c.linear), c.linear) << c.name;
}

// A node thrown far towards wet from dry soil stops where its water content is what the linear step
// gives it, along its own material's curve; a step where the tangent lies above the curve is kept.
TEST_F(WettingStepTest, AWettingStepStopsWhereTheTangentsWaterContentIs) {
    struct Case {
        std::size_t node;
        int function;
        double before, linear;
        bool placed;
    } cases[] = {{0, 1, -300.0, 5000.0, true},
                 {2, 1, -300.0, 5000.0, true},
                 {3, 2, -300.0, 5000.0, true},
                 {1, 1, -1000.0, -5.0, true},
                 {4, 2, -10.0, -5.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const double p = step.Pressure(c.node, c.before, c.linear);
        const Point start = At(soil, c.function, c.before);
        const double target = start.theta + start.slope * (c.linear - c.before);
        ASSERT_EQ(target < At(soil, c.function, std::min(c.linear, 0.0)).theta, c.placed);
        if (!c.placed) {
            EXPECT_EQ(p, c.linear);
            continue;
        }
        EXPECT_GT(p, c.before);
        EXPECT_LT(p, std::min(c.linear, 0.0));
        EXPECT_NEAR(At(soil, c.function, p).theta, target, 1e-8 * target);
    }
    // The two materials' curves give the shared node and a loam node different places.
    EXPECT_NE(step.Pressure(2, -300.0, 5000.0), step.Pressure(3, -300.0, 5000.0));
    EXPECT_EQ(step.Pressure(2, -300.0, 5000.0), step.Pressure(0, -300.0, 5000.0));
}

// With one function among the elements, a node of no element that has it still takes its steps as they
// are.
TEST(WettingStepOneFunctionTest, NodesWithoutTheFunctionTakeTheirStepsAsTheyAre) {
    CTestSoilModel soil;
    soil.waterContent[1] = ClosedForm(2.0);
    SoilMaterial sand{}, none{};
    sand.waterContentFunction = 1;
    soil.materials[1] = sand;
    soil.materials[2] = none;
    for (int k = 0; k < 5; ++k) soil.AddNode(0.0);
    soil.AddElement({1, 2, 3}, 1, 1);
    soil.AddElement({3, 4, 5}, 2, 1);
    CWettingStep step;
    ASSERT_TRUE(step.Prepare(soil));
    EXPECT_LT(step.Pressure(2, -300.0, 5000.0), 0.0);  // the shared node has the sand's
    for (std::size_t node : {3u, 4u, 9u}) EXPECT_EQ(step.Pressure(node, -300.0, 5000.0), 5000.0) << node;
}

// A node that wetted over the last step starts the next where its water content has gone on by the given
// share of the last step's gain, along its own material's curve; at most to saturation. A node that dried,
// stood still, is saturated or has no function starts where it stands.
TEST_F(WettingStepTest, AWettingNodeContinuesAlongItsWaterContent) {
    struct Case {
        const char* name;
        std::size_t node;
        int function;  // 0: the node stays
        double earlier, now, share;
    } cases[] = {
        {"sand, the whole gain", 0, 1, -300.0, -100.0, 1.0},
        {"sand, half the gain", 2, 1, -300.0, -100.0, 0.5},
        {"loam", 3, 2, -300.0, -100.0, 1.0},
        {"dried", 0, 0, -100.0, -300.0, 1.0},
        {"stood still", 0, 0, -100.0, -100.0, 1.0},
        {"saturated", 0, 0, -10.0, 0.0, 1.0},
        {"no share", 0, 0, -300.0, -100.0, 0.0},
        {"no water-content function", 5, 0, -300.0, -100.0, 1.0},
        {"no such node", 40, 0, -300.0, -100.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double p = step.Continued(c.node, c.earlier, c.now, c.share);
        if (c.function == 0) {
            EXPECT_EQ(p, c.now);
            continue;
        }
        const double gain = At(soil, c.function, c.now).theta - At(soil, c.function, c.earlier).theta;
        const double target = At(soil, c.function, c.now).theta + c.share * gain;
        EXPECT_GT(p, c.now);
        EXPECT_LT(p, 0.0);
        EXPECT_NEAR(At(soil, c.function, p).theta, target, 1e-8 * target);
    }
    // A gain that would pass saturation stops there.
    EXPECT_EQ(step.Continued(0, -5000.0, -1.0, 1.0), 0.0);
}

// The pressure at which `function` holds the water content `theta`, found by halving.
double PressureHolding(const CFakeSoilModel& soil, int function, double theta) {
    double low = -1e5, high = 0.0;
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (low + high);
        (At(soil, function, mid).theta < theta ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

// A node that wetted over each of the last three steps goes on at the pace its gains set: the factor by
// which its rate of gain changed from step to step changes by as much again, at most fourfold. Where the
// three steps do not all wet it, it is continued as from the last step alone.
TEST_F(WettingStepTest, ANodeWettingStepAfterStepGoesOnAtItsPace) {
    const double unit = 0.002;  // of water content, from the sand's content at -800 kPa
    const double base = At(soil, 1, -800.0).theta;
    struct Case {
        const char* name;
        double gains[3];    // in units, oldest first
        double lengths[3];  // of the steps
        double share;
        double nextGain;  // in units
    } cases[] = {
        {"gains doubling", {1.0, 2.0, 4.0}, {10.0, 10.0, 10.0}, 1.0, 8.0},
        {"gains growing by less each step", {1.0, 2.0, 3.0}, {10.0, 10.0, 10.0}, 1.0, 3.0 * 1.5 * 0.75},
        {"gains halving", {4.0, 2.0, 1.0}, {10.0, 10.0, 10.0}, 1.0, 0.5},
        {"steps of different lengths", {1.0, 4.0, 2.0}, {10.0, 20.0, 10.0}, 1.0, 1.0},
        {"a share of the step", {1.0, 2.0, 4.0}, {10.0, 10.0, 10.0}, 0.5, 4.0},
        {"growth held to fourfold", {0.1, 1.0, 10.0}, {10.0, 10.0, 10.0}, 1.0, 40.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double pressures[4];
        double theta = base;
        pressures[0] = PressureHolding(soil, 1, theta);
        for (int k = 0; k < 3; ++k) {
            theta += c.gains[k] * unit;
            pressures[k + 1] = PressureHolding(soil, 1, theta);
        }
        const double p = step.ContinuedAtPace(0, pressures, c.lengths, c.share);
        const double target = theta + c.nextGain * unit;
        EXPECT_GT(p, pressures[3]);
        EXPECT_NEAR(At(soil, 1, p).theta, target, 1e-6 * unit);
    }

    // Any step of the three that did not wet: as from the last step alone.
    const double lengths[3] = {10.0, 10.0, 10.0};
    const double dried[4] = {-600.0, -700.0, -500.0, -300.0};
    const double stood[4] = {-700.0, -700.0, -500.0, -300.0};
    for (const auto* pressures : {&dried, &stood})
        EXPECT_EQ(step.ContinuedAtPace(0, *pressures, lengths, 1.0), step.Continued(0, -500.0, -300.0, 1.0));
    // A gain that would pass saturation stops there; a node without a function or saturated stays.
    const double fast[4] = {-3000.0, -1000.0, -100.0, -5.0};
    EXPECT_EQ(step.ContinuedAtPace(0, fast, lengths, 1.0), 0.0);
    const double rising[4] = {-900.0, -800.0, -600.0, -300.0};
    EXPECT_EQ(step.ContinuedAtPace(5, rising, lengths, 1.0), -300.0);
    const double saturated[4] = {-900.0, -800.0, -600.0, 0.0};
    EXPECT_EQ(step.ContinuedAtPace(0, saturated, lengths, 1.0), 0.0);
}
