// The heat balance of a column that freezes from its surface and thaws again, solved step by step the
// way the transient driver does (iterations to convergence, the phase-change search after each converged
// iteration). Heat is drawn out of the surface, and later put back, at a known rate through an applied
// heat flux; the sides and the bottom are closed and the water is held still. Over every step, and over
// the whole run, the heat that entered has to reappear as the change of sensible heat of the soil plus the
// latent heat of the ice it formed (or minus that of the ice it lost), Lf x (ice change) / 1.09, each
// integrated over the elements at their own integration points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/elements/ElementGeometry.h"
#include "numerics/properties/PhaseChangeSearch.h"
#include "shapes/GaussPoints.h"
#include "support/NumericsFixture.h"

using namespace pellora::test;

namespace {

constexpr double kLatentHeat = 3.34e8;  // J per m3 of water
constexpr double kIceExpansion = 1.09;  // m3 of ice per m3 of water frozen
constexpr double kHeatCapacity = 2.5e6;
constexpr double kSaturated = 0.4;
// The heat capacity that ice adds per unit ice content (ice 2094 J/kg/C at 1900 kg/m3).
constexpr double kIceCapacity = 2094.0 * 1900.0 * 1.09 / (2.7 * (1.0 - kSaturated));
constexpr double kInitial = 2.0;  // C; the phase-change temperature is 0
constexpr double kHeight = 0.5, kWidth = 0.1;
constexpr int kRows = 20;
constexpr double kStep = 3600.0;
constexpr double kTolerance = 1e-7;  // C, between iterations

// The energy of one step, per unit thickness.
struct StepHeat {
    double entered = 0.0;   // through the surface
    double sensible = 0.0;  // the change of sensible heat
    double latent = 0.0;    // the change of latent heat: -Lf x (ice formed) / 1.09
};

class FreezingHeatBalanceTest : public NumericsFixture {
protected:
    void Build(ColumnShape shape, int points) {
        MaterialProperties props;
        props.thermalConductivity = 1.5;
        props.heatCapacity = kHeatCapacity;
        props.saturatedWaterContent = kSaturated;
        props.compressibility = 1e-7;
        const int material = model.AddMaterial(props);
        std::vector<double> levels;
        for (int j = 0; j <= kRows; ++j) levels.push_back(kHeight * j / kRows);
        mesh = BuildColumn(model, shape, material, kWidth, levels, levels, points);
        model.SetState(kHeight + 1.0, kInitial);  // saturated everywhere
        for (std::size_t n = 1; n <= model.nodes.size(); ++n) model.PrescribeHead(static_cast<int>(n), kHeight + 1.0);
        model.settings.analysisType = AnalysisType::Transient;
        model.settings.includeGroundFreezing = true;
        model.settings.gaussRegionsPerIteration = 1000;
        model.settings.phaseChangeTemperature = 0.0;
        model.settings.latentHeatOfWater = kLatentHeat;
        ASSERT_TRUE(model.Start()) << (Texts().empty() ? "" : Texts().back());
    }

    // The surface takes up `q` per unit area (negative: heat drawn out), shared among its nodes.
    void SurfaceFlux(double q) {
        for (int n : mesh.topNodes)
            model.Node(n).thermalValue = q * kWidth / static_cast<double>(mesh.topNodes.size());
    }

    // Ice content of every integration point, element by element.
    std::vector<double> Ice() const {
        std::vector<double> ice;
        for (std::size_t e = 0; e < model.elements.size(); ++e) {
            const int n = model.elements[e].kernel.pointCount;
            for (int i = 0; i < n; ++i)
                ice.push_back(model.tables.heat[static_cast<std::size_t>(
                    GaussEntry(model.tables.heatOffsets[e], n, 2, i))]);
        }
        return ice;
    }

    // One step of increment kStep, iterated until the temperatures settle and the phase-change search
    // has nothing left to mark, in `passes` passes the way boundary reviews make them (each from its
    // first iteration, the step's ice taken back before it). False when a pass does not converge.
    bool Step(int passes = 1) {
        for (FixtureNode& node : model.nodes) {
            node.previousHead = node.head;
            node.previousTemperature = node.temperature;
        }
        model.run.currentStepNumber += 1;
        model.timeIncrements.push_back(kStep);
        ClearPhaseChangeTables();
        model.run.phaseChangeReported = false;
        for (int pass = 1; pass <= passes; ++pass) {
            if (pass > 1) TakeBackStepIce();
            if (!Pass()) return false;
        }
        return true;
    }
    bool Pass() {
        model.run.phaseChangeSearchState = PhaseChangeSearchState::Searching;
        bool searched = false;
        for (int it = 1; it <= 200; ++it) {
            model.run.iterationNumber = it;
            std::vector<double> before;
            for (const FixtureNode& n : model.nodes) before.push_back(n.temperature);
            if (!AssembleTransientEquations() || !ApplyBoundaryConditions() || !model.system.SolveDirect() ||
                !model.ReadSolution())
                return false;
            double change = 0.0;
            for (std::size_t k = 0; k < before.size(); ++k)
                change = std::max(change, std::fabs(model.nodes[k].temperature - before[k]));
            if (it == 1 || change >= kTolerance) continue;
            if (searched) return true;
            if (SearchPhaseChange() != 1) return false;
            searched = model.run.phaseChangeSearchState == PhaseChangeSearchState::Completed;
        }
        return false;
    }

    // The heat of a step that has just been solved, from the ice held before it.
    StepHeat Balance(const std::vector<double>& iceBefore) {
        StepHeat h;
        for (int n : mesh.topNodes) h.entered += model.Node(n).thermalValue * kStep;
        const std::vector<double> iceAfter = Ice();
        std::size_t seq = 0;
        for (std::size_t e = 0; e < model.elements.size(); ++e) {
            const KernelElement& element = model.elements[e].kernel;
            double X[8][2];
            EXPECT_EQ(GetElementCoordinates(static_cast<long>(e), X), 1);
            GaussPoint rule[kMaxGaussPoints];
            FillGaussPoints(rule, element.pointCount);
            for (int i = 0; i < element.pointCount; ++i, ++seq) {
                PointGeometry g;
                EXPECT_EQ(ComputeElementPointGeometry(g, X, element, rule[i].r, rule[i].s), 1);
                const double w = g.detJ * rule[i].wr * rule[i].ws * model.elements[e].thickness;
                double now = 0.0, before = 0.0;
                for (int k = 0; k < 8; ++k) {
                    if (element.nodes[k] <= 0) continue;
                    const FixtureNode& node = model.Node(element.nodes[k]);
                    now += g.N[k] * node.temperature;
                    before += g.N[k] * node.previousTemperature;
                }
                // Ice adds to the heat capacity of a point that began the step frozen.
                const double ice = before > 0.0 ? 0.0 : iceAfter[seq];
                h.sensible += w * (kHeatCapacity + kIceCapacity * ice) * (now - before);
                h.latent -= w * kLatentHeat * (iceAfter[seq] - iceBefore[seq]) / kIceExpansion;
            }
        }
        return h;
    }

    // Two days of drawing 150 W/m2 out of the surface freeze the top 0.2 m; three days of putting it
    // back thaw the column and warm it well above freezing.
    struct RunHeat {
        double worstStep = 0.0;  // the largest error of a step, relative to the heat that entered in it
        double run = 0.0;        // the error of the run, relative to all the heat that crossed the surface
        double iceFormed = 0.0;  // the most ice the column held, per unit thickness
        double iceLeft = 0.0;    // at the end
    };
    // A step may miss its balance by `stepLimit` of its heat.
    RunHeat RunFreezeAndThaw(ColumnShape shape, int points, double stepLimit = 0.1) {
        RunHeat result;
        Build(shape, points);
        if (HasFatalFailure()) return result;
        double entered = 0.0, stored = 0.0, moved = 0.0;
        for (int s = 1; s <= 120; ++s) {
            SurfaceFlux(s <= 48 ? -150.0 : 150.0);
            const std::vector<double> ice = Ice();
            EXPECT_TRUE(Step()) << "step " << s;
            if (::testing::Test::HasFailure()) return result;
            const StepHeat h = Balance(ice);
            const double error = (h.entered - h.sensible - h.latent) / std::fabs(h.entered);
            EXPECT_LT(std::fabs(error), stepLimit) << "step " << s;
            result.worstStep = std::max(result.worstStep, std::fabs(error));
            entered += h.entered;
            stored += h.sensible + h.latent;
            moved += std::fabs(h.entered);
            result.iceFormed = std::max(result.iceFormed, IceVolume());
        }
        result.run = (entered - stored) / moved;
        result.iceLeft = IceVolume();
        return result;
    }

    // The ice of the column per unit thickness.
    double IceVolume() const {
        double total = 0.0;
        const std::vector<double> ice = Ice();
        std::size_t seq = 0;
        for (std::size_t e = 0; e < model.elements.size(); ++e) {
            const KernelElement& element = model.elements[e].kernel;
            double X[8][2];
            EXPECT_EQ(GetElementCoordinates(static_cast<long>(e), X), 1);
            GaussPoint rule[kMaxGaussPoints];
            FillGaussPoints(rule, element.pointCount);
            for (int i = 0; i < element.pointCount; ++i, ++seq) {
                PointGeometry g;
                EXPECT_EQ(ComputeElementPointGeometry(g, X, element, rule[i].r, rule[i].s), 1);
                total += g.detJ * rule[i].wr * rule[i].ws * model.elements[e].thickness * ice[seq];
            }
        }
        return total;
    }

    CFixtureModel model;
    ScopedFixtureModel installed{model};
    ColumnMesh mesh;
};

struct BalanceCase {
    ColumnShape shape;
    int points;
};

class HeatBalanceOfShape : public FreezingHeatBalanceTest, public ::testing::WithParamInterface<BalanceCase> {};

// Elements without mid-side nodes: the heat balance closes to the convergence of the iterations, step by
// step, while the column freezes, while it thaws (ice held ahead of the curve melting too), and once it
// is warm again.
TEST_P(HeatBalanceOfShape, HeatEnteredIsSensiblePlusLatentHeatThroughFreezeAndThaw) {
    const RunHeat h = RunFreezeAndThaw(GetParam().shape, GetParam().points);
    EXPECT_GT(h.iceFormed, 0.1 * kWidth * kSaturated) << "the top 0.1 m at least freeze";
    EXPECT_LT(h.iceLeft, 1e-12) << "and thaw again";
    EXPECT_LT(h.worstStep, 5e-6);
    EXPECT_LT(std::fabs(h.run), 1e-7);
}

// A step solved again in a second pass (after a boundary review switched a node) starts again from the
// ice the step began with, so the ice of the first pass is neither counted twice nor lost.
TEST_F(FreezingHeatBalanceTest, ASecondPassOverAStepKeepsItsHeat) {
    Build(ColumnShape::Quad4, 4);
    SurfaceFlux(-150.0);
    double worst = 0.0;
    for (int s = 1; s <= 12; ++s) {
        const std::vector<double> ice = Ice();
        ASSERT_TRUE(Step(2)) << "step " << s;
        const StepHeat h = Balance(ice);
        worst = std::max(worst, std::fabs((h.entered - h.sensible - h.latent) / h.entered));
    }
    EXPECT_GT(IceVolume(), 0.02 * kWidth * kSaturated);
    EXPECT_LT(worst, 2e-6);
}

INSTANTIATE_TEST_SUITE_P(WithoutMidSideNodes, HeatBalanceOfShape,
                         ::testing::Values(BalanceCase{ColumnShape::Quad4, 4}, BalanceCase{ColumnShape::Quad4, 9},
                                           BalanceCase{ColumnShape::Tri3, 1}),
                         [](const auto& info) {
                             return std::string(ShapeName(info.param.shape)) + "x" + std::to_string(info.param.points);
                         });

class MidSideHeatBalance : public FreezingHeatBalanceTest, public ::testing::WithParamInterface<BalanceCase> {};

// Elements with mid-side nodes keep the lumping that scales the diagonal (their shape functions can be
// negative, so rows cannot be summed). Their nodes then take up heat in other shares than the field
// interpolated from them, so a step in which the temperature bends sharply within an element stores more
// or less than the sensible and latent heat of its points: up to two thirds of the step's heat while the
// front crosses, and over the run the points account for about 2 % more (of all the heat that crossed the
// surface) than entered. Without latent heat the same lumping misses the run by 0.04 %: the latent heat,
// concentrated at the points the front passes, is what the lumping misplaces. Recorded here so that a
// change to that lumping shows.
TEST_P(MidSideHeatBalance, RunMissesItsBalanceByTheLumping) {
    const RunHeat h = RunFreezeAndThaw(GetParam().shape, GetParam().points, 1.0);
    EXPECT_GT(h.iceFormed, 0.1 * kWidth * kSaturated);
    EXPECT_LT(h.iceLeft, 1e-12);
    EXPECT_LT(std::fabs(h.run), 0.03);
}

INSTANTIATE_TEST_SUITE_P(MidSideNodes, MidSideHeatBalance,
                         ::testing::Values(BalanceCase{ColumnShape::Quad8, 4}),
                         [](const auto& info) {
                             return std::string(ShapeName(info.param.shape)) + "x" + std::to_string(info.param.points);
                         });

}  // namespace
