#pragma once
// Small array helpers of the element computations. Arrays are row-major doubles owned by the caller.

// The rows x cols doubles of a set to 0; nothing when rows x cols <= 0.
void ZeroArray(double* a, int rows, int cols);

// a[i] = b[i] + a[i] for i < n.
void AddVectors(double* a, const double* b, int n);

// a[i] = x * a[i] for i < n.
void ScaleVector(double* a, double x, int n);

// Writes the inverse of the 2 x 2 matrix [[a, b], [c, d]] (stored a, b, c, d) and returns its
// determinant. The inverse is formed with det + 1e-20 so a singular matrix gives a huge but finite
// inverse instead of a division by zero; the callers judge the element by the returned determinant.
double Invert2x2(double inverse[2][2], const double matrix[2][2]);
