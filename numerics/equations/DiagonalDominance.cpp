/*
 * Shows by sums of magnitudes that the pivots stay large enough, first by rows and then, if some
 * row fails, by columns. One pass over the entries collects both sums. A false result means only
 * that dominance was not shown, not that a pivot is too small.
 */
#include "numerics/equations/DiagonalDominance.h"

#include <cmath>
#include <vector>

#include "numerics/equations/CsrMatrix.h"

namespace {

// The relative rounding the sums of a row or column of a mesh's equations may carry, with a wide margin.
constexpr double kSumRounding = 1e-13;

}  // namespace

bool PivotsStandByDominance(const CCsrMatrix& a, const std::function<double(int)>& rowScale,
                            double negligiblePivot) {
    const int n = a.rows;
    std::vector<double> diagonal(static_cast<std::size_t>(n), 0.0),
        columnOthers(static_cast<std::size_t>(n), 0.0);
    bool byRows = true;
    for (int i = 0; i < n; ++i) {
        double others = 0.0;
        for (int k = a.rowStarts[i]; k < a.rowStarts[i + 1]; ++k) {
            const int j = a.columnIndices[k];
            const double magnitude = std::fabs(a.values[k]);
            if (j == i) {
                diagonal[i] = magnitude;
            } else {
                others += magnitude;
                // Column sums are complete only after the last row, so the loop goes on even once
                // byRows is false.
                columnOthers[j] += magnitude;
            }
        }
        if (!std::isfinite(others)) return false;
        // With diagonal 4 and others 3, the excess 1 must beat the pivot threshold plus 7e-13 for
        // rounding.
        byRows = byRows &&
                 diagonal[i] - others > negligiblePivot * rowScale(i) + kSumRounding * (diagonal[i] + others);
    }
    if (byRows) return true;
    for (int j = 0; j < n; ++j) {
        const double others = columnOthers[j];
        // The negated comparison also rejects a NaN diagonal, for which every comparison is false.
        if (!(diagonal[j] - others > negligiblePivot * rowScale(j) + kSumRounding * (diagonal[j] + others)))
            return false;
    }
    return true;
}
