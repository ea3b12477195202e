/*
 * Plain loops in which the caller's n must not exceed the arrays' lengths.
 */
#include "shapes/VectorBasics.h"

double DotProduct(const double* a, const double* b, int n) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += a[i] * b[i];
    return sum;
}

void ClearDoubles(double* a, int n) {
    for (int i = 0; i < n; ++i) a[i] = 0.0;
}
