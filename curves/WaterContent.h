#pragma once
// The solver's volumetric water content theta(p) of one water-content function and its slope
// m_w = d theta / d p, the storage coefficient of the water equation. A function is either the closed-form
// Fredlund-Xing equation or its points as a curve, extended beyond the data: above the last point along the
// end slope, below the first point falling linearly in ln|p| to 0 at the maximum suction.
//
// The store passes the function as a WaterContentFunctionView (points in ascending pressure with their
// fitted slopes) and the model's maximum suction; the residual suction is 0.003 of it.

#include <cmath>

#include "curves/FredlundXing.h"
#include "curves/SolverCurves.h"

enum class WaterContentCurveFit : int { Points = 0, FredlundXing = 1 };

template <CurveRow P>
struct WaterContentFunctionView {
    const P* points = nullptr;  // x = pore-water pressure ascending, y = theta, slope fitted
    int pointCount = 0;
    double saturatedWaterContent = 0.0;  // theta_s, the water content at p = 0
    double compressibility = 0.0;        // m_v, d theta / d p for p >= 0
    int curveFit = 0;                    // WaterContentCurveFit; 1 = closed form, any other = the points
    double fredlundXingA = 0.0;
    double fredlundXingN = 0.0;
    double fredlundXingM = 0.0;
    double slopeSwitchSuction = 0.0;  // psi_s; its magnitude is used
};

// The smallest storage coefficient handed to the water equation.
inline constexpr double kMinimumWaterContentSlope = 1e-15;

// Which of two pressures of a point a water content is taken at (p1 the earlier, p2 the later).
enum class WaterContentChoice : int { First = 1, Second = 2, Mean = 3 };

// The pressure a choice selects: p1, p2 or their mean; any other value p1.
inline double ChooseEvaluationPressure(double p1, double p2, WaterContentChoice choice) {
    if (choice == WaterContentChoice::Second) return p2;
    if (choice == WaterContentChoice::Mean) return 0.5 * (p1 + p2);
    return p1;
}

// ln(psiMax) - ln|x0|, the log-suction span of the tail below the first point; not above 0 when the
// first point leaves no such span (at zero pressure, or at or beyond the maximum suction).
inline double WaterContentTailSpan(double firstPressure, double maximumSuction) {
    if (firstPressure == 0.0) return 0.0;
    return std::log(maximumSuction) - std::log(std::fabs(firstPressure));
}

// The water content below the first point: from y0 at x0 falling linearly in ln|p| to 0 at the maximum
// suction, and 0 beyond it. Without a span to fall over, the first value is held.
inline double WaterContentTail(double firstPressure, double firstContent, double p, double maximumSuction) {
    double span = WaterContentTailSpan(firstPressure, maximumSuction);
    if (!(span > 0.0)) return firstContent;
    double theta = firstContent - firstContent * std::fabs(std::log(std::fabs(p)) - std::log(std::fabs(firstPressure))) / span;
    return theta < 0.0 ? 0.0 : theta;
}

// Refuses, with 1174 "Error in Vol. Water Content Function.\nVerify data file with PELLORA DEFINE.", a
// function given by its points that has none: its tail would take the logarithm of 0. 1 when usable.
template <CurveRow P>
int CheckWaterContentFunction(const WaterContentFunctionView<P>& function, OwnerId owner = 0) {
    if (function.curveFit != static_cast<int>(WaterContentCurveFit::FredlundXing) &&
        (function.pointCount < 1 || !function.points)) {
        ShowStringMessage(owner, 1174);
        return 0;
    }
    return 1;
}

// theta at the chosen pressure, written to `theta`. Always 1.
template <CurveRow P>
int EvaluateWaterContent(const WaterContentFunctionView<P>& function, double maximumSuction, double p1,
                         double p2, WaterContentChoice choice, double& theta) {
    double p = ChooseEvaluationPressure(p1, p2, choice);
    if (function.curveFit == static_cast<int>(WaterContentCurveFit::FredlundXing)) {
        if (p < 0.0) {
            theta = function.saturatedWaterContent *
                    FredlundXingRelativeContent(-p, function.fredlundXingA, function.fredlundXingN,
                                                function.fredlundXingM, maximumSuction, ResidualSuctionFor(maximumSuction));
        } else {
            theta = function.saturatedWaterContent + std::fabs(p) * function.compressibility;
        }
        return 1;
    }
    const P* points = function.points;
    const int n = function.pointCount;
    if (!points || n < 1) {  // refused where the function is prepared; never evaluated
        theta = 0.0;
        return 1;
    }
    double first = points[0].x;
    double last = points[n - 1].x;
    if (std::fabs(p) < 1e-10 || (first <= p && p <= last)) {
        theta = EvaluateFunctionCurve(points, n, p, CurveEvaluationKind::Spline, 0.0, 0.0);
    } else if (p > last) {
        theta = static_cast<double>(points[n - 1].y) + EvaluateFunctionSlope(points, n, last) * (p - last);
    } else {
        theta = WaterContentTail(first, points[0].y, p, maximumSuction);
    }
    return 1;
}

// The tail slope T at p (at or below the first point) for the mean water content thetaMean: the mean of
// the chord from the first point and of thetaMean over the distance to the maximum suction. At the first
// point itself the chord is replaced by the tail's one-sided derivative there.
inline double WaterContentTailSlope(double firstPressure, double firstContent, double p, double thetaMean,
                                    double maximumSuction) {
    double chord;
    if (p == firstPressure) {
        double span = WaterContentTailSpan(firstPressure, maximumSuction);
        chord = span > 0.0 ? std::fabs(firstContent / (std::fabs(firstPressure) * span)) : 0.0;
    } else {
        chord = std::fabs((firstContent - thetaMean) / (p - firstPressure));
    }
    return 0.5 * (chord + std::fabs(thetaMean / (maximumSuction - p)));
}

// m_w at the chosen pressure (from p1 and p2 of the same point), written to `slope`; at least 1e-15 and
// never a NaN. Always 1. `thetaAt(q)` gives theta at q, for a caller that already holds the contents.
template <CurveRow P, class ThetaAt>
int EvaluateWaterContentSlopeWith(const WaterContentFunctionView<P>& function, double maximumSuction,
                                  double p1, double p2, WaterContentChoice choice, ThetaAt thetaAt,
                                  double& slope) {
    double p = ChooseEvaluationPressure(p1, p2, choice);
    double result = 0.0;
    if (function.curveFit == static_cast<int>(WaterContentCurveFit::FredlundXing)) {
        double psi = -p;
        double switchSuction = std::fabs(function.slopeSwitchSuction);
        double residual = ResidualSuctionFor(maximumSuction);
        auto analytic = [&](double suction) {
            return EvaluateFredlundXingSlope(function.saturatedWaterContent, function.fredlundXingA,
                                             function.fredlundXingN, function.fredlundXingM, suction, residual,
                                             maximumSuction);
        };
        double mv = function.compressibility;
        if (psi <= 0.0) {
            result = mv;
        } else if (psi > switchSuction) {
            result = analytic(psi);
        } else {
            // Log-linear from m_v at zero suction to the analytic slope at the switch suction.
            result = std::exp(std::log(mv) + (std::log(analytic(switchSuction)) - std::log(mv)) * psi / switchSuction);
        }
    } else if (function.points && function.pointCount >= 1) {
        const P* points = function.points;
        const int n = function.pointCount;
        double theta1 = thetaAt(p1), theta2 = thetaAt(p2);
        double thetaMean = 0.5 * (theta1 + theta2);
        double delta = p2 - p1;
        double first = points[0].x, last = points[n - 1].x;
        double firstContent = points[0].y, lastContent = points[n - 1].y;
        auto tailSlope = [&] { return WaterContentTailSlope(first, firstContent, p, thetaMean, maximumSuction); };
        auto inData = [&](double q) { return first <= q && q <= last; };
        if (std::fabs(p) < 1e-10) {
            result = EvaluateFunctionSlope(points, n, p);
        } else if (std::fabs(delta) < 0.01 * std::fabs(p)) {
            result = p > first ? EvaluateFunctionSlope(points, n, p) : tailSlope();
        } else if (inData(p1) && inData(p2)) {
            result = (theta2 - theta1) / delta;
        } else if (p1 <= first && p2 <= first) {
            result = delta >= 0.01 ? std::fabs(theta2 - theta1) / delta : tailSlope();
        } else if (p1 >= last && p2 >= last) {
            result = EvaluateFunctionSlope(points, n, last);
        } else {
            // One pressure beyond an end: continue the curve linearly from that end, not below 0.
            double startSlope = EvaluateFunctionSlope(points, n, first);
            double endSlope = EvaluateFunctionSlope(points, n, last);
            auto belowFirst = [&](double q) { return std::max(0.0, firstContent - startSlope * (first - q)); };
            auto aboveLast = [&](double q) { return std::max(0.0, lastContent + endSlope * (q - last)); };
            if (p2 < first && first <= p1) theta2 = belowFirst(p2);
            else if (p1 < first && first <= p2) theta1 = belowFirst(p1);
            else if (p2 <= last && last < p1) theta1 = aboveLast(p1);
            else if (p1 <= last && last < p2) theta2 = aboveLast(p2);
            result = std::fabs(theta2 - theta1) / std::fabs(delta);
        }
    }
    slope = (std::isnan(result) || result < kMinimumWaterContentSlope) ? kMinimumWaterContentSlope : result;
    return 1;
}

// m_w as above, with theta evaluated afresh.
template <CurveRow P>
int EvaluateWaterContentSlope(const WaterContentFunctionView<P>& function, double maximumSuction, double p1,
                              double p2, WaterContentChoice choice, double& slope) {
    auto thetaAt = [&](double p) {
        double theta = 0.0;
        EvaluateWaterContent(function, maximumSuction, p, p, WaterContentChoice::First, theta);
        return theta;
    };
    return EvaluateWaterContentSlopeWith(function, maximumSuction, p1, p2, choice, thetaAt, slope);
}
