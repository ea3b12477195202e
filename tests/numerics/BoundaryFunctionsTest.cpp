/*
 * Checks how a node's boundary and modifier functions are evaluated. The evaluator picks an
 * argument (the end time of the current step, an accumulated volume, or the pressure or
 * temperature of the previous step), folds it into one period if a boundary function is cyclic,
 * and reads the curve as a staircase or a spline. Each test places curves and node state in the
 * model first, then calls an evaluator, which returns 1, or 0 with a message in the sink. In a
 * transient analysis the current step must exist in the model before a function of time is
 * evaluated.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestBoundaryModel.h"
#include "numerics/boundary/BoundaryFunctions.h"

using namespace pellora::test;

namespace {

class BoundaryFunctionsTest : public BoundaryTest {
protected:
    void SetUp() override {
        BoundaryTest::SetUp();
        // Steady analysis would evaluate at time zero whatever SetTime has stored.
        model.settings.analysisType = AnalysisType::Transient;
        // The first node added gets number 1, and its elevation of 2 enters the pressure in the
        // hydraulic modifier test.
        node = model.AddNode(0.0, 2.0);
    }
    // Sets the current step to one that ends at time t.
    void SetTime(double t) {
        // The pair is the step's length and its end time. The list is replaced on each call, so
        // step 1 is the only one and step numbers count from 1.
        model.timeSteps = {{t, t}};
        model.run.currentStepNumber = 1;
    }
    int node = 0;
};

// A staircase (0, 1), (5, 2), (10, 3), and a straight line through (0, 0) and (10, 10) with the line's
// slopes, both with a period of 10.
TestBoundaryFunction Staircase(int cyclic) {
    // The header holds the cyclic flag, the step flag, the period and the accumulated volume; each
    // point holds the argument, the value and the slope.
    return {{cyclic, 1, 10.0, 0.0}, {{0.0, 1.0, 0.0}, {5.0, 2.0, 0.0}, {10.0, 3.0, 0.0}}};
}
// With slope 1 at both ends the spline is y = x, so an expected value is simply the argument after
// folding or clamping.
TestBoundaryFunction Line(int cyclic, int step = 0) {
    return {{cyclic, step, 10.0, 0.0}, {{0.0, 0.0, 1.0}, {10.0, 10.0, 1.0}}};
}

TEST_F(BoundaryFunctionsTest, CyclicAndStepFunctionsOfTime) {
    struct Case {
        const char* name;
        TestBoundaryFunction function;
        double time;
        double expected;
    };
    // A staircase value holds from its own point up to the next, so 5 already gives 2 and 7 still
    // does. In a cyclic function a whole period folds to 0 and not to 10: times 10 and 20 give 1,
    // the first value, while 25 folds to 5 and 39 to 9, which both give 2.
    const Case cases[] = {
        {"step at the first point", Staircase(0), 0.0, 1.0},
        {"step inside the first interval", Staircase(0), 2.5, 1.0},
        {"step exactly at an inner point", Staircase(0), 5.0, 2.0},
        {"step inside the last interval", Staircase(0), 7.0, 2.0},
        {"step exactly at the last point", Staircase(0), 10.0, 3.0},
        {"step beyond the last point", Staircase(0), 12.0, 3.0},
        {"cyclic step at one period", Staircase(1), 10.0, 1.0},
        {"cyclic step at two periods", Staircase(1), 20.0, 1.0},
        {"cyclic step in the third period", Staircase(1), 25.0, 2.0},
        {"cyclic step late in a period", Staircase(1), 39.0, 2.0},
        {"spline inside", Line(0), 4.0, 4.0},
        {"spline held beyond its end", Line(0), 15.0, 10.0},
        {"cyclic spline in the second period", Line(1), 14.0, 4.0},
        {"cyclic spline at three periods", Line(1), 30.0, 0.0},
    };
    for (const Case& c : cases) {
        model.functions[1] = c.function;
        SetTime(c.time);
        // The odd starting value shows that the evaluator wrote its result and did not just return
        // 1.
        double value = -99.0;
        EXPECT_EQ(EvaluateHydraulicBoundaryFunction(node, 1, value), 1) << c.name;
        EXPECT_DOUBLE_EQ(value, c.expected) << c.name;
    }
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(BoundaryFunctionsTest, HeadVolumeNodesReadTheAccumulatedVolume) {
    model.functions[1] = Line(1);
    // The volume 7.5 and the time 3 differ, so on the line y = x the result tells which of them
    // was the argument. The two head-volume types read the header, and the Head type below goes
    // back to time.
    model.functions[1].header.accumulatedVolume = 7.5;
    SetTime(3.0);
    double value = 0.0;
    for (HydraulicBoundaryType type :
         {HydraulicBoundaryType::HeadVolume, HydraulicBoundaryType::HeadVolumeNoOutflow}) {
        model.Boundary(node).hydraulicType = static_cast<int>(type);
        ASSERT_EQ(EvaluateHydraulicBoundaryFunction(node, 1, value), 1);
        EXPECT_DOUBLE_EQ(value, 7.5);
    }
    model.Boundary(node).hydraulicType = static_cast<int>(HydraulicBoundaryType::Head);
    ASSERT_EQ(EvaluateHydraulicBoundaryFunction(node, 1, value), 1);
    EXPECT_DOUBLE_EQ(value, 3.0);
}

TEST_F(BoundaryFunctionsTest, ThermalFunctionsAreSplinesOfTimeForTypesUpToThermosyphon) {
    model.functions[1] = Line(0, 1);  // the step flag does not apply to thermal functions
    SetTime(2.5);
    double value = -99.0;
    // Read as a staircase, the curve would give 0 at time 2.5, the value of its first point.
    for (int type : {0, 1, 2, 3, 4, 5}) {
        model.Boundary(node).thermalType = type;
        ASSERT_EQ(EvaluateThermalBoundaryFunction(node, 1, value), 1);
        EXPECT_DOUBLE_EQ(value, 2.5) << type;
    }
    // For these two codes the call succeeds but leaves the output alone, so a caller cannot take
    // the returned 1 to mean that a value was written.
    for (ThermalBoundaryCode code :
         {ThermalBoundaryCode::ConvectiveSurface, ThermalBoundaryCode::RootUptake}) {
        model.Boundary(node).thermalType = static_cast<int>(code);
        value = -99.0;
        ASSERT_EQ(EvaluateThermalBoundaryFunction(node, 1, value), 1);
        EXPECT_EQ(value, -99.0);
    }
    // The cyclic flag does count for thermal functions: 12.5 folds to 2.5.
    model.Boundary(node).thermalType = 1;
    model.functions[1].header.cyclic = 1;
    SetTime(12.5);
    ASSERT_EQ(EvaluateThermalBoundaryFunction(node, 1, value), 1);
    EXPECT_DOUBLE_EQ(value, 2.5);
}

TEST_F(BoundaryFunctionsTest, CyclicFunctionWithoutAPeriodHoldsItsLastValue) {
    model.functions[1] = {{1, 0, 0.0, 0.0}, {{0.0, 4.0, 0.0}}};
    SetTime(5.0);
    double value = 0.0;
    ASSERT_EQ(EvaluateHydraulicBoundaryFunction(node, 1, value), 1);
    EXPECT_EQ(value, 4.0);
    // With a period of zero or less the argument is passed through unfolded, so 5 lies beyond the
    // only point, at 0, and the curve holds that point's 4.
    EXPECT_EQ(BoundaryFunctionArgument(5.0, 1, 0.0), 5.0);
    EXPECT_EQ(BoundaryFunctionArgument(5.0, 1, -2.0), 5.0);
}

TEST_F(BoundaryFunctionsTest, SteadyAnalysisEvaluatesAtTimeZero) {
    model.settings.analysisType = AnalysisType::SteadyState;
    // The curve starts at 6 so that a result read at time zero differs from the initial 0 of the
    // output. No time step is stored, and none is needed here.
    model.functions[1] = {{0, 0, 10.0, 0.0}, {{0.0, 6.0, 1.0}, {10.0, 16.0, 1.0}}};
    double value = 0.0;
    ASSERT_EQ(EvaluateHydraulicBoundaryFunction(node, 1, value), 1);
    EXPECT_DOUBLE_EQ(value, 6.0);
}

TEST_F(BoundaryFunctionsTest, MissingFunctionsStepsAndNodesAreReported) {
    double value = 0.0;
    SetTime(1.0);
    EXPECT_EQ(EvaluateHydraulicBoundaryFunction(node, 3, value), 0);
    EXPECT_EQ(EvaluateThermalModifier(node, 2, value), 0);
    // Modifier 2 is missing here as well, but the message names the node, so the node is looked up
    // before the function.
    EXPECT_EQ(EvaluateHydraulicModifier(node + 1, 2, value), 0);
    model.functions[1] = Line(0);
    // Function 1 now exists, which leaves the unknown step as the only reason to fail.
    model.run.currentStepNumber = 4;
    EXPECT_EQ(EvaluateThermalBoundaryFunction(node, 1, value), 0);
    EXPECT_EQ(sink->Texts(),
              (std::vector<std::string>{
                  "Boundary Function 3 is not in the model.\nVerify data file with PELLORA DEFINE.",
                  "Modifier Function 2 is not in the model.\nVerify data file with PELLORA DEFINE.",
                  "Node 2 is not in the model.",
                  "Time step 4 is not in the model.",
              }));
}

TEST_F(BoundaryFunctionsTest, HydraulicModifierTakesThePreviousStepPressure) {
    model.settings.unitWeightOfWater = 10.0;
    model.modifier[1] = {{-100.0, 0.0, 0.01}, {0.0, 1.0, 0.01}};  // 0 at 100 kPa suction, 1 at saturation
    model.State(node).previousHead = -3.0;                        // 5 m below the node at y = 2: p = -50
    model.State(node).head = 2.0;                                 // the current head does not count
    model.State(node).z = -4.0;
    double value = 0.0;
    // The pressure is (-3 - 2) x 10 = -50, halfway along the curve. The current head of 2 would
    // give pressure 0 and a factor of 1.
    ASSERT_EQ(EvaluateHydraulicModifier(node, 1, value), 1);
    EXPECT_DOUBLE_EQ(value, 0.5);
    model.settings.analysisView = AnalysisView::Plan;  // pressure from z: p = +10, held beyond the end
    ASSERT_EQ(EvaluateHydraulicModifier(node, 1, value), 1);
    EXPECT_DOUBLE_EQ(value, 1.0);
}

TEST_F(BoundaryFunctionsTest, ThermalModifierTakesThePreviousStepTemperature) {
    model.modifier[2] = {{-10.0, 2.0, -0.1}, {10.0, 0.0, -0.1}};
    model.State(node).previousTemperature = 5.0;
    model.State(node).temperature = -8.0;
    double value = 0.0;
    // On the line from 2 at -10 down to 0 at 10, the previous temperature 5 gives 2 - 0.1 x 15 =
    // 0.5; the current -8 would give 1.8.
    ASSERT_EQ(EvaluateThermalModifier(node, 2, value), 1);
    EXPECT_DOUBLE_EQ(value, 0.5);
}

TEST_F(BoundaryFunctionsTest, SmallestSaturatedConductivityOfTheActiveElementsAround) {
    // Three elements in a row share nodes; the middle one has the lowest K, the last a null material.
    int n[8];
    // Nodes are numbered in pairs, lower then upper, one pair for each x from 0 to 3, so
    // neighbouring elements share one pair.
    for (int i = 0; i < 8; ++i) n[i] = model.AddNode(i / 2, i % 2);
    // The first argument is the base-10 logarithm of the saturated conductivity, so -5 stands for
    // 1e-5.
    model.AddMaterial(-5.0, 1);
    model.AddMaterial(-6.0, 2);
    model.materials[3] = SoilMaterial{};  // null material
    model.AddElement({n[1], n[0], n[2], n[3]}, 1, 4);
    model.AddElement({n[3], n[2], n[4], n[5]}, 2, 4);
    model.AddElement({n[5], n[4], n[6], n[7]}, 3, 4);
    double k = 0.0;
    // The first pair belongs to one element, while the second and third pairs each lie between
    // two. The null material is passed over and does not count as zero, so n[4] still gets 1e-6.
    // Where no element counts, the result is 1e30 with a return of 1, a bound that no realistic
    // flux exceeds.
    ASSERT_EQ(GetMinimumSaturatedConductivity(n[0], k), 1);
    EXPECT_NEAR(k, 1e-5, 1e-17);
    ASSERT_EQ(GetMinimumSaturatedConductivity(n[2], k), 1);
    EXPECT_NEAR(k, 1e-6, 1e-18);
    ASSERT_EQ(GetMinimumSaturatedConductivity(n[4], k), 1);
    EXPECT_NEAR(k, 1e-6, 1e-18);
    ASSERT_EQ(GetMinimumSaturatedConductivity(n[6], k), 1);
    EXPECT_EQ(k, 1e30);
    ASSERT_EQ(GetMinimumSaturatedConductivity(node, k), 1);  // in no element
    EXPECT_EQ(k, 1e30);
}

}  // namespace
