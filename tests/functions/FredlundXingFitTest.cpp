// Fitting a, n and m of the Fredlund-Xing water-content function to points.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curves/FredlundXing.h"
#include "functions/FredlundXingFit.h"

namespace {

constexpr double kMaximumSuction = 1e6;  // metres
constexpr double kResidualSuction = 3000.0;
constexpr int kMetres = 1;

// Points on the function itself at suctions 1 to 10 000, `perDecade` of them evenly spaced in each decade
// of suction.
std::vector<FredlundXingPoint> PointsOf(double saturated, double a, double n, double m, int perDecade = 3) {
    std::vector<FredlundXingPoint> points;
    for (int k = 0; k <= 4 * perDecade; ++k) {
        double psi = std::pow(10.0, static_cast<double>(k) / perDecade);
        double theta =
            saturated * FredlundXingRelativeContent(psi, a, n, m, kMaximumSuction, kResidualSuction);
        points.push_back({static_cast<float>(psi), static_cast<float>(theta)});
    }
    return points;
}

FredlundXingData DataOf(const std::vector<FredlundXingPoint>& points, double saturated) {
    FredlundXingData data{{}, {}, kMaximumSuction, kResidualSuction};
    for (const FredlundXingPoint& p : points) {
        data.suction.push_back(p.suction);
        data.relative.push_back(p.waterContent / saturated);
    }
    return data;
}

}  // namespace

TEST(FredlundXingFitTest, PartialDerivativesAreMinusTheSlopesOfTheFunction) {
    struct Case {
        double psi, a, n, m;
    };
    const Case cases[] = {
        {1.0, 10.0, 2.0, 1.0}, {50.0, 20.0, 1.5, 1.0}, {5000.0, 100.0, 3.0, 0.5}, {0.5, 2.0, 0.8, 2.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.psi);
        auto theta = [&](double a, double n, double m) {
            return FredlundXingRelativeContent(c.psi, a, n, m, kMaximumSuction, kResidualSuction);
        };
        const double h = 1e-6;
        double dA = (theta(c.a * (1 + h), c.n, c.m) - theta(c.a * (1 - h), c.n, c.m)) / (2 * h * c.a);
        double dN = (theta(c.a, c.n * (1 + h), c.m) - theta(c.a, c.n * (1 - h), c.m)) / (2 * h * c.n);
        double dM = (theta(c.a, c.n, c.m * (1 + h)) - theta(c.a, c.n, c.m * (1 - h))) / (2 * h * c.m);
        EXPECT_NEAR(FredlundXingPartialA(c.psi, c.a, c.n, c.m, kMaximumSuction, kResidualSuction), -dA,
                    1e-6 * std::fabs(dA) + 1e-12);
        EXPECT_NEAR(FredlundXingPartialN(c.psi, c.a, c.n, c.m, kMaximumSuction, kResidualSuction), -dN,
                    1e-6 * std::fabs(dN) + 1e-12);
        EXPECT_NEAR(FredlundXingPartialM(c.psi, c.a, c.n, c.m, kMaximumSuction, kResidualSuction), -dM,
                    1e-6 * std::fabs(dM) + 1e-12);
    }
}

TEST(FredlundXingFitTest, UnusableStartValuesAreReplacedByTheDefaultStart) {
    struct Case {
        double a, n, m;
        double startA, startN, startM;
    };
    const Case cases[] = {
        {0.0, 2.0, 1.0, 10.0, 2.0, 2.0}, {5.0, 0.0, 1.0, 10.0, 2.0, 2.0},
        {5.0, 1.5, 0.0, 10.0, 2.0, 2.0}, {-3.0, 2.0, 1.0, 10.0, 2.0, 2.0},  // a below zero has no function
        {5.0, 1.5, 0.8, 5.0, 1.5, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.n << " " << c.m);
        RealValue a = c.a, n = c.n, m = c.m;
        // Without points the fit converges at once on its start.
        EXPECT_EQ(FitFredlundXingToPoints(0.4, nullptr, 0, kMetres, a, n, m), 1);
        EXPECT_EQ(a.value, c.startA);
        EXPECT_EQ(n.value, c.startN);
        EXPECT_EQ(m.value, c.startM);
    }
}

TEST(FredlundXingFitTest, PointsOfTheFunctionGiveBackItsParameters) {
    // The fit stops once the sum of squares is at most 1e-4: with a hundred points per decade that bound
    // leaves each parameter within 1 %.
    std::vector<FredlundXingPoint> points = PointsOf(0.4, 20.0, 1.5, 1.0, 100);
    RealValue a = 10.0, n = 2.0, m = 2.0, fa = 0.0, fn = 0.0, fm = 0.0;
    FredlundXingFitReport report;
    ASSERT_EQ(FitFredlundXing(0.4, points.data(), static_cast<int>(points.size()), a, n, m, kMaximumSuction,
                              kResidualSuction, fa, fn, fm, &report),
              1);
    EXPECT_LE(report.sumOfSquares, 1e-4);
    EXPECT_GT(report.iterations, 0);
    EXPECT_NEAR(fa.value, 20.0, 0.2);
    EXPECT_NEAR(fn.value, 1.5, 0.015);
    EXPECT_NEAR(fm.value, 1.0, 0.01);
}

TEST(FredlundXingFitTest, PointsThatAlreadyFitTakeNoIteration) {
    std::vector<FredlundXingPoint> points = PointsOf(0.4, 10.0, 2.0, 2.0);
    RealValue fa = 0.0, fn = 0.0, fm = 0.0;
    FredlundXingFitReport report;
    EXPECT_EQ(FitFredlundXing(0.4, points.data(), static_cast<int>(points.size()), 10.0, 2.0, 2.0,
                              kMaximumSuction, kResidualSuction, fa, fn, fm, &report),
              1);
    EXPECT_EQ(report.iterations, 0);
    EXPECT_EQ(fa.value, 10.0);
    EXPECT_EQ(fn.value, 2.0);
    EXPECT_EQ(fm.value, 2.0);
}

TEST(FredlundXingFitTest, LineSearchWithoutAReductionGivesUpAfterTwentyHalvings) {
    FredlundXingData data = DataOf(PointsOf(0.4, 20.0, 1.5, 1.0), 0.4);
    const double p[3] = {10.0, 2.0, 2.0};
    const double sse = FredlundXingSumOfSquares(data, p);
    // Uphill: a little along the gradient of the sum of squares.
    const double eps = 1e-4;
    double up[3];
    for (int i = 0; i < 3; ++i) {
        double q[3] = {p[0], p[1], p[2]};
        q[i] += eps;
        up[i] = (FredlundXingSumOfSquares(data, q) - sse) / eps * 0.01;
    }
    double trial[3];
    double trialSse = 0.0;
    EXPECT_EQ(SearchFredlundXingStep(data, p, up, sse, trial, trialSse), 20);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(trial[i], p[i] + std::ldexp(1.0, -19) * up[i]) << i;
    EXPECT_GT(trialSse, sse);
}

TEST(FredlundXingFitTest, ZeroGradientComponentLeavesItsParameterToTheUpdates) {
    // At a suction equal to a the slope with respect to n is exactly zero.
    const FredlundXingPoint point{10.0f, 0.2f};
    RealValue fa = 0.0, fn = 0.0, fm = 0.0;
    FredlundXingFitReport report;
    EXPECT_EQ(FitFredlundXing(0.4, &point, 1, 10.0, 2.0, 2.0, kMaximumSuction, kResidualSuction, fa, fn, fm,
                              &report),
              1);
    EXPECT_TRUE(std::isfinite(fa.value) && std::isfinite(fn.value) && std::isfinite(fm.value));
    EXPECT_GT(fa.value, 0.0);
    EXPECT_LE(report.sumOfSquares, 1e-4);
}

TEST(FredlundXingFitTest, AStartWhoseGradientIsNotANumberIsNoFit) {
    // n = 200: (psi / a)^n overflows at suctions of 100 and 1000, and the gradient there is inf x 0.
    const FredlundXingPoint points[] = {{10.0f, 0.35f}, {100.0f, 0.2f}, {1000.0f, 0.1f}};
    RealValue a = 1.0, n = 200.0, m = 1.0;
    RealValue fittedA = a, fittedN = n, fittedM = m;
    const int fitted = FitFredlundXing(0.4, points, 3, a, n, m, GetMaximumSuction(kMetres),
                                       GetResidualSuction(kMetres), fittedA, fittedN, fittedM);
    EXPECT_EQ(fitted, 0) << "the start was taken for a fit";
    EXPECT_EQ(fittedA.value, 1.0);
    EXPECT_EQ(fittedN.value, 200.0);
    EXPECT_EQ(fittedM.value, 1.0);
}

TEST(FredlundXingFitTest, ConvergenceIsReportedOnlyAtPositiveParameters) {
    // Once n or m crosses zero, (psi/a)^n or the power of m flattens the function, the gradient vanishes
    // and would pass for convergence on a curve that does not exist. Kept above zero, the fits reach the
    // bound on the sum of squares, also from a start below zero (a typed value, or one of an older fit),
    // which the default start replaces. Points of an n below zero follow no curve: that fit fails and gives
    // back the default start it began from.
    struct Case {
        double a, n, m;  // of the points, at suctions 1 to 100 000
        double startA, startN, startM;
        bool converges;
    };
    const Case cases[] = {
        {1000.0, 0.5, 0.3, 10.0, 2.0, 2.0, true},  {1e5, 2.0, 1.0, 10.0, 2.0, 2.0, true},
        {100.0, 2.0, 1.0, 100.0, -2.0, 1.0, true}, {100.0, 2.0, 1.0, 10.0, 2.0, -1.0, true},
        {10.0, -2.0, 2.0, 10.0, -2.0, 2.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.n << " " << c.m);
        std::vector<FredlundXingPoint> points;
        for (double psi = 1.0; psi <= 1e5; psi *= 10.0) {
            double theta =
                0.4 * FredlundXingRelativeContent(psi, c.a, c.n, c.m, kMaximumSuction, kResidualSuction);
            points.push_back({static_cast<float>(psi), static_cast<float>(theta)});
        }
        RealValue fa = 0.0, fn = 0.0, fm = 0.0;
        FredlundXingFitReport report;
        EXPECT_EQ(FitFredlundXing(0.4, points.data(), static_cast<int>(points.size()), c.startA, c.startN,
                                  c.startM, kMaximumSuction, kResidualSuction, fa, fn, fm, &report),
                  c.converges ? 1 : 0)
            << "a = " << fa.value << ", n = " << fn.value << ", m = " << fm.value;
        if (c.converges) {
            EXPECT_TRUE(RealValue::IsGreater(fa, 0.0) && RealValue::IsGreater(fn, 0.0) &&
                        RealValue::IsGreater(fm, 0.0))
                << "a = " << fa.value << ", n = " << fn.value << ", m = " << fm.value;
            EXPECT_LE(report.sumOfSquares, 1e-4);
        } else {
            EXPECT_EQ(fa.value, kFredlundXingStartA);
            EXPECT_EQ(fn.value, kFredlundXingStartN);
            EXPECT_EQ(fm.value, kFredlundXingStartM);
        }
    }
}

TEST(FredlundXingFitTest, FitThatDoesNotConvergeKeepsItsStartValues) {
    // Water contents that rise with suction: no a, n and m come near them.
    const FredlundXingPoint points[] = {{1.0f, 0.1f}, {10.0f, 0.2f}, {100.0f, 0.3f}, {1000.0f, 0.4f}};
    RealValue a = 5.0, n = 1.5, m = 0.8;
    EXPECT_EQ(FitFredlundXingToPoints(0.4, points, 4, kMetres, a, n, m), 0);
    EXPECT_EQ(a.value, 5.0);
    EXPECT_EQ(n.value, 1.5);
    EXPECT_EQ(m.value, 0.8);
}
