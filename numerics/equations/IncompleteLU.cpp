#include "numerics/equations/IncompleteLU.h"

#include <algorithm>
#include <cmath>

#include "numerics/equations/CsrMatrix.h"

bool CIncompleteLU::Factor(const CCsrMatrix& a, double negligiblePivot, int unchangedRows) {
    const int n = a.rows;
    const bool keep = factored_ && pattern_ == &a && values_.size() == a.values.size() &&
                      diagonal_.size() == static_cast<std::size_t>(n) && unchangedRows > 0;
    const int first = keep ? std::min(unchangedRows, n) : 0;
    factored_ = false;
    pattern_ = &a;
    if (keep) {
        std::copy(a.values.begin() + a.rowStarts[first], a.values.end(),
                  values_.begin() + a.rowStarts[first]);
    } else {
        values_.assign(a.values.begin(), a.values.end());
        diagonal_.resize(static_cast<std::size_t>(n));
    }
    // where[j]: position of (i, j) in the row being eliminated, -1 outside its pattern; all -1 between
    // rows, and kept so from one factorisation to the next.
    if (where_.size() != static_cast<std::size_t>(n)) where_.assign(static_cast<std::size_t>(n), -1);
    std::vector<int>& where = where_;
    for (int i = first; i < n; ++i) {
        const int begin = a.rowStarts[i], end = a.rowStarts[i + 1];
        double scale = 0.0;
        int diagonal = -1;
        for (int p = begin; p < end; ++p) {
            where[a.columnIndices[p]] = p;
            scale = std::max(scale, std::fabs(a.values[p]));
            if (a.columnIndices[p] == i) diagonal = p;
        }
        if (diagonal < 0) {
            for (int p = begin; p < end; ++p) where[a.columnIndices[p]] = -1;
            return false;
        }
        // Row i of L and U: eliminate with the rows above, in ascending column order, keeping only
        // the updates that land on the pattern.
        for (int p = begin; p < diagonal; ++p) {
            const int j = a.columnIndices[p];
            const double multiplier = values_[p] / values_[diagonal_[j]];
            values_[p] = multiplier;
            for (int q = diagonal_[j] + 1; q < a.rowStarts[j + 1]; ++q) {
                const int target = where[a.columnIndices[q]];
                if (target >= 0) values_[target] -= multiplier * values_[q];
            }
        }
        for (int p = begin; p < end; ++p) where[a.columnIndices[p]] = -1;
        const double pivot = values_[diagonal];
        if (!std::isfinite(pivot) || std::fabs(pivot) <= negligiblePivot * scale) return false;
        diagonal_[i] = diagonal;
    }
    factored_ = true;
    return true;
}

void CIncompleteLU::Solve(const std::vector<double>& r, std::vector<double>& z) const {
    const CCsrMatrix& a = *pattern_;
    const int n = a.rows;
    if (&z != &r) z.assign(r.begin(), r.end());
    // L y = r, then U z = y.
    for (int i = 0; i < n; ++i) {
        double sum = z[i];
        for (int p = a.rowStarts[i]; p < diagonal_[i]; ++p) sum -= values_[p] * z[a.columnIndices[p]];
        z[i] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        double sum = z[i];
        for (int p = diagonal_[i] + 1; p < a.rowStarts[i + 1]; ++p) sum -= values_[p] * z[a.columnIndices[p]];
        z[i] = sum / values_[diagonal_[i]];
    }
}

void CIncompleteLU::SolveTransposed(const std::vector<double>& r, std::vector<double>& z) const {
    const CCsrMatrix& a = *pattern_;
    const int n = a.rows;
    if (&z != &r) z.assign(r.begin(), r.end());
    // U' w = r by the columns of U' (the rows of U), then L' z = w likewise, backwards.
    for (int i = 0; i < n; ++i) {
        const double wi = z[i] / values_[diagonal_[i]];
        z[i] = wi;
        for (int p = diagonal_[i] + 1; p < a.rowStarts[i + 1]; ++p) z[a.columnIndices[p]] -= values_[p] * wi;
    }
    for (int i = n - 1; i >= 0; --i) {
        const double zi = z[i];
        for (int p = a.rowStarts[i]; p < diagonal_[i]; ++p) z[a.columnIndices[p]] -= values_[p] * zi;
    }
}
