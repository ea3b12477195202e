// The Fredlund-Xing water-content function: values against an independent table, the closed derivative
// against central differences, the maximum suction, and the definition program's closed-form function
// object (evaluation, plot range, validity, text form).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curves/CFuncFredXing.h"
#include "curves/FredlundXing.h"

namespace {

// One row of the table: relative is the expected fraction of the saturated content, so it needs no
// saturated value.
struct FredlundXingCase {
    double psi, a, n, m, maximumSuction, relative;
};

// theta/theta_s computed with python3 (math module, double precision) from the closed formula
//   C = 1 - ln(1 + psi/psiR) / ln(1 + psiMax/psiR),  L = ln(e + (psi/a)^n),  theta/theta_s = C * (1/L)^m
// with psiR = 0.003 * psiMax, independently of this code.
const std::vector<FredlundXingCase> kReference{
    {10, 10, 2, 1, 1e6, 0.7610268774782272},
    {0.01, 10, 2, 1, 1e6, 0.9999990586095574},
    {1, 10, 2, 1, 1e6, 0.99628425848875},
    {100, 10, 2, 1, 1e6, 0.21467195849246462},
    {3000, 10, 2, 1, 1e6, 0.07720658414860458},
    {1e5, 10, 2, 1, 1e6, 0.021258606169155706},
    {999999, 10, 2, 1, 1e6, 7.4498525569037196e-09},
    {50, 20, 1.5, 0.8, 1e6, 0.5972618574449464},
    {500, 100, 4, 2.5, 1e6, 0.009241848310124125},
    {1000, 30, 0.5, 0.3, 1e6, 0.756631333224808},
    {200, 208.85, 2, 1, 2.0885e7, 0.7743489980751356},
    {62655, 100, 1.2, 0.9, 2.0885e7, 0.13980209678268757},
    {1e7, 500, 3, 1, 2.0885e7, 0.004245946488330406},
};

// Checks two entry points against the same rows. The tolerance scales with the expected value: at
// psi = 999999 it is about 7e-21, finer than one rounding step of 1 - ratio, so even reordering
// the arithmetic of the correction can fail that row.
TEST(FredlundXingTest, RelativeContentMatchesTheIndependentTable) {
    for (const auto& c : kReference) {
        double residual = ResidualSuctionFor(c.maximumSuction);
        EXPECT_NEAR(FredlundXingRelativeContent(c.psi, c.a, c.n, c.m, c.maximumSuction, residual), c.relative,
                    1e-12 * c.relative)
            << c.psi;
        EXPECT_NEAR(EvaluateFredlundXing(c.psi, c.a, c.n, c.m, c.maximumSuction, residual).value, c.relative,
                    1e-12 * c.relative);
    }
}

// The closed formula again, in extended precision, so that a central difference of it keeps its digits
// where the water content hardly changes (small suctions).
long double ExtendedContent(long double psi, long double a, long double n, long double m, long double maximum) {
    // Nothing is clamped here: beyond the maximum the correction turns negative, so callers must
    // keep psi at or below it.
    long double residual = 0.003L * maximum;
    long double correction = 1.0L - std::log(1.0L + psi / residual) / std::log(1.0L + maximum / residual);
    // With psi = a = 10, n = 2, m = 1 and a maximum of 1e6, the correction is 0.99943 and the
    // logarithm ln(e + 1) = 1.31326, which gives 0.76103, the first row of the table.
    return correction * std::pow(1.0L / std::log(std::exp(1.0L) + std::pow(psi / a, n)), m);
}

TEST(FredlundXingTest, AnalyticSlopeMatchesCentralDifferences) {
    const double saturated = 0.42;
    for (const auto& c : kReference) {
        // This skips just the row at 999999, whose step of about 100 would reach 1000099, above
        // its maximum of 1e6.
        if (c.psi >= 0.999 * c.maximumSuction) continue;  // a difference across the maximum sees the held 0
        // The step is a fixed fraction of psi, so it suits suctions from 0.01 to 1e7 alike.
        long double step = 1e-4L * c.psi;
        // The content at the larger suction is subtracted from that at the smaller one, so the
        // difference is positive where the content falls. The slope function is thus expected to
        // return the rate of decrease, and the tolerance below, a multiple of this difference,
        // stays positive.
        long double difference = saturated *
                                 (ExtendedContent(c.psi - step, c.a, c.n, c.m, c.maximumSuction) -
                                  ExtendedContent(c.psi + step, c.a, c.n, c.m, c.maximumSuction)) /
                                 (2 * step);
        double analytic = EvaluateFredlundXingSlope(saturated, c.a, c.n, c.m, c.psi, ResidualSuctionFor(c.maximumSuction),
                                                    c.maximumSuction);
        EXPECT_NEAR(analytic, static_cast<double>(difference), 1e-6 * static_cast<double>(difference)) << c.psi;
    }
}

TEST(FredlundXingTest, WaterContentReachesZeroAtTheMaximumSuctionAndStaysThere) {
    for (double maximum : {kMetricMaximumSuction, kImperialMaximumSuction}) {
        double residual = ResidualSuctionFor(maximum);
        // At the maximum itself both logarithms are equal and the correction vanishes, up to
        // rounding.
        EXPECT_NEAR(FredlundXingRelativeContent(maximum, 10, 2, 1, maximum, residual), 0.0, 1e-15);
        // Beyond the maximum the bare formula would go negative: at 1.5 times the maximum the
        // correction is about 1 - 6.217 / 5.812 = -0.07. The exact comparisons require content and
        // slope to be held at 0, starting just past the limit.
        for (double beyond : {1.0000001, 1.5, 10.0}) {
            EXPECT_EQ(FredlundXingRelativeContent(beyond * maximum, 10, 2, 1, maximum, residual), 0.0);
            EXPECT_EQ(EvaluateFredlundXingSlope(0.4, 10, 2, 1, beyond * maximum, residual, maximum), 0.0);
        }
    }
}

TEST(FredlundXingTest, BothProgramsUseTheSameSuctionConstants) {
    EXPECT_EQ(GetMaximumSuction(kMetresEngineeringUnit).value, 1e6);
    EXPECT_EQ(GetResidualSuction(kMetresEngineeringUnit).value, 3000.0);
    for (int unit : {2, 3, 4, 5}) {  // every other unit takes the imperial constants
        EXPECT_EQ(GetMaximumSuction(unit).value, 2.0885e7);
        // The residual is 0.003 times 2.0885e7, a product that may be rounded, hence a tolerance
        // instead of equality.
        EXPECT_NEAR(GetResidualSuction(unit).value, 62655.0, 1e-8);
    }
}

// The edited water-content function as the function editor would present it.
class FakeEditedFunction : public FredXingEditedFunction {
public:
    // The tests change these fields between calls on one function object and expect the next
    // result to follow, so the object must read them at each call and not keep copies from its
    // construction.
    double saturated = 0.4;
    double compressibility = 1e-5;
    bool logSuction = false;
    std::vector<double> xs;
    int unit = kMetresEngineeringUnit;

    double SaturatedValue() const override { return saturated; }
    double Compressibility() const override { return compressibility; }
    bool UsesLogSuction() const override { return logSuction; }
    int PointCount() const override { return static_cast<int>(xs.size()); }
    // The index is not checked; callers must stay below PointCount().
    double PointX(int index) const override { return xs[index]; }
    int EngineeringUnit() const override { return unit; }
};

class FredXingFunctionTest : public ::testing::Test {
protected:
    // Installing returns the function that was installed before. TearDown puts it back, as
    // otherwise a pointer to this fixture's member would remain after the fixture is destroyed.
    void SetUp() override { previous_ = InstallFredXingEditedFunction(&edited); }
    void TearDown() override { InstallFredXingEditedFunction(previous_); }
    FakeEditedFunction edited;

private:
    const FredXingEditedFunction* previous_ = nullptr;
};

TEST_F(FredXingFunctionTest, EvaluatesOnBothSidesOfZeroPressure) {
    CFuncFredXing function(10, 2, 1);
    // 0.4 x C(10) / ln(e + 1) = 0.30441 in metres.
    EXPECT_NEAR(function.Evaluate(-10).value, 0.3044107509912909, 1e-12);
    // Zero pressure belongs to the saturated side, so the value is the saturated content itself.
    EXPECT_NEAR(function.Evaluate(0).value, 0.4, 1e-15);
    // Under positive pressure the content grows linearly with the compressibility: 0.4 + 1e-5 * 50
    // = 0.4005.
    EXPECT_NEAR(function.Evaluate(50).value, 0.4 + 1e-5 * 50, 1e-15);
    EXPECT_NEAR(function.Evaluate(-1e6).value, 0.0, 1e-15);
    EXPECT_EQ(function.Evaluate(-5e6).value, 0.0);
    // With log suction x is log10 of the suction.
    edited.logSuction = true;
    // x = 1 stands for a suction of 10^1 = 10, so the result equals that at pressure -10 above.
    EXPECT_NEAR(function.Evaluate(1.0).value, 0.3044107509912909, 1e-12);
    // a = 0 (not above the tolerance) gives the saturated line on the suction side too.
    edited.logSuction = false;
    EXPECT_NEAR(CFuncFredXing(0, 2, 1).Evaluate(-100).value, 0.4 - 1e-5 * 100, 1e-15);
    // 1e-6 lies below the tolerance of 2^-16, about 1.5e-5, and is treated like a = 0.
    EXPECT_NEAR(CFuncFredXing(1e-6, 2, 1).Evaluate(-100).value, 0.4 - 1e-5 * 100, 1e-15);
    // Feet: the imperial constants.
    edited.unit = 4;
    double psi = 10, residual = 0.003 * 2.0885e7;
    // Since psi equals a, the power term is 1 for whatever n, which leaves ln(e + 1); m = 1 makes
    // it a plain division.
    double expected = 0.4 * (1 - std::log(1 + psi / residual) / std::log(1 + 2.0885e7 / residual)) / std::log(std::exp(1.0) + 1);
    EXPECT_NEAR(function.Evaluate(-10).value, expected, 1e-12);
}

TEST_F(FredXingFunctionTest, PlotRangeFollowsTheFivePercentPressureAndThePoints) {
    CFuncFredXing function(10, 2, 1);
    edited.logSuction = true;
    CurvePlotRange log = function.GetPlotRange();
    // On the log axis the range runs from 0.01 to 1e6, the maximum suction in metres, whatever the
    // points. Content falls with suction, so the top is the value at the left end.
    EXPECT_EQ(log.left, -2.0f);
    EXPECT_EQ(log.bottom, 0.0f);
    EXPECT_EQ(log.right, 6.0f);
    EXPECT_FLOAT_EQ(log.top, static_cast<float>(function.Evaluate(-2).value));

    edited.logSuction = false;
    // A single point does not set the left end: twice its pressure would be -40, yet the 5 %
    // pressure, near -1.3e4 for these parameters, is expected.
    edited.xs = {-20.0};
    CurvePlotRange one = function.GetPlotRange();
    double fivePercent = one.left;
    // Dividing by the saturated content gives the fraction; anything from 0.048 to 0.052 passes,
    // so the pressure need not be found exactly.
    EXPECT_NEAR(function.Evaluate(fivePercent).value / 0.4, 0.05, 2e-3);
    EXPECT_EQ(one.right, 0.0f);
    EXPECT_FLOAT_EQ(one.top, 0.4f);

    // Twice the lowest point would be eight times the 5 % pressure, so the latter limits the
    // range. The right end follows the highest point, 3, and the top is the content there, 0.4 +
    // 1e-5 * 3.
    edited.xs = {4.0 * fivePercent, -1.0, 0.0, 3.0};  // far points: the 5 % pressure is the nearer
    CurvePlotRange far = function.GetPlotRange();
    EXPECT_FLOAT_EQ(far.left, static_cast<float>(fivePercent));
    EXPECT_EQ(far.right, 3.0f);
    EXPECT_NEAR(far.top, 0.4 + 3e-5, 1e-6);

    // Twice 0.2 is 0.4 of the 5 % pressure, which is nearer to zero and therefore wins.
    edited.xs = {0.2 * fivePercent, -1.0};  // near points: twice the lowest point
    EXPECT_FLOAT_EQ(function.GetPlotRange().left, static_cast<float>(0.4 * fivePercent));
}

TEST_F(FredXingFunctionTest, ValidityNeedsPositiveParametersAndSaturation) {
    EXPECT_TRUE(CFuncFredXing(10, 2, 1).IsValid());
    EXPECT_FALSE(CFuncFredXing(1e-5, 2, 1).IsValid());  // not above 2^-16
    EXPECT_FALSE(CFuncFredXing(10, 0, 1).IsValid());
    EXPECT_FALSE(CFuncFredXing(10, 2, -1).IsValid());
    edited.compressibility = 0.0;
    EXPECT_FALSE(CFuncFredXing(10, 2, 1).IsValid());
    // Compressibility is restored first, so that the zero saturated content alone must make the
    // function invalid.
    edited.compressibility = 1e-5;
    edited.saturated = 0.0;
    EXPECT_FALSE(CFuncFredXing(10, 2, 1).IsValid());
}

TEST_F(FredXingFunctionTest, TextFormCloneAndLimits) {
    auto function = CreateFredXingFromText("1.5 2.0 0.8");
    ASSERT_TRUE(function);
    EXPECT_EQ(function->A().value, 1.5);
    EXPECT_EQ(function->N().value, 2.0);
    EXPECT_EQ(function->M().value, 0.8);
    EXPECT_EQ(function->GetModelId(), 1);
    EXPECT_EQ(function->FormatParameters(), "1.500000 2.000000 0.800000");
    // The copy comes back as the base type, so its text and model number are checked through the
    // base interface.
    std::unique_ptr<mvx::CFunc2D> copy = function->Clone();
    EXPECT_EQ(copy->FormatParameters(), "1.500000 2.000000 0.800000");
    EXPECT_EQ(copy->GetModelId(), 1);
    // 1e300 prints as 301 digits plus ".000000", and each further parameter adds a space and 8
    // characters, 326 in all. Text of this length must come out uncut.
    EXPECT_EQ(CreateFredXingFromText("1e300 1 1")->FormatParameters().size(), 301u + 7 + 2 * 9);

    // Covers too few numbers, no text, words, values that are not finite, and null. The cast gives
    // the list a single element type, which a bare nullptr would prevent.
    for (const char* bad : {"1.5 2.0", "", "a b c", "1 nan 2", "1 2 inf", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(CreateFredXingFromText(bad)) << (bad ? bad : "null");

    RealValue lowest, highest;
    // Both limits come back through the arguments: the lowest pressure is minus the maximum
    // suction, and the highest is zero. After the change of unit the same object must give the
    // imperial limit.
    function->GetPressureLimits(lowest, highest);
    EXPECT_EQ(lowest.value, -1e6);
    EXPECT_EQ(highest.value, 0.0);
    edited.unit = 4;
    function->GetPressureLimits(lowest, highest);
    EXPECT_EQ(lowest.value, -2.0885e7);
}

}  // namespace
