#pragma once
// Solves A x = b to the accuracy of a fresh factorisation with the factors of an earlier, nearby matrix:
// GMRES preconditioned on the right by those factors, its rows scaled so that the residual it drives down
// is the componentwise backward error max_i |b - A x|_i / (|A| |x| + |b|)_i. A factorisation costs as
// much as tens of solves with its factors, and the matrices of successive nonlinear iterations differ
// little, so the factors of one serve several.

#include <Eigen/SparseCore>

#include <functional>

class CFactorReuseSolve {
public:
    using Matrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
    // A matrix stored row by row elsewhere (a CCsrMatrix's arrays), read in place.
    using RowMatrix = Eigen::Map<const Eigen::SparseMatrix<double, Eigen::RowMajor, int>>;
    // z = M^-1 v with the earlier factors.
    using ApplyFactor = std::function<void(const Eigen::VectorXd& v, Eigen::VectorXd& z)>;

    // The componentwise backward error a solve must reach: a few units of rounding, as an L U of the
    // matrix itself leaves.
    static constexpr double kBackwardErrorTarget = 1e-15;

    struct Options {
        // The directions GMRES keeps before it starts again from its answer.
        int restart = 12;
        // The products of a cycle after which its rate projects whether it can reach the target within
        // the limit; 0: never.
        int projectAfter = 4;
        // Whether a cycle stops to measure the backward error as soon as the residual's 2-norm allows
        // its largest component to be below the target (at n^1/2 times the target), rather than only
        // once the 2-norm itself is below it: on a mesh the largest is far below the 2-norm.
        bool measureEarly = false;
        // Whether the preconditioned directions are kept (restart vectors more) or made again from the
        // basis at the end of a cycle (one more application of the factors).
        bool keepDirections = true;
    };

    CFactorReuseSolve() = default;
    explicit CFactorReuseSolve(const Options& options) : options_(options) {}

    // Solves into x from the x given, the last iteration's answer (from M^-1 b where x is not a finite
    // vector of A's size). True when the backward error reached the target within `limit` products with A
    // (their count in `iterations`); false otherwise, x then holding no usable answer. A solve whose rate
    // after a few products would not reach the target within the limit stops there, as does one whose
    // cycle did not halve the backward error (rounding bounds what it shows).
    bool Solve(const Matrix& a, const Eigen::VectorXd& b, const ApplyFactor& applyFactor, int limit,
               Eigen::VectorXd& x, int& iterations);
    bool Solve(const RowMatrix& a, const Eigen::VectorXd& b, const ApplyFactor& applyFactor, int limit,
               Eigen::VectorXd& x, int& iterations);

    // The backward error of the last solve's answer.
    double BackwardError() const { return backwardError_; }

    // Gives back the workspace's memory.
    void Release();

private:
    template <class MatrixType>
    bool SolveWith(const MatrixType& a, const Eigen::VectorXd& b, const ApplyFactor& applyFactor, int limit,
                   Eigen::VectorXd& x, int& iterations);
    // r = (b - A x) / s and s = |A| |x| + |b| (1 where that is 0), in one pass over A; gives max |r_i|.
    double ScaledResidual(const Matrix& a, const Eigen::VectorXd& b, const Eigen::VectorXd& x);
    double ScaledResidual(const RowMatrix& a, const Eigen::VectorXd& b, const Eigen::VectorXd& x);
    double ScaleResidual();

    Eigen::VectorXd scale_, residual_, work_, product_, direction_;
    Eigen::MatrixXd basis_, directions_;  // the Krylov basis and the preconditioned directions
    double backwardError_ = 0.0;
    Options options_;
};
