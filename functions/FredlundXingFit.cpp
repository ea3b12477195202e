#include "functions/FredlundXingFit.h"

#include <cmath>
#include <numbers>

#include "curves/FredlundXing.h"

namespace {

constexpr double kConvergenceBound = 1e-4;  // on the gradient's magnitudes and on the sum of squares
constexpr double kSmallestStep = 1e-10;     // while the step is halved to keep a, n and m above zero
constexpr double kRestartCosine = 1e-6;     // below it the rank-one update is not trusted

int Compare(double a, double b) {
    return CompareWithTolerance(a, b, kRealTolerance);
}

double Dot(const double u[3], const double v[3]) {
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

double SumOfMagnitudes(const double g[3]) {
    return std::fabs(g[0]) + std::fabs(g[1]) + std::fabs(g[2]);
}

// The ln(E) and E = e + (psi/a)^n of the function.
struct Shape {
    double ratio;  // psi / a
    double e;      // E
    double log;    // L = ln E
};
Shape ShapeAt(double psi, double a, double n) {
    double ratio = psi / a;
    double e = std::numbers::e + std::pow(ratio, n);
    return {ratio, e, std::log(e)};
}

double Correction(double psi, double maximumSuction, double residualSuction) {
    return 1.0 - std::log(1.0 + psi / residualSuction) / std::log(1.0 + maximumSuction / residualSuction);
}

// The gradient of the sum of squares: 2 x sum of residual x (minus the derivative of the function).
void Gradient(const FredlundXingData& data, const double p[3], double g[3]) {
    g[0] = g[1] = g[2] = 0.0;
    for (std::size_t i = 0; i < data.suction.size(); ++i) {
        double psi = data.suction[i];
        double r = data.relative[i] - FredlundXingRelativeContent(psi, p[0], p[1], p[2], data.maximumSuction,
                                                                  data.residualSuction);
        g[0] +=
            2.0 * r * FredlundXingPartialA(psi, p[0], p[1], p[2], data.maximumSuction, data.residualSuction);
        g[1] +=
            2.0 * r * FredlundXingPartialN(psi, p[0], p[1], p[2], data.maximumSuction, data.residualSuction);
        g[2] +=
            2.0 * r * FredlundXingPartialM(psi, p[0], p[1], p[2], data.maximumSuction, data.residualSuction);
    }
}

// The diagonal estimate that moves each parameter by half its value in the first step. A gradient
// component of zero (or one that gives no finite entry) leaves its parameter to the later updates.
void DiagonalEstimate(const double p[3], const double g[3], double h[3][3]) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) h[i][j] = 0.0;
        double entry = std::fabs(p[i] / (2.0 * g[i]));
        h[i][i] = std::isfinite(entry) ? entry : 0.0;
    }
}

// a, n and m below zero give no curve, and the line search keeps every trial above zero: from such a start
// it could never move.
bool UsableStart(double a, double n, double m) {
    return Compare(a, 0.0) > 0 && Compare(n, 0.0) > 0 && Compare(m, 0.0) > 0 && std::isfinite(n) &&
           std::isfinite(m);
}

}  // namespace

double FredlundXingPartialA(double psi, double a, double n, double m, double maximumSuction,
                            double residualSuction) {
    Shape s = ShapeAt(psi, a, n);
    return -Correction(psi, maximumSuction, residualSuction) * m * n * psi * std::pow(s.ratio, n - 1.0) *
           std::pow(1.0 / s.log, m + 1.0) / (a * a * s.e);
}

double FredlundXingPartialN(double psi, double a, double n, double m, double maximumSuction,
                            double residualSuction) {
    Shape s = ShapeAt(psi, a, n);
    return Correction(psi, maximumSuction, residualSuction) * m * std::pow(s.ratio, n) * std::log(s.ratio) *
           std::pow(1.0 / s.log, m + 1.0) / s.e;
}

double FredlundXingPartialM(double psi, double a, double n, double m, double maximumSuction,
                            double residualSuction) {
    Shape s = ShapeAt(psi, a, n);
    return Correction(psi, maximumSuction, residualSuction) * std::log(s.log) * std::pow(1.0 / s.log, m);
}

double FredlundXingSumOfSquares(const FredlundXingData& data, const double p[3]) {
    double sum = 0.0;
    for (std::size_t i = 0; i < data.suction.size(); ++i) {
        double r = data.relative[i] - FredlundXingRelativeContent(data.suction[i], p[0], p[1], p[2],
                                                                  data.maximumSuction, data.residualSuction);
        sum += r * r;
    }
    return sum;
}

int SearchFredlundXingStep(const FredlundXingData& data, const double p[3], const double s[3], double sse,
                           double trial[3], double& trialSse) {
    double step = 2.0;
    for (int tries = 1; tries <= kFredlundXingLineSearchTries; ++tries) {
        step /= 2.0;
        for (int i = 0; i < 3; ++i) trial[i] = p[i] + step * s[i];
        // a, n and m must stay above zero: past it (psi/a)^n flattens and the gradient vanishes on no curve.
        while (Compare(trial[0], 0.0) <= 0 || Compare(trial[1], 0.0) <= 0 || Compare(trial[2], 0.0) <= 0) {
            if (step < kSmallestStep) {
                // No step along s keeps a, n and m above zero: the search ends where it began.
                for (int i = 0; i < 3; ++i) trial[i] = p[i];
                trialSse = sse;
                return kFredlundXingLineSearchTries;
            }
            step /= 2.0;
            for (int i = 0; i < 3; ++i) trial[i] = p[i] + step * s[i];
        }
        trialSse = FredlundXingSumOfSquares(data, trial);
        if (Compare(trialSse, sse) < 0) return tries;
    }
    return kFredlundXingLineSearchTries;
}

int FitFredlundXing(double saturated, const FredlundXingPoint* points, int count, const RealValue& a,
                    const RealValue& n, const RealValue& m, const RealValue& maximumSuction,
                    const RealValue& residualSuction, RealValue& fittedA, RealValue& fittedN,
                    RealValue& fittedM, FredlundXingFitReport* report) {
    double start[3] = {a.value, n.value, m.value};
    if (!UsableStart(start[0], start[1], start[2])) {
        start[0] = kFredlundXingStartA;
        start[1] = kFredlundXingStartN;
        start[2] = kFredlundXingStartM;
    }
    FredlundXingData data{{}, {}, maximumSuction.value, residualSuction.value};
    for (int i = 0; points && i < count; ++i) {
        data.suction.push_back(points[i].suction);
        data.relative.push_back(points[i].waterContent / saturated);
    }
    double p[3] = {start[0], start[1], start[2]};
    double sse = FredlundXingSumOfSquares(data, p);
    double g[3];
    Gradient(data, p, g);
    double h[3][3];
    DiagonalEstimate(p, g, h);

    // A sum or gradient that is no number (a power overflowed) compares as small, yet is no fit; nor is a
    // flat gradient at an a, n or m that is not above zero, which gives no curve.
    auto converged = [&] {
        const double slope = SumOfMagnitudes(g);
        if (!std::isfinite(sse)) return false;
        if (Compare(p[0], 0.0) <= 0 || Compare(p[1], 0.0) <= 0 || Compare(p[2], 0.0) <= 0) return false;
        return (std::isfinite(slope) && Compare(slope, kConvergenceBound) <= 0) ||
               Compare(sse, kConvergenceBound) <= 0;
    };
    int iterations = 0;
    bool success = converged();
    while (!success) {
        ++iterations;
        double s[3];
        for (int i = 0; i < 3; ++i) s[i] = -(h[i][0] * g[0] + h[i][1] * g[1] + h[i][2] * g[2]);
        if (Compare(Dot(s, g), 0.0) > 0)
            for (double& v : s) v = -v;
        double trial[3];
        double trialSse = sse;
        int tries = SearchFredlundXingStep(data, p, s, sse, trial, trialSse);
        for (int i = 0; i < 3; ++i) p[i] = trial[i];
        sse = trialSse;

        double next[3];
        Gradient(data, p, next);
        double y[3], u[3];
        for (int i = 0; i < 3; ++i) y[i] = next[i] - g[i];
        for (int i = 0; i < 3; ++i) u[i] = s[i] - (h[i][0] * y[0] + h[i][1] * y[1] + h[i][2] * y[2]);
        double uy = Dot(u, y);
        double cosine = uy / (std::sqrt(Dot(u, u)) * std::sqrt(Dot(y, y)));
        if (Compare(cosine, kRestartCosine) < 0 || tries == kFredlundXingLineSearchTries) {
            DiagonalEstimate(p, next, h);
        } else {
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) h[i][j] += u[i] * u[j] / uy;
        }
        for (int i = 0; i < 3; ++i) g[i] = next[i];
        if (iterations == kFredlundXingIterationLimit) break;
        success = converged();
    }
    const double* result = success ? p : start;
    fittedA = result[0];
    fittedN = result[1];
    fittedM = result[2];
    if (report) {
        report->iterations = iterations;
        report->sumOfSquares = sse;
    }
    return success ? 1 : 0;
}

int FitFredlundXingToPoints(double saturated, const FredlundXingPoint* points, int count, int engineeringUnit,
                            RealValue& a, RealValue& n, RealValue& m) {
    RealValue fittedA = a, fittedN = n, fittedM = m;
    int result = FitFredlundXing(saturated, points, count, a, n, m, GetMaximumSuction(engineeringUnit),
                                 GetResidualSuction(engineeringUnit), fittedA, fittedN, fittedM);
    a = fittedA;
    n = fittedN;
    m = fittedM;
    return result;
}
