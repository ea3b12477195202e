/*
 * Multiplies a compressed-row matrix or its transpose by a vector and frees the matrix's arrays.
 * The three products share one row loop whose compile-time flags drop the half not asked for, so
 * the combined form walks the matrix once. Outputs are sized here; the lengths of the inputs are
 * not checked.
 */
#include "numerics/equations/CsrMatrix.h"

namespace {

// y = A x and yt = A^T xt, either left out by a null output; together in one pass over A. With both,
// returns xt . y, summed in row order as y is made; else 0.
template <bool kPlain, bool kTransposed>
double MultiplyRows(const CCsrMatrix& a, const std::vector<double>* x, std::vector<double>* y,
                    const std::vector<double>* xt, std::vector<double>* yt) {
    if constexpr (kPlain) y->resize(static_cast<std::size_t>(a.rows));
    // Rows scatter into yt a piece at a time, so it has to start from zero; y needs only its size,
    // since each entry is assigned once.
    if constexpr (kTransposed) yt->assign(static_cast<std::size_t>(a.columns), 0.0);
    const int* starts = a.rowStarts.data();
    const int* columns = a.columnIndices.data();
    const double* values = a.values.data();
    double product = 0.0;
    for (int i = 0; i < a.rows; ++i) {
        if constexpr (kPlain) {
            const double* in = x->data();
            double sum = 0.0;
            for (int k = starts[i]; k < starts[i + 1]; ++k) sum += values[k] * in[columns[k]];
            (*y)[i] = sum;
            if constexpr (kTransposed) product += (*xt)[i] * sum;
        }
        if constexpr (kTransposed) {
            double* out = yt->data();
            const double xi = (*xt)[i];
            // Row i of A is column i of the transpose: an entry 5 in row 2, column 7 adds 5 *
            // xt[2] to yt[7].
            for (int k = starts[i]; k < starts[i + 1]; ++k) out[columns[k]] += values[k] * xi;
        }
    }
    return product;
}

}  // namespace

void CCsrMatrix::Multiply(const std::vector<double>& x, std::vector<double>& y) const {
    MultiplyRows<true, false>(*this, &x, &y, nullptr, nullptr);
}

void CCsrMatrix::MultiplyTransposed(const std::vector<double>& x, std::vector<double>& y) const {
    MultiplyRows<false, true>(*this, nullptr, nullptr, &x, &y);
}

double CCsrMatrix::MultiplyBoth(const std::vector<double>& x, std::vector<double>& y,
                                const std::vector<double>& xt, std::vector<double>& yt) const {
    return MultiplyRows<true, true>(*this, &x, &y, &xt, &yt);
}

void CCsrMatrix::Release() {
    // Swapping with an empty temporary gives the memory back, which clear() would not do since it
    // keeps the capacity.
    std::vector<double>().swap(values);
    std::vector<int>().swap(rowStarts);
    std::vector<int>().swap(columnIndices);
    nnz = rows = columns = 0;
}
