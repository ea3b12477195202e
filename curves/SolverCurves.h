#pragma once
// The solver's function curves: the same machinery as the definition program's, on double rows
// (SolverCurvePoint), with the solver's messages: 1173 "Invalid functions.\nVerify data file with PELLORA
// DEFINE.", 1138 "Insufficient available memory.", 1081 "Functions must contain at least two data points."
// and 1121 "Invalid function -- cannot fit data to a smooth spline.". Every model function of the solver is
// constant beyond its end points while its derivative there is the end point's slope.

#include "curves/CurveAlgorithms.h"

// Any value other than Step means Spline.
enum class CurveEvaluationKind : int { Spline = 0, Step = 1 };

// Slopes of the weighted spline with curve exponent e (x strictly ascending). 1, or 0 after a message.
template <CurveRow P>
int SolveSplineSlopes(P* points, int n, double exponent) {
    return SolveWeightedSplineSlopes(points, n, exponent, kSolverCurveMessages);
}

// The slope system's tridiagonal solve: 1 solved, 0 on a zero pivot (no message).
template <CurveRow P>
int SolveSlopeTridiagonal(P* points, int n, const double* sub, double diagonal, const double* super, const double* rhs) {
    return SolveSlopeRows(points, n, sub, diagonal, super, rhs, &kSolverCurveMessages) == SlopeSolveResult::Solved;
}

// Smooths the points in place with the smoothing weight w. 1, or 0 after a message (points unchanged).
template <CurveRow P>
int SmoothFunctionPoints(P* points, double weight, int n) {
    return SmoothCurveRows(points, n, weight, kSolverCurveMessages);
}

// Copies the points to the destination (which may be the source), smooths them when there are two or
// more (a failed smoothing is ignored) and returns the result of the slope computation.
template <CurveRow P>
int FitFunctionSpline(const P* source, P* destination, int n, double weight, double exponent) {
    CopyCurveRows(source, destination, n);
    if (destination && n >= 2) SmoothFunctionPoints(destination, weight, n);
    return SolveSplineSlopes(destination, n, exponent);
}

// Value at x: a step curve, or the Hermite curve held at its end values plus the given slopes below the
// first and above the last point (callers pass 0 for both).
template <CurveRow P>
double EvaluateFunctionCurve(const P* points, int n, double x, CurveEvaluationKind kind, double slopeBelow,
                             double slopeAbove) {
    if (kind == CurveEvaluationKind::Step) return StepCurveValue(points, n, x);
    return HermiteCurveValue(points, n, x, slopeBelow, slopeAbove);
}

// Derivative at x; beyond the ends the slope at the nearer end point.
template <CurveRow P>
double EvaluateFunctionSlope(const P* points, int n, double x) {
    return HermiteCurveSlope(points, n, x);
}
