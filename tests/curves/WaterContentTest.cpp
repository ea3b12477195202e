// The solver's water content and storage slope of one function: the closed form with its blend below
// the switch suction, the point curve with its two extensions, and the slope cases of two pressures.

#include "CurveTestSupport.h"
#include "curves/WaterContent.h"

#include <limits>

using namespace pellora::test;

namespace {

const double kMaximum = 1e6;

WaterContentFunctionView<SolverRow> ClosedForm() {
    WaterContentFunctionView<SolverRow> f;
    f.curveFit = 1;
    f.saturatedWaterContent = 0.4;
    f.compressibility = 1e-4;
    f.fredlundXingA = 10;
    f.fredlundXingN = 2;
    f.fredlundXingM = 1;
    f.slopeSwitchSuction = -2.0;  // its magnitude is used
    return f;
}

double Theta(const WaterContentFunctionView<SolverRow>& f, double p1, double p2 = 0.0, int choice = 1) {
    double theta = -1.0;
    EXPECT_EQ(EvaluateWaterContent(f, kMaximum, p1, p2, static_cast<WaterContentChoice>(choice), theta), 1);
    return theta;
}

double Slope(const WaterContentFunctionView<SolverRow>& f, double p1, double p2, int choice) {
    double slope = -1.0;
    EXPECT_EQ(EvaluateWaterContentSlope(f, kMaximum, p1, p2, static_cast<WaterContentChoice>(choice), slope),
              1);
    return slope;
}

TEST(WaterContentClosedFormTest, ValueFollowsTheEquationAndTheSaturatedLine) {
    auto f = ClosedForm();
    EXPECT_NEAR(Theta(f, -10), 0.3044107509912909, 1e-12);  // 0.4 x 0.7610268774782272 (see FredlundXingTest)
    EXPECT_EQ(Theta(f, 0.0), 0.4);
    EXPECT_NEAR(Theta(f, 30.0), 0.4 + 30 * 1e-4, 1e-15);
    EXPECT_NEAR(Theta(f, -kMaximum), 0.0, 1e-15);
    EXPECT_EQ(Theta(f, -3 * kMaximum), 0.0);  // limited at 0 beyond the maximum suction
    // The choice of pressure.
    EXPECT_EQ(Theta(f, -10, 30, 2), Theta(f, 30));
    EXPECT_EQ(Theta(f, -10, 30, 3), Theta(f, 10));
    EXPECT_EQ(Theta(f, -10, 30, 7), Theta(f, -10));
}

TEST(WaterContentClosedFormTest, SlopeIsAnalyticAboveTheSwitchAndBlendsContinuouslyBelow) {
    auto f = ClosedForm();
    const double switchSuction = 2.0;
    auto analytic = [&](double psi) { return EvaluateFredlundXingSlope(0.4, 10, 2, 1, psi, 3000, kMaximum); };
    for (double p : {0.0, 5.0}) EXPECT_EQ(Slope(f, p, p, 1), 1e-4) << p;
    EXPECT_DOUBLE_EQ(Slope(f, -50, -50, 1), analytic(50));
    // Continuous at the switch suction, and tending to m_v at zero suction.
    double below = Slope(f, -switchSuction * (1 - 1e-9), 0, 1);
    double above = Slope(f, -switchSuction * (1 + 1e-9), 0, 1);
    EXPECT_NEAR(below, above, 1e-6 * above);
    EXPECT_NEAR(below, analytic(switchSuction), 1e-6 * above);
    EXPECT_NEAR(Slope(f, -1e-9, 0, 1), 1e-4, 1e-9);
    // Log-linear in between: half way, the geometric mean of the two ends.
    EXPECT_NEAR(Slope(f, -1.0, 0, 1), std::sqrt(1e-4 * analytic(switchSuction)), 1e-12);
    // m_v not above 0 makes the blend unusable: the least slope instead.
    f.compressibility = 0.0;
    EXPECT_EQ(Slope(f, -1.0, 0, 1), 1e-15);
    f.compressibility = -1e-4;
    EXPECT_EQ(Slope(f, -1.0, 0, 1), 1e-15);
    // Beyond the maximum suction the content is held at 0.
    EXPECT_EQ(Slope(ClosedForm(), -2 * kMaximum, 0, 1), 1e-15);
}

// Points from -1000 to 10 with slopes of the natural spline (as the solver prepares them).
class WaterContentCurveTest : public CurveMessageTest {
protected:
    void SetUp() override {
        rows = MakeRows<SolverRow>({-1000.0, -100.0, -10.0, 0.0, 10.0}, {0.1, 0.2, 0.35, 0.39, 0.4});
        ASSERT_EQ(SolveSplineSlopes(rows.data(), 5, 0.0), 1);
        f.points = rows.data();
        f.pointCount = 5;
        f.saturatedWaterContent = 0.4;
        f.compressibility = 1e-4;
    }
    // The tail written out: linear in ln|p| from 0.1 at -1000 to 0 at the maximum suction.
    static double Tail(double p) { return 0.1 * (1 - std::log(-p / 1000) / std::log(kMaximum / 1000)); }

    std::vector<SolverRow> rows;
    WaterContentFunctionView<SolverRow> f;
};

TEST_F(WaterContentCurveTest, ValueInsideAboveAndBelowTheData) {
    EXPECT_NEAR(Theta(f, -100), 0.2, 1e-15);
    EXPECT_NEAR(Theta(f, -50), EvaluateFunctionCurve(rows.data(), 5, -50, CurveEvaluationKind::Spline, 0, 0), 1e-15);
    double endSlope = EvaluateFunctionSlope(rows.data(), 5, 10.0);
    ASSERT_GT(endSlope, 0.0);
    EXPECT_NEAR(Theta(f, 40), 0.4 + endSlope * 30, 1e-15);
    EXPECT_NEAR(Theta(f, -1000), 0.1, 1e-15);
    EXPECT_NEAR(Theta(f, -std::sqrt(1000 * kMaximum)), 0.05, 1e-12);  // half way in ln|p|
    EXPECT_NEAR(Theta(f, -5000), Tail(-5000), 1e-15);
    EXPECT_NEAR(Theta(f, -kMaximum), 0.0, 1e-15);
    EXPECT_EQ(Theta(f, -10 * kMaximum), 0.0);  // limited at 0 beyond the maximum suction
}

TEST_F(WaterContentCurveTest, NearZeroPressureUsesTheCurveEvenOutsideIt) {
    // Points that stop below zero: |p| < 1e-10 still reads the curve, which is held at its end value.
    auto suctionOnly = MakeRows<SolverRow>({-1000.0, -100.0, -10.0}, {0.1, 0.2, 0.35});
    ASSERT_EQ(SolveSplineSlopes(suctionOnly.data(), 3, 0.0), 1);
    f.points = suctionOnly.data();
    f.pointCount = 3;
    EXPECT_NEAR(Theta(f, 1e-11), 0.35, 1e-15);
    EXPECT_NEAR(Slope(f, 1e-11, 1e-11, 1), EvaluateFunctionSlope(suctionOnly.data(), 3, -10.0), 1e-15);
}

struct SlopeCase {
    const char* rule;
    double p1, p2;
    int choice;
};

TEST_F(WaterContentCurveTest, SlopeCasesOfTwoPressures) {
    const double s0 = EvaluateFunctionSlope(rows.data(), 5, -1000.0);
    const double sEnd = EvaluateFunctionSlope(rows.data(), 5, 10.0);
    auto curve = [&](double p) { return EvaluateFunctionCurve(rows.data(), 5, p, CurveEvaluationKind::Spline, 0, 0); };
    auto tailSlope = [&](double p, double thetaMean) {
        return 0.5 * (std::fabs((0.1 - thetaMean) / (p + 1000)) + std::fabs(thetaMean / (kMaximum - p)));
    };
    struct Expected {
        SlopeCase c;
        double slope;
    };
    const std::vector<Expected> cases{
        {{"equal pressures in the data", -50, -50, 1}, EvaluateFunctionSlope(rows.data(), 5, -50.0)},
        {{"equal pressures below the data", -5000, -5000, 1}, tailSlope(-5000, Tail(-5000))},
        {{"chord in the data", -50, -20, 3}, (curve(-20) - curve(-50)) / 30},
        {{"rising chord below the data", -5000, -3000, 1}, std::fabs(Tail(-3000) - Tail(-5000)) / 2000},
        {{"falling pressures below the data", -3000, -5000, 1}, tailSlope(-3000, 0.5 * (Tail(-3000) + Tail(-5000)))},
        {{"both above the data", 20, 40, 1}, sEnd},
        {{"p2 below the first point", -500, -2000, 1},
         std::fabs(std::max(0.0, 0.1 - s0 * 1000) - curve(-500)) / 1500},
        {{"p1 below the first point", -2000, -500, 1},
         std::fabs(curve(-500) - std::max(0.0, 0.1 - s0 * 1000)) / 1500},
        {{"p1 above the last point", 30, 5, 1}, std::fabs(curve(5) - (0.4 + sEnd * 20)) / 25},
        {{"p2 above the last point", 5, 30, 1}, std::fabs(0.4 + sEnd * 20 - curve(5)) / 25},
        {{"falling chord in the data", -20, -50, 3}, (curve(-50) - curve(-20)) / -30},
    };
    for (const auto& e : cases) EXPECT_NEAR(Slope(f, e.c.p1, e.c.p2, e.c.choice), e.slope, 1e-15) << e.c.rule;
}

TEST_F(WaterContentCurveTest, TailSlopeAtTheFirstPointIsTheOneSidedDerivative) {
    // p exactly at the first point: the chord from the first point has no length; its limit, the tail's
    // derivative 0.1 / (1000 ln(1000)), takes its place.
    double expected = 0.5 * (0.1 / (1000 * std::log(kMaximum / 1000)) + 0.1 / (kMaximum + 1000));
    EXPECT_NEAR(Slope(f, -1000, -1000, 1), expected, 1e-15);
    EXPECT_NEAR(Slope(f, -1000 - 1e-3, -1000 - 1e-3, 1), expected, 1e-8);  // and is continuous there
    // A tail below the maximum suction: chord slopes of held zeros give the least slope.
    EXPECT_EQ(Slope(f, -3 * kMaximum, -2 * kMaximum, 1), 1e-15);
}

TEST_F(WaterContentCurveTest, SlopeIsNeverBelowTheLeastSlopeOrNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Slope(f, nan, nan, 1), 1e-15);
    auto falling = MakeRows<SolverRow>({-100.0, -10.0, 0.0}, {0.4, 0.3, 0.2});  // a decreasing curve
    ASSERT_EQ(SolveSplineSlopes(falling.data(), 3, 0.0), 1);
    f.points = falling.data();
    f.pointCount = 3;
    EXPECT_EQ(Slope(f, -50, -20, 1), 1e-15);
}

TEST_F(WaterContentCurveTest, FunctionWithoutPointsIsRefusedAndNeverEvaluatesALogOfZero) {
    InstallSolveStrings();
    f.pointCount = 0;
    EXPECT_EQ(CheckWaterContentFunction(f), 0);
    EXPECT_EQ(sink->Texts(),
              std::vector<std::string>{"Error in Vol. Water Content Function.\nVerify data file with PELLORA DEFINE."});
    EXPECT_EQ(Theta(f, -50), 0.0);
    EXPECT_EQ(Slope(f, -50, -40, 1), 1e-15);
    // A closed-form function needs no points; a curve with points passes.
    sink->Clear();
    EXPECT_EQ(CheckWaterContentFunction(ClosedForm()), 1);
    f.pointCount = 5;
    EXPECT_EQ(CheckWaterContentFunction(f), 1);
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(WaterContentCurveTest, FirstPointWithoutATailSpanHoldsItsValue) {
    // A first point at zero pressure or beyond the maximum suction leaves no log-suction span.
    for (double first : {0.0, -kMaximum, -2 * kMaximum}) {
        auto held = MakeRows<SolverRow>({first, first + 10}, {0.3, 0.4});
        f.points = held.data();
        f.pointCount = 2;
        EXPECT_EQ(Theta(f, first - 5), 0.3) << first;
        EXPECT_TRUE(std::isfinite(Slope(f, first - 5, first - 5, 1))) << first;
    }
}

}  // namespace
