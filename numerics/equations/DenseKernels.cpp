/*
 * Plain loops over row-major arrays, where entry (i, j) of a matrix with p columns sits at i * p +
 * j. No kernel checks for overlap, so the outputs of the products and the transpose must be
 * separate from their inputs.
 */
#include "numerics/equations/DenseKernels.h"

void MultiplyMatrices(double* c, const double* a, const double* b, int m, int n, int p) {
    if (m <= 0 || p <= 0) return;
    for (int i = 0; i < m * p; ++i) c[i] = 0.0;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < p; ++j) {
            double sum = c[i * p + j];
            for (int k = 0; k < n; ++k) sum += b[k * p + j] * a[i * n + k];
            c[i * p + j] = sum;
        }
}

void MultiplyMatrixVector(double* y, const double* a, const double* v, int m, int n) {
    for (int i = 0; i < m; ++i) {
        double sum = 0.0;
        for (int k = 0; k < n; ++k) sum += a[i * n + k] * v[k];
        y[i] = sum;
    }
}

double* ScaleArray(double* a, double s, int rows, int cols) {
    int n = rows * cols;
    // Both dimensions are tested because the product alone would let -2 by -3 through as 6
    // entries.
    if (rows <= 0 || cols <= 0) return nullptr;
    for (int i = 0; i < n; ++i) a[i] *= s;
    return a + n;
}

double* AddArrays(double* a, const double* b, int rows, int cols) {
    int n = rows * cols;
    if (rows <= 0 || cols <= 0) return nullptr;
    for (int i = 0; i < n; ++i) a[i] += b[i];
    return a + n;
}

void TransposeMatrix(double* out, const double* a, int rows, int cols) {
    // In a 2 x 3 matrix, entry (0, 2) moves from index 2 to index 2 * 2 + 0 = 4.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) out[c * rows + r] = a[r * cols + c];
}

void OuterProduct(double* out, const double* u, const double* v, int n) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) out[i * n + j] = u[i] * v[j];
}
