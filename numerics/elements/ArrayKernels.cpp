/*
 * Plain loops over caller-owned arrays, plus the 2 x 2 inverse on which the element Jacobian
 * relies.
 */
#include "numerics/elements/ArrayKernels.h"

void ZeroArray(double* a, int rows, int cols) {
    // Widening before the multiplication keeps a large rows x cols from overflowing int.
    const long long count = static_cast<long long>(rows) * cols;
    for (long long i = 0; i < count; ++i) a[i] = 0.0;
}

void AddVectors(double* a, const double* b, int n) {
    for (int i = 0; i < n; ++i) a[i] = b[i] + a[i];
}

void ScaleVector(double* a, double x, int n) {
    for (int i = 0; i < n; ++i) a[i] = x * a[i];
}

double Invert2x2(double inverse[2][2], const double matrix[2][2]) {
    const double a = matrix[0][0];
    const double b = matrix[0][1];
    const double c = matrix[1][0];
    const double d = matrix[1][1];
    const double det = a * d - b * c;
    // A determinant of ordinary size, such as 2, is unchanged by the shift in double precision; a
    // determinant of 0 gives f = 1e20.
    double shifted = det + 1e-20;
    if (shifted == 0.0) shifted = 1e-20;  // det of exactly -1e-20 must not divide by zero either
    const double f = 1.0 / shifted;
    inverse[0][0] = d * f;
    inverse[0][1] = -b * f;
    inverse[1][0] = -c * f;
    inverse[1][1] = a * f;
    return det;
}
