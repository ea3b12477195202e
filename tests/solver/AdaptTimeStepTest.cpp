// The increment of an adaptive sub-step: the change of the heads, of their norm or the iteration count
// sets it, within five times the last one, the scheduled increment, the minimum and the step's end.

#include <cmath>

#include "solver/RunState.h"
#include "solver/RunTestSupport.h"
#include "solver/TransientAnalysis.h"

using namespace pellora::test;

class AdaptTimeStepTest : public SolverRunTest {
protected:
    void SetUp() override {
        SolverRunTest::SetUp();
        ASSERT_EQ(LoadCopy("steady_two_quads.qnd"), 1);
        SolverModelStore& s = Store();
        ASSERT_TRUE(AllocateSolverTable(s.timeSteps, 1));
        ASSERT_TRUE(AllocateSolverTable(s.waterStatus, s.nodes.Count()));
        ReleaseClimate();
        for (std::size_t i = 0; i < s.nodes.Count(); ++i) {
            s.waterStatus[i] = EquationStatus::Free;
            s.waterStates[i].head = s.waterStates[i].previousStepHead = 0.0;  // below 0.05: not counted
        }
        s.currentStep = 1;
        s.time.maximumChange = 0.1;
        s.time.minimumIncrement = 1.0;
        values = AdaptiveStepValues{};
        values.target = 1000.0;
        values.scheduled = 1000.0;
    }
    void ReleaseClimate() { Store().climateNodes.SetCount(0); }
    double Adapt(double increment, double elapsed) {
        SolverTimeStep& row = Store().timeSteps[0];
        row.increment = increment;
        row.elapsedTime = elapsed;
        SolverRun().adaptiveStep = values;
        AdaptTimeStep();
        return row.increment;
    }
    AdaptiveStepValues values;
};

TEST_F(AdaptTimeStepTest, NodalHeadChangeSetsTheFactorWithinItsBounds) {
    SolverModelStore& s = Store();
    s.time.adaptiveMethod = AdaptiveMethod::NodalHeads;
    s.waterStates[2].previousStepHead = 1.0;
    s.waterStates[2].head = 1.2;  // a 20 % change against 10 % allowed: half the increment
    EXPECT_DOUBLE_EQ(Adapt(10.0, 0.0), 5.0);
    s.waterStates[2].head = 1.01;  // 1 %: ten times, held at five
    EXPECT_DOUBLE_EQ(Adapt(10.0, 0.0), 50.0);
    s.waterStatus[2] = EquationStatus::Prescribed;  // held heads do not count
    s.waterStates[2].head = 5.0;
    EXPECT_DOUBLE_EQ(Adapt(10.0, 0.0), 50.0);
    EXPECT_DOUBLE_EQ(Adapt(400.0, 0.0), 1000.0);  // never past the scheduled increment
    EXPECT_DOUBLE_EQ(Adapt(400.0, 900.0), 100.0);  // nor past the step's end
}

TEST_F(AdaptTimeStepTest, NormChangeAndMinimum) {
    SolverModelStore& s = Store();
    s.time.adaptiveMethod = AdaptiveMethod::VectorNorms;
    s.waterStates[0].previousStepHead = 3.0;
    s.waterStates[1].previousStepHead = 4.0;  // norm 5
    s.waterStates[0].head = 3.0;
    s.waterStates[1].head = 4.0 + 1.0;  // norm sqrt(34)
    const double factor = 5.0 * 0.1 / (std::sqrt(34.0) - 5.0);
    EXPECT_NEAR(Adapt(10.0, 0.0), 10.0 * factor, 1e-12);
    s.waterStates[1].head = 400.0;  // a large change: the minimum increment holds
    EXPECT_DOUBLE_EQ(Adapt(10.0, 0.0), 1.0);
}

TEST_F(AdaptTimeStepTest, IterationCountKeepsTheFirstSubStepAndGrowsWhenIterationsAreFew) {
    Store().time.adaptiveMethod = AdaptiveMethod::IterationCounts;
    EXPECT_DOUBLE_EQ(Adapt(10.0, 0.0), 10.0);  // no sub-step done yet: factor 1
    values.subStepsDone = 2;
    values.averageIterations = 3;
    values.lastIterationCount = 4;  // 3 / 3 x 1.1
    EXPECT_DOUBLE_EQ(Adapt(10.0, 0.0), 11.0);
    values.averageIterations = 12;
    values.lastIterationCount = 12;  // 12 / 11 x 0.9
    EXPECT_NEAR(Adapt(10.0, 0.0), 10.0 * 12.0 / 11.0 * 0.9, 1e-12);
    values.averageIterations = 8;
    values.lastIterationCount = 3;  // 4 x 1.1, held at 1.25
    EXPECT_DOUBLE_EQ(Adapt(10.0, 0.0), 12.5);
}
