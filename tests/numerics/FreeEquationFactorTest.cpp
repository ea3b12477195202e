#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/equations/CsrMatrix.h"
#include "numerics/equations/FreeEquationFactor.h"

namespace {

// A mesh of `side` nodes a side in `dimensions` dimensions, each node coupled to its neighbours along the
// axes (and, in 2-D, the diagonals, as a four-node element couples them): structurally symmetric,
// numerically unsymmetric, diagonally dominant.
CCsrMatrix MeshMatrix(int side, int dimensions) {
    const int n = dimensions == 2 ? side * side : side * side * side;
    auto index = [&](int x, int y, int z) { return (z * side + y) * side + x; };
    CCsrMatrix a;
    a.rows = a.columns = n;
    a.rowStarts.push_back(0);
    for (int i = 0; i < n; ++i) {
        const int x = i % side, y = (i / side) % side, z = i / (side * side);
        double offDiagonal = 0.0;
        int diagonal = -1;
        for (int dz = dimensions == 3 ? -1 : 0; dz <= (dimensions == 3 ? 1 : 0); ++dz)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int steps = std::abs(dx) + std::abs(dy) + std::abs(dz);
                    if (dimensions == 3 && steps > 1) continue;  // seven points in 3-D
                    const int nx = x + dx, ny = y + dy, nz = z + dz;
                    if (nx < 0 || ny < 0 || nz < 0 || nx >= side || ny >= side || nz >= side) continue;
                    const int j = index(nx, ny, nz);
                    a.columnIndices.push_back(j);
                    if (j == i) {
                        diagonal = static_cast<int>(a.values.size());
                        a.values.push_back(0.0);
                    } else {
                        const double value = j < i ? -1.0 : -1.3;
                        a.values.push_back(value);
                        offDiagonal += std::fabs(value);
                    }
                }
        a.values[static_cast<std::size_t>(diagonal)] = offDiagonal + 0.5;
        a.rowStarts.push_back(static_cast<int>(a.columnIndices.size()));
    }
    a.nnz = static_cast<int>(a.values.size());
    return a;
}

double RelativeResidual(const CCsrMatrix& a, const std::vector<double>& x, const std::vector<double>& b) {
    std::vector<double> ax;
    a.Multiply(x, ax);
    double r = 0.0, s = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        r += (b[i] - ax[i]) * (b[i] - ax[i]);
        s += b[i] * b[i];
    }
    return std::sqrt(r / s);
}

// The L U's storage is sized from the fill: a 2-D mesh fills less than the first factorisation's
// estimate, a 3-D one more, so that the storage has to grow while it factors. Either way the solves are
// right, and once the fill is known a factorisation holds little more storage than its factors take
// (Eigen's own estimate holds three to four times as much on a 2-D mesh).
TEST(FreeEquationFactorTest, TheLuStorageFollowsTheFill) {
    const struct { int side, dimensions; } meshes[] = {{40, 2}, {14, 3}};
    for (const auto& mesh : meshes) {
        SCOPED_TRACE(mesh.dimensions);
        CCsrMatrix a = MeshMatrix(mesh.side, mesh.dimensions);
        const std::size_t n = static_cast<std::size_t>(a.rows);
        const std::vector<int> flags(n, 0);
        std::vector<double> rowScale(n, 0.0);
        for (std::size_t i = 0; i < n; ++i)
            for (int k = a.rowStarts[i]; k < a.rowStarts[i + 1]; ++k)
                rowScale[i] = std::max(rowScale[i], std::fabs(a.values[static_cast<std::size_t>(k)]));
        std::vector<double> b(n);
        for (std::size_t i = 0; i < n; ++i) b[i] = std::sin(0.37 * static_cast<double>(i)) + 0.2;
        CFreeEquationFactor factor;
        for (int solve = 0; solve < 3; ++solve) {
            SCOPED_TRACE(solve);
            if (solve == 2)
                for (double& v : a.values) v *= 1.5;  // new values on the same pattern
            std::vector<double> x(n, 0.0);
            ASSERT_EQ(factor.Solve(a, b, flags, rowScale, 1e-11, x).status, FreeFactorStatus::Solved);
            EXPECT_FALSE(factor.LastFactorWasSymmetric());
            EXPECT_LT(RelativeResidual(a, x, b), 1e-13);
            EXPECT_GE(factor.LuStorageEntries(), factor.LuFactorEntries());
            if (solve > 0) {
                EXPECT_LT(factor.LuStorageEntries(), 2 * factor.LuFactorEntries());
            }
        }
    }
}

}  // namespace
