// Nodal fluxes, the storage change of a step and the averaging of integration-point values to nodes.

#include <cmath>
#include <sstream>

#include "framework/TextScan.h"
#include "numerics/boundary/BoundarySetUp.h"
#include "numerics/properties/SoilModel.h"
#include "solver/AnalysisStart.h"
#include "solver/DataFileText.h"
#include "solver/HeadlessRun.h"
#include "solver/InitialConditions.h"
#include "solver/MaterialFunctions.h"
#include "solver/NodalFluxes.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

class NodalFluxesTest : public SolverRunTest {};

// A saturated column of 1 x 4 m between a head of 6 m at its base and a flux q into its top: the base
// gives the same flux out, the top reports the applied flux, the nodes between report nothing, and the
// head file of a steady run shows none of it.
TEST_F(NodalFluxesTest, SteadyColumnBalancesItsAppliedFlux) {
    const double q = 2e-6;  // m/s into the top, half at each top node
    DataFileModel m;
    m.title = "Saturated column";
    m.materials.push_back({1, 1, 1, 1});
    m.conductivity.push_back({"K", {{-100.0, 1e-7}, {0.0, 1e-5}}, 1e-5, 0.0});
    m.waterContent.push_back({"WC", {{-100.0, 0.2}, {-10.0, 0.35}, {0.0, 0.4}}, 0.4, 1e-5});
    m.thermalConductivity.push_back({"TK", {}, 2.0, 0.0});
    m.heatCapacity.push_back({"TS", {}, 2.0e6, 0.0});
    for (int j = 0; j <= 4; ++j) {
        const int left = m.AddNode(0.0, j), right = m.AddNode(1.0, j);
        for (int n : {left, right}) {
            m.Node(n).thermalType = j == 0 ? 1 : 0;
            m.Node(n).thermalValue = 10.0;
            if (j == 0) {
                m.Node(n).hydraulicType = 1;
                m.Node(n).hydraulicValue = 6.0;
            } else if (j == 4) {
                m.Node(n).hydraulicType = 2;
                m.Node(n).hydraulicValue = q / 2.0;
            }
        }
        if (j > 0) m.AddElement({left - 2, left - 1, right, left});
    }
    folder.Write("column.qnd", DataFileText(m));
    ASSERT_NO_FATAL_FAILURE(PrepareRun(folder.File("column.qnd")));
    SolverModelStore& s = Store();
    // The exact solution: H = 6 + q y / K (saturated everywhere, pressure head above 2 m).
    for (std::size_t i = 0; i < s.nodes.Count(); ++i) {
        s.waterStates[i].head = s.waterStates[i].previousStepHead = 6.0 + q * s.nodes[i].y / 1e-5;
        s.heatStates[i].temperature = 10.0;
    }
    ASSERT_EQ(SetUpHydraulicBoundaries(), 1);
    ASSERT_EQ(SetUpThermalBoundaries(), 1);

    ASSERT_EQ(ComputeNodalFluxes(true), 1);
    const std::size_t n = s.nodes.Count();
    double base = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double flux = s.nodalFlux[i];
        if (s.nodes[i].y == 0.0) {
            base += flux;
            EXPECT_DOUBLE_EQ(s.coverFlux[i].values[2], flux);  // total = liquid + vapour
        } else if (s.nodes[i].y == 4.0) {
            EXPECT_NEAR(flux, q / 2.0, 1e-6 * q) << "node " << i + 1;
        } else {
            EXPECT_EQ(flux, 0.0) << "node " << i + 1;
        }
    }
    EXPECT_NEAR(base, -q, 1e-6 * q);

    // The head file of a steady run carries no water flux.
    ASSERT_EQ(ComputeNodalFluxes(), 1);
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(s.nodalFlux[i], 0.0);
        EXPECT_EQ(s.coverFlux[i].values[0], 0.0);
    }
}

TEST_F(NodalFluxesTest, StorageChangeOfASaturatedStepIsCompressibilityTimesPressureChange) {
    ASSERT_NO_FATAL_FAILURE(PrepareRun(SolverFixture("steady_two_quads.qnd")));
    SolverModelStore& s = Store();
    // Both elements active, each 1 x 10 m; the pressure of every node rises by one metre of water.
    for (std::size_t i = 0; i < s.nodes.Count(); ++i) {
        s.waterStates[i].previousStepHead = s.nodes[i].y + 9.0;
        s.waterStates[i].head = s.nodes[i].y + 10.0;
    }
    ASSERT_EQ(AccumulateStorageChange(), 1);  // steady: nothing is stored
    EXPECT_EQ(s.waterBalance.values[5], 0.0);

    s.analysis.analysisType = 2;
    ASSERT_TRUE(AllocateSolverTable(s.timeSteps, 1));
    s.timeSteps[0].increment = 3600.0;
    s.currentStep = 1;
    CurrentSoilModel()->RunState().currentStepNumber = 1;
    ASSERT_EQ(AccumulateStorageChange(), 1);
    // mv = 1e-3 per kPa above saturation, dp = 9.807 kPa, over 20 m2.
    EXPECT_NEAR(s.waterBalance.values[5], 1e-3 * 9.807 * 20.0, 1e-4 * 0.196);
}

TEST_F(NodalFluxesTest, IntegrationPointValuesAveragedToTheNodes) {
    ASSERT_NO_FATAL_FAILURE(PrepareRun(SolverFixture("steady_two_quads.qnd")));
    SolverModelStore& s = Store();
    // Element 1 (4 points) holds 1 at every point, element 2 (9 points) 3.
    std::vector<double> points(13, 1.0);
    std::fill(points.begin() + 4, points.end(), 3.0);
    std::vector<double> nodes(s.nodes.Count(), -7.0);
    ASSERT_EQ(AverageGaussValuesToNodes(points.data(), nodes.data()), 1);
    // Nodes 1 and 4 lie in element 1 only, 3 and 6 in element 2 only, 2 and 5 in both.
    const double expected[] = {1.0, 2.0, 3.0, 1.0, 2.0, 3.0};
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_NEAR(nodes[i], expected[i], 1e-12) << "node " << i + 1;

    // A node of no active element keeps the caller's value.
    s.elements[0].material = 2;  // the null material: element 1 becomes inactive
    std::fill(nodes.begin(), nodes.end(), -7.0);
    ASSERT_EQ(AverageGaussValuesToNodes(points.data(), nodes.data()), 1);
    EXPECT_EQ(nodes[0], -7.0);
    EXPECT_NEAR(nodes[1], 3.0, 1e-12);
}
