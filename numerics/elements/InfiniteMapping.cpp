/*
 * Evaluates the geometry functions of infinite elements and their local derivatives, in a pair for
 * one infinite direction and a pair for two. Each derivative routine must stay the exact
 * derivative of its function routine, or the Jacobian no longer fits the mapped position.
 */
#include "numerics/elements/InfiniteMapping.h"

namespace {

void Clear(double* a, int n) {
    for (int i = 0; i < n; ++i) a[i] = 0.0;
}

}  // namespace

void ComputeInfiniteMappingFunctions1D(double M[8], double r, double s) {
    Clear(M, 8);
    const double q = 1.0 - r;
    M[1] = (s * s - r * s - 1.0 - r) / q;
    M[2] = (s * s + r * s - 1.0 - r) / q;
    // At r = 0, s = 1 this is 1 and the other functions are 0, so the point falls on slot 5.
    M[4] = (1.0 + r) * (1.0 + s) / (2.0 * q);
    M[5] = 2.0 * (1.0 - s * s) / q;
    M[6] = (1.0 + r) * (1.0 - s) / (2.0 * q);
}

void ComputeInfiniteMapping1D(double dM[2][8], double r, double s) {
    Clear(dM[0], 8);
    Clear(dM[1], 8);
    const double q = 1.0 - r;
    const double q2 = q * q;
    // In the quotient rule the r terms of the numerator cancel, so this row depends on r through
    // q2 alone.
    dM[0][1] = (s * s - s - 2.0) / q2;
    dM[0][2] = (s * s + s - 2.0) / q2;
    dM[0][4] = (1.0 + s) / q2;
    dM[0][5] = 2.0 * (1.0 - s * s) / q2;
    dM[0][6] = (1.0 - s) / q2;
    dM[1][1] = (2.0 * s - r) / q;
    dM[1][2] = (2.0 * s + r) / q;
    dM[1][4] = (1.0 + r) / (2.0 * q);
    dM[1][5] = -4.0 * s / q;
    dM[1][6] = -(1.0 + r) / (2.0 * q);
}

void ComputeInfiniteMappingFunctions2D(double M[8], double r, double s) {
    Clear(M, 8);
    const double D = (1.0 - r) * (1.0 - s);
    // At r = s = -1 this is 4 / 4 = 1 and the other two are 0, which returns corner 3.
    M[2] = -4.0 * (r + s + 1.0) / D;
    M[5] = 2.0 * (1.0 + s) / D;
    M[6] = 2.0 * (1.0 + r) / D;
}

void ComputeInfiniteMapping2D(double dM[2][8], double r, double s) {
    Clear(dM[0], 8);
    Clear(dM[1], 8);
    const double D = (1.0 - r) * (1.0 - s);
    const double D2 = D * D;
    dM[0][2] = 4.0 * (s * s + s - 2.0) / D2;
    dM[0][5] = 2.0 * (1.0 - s * s) / D2;
    dM[0][6] = 4.0 * (1.0 - s) / D2;
    dM[1][2] = 4.0 * (r * r + r - 2.0) / D2;
    dM[1][5] = 4.0 * (1.0 - r) / D2;
    dM[1][6] = 2.0 * (1.0 - r * r) / D2;
}
