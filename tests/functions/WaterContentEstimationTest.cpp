// Water-content estimates from closed forms and grain-size curves, checked against hand calculations.

#include <cmath>
#include <vector>

#include "functions/EstimationMessages.h"
#include "functions/EstimationTestSupport.h"
#include "functions/WaterContentEstimation.h"

using namespace pellora::test;

namespace {

// A silty grain-size curve: diameter (mm) and percent passing.
const std::vector<CurvePoint> kSiltySand = {{0.001f, 2.0f, 0.0f},  {0.005f, 8.0f, 0.0f}, {0.02f, 25.0f, 0.0f},
                                            {0.075f, 55.0f, 0.0f}, {0.25f, 85.0f, 0.0f}, {1.0f, 98.0f, 0.0f},
                                            {2.0f, 100.0f, 0.0f}};

// Builds the baseline that the tests in this file start from and then alter field by field. The
// input keeps bare pointers, so `output` must stay alive and keep its size until the estimate has
// run. The size of that vector is also the number of rows asked for, so a test chooses its point
// count by sizing the vector.
WaterContentEstimateInput Input(std::vector<CurvePoint>& output, WaterContentEstimationMethod method) {
    WaterContentEstimateInput in;
    in.saturatedContent = 0.4f;
    in.minimumPressure = -100.0f;
    in.maximumPressure = 0.0f;
    in.pointCount = static_cast<int>(output.size());
    in.output = output.data();
    in.grainSize = kSiltySand.data();
    in.grainSizeCount = static_cast<int>(kSiltySand.size());
    // With a = 100 the driest pressure of -100 gives a ratio of exactly 1. Van Genuchten then
    // reduces to (1 + 1^2)^0.5 = sqrt(2) for n = 2 and m = 0.5, which keeps the hand calculation
    // short.
    in.a = 100.0f;
    in.n = 2.0f;
    in.m = 0.5f;
    in.method = method;
    return in;
}

}  // namespace

// The closed forms can be worked out by hand at one suction, so the value is compared at the first
// row and the range at both ends. The same van Genuchten value is expected with and without log
// suction, because the flag changes how the pressures are spaced and written but not the equation.
TEST_F(EstimationTest, ClosedFormWaterContentsMatchTheirEquations) {
    // At -100 (the driest output pressure): van Genuchten 0.004 + 0.396 / sqrt(2); Fredlund and Xing
    // without the correction factor 0.4 / ln(e + 1).
    const struct {
        WaterContentEstimationMethod method;
        // Fredlund and Xing is run with m = 1 so that the logarithm enters to the first power: 0.4
        // / ln(e + 1) = 0.4 / 1.313262 = 0.304585.
        float m;
        bool logSuction;
        double expected;
    } cases[] = {
        {WaterContentEstimationMethod::VanGenuchten, 0.5f, false, 0.284014},
        {WaterContentEstimationMethod::VanGenuchten, 0.5f, true, 0.284014},
        {WaterContentEstimationMethod::FredlundXing, 1.0f, false, 0.304585},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "method " << static_cast<int>(c.method) << " log " << c.logSuction);
        std::vector<CurvePoint> out(20);
        WaterContentEstimateInput in = Input(out, c.method);
        in.m = c.m;
        in.logSuction = c.logSuction;
        ASSERT_EQ(EstimateWaterContentFunction(in), 1);
        // Rows run from dry to wet. Under log suction x holds the base-10 logarithm of the
        // suction, so a pressure of -100 is written as 2.
        EXPECT_FLOAT_EQ(out[0].x, c.logSuction ? 2.0f : -100.0f);
        EXPECT_NEAR(out[0].y, c.expected, 1e-5);
        // The requested maximum of 0 has no logarithm. In both forms the last row stands at a
        // suction of 0.01 instead, written as -0.01 or as log10(0.01) = -2.
        EXPECT_FLOAT_EQ(out.back().x, c.logSuction ? -2.0f : -0.01f);
        EXPECT_TRUE(TakeShown().empty());
    }
}

// Both cases describe one suction in two units, so they must give one water content. A missing or
// doubled unit conversion would move the metre case away from the centimetre case.
TEST_F(EstimationTest, ModifiedKovacsForAPlasticSoilMatchesHandCalculation) {
    // theta_s 0.5 (e = 1), liquid limit 40 %: h_co = 404.2 * 40^1.45 = 85 032 cm, psi_r = 707 944 cm,
    // m = 3e-5; at 1000 cm Sa = 0.42779 and Sc = 0.19479, theta = 0.5 (Sc + Sa (1 - Sc)) = 0.269624. The
    // same suction in metres of water is 1000 / 10.207752.
    const struct {
        EngineeringUnit unit;
        // The value is checked in the driest row, so the minimum pressure is what sets the suction
        // under test. In metres it is about -97.965.
        float minimum;
    } cases[] = {{EngineeringUnit::Centimetres, -1000.0f}, {EngineeringUnit::Metres, -1000.0f / 10.207752f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        std::vector<CurvePoint> out(20);
        WaterContentEstimateInput in = Input(out, WaterContentEstimationMethod::ModifiedKovacs);
        in.saturatedContent = 0.5f;
        // The hand calculation takes its capillary height from the liquid limit and nothing from
        // the grain sizes, although the baseline still supplies a curve.
        in.liquidLimit = 40.0f;
        in.minimumPressure = c.minimum;
        in.unit = c.unit;
        ASSERT_EQ(EstimateWaterContentFunction(in), 1);
        EXPECT_NEAR(out[0].y, 0.269624, 2e-5);
        EXPECT_TRUE(TakeShown().empty());
    }
}

// No hand-calculated values exist for these cases, so the test checks what a drainage curve must
// satisfy: finite values above 0, at most the saturated 0.4, and no fall in water content from a
// drier row to the next wetter one.
TEST_F(EstimationTest, GrainSizeEstimatesDrainWithSuctionAndStayBelowSaturation) {
    const struct {
        WaterContentEstimationMethod method;
        bool logSuction;
        // Both 0 and a positive weight are run, since the weight must not upset the limits or the
        // order of the rows.
        float fitWeight;
    } cases[] = {
        {WaterContentEstimationMethod::AryaParis, false, 0.0f},
        {WaterContentEstimationMethod::AryaParis, true, 0.0f},
        {WaterContentEstimationMethod::AryaParis, false, 5.0f},
        {WaterContentEstimationMethod::ModifiedKovacs, false, 0.0f},
        {WaterContentEstimationMethod::ModifiedKovacs, true, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " log " << c.logSuction
                                        << " weight " << c.fitWeight);
        std::vector<CurvePoint> out(40);
        WaterContentEstimateInput in = Input(out, c.method);
        in.minimumPressure = -1000.0f;
        in.logSuction = c.logSuction;
        in.grainSizeFitWeight = c.fitWeight;
        ASSERT_EQ(EstimateWaterContentFunction(in), 1);
        EXPECT_TRUE(TakeShown().empty());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_TRUE(std::isfinite(out[i].y)) << i;
            EXPECT_GT(out[i].y, 0.0f) << i;
            EXPECT_LE(out[i].y, 0.4f) << i;
            // Equal neighbours are accepted because a curve may be flat over part of its range.
            // The comparison after the loop is therefore needed: a wholly constant curve would
            // pass every row check.
            if (i > 0) {
                EXPECT_LE(out[i - 1].y, out[i].y) << "row " << i;
            }
        }
        EXPECT_LT(out.front().y, out.back().y) << "the soil drains over 1000 m of suction";
    }
}

TEST_F(EstimationTest, ModifiedKovacsHoldsNoNegativeWaterContentBeyondTheLargestSuction) {
    // Down to -1e6 m of water (1.02e7 cm) the driest rows lie past 1e7 cm, where the adhesive part ends;
    // its correction factor would turn negative there, and with it the water content.
    const struct {
        // A limit of 0 leaves the estimate to the grain-size curve, while 30 takes the path for
        // plastic soils. The end of the adhesive part has to hold on both.
        float liquidLimit;
        bool logSuction;
    } cases[] = {{0.0f, false}, {0.0f, true}, {30.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "liquid limit " << c.liquidLimit << " log " << c.logSuction);
        std::vector<CurvePoint> out(20);
        WaterContentEstimateInput in = Input(out, WaterContentEstimationMethod::ModifiedKovacs);
        in.minimumPressure = -1e6f;
        in.liquidLimit = c.liquidLimit;
        in.logSuction = c.logSuction;
        ASSERT_EQ(EstimateWaterContentFunction(in), 1);
        EXPECT_TRUE(TakeShown().empty());
        for (std::size_t i = 0; i < out.size(); ++i) {
            // Zero is allowed here, unlike in the previous test, because the driest rows lie where
            // nothing of the adhesive part is left.
            EXPECT_GE(out[i].y, 0.0f) << i;
            EXPECT_LE(out[i].y, 0.4f) << i;
            if (i > 0) {
                EXPECT_LE(out[i - 1].y, out[i].y) << "row " << i;
            }
        }
    }
}

// Each row of the table spoils one input and leaves the others usable, so the message shows which
// check refused it. A refusal must return 0 and show that one message and no other.
TEST_F(EstimationTest, WaterContentEstimateRefusesUnusableInput) {
    const std::vector<CurvePoint> onePoint = {{0.1f, 50.0f, 0.0f}};
    // The percentage passing is the same at both sizes, so the curve has no slope. Both grain-size
    // methods have to refuse it.
    const std::vector<CurvePoint> uniform = {{0.1f, 50.0f, 0.0f}, {1.0f, 50.0f, 0.0f}};
    const std::vector<CurvePoint> coarse = {{0.1f, 0.0f, 0.0f}, {1.0f, 40.0f, 0.0f}};  // never 60 % passing
    // The percentages rise properly from 0 to 100, which leaves the diameter of 0 as the reason
    // for the refusal.
    const std::vector<CurvePoint> zeroSize = {{0.0f, 0.0f, 0.0f}, {1.0f, 100.0f, 0.0f}};
    const struct {
        const char* what;
        WaterContentEstimationMethod method;
        // The saturated content must lie strictly between 0 and 1, so both ends are tried. A
        // liquid limit of 0 is acceptable, but 0.3 looks like a fraction where a percentage is
        // expected.
        float thetaS, a, liquidLimit;
        // The two bad counts need separate messages: 7 is odd, while 2 is even and so fails for
        // being too small.
        int points;
        const std::vector<CurvePoint>* grain;
        int message;
    } cases[] = {
        {"theta_s 0", WaterContentEstimationMethod::VanGenuchten, 0.0f, 100, 0, 20, nullptr,
         kSaturatedContentRangeMessage},
        {"theta_s 1", WaterContentEstimationMethod::AryaParis, 1.0f, 100, 0, 20, nullptr,
         kSaturatedContentRangeMessage},
        {"a 0", WaterContentEstimationMethod::FredlundXing, 0.4f, 0, 0, 20, nullptr,
         kNotAPositiveNumberMessage},
        {"liquid limit 0.3", WaterContentEstimationMethod::ModifiedKovacs, 0.4f, 100, 0.3f, 20, nullptr,
         kLiquidLimitPercentMessage},
        {"odd count", WaterContentEstimationMethod::VanGenuchten, 0.4f, 100, 0, 7, nullptr,
         kOddOutputPointsMessage},
        {"two points", WaterContentEstimationMethod::VanGenuchten, 0.4f, 100, 0, 2, nullptr,
         kTooFewEstimatePointsMessage},
        {"one grain size", WaterContentEstimationMethod::AryaParis, 0.4f, 100, 0, 20, &onePoint,
         kGrainSizeCurveMessage},
        {"uniform sizes", WaterContentEstimationMethod::AryaParis, 0.4f, 100, 0, 20, &uniform,
         kGrainSizeCurveMessage},
        {"zero size", WaterContentEstimationMethod::AryaParis, 0.4f, 100, 0, 20, &zeroSize,
         kGrainSizeCurveMessage},
        {"no 60 % passing", WaterContentEstimationMethod::ModifiedKovacs, 0.4f, 100, 0, 20, &coarse,
         kGrainSizeCurveMessage},
        {"flat first segment", WaterContentEstimationMethod::ModifiedKovacs, 0.4f, 100, 0, 20, &uniform,
         kGrainSizeCurveMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CurvePoint> out(static_cast<std::size_t>(c.points));
        WaterContentEstimateInput in = Input(out, c.method);
        in.saturatedContent = c.thetaS;
        in.a = c.a;
        in.liquidLimit = c.liquidLimit;
        // A null pointer keeps the silty curve from the baseline, so those rows cannot fail
        // because of their grain sizes.
        if (c.grain) {
            in.grainSize = c.grain->data();
            in.grainSizeCount = static_cast<int>(c.grain->size());
        }
        EXPECT_EQ(EstimateWaterContentFunction(in), 0);
        ExpectOnlyMessage(c.message);
    }
    // A liquid limit typed as a percentage is taken.
    std::vector<CurvePoint> out(20);
    WaterContentEstimateInput in = Input(out, WaterContentEstimationMethod::ModifiedKovacs);
    in.liquidLimit = 30.0f;
    EXPECT_EQ(EstimateWaterContentFunction(in), 1);
    EXPECT_TRUE(TakeShown().empty());
}
