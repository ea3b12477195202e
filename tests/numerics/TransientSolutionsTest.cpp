// Transient water and heat flow against the series solutions of a finite column (Carslaw and Jaeger
// 1959): one end held at a new value from t = 0, the other end closed. The implicit steps converge at
// first order in the time step. Every element shape takes part: the water storage of elements with
// mid-side nodes stays consistent, that of the others is lumped, and the heat storage is lumped either way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "support/ColumnSeries.h"
#include "support/NumericsFixture.h"

using namespace pellora::test;

namespace {

constexpr double kHeight = 1.0;
constexpr int kRows = 40;

class TransientSolutionsTest : public NumericsFixture, public ::testing::WithParamInterface<ShapeCase> {
protected:
    // A column of the shape under test, saturated with head 10 at 20 degrees.
    ColumnMesh Column(const MaterialProperties& props) {
        const int material = model.AddMaterial(props);
        std::vector<double> levels;
        // Elements with mid-side nodes take half the rows, which keeps the cases fast: with nodes at the
        // middle of their sides the spatial error stays far below that of the steps.
        const int rows = HasMidSideNodes(GetParam().shape) ? kRows / 2 : kRows;
        for (int j = 0; j <= rows; ++j) levels.push_back(kHeight * j / rows);
        ColumnMesh mesh =
            BuildColumn(model, GetParam().shape, material, 0.1, levels, levels, GetParam().pointCount);
        model.SetState(10.0, 20.0);
        model.settings.analysisType = AnalysisType::Transient;
        return mesh;
    }
    // The largest nodal error of `value` against the series solution scaled to the step of size `jump`.
    template <class F>
    double MaxError(F value, double base, double jump, double t, double c) const {
        double worst = 0.0;
        for (const FixtureNode& n : model.nodes)
            worst = std::max(worst,
                             std::fabs(value(n) - (base + jump * HeldEndColumnSeries(n.y, t, c, kHeight))));
        return worst / jump;
    }

    CFixtureModel model;
    ScopedFixtureModel installed{model};
};

// Saturated confined flow: the head diffuses with c = K / (m_v gamma_w).
TEST_P(TransientSolutionsTest, ConfinedDiffusionFollowsTheSeriesSolutionAtFirstOrderInTheStep) {
    MaterialProperties props;
    props.conductivity = 1e-5;
    props.compressibility = 1e-6;
    const double c = props.conductivity / (props.compressibility * model.settings.unitWeightOfWater);
    const double end = 0.1 * kHeight * kHeight / c;
    std::vector<double> errors;
    for (int steps : {8, 16, 32}) {
        model.nodes.clear();
        model.elements.clear();
        model.materials.clear();
        model.run = SoilRunState{};
        model.timeIncrements.clear();
        ColumnMesh mesh = Column(props);
        for (int n : mesh.bottomNodes) model.PrescribeHead(n, 11.0);
        ASSERT_TRUE(model.Start()) << (Texts().empty() ? "" : Texts().back());
        for (int s = 0; s < steps; ++s) ASSERT_TRUE(model.Step(end / steps));
        errors.push_back(MaxError([](const FixtureNode& n) { return n.head; }, 10.0, 1.0, end, c));
    }
    EXPECT_LT(errors.back(), 0.01);
    for (std::size_t k = 1; k < errors.size(); ++k) {
        const double ratio = errors[k - 1] / errors[k];
        EXPECT_GT(ratio, 1.6) << "halving the step from " << k;
        EXPECT_LT(ratio, 2.4) << "halving the step from " << k;
    }
}

// Heat conduction in a saturated column: the temperature diffuses with alpha = lambda / C.
TEST_P(TransientSolutionsTest, HeatConductionFollowsTheSeriesSolution) {
    MaterialProperties props;
    props.thermalConductivity = 2.0;
    props.heatCapacity = 2.5e6;
    const double alpha = props.thermalConductivity / props.heatCapacity;
    const double end = 0.1 * kHeight * kHeight / alpha;
    ColumnMesh mesh = Column(props);
    for (int n : mesh.bottomNodes) model.PrescribeTemperature(n, 30.0);
    ASSERT_TRUE(model.Start()) << (Texts().empty() ? "" : Texts().back());
    const int steps = 64;
    for (int s = 0; s < steps; ++s) ASSERT_TRUE(model.Step(end / steps));
    EXPECT_LT(MaxError([](const FixtureNode& n) { return n.temperature; }, 20.0, 10.0, end, alpha), 0.006);
    // No water moves: the heads stay level (the saturated column has no vapour to move it)...
    double lowest = model.nodes[0].head, highest = lowest;
    for (const FixtureNode& n : model.nodes) {
        lowest = std::min(lowest, n.head);
        highest = std::max(highest, n.head);
    }
    EXPECT_LT(highest - lowest, 1e-9);
    // ...and at 10. The column is closed, so only its small storage holds the mean pressure: the 64 steps
    // move it by roundoff, the same at every node (up to 4.5e-7 measured over the shapes).
    for (const FixtureNode& n : model.nodes) EXPECT_NEAR(n.head, 10.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(EveryElementShape, TransientSolutionsTest, ::testing::ValuesIn(kEveryElementShape),
                         ShapeCaseName);

}  // namespace
