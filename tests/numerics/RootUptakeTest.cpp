// The root uptake below a vegetated climate node: the root zone found from the mesh geometry, the shares
// of the potential transpiration that its nodes give, the limits on them, and the uptake set up through
// the per-step boundary set-up.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "TestVegetationModel.h"
#include "numerics/boundary/BoundarySetUp.h"
#include "numerics/boundary/SurfaceBoundaries.h"
#include "numerics/vegetation/RootUptake.h"
#include "numerics/vegetation/VegetationMessages.h"

using namespace pellora::test;

namespace {

using Model = CTestVegetationModel;
using Code = ThermalBoundaryCode;
constexpr double kDay = 86400.0;

// The sum of the shares of the stretches of a root zone.
double SumOfShares(const std::vector<RootZoneNode>& zone, double pt, double length, RootDistribution d) {
    double sum = 0.0;
    for (const RootZoneNode& r : zone) sum += ComputeRootUptakeShare(r.top, r.bottom, pt, length, d);
    return sum;
}

std::vector<ColumnNode> Column(std::initializer_list<double> ys) {
    std::vector<ColumnNode> column;
    int node = 10;
    for (double y : ys) column.push_back({node++, y});
    return column;
}

TEST(RootZoneTest, SharesOfTheRootZoneAddUpToThePotentialTranspiration) {
    const RootDistribution both[] = {RootDistribution::Triangular, RootDistribution::Rectangular};
    const struct {
        const char* what;
        std::vector<ColumnNode> column;
        double rootLength;
        std::size_t nodes;
    } cases[] = {
        {"uniform, root depth between nodes", Column({-0.1, -0.2, -0.3, -0.4, -0.5, -0.6}), 0.55, 5},
        {"uniform, root depth on a node", Column({-0.1, -0.2, -0.3, -0.4, -0.5, -0.6}), 0.5, 4},
        {"uniform, deeper than the column", Column({-0.1, -0.2, -0.3}), 2.0, 3},
        {"uneven spacing", Column({-0.02, -0.05, -0.2, -0.21, -0.9, -1.5}), 1.2, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<RootZoneNode> zone = RootZoneStretches(0.0, c.column, c.rootLength);
        ASSERT_EQ(zone.size(), c.nodes);
        EXPECT_EQ(zone.front().top, 0.0);
        EXPECT_EQ(zone.back().bottom, c.rootLength);
        for (std::size_t k = 1; k < zone.size(); ++k) EXPECT_EQ(zone[k].top, zone[k - 1].bottom);
        for (RootDistribution d : both) EXPECT_NEAR(SumOfShares(zone, -3.0, c.rootLength, d), -3.0, 1e-12);
    }
}

TEST(RootZoneTest, ShareIsTheIntegralOfTheUptakeDensity) {
    const double L = 2.0, pt = -4.0;
    const struct {
        double top, bottom;
        double triangular, rectangular;
    } cases[] = {
        {0.0, 2.0, -4.0, -4.0},
        {0.0, 1.0, -3.0, -2.0},  // the upper half of a triangle holds three quarters
        {1.0, 2.0, -1.0, -2.0},
        {1.9, 2.0, -0.01, -0.2},  // the density vanishes at the root depth
        {0.0, 0.1, -0.39, -0.2},  // and is 2 PT / L at the surface
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " - " << c.bottom);
        EXPECT_NEAR(ComputeRootUptakeShare(c.top, c.bottom, pt, L, RootDistribution::Triangular),
                    c.triangular, 1e-12);
        EXPECT_NEAR(ComputeRootUptakeShare(c.top, c.bottom, pt, L, RootDistribution::Rectangular),
                    c.rectangular, 1e-12);
    }
    EXPECT_EQ(ComputeRootUptakeShare(0.0, 1.0, pt, 0.0, RootDistribution::Rectangular), 0.0);
}

// Two columns of nodes 1 apart under two climate nodes, rows 0.1 apart down to y = -1, numbered row by
// row so that the nodes below a climate node are not its neighbours in the node table; node 1 (index 0),
// the first of the table, is the vegetated climate node at x = 0.
class RootUptakeTest : public VegetationTest {
protected:
    void SetUp() override {
        VegetationTest::SetUp();
        for (int row = 0; row <= 10; ++row)
            for (double x : {0.0, 1.0}) model.AddNode(x, -0.1 * row, -0.1 * row);  // saturated
        for (int n : {1, 2}) {
            BoundaryNode& b = model.Boundary(n);
            b.thermalType = static_cast<int>(Code::Climate);
            b.reviewFlag = 1;
            b.laiFunction = 1;
            model.vegetation[n] = VegetationNode{1, 1, 1, 100.0};
        }
        model.options.vegetation = 1;
        model.lai[1].points = Model::Points({{1.0, 3.0}, {365.0, 3.0}});  // a full canopy
        SetRootDepth(-0.55, RootDistribution::Rectangular);
        model.pml[1].points = Model::Points({{-100.0, 0.0}, {0.0, 1.0}});
        climate = ClimateTranspiration{-4.0, 0.0, 0.0, 1.0, 1.0, 0.0};
    }
    void SetRootDepth(double depth, RootDistribution distribution) {
        model.rootDepth[1] = {Model::Points({{1.0, depth}, {365.0, depth}}),
                              distribution == RootDistribution::Rectangular ? 1.0 : 0.0};
    }
    // Node number at a row (0 the surface) of the column at x = 0 or x = 1.
    static int At(int row, int column) { return 2 * row + column + 1; }
    double Flux(int n) { return model.Boundary(n).hydraulicStepValue; }
    // The water a node gives, in mm of the climate node's length over the step.
    double Millimetres(int n, double perMillimetre = 0.001) {
        return Flux(n) * kDay / climate.contributingLength / perMillimetre;
    }
    bool TakesUp(int n) { return model.Boundary(n).thermalType == static_cast<int>(Code::RootUptake); }

    ClimateTranspiration climate{};
    CRootUptakeRun run;
};

TEST_F(RootUptakeTest, UptakeComesFromTheColumnBelowWhateverTheNumbering) {
    const struct {
        const char* what;
        RootDistribution distribution;
        AnalysisUnitSystem units;
        double perMillimetre;
    } cases[] = {
        {"triangular, metres", RootDistribution::Triangular, AnalysisUnitSystem::JoulesSecondMetre, 0.001},
        {"rectangular, metres", RootDistribution::Rectangular, AnalysisUnitSystem::KilojoulesDayMetre, 0.001},
        {"rectangular, feet", RootDistribution::Rectangular, AnalysisUnitSystem::BtuHrftF, 1.0 / 304.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int n = 3; n <= model.NodeCount(); ++n) model.Boundary(n) = BoundaryNode{};
        model.settings.unitSystem = c.units;
        SetRootDepth(-0.55, c.distribution);
        climate = ClimateTranspiration{-4.0, 0.0, 0.0, 1.0, 1.0, 0.0};
        ASSERT_EQ(SetUpRootUptake(0, 10, kDay, climate, run), 1);

        double total = 0.0;
        for (int row = 1; row <= 10; ++row) {
            SCOPED_TRACE(row);
            EXPECT_FALSE(TakesUp(At(row, 1)));  // the other column gives nothing
            EXPECT_EQ(Flux(At(row, 1)), 0.0);
            EXPECT_EQ(TakesUp(At(row, 0)), row <= 5);
            if (row > 5) continue;
            EXPECT_EQ(model.Boundary(At(row, 0)).hydraulicType,
                      static_cast<int>(HydraulicBoundaryType::TotalFlux));
            EXPECT_EQ(model.Status(At(row, 0), EquationField::Water), EquationStatus::Free);
            const double top = row == 1 ? 0.0 : 0.1 * row - 0.05, bottom = row == 5 ? 0.55 : 0.1 * row + 0.05;
            EXPECT_NEAR(Millimetres(At(row, 0), c.perMillimetre),
                        ComputeRootUptakeShare(top, bottom, -4.0, 0.55, c.distribution), 1e-9);
            total += Millimetres(At(row, 0), c.perMillimetre);
        }
        EXPECT_NEAR(total, -4.0, 1e-9);
        EXPECT_NEAR(climate.stepTranspiration, -4.0, 1e-12);
        EXPECT_NEAR(climate.cumulativeTranspiration, -3.0, 1e-12);
        EXPECT_TRUE(sink->Texts().empty());
    }
}

TEST_F(RootUptakeTest, CanopyAndSoilMoistureLimitTheTranspiration) {
    const struct {
        const char* what;
        double lai;             // of the function, scale 100 %
        double suction;         // kPa at every root-zone node
        double evaporation;     // of the soil in the step, mm
        double transpiration;   // expected, mm
    } cases[] = {
        {"full canopy, wet soil", 3.0, 0.0, 0.0, -4.0},
        {"partial canopy", 1.0, 0.0, 0.0, -4.0 * 0.49},
        {"canopy at the cut-off", 0.1, 0.0, 0.0, -4.0 * (0.7 * std::sqrt(0.1) - 0.21)},
        {"canopy below the cut-off", 0.0999, 0.0, 0.0, 0.0},
        {"half-limited by suction", 3.0, 50.0, 0.0, -2.0},
        {"fully limited by suction", 3.0, 100.0, 0.0, 0.0},
        {"beyond the driest point", 3.0, 500.0, 0.0, 0.0},
        {"soil took most of the potential", 3.0, 0.0, -3.0, -1.0},
        {"soil took all of it", 3.0, 0.0, -4.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int n = 3; n <= model.NodeCount(); ++n) model.Boundary(n) = BoundaryNode{};
        model.lai[1].points = Model::Points({{1.0, c.lai}, {365.0, c.lai}});
        for (int row = 1; row <= 10; ++row)
            model.State(At(row, 0)).head = -0.1 * row - c.suction / model.settings.unitWeightOfWater;
        climate = ClimateTranspiration{-4.0, c.evaporation, 0.0, 0.0, 1.0, 0.0};
        ASSERT_EQ(SetUpRootUptake(0, 10, kDay, climate, run), 1);
        EXPECT_NEAR(climate.stepTranspiration, c.transpiration, 1e-12);
        double total = 0.0;
        for (int row = 1; row <= 5; ++row) total += TakesUp(At(row, 0)) ? Millimetres(At(row, 0)) : 0.0;
        EXPECT_NEAR(total, c.transpiration, 1e-9);
        EXPECT_GE(climate.stepEvaporation + climate.stepTranspiration,
                  climate.stepPotentialEvaporation - 1e-12);
    }
}

TEST_F(RootUptakeTest, RootsStopAtTheCoverBase) {
    climate.coverThickness = 0.25;  // rows 1 and 2 only
    SetRootDepth(-0.8, RootDistribution::Rectangular);
    ASSERT_EQ(SetUpRootUptake(0, 10, kDay, climate, run), 1);
    EXPECT_TRUE(TakesUp(At(2, 0)));
    EXPECT_FALSE(TakesUp(At(3, 0)));
    EXPECT_NEAR(Millimetres(At(1, 0)), -4.0 * 0.15 / 0.25, 1e-9);
    EXPECT_NEAR(Millimetres(At(2, 0)), -4.0 * 0.10 / 0.25, 1e-9);
}

TEST_F(RootUptakeTest, NoRootDepthTakesNothingAndTheRunSaysSoOnce) {
    SetRootDepth(0.3, RootDistribution::Triangular);  // above the surface: no roots
    for (int step = 0; step < 3; ++step) {
        climate = ClimateTranspiration{-4.0, 0.0, 0.0, 0.0, 1.0, 0.0};
        ASSERT_EQ(SetUpRootUptake(0, 10 + step, kDay, climate, run), 1);
        ASSERT_EQ(SetUpRootUptake(1, 10 + step, kDay, climate, run), 1);
        EXPECT_EQ(climate.stepTranspiration, 0.0);
    }
    for (int n = 3; n <= model.NodeCount(); ++n) EXPECT_FALSE(TakesUp(n)) << n;
    EXPECT_EQ(sink->Texts(),
              std::vector<std::string>{"Node 1 has vegetation but no root depth on day 10; its "
                                       "plants take up no water while they have no roots."});
    // Without potential evaporation there is nothing to say.
    CRootUptakeRun dry;
    sink->Clear();
    climate = ClimateTranspiration{0.0, 0.0, 0.0, 0.0, 1.0, 0.0};
    ASSERT_EQ(SetUpRootUptake(0, 10, kDay, climate, dry), 1);
    EXPECT_TRUE(sink->Texts().empty());
}

TEST_F(RootUptakeTest, NodesWithAConditionOfTheirOwnKeepIt) {
    BoundaryNode& review = model.Boundary(At(1, 0));  // a seepage face under review
    review.reviewFlag = 1;
    review.hydraulicType = static_cast<int>(HydraulicBoundaryType::TotalFlux);
    review.hydraulicStepValue = 0.5;
    BoundaryNode& head = model.Boundary(At(2, 0));
    head.hydraulicType = static_cast<int>(HydraulicBoundaryType::Head);
    head.hydraulicStepValue = 7.0;
    model.SetStatus(At(2, 0), EquationStatus::Prescribed);
    BoundaryNode& warm = model.Boundary(At(3, 0));
    warm.thermalType = static_cast<int>(Code::Temperature);
    const BoundaryNode before[] = {review, head, warm};

    ASSERT_EQ(SetUpRootUptake(0, 10, kDay, climate, run), 1);
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        const BoundaryNode& after = model.Boundary(At(row, 0));
        EXPECT_EQ(after.hydraulicType, before[row - 1].hydraulicType);
        EXPECT_EQ(after.thermalType, before[row - 1].thermalType);
        EXPECT_EQ(after.hydraulicStepValue, before[row - 1].hydraulicStepValue);
    }
    EXPECT_EQ(model.Status(At(2, 0), EquationField::Water), EquationStatus::Prescribed);
    // Only rows 4 and 5 gave water: 0.2 of the 0.55 of the root zone.
    EXPECT_TRUE(TakesUp(At(4, 0)) && TakesUp(At(5, 0)));
    EXPECT_NEAR(climate.stepTranspiration, -4.0 * 0.2 / 0.55, 1e-12);
}

TEST_F(RootUptakeTest, WithoutVegetationTheNodeTranspiresNothing) {
    const struct {
        const char* what;
        int option;
        int lai;
    } cases[] = {{"option off", 0, 1}, {"no leaf-area-index function", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model.options.vegetation = c.option;
        model.Boundary(1).laiFunction = c.lai;
        climate = ClimateTranspiration{-4.0, 0.0, 0.0, 12.0, 1.0, 0.0};
        ASSERT_EQ(SetUpRootUptake(0, 10, kDay, climate, run), 1);
        EXPECT_EQ(climate.stepTranspiration, 0.0);
        EXPECT_EQ(climate.cumulativeTranspiration, 0.0);
        for (int n = 3; n <= model.NodeCount(); ++n) EXPECT_FALSE(TakesUp(n)) << n;
    }
}

TEST_F(RootUptakeTest, ColumnOfASlantedMeshIsTheNodeNearestTheLineAtEachDepth) {
    // A third column at x = 0.3 with rows offset by 0.05: within the half-width of 0.5, so at its own
    // elevations its nodes are the nearest; at the rows of x = 0 the nodes on the line win.
    const int first = model.NodeCount() + 1;
    for (int row = 1; row <= 4; ++row) model.AddNode(0.3, -0.1 * row - 0.05, -0.1 * row - 0.05);
    std::vector<ColumnNode> column;
    ASSERT_EQ(FindRootColumn(0, 0.5, column), 1);
    std::vector<int> nodes;
    for (const ColumnNode& c : column) nodes.push_back(c.node + 1);
    EXPECT_EQ(nodes,
              (std::vector<int>{At(1, 0), first, At(2, 0), first + 1, At(3, 0), first + 2, At(4, 0),
                                first + 3, At(5, 0), At(6, 0), At(7, 0), At(8, 0), At(9, 0), At(10, 0)}));
    // A node without equations is no part of it, nor is anything above or beside the band.
    model.SetStatus(At(1, 0), EquationStatus::NoEquation);
    ASSERT_EQ(FindRootColumn(0, 0.2, column), 1);
    EXPECT_EQ(column.front().node + 1, At(2, 0));
    EXPECT_EQ(column.size(), 9u);
}

// A stand-in for the climate surface: the vegetated climate node gets the step's potential evaporation
// from a list and takes its root uptake.
class TranspiringSurface : public CSurfaceBoundaries {
public:
    std::vector<double> potential;  // per step, mm
    int step = 0;
    CRootUptakeRun run;
    ClimateTranspiration climate{};
    int SetUpClimateNode(int node) override {
        if (node != 0) return 1;  // the other climate node has no roots here
        climate = ClimateTranspiration{potential[static_cast<std::size_t>(step)], 0.0, 0.0, 0.0, 1.0, 0.0};
        return SetUpRootUptake(node, step + 1, kDay, climate, run);
    }
    double ThermosyphonHeatFlux(int) override { return 0.0; }
    double ConvectiveSurfaceHeatFlux(int) override { return 0.0; }
};

TEST_F(RootUptakeTest, EachStepReplacesTheUptakeOfThePreviousOne) {
    model.settings.analysisType = AnalysisType::Transient;
    model.timeSteps = {{kDay, kDay}, {kDay, 2 * kDay}, {kDay, 3 * kDay}};
    TranspiringSurface surface;
    surface.potential = {-4.0, -2.0, 0.0};
    CSurfaceBoundaries* previous = InstallSurfaceBoundaries(&surface);
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step + 1);
        surface.step = step;
        model.run.currentStepNumber = step + 1;
        ASSERT_EQ(SetUpHydraulicBoundaries(), 1);
        ASSERT_EQ(SetUpThermalBoundaries(), 1);
        double total = 0.0;
        for (int row = 1; row <= 5; ++row) {
            EXPECT_TRUE(TakesUp(At(row, 0)));  // the mark stays once given
            EXPECT_EQ(model.Status(At(row, 0), EquationField::Water), EquationStatus::Free);
            total += Millimetres(At(row, 0));
        }
        EXPECT_NEAR(total, surface.potential[static_cast<std::size_t>(step)], 1e-9);
        EXPECT_NEAR(surface.climate.stepTranspiration, surface.potential[static_cast<std::size_t>(step)],
                    1e-12);
    }
    InstallSurfaceBoundaries(previous);
    EXPECT_TRUE(sink->Texts().empty());
}

}  // namespace
