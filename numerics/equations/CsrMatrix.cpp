#include "numerics/equations/CsrMatrix.h"

void CCsrMatrix::Multiply(const std::vector<double>& x, std::vector<double>& y) const {
    y.resize(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        double sum = 0.0;
        for (int k = rowStarts[i]; k < rowStarts[i + 1]; ++k) sum += values[k] * x[columnIndices[k]];
        y[i] = sum;
    }
}

void CCsrMatrix::MultiplyTransposed(const std::vector<double>& x, std::vector<double>& y) const {
    y.assign(static_cast<std::size_t>(columns), 0.0);
    for (int i = 0; i < rows; ++i) {
        double xi = x[i];
        for (int k = rowStarts[i]; k < rowStarts[i + 1]; ++k) y[columnIndices[k]] += values[k] * xi;
    }
}

void CCsrMatrix::Release() {
    std::vector<double>().swap(values);
    std::vector<int>().swap(rowStarts);
    std::vector<int>().swap(columnIndices);
    nnz = rows = columns = 0;
}
