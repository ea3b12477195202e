#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numerics/equations/CsrMatrix.h"
#include "numerics/equations/IncompleteLU.h"

namespace {

// A CSR matrix holding every entry of `pattern` that is true, with A's values there.
CCsrMatrix Csr(const Eigen::MatrixXd& a, const std::vector<std::vector<bool>>& pattern) {
    CCsrMatrix m;
    m.rows = m.columns = static_cast<int>(a.rows());
    m.rowStarts.push_back(0);
    for (int i = 0; i < m.rows; ++i) {
        for (int j = 0; j < m.columns; ++j)
            if (pattern[i][j]) {
                m.columnIndices.push_back(j);
                m.values.push_back(a(i, j));
            }
        m.rowStarts.push_back(static_cast<int>(m.values.size()));
    }
    m.nnz = static_cast<int>(m.values.size());
    return m;
}

// The patterns of a 1-D chain (no fill: the incomplete factors are exact) and of a grid of four-node
// elements (nine-point stencil, fill discarded), each with random unsymmetric, diagonally dominant values.
struct Case {
    std::string name;
    Eigen::MatrixXd a;
    std::vector<std::vector<bool>> pattern;
};

Case Random(const std::string& name, int n, const std::vector<std::vector<bool>>& pattern, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n, n);
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j)
            if (pattern[i][j] && i != j) sum += std::fabs(a(i, j) = value(random));
        a(i, i) = (i % 2 == 0 ? 1.0 : -1.0) * (0.2 + sum);  // dominant, of mixed signs
    }
    return {name, a, pattern};
}

Case Chain(int n) {
    std::vector<std::vector<bool>> p(n, std::vector<bool>(n, false));
    for (int i = 0; i < n; ++i)
        for (int j = std::max(0, i - 1); j <= std::min(n - 1, i + 1); ++j) p[i][j] = true;
    return Random("chain", n, p, 3u);
}

Case Grid(int side) {
    const int n = side * side;
    std::vector<std::vector<bool>> p(n, std::vector<bool>(n, false));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            p[i][j] = std::abs(i / side - j / side) <= 1 && std::abs(i % side - j % side) <= 1;
    return Random("grid", n, p, 7u);
}

// The grid without the links between some neighbours in equation order (as where the equation between
// them is held): the solves then find no neighbour's term to hand on from one row to the next.
Case GridWithGaps(int side) {
    Case c = Grid(side);
    const int n = side * side;
    for (int i = 0; i + 1 < n; i += 3) {
        c.pattern[i][i + 1] = c.pattern[i + 1][i] = false;
        c.a(i, i + 1) = c.a(i + 1, i) = 0.0;
    }
    c.name = "grid with gaps";
    return c;
}

// M^-1 and M^-T column by column through the two solves.
Eigen::MatrixXd Inverse(const CIncompleteLU& f, int n, bool transposed) {
    Eigen::MatrixXd inverse(n, n);
    for (int j = 0; j < n; ++j) {
        std::vector<double> e(static_cast<std::size_t>(n), 0.0), z;
        e[static_cast<std::size_t>(j)] = 1.0;
        if (transposed)
            f.SolveTransposed(e, z);
        else
            f.Solve(e, z);
        for (int i = 0; i < n; ++i) inverse(i, j) = z[static_cast<std::size_t>(i)];
    }
    return inverse;
}

}  // namespace

// M = L U reproduces A on every stored entry; the solve inverts M and the transposed solve M', both
// also in place; without fill (the chain) M is A itself. The solves read the factors in single
// precision, so M and A agree to its rounding.
TEST(IncompleteLUTest, FactorsMatchTheMatrixOnItsPatternAndTheSolvesInvertThem) {
    for (const Case& c : {Chain(12), Grid(5), GridWithGaps(5)}) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.a.rows());
        const CCsrMatrix a = Csr(c.a, c.pattern);
        CIncompleteLU f;
        ASSERT_TRUE(f.Factor(a, 1e-11));
        EXPECT_TRUE(f.Factored());
        const Eigen::MatrixXd inverse = Inverse(f, n, false);
        const Eigen::MatrixXd m = inverse.inverse();
        double worstOnPattern = 0.0, worstOff = 0.0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double& worst = c.pattern[i][j] ? worstOnPattern : worstOff;
                worst = std::max(worst, std::fabs(m(i, j) - c.a(i, j)));
            }
        EXPECT_LT(worstOnPattern, 1e-5);
        if (c.name == "chain") {
            EXPECT_LT(worstOff, 1e-5);
        } else {
            EXPECT_GT(worstOff, 1e-3);  // the discarded fill
        }
        EXPECT_LT((Inverse(f, n, true) - inverse.transpose()).cwiseAbs().maxCoeff(), 1e-12);

        std::vector<double> r(static_cast<std::size_t>(n)), z;
        for (int i = 0; i < n; ++i) r[static_cast<std::size_t>(i)] = std::sin(1.0 + i);
        f.Solve(r, z);
        std::vector<double> inPlace = r;
        f.Solve(inPlace, inPlace);
        EXPECT_EQ(inPlace, z);
        f.SolveTransposed(r, z);
        inPlace = r;
        f.SolveTransposed(inPlace, inPlace);
        EXPECT_EQ(inPlace, z);
    }
}

// The iteration pairs each product with A and each preconditioner solve with its transpose, in one pass
// over the matrix: the pair gives the single operations' results to the bit, and those are A's products.
TEST(IncompleteLUTest, PairedSolvesAndProductsMatchTheSingleOnesToTheBit) {
    for (const Case& c : {Chain(12), Grid(6), GridWithGaps(6)}) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.a.rows());
        const CCsrMatrix a = Csr(c.a, c.pattern);
        std::vector<double> x(static_cast<std::size_t>(n)), xt(x.size());
        Eigen::VectorXd ex(n), ext(n);
        for (int i = 0; i < n; ++i) {
            ex(i) = x[static_cast<std::size_t>(i)] = std::sin(1.0 + i);
            ext(i) = xt[static_cast<std::size_t>(i)] = std::cos(2.0 * i);
        }
        std::vector<double> y, yt, y2{1.0, 2.0}, yt2(static_cast<std::size_t>(n + 3), 5.0);
        a.Multiply(x, y);
        a.MultiplyTransposed(xt, yt);
        const Eigen::VectorXd ey = c.a * ex, eyt = c.a.transpose() * ext;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(y[static_cast<std::size_t>(i)], ey(i), 1e-14);
            EXPECT_NEAR(yt[static_cast<std::size_t>(i)], eyt(i), 1e-14);
        }
        // Outputs of other sizes and contents are resized and overwritten; xt . y comes summed in row order.
        const double product = a.MultiplyBoth(x, y2, xt, yt2);
        EXPECT_EQ(y2, y);
        EXPECT_EQ(yt2, yt);
        double rowOrder = 0.0;
        for (int i = 0; i < n; ++i)
            rowOrder += xt[static_cast<std::size_t>(i)] * y[static_cast<std::size_t>(i)];
        EXPECT_EQ(product, rowOrder);

        CIncompleteLU f;
        ASSERT_TRUE(f.Factor(a, 1e-11));
        std::vector<double> z, zt, z2, zt2;
        f.Solve(x, z);
        f.SolveTransposed(xt, zt);
        f.SolveBoth(x, z2, xt, zt2);
        EXPECT_EQ(z2, z);
        EXPECT_EQ(zt2, zt);
        std::vector<double> inPlace = x, inPlaceT = xt;
        f.SolveBoth(inPlace, inPlace, inPlaceT, inPlaceT);
        EXPECT_EQ(inPlace, z);
        EXPECT_EQ(inPlaceT, zt);
    }
}

// A pivot that is zero from the start, one that elimination cancels, one below the negligible fraction
// of its row and one that is not a number leave no factors; so do factors whose ratios the solves could
// not read in single precision.
TEST(IncompleteLUTest, UnusablePivotsAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<bool>> full(2, std::vector<bool>(2, true));
    struct Refused {
        const char* name;
        Eigen::Matrix2d a;
    };
    std::vector<Refused> cases(5);
    cases[0] = {"zero diagonal", (Eigen::Matrix2d() << 0.0, 2.0, 2.0, 1.0).finished()};
    cases[1] = {"cancelled", (Eigen::Matrix2d() << 1.0, 1.0, 1.0, 1.0).finished()};
    cases[2] = {"negligible", (Eigen::Matrix2d() << 1.0, 1.0, 1.0, 1.0 + 1e-13).finished()};
    cases[3] = {"not a number", (Eigen::Matrix2d() << 1.0, nan, 0.5, 1.0).finished()};
    // Sound pivots, but the multiplier 1e39 is beyond single precision.
    cases[4] = {"a ratio beyond single precision", (Eigen::Matrix2d() << 1e-9, 1e-19, 1e30, 1.0).finished()};
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        CIncompleteLU f;
        EXPECT_FALSE(f.Factor(Csr(c.a, full), 1e-11));
        EXPECT_FALSE(f.Factored());
    }
    // The same factoriser takes a sound matrix afterwards.
    CIncompleteLU f;
    ASSERT_FALSE(f.Factor(Csr(cases[1].a, full), 1e-11));
    EXPECT_TRUE(f.Factor(Csr((Eigen::Matrix2d() << 2.0, 1.0, 1.0, 2.0).finished(), full), 1e-11));
}

// Refactoring with the rows before a given one unchanged gives the factors of a factorisation from the
// start, to the last bit, wherever the changes begin; after a factorisation that failed, every row is
// factored again, so a pivot that failed before still fails.
TEST(IncompleteLUTest, ARefactorisationKeepsOnlyTheFactorsOfUnchangedRows) {
    const Case grid = Grid(6);
    const int n = static_cast<int>(grid.a.rows());
    std::vector<double> r(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) r[static_cast<std::size_t>(i)] = std::cos(0.5 + i);
    for (const int first : {0, 7, 20, n - 1, n}) {
        SCOPED_TRACE(first);
        CCsrMatrix a = Csr(grid.a, grid.pattern);
        CIncompleteLU kept;
        ASSERT_TRUE(kept.Factor(a, 1e-11));
        for (int k = a.rowStarts[first]; k < a.nnz; ++k) a.values[k] *= 1.0 + 0.01 * (k % 5);
        ASSERT_TRUE(kept.Factor(a, 1e-11, first));
        CIncompleteLU fresh;
        ASSERT_TRUE(fresh.Factor(a, 1e-11));
        std::vector<double> z, expected;
        kept.Solve(r, z);
        fresh.Solve(r, expected);
        EXPECT_EQ(z, expected);
        kept.SolveTransposed(r, z);
        fresh.SolveTransposed(r, expected);
        EXPECT_EQ(z, expected);
    }

    CCsrMatrix a = Csr(grid.a, grid.pattern);
    CIncompleteLU f;
    ASSERT_TRUE(f.Factor(a, 1e-11));
    const int unusable = 10;
    for (int k = a.rowStarts[unusable]; k < a.rowStarts[unusable + 1]; ++k)
        if (a.columnIndices[k] == unusable) a.values[k] = std::numeric_limits<double>::quiet_NaN();
    a.values[a.rowStarts[2]] *= 2.0;
    ASSERT_FALSE(f.Factor(a, 1e-11, 2));
    for (int k = a.rowStarts[20]; k < a.nnz; ++k) a.values[k] *= 1.5;
    EXPECT_FALSE(f.Factor(a, 1e-11, 20));
}

// The changes of one factorisation to the next come as they may: entries rewritten with the same values, a
// few changed here and there, a zero turned to -0, a new pattern of the same size. Each refactorisation
// gives the factors of one from the start, to the last bit (a row kept whose inputs changed, or one whose
// change was not passed on to the rows below, would show in the solves): with the caller's stamp for the
// pattern, changed with the pattern, and without one.
TEST(IncompleteLUTest, ARefactorisationGivesTheFreshFactorsWhateverChanged) {
    const Case grid = Grid(8);
    auto sameBits = [](const std::vector<double>& u, const std::vector<double>& v) {
        return u.size() == v.size() && std::memcmp(u.data(), v.data(), u.size() * sizeof(double)) == 0;
    };
    auto expectFresh = [&](const CIncompleteLU& kept, const CCsrMatrix& a) {
        std::vector<double> r(static_cast<std::size_t>(a.rows));
        for (int i = 0; i < a.rows; ++i) r[static_cast<std::size_t>(i)] = std::cos(0.5 + i);
        CIncompleteLU fresh;
        ASSERT_TRUE(fresh.Factor(a, 1e-11));
        std::vector<double> z, zt, expected, expectedT;
        kept.SolveBoth(r, z, r, zt);
        fresh.SolveBoth(r, expected, r, expectedT);
        EXPECT_TRUE(sameBits(z, expected));
        EXPECT_TRUE(sameBits(zt, expectedT));
    };

    for (const unsigned long long stamp : {0ull, 7ull}) {
        SCOPED_TRACE(stamp == 0 ? "no stamp" : "the caller's stamp");
        CCsrMatrix a = Csr(grid.a, grid.pattern);
        const int zeroAt = a.rowStarts[30] + 1;  // an off-diagonal entry
        a.values[static_cast<std::size_t>(zeroAt)] = 0.0;
        CIncompleteLU kept;
        ASSERT_TRUE(kept.Factor(a, 1e-11, 0, stamp));
        struct Change {
            const char* name;
            std::vector<std::pair<int, double>> entries;  // position, factor (0: set to -0)
        };
        const std::vector<Change> changes = {
            {"nothing", {}},
            {"the first entry", {{0, 1.5}}},
            {"one in the middle", {{a.rowStarts[27] + 2, 0.7}}},
            {"the last diagonal", {{a.nnz - 1, 1.1}}},
            {"scattered", {{a.rowStarts[3], 1.01}, {a.rowStarts[40] + 3, 0.99}, {a.rowStarts[61], 1.2}}},
            {"zero to -0", {{zeroAt, 0.0}}},
        };
        for (const Change& c : changes) {
            SCOPED_TRACE(c.name);
            for (const auto& [position, factor] : c.entries) {
                double& value = a.values[static_cast<std::size_t>(position)];
                value = factor == 0.0 ? -0.0 : value * factor;
            }
            ASSERT_TRUE(kept.Factor(a, 1e-11, 0, stamp));
            expectFresh(kept, a);
        }

        // The same object takes another pattern of as many entries, whose values stand where the last
        // ones did: row 0 keeps its extent with (0, 2) for (0, 1); row 1 loses (1, 0) and keeps the first
        // two values, now its diagonal and (1, 2).
        SCOPED_TRACE("another pattern");
        const std::vector<std::vector<bool>> chain = {
            {true, true, false}, {true, true, true}, {false, true, true}};
        const std::vector<std::vector<bool>> other = {
            {true, false, true}, {false, true, true}, {true, true, true}};
        CCsrMatrix b = Csr((Eigen::Matrix3d() << 4, 1, 0, 2, 5, 1, 0, 1, 3).finished(), chain);
        CIncompleteLU f;
        ASSERT_TRUE(f.Factor(b, 1e-11, 0, stamp));
        const std::vector<double> values = b.values;
        b = Csr((Eigen::Matrix3d() << 4, 0, 1, 0, 2, 5, 1, 1, 3).finished(), other);
        ASSERT_EQ(b.values, values);
        ASSERT_TRUE(f.Factor(b, 1e-11, 0, stamp == 0 ? 0 : stamp + 1));
        expectFresh(f, b);
    }
}
