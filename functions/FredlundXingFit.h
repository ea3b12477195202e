#pragma once
// Fitting a, n and m of the Fredlund and Xing (1994) water-content function to measured points: the sum
// of squared differences between the measured relative water contents and the function is minimised by
// a quasi-Newton method with a symmetric rank-one update of an inverse-Hessian estimate, a line search
// that halves its step, and restarts of the estimate.

#include <vector>

#include "framework/RealValue.h"

// One measured point: a suction above zero and its volumetric water content.
struct FredlundXingPoint {
    float suction;
    float waterContent;
};

// The derivatives of the relative water content with respect to a, n and m, each with the sign of minus
// the derivative and including the correction factor.
double FredlundXingPartialA(double psi, double a, double n, double m, double maximumSuction,
                            double residualSuction);
double FredlundXingPartialN(double psi, double a, double n, double m, double maximumSuction,
                            double residualSuction);
double FredlundXingPartialM(double psi, double a, double n, double m, double maximumSuction,
                            double residualSuction);

// Start values of a fit whose given start is unusable (a value of zero, or a not above zero).
inline constexpr double kFredlundXingStartA = 10.0;
inline constexpr double kFredlundXingStartN = 2.0;
inline constexpr double kFredlundXingStartM = 2.0;
inline constexpr int kFredlundXingIterationLimit = 500;
inline constexpr int kFredlundXingLineSearchTries = 20;

// The relative points of one fit and the suction constants of its unit.
struct FredlundXingData {
    std::vector<double> suction;   // X
    std::vector<double> relative;  // Y: water content / theta_s
    double maximumSuction;
    double residualSuction;
};

// Sum of the squared residuals at (a, n, m).
double FredlundXingSumOfSquares(const FredlundXingData& data, const double p[3]);

// A line search from p along s: the step factor starts at 1 and halves on each of at most 20 tries until
// the sum of squares falls below `sse` (a trial whose a, n or m is not above zero is halved again, down to a
// step of 1e-10, and then abandoned). `trial` and `trialSse` receive the point the search ends on: the first
// reduction, or the last trial when none reduced the sum (p itself when that trial was abandoned).
// Returns the number of tries used; 20 without a reduction.
int SearchFredlundXingStep(const FredlundXingData& data, const double p[3], const double s[3], double sse,
                           double trial[3], double& trialSse);

// What a fit did, for callers that want to know.
struct FredlundXingFitReport {
    int iterations = 0;
    double sumOfSquares = 0.0;
};

// The fit itself. Starts from a, n, m (all three replaced by 10, 2, 2 when one is not above zero). 1 when it
// converged (the gradient's components sum to at most 1e-4 in magnitude, or the sum of squares is at most
// 1e-4, at a, n and m all above zero), with the fitted values in the out parameters; 0 after 500 iterations,
// with the start values it began from.
int FitFredlundXing(double saturated, const FredlundXingPoint* points, int count, const RealValue& a,
                    const RealValue& n, const RealValue& m, const RealValue& maximumSuction,
                    const RealValue& residualSuction, RealValue& fittedA, RealValue& fittedN,
                    RealValue& fittedM, FredlundXingFitReport* report = nullptr);

// The editor's entry: fits with the suction constants of the model's engineering unit and copies the
// three results back into a, n and m. 1 when the fit converged, 0 when it did not (the editor then shows
// 61291 and the start values).
int FitFredlundXingToPoints(double saturated, const FredlundXingPoint* points, int count, int engineeringUnit,
                            RealValue& a, RealValue& n, RealValue& m);
