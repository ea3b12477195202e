/*
 * Evaluates the closed-form water-content curve and its slope for suctions given as positive
 * numbers. The RealValue wrappers unwrap to the same double arithmetic, so both sets of callers
 * get identical results.
 */
#include "curves/FredlundXing.h"

#include <cmath>
#include <numbers>

double FredlundXingRelativeContent(double psi, double a, double n, double m, double maximumSuction,
                                   double residualSuction) {
    // Falls from 1 at zero suction to 0 at maximumSuction, where the two logarithms are equal.
    double correction = 1.0 - std::log(1.0 + psi / residualSuction) / std::log(1.0 + maximumSuction / residualSuction);
    // With e inside the logarithm, zero suction gives ln(e) = 1 and hence a relative content of 1.
    double logTerm = std::log(std::numbers::e + std::pow(psi / a, n));
    double relative = correction * std::pow(1.0 / logTerm, m);
    // The correction factor turns negative beyond the maximum suction; a water content cannot.
    return relative < 0.0 ? 0.0 : relative;
}

double EvaluateFredlundXingSlope(double saturated, double a, double n, double m, double psi, double residualSuction,
                                 double maximumSuction) {
    if (psi > maximumSuction) return 0.0;
    double logRange = std::log(1.0 + maximumSuction / residualSuction);
    double correction = 1.0 - std::log(1.0 + psi / residualSuction) / logRange;
    double q = std::pow(psi / a, n);
    double logTerm = std::log(std::numbers::e + q);
    double fromCorrection = -saturated / ((residualSuction + psi) * logRange * std::pow(logTerm, m));
    // Chain rule through logTerm; psi must be above 0 because it divides here, and
    // EvaluateWaterContentSlopeWith handles psi <= 0 itself.
    double fromShape = -saturated * correction * m * n * q / (psi * (std::numbers::e + q) * std::pow(logTerm, m + 1.0));
    // For positive parameters both terms are zero or negative, so they add up without cancelling.
    return std::fabs(fromCorrection + fromShape);
}

RealValue EvaluateFredlundXing(const RealValue& psi, const RealValue& a, const RealValue& n, const RealValue& m,
                               const RealValue& maximumSuction, const RealValue& residualSuction) {
    return FredlundXingRelativeContent(psi.value, a.value, n.value, m.value, maximumSuction.value,
                                       residualSuction.value);
}

RealValue GetMaximumSuction(int engineeringUnit) {
    return engineeringUnit == kMetresEngineeringUnit ? kMetricMaximumSuction : kImperialMaximumSuction;
}

RealValue GetResidualSuction(int engineeringUnit) {
    // Code 1 gives 0.003 x 1e6 = 3000, other codes 62655.
    return ResidualSuctionFor(GetMaximumSuction(engineeringUnit).value);
}
