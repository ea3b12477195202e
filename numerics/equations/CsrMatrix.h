#pragma once
// A square matrix of fixed sparsity in compressed-row form. Every row holds its diagonal, the column
// indices of a row ascend, and the pattern is structurally symmetric: (i, j) is stored exactly when
// (j, i) is, but for a row a system holds at its diagonal alone (CSparseSystem::SetStructure).

#include <vector>

class CCsrMatrix {
public:
    std::vector<double> values;      // the entries, row by row
    std::vector<int> rowStarts;      // rows + 1; the last is nnz
    std::vector<int> columnIndices;  // the column of each entry
    int indexBase = 0;
    int nnz = 0;
    int rows = 0;
    int columns = 0;

    // Position of entry (i, j) in values, or -1 when the pattern has no such entry. A linear scan of
    // row i, which is short (the equations coupled to i through shared elements).
    int Find(int i, int j) const {
        for (int k = rowStarts[i], end = rowStarts[i + 1]; k < end; ++k)
            if (columnIndices[k] == j) return k;
        return -1;
    }
    // A[i][j], 0 outside the pattern.
    double Get(int i, int j) const {
        int k = Find(i, j);
        return k < 0 ? 0.0 : values[k];
    }

    // y = A x and y = A^T x; y is sized to rows (columns). x must hold columns (rows) entries.
    void Multiply(const std::vector<double>& x, std::vector<double>& y) const;
    void MultiplyTransposed(const std::vector<double>& x, std::vector<double>& y) const;
    // Both in one pass over A: y = A x and yt = A^T xt. y and yt are distinct from each other and from x
    // and xt. Gives xt . y, summed in row order.
    double MultiplyBoth(const std::vector<double>& x, std::vector<double>& y, const std::vector<double>& xt,
                        std::vector<double>& yt) const;

    // Frees the three arrays.
    void Release();
};
