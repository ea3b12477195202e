// Transient water and heat flow against the series solutions of a finite column (Carslaw and Jaeger
// 1959): one end held at a new value from t = 0, the other end closed. The implicit steps converge at
// first order in the time step.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "support/ColumnSeries.h"
#include "support/NumericsFixture.h"

using namespace numerics_fixture;

namespace {

constexpr double kHeight = 1.0;
constexpr int kRows = 40;

class TransientSolutionsTest : public NumericsFixture {
protected:
    // A column of four-node quadrilaterals (lumped storage), saturated with head 10 at 20 degrees.
    ColumnMesh Column(const MaterialProperties& props) {
        const int material = model.AddMaterial(props);
        std::vector<double> levels;
        for (int j = 0; j <= kRows; ++j) levels.push_back(kHeight * j / kRows);
        ColumnMesh mesh = BuildColumn(model, ColumnShape::Quad4, material, 0.1, levels, levels, 4);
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
TEST_F(TransientSolutionsTest, ConfinedDiffusionFollowsTheSeriesSolutionAtFirstOrderInTheStep) {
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
TEST_F(TransientSolutionsTest, HeatConductionFollowsTheSeriesSolution) {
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
    for (const FixtureNode& n : model.nodes) EXPECT_NEAR(n.head, 10.0, 1e-6);  // thermal vapour moves a little water
}

}  // namespace
