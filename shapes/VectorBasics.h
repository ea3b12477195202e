#pragma once
// The two vector helpers that go with the shape functions: interpolating nodal values to a point is
// DotProduct(N, values, 8) with N from ComputeShapeFunctions.

// Sum of a[i] * b[i] for i from 0 to n - 1, in that order; 0 when n <= 0.
double DotProduct(const double* a, const double* b, int n);

// a[0..n-1] = 0; nothing when n <= 0.
void ClearDoubles(double* a, int n);
