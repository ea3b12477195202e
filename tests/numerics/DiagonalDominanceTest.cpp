#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "numerics/equations/CsrMatrix.h"
#include "numerics/equations/DiagonalDominance.h"

namespace {

constexpr double kNegligible = 1e-11;

// Every entry of `a` that is not zero, and every diagonal.
CCsrMatrix Csr(const Eigen::MatrixXd& a) {
    CCsrMatrix m;
    m.rows = m.columns = static_cast<int>(a.rows());
    m.rowStarts.push_back(0);
    for (int i = 0; i < m.rows; ++i) {
        for (int j = 0; j < m.columns; ++j)
            if (a(i, j) != 0.0 || i == j) {
                m.columnIndices.push_back(j);
                m.values.push_back(a(i, j));
            }
        m.rowStarts.push_back(static_cast<int>(m.values.size()));
    }
    m.nnz = static_cast<int>(m.values.size());
    return m;
}

double RowScale(const Eigen::MatrixXd& a, int i) {
    return a.row(i).cwiseAbs().maxCoeff();
}

bool Stand(const Eigen::MatrixXd& a) {
    return PivotsStandByDominance(
        Csr(a), [&a](int i) { return RowScale(a, i); }, kNegligible);
}

// A chain of water equations: conductances of 1 between neighbours (each row and column summing to
// zero), storage on the diagonal, and a Newton term that moves part of each row's coupling to the
// neighbour below, which leaves the columns' sums alone.
Eigen::MatrixXd Chain(int n, double storage, double newton) {
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n, n);
    for (int i = 0; i + 1 < n; ++i) {
        a(i, i) += 1.0;
        a(i + 1, i + 1) += 1.0;
        a(i, i + 1) -= 1.0;
        a(i + 1, i) -= 1.0;
        a(i, i) += newton;
        a(i + 1, i) -= newton;
    }
    for (int i = 0; i < n; ++i) a(i, i) += storage;
    return a;
}

TEST(DiagonalDominanceTest, DominanceByRowsOrByColumnsBeyondTheNegligiblePivotShowsThePivotsStand) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Eigen::MatrixXd a;
        bool stand;
    } cases[] = {
        {"storage on every diagonal", Chain(6, 0.1, 0.0), true},
        {"columns dominant, rows not (Newton's terms)", Chain(6, 0.1, 0.8), true},
        {"no storage: every row sums to zero", Chain(6, 0.0, 0.0), false},
        {"storage below the negligible pivot", Chain(6, 1e-13, 0.0), false},
        {"an empty row",
         [] {
             Eigen::MatrixXd a = Chain(6, 0.1, 0.0);
             a.row(3).setZero();
             return a;
         }(),
         false},
        {"a diagonal that is not a number",
         [nan] {
             Eigen::MatrixXd a = Chain(6, 0.1, 0.0);
             a(2, 2) = nan;
             return a;
         }(),
         false},
        {"an infinite entry beside the diagonal",
         [] {
             Eigen::MatrixXd a = Chain(6, 0.1, 0.0);
             a(2, 3) = HUGE_VAL;
             return a;
         }(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Stand(c.a), c.stand);
    }
}

// What the dominance promises: Gaussian elimination without interchanges, in any symmetric order, meets
// no pivot smaller than its equation's excess in A. Random sparse matrices dominant by rows or by
// columns, eliminated in random orders.
TEST(DiagonalDominanceTest, EveryPivotOfAnEliminationInAnyOrderIsAtLeastItsEquationsExcess) {
    std::mt19937 random(17);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        const int n = 12 + trial % 9;
        const bool byColumns = trial % 2 == 1;
        Eigen::MatrixXd a = Eigen::MatrixXd::Zero(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (i != j && share(random) < 0.3) a(i, j) = value(random);
        Eigen::VectorXd excess(n);
        for (int i = 0; i < n; ++i) {
            const double others = byColumns ? a.col(i).cwiseAbs().sum() : a.row(i).cwiseAbs().sum();
            excess(i) = 1e-3 + share(random);
            a(i, i) = (value(random) < 0.0 ? -1.0 : 1.0) * (others + excess(i));
        }
        ASSERT_TRUE(Stand(a));

        std::vector<int> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        Eigen::MatrixXd p(n, n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) p(r, c) = a(order[r], order[c]);
        for (int k = 0; k < n; ++k) {
            const double pivot = p(k, k);
            EXPECT_GE(std::fabs(pivot), excess(order[k]) * (1.0 - 1e-12)) << k;
            for (int r = k + 1; r < n; ++r) {
                const double multiplier = p(r, k) / pivot;
                for (int c = k; c < n; ++c) p(r, c) -= multiplier * p(k, c);
            }
        }
    }
}

}  // namespace
