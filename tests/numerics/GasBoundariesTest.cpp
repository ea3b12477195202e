// The gas boundary conditions of a step: edge unit fluxes shared among the edge's nodes as the element's
// shape functions say, plan-view unit fluxes over the areas the nodes represent, and the value in force
// and status of each kind of node, from its boundary function, modifier or carried value.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "GasFixture.h"
#include "numerics/gas/GasBoundaries.h"

using namespace pellora::test;

class GasBoundariesTest : public NumericsFixture {
protected:
    CGasFixtureModel model;
    ScopedGasFixtureModel views{model};
};

// A unit flux q on an inclined element side becomes nodal loads whose sum against any function the side's
// shape functions hold (1 and s on a straight side, also s^2 with a mid-side node; s the distance along
// the side) is q t times the integral of that function along the side, times the radius in the
// axisymmetric view.
TEST_F(GasBoundariesTest, EdgeLoadsShareTheUnitFluxAsTheShapeFunctionsSay) {
    const struct {
        const char* name;
        AnalysisView view;
        bool midside;
    } cases[] = {{"two-dimensional, straight", AnalysisView::TwoDimensional, false},
                 {"two-dimensional, mid-side node", AnalysisView::TwoDimensional, true},
                 {"axisymmetric, straight", AnalysisView::Axisymmetric, false},
                 {"axisymmetric, mid-side node", AnalysisView::Axisymmetric, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGasFixtureModel m;
        ScopedGasFixtureModel installed(m);
        m.settings.analysisView = c.view;
        const double ax = 1.0, ay = 0.0, bx = 3.0, by = 0.5, thickness = 0.7, q = 3.0;
        const int a = m.AddNode(ax, ay), b = m.AddNode(bx, by), cc = m.AddNode(3.0, 2.0),
                  d = m.AddNode(1.0, 2.0);
        int mid = 0;
        if (c.midside) {
            mid = m.AddNode(0.5 * (ax + bx), 0.5 * (ay + by));
            const int m6 = m.AddNode(3.0, 1.25), m7 = m.AddNode(2.0, 2.0), m8 = m.AddNode(1.0, 1.0);
            m.AddElement({a, b, cc, d, mid, m6, m7, m8}, m.AddMaterial(MaterialProperties{}), 9, thickness);
        } else {
            m.AddElement({a, b, cc, d}, m.AddMaterial(MaterialProperties{}), 4, thickness);
        }
        m.Grow();
        for (int node : {a, b, mid})
            if (node != 0) m.SetGasCondition(node, GasBoundaryCode::UnitFlux, 0.0);
        m.AddGasEdge(a, b, 0, q);
        m.SetUniformState(0.0, 10.0);
        ASSERT_TRUE(m.StartGas());
        ASSERT_EQ(ComputeGasEdgeLoads(), 1);

        const double L = std::hypot(bx - ax, by - ay);
        auto radius = [&](double s) {
            return c.view == AnalysisView::Axisymmetric ? ax + (bx - ax) * s / L : 1.0;
        };
        // Three-point Gauss-Legendre along the side: exact to the fifth degree.
        auto integral = [&](const std::function<double(double)>& phi) {
            const double r = std::sqrt(0.6), w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9}, x[3] = {-r, 0.0, r};
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) {
                const double s = 0.5 * L * (1.0 + x[k]);
                sum += w[k] * 0.5 * L * phi(s) * radius(s);
            }
            return sum;
        };
        std::vector<std::function<double(double)>> functions{[](double) { return 1.0; },
                                                             [](double s) { return s; }};
        if (c.midside) functions.push_back([](double s) { return s * s; });
        for (std::size_t f = 0; f < functions.size(); ++f) {
            double loads = 0.0;
            for (int node : {a, b, mid}) {
                if (node == 0) continue;
                const FixtureNode& n = m.Node(node);
                loads += m.gasNodes[static_cast<std::size_t>(node - 1)].edgeLoad *
                         functions[f](std::hypot(n.x - ax, n.y - ay));
            }
            EXPECT_NEAR(loads, q * thickness * integral(functions[f]), 1e-12) << "function " << f;
        }
        EXPECT_EQ(m.gasNodes[static_cast<std::size_t>(cc - 1)].edgeLoad, 0.0);
        EXPECT_TRUE(Texts().empty());
    }
}

// In the plan view a unit-flux node takes its unit flux times the area it represents, the same at every
// step; a node that represents no area takes nothing.
TEST_F(GasBoundariesTest, PlanViewUnitFluxIsTheFluxTimesTheAreaAtEveryStep) {
    model.settings.analysisView = AnalysisView::Plan;
    const int a = model.AddNode(0.0, 0.0), b = model.AddNode(1.0, 0.0), c = model.AddNode(1.0, 1.0),
              d = model.AddNode(0.0, 1.0);
    model.AddElement({a, b, c, d}, model.AddMaterial(MaterialProperties{}), 4);
    model.Grow();
    model.SetGasCondition(a, GasBoundaryCode::UnitFlux, 0.4);
    model.SetGasCondition(b, GasBoundaryCode::UnitFlux, 0.4);
    model.gasNodes[static_cast<std::size_t>(a - 1)].contributingArea = 2.5;
    model.SetUniformState(0.0, 10.0);
    ASSERT_TRUE(model.StartGas());
    model.settings.analysisType = AnalysisType::Transient;
    for (int step = 1; step <= 3; ++step) {
        model.run.currentStepNumber = step;
        model.timeIncrements.push_back(1.0);
        ASSERT_EQ(SetUpGasBoundaries(), 1);
        EXPECT_DOUBLE_EQ(model.gasNodes[static_cast<std::size_t>(a - 1)].value, 1.0) << step;
        EXPECT_EQ(model.gasNodes[static_cast<std::size_t>(b - 1)].value, 0.0) << step;
        EXPECT_EQ(model.gasStatus[static_cast<std::size_t>(a - 1)], EquationStatus::Free);
    }
}

// Each kind of node at step 1 (elapsed time 25): a concentration from a boundary function that repeats
// every 10 (taken at 5) times its modifier at the node's concentration at the start of the step; a total
// flux and a concentration carried from the data file; a node without a condition; a condition on a
// node that is in no active element, which stays without an equation.
TEST_F(GasBoundariesTest, ValueInForceAndStatusOfEachKindOfNode) {
    const int a = model.AddNode(0.0, 0.0), b = model.AddNode(1.0, 0.0), c = model.AddNode(1.0, 1.0),
              d = model.AddNode(0.0, 1.0), alone = model.AddNode(4.0, 4.0);
    model.AddElement({a, b, c, d}, model.AddMaterial(MaterialProperties{}), 4);
    model.Grow();
    TestBoundaryFunction repeating;
    repeating.header.cyclic = 1;
    repeating.header.period = 10.0;
    repeating.points = StraightFunction(0.0, 0.0, 10.0, 10.0);
    model.functions[1] = repeating;
    model.modifier[1] = StraightFunction(0.0, 1.0, 10.0, 3.0);  // 1 + c / 5
    model.SetGasCondition(a, GasBoundaryCode::Concentration, 0.0, 1, 1);
    model.SetGasCondition(b, GasBoundaryCode::TotalFlux, 0.3);
    model.SetGasCondition(c, GasBoundaryCode::Concentration, 7.0);
    model.SetGasCondition(alone, GasBoundaryCode::Concentration, 9.0);
    model.SetUniformState(0.0, 10.0);
    ASSERT_TRUE(model.StartGas());
    model.settings.analysisType = AnalysisType::Transient;
    model.run.currentStepNumber = 1;
    model.timeIncrements = {25.0};
    model.previousConcentration[static_cast<std::size_t>(a - 1)] = 5.0;
    ASSERT_EQ(SetUpGasBoundaries(), 1);

    const struct {
        int node;
        double value;
        EquationStatus status;
    } expected[] = {{a, 5.0 * 2.0, EquationStatus::Prescribed},
                    {b, 0.3, EquationStatus::Free},
                    {c, 7.0, EquationStatus::Prescribed},
                    {d, 0.0, EquationStatus::Free},
                    {alone, 9.0, EquationStatus::NoEquation}};
    for (const auto& e : expected) {
        SCOPED_TRACE("node " + std::to_string(e.node));
        EXPECT_NEAR(model.gasNodes[static_cast<std::size_t>(e.node - 1)].value, e.value, 1e-12);
        EXPECT_EQ(model.gasStatus[static_cast<std::size_t>(e.node - 1)], e.status);
    }
    // The function's value is carried into the next step with the value itself.
    EXPECT_NEAR(model.gasNodes[static_cast<std::size_t>(a - 1)].carried, 10.0, 1e-12);
    EXPECT_DOUBLE_EQ(model.gasNodes[static_cast<std::size_t>(b - 1)].carried, 0.3);
    EXPECT_TRUE(Texts().empty());
}

// A boundary function the model does not hold stops the set-up with a message naming it.
TEST_F(GasBoundariesTest, MissingBoundaryFunctionIsReported) {
    const int a = model.AddNode(0.0, 0.0), b = model.AddNode(1.0, 0.0), c = model.AddNode(1.0, 1.0),
              d = model.AddNode(0.0, 1.0);
    model.AddElement({a, b, c, d}, model.AddMaterial(MaterialProperties{}), 4);
    model.Grow();
    model.SetGasCondition(a, GasBoundaryCode::Concentration, 0.0, 4);
    model.SetUniformState(0.0, 10.0);
    ASSERT_TRUE(model.StartGas());
    EXPECT_EQ(SetUpGasBoundaries(), 0);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_NE(Texts()[0].find("Boundary Function 4"), std::string::npos) << Texts()[0];
}
