// The solute's body force of a transport-coupled run, element by element over every element shape:
// the loads of an element sum to zero, a uniform brine adds exactly its share of the gravity term, and
// only free water equations take the load.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "numerics/assembly/ElementMatrices.h"
#include "numerics/coupling/DensityBodyForce.h"
#include "support/NumericsFixture.h"

using namespace pellora::test;

namespace {

const std::vector<double> kLeftLevels{0.0, 2.1, 3.9, 6.2};
const std::vector<double> kRightLevels{0.0, 1.8, 4.3, 5.9};

class DensityBodyForceTest : public NumericsFixture, public ::testing::WithParamInterface<ShapeCase> {
protected:
    // A skewed saturated column of the case's shape, with K recorded at every point by one solve.
    void BuildSaturatedColumn() {
        const int material = model.AddMaterial({});
        mesh = BuildColumn(model, GetParam().shape, material, 1.5, kLeftLevels, kRightLevels,
                           GetParam().pointCount, 0.7);
        for (int node : mesh.topNodes) model.PrescribeHead(node, 12.0);
        model.PrescribeTemperature(1, 10.0);
        model.SetState(12.0, 10.0);
        ASSERT_TRUE(model.Start());
        ASSERT_TRUE(model.SolveSteady(1));
        coupling.relativeConcentration.assign(model.nodes.size(), 1.0);
        coupling.densityExcess = 1.0;
    }

    CFixtureModel model;
    ScopedFixtureModel installed{model};
    ColumnMesh mesh;
    DensityCoupling coupling;
};

TEST_P(DensityBodyForceTest, EachElementsLoadsSumToZeroAndAreNotAllZero) {
    BuildSaturatedColumn();
    // Concentrations that vary from node to node: the loads still cancel within each element.
    for (std::size_t i = 0; i < coupling.relativeConcentration.size(); ++i)
        coupling.relativeConcentration[i] = 0.3 + 0.07 * static_cast<double>(i % 5);
    coupling.densityExcess = 0.25;
    for (long e = 0; e < static_cast<long>(model.elements.size()); ++e) {
        double F[8];
        ASSERT_TRUE(ComputeDensityBodyForce(e, coupling, F)) << e;
        double sum = 0.0, size = 0.0;
        for (double f : F) {
            sum += f;
            size += std::fabs(f);
        }
        EXPECT_GT(size, 0.0) << "element " << e + 1;
        EXPECT_LT(std::fabs(sum), 1e-12 * size) << "element " << e + 1;
    }
}

// With c / c0 = 1 everywhere and RelativeDensity - 1 = 1 the solute weighs as much as the water: the
// load is the gravity term of the element matrices again, F = -Gw y (isotropic K, flat view).
TEST_P(DensityBodyForceTest, AUniformBrineAddsItsShareOfTheGravityTerm) {
    BuildSaturatedColumn();
    for (long e = 0; e < static_cast<long>(model.elements.size()); ++e) {
        double F[8], Kw[8][8], Sw[8][8], Vw[8][8], Gw[8][8];
        ASSERT_TRUE(ComputeDensityBodyForce(e, coupling, F));
        ASSERT_TRUE(ComputeWaterElementMatrices(e, Kw, Sw, Vw, Gw));
        const FixtureElement& element = model.elements[static_cast<std::size_t>(e)];
        for (int i = 0; i < 8; ++i) {
            double gravity = 0.0, scale = 0.0;
            for (int k = 0; k < 8; ++k) {
                const int n = element.kernel.nodes[k];
                if (n <= 0) continue;
                gravity += Gw[i][k] * model.Node(n).y;
                scale += std::fabs(Gw[i][k]);
            }
            EXPECT_NEAR(F[i], -gravity, 1e-9 * scale) << "element " << e + 1 << " slot " << i + 1;
        }
    }
}

TEST_P(DensityBodyForceTest, OnlyFreeWaterEquationsTakeTheLoadTimesTheIncrement) {
    BuildSaturatedColumn();
    model.timeIncrements = {2.5};
    const std::vector<double> before = model.waterFlux;
    ASSERT_TRUE(AddDensityBodyForceLoads(coupling, 1));
    std::vector<double> loads;
    ASSERT_TRUE(AssembleDensityBodyForce(coupling, loads));
    EXPECT_EQ(coupling.loadIncrement, 2.5);
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        EXPECT_NEAR(coupling.loads[i], 2.5 * loads[i], 1e-15 + 1e-12 * std::fabs(loads[i])) << i + 1;
        const bool free = model.waterStatus[i] == EquationStatus::Free;
        EXPECT_EQ(model.waterFlux[i], free ? before[i] + coupling.loads[i] : before[i]) << "node " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DensityBodyForceTest, ::testing::ValuesIn(kEveryElementShape),
                         ShapeCaseName);

// One quadrilateral column, for the checks that do not depend on the shape.
class DensityBodyForceColumnTest : public NumericsFixture {
protected:
    void Build(bool bottomElementNull) {
        const int material = model.AddMaterial({});
        mesh = BuildColumn(model, ColumnShape::Quad4, material, 1.5, kLeftLevels, kRightLevels, 4);
        if (bottomElementNull) model.elements[0].material = model.AddNullMaterial();
        for (int node : mesh.topNodes) model.PrescribeHead(node, 12.0);
        model.PrescribeTemperature(mesh.topNodes.front(), 10.0);
        model.SetState(12.0, 10.0);
        ASSERT_TRUE(model.Start());
        ASSERT_TRUE(model.SolveSteady(1));
        coupling.relativeConcentration.assign(model.nodes.size(), 0.8);
        coupling.densityExcess = 0.3;
    }
    CFixtureModel model;
    ScopedFixtureModel installed{model};
    ColumnMesh mesh;
    DensityCoupling coupling;
};

// In the axisymmetric view the load takes the element's mean radius: the mean x of its points, which
// for a four-node element under the 2 x 2 rule is the mean x of its corners, 0.75 here.
TEST_F(DensityBodyForceColumnTest, TheAxisymmetricLoadTakesTheElementsMeanRadius) {
    Build(false);
    for (long e = 0; e < static_cast<long>(model.elements.size()); ++e) {
        double flat[8], axisymmetric[8];
        model.settings.analysisView = AnalysisView::TwoDimensional;
        ASSERT_TRUE(ComputeDensityBodyForce(e, coupling, flat));
        model.settings.analysisView = AnalysisView::Axisymmetric;
        ASSERT_TRUE(ComputeDensityBodyForce(e, coupling, axisymmetric));
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(axisymmetric[k], 0.75 * flat[k], 1e-12 * std::fabs(flat[k])) << e + 1 << " " << k + 1;
    }
}

// An element of a null material carries no load, whatever the concentrations at its nodes: the base
// nodes, which only the bottom element holds, get none.
TEST_F(DensityBodyForceColumnTest, AnElementOfANullMaterialCarriesNoLoad) {
    Build(true);
    std::vector<double> loads;
    ASSERT_TRUE(AssembleDensityBodyForce(coupling, loads));
    for (int node : mesh.bottomNodes) EXPECT_EQ(loads[static_cast<std::size_t>(node - 1)], 0.0) << node;
    double size = 0.0;
    for (double f : loads) size += std::fabs(f);
    EXPECT_GT(size, 0.0);
}

// An element turned inside out has a negative Jacobian: the finite element's area message, also for an
// infinite element, and no load.
TEST_F(DensityBodyForceColumnTest, AnElementTurnedInsideOutShowsTheFiniteElementsAreaMessage) {
    Build(false);
    for (int infinity : {0, 1}) {
        sink->Clear();
        KernelElement& element = model.elements[1].kernel;
        std::swap(element.nodes[1], element.nodes[3]);  // clockwise
        element.yInfinity = infinity;
        double F[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        EXPECT_EQ(ComputeDensityBodyForce(1, coupling, F), 0) << infinity;
        ASSERT_EQ(Texts().size(), 1u) << infinity;
        EXPECT_EQ(Texts().front().rfind("Area of finite element #2 is zero or negative.", 0), 0u)
            << Texts().front();
        std::swap(element.nodes[1], element.nodes[3]);
        element.yInfinity = 0;
    }
}

TEST(DensityCouplingTest, ConcentrationsOfEmptySlotsAndUnknownNodesAreZero) {
    DensityCoupling coupling;
    coupling.relativeConcentration = {0.5, 1.5, 2.0};
    const int nodes[8] = {1, 3, 2, 0, 7, 0, 0, 0};
    double c[8];
    GetNodalRelativeConcentrations(coupling, nodes, c);
    const double expected[8] = {0.5, 2.0, 1.5, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(c[k], expected[k]) << k;
    const double N[8] = {0.25, 0.25, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0};
    EXPECT_DOUBLE_EQ(InterpolateRelativeDensity(coupling, nodes, N), 0.125 + 0.5 + 0.75);
}

}  // namespace
