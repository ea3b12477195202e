#pragma once
// Whether Gaussian elimination of A without interchanges, in any symmetric order, keeps every pivot above
// a negligible fraction of its row, shown without eliminating. Where each row's diagonal exceeds the sum of
// the magnitudes of its other entries (or each column's), eliminating an equation never lowers that excess
// in the rows (columns) left, so each pivot is at least its equation's excess in A. A time step's water
// equations are so dominated by their columns: the flows between nodes conserve mass, and each node's
// storage adds to its diagonal.

#include <functional>

class CCsrMatrix;

// True when, by rows or by columns, every equation's excess over its other entries exceeds
// `negligiblePivot` times `rowScale(i)`, the largest magnitude of its row, with room for the rounding of
// the sums. A square matrix whose every row holds its diagonal.
bool PivotsStandByDominance(const CCsrMatrix& a, const std::function<double(int)>& rowScale,
                            double negligiblePivot);
