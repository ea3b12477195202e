/*
 * Manages the storage of a row-major matrix and its fill, product and text form. Resizing goes
 * through Reserve, which alone allocates, and the shape changes only once the capacity covers it.
 * Capacity and shape are separate, so a smaller shape keeps the larger block until FreeStorage.
 */
#include "numerics/equations/DenseMatrix.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "framework/MessageBox.h"
#include "numerics/equations/EquationMessages.h"

namespace {

// r x c as an element count, or -1 when the shape is negative or too large to address with an int.
long long ElementCount(int r, int c) {
    // Widening before the multiplication keeps the product exact: 50000 x 50000 is 2.5e9, above
    // INT_MAX, and gives -1 rather than an overflowed int.
    if (r < 0 || c < 0) return -1;
    long long n = static_cast<long long>(r) * c;
    return n > INT_MAX ? -1 : n;
}

}  // namespace

int CDenseMatrix::Reserve(int r, int c) {
    long long n = ElementCount(r, c);
    if (n <= capacity_) return capacity_;  // also a negative or unaddressable shape: nothing to grow
    void* grown = std::realloc(static_cast<void*>(data_), static_cast<std::size_t>(n) * sizeof(double));
    // On failure realloc leaves the old block valid, so data_ is replaced only after this test.
    if (grown == nullptr) return capacity_;
    data_ = static_cast<double*>(grown);
    for (long long i = capacity_; i < n; ++i) data_[i] = 0.0;
    capacity_ = static_cast<int>(n);
    return capacity_;
}

int CDenseMatrix::Resize(int r, int c) {
    int capacity = Reserve(r, c);
    long long n = ElementCount(r, c);
    // The test for -1 is needed by itself, because no capacity is below -1 and a bad shape would
    // pass the second test.
    if (n < 0 || capacity < n) return capacity;
    // Elements stay at their old indices: going from 2 x 3 to 2 x 2, the former (1, 0) at index 3
    // is read as (1, 1).
    rows_ = r;
    cols_ = c;
    return capacity;
}

void CDenseMatrix::ResizeFill(int r, int c, const double& v) {
    long long n = ElementCount(r, c);
    if (n < 0 || Resize(r, c) < n) return;
    Fill(v);
}

void CDenseMatrix::Fill(const double& v) {
    for (int i = 0, n = rows_ * cols_; i < n; ++i) data_[i] = v;
}

int CDenseMatrix::Multiply(const CAbstractMatrix<double>& a, const CAbstractMatrix<double>& b) {
    if (a.Rows() < rows_ || b.Cols() < cols_ || b.Rows() < a.Cols()) {
        ShowStringMessage(0, kMessageMatrixShapes);
        return 0;
    }
    // Clearing comes before a and b are read, so neither may be this matrix.
    Fill(0.0);
    for (int i = 0; i < rows_; ++i)
        for (int j = 0; j < cols_; ++j)
            for (int k = 0; k < a.Cols(); ++k) Add(i, j, a.At(i, k) * b.At(k, j));
    return 1;
}

std::string CDenseMatrix::Print() const {
    std::string text = std::to_string(rows_) + " " + std::to_string(cols_) + "\n";
    char field[64];
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            std::snprintf(field, sizeof field, "%12.3e ", At(r, c));
            text += field;
        }
        text += "\n";
    }
    return text;
}

void CDenseMatrix::FreeStorage() {
    std::free(static_cast<void*>(data_));
    data_ = nullptr;
    rows_ = cols_ = capacity_ = 0;
}
