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

// Measured as soon as the 2-norm allows the target, a solve with a preconditioner that needs tens of
// products (the diagonal of a shifted Laplacian) stops in fewer products than one that waits for the
// 2-norm itself; made again from the basis rather than kept, the directions give the same answer to
// rounding, as does the matrix read row by row. Every variant reaches the target.
TEST(FactorReuseSolveTest, EarlyMeasurementAndDirectionsMadeAgainReachTheSameAnswer) {
    const Matrix a = Laplacian(30, 0.3);
    const Eigen::VectorXd b = Eigen::VectorXd::LinSpaced(a.rows(), -1.0, 2.0);
    const Eigen::VectorXd diagonal = a.diagonal();
    const CFactorReuseSolve::ApplyFactor apply = [&](const Eigen::VectorXd& v, Eigen::VectorXd& z) {
        z = v.cwiseQuotient(diagonal);
    };
    struct Case {
        const char* name;
        CFactorReuseSolve::Options options;
    } cases[] = {
        {"directions kept, measured at the 2-norm", {120, 0, false, true}},
        {"directions kept, measured early", {120, 0, true, true}},
        {"directions made again, measured early", {120, 0, true, false}},
    };
    Eigen::VectorXd reference;
    int referenceProducts = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFactorReuseSolve solve(c.options);
        Eigen::VectorXd x = Eigen::VectorXd::Zero(a.rows());
        int products = 0;
        ASSERT_TRUE(solve.Solve(a, b, apply, 200, x, products));
        EXPECT_LE(solve.BackwardError(), CFactorReuseSolve::kBackwardErrorTarget);
        if (reference.size() == 0) {
            reference = x;
            referenceProducts = products;
            continue;
        }
        EXPECT_LT(products, referenceProducts);
        EXPECT_LT((x - reference).cwiseAbs().maxCoeff(), 1e-13 * reference.cwiseAbs().maxCoeff());
    }

    // The same matrix stored row by row and read in place: the same answer in as many products.
    const Eigen::SparseMatrix<double, Eigen::RowMajor, int> rows = a;
    const CFactorReuseSolve::RowMatrix map(rows.rows(), rows.cols(), rows.nonZeros(), rows.outerIndexPtr(),
                                           rows.innerIndexPtr(), rows.valuePtr());
    CFactorReuseSolve byRows(cases[0].options);
    Eigen::VectorXd x = Eigen::VectorXd::Zero(a.rows());
    int products = 0;
    ASSERT_TRUE(byRows.Solve(map, b, apply, 200, x, products));
    EXPECT_LE(byRows.BackwardError(), CFactorReuseSolve::kBackwardErrorTarget);
    EXPECT_NEAR(products, referenceProducts, 1);
    EXPECT_LT((x - reference).cwiseAbs().maxCoeff(), 1e-13 * reference.cwiseAbs().maxCoeff());
}
