#pragma once
// Kernels of the element computations on row-major double arrays. The caller provides all storage;
// nothing is allocated. The accumulation order of the products is fixed, so results are reproducible.

// C (m x p) = A (m x n) x B (n x p). C is zeroed first (when m x p > 0), then C[i][j] accumulates
// B[k][j] x A[i][k] over k for each i, j in turn.
void MultiplyMatrices(double* c, const double* a, const double* b, int m, int n, int p);

// y (m) = A (m x n) x v (n); y is zeroed first.
void MultiplyMatrixVector(double* y, const double* a, const double* v, int m, int n);

// Multiplies the rows x cols entries of a by s. Returns one past the last entry written, or nullptr
// when rows x cols <= 0.
double* ScaleArray(double* a, double s, int rows, int cols);

// a += b over rows x cols entries. Returns one past the last entry written, or nullptr when
// rows x cols <= 0.
double* AddArrays(double* a, const double* b, int rows, int cols);

// out (cols x rows) = transpose of A (rows x cols).
void TransposeMatrix(double* out, const double* a, int rows, int cols);

// out (n x n): out[i][j] = u[i] x v[j].
void OuterProduct(double* out, const double* u, const double* v, int n);
