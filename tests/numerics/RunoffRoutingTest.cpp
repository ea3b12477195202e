// Runoff routed along the ground surface: the pond level of a catchment from its cross-section, spill over
// the lower rim, water leaving at the ends of the profile, a flat surface, and the volume kept whole.

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "TestVegetationModel.h"
#include "numerics/vegetation/PondLevel.h"
#include "numerics/vegetation/RunoffRouting.h"
#include "numerics/vegetation/VegetationMessages.h"

using namespace pellora::test;

namespace {

// Climate nodes as (x, y, runoff in mm, contributing length).
std::vector<RunoffNode> Surface(std::initializer_list<std::tuple<double, double, double, double>> nodes) {
    std::vector<RunoffNode> surface;
    int number = 1;
    for (const auto& [x, y, runoff, length] : nodes)
        surface.push_back(RunoffNode{number++, x, y, runoff, length, 0.0, -1.0, -99.0, false});
    return surface;
}

// Runoff volumes in metres: mm x length / 1000.
double Volume(const std::vector<RunoffNode>& surface) {
    double v = 0.0;
    for (const RunoffNode& n : surface) v += std::max(n.stepRunoff, 0.0) * n.contributingLength * 0.001;
    return v;
}

// What the routing gave to the nodes plus what left equals the runoff, and every node can use its share
// in the next step.
void ExpectVolumeKept(const std::vector<RunoffNode>& surface, const RunoffOutflow& outflow, double volume) {
    double routed = 0.0;
    for (const RunoffNode& n : surface) {
        EXPECT_GE(n.incomingSurfaceWater, 0.0);
        EXPECT_EQ(n.surfaceWater, n.incomingSurfaceWater);
        routed += n.incomingSurfaceWater;
    }
    EXPECT_NEAR(routed + outflow.left + outflow.right, volume, 1e-12 * std::max(volume, 1.0));
}

// The area of water standing at depth d in a V whose sides rise by 1 over `left` and over `right`.
double VArea(double depth, double left, double right) {
    return 0.5 * (left + right) * depth * depth;
}

TEST(PondLevelTest, PolygonAreaSumIsTwiceTheAreaWhicheverWayRound) {
    const double x[] = {0.0, 2.0, 2.0, 0.0}, y[] = {0.0, 0.0, 3.0, 3.0};
    const double rx[] = {0.0, 0.0, 2.0, 2.0}, ry[] = {0.0, 3.0, 3.0, 0.0};
    EXPECT_DOUBLE_EQ(PolygonAreaSum(x, y, 4), 12.0);
    EXPECT_DOUBLE_EQ(PolygonAreaSum(rx, ry, 4), 12.0);
}

TEST(PondLevelTest, SectionAreaIsTheWaterAboveTheProfile) {
    // A V from (0, 2) down to (10, 0) and up to (20, 2), with a level stretch at its left end.
    const double x[] = {-5.0, 0.0, 10.0, 20.0}, y[] = {2.0, 2.0, 0.0, 2.0};
    for (double h : {0.25, 1.0, 2.0})
        EXPECT_NEAR(PondSectionArea(x, y, 4, 2, h), VArea(h, 5.0, 5.0), 1e-12) << h;
    EXPECT_EQ(PondSectionArea(x, y, 4, 2, 0.0), 0.0);
    EXPECT_EQ(PondSectionArea(x, y, 4, 2, -1.0), 0.0);
    // Above the rims the profile's ends stand as walls.
    EXPECT_NEAR(PondSectionArea(x, y, 4, 2, 3.0), 20.0 + 25.0, 1e-12);
}

TEST(PondLevelTest, BisectionStopsWithinItsToleranceOrAfterItsHalvings) {
    int halvings = 0;
    const double level = BisectPondLevel([](double h) { return h * h; }, 2.0, 0.0, 2.0, halvings);
    EXPECT_LE(std::fabs(level * level - 2.0) / 2.0, 0.001);
    EXPECT_LT(halvings, 50);
    EXPECT_GT(halvings, 1);
    // An area that jumps over the volume can never hold it within the tolerance: 50 halvings, no more,
    // close in on the jump.
    const double jump =
        BisectPondLevel([](double h) { return h < 1.0 ? 0.0 : 10.0; }, 5.0, 0.0, 3.0, halvings);
    EXPECT_EQ(halvings, 50);
    EXPECT_NEAR(jump, 1.0, 1e-12);
}

TEST(PondLevelTest, FindPondLevelCases) {
    const double vx[] = {0.0, 10.0, 20.0}, vy[] = {2.0, 0.0, 1.0};
    const double slope[] = {3.0, 2.0, 1.0};
    const struct {
        const char* what;
        const double* y;
        double volume;
        double level, spill;
    } cases[] = {
        {"no water", vy, 0.0, 0.0, 0.0},
        {"fills to the lower end and spills the rest", vy, VArea(1.0, 5.0, 10.0) + 0.5, 1.0, 0.5},
        {"exactly full", vy, VArea(1.0, 5.0, 10.0), -1.0, 0.0},  // level checked below
        {"a slope holds nothing", slope, 4.0, 1.0, 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double level = -7.0, spill = -7.0;
        ASSERT_TRUE(FindPondLevel(vx, c.y, 3, c.volume, level, spill));
        if (c.level >= 0.0) {
            EXPECT_DOUBLE_EQ(level, c.level);
        } else {
            EXPECT_NEAR(level, 1.0, 1e-3);
        }
        EXPECT_NEAR(spill, c.spill, 1e-12);
    }
    double level = -7.0, spill = -7.0;
    EXPECT_FALSE(FindPondLevel(vx, vy, 0, 1.0, level, spill));
    EXPECT_FALSE(FindPondLevel(vx, vy, 3, -1.0, level, spill));
    EXPECT_EQ(level, -7.0);
    EXPECT_EQ(spill, -7.0);
}

TEST(RunoffRoutingTest, VShapedSurfacePondsWhereItsCrossSectionHoldsTheRunoff) {
    // Runoff on the slopes only; the V rises by 2 over 10 on each side: A(d) = 5 d^2.
    std::vector<RunoffNode> surface = Surface({{0, 2, 10, 5}, {10, 0, 0, 10}, {20, 2, 10, 5}});
    const double volume = Volume(surface);
    const RunoffOutflow outflow = RouteRunoffProfile(surface, false);
    const double expected = std::sqrt(volume / 5.0);
    for (const RunoffNode& n : surface) EXPECT_NEAR(n.pondingHead, expected, 5e-4 * expected);
    EXPECT_NEAR(5.0 * surface[0].pondingHead * surface[0].pondingHead, volume, 1e-3 * volume);
    // The whole volume reaches the node under the pond: none is lost to the level search.
    EXPECT_NEAR(surface[1].incomingSurfaceWater, volume, 1e-15);
    ExpectVolumeKept(surface, outflow, volume);
}

TEST(RunoffRoutingTest, SpillGoesOverTheLowerRim) {
    struct Case {
        const char* what;
        std::vector<RunoffNode> surface;
        std::vector<double> incoming;  // expected per node
        double left, right;            // expected to leave
        std::vector<double> levels;    // expected pond level per node, NaN: not checked
    };
    const double nan = std::nan("");
    const double leftValley = 0.5 * (20.0 - 10.0 / 3.0) * 2.0;  // W below: left valley full to y = 2
    const Case cases[] = {
        {"a pond fuller than its lower end leaves the profile there",
         Surface({{0, 1, 0, 5}, {10, 0, 1000, 10}, {20, 2, 0, 5}}),  // holds 7.5 at y = 1, gets 10
         {0.0, 7.5, 0.0},
         2.5,
         0.0,
         {1.0, 1.0, 1.0}},
        {"a full valley spills into the next one",
         Surface({{0, 3, 0, 5}, {10, 0, 2000, 10}, {20, 2, 0, 10}, {30, 0, 0, 10}, {40, 3, 0, 5}}),
         {0.0, leftValley, 0.0, 20.0 - leftValley, 0.0},
         0.0,
         0.0,
         {2.0, 2.0, 2.0, std::sqrt((20.0 - leftValley) / VArea(1.0, 5.0, 10.0 / 3.0)), nan}},
        {"equal rims halve the spill",
         Surface({{0, 3, 0, 5},
                  {10, 0, 0, 10},
                  {20, 2, 0, 10},
                  {30, 0, 3000, 10},
                  {40, 2, 0, 10},
                  {50, 0, 0, 10},
                  {60, 3, 0, 5}}),
         {0.0, 0.0, 5.0, 20.0, 0.0, 5.0, 0.0},
         0.0,
         0.0,
         {nan, nan, nan, 2.0, 2.0, std::sqrt(5.0 / VArea(1.0, 5.0, 10.0 / 3.0)), nan}},
        {"a valley full to its left rim spills onto it",
         Surface({{0, 3, 0, 5}, {10, 0, 0, 10}, {20, 2, 0, 10}, {30, 0, 3000, 10}, {40, 3, 0, 5}}),
         {0.0, 0.0, 30.0 - VArea(2.0, 5.0, 10.0 / 3.0), VArea(2.0, 5.0, 10.0 / 3.0), 0.0},
         0.0,
         0.0,
         {nan, nan, nan, 2.0, 2.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RunoffNode> surface = c.surface;
        const double volume = Volume(surface);
        const RunoffOutflow outflow = RouteRunoffProfile(surface, false);
        for (std::size_t k = 0; k < surface.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(surface[k].incomingSurfaceWater, c.incoming[k], 1e-9);
            if (!std::isnan(c.levels[k])) {
                EXPECT_NEAR(surface[k].pondingHead, c.levels[k], 1e-3 * c.levels[k]);
            }
        }
        EXPECT_NEAR(outflow.left, c.left, 1e-9);
        EXPECT_NEAR(outflow.right, c.right, 1e-9);
        ExpectVolumeKept(surface, outflow, volume);
    }
}

TEST(RunoffRoutingTest, RunoffLeavesAtTheEndsOfTheProfile) {
    struct Case {
        const char* what;
        std::vector<RunoffNode> surface;
        double left, right;  // as fractions of the volume
    };
    const Case cases[] = {
        {"falling to the left", Surface({{0, 0, 4, 1}, {1, 1, 4, 1}, {2, 2, 4, 1}}), 1.0, 0.0},
        {"falling to the right", Surface({{0, 2, 4, 1}, {1, 1, 4, 1}, {2, 0, 4, 1}}), 0.0, 1.0},
        {"two nodes", Surface({{0, 2, 4, 1}, {1, 1, 4, 1}}), 0.0, 1.0},
        // The second-last node is a peak: the last node's runoff runs off the right end.
        {"a peak next to the right end", Surface({{0, 1, 0, 1}, {1, 3, 0, 1}, {2, 2, 4, 1}}), 0.0, 1.0},
        {"a flat top next to the right end",
         Surface({{0, 3, 0, 1}, {1, 4, 0, 1}, {2, 4, 0, 1}, {3, 2, 4, 1}}), 0.0, 1.0},
        {"the first slope of a valley", Surface({{0, 0, 4, 1}, {1, 2, 0, 1}, {2, 1, 0, 1}, {3, 3, 0, 1}}),
         1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RunoffNode> surface = c.surface;
        const double volume = Volume(surface);
        const RunoffOutflow outflow = RouteRunoffProfile(surface, false);
        EXPECT_NEAR(outflow.left, c.left * volume, 1e-15);
        EXPECT_NEAR(outflow.right, c.right * volume, 1e-15);
        ExpectVolumeKept(surface, outflow, volume);
    }
}

TEST(RunoffRoutingTest, FlatSurfaceSpreadsTheRunoffEvenly) {
    std::vector<RunoffNode> surface =
        Surface({{0, 1, 0, 2.5}, {5, 1, 4, 7.5}, {15, 1, 0, 7.5}, {20, 1, 2, 2.5}});
    const double volume = Volume(surface);
    const RunoffOutflow outflow = RouteRunoffProfile(surface, false);
    for (const RunoffNode& n : surface) {
        EXPECT_NEAR(n.incomingSurfaceWater / n.contributingLength, volume / 20.0, 1e-15);
        EXPECT_DOUBLE_EQ(n.pondingHead, 1.0 + volume / 20.0);
    }
    ExpectVolumeKept(surface, outflow, volume);
    EXPECT_EQ(outflow.left + outflow.right, 0.0);
}

TEST(RunoffRoutingTest, SurfaceWaterWithoutRunoffIsCleared) {
    std::vector<RunoffNode> surface = Surface({{0, 2, 0, 5}, {10, 0, -3, 10}, {20, 2, 0, 5}});
    RouteRunoffProfile(surface, false);
    for (const RunoffNode& n : surface) EXPECT_EQ(n.surfaceWater, 0.0);
    std::vector<RunoffNode> one = Surface({{0, 2, 10, 5}});
    one[0].incomingSurfaceWater = 0.25;  // routed by someone else: nothing to route alone
    RouteRunoffProfile(one, false);
    EXPECT_EQ(one[0].surfaceWater, 0.25);
    EXPECT_EQ(one[0].pondingHead, -99.0);
}

class RouteRunoffTest : public VegetationTest {};

TEST_F(RouteRunoffTest, RoutesTheClimateNodesOfTheModelInFeet) {
    model.settings.unitSystem = AnalysisUnitSystem::BtuHrftF;
    model.runoff = Surface({{0, 2, 10, 5}, {10, 0, 0, 10}, {20, 2, 10, 5}});
    ASSERT_EQ(RouteRunoff(), 1);
    const double volume = 2.0 * 10.0 * 5.0 / 304.8;
    EXPECT_NEAR(model.runoff[1].surfaceWater, volume, 1e-15);
    EXPECT_NEAR(model.runoff[0].pondingHead, std::sqrt(volume / 5.0), 5e-4);
    InstallVegetationModel(nullptr);
    EXPECT_EQ(RouteRunoff(), 0);
    EXPECT_EQ(sink->Texts(),
              std::vector<std::string>{"The vegetation and surface-water tables of the run are not ready."});
}

}  // namespace
