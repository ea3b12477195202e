#include <gtest/gtest.h>

#include <Eigen/SparseLU>

#include <cmath>

#include "numerics/equations/FactorReuseSolve.h"

namespace {

using Matrix = CFactorReuseSolve::Matrix;

// The five-point Laplacian of a side x side grid plus `shift` on the diagonal.
Matrix Laplacian(int side, double shift) {
    const int n = side * side;
    std::vector<Eigen::Triplet<double, int>> entries;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int i = y * side + x;
            entries.emplace_back(i, i, 4.0 + shift);
            if (x > 0) entries.emplace_back(i, i - 1, -1.0);
            if (x + 1 < side) entries.emplace_back(i, i + 1, -1.0);
            if (y > 0) entries.emplace_back(i, i - side, -1.0);
            if (y + 1 < side) entries.emplace_back(i, i + side, -1.0);
        }
    Matrix a(n, n);
    a.setFromTriplets(entries.begin(), entries.end());
    return a;
}

}  // namespace

// With the factors of a nearby matrix the solve reaches the target in a few products; with a
// preconditioner that would need far more than the limit (the diagonal of a fine grid's Laplacian) it
// gives up after a few products rather than spend the limit, leaving the choice of new factors to the
// caller.
TEST(FactorReuseSolveTest, GivesUpEarlyWhereItsRateCannotReachTheTarget) {
    const Matrix a = Laplacian(40, 0.01);
    const Eigen::VectorXd b = Eigen::VectorXd::LinSpaced(a.rows(), -1.0, 2.0);
    Eigen::SparseLU<Matrix> nearby;
    nearby.compute(Laplacian(40, 0.0105));
    ASSERT_EQ(nearby.info(), Eigen::Success);
    const Eigen::VectorXd diagonal = a.diagonal();
    struct Case {
        const char* name;
        CFactorReuseSolve::ApplyFactor apply;
        bool solved;
        int most;  // products
    } cases[] = {
        {"the factors of a nearby matrix",
         [&](const Eigen::VectorXd& v, Eigen::VectorXd& z) { z = nearby.solve(v); }, true, 10},
        {"the diagonal", [&](const Eigen::VectorXd& v, Eigen::VectorXd& z) { z = v.cwiseQuotient(diagonal); },
         false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFactorReuseSolve solve;
        Eigen::VectorXd x;  // none: the solve starts from the preconditioner's answer
        int products = 0;
        EXPECT_EQ(solve.Solve(a, b, c.apply, 36, x, products), c.solved);
        EXPECT_LE(products, c.most);
        if (c.solved) {
            EXPECT_LE(solve.BackwardError(), CFactorReuseSolve::kBackwardErrorTarget);
            EXPECT_LT((a * x - b).norm(), 1e-12 * b.norm());
        }
    }
}
