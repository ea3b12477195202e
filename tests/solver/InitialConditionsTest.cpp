// The state a run starts from when no initial-condition file is named.

#include "solver/InitialConditions.h"
#include "solver/RunMessages.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

class InitialConditionsTest : public SolverRunTest {
protected:
    void SetUp() override {
        SolverRunTest::SetUp();
        // Nodes at y = 0 (1 to 3) and y = 10 (4 to 6), x = 0, 1, 2.
        ASSERT_EQ(LoadCopy("steady_two_quads.qnd"), 1);
        SolverModelStore& s = Store();
        for (std::size_t i = 0; i < s.nodes.Count(); ++i) {
            s.waterStates[i] = {-1.0, -2.0, -3.0, 0.0};
            s.heatStates[i] = {5.0 + static_cast<double>(i), 0.0, 0.0};
            s.gasStates[i] = {7.0, 0.0};
            s.nodes[i].z = 100.0 + static_cast<double>(i);
        }
        // A water table rising from 4 m at x = 0 to 6 m at x = 2, its suction limited to 5 m.
        ASSERT_TRUE(AllocateSolverTable(s.waterTable, 2));
        s.waterTable[0] = {0.0, 4.0};
        s.waterTable[1] = {2.0, 6.0};
        s.waterTablePointCount = 2;
        s.waterTableMaximumSuctionHead = -5.0;
    }
    void ExpectHeads(const std::vector<double>& heads) {
        const SolverModelStore& s = Store();
        for (std::size_t i = 0; i < heads.size(); ++i) {
            SCOPED_TRACE("node " + std::to_string(i + 1));
            EXPECT_DOUBLE_EQ(s.waterStates[i].head, heads[i]);
            EXPECT_DOUBLE_EQ(s.waterStates[i].previousStepHead, heads[i]);
            EXPECT_DOUBLE_EQ(s.waterStates[i].previousIterationHead, heads[i]);
            EXPECT_EQ(s.heatStates[i].previousStepTemperature, s.heatStates[i].temperature);
            EXPECT_EQ(s.heatStates[i].previousIterationTemperature, s.heatStates[i].temperature);
            EXPECT_EQ(s.gasStates[i].previousStepConcentration, 7.0);
        }
    }
};

TEST_F(InitialConditionsTest, SteadyRunStartsAtZeroPressureAndIgnoresTheWaterTable) {
    ASSERT_EQ(ReadInitialConditions(InitialConditionFileSet::None), 1);
    ExpectHeads({0.0, 0.0, 0.0, 10.0, 10.0, 10.0});
}

TEST_F(InitialConditionsTest, TransientRunStartsFromTheWaterTableWithItsSuctionLimited) {
    Store().analysis.analysisType = 2;
    ASSERT_EQ(ReadInitialConditions(InitialConditionFileSet::None), 1);
    // Below the table the pressure head is the depth below it; 10 m up it is limited to -5 m.
    ExpectHeads({4.0, 5.0, 6.0, 5.0, 5.0, 6.0});
}

TEST_F(InitialConditionsTest, PlanViewStartsAtTheNodesZ) {
    Store().analysis.analysisType = 2;
    Store().analysis.analysisView = kPlanAnalysisView;
    ASSERT_EQ(ReadInitialConditions(InitialConditionFileSet::None), 1);
    ExpectHeads({100.0, 101.0, 102.0, 103.0, 104.0, 105.0});
}

// Files of an earlier run are read now; one that is not there ends the start with its message.
TEST_F(InitialConditionsTest, MissingFileOfAnEarlierRunIsRefusedWithAMessage) {
    EXPECT_EQ(ReadInitialConditions(InitialConditionFileSet::Head), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(IsMessage(Shown()[0], kFileDoesNotExistMessage)) << Shown()[0];
}
