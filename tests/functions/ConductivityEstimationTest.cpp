// Conductivity estimates from water-content curves: the output pressures, the methods' results and the
// input the estimate refuses.

#include <algorithm>
#include <cmath>
#include <vector>

#include "functions/ConductivityEstimation.h"
#include "functions/EstimationMessages.h"
#include "functions/EstimationPressures.h"
#include "functions/EstimationTestSupport.h"

using namespace pellora::test;

namespace {

// Water content of a van Genuchten soil (theta_r = 0) at a suction.
double VanGenuchtenContent(double suction, double thetaS, double alpha, double n) {
    double m = 1.0 - 1.0 / n;
    return thetaS / std::pow(1.0 + std::pow(alpha * suction, n), m);
}

// Mualem's relative conductivity of the same soil (van Genuchten 1980, eq. 8).
double MualemRelativeConductivity(double suction, double alpha, double n) {
    double m = 1.0 - 1.0 / n;
    double a = 1.0 + std::pow(alpha * suction, n);
    double inner = 1.0 - std::pow(alpha * suction, n - 1.0) * std::pow(a, -m);
    return inner * inner / std::pow(a, m / 2.0);
}

// Points of that soil at suctions 10^-3 ... 10^5, ten to a decade, listed from wet to dry.
std::vector<CurvePoint> VanGenuchtenPoints(double thetaS, double alpha, double n) {
    std::vector<CurvePoint> points;
    for (int k = -30; k <= 50; ++k) {
        double suction = std::pow(10.0, k / 10.0);
        points.push_back({static_cast<float>(-suction),
                          static_cast<float>(VanGenuchtenContent(suction, thetaS, alpha, n)), 0.0f});
    }
    return points;
}

ConductivityEstimateInput Input(std::vector<CurvePoint>& output, const std::vector<CurvePoint>& waterContent,
                                ConductivityEstimationMethod method) {
    ConductivityEstimateInput in;
    in.saturatedConductivity = 1e-5f;
    in.minimumPressure = -1000.0f;
    in.maximumPressure = 0.0f;
    in.pointCount = static_cast<int>(output.size());
    in.output = output.data();
    in.waterContent = waterContent.data();
    in.waterContentCount = static_cast<int>(waterContent.size());
    in.waterContentLogSuction = true;
    in.method = method;
    return in;
}

}  // namespace

TEST_F(EstimationTest, OutputPressuresHalfAtEqualRatiosAndHalfEvenlySpaced) {
    // -1000 ... -0.01 at the ratio 10^(-5/9), and -944.44 ... -1.111 in steps of 943.33 / 9.
    std::vector<double> expected = {-1000,     -278.256,   -77.4264, -21.5443, -5.99484, -1.66810, -0.464159,
                                    -0.129155, -0.0359381, -0.01,    -944.444, -839.630, -734.815, -630.000,
                                    -525.185,  -420.370,   -315.556, -210.741, -105.926, -1.11111};
    std::sort(expected.begin(), expected.end());
    std::vector<float> pressures(20);
    ASSERT_EQ(MakeEstimationPressures(-1000.0f, 0.0f, 20, pressures.data(), 0), 1);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(pressures[i], expected[i], 1e-4 * std::fabs(expected[i])) << "pressure " << i;
    EXPECT_TRUE(TakeShown().empty());
}

TEST_F(EstimationTest, OutputPressuresStayDistinctWhereTheTwoHalvesMeet) {
    // The even half ends a hundredth of its step below 0: with a minimum of -9 that is -0.01, where the
    // other half ends too; with -1 it lies above the maximum's -0.01, with -19 below it.
    const struct {
        float minimum, last;
    } cases[] = {{-9.0f, -0.01f}, {-1.0f, -1.0f / 900.0f}, {-19.0f, -0.01f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minimum);
        std::vector<float> pressures(20);
        ASSERT_EQ(MakeEstimationPressures(c.minimum, 0.0f, 20, pressures.data(), 0), 1);
        EXPECT_FLOAT_EQ(pressures.front(), c.minimum);
        EXPECT_FLOAT_EQ(pressures.back(), c.last);
        for (std::size_t i = 1; i < pressures.size(); ++i) EXPECT_LT(pressures[i - 1], pressures[i]) << i;
    }
}

TEST_F(EstimationTest, ConductivityEstimateRefusesUnusableInput) {
    auto vg = VanGenuchtenPoints(0.4, 0.1, 2.0);
    const std::vector<CurvePoint> flat = {{-100.0f, 0.3f, 0.0f}, {-1.0f, 0.3f, 0.0f}, {-0.1f, 0.3f, 0.0f}};
    const std::vector<CurvePoint> single = {{-1.0f, 0.3f, 0.0f}};
    struct Case {
        const char* what;
        int points;
        float minimum, maximum, ks;
        const std::vector<CurvePoint>* curve;
        int message;
    } cases[] = {
        {"odd count", 7, -1000, 0, 1e-5f, &vg, kOddOutputPointsMessage},
        {"two points", 2, -1000, 0, 1e-5f, &vg, kTooFewEstimatePointsMessage},
        {"minimum 0", 20, 0, 10, 1e-5f, &vg, kMinimumPressureMessage},
        {"maximum = minimum", 20, -10, -10, 1e-5f, &vg, kMaximumNotAboveMinimumMessage},
        {"range above -0.01", 20, -0.005f, 0, 1e-5f, &vg, kMaximumNotAboveMinimumMessage},
        {"Ks 0", 20, -1000, 0, 0.0f, &vg, kNotAPositiveNumberMessage},
        {"equal end contents", 20, -1000, 0, 1e-5f, &flat, kInvalidWaterContentCurveMessage},
        {"one water-content point", 20, -1000, 0, 1e-5f, &single, kInvalidWaterContentCurveMessage},
    };
    const ConductivityEstimationMethod methods[] = {ConductivityEstimationMethod::FredlundXing,
                                                    ConductivityEstimationMethod::GreenCorey,
                                                    ConductivityEstimationMethod::VanGenuchten};
    for (const Case& c : cases) {
        for (ConductivityEstimationMethod method : methods) {
            SCOPED_TRACE(testing::Message() << c.what << ", method " << static_cast<int>(method));
            std::vector<CurvePoint> output(static_cast<std::size_t>(std::max(c.points, 0)));
            ConductivityEstimateInput in = Input(output, *c.curve, method);
            in.minimumPressure = c.minimum;
            in.maximumPressure = c.maximum;
            in.saturatedConductivity = c.ks;
            in.waterContentLogSuction = false;
            EXPECT_EQ(EstimateConductivityFunction(in), 0);
            ExpectOnlyMessage(c.message);
        }
    }
}

TEST_F(EstimationTest, EstimatedConductivityEndsAtKsAndNeverFallsWithPressure) {
    struct Case {
        ConductivityEstimationMethod method;
        bool waterContentLogSuction;
        bool outputLogSuction;
        bool reversed;  // the water-content points listed from dry to wet
    } cases[] = {
        {ConductivityEstimationMethod::FredlundXing, true, false, false},
        {ConductivityEstimationMethod::FredlundXing, false, true, true},
        {ConductivityEstimationMethod::GreenCorey, true, false, true},
        {ConductivityEstimationMethod::GreenCorey, false, false, false},
        {ConductivityEstimationMethod::VanGenuchten, true, true, false},
        {ConductivityEstimationMethod::VanGenuchten, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " log suction "
                                        << c.waterContentLogSuction << c.outputLogSuction);
        // On pressures a coarse soil whose curve the spline follows closely over 0 ... -1000.
        std::vector<CurvePoint> curve = VanGenuchtenPoints(0.4, 0.5, 1.6);
        if (!c.waterContentLogSuction) {
            curve.clear();
            for (int k = 0; k <= 100; ++k) {
                double suction = 10.0 * k;
                curve.push_back({static_cast<float>(-suction),
                                 static_cast<float>(VanGenuchtenContent(suction, 0.4, 0.05, 1.6)), 0.0f});
            }
        }
        if (c.reversed) std::reverse(curve.begin(), curve.end());
        std::vector<CurvePoint> output(30);
        ConductivityEstimateInput in = Input(output, curve, c.method);
        in.waterContentLogSuction = c.waterContentLogSuction;
        in.outputLogSuction = c.outputLogSuction;
        ASSERT_EQ(EstimateConductivityFunction(in), 1);
        EXPECT_TRUE(TakeShown().empty());
        ExpectFiniteAscending(c.outputLogSuction ? std::vector<CurvePoint>(output.rbegin(), output.rend())
                                                 : output);
        EXPECT_FLOAT_EQ(output.back().y, 1e-5f);
        EXPECT_FLOAT_EQ(output.back().x, c.outputLogSuction ? -2.0f : -0.01f);
        EXPECT_FLOAT_EQ(output.front().x, c.outputLogSuction ? 3.0f : -1000.0f);
        for (std::size_t i = 1; i < output.size(); ++i) EXPECT_LE(output[i - 1].y, output[i].y) << i;
        EXPECT_LT(output.front().y, 1e-6f) << "a dry soil conducts far less than a saturated one";
    }
}

TEST_F(EstimationTest, SteepCurvesGiveEveryDryRowAPositiveConductivityBelowTheWetterOnes) {
    // Soils that drain within a decade of suction: far below it the conductivity underflows a float.
    struct Case {
        ConductivityEstimationMethod method;
        double alpha, n;
        bool waterContentLogSuction;
    } cases[] = {
        {ConductivityEstimationMethod::FredlundXing, 0.5, 10.0, true},
        {ConductivityEstimationMethod::GreenCorey, 0.5, 10.0, true},
        {ConductivityEstimationMethod::VanGenuchten, 0.5, 10.0, true},
        {ConductivityEstimationMethod::VanGenuchten, 0.5, 10.0, false},
        {ConductivityEstimationMethod::FredlundXing, 1.0, 6.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " alpha " << c.alpha
                                        << " n " << c.n << " log suction " << c.waterContentLogSuction);
        std::vector<CurvePoint> curve = VanGenuchtenPoints(0.4, c.alpha, c.n);
        std::vector<CurvePoint> output(20);
        ConductivityEstimateInput in = Input(output, curve, c.method);
        in.waterContentLogSuction = c.waterContentLogSuction;
        ASSERT_EQ(EstimateConductivityFunction(in), 1);
        for (std::size_t i = 0; i < output.size(); ++i) {
            EXPECT_GT(output[i].y, 0.0f) << "row " << i;
            EXPECT_TRUE(std::isfinite(std::log10(output[i].y))) << "row " << i;
            EXPECT_LE(output[i].y, 1e-5f) << "row " << i;
            if (i > 0) {
                EXPECT_LE(output[i - 1].y, output[i].y) << "row " << i;
            }
        }
        EXPECT_FLOAT_EQ(output.back().y, 1e-5f);
    }
}

TEST_F(EstimationTest, VanGenuchtenEstimateOfAVanGenuchtenSoilFollowsMualemsClosedForm) {
    // The estimate takes m from the curve's slope where it holds half its water, by van Genuchten's
    // approximation, and alpha from the suction there, which its search finds within 1 % of the water
    // content: for n = 2 that makes m 0.499 instead of 0.5 and alpha about 1 % off. Every row but the
    // wettest is Ks times Mualem's relative conductivity of the estimated soil, so log10 K stays within
    // 0.02 of Mualem's (0.018 and 0.008 here) down to a suction of 1000, over which K falls by up to
    // eight orders of magnitude; the wettest row, a hundredth below saturation, has Ks. For n = 1.5
    // Mualem's conductivity there is only 0.81 Ks: scaling the rows to Ks at that row would lift the
    // whole function by a quarter.
    const struct { double alpha, n, tolerance; } soils[] = {{0.1, 2.0, 0.02}, {1.0, 1.5, 0.02}};
    for (const auto& soil : soils) {
        SCOPED_TRACE(testing::Message() << "alpha " << soil.alpha << " n " << soil.n);
        std::vector<CurvePoint> curve = VanGenuchtenPoints(0.4, soil.alpha, soil.n);
        std::vector<CurvePoint> output(40);
        ConductivityEstimateInput in = Input(output, curve, ConductivityEstimationMethod::VanGenuchten);
        ASSERT_EQ(EstimateConductivityFunction(in), 1);
        double worst = 0.0;
        for (std::size_t i = 0; i + 1 < output.size(); ++i) {
            const CurvePoint& p = output[i];
            double expected = std::log10(1e-5 * MualemRelativeConductivity(-p.x, soil.alpha, soil.n));
            worst = std::max(worst, std::fabs(std::log10(p.y) - expected));
        }
        EXPECT_LT(worst, soil.tolerance);
        EXPECT_FLOAT_EQ(output.back().y, 1e-5f);
    }
}

TEST_F(EstimationTest, GreenCoreyEstimateOfAVanGenuchtenSoilFollowsItsIntegral) {
    // Green and Corey sum (theta - x) / psi(x)^2 over the water contents x below theta. For a van Genuchten
    // soil with n = 2 (theta_r = 0) 1/psi^2 = alpha^2 S^2 / (1 - S^2), S the relative water content, and
    // the integral is F(S) = S atanh(S) + ln(1 - S^2) / 2 - S^2 / 2, so K / Ks = F(S) / F(S at -0.01).
    // With 49 classes of water content, and K held at Ks above the wettest class (S = 0.99), log10 K keeps
    // within 0.25 of it down to S = 0.1 (a suction of 100, K a ten-thousandth of Ks).
    const double alpha = 0.1;
    auto relative = [alpha](double suction) {
        return 1.0 / std::sqrt(1.0 + alpha * suction * alpha * suction);
    };
    auto integral = [](double s) { return s * std::atanh(s) + 0.5 * std::log(1.0 - s * s) - 0.5 * s * s; };
    std::vector<CurvePoint> curve = VanGenuchtenPoints(0.4, alpha, 2.0);
    std::vector<CurvePoint> output(40);
    ConductivityEstimateInput in = Input(output, curve, ConductivityEstimationMethod::GreenCorey);
    in.minimumPressure = -100.0f;
    ASSERT_EQ(EstimateConductivityFunction(in), 1);
    for (const CurvePoint& p : output) {
        double expected = std::log10(1e-5 * integral(relative(-p.x)) / integral(relative(0.01)));
        EXPECT_NEAR(std::log10(p.y), expected, 0.25) << "pressure " << p.x;
    }
}

TEST_F(EstimationTest, VanGenuchtenSearchForTheHalfWayWaterContentEnds) {
    // A curve that gets wetter with suction sends the search to its dry end, where the water content
    // stays a quarter above the half way: the search gives up after its limit of halvings.
    const std::vector<CurvePoint> curve = {{-100.0f, 0.4f, 0.0f}, {-10.0f, 0.3f, 0.0f}, {-0.1f, 0.1f, 0.0f}};
    std::vector<CurvePoint> output(20);
    ConductivityEstimateInput in = Input(output, curve, ConductivityEstimationMethod::VanGenuchten);
    in.waterContentLogSuction = false;
    EXPECT_EQ(EstimateConductivityFunction(in), 0);
    ExpectOnlyMessage(kHalfContentNotFoundMessage);
}
