// The flows across flux sections after a step: a section drawn along element sides through their
// corners reports the same flow as one through the element interiors.

#include <cmath>

#include "numerics/properties/SoilModel.h"
#include "solver/AnalysisStart.h"
#include "solver/DataFileText.h"
#include "solver/FluxSections.h"
#include "solver/InitialConditions.h"
#include "solver/MaterialFunctions.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

class FluxSectionFlowsTest : public SolverRunTest {
protected:
    void TearDown() override {
        ReleaseFluxSections(Store().fluxSections);
        ReleaseFluxResults(Store().fluxResults);
        SolverRunTest::TearDown();
    }
};

// Two by two saturated squares with H = 20 - x: a flow of K per metre of height in +x everywhere.
TEST_F(FluxSectionFlowsTest, SectionAlongElementCornersCarriesTheFlowOfOneThroughTheInteriors) {
    const double K = 1e-5;
    DataFileModel m;
    m.title = "Flux sections";
    m.analysisType = 2;
    m.steps = {{1.0, 1.0, 1}};
    m.materials.push_back({1, 1, 1, 1});
    m.conductivity.push_back({"K", {{-100.0, K}, {0.0, K}, {100.0, K}}, K, 0.0});
    m.waterContent.push_back({"WC", {{-100.0, 0.399}, {0.0, 0.4}, {100.0, 0.401}}, 0.4, 1e-5});
    m.thermalConductivity.push_back({"TK", {}, 2.0, 0.0});
    m.heatCapacity.push_back({"TS", {}, 2.0e6, 0.0});
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i) m.AddNode(i, j);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int bl = j * 3 + i + 1;
            m.AddElement({bl + 4, bl + 3, bl, bl + 1});
        }
    folder.Write("sections.qnd", DataFileText(m));
    ASSERT_NO_FATAL_FAILURE(PrepareRun(folder.File("sections.qnd")));
    SolverModelStore& s = Store();
    s.currentStep = 1;
    for (std::size_t i = 0; i < s.nodes.Count(); ++i)
        s.waterStates[i].head = s.waterStates[i].previousStepHead = 20.0 - s.nodes[i].x;

    // Along x = 1 through the corners (1, 0), (1, 1), (1, 2); through the interiors at x = 0.5 and 1.5.
    const double xs[] = {1.0, 0.5, 1.5};
    ReleaseFluxSections(s.fluxSections);
    ReleaseFluxResults(s.fluxResults);
    ASSERT_TRUE(AllocateSolverTable(s.fluxSections, 3));
    ASSERT_TRUE(AllocateSolverTable(s.fluxResults, 3));
    for (std::size_t k = 0; k < 3; ++k) {
        s.fluxSections[k].segmentCount = 1;
        s.fluxSections[k].segments = new SolverFluxSegment[1]{{xs[k], 3.0, xs[k], -1.0}};
        s.fluxResults[k].crossings = new FluxSectionCrossing[1]();
    }
    ASSERT_EQ(BuildFluxSections(), 1);
    ASSERT_EQ(ComputeFluxSectionFluxes(), 1);
    for (std::size_t k = 0; k < 3; ++k) {
        // Drawn downwards, the flow in +x runs from the left of the line to its right.
        EXPECT_NEAR(s.fluxResults[k].flow, 2.0 * K, 1e-9 * K) << "x = " << xs[k];
        EXPECT_NEAR(s.fluxResults[k].storage, 0.0, 1e-15) << "x = " << xs[k];
        EXPECT_NEAR(s.fluxResults[k].cumulativeVolume, 2.0 * K, 1e-9 * K) << "x = " << xs[k];
    }
    EXPECT_EQ(s.fluxResults[1].crossingCount, 2);
    EXPECT_TRUE(Shown().empty());
}
