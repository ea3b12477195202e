#pragma once
// The definition program's curve routines. The function editor, the function graph and the estimators
// call them on working arrays of their own (x, y, slope in curve coordinates); the model keeps only the
// raw points. Failures are shown with the definition program's messages: 1272 "Function is invalid.",
// 1869 "Not enough memory available.", 1259 "Functions to view must contain a data point." and
// 1691 "Invalid function -- cannot fit data to a smooth spline.".

#include "curves/CurveAlgorithms.h"

// Fills the slope of every row (x strictly ascending) from the weighted spline with the "Curve Segments"
// exponent e. 1 on success, 0 after a message. A single row gets slope 0.
template <CurveRow P>
int ComputeCurveSlopes(P* points, int n, double exponent) {
    return SolveWeightedSplineSlopes(points, n, exponent, kEditorCurveMessages);
}

// Solves the tridiagonal slope system lower[j]*s[j-1] + diagonal*s[j] + upper[j]*s[j+1] = rhs[j] into the
// slope fields. 1 on success, 0 on a zero pivot (no message) or when work memory runs out (message).
template <CurveRow P>
int SolveSlopeSystem(P* points, int n, const double* lower, double diagonal, const double* upper, const double* rhs) {
    return SolveSlopeRows(points, n, lower, diagonal, upper, rhs, &kEditorCurveMessages) == SlopeSolveResult::Solved;
}

// Value of the curve at x; outside the data a straight continuation with the given rates (the left rate
// is the growth towards smaller x), or with the curve's own end slope where a rate is NaN.
template <CurveRow P>
double EvaluateCurve(const P* points, int n, double x, double leftRate, double rightRate) {
    return HermiteCurveValue(points, n, x, leftRate, rightRate);
}

// Derivative of the curve at x, taken at the nearer end for x outside the data.
template <CurveRow P>
double EvaluateCurveSlope(const P* points, int n, double x) {
    return HermiteCurveSlope(points, n, x);
}

// Moves the rows' y values onto the cubic smoothing spline of the "Fit Curve to Data" weight w.
template <CurveRow P>
int FitSmoothingSpline(P* points, int n, double weight) {
    return SmoothCurveRows(points, n, weight, kEditorCurveMessages);
}

// Copies the rows into target and, with two rows or more, smooths the copy and computes its slopes; a
// failed smoothing is reported by the smoothing and the slopes are still computed on the copy.
template <CurveRow P>
void FitCurveToData(const P* source, P* target, int n, double weight, double exponent) {
    CopyCurveRows(source, target, n);
    if (!target || n < 2) return;
    FitSmoothingSpline(target, n, weight);
    ComputeCurveSlopes(target, n, exponent);
}
