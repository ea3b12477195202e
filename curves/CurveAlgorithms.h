#pragma once
// The curve machinery shared by the definition program and the solver: slopes of a weighted cubic
// spline, a cubic smoothing spline, and evaluation of the cubic Hermite curve they define. Both programs
// run exactly these routines; the editor stores its rows in single precision, the solver in double, and
// all arithmetic is in double. What differs between the programs (message ids, end rules) comes in as
// parameters; the entry points each program calls are in EditorCurves.h and SolverCurves.h.
//
// A curve is an array of n rows with fields x, y and slope; x is strictly ascending where a routine says
// so. The routines hold no state, report their failures through the message box family and never throw.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <vector>

#include "framework/MessageBox.h"

// A curve row: x, y and slope of one floating-point type (the editor's CurvePoint holds floats, the
// solver's SolverCurvePoint doubles).
template <class P>
concept CurveRow = requires(P& p) {
    requires std::is_floating_point_v<decltype(p.x)>;
    requires std::same_as<decltype(p.x), decltype(p.y)>;
    requires std::same_as<decltype(p.x), decltype(p.slope)>;
};

// A row for callers without a record type of their own.
template <class Real>
struct CurveRowOf {
    Real x;
    Real y;
    Real slope;
};

// The string ids a program shows for the curve failures, and the owner of the boxes.
struct CurveMessages {
    int invalidCurve;   // abscissae not strictly ascending, a zero pivot, or values that are not numbers
    int outOfMemory;    // a work array cannot be allocated
    int tooFewPoints;   // smoothing asked of a single point
    int cannotSmooth;   // smoothing weight, abscissae or pivot unusable
    OwnerId owner = 0;
};

inline constexpr CurveMessages kEditorCurveMessages{1272, 1869, 1259, 1691};
inline constexpr CurveMessages kSolverCurveMessages{1173, 1138, 1081, 1121};

// The smallest smoothing weight and pivot magnitude the smoothing accepts.
inline constexpr double kSmoothingLimit = 1e-20;

enum class SlopeSolveResult { Solved, ZeroPivot, NoMemory };

// Whether every x and y of the rows is a finite number.
template <CurveRow P>
bool CurveValuesFinite(const P* points, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(static_cast<double>(points[i].x)) || !std::isfinite(static_cast<double>(points[i].y)))
            return false;
    return true;
}

// Sizes the work arrays to n zeros each; on failure releases them and shows the program's memory
// message (when messages are given).
inline bool AllocateCurveWork(const CurveMessages* messages, std::size_t n,
                              std::initializer_list<std::vector<double>*> arrays) {
    try {
        for (std::vector<double>* array : arrays) array->assign(n, 0.0);
        return true;
    } catch (const std::exception&) {
        for (std::vector<double>* array : arrays) {
            array->clear();
            array->shrink_to_fit();
        }
        if (messages) ShowStringMessage(messages->owner, messages->outOfMemory);
        return false;
    }
}

// Solves lower[j]*s[j-1] + diagonal*s[j] + upper[j]*s[j+1] = rhs[j] (j = 0 .. n-1) by the Thomas algorithm
// without pivoting and stores s in the slope fields. A zero diagonal, a pivot of exactly 0 or a solution
// that is not finite in the rows' precision is a ZeroPivot, and the slopes are left as they were.
template <CurveRow P>
SlopeSolveResult SolveSlopeRows(P* points, int n, const double* lower, double diagonal, const double* upper,
                                const double* rhs, const CurveMessages* messages) {
    using Real = decltype(points->slope);
    if (!points || n < 1 || !lower || !upper || !rhs || diagonal == 0.0) return SlopeSolveResult::ZeroPivot;
    std::vector<double> slope, gamma;
    if (!AllocateCurveWork(messages, static_cast<std::size_t>(n), {&slope, &gamma})) return SlopeSolveResult::NoMemory;
    double beta = diagonal;
    slope[0] = rhs[0] / beta;
    for (int j = 1; j < n; ++j) {
        gamma[j] = upper[j - 1] / beta;
        beta = diagonal - lower[j] * gamma[j];
        if (beta == 0.0) return SlopeSolveResult::ZeroPivot;
        slope[j] = (rhs[j] - lower[j] * slope[j - 1]) / beta;
    }
    for (int j = n - 2; j >= 0; --j) slope[j] -= gamma[j + 1] * slope[j + 1];
    for (int j = 0; j < n; ++j)
        if (!std::isfinite(static_cast<double>(static_cast<Real>(slope[j])))) return SlopeSolveResult::ZeroPivot;
    for (int j = 0; j < n; ++j) points[j].slope = static_cast<Real>(slope[j]);
    return SlopeSolveResult::Solved;
}

// ln(1 + s^2) without overflow for steep chords.
inline double LogOnePlusSquare(double s) {
    s = std::fabs(s);
    if (s > 1e150) return 2.0 * std::log(s);
    return std::log1p(s * s);
}

// Slopes of the weighted cubic spline through the rows (x strictly ascending). Each segment has the
// weight 1/(1 + s^2)^e, s its chord slope in range-scaled units (plain units when the x or y range is 0);
// the spline minimises the sum of weight x integral of the squared second derivative, with natural ends.
// e = 0 gives the natural cubic spline; a larger e gathers the bending in the steep segments. A single
// row is a constant curve (slope 0).
template <CurveRow P>
int SolveWeightedSplineSlopes(P* points, int n, double exponent, const CurveMessages& messages) {
    if (!points || n < 1 || !CurveValuesFinite(points, n)) {
        ShowStringMessage(messages.owner, messages.invalidCurve);
        return 0;
    }
    if (n == 1) {
        points[0].slope = 0;
        return 1;
    }
    for (int i = 0; i + 1 < n; ++i) {
        if (!(static_cast<double>(points[i + 1].x) - static_cast<double>(points[i].x) > 0.0)) {
            ShowStringMessage(messages.owner, messages.invalidCurve);
            return 0;
        }
    }
    std::vector<double> lower, upper, rhs;
    if (!AllocateCurveWork(&messages, static_cast<std::size_t>(n), {&lower, &upper, &rhs})) return 0;

    auto x = [points](int i) { return static_cast<double>(points[i].x); };
    auto y = [points](int i) { return static_cast<double>(points[i].y); };
    upper[0] = 1.0;
    rhs[0] = 3.0 * (y(1) - y(0)) / (x(1) - x(0));
    lower[n - 1] = 1.0;
    rhs[n - 1] = 3.0 * (y(n - 1) - y(n - 2)) / (x(n - 1) - x(n - 2));

    double minX = x(0), maxX = x(0), minY = y(0), maxY = y(0);
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, x(i));
        maxX = std::max(maxX, x(i));
        minY = std::min(minY, y(i));
        maxY = std::max(maxY, y(i));
    }
    double rangeX = maxX - minX;
    double rangeY = maxY - minY;
    bool scaled = rangeX != 0.0 && rangeY != 0.0;
    auto weightSlope = [&](int i) {  // chord slope of segment i .. i+1 as it enters the weights
        double dy = y(i + 1) - y(i);
        double dx = x(i + 1) - x(i);
        return scaled ? (dy / rangeY) / (dx / rangeX) : dy / dx;
    };

    for (int i = 1; i + 1 < n; ++i) {
        double hL = x(i) - x(i - 1);
        double hR = x(i + 1) - x(i);
        double dL = (y(i) - y(i - 1)) / hL;
        double dR = (y(i + 1) - y(i)) / hR;
        // lambda = wL*hR / (wR*hL + wL*hR), with wR/wL = ((1 + sL^2)/(1 + sR^2))^e taken through logarithms
        // so that steep chords cannot overflow the weights.
        double ratio = std::exp(exponent * (LogOnePlusSquare(weightSlope(i - 1)) - LogOnePlusSquare(weightSlope(i))));
        double lambda = 1.0 / (1.0 + (hL / hR) * ratio);
        lower[i] = lambda;
        upper[i] = 1.0 - lambda;
        rhs[i] = 3.0 * (lambda * dL + (1.0 - lambda) * dR);
    }

    SlopeSolveResult result = SolveSlopeRows(points, n, lower.data(), 2.0, upper.data(), rhs.data(), &messages);
    if (result == SlopeSolveResult::Solved) return 1;
    if (result == SlopeSolveResult::ZeroPivot) ShowStringMessage(messages.owner, messages.invalidCurve);
    return 0;
}

// Replaces the y values by those of the cubic smoothing spline that minimises
// sum (y[i] - g(u[i]))^2 + (1/w) * integral g''(u)^2 du over the abscissae scaled to u in [0, 100]
// (Reinsch 1967). The slope fields then hold 0 at the ends and g'' (with respect to u) at the interior
// rows; the slopes proper are computed afterwards. Two or three rows are not smoothed (slopes set to 0).
// The x values are kept. On failure the rows keep their values.
template <CurveRow P>
int SmoothCurveRows(P* points, int n, double weight, const CurveMessages& messages) {
    using Real = decltype(points->y);
    if (!points || n < 2) {
        ShowStringMessage(messages.owner, messages.tooFewPoints);
        return 0;
    }
    if (n <= 3) {
        for (int i = 0; i < n; ++i) points[i].slope = 0;
        return 1;
    }
    if (!(weight > kSmoothingLimit) || !CurveValuesFinite(points, n)) {
        ShowStringMessage(messages.owner, messages.cannotSmooth);
        return 0;
    }
    const int m = n - 2;
    std::vector<double> u, h, lowerQ, middleQ, upperQ, rhs, gamma, smoothed;
    std::vector<double> band[5];  // columns k-2 .. k+2 of row k
    if (!AllocateCurveWork(&messages, static_cast<std::size_t>(n),
                           {&u, &h, &lowerQ, &middleQ, &upperQ, &rhs, &gamma, &smoothed, &band[0], &band[1],
                            &band[2], &band[3], &band[4]}))
        return 0;

    double minX = points[0].x, maxX = points[0].x;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, static_cast<double>(points[i].x));
        maxX = std::max(maxX, static_cast<double>(points[i].x));
    }
    double range = maxX - minX;
    if (range == 0.0) range = 1.0;
    for (int i = 0; i < n; ++i) u[i] = 100.0 * (static_cast<double>(points[i].x) - minX) / range;
    for (int i = 0; i + 1 < n; ++i) {
        h[i] = u[i + 1] - u[i];
        if (!(h[i] > 0.0)) {
            ShowStringMessage(messages.owner, messages.cannotSmooth);
            return 0;
        }
    }

    // Column k of Q (interior point k + 1) holds the second-difference coefficients in rows k .. k + 2.
    auto y = [points](int i) { return static_cast<double>(points[i].y); };
    for (int k = 0; k < m; ++k) {
        lowerQ[k] = 1.0 / h[k];
        middleQ[k] = -1.0 / h[k] - 1.0 / h[k + 1];
        upperQ[k] = 1.0 / h[k + 1];
        rhs[k] = lowerQ[k] * y(k) + middleQ[k] * y(k + 1) + upperQ[k] * y(k + 2);
    }
    // A = T + Q'Q / w, symmetric with five bands.
    const double inverse = 1.0 / weight;
    for (int k = 0; k < m; ++k) {
        band[2][k] = (h[k] + h[k + 1]) / 3.0 +
                     inverse * (lowerQ[k] * lowerQ[k] + middleQ[k] * middleQ[k] + upperQ[k] * upperQ[k]);
        if (k + 1 < m) {
            double next = h[k + 1] / 6.0 + inverse * (middleQ[k] * lowerQ[k + 1] + upperQ[k] * middleQ[k + 1]);
            band[3][k] = next;
            band[1][k + 1] = next;
        }
        if (k + 2 < m) {
            double far = inverse * upperQ[k] * lowerQ[k + 2];
            band[4][k] = far;
            band[0][k + 2] = far;
        }
    }
    // Gaussian elimination without pivoting over the bands; every pivot, the last one too, must be usable.
    for (int k = 0; k < m; ++k) {
        double pivot = band[2][k];
        if (!(std::fabs(pivot) >= kSmoothingLimit)) {
            ShowStringMessage(messages.owner, messages.cannotSmooth);
            return 0;
        }
        for (int row = k + 1; row <= k + 2 && row < m; ++row) {
            int offset = row - k;  // column k sits at band 2 - offset of that row
            double factor = band[2 - offset][row] / pivot;
            for (int j = 0; j <= 2 && k + j < m; ++j) band[2 + j - offset][row] -= factor * band[2 + j][k];
            rhs[row] -= factor * rhs[k];
        }
    }
    for (int k = m - 1; k >= 0; --k) {
        double sum = rhs[k];
        if (k + 1 < m) sum -= band[3][k] * gamma[k + 1];
        if (k + 2 < m) sum -= band[4][k] * gamma[k + 2];
        gamma[k] = sum / band[2][k];
    }
    for (int i = 0; i < n; ++i) {
        double qGamma = 0.0;
        if (i < m) qGamma += lowerQ[i] * gamma[i];
        if (i >= 1 && i - 1 < m) qGamma += middleQ[i - 1] * gamma[i - 1];
        if (i >= 2 && i - 2 < m) qGamma += upperQ[i - 2] * gamma[i - 2];
        smoothed[i] = y(i) - inverse * qGamma;
        if (!std::isfinite(static_cast<double>(static_cast<Real>(smoothed[i]))) ||
            (i >= 1 && i - 1 < m && !std::isfinite(static_cast<double>(static_cast<Real>(gamma[i - 1]))))) {
            ShowStringMessage(messages.owner, messages.cannotSmooth);
            return 0;
        }
    }
    for (int i = 0; i < n; ++i) {
        points[i].y = static_cast<Real>(smoothed[i]);
        points[i].slope = (i == 0 || i == n - 1) ? Real(0) : static_cast<Real>(gamma[i - 1]);
    }
    return 1;
}

// The segment k (0 .. n-2) with x[k] <= xc < x[k+1]; xc at or above the last abscissa uses the last
// segment. n >= 2.
template <CurveRow P>
int FindCurveSegment(const P* points, int n, double xc) {
    // Evaluations come in runs on the same few curves near the same abscissa: the last segment found
    // on each of the two curves seen last is tried first.
    struct Hint {
        const P* points = nullptr;
        int n = 0, k = 0;
    };
    thread_local Hint hints[2];
    for (const Hint& h : hints)
        if (h.points == points && h.n == n && static_cast<double>(points[h.k].x) <= xc &&
            xc < static_cast<double>(points[h.k + 1].x))
            return h.k;
    const P* found = std::upper_bound(points, points + n, xc,
                                      [](double value, const P& row) { return value < static_cast<double>(row.x); });
    const int k = std::clamp(static_cast<int>(found - points) - 1, 0, n - 2);
    hints[1] = hints[0];
    hints[0] = {points, n, k};
    return k;
}

// The cubic Hermite value on segment k at xc (or its derivative); a segment of no length gives its end.
template <CurveRow P>
double HermiteSegmentValue(const P* points, int k, double xc) {
    double x0 = points[k].x, x1 = points[k + 1].x;
    double y0 = points[k].y, y1 = points[k + 1].y;
    double s0 = points[k].slope, s1 = points[k + 1].slope;
    double h = x1 - x0;
    if (!(h > 0.0)) return y1;
    double t = (xc - x0) / h;
    double u = 1.0 - t;
    return y0 * (1.0 + 2.0 * t) * u * u + s0 * h * t * u * u + y1 * t * t * (3.0 - 2.0 * t) + s1 * h * t * t * (t - 1.0);
}

template <CurveRow P>
double HermiteSegmentSlope(const P* points, int k, double xc) {
    double x0 = points[k].x, x1 = points[k + 1].x;
    double y0 = points[k].y, y1 = points[k + 1].y;
    double s0 = points[k].slope, s1 = points[k + 1].slope;
    double h = x1 - x0;
    if (!(h > 0.0)) return s1;
    double t = (xc - x0) / h;
    return y0 * 6.0 * t * (t - 1.0) / h + s0 * (1.0 - t) * (1.0 - 3.0 * t) + y1 * 6.0 * t * (1.0 - t) / h +
           s1 * t * (3.0 * t - 2.0);
}

// x limited to the curve's abscissa range.
template <CurveRow P>
double ClampToCurve(const P* points, int n, double x) {
    double first = points[0].x, last = points[n - 1].x;
    if (x < first) return first;
    if (x > last) return last;
    return x;
}

// Derivative of the Hermite curve; outside the data, the derivative at the nearer end. One row: 0.
template <CurveRow P>
double HermiteCurveSlope(const P* points, int n, double x) {
    if (!points || n < 2) return 0.0;
    if (std::isnan(x)) return x;
    double xc = ClampToCurve(points, n, x);
    return HermiteSegmentSlope(points, FindCurveSegment(points, n, xc), xc);
}

// Value of the Hermite curve at x. Outside the data the curve continues along a straight line: below the
// first row growing by leftRate per unit towards smaller x, above the last by rightRate per unit; a NaN
// rate stands for the curve's own slope at that end. One row, or two rows with equal y, give that y
// everywhere. No rows give 0.
template <CurveRow P>
double HermiteCurveValue(const P* points, int n, double x, double leftRate, double rightRate) {
    if (!points || n < 1) return 0.0;
    if (n == 1 || (n == 2 && points[0].y == points[1].y)) return points[0].y;
    if (std::isnan(x)) return x;
    double xc = ClampToCurve(points, n, x);
    double value = HermiteSegmentValue(points, FindCurveSegment(points, n, xc), xc);
    double first = points[0].x, last = points[n - 1].x;
    if (x < first) {
        if (std::isnan(leftRate)) {
            double slope = HermiteCurveSlope(points, n, first);
            if (slope != 0.0) value += slope * (x - first);
        } else if (leftRate != 0.0) {
            value += leftRate * (first - x);
        }
    } else if (x > last) {
        double rate = std::isnan(rightRate) ? HermiteCurveSlope(points, n, last) : rightRate;
        if (rate != 0.0) value += rate * (x - last);
    }
    return value;
}

// Step curve: y of the row that starts the interval holding x; the end values at and beyond the ends.
template <CurveRow P>
double StepCurveValue(const P* points, int n, double x) {
    if (!points || n < 1) return 0.0;
    if (std::isnan(x)) return x;
    if (x <= static_cast<double>(points[0].x)) return points[0].y;
    if (x >= static_cast<double>(points[n - 1].x)) return points[n - 1].y;
    return points[FindCurveSegment(points, n, x)].y;
}

// Copies n rows (nothing when the arrays are the same).
template <CurveRow P>
void CopyCurveRows(const P* source, P* target, int n) {
    if (!source || !target || source == target || n < 1) return;
    std::copy_n(source, n, target);
}
