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

std::vector<double> RowScales(const CCsrMatrix& a) {
    std::vector<double> rowScale(static_cast<std::size_t>(a.rows), 0.0);
    for (int i = 0; i < a.rows; ++i)
        for (int k = a.rowStarts[i]; k < a.rowStarts[i + 1]; ++k)
            rowScale[i] = std::max(rowScale[i], std::fabs(a.values[static_cast<std::size_t>(k)]));
    return rowScale;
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
        const std::vector<double> rowScale = RowScales(a);
        std::vector<double> b(n);
        for (std::size_t i = 0; i < n; ++i) b[i] = std::sin(0.37 * static_cast<double>(i)) + 0.2;
        CFreeEquationFactor factor;
        for (int solve = 0; solve < 3; ++solve) {
            SCOPED_TRACE(solve);
            if (solve == 2)
                for (double& v : a.values) v *= 1.5;  // new values on the same pattern
            std::vector<double> x(n, 0.0);
            factor.RefactorAtNextSolve();
            ASSERT_EQ(factor.Solve(a, b, flags, rowScale, 1e-11, x).status, FreeFactorStatus::Solved);
            EXPECT_EQ(factor.LastReuseProducts(), -1);
            EXPECT_FALSE(factor.LastFactorWasSymmetric());
            EXPECT_LT(RelativeResidual(a, x, b), 1e-13);
            EXPECT_GE(factor.LuStorageEntries(), factor.LuFactorEntries());
            if (solve > 0) {
                EXPECT_LT(factor.LuStorageEntries(), 2 * factor.LuFactorEntries());
            }
        }
    }
}

// The matrices of successive nonlinear iterations differ little: a solve takes the factors of an earlier
// one, or first incomplete factors of its own matrix, and brings its answer to what new factors give, to
// rounding. A matrix neither brings there in a few products, and one with an empty row, which only new
// factors' pivots can judge, are factored anew. The diagonal and the other entries are multiplied by their
// factors, and row 7's entries besides by `row7`. Each case runs with the incomplete factors tried first
// and without them.
TEST(FreeEquationFactorTest, NearbyMatricesAreSolvedWithTheFactorsOfAnEarlierOne) {
    struct Case {
        const char* name;
        double diagonal, offDiagonal, row7;
        bool reused, incomplete;
    } cases[] = {
        {"the same matrix", 1.0, 1.0, 1.0, true, true},
        {"every entry scaled", 1.5, 1.5, 1.0, true, true},
        {"a few per cent on every diagonal", 1.03, 1.0, 1.0, true, true},
        {"one row ten times larger", 1.0, 1.0, 10.0, true, true},
        {"every diagonal below the sum of its row", 0.39, 1.0, 1.0, false, false},
        {"an empty row", 1.0, 1.0, 0.0, false, false},
    };
    for (const bool incompleteFirst : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(incompleteFirst ? "incomplete factors first" : "kept factors only");
            const CCsrMatrix first = MeshMatrix(30, 2);
            const std::size_t n = static_cast<std::size_t>(first.rows);
            const std::vector<int> flags(n, 0);
            std::vector<double> b(n);
            for (std::size_t i = 0; i < n; ++i) b[i] = std::cos(0.11 * static_cast<double>(i)) - 0.3;
            CFreeEquationFactor factor;
            factor.TryIncompleteFactors(incompleteFirst);
            std::vector<double> x(n, 0.0);
            ASSERT_EQ(factor.Solve(first, b, flags, RowScales(first), 1e-11, x).status, FreeFactorStatus::Solved);

            CCsrMatrix next = first;
            for (int i = 0; i < next.rows; ++i)
                for (int k = next.rowStarts[i]; k < next.rowStarts[i + 1]; ++k)
                    next.values[static_cast<std::size_t>(k)] *=
                        (next.columnIndices[k] == i ? c.diagonal : c.offDiagonal) * (i == 7 ? c.row7 : 1.0);
            std::vector<double> solution(n, 0.0);
            const FreeFactorResult result = factor.Solve(next, b, flags, RowScales(next), 1e-11, solution);
            EXPECT_EQ(factor.LastReuseProducts() >= 0, c.reused) << factor.LastReuseProducts();
            EXPECT_EQ(factor.LastSolveTookIncompleteFactors(), incompleteFirst && c.incomplete);
            if (c.row7 == 0.0) {
                EXPECT_EQ(result.status, FreeFactorStatus::NegligiblePivot);
                continue;
            }
            ASSERT_EQ(result.status, FreeFactorStatus::Solved);
            CFreeEquationFactor fresh;
            std::vector<double> reference(n, 0.0);
            ASSERT_EQ(fresh.Solve(next, b, flags, RowScales(next), 1e-11, reference).status,
                      FreeFactorStatus::Solved);
            double difference = 0.0, largest = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                difference = std::max(difference, std::fabs(solution[i] - reference[i]));
                largest = std::max(largest, std::fabs(reference[i]));
            }
            EXPECT_LT(difference, 1e-13 * largest);
            if (c.reused) {
                EXPECT_LT(RelativeResidual(next, solution, b), 1e-14);
            }
        }
}

// A time step's matrix is diagonally dominant, which shows its pivots stand without factoring it: its
// first solve takes incomplete factors, and the analysis for an L U is not even made. A matrix that is
// only weakly dominant (no storage but in one row) gets an L U, whose pivots judge it. Either answer is
// a fresh L U's to rounding.
TEST(FreeEquationFactorTest, AFirstSolveFactorsOnlyWhereDominanceCannotShowThePivotsStand) {
    struct Case {
        const char* name;
        double storage;  // added to every diagonal but row 0's, which keeps its 0.5
        bool factored;
    } cases[] = {{"dominant", 0.5, false}, {"weakly dominant", 0.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCsrMatrix a = MeshMatrix(30, 2);
        for (int i = 1; i < a.rows; ++i) a.values[static_cast<std::size_t>(a.Find(i, i))] += c.storage - 0.5;
        const std::size_t n = static_cast<std::size_t>(a.rows);
        const std::vector<int> flags(n, 0);
        std::vector<double> b(n);
        for (std::size_t i = 0; i < n; ++i) b[i] = std::sin(0.07 * static_cast<double>(i)) + 0.1;
        CFreeEquationFactor factor;
        std::vector<double> x(n, 0.0);
        ASSERT_EQ(factor.Solve(a, b, flags, RowScales(a), 1e-11, x).status, FreeFactorStatus::Solved);
        EXPECT_EQ(factor.LastSolveTookIncompleteFactors(), !c.factored);
        EXPECT_EQ(factor.LastReuseProducts() < 0, c.factored);
        EXPECT_EQ(factor.LuStorageEntries() > 0, c.factored);

        CFreeEquationFactor fresh;
        fresh.TryIncompleteFactors(false);
        std::vector<double> reference(n, 0.0);
        ASSERT_EQ(fresh.Solve(a, b, flags, RowScales(a), 1e-11, reference).status, FreeFactorStatus::Solved);
        EXPECT_EQ(fresh.LastReuseProducts(), -1);
        double difference = 0.0, largest = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            difference = std::max(difference, std::fabs(x[i] - reference[i]));
            largest = std::max(largest, std::fabs(reference[i]));
        }
        EXPECT_LT(difference, 1e-13 * largest);
    }
}

// Where some equations are prescribed, the incomplete factors are of the free equations alone, in
// equation order, and the answer is placed back on the free equations: a matrix whose entries change by
// decades from row to row, as K does across a wetting front, is solved with them, and the prescribed
// values stay as given.
TEST(FreeEquationFactorTest, IncompleteFactorsSolveTheFreeEquationsInTheirPlaces) {
    CCsrMatrix a = MeshMatrix(25, 2);
    const std::size_t n = static_cast<std::size_t>(a.rows);
    std::vector<int> flags(n, 0);
    for (std::size_t i = 0; i < n; i += 7) flags[i] = 1;
    // The prescribed rows and columns as the system leaves them: decoupled, the diagonal kept.
    for (int i = 0; i < a.rows; ++i)
        for (int k = a.rowStarts[i]; k < a.rowStarts[i + 1]; ++k) {
            const int j = a.columnIndices[k];
            if (j != i && (flags[i] || flags[j])) a.values[static_cast<std::size_t>(k)] = 0.0;
        }
    std::vector<double> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = std::sin(0.3 * static_cast<double>(i));
    CFreeEquationFactor factor;
    std::vector<double> x(n, 0.0);
    ASSERT_EQ(factor.Solve(a, b, flags, RowScales(a), 1e-11, x).status, FreeFactorStatus::Solved);

    // Each row's entries scaled by a power of ten that grows across the mesh, zeros kept where they were.
    CCsrMatrix next = a;
    for (int i = 0; i < next.rows; ++i)
        for (int k = next.rowStarts[i]; k < next.rowStarts[i + 1]; ++k)
            next.values[static_cast<std::size_t>(k)] *= std::pow(10.0, (i % 25) / 6.0);
    std::vector<double> solution(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        if (flags[i]) solution[i] = 2.5;
    ASSERT_EQ(factor.Solve(next, b, flags, RowScales(next), 1e-11, solution).status, FreeFactorStatus::Solved);
    EXPECT_TRUE(factor.LastSolveTookIncompleteFactors());

    CFreeEquationFactor fresh;
    std::vector<double> reference(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        if (flags[i]) reference[i] = 2.5;
    ASSERT_EQ(fresh.Solve(next, b, flags, RowScales(next), 1e-11, reference).status, FreeFactorStatus::Solved);
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        if (flags[i])
            EXPECT_EQ(solution[i], 2.5);
        else
            EXPECT_NEAR(solution[i], reference[i], 1e-13 * std::max(1.0, std::fabs(reference[i])));
    }
}

// Entries of the free rows in prescribed columns that A still holds take the prescribed values in x to
// the right-hand sides; with them moved already (b adjusted), the solve leaves them out. Either way the
// free rows of A x = b hold, the prescribed values as given, over repeated solves of one pattern.
TEST(FreeEquationFactorTest, PrescribedColumnsLeftInATakeTheirValuesToTheRight) {
    const CCsrMatrix a = MeshMatrix(20, 2);
    const std::size_t n = static_cast<std::size_t>(a.rows);
    std::vector<int> flags(n, 0);
    for (std::size_t i = 3; i < n; i += 5) flags[i] = 1;
    std::vector<double> b(n), given(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        b[i] = std::cos(0.21 * static_cast<double>(i));
        if (flags[i]) given[i] = 1.0 + 0.01 * static_cast<double>(i);
    }
    // b with the prescribed columns' terms moved: b_F - A_FP x_P.
    std::vector<double> moved = b;
    for (int i = 0; i < a.rows; ++i)
        for (int k = a.rowStarts[i]; k < a.rowStarts[i + 1]; ++k)
            if (flags[a.columnIndices[k]]) moved[i] -= a.values[k] * given[a.columnIndices[k]];
    for (const bool couplingsMoved : {false, true}) {
        SCOPED_TRACE(couplingsMoved);
        CFreeEquationFactor factor;
        for (int solve = 0; solve < 2; ++solve) {
            std::vector<double> x = given;
            ASSERT_EQ(factor.Solve(a, couplingsMoved ? moved : b, flags, RowScales(a), 1e-11, x, couplingsMoved)
                          .status,
                      FreeFactorStatus::Solved);
            std::vector<double> ax;
            a.Multiply(x, ax);
            for (std::size_t i = 0; i < n; ++i) {
                if (flags[i])
                    EXPECT_EQ(x[i], given[i]) << i;
                else
                    EXPECT_NEAR(ax[i], b[i], 1e-12) << i;
            }
        }
    }
}

}  // namespace

// A solve told which rows of A were written since the last one reads only those again, and comes to what
// a solve reading every row comes to, step by step: the same factors taken or made (an entry that falls
// to zero asks for the pivots to be judged anew) and the same answer to the last bit. New prescribed
// equations make a new pattern of the free equations, which is read whole whatever the rows marked.
TEST(FreeEquationFactorTest, ReadingOnlyTheRowsWrittenSolvesAsReadingThemAll) {
    const CCsrMatrix start = MeshMatrix(20, 2);
    const std::size_t n = static_cast<std::size_t>(start.rows);
    struct Step {
        const char* name;
        std::vector<int> rows;  // written, each row's entries scaled by `factor`
        double factor;
        int zeroRow;  // whose first off-diagonal entry is set to `zeroValue`, -1 for none
        double zeroValue;
        bool newFlags;  // every ninth equation prescribed from this step on
    };
    const Step steps[] = {
        {"the first", {}, 1.0, -1, 0.0, false},
        {"nothing written", {}, 1.0, -1, 0.0, false},
        {"a few rows", {3, 41, 42, 200}, 1.02, -1, 0.0, false},
        {"an entry falls to zero", {5}, 1.0, 5, 0.0, false},
        {"and comes back", {5, 77}, 1.0, 5, -1.0, false},
        {"new prescribed equations", {9}, 1.01, -1, 0.0, true},
        {"rows under them", {10, 11, 300}, 0.97, -1, 0.0, false},
    };
    for (const bool incompleteFirst : {true, false}) {
        SCOPED_TRACE(incompleteFirst ? "incomplete factors first" : "kept factors only");
        CCsrMatrix a = start;
        std::vector<int> flags(n, 0);
        std::vector<double> b(n);
        for (std::size_t i = 0; i < n; ++i) b[i] = std::cos(0.13 * static_cast<double>(i)) + 0.2;
        CFreeEquationFactor inPart, whole;
        inPart.TryIncompleteFactors(incompleteFirst);
        whole.TryIncompleteFactors(incompleteFirst);
        EXPECT_FALSE(inPart.GatheredWith(a, flags));
        std::vector<double> x(n, 0.0), y(n, 0.0);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            std::vector<char> changed(n, 0);
            for (const int row : step.rows) {
                changed[static_cast<std::size_t>(row)] = 1;
                for (int k = a.rowStarts[row]; k < a.rowStarts[row + 1]; ++k)
                    a.values[static_cast<std::size_t>(k)] *= step.factor;
            }
            if (step.zeroRow >= 0) {
                const int first = a.rowStarts[step.zeroRow];
                const int k = first + (a.columnIndices[first] == step.zeroRow ? 1 : 0);
                a.values[static_cast<std::size_t>(k)] = step.zeroValue;
            }
            if (step.newFlags) {
                for (std::size_t i = 0; i < n; i += 9) flags[i] = 1;
                EXPECT_FALSE(inPart.GatheredWith(a, flags));
            }
            const std::vector<double> scales = RowScales(a);
            const CFreeEquationFactor::RowScales rowScales = [&scales]() -> const std::vector<double>& {
                return scales;
            };
            const FreeFactorResult read = inPart.Solve(a, b, flags, rowScales, 1e-11, x, false, &changed);
            const FreeFactorResult reference = whole.Solve(a, b, flags, RowScales(a), 1e-11, y);
            ASSERT_EQ(read.status, FreeFactorStatus::Solved);
            ASSERT_EQ(reference.status, FreeFactorStatus::Solved);
            EXPECT_TRUE(inPart.GatheredWith(a, flags));
            EXPECT_EQ(inPart.LastReuseProducts(), whole.LastReuseProducts());
            EXPECT_EQ(inPart.LastSolveTookIncompleteFactors(), whole.LastSolveTookIncompleteFactors());
            for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(x[i], y[i]) << i;
        }
    }
}
