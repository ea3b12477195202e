// Preparing the functions of a read data file for a run, and the equation status of each node.

#include <cmath>

#include "curves/FredlundXing.h"
#include "curves/SolverCurves.h"
#include "solver/MaterialFunctions.h"
#include "solver/SolverMessages.h"
#include "solver/SolverWaterContent.h"
#include "solver/StoreTestSupport.h"

using namespace pellora::test;

using MaterialFunctionsTest = SolverStoreTest;

namespace {

const char kSteadyKPoints[] =
    "  +0.0000e+00  +1.0000e-05\r\n  -1.0000e+01  +1.0000e-06\r\n  -1.0000e+02  +1.0000e-08\r\n  -1.0000e+03 "
    " +1.0000e-10";
const char kMaterial1[] = "     1     1     1     1     1  +1.0000e+00";
const char kElement2[] = "     2     6     5     2     3     0     0     0     0     1     9";
const char kTransientSHeader[] =
    "     1     3  +0.0000e+00  +5.0000e+00     0  +0.0000e+00  +0.0000e+00     0  +4.0000e-01";

constexpr EquationStatus F = EquationStatus::Free;
constexpr EquationStatus P = EquationStatus::Prescribed;
constexpr EquationStatus N = EquationStatus::NoEquation;

}  // namespace

TEST_F(MaterialFunctionsTest, ConductivityGivenDownwardsIsStoredUpwardsInLog10) {
    ASSERT_EQ(LoadFixture("steady_two_quads.qnd"), 1);
    ASSERT_EQ(PrepareMaterialFunctions(), 1);
    EXPECT_TRUE(Shown().empty());
    const SolverFunction& k = Store().kFunctions[0];
    ASSERT_EQ(k.pointCount, 4);
    const double x[] = {-1000.0, -100.0, -10.0, 0.0};
    const double logK[] = {-10.0, -8.0, -6.0, -5.0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(k.points[i].x, x[i]);
        EXPECT_NEAR(k.points[i].y, logK[i], 1e-12);
        EXPECT_TRUE(std::isfinite(k.points[i].slope));
    }
    // The fitted curve is increasing wherever its data are.
    for (int i = 0; i < 4; ++i) EXPECT_GT(k.points[i].slope, 0.0);
}

TEST_F(MaterialFunctionsTest, LogLinearConductivityGetsTheLineSlopeEverywhere) {
    // log10 K falls by one per 100 of suction: the spline through it is that line, slope 0.01.
    std::string path = Variant("steady_two_quads.qnd",
                               {{kSteadyKPoints,
                                 "  +0.0000e+00  +1.0000e-05\r\n  -1.0000e+02  +1.0000e-06\r\n  -2.0000e+02  "
                                 "+1.0000e-07\r\n  -3.0000e+02  +1.0000e-08"}});
    ASSERT_EQ(Load(path), 1);
    ASSERT_EQ(PrepareConductivityFunctions(), 1);
    const SolverFunction& k = Store().kFunctions[0];
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(k.points[i].slope, 0.01, 1e-12) << i;
    // Only the conductivity functions: the water-content slopes are still those of the file.
    EXPECT_EQ(Store().sFunctions[0].points[1].slope, 0.0);
}

TEST_F(MaterialFunctionsTest, BadConductivityPointsStopThePreparation) {
    struct Case {
        const char* what;
        const char* points;
        std::vector<int> messages;
    };
    const Case cases[] = {
        {"two equal x",
         "  +0.0000e+00  +1.0000e-05\r\n  -1.0000e+01  +1.0000e-06\r\n  -1.0000e+01  +1.0000e-08\r\n  "
         "-1.0000e+03  +1.0000e-10",
         {kInvalidFunctionsMessage, kConductivityFunctionErrorMessage}},
        {"a conductivity of 0",
         "  +0.0000e+00  +1.0000e-05\r\n  -1.0000e+01  +1.0000e-06\r\n  -1.0000e+02  +0.0000e+00\r\n  "
         "-1.0000e+03  +1.0000e-10",
         {kConductivityNotPositiveMessage}},
        {"a negative conductivity",
         "  +0.0000e+00  +1.0000e-05\r\n  -1.0000e+01  -1.0000e-06\r\n  -1.0000e+02  +1.0000e-08\r\n  "
         "-1.0000e+03  +1.0000e-10",
         {kConductivityNotPositiveMessage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Load(Variant("steady_two_quads.qnd", {{kSteadyKPoints, c.points}})), 1);
        sink->Clear();
        EXPECT_EQ(PrepareMaterialFunctions(), 0);
        std::vector<std::string> shown = Shown();
        ASSERT_EQ(shown.size(), c.messages.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(IsMessage(shown[i], c.messages[i])) << shown[i];
    }
}

TEST_F(MaterialFunctionsTest, SmoothingChangesTheSlopesButNotThePoints) {
    ASSERT_EQ(LoadFixture("steady_two_quads.qnd"), 1);
    ASSERT_EQ(PrepareMaterialFunctions(), 1);
    std::vector<SolverCurvePoint> exact(Store().sFunctions[0].points, Store().sFunctions[0].points + 5);
    // The spline through the points: the curve takes each point's value.
    for (const SolverCurvePoint& p : exact)
        EXPECT_NEAR(EvaluateFunctionCurve(exact.data(), 5, p.x, CurveEvaluationKind::Spline, 0.0, 0.0), p.y,
                    1e-12);

    std::string smoothed = Variant(
        "steady_two_quads.qnd",
        {{"     1     3  +0.0000e+00  +5.0000e+00     0  +0.0000e+00  +0.0000e+00     0  +4.0000e-01",
          "     1     3  +5.0000e+01  +5.0000e+00     0  +0.0000e+00  +0.0000e+00     0  +4.0000e-01"}});
    ASSERT_EQ(Load(smoothed), 1);
    ASSERT_EQ(PrepareMaterialFunctions(), 1);
    const SolverFunction& w = Store().sFunctions[0];
    EXPECT_EQ(w.fitWeight, 50.0);
    bool slopesDiffer = false;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w.points[i].x, exact[i].x);
        EXPECT_EQ(w.points[i].y, exact[i].y);
        slopesDiffer = slopesDiffer || std::fabs(w.points[i].slope - exact[i].slope) > 1e-9;
    }
    EXPECT_TRUE(slopesDiffer);
}

TEST_F(MaterialFunctionsTest, BoundaryStepFunctionsKeepZeroSlopes) {
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    ASSERT_EQ(PrepareMaterialFunctions(), 1);
    // Function 1 is the line from (0, 5) to (259200, 4); function 120 is a step function.
    const SolverBoundaryFunction& line = Store().bFunctions[0];
    EXPECT_NEAR(line.points[0].slope, -1.0 / 259200.0, 1e-18);
    EXPECT_NEAR(line.points[1].slope, -1.0 / 259200.0, 1e-18);
    const SolverBoundaryFunction& step = Store().bFunctions[119];
    for (int i = 0; i < step.pointCount; ++i) EXPECT_EQ(step.points[i].slope, 0.0);
    // The modifier through (-100, 0.5) and (0, 1) is a line too.
    EXPECT_NEAR(Store().mFunctions[100].points[0].slope, 0.005, 1e-15);
}

TEST_F(MaterialFunctionsTest, NodesOutsideActiveElementsHaveNoEquations) {
    ASSERT_EQ(LoadFixture("steady_two_quads.qnd"), 1);
    ASSERT_EQ(PrepareMaterialFunctions(), 1);
    const SolverModelStore& s = Store();
    ASSERT_EQ(s.nodeEquations.Count(), 6u);
    // Heads at nodes 1 and 2, a pressure head at node 4; a temperature at node 3.
    const EquationStatus water[] = {P, P, F, P, F, F};
    const EquationStatus heat[] = {F, F, P, F, F, F};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(s.waterStatus[i], water[i]);
        EXPECT_EQ(s.heatStatus[i], heat[i]);
        EXPECT_EQ(s.gasStatus[i], F);
    }

    // Element 2 of the null material: nodes 3 and 6 belong to no active element, boundaries or not.
    ASSERT_EQ(
        Load(Variant("steady_two_quads.qnd",
                     {{kElement2, "     2     6     5     2     3     0     0     0     0     2     9"}})),
        1);
    ASSERT_EQ(PrepareMaterialFunctions(), 1);
    const EquationStatus waterNull[] = {P, P, N, P, F, N};
    const EquationStatus heatNull[] = {F, F, N, F, F, N};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(s.waterStatus[i], waterNull[i]);
        EXPECT_EQ(s.heatStatus[i], heatNull[i]);
    }

    // With the head node 1 in the null element alone it has no equation either.
    ASSERT_EQ(Load(Variant("steady_two_quads.qnd",
                           {{"     1     5     4     1     2     0     0     0     0     1     4",
                             "     1     5     4     1     2     0     0     0     0     2     4"}})),
              1);
    ASSERT_EQ(PrepareMaterialFunctions(), 1);
    EXPECT_EQ(s.waterStatus[0], N);
    EXPECT_EQ(s.waterStatus[3], N);
    EXPECT_EQ(s.waterStatus[1], P);  // node 2 is also in element 2
}

TEST_F(MaterialFunctionsTest, ClimateNodesComputeTheirTemperatureAndFixTheirGas) {
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    ASSERT_EQ(PrepareMaterialFunctions(), 1);
    const SolverModelStore& s = Store();
    for (int i : {3, 4, 5}) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(s.heatStatus[i], F);
        EXPECT_EQ(s.gasStatus[i], P);
    }
    EXPECT_EQ(s.gasStatus[1], P);  // a concentration boundary
    EXPECT_EQ(s.gasStatus[2], F);
    EXPECT_EQ(s.waterStatus[0], P);  // a head that follows a boundary function
}

TEST_F(MaterialFunctionsTest, MaterialsInUseNeedTheirThermalFunctions) {
    struct Case {
        const char* what;
        const char* material;
        int message;
        const char* text;
    };
    const Case cases[] = {
        {"no thermal conductivity", "     1     1     1     0     1  +1.0000e+00",
         kMaterialWithoutFunctionMessage, "Material 1 has no Thermal Conductivity Function."},
        {"no heat capacity", "     1     1     1     1     0  +1.0000e+00", kMaterialWithoutFunctionMessage,
         "Material 1 has no Vol. Specific Heat Function."},
        {"heat capacity not in the file", "     1     1     1     1     4  +1.0000e+00",
         kMaterialFunctionMissingMessage,
         "Material 1 refers to Vol. Specific Heat Function 4, which is not in the data file."},
        {"conductivity not in the file", "     1     3     1     1     1  +1.0000e+00",
         kMaterialFunctionMissingMessage,
         "Material 1 refers to Conductivity Function 3, which is not in the data file."},
        {"water content not in the file", "     1     1     2     1     1  +1.0000e+00",
         kMaterialFunctionMissingMessage,
         "Material 1 refers to Vol. Water Content Function 2, which is not in the data file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Load(Variant("steady_two_quads.qnd", {{kMaterial1, c.material}})), 1);
        sink->Clear();
        EXPECT_EQ(PrepareMaterialFunctions(), 0);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_TRUE(IsMessage(Shown()[0], c.message));
        EXPECT_EQ(Shown()[0].substr(0, Shown()[0].find('\n')), c.text);
    }
    // A material no active element uses needs nothing: material 2 is null and has no functions.
    ASSERT_EQ(LoadFixture("steady_two_quads.qnd"), 1);
    EXPECT_EQ(PrepareMaterialFunctions(), 1);
}

TEST_F(MaterialFunctionsTest, WaterContentFunctionWithoutPointsIsRefused) {
    // mv below 0 and no points: nothing to evaluate the function from.
    std::string path =
        Variant("steady_two_quads.qnd", {{"     1     3  +0.0000e+00  +5.0000e+00     0  +0.0000e+00  "
                                          "+0.0000e+00     0  +4.0000e-01  +1.0000e-03",
                                          "     1     0  +0.0000e+00  +5.0000e+00     0  +0.0000e+00  "
                                          "+0.0000e+00     0  +4.0000e-01  -1.0000e-03"},
                                         {"\r\n Water content 1\r\n  -1.0000e+02  +2.0000e-01\r\n  "
                                          "-1.0000e+01  +3.5000e-01\r\n  +0.0000e+00  +4.0000e-01",
                                          "\r\n Water content 1"}});
    ASSERT_EQ(Load(path), 1);
    EXPECT_EQ(Store().sFunctions[0].pointCount, 0);
    EXPECT_EQ(PrepareMaterialFunctions(), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(IsMessage(Shown()[0], kWaterContentFunctionErrorMessage));
}

TEST_F(MaterialFunctionsTest, OnsetSuctionLiesJustPastThePeakOfTheFredlundXingSlope) {
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    ASSERT_EQ(PrepareMaterialFunctions(), 1);
    const SolverFunction& w = Store().sFunctions[0];
    // The suction of the steepest slope, found by a fine scan of the closed form.
    const double maximumSuction = 1e6, residual = 3000.0;
    double peak = 0.0, steepest = -1.0;
    for (double psi = 0.01; psi < 1e4; psi *= 1.001) {
        double slope = EvaluateFredlundXingSlope(0.4, 10.0, 2.0, 1.0, psi, residual, maximumSuction);
        if (slope > steepest) steepest = slope, peak = psi;
    }
    // The search stops at the first step of 10 % after which the slope has fallen; the onset is a
    // hundredth of that suction or a little more.
    double stop = w.onsetSuction * 100.0;
    EXPECT_GE(stop, peak);
    EXPECT_LE(stop, peak * 1.1 * 1.1 * 1.01);

    // The water content of the function at a suction of 50 is the closed form's.
    double theta = 0.0;
    ASSERT_EQ(EvaluateWaterContent(1, -50.0, -50.0, WaterContentChoice::First, theta), 1);
    EXPECT_NEAR(theta, 0.4 * FredlundXingRelativeContent(50.0, 10.0, 2.0, 1.0, maximumSuction, residual),
                1e-15);
    double slope = 0.0;
    ASSERT_EQ(EvaluateWaterContentSlope(1, -50.0, -50.0, WaterContentChoice::First, slope), 1);
    EXPECT_NEAR(slope, EvaluateFredlundXingSlope(0.4, 10.0, 2.0, 1.0, 50.0, residual, maximumSuction), 1e-15);
    // Above saturation the content rises with mv.
    ASSERT_EQ(EvaluateWaterContent(1, 10.0, 0.0, WaterContentChoice::First, theta), 1);
    EXPECT_NEAR(theta, 0.4 + 10.0 * 1e-4, 1e-15);

    EXPECT_EQ(EvaluateWaterContent(2, -50.0, -50.0, WaterContentChoice::First, theta), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(IsMessage(Shown()[0], kWaterContentFunctionMissingMessage));
}

TEST_F(MaterialFunctionsTest, FredlundXingParametersWithoutASlopePeakAreRefused) {
    // With a saturated water content of 0 the slope is 0 at every suction: it never falls.
    std::string header = kTransientSHeader;
    std::string zero = header.substr(0, header.size() - 11) + "+0.0000e+00";
    ASSERT_EQ(Load(Variant("transient_climate.qnd", {{header, zero}})), 1);
    EXPECT_EQ(PrepareMaterialFunctions(), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(IsMessage(Shown()[0], kNoOnsetSuctionMessage)) << Shown()[0];
}
