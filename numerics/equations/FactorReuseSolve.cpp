#include "numerics/equations/FactorReuseSolve.h"

#include <algorithm>
#include <cmath>

namespace {

// The products a cycle would take to bring its residual from `start` to the target at the rate it fell
// to `now` in `products`. GMRES gains speed as its basis grows, so this errs towards going on.
double ProjectedProducts(double start, double now, int products) {
    const double target = 0.5 * CFactorReuseSolve::kBackwardErrorTarget;
    if (!(now < start)) return HUGE_VAL;
    const double perProduct = std::log(now / start) / products;
    return std::log(target / start) / perProduct;
}

// y = S^-1 A x, S = diag(scale). A matrix stored by rows is read row by row, each row's products summed
// in turn as Eigen's product sums them (0 + the sum, as there), and each divided as it is made rather
// than in a second pass over y.
void MultiplyScaled(const CFactorReuseSolve::RowMatrix& a, const Eigen::VectorXd& x,
                    const Eigen::VectorXd& scale, Eigen::VectorXd& y, Eigen::VectorXd&) {
    const Eigen::Index n = a.rows();
    y.resize(n);
    const int* starts = a.outerIndexPtr();
    const int* columns = a.innerIndexPtr();
    const double* values = a.valuePtr();
    const double* in = x.data();
    const double* s = scale.data();
    double* out = y.data();
    for (Eigen::Index i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int k = starts[i]; k < starts[i + 1]; ++k) sum += values[k] * in[columns[k]];
        out[i] = (0.0 + sum) / s[i];
    }
}

void MultiplyScaled(const CFactorReuseSolve::Matrix& a, const Eigen::VectorXd& x,
                    const Eigen::VectorXd& scale, Eigen::VectorXd& y, Eigen::VectorXd& product) {
    product.noalias() = a * x;
    y = product.cwiseQuotient(scale);
}

}  // namespace

void CFactorReuseSolve::Release() {
    *this = CFactorReuseSolve(options_);
}

double CFactorReuseSolve::ScaledResidual(const Matrix& a, const Eigen::VectorXd& b,
                                         const Eigen::VectorXd& x) {
    const Eigen::Index n = a.rows();
    residual_ = b;
    scale_ = b.cwiseAbs();
    const int* starts = a.outerIndexPtr();
    const int* rows = a.innerIndexPtr();
    const double* values = a.valuePtr();
    for (Eigen::Index j = 0; j < n; ++j) {
        const double xj = x(j);
        const double magnitude = std::fabs(xj);
        for (int k = starts[j]; k < starts[j + 1]; ++k) {
            residual_(rows[k]) -= values[k] * xj;
            scale_(rows[k]) += std::fabs(values[k]) * magnitude;
        }
    }
    return ScaleResidual();
}

double CFactorReuseSolve::ScaledResidual(const RowMatrix& a, const Eigen::VectorXd& b, const Eigen::VectorXd& x) {
    const Eigen::Index n = a.rows();
    residual_.resize(n);
    scale_.resize(n);
    const int* starts = a.outerIndexPtr();
    const int* columns = a.innerIndexPtr();
    const double* values = a.valuePtr();
    for (Eigen::Index i = 0; i < n; ++i) {
        double r = b(i), s = std::fabs(b(i));
        for (int k = starts[i]; k < starts[i + 1]; ++k) {
            const double xj = x(columns[k]);
            r -= values[k] * xj;
            s += std::fabs(values[k] * xj);
        }
        residual_(i) = r;
        scale_(i) = s;
    }
    return ScaleResidual();
}

double CFactorReuseSolve::ScaleResidual() {
    double largest = 0.0;
    for (Eigen::Index i = 0; i < residual_.size(); ++i) {
        if (scale_(i) == 0.0) scale_(i) = 1.0;
        residual_(i) /= scale_(i);
        largest = std::max(largest, std::fabs(residual_(i)));
    }
    return largest;
}

bool CFactorReuseSolve::Solve(const Matrix& a, const Eigen::VectorXd& b, const ApplyFactor& applyFactor,
                              int limit, Eigen::VectorXd& x, int& iterations) {
    return SolveWith(a, b, applyFactor, limit, x, iterations);
}

bool CFactorReuseSolve::Solve(const RowMatrix& a, const Eigen::VectorXd& b, const ApplyFactor& applyFactor,
                              int limit, Eigen::VectorXd& x, int& iterations) {
    return SolveWith(a, b, applyFactor, limit, x, iterations);
}

template <class MatrixType>
bool CFactorReuseSolve::SolveWith(const MatrixType& a, const Eigen::VectorXd& b, const ApplyFactor& applyFactor,
                                  int limit, Eigen::VectorXd& x, int& iterations) {
    const Eigen::Index n = a.rows();
    const int kRestart = options_.restart;
    iterations = 0;
    if (x.size() != n || !x.allFinite()) applyFactor(b, x);
    backwardError_ = ScaledResidual(a, b, x);
    if (basis_.rows() != n) {
        basis_.resize(n, kRestart + 1);
        if (options_.keepDirections) directions_.resize(n, kRestart);
    }
    // Where the 2-norm of the scaled residual may stand with its largest component below the target.
    double measureAt = 0.5 * kBackwardErrorTarget;
    if (options_.measureEarly) measureAt *= std::sqrt(static_cast<double>(n));
    Eigen::MatrixXd hessenberg(kRestart + 1, kRestart);
    Eigen::VectorXd cosines(kRestart), sines(kRestart), g(kRestart + 1);
    while (std::isfinite(backwardError_) && backwardError_ > kBackwardErrorTarget) {
        if (iterations >= limit) return false;
        // One cycle on S^-1 A M^-1 S, S = diag(scale_), from the scaled residual.
        const double beta = residual_.norm();
        basis_.col(0) = residual_ / beta;
        g.setZero();
        g(0) = beta;
        int k = 0;
        bool measuring = false;
        while (k < kRestart && iterations < limit) {
            work_ = basis_.col(k).cwiseProduct(scale_);
            applyFactor(work_, direction_);
            if (options_.keepDirections) directions_.col(k) = direction_;
            MultiplyScaled(a, direction_, scale_, work_, product_);
            ++iterations;
            for (int j = 0; j <= k; ++j) {  // modified Gram-Schmidt
                hessenberg(j, k) = basis_.col(j).dot(work_);
                work_ -= hessenberg(j, k) * basis_.col(j);
            }
            const double next = work_.norm();
            hessenberg(k + 1, k) = next;
            if (next > 0.0) basis_.col(k + 1) = work_ / next;
            for (int j = 0; j < k; ++j) {
                const double h0 = hessenberg(j, k), h1 = hessenberg(j + 1, k);
                hessenberg(j, k) = cosines(j) * h0 + sines(j) * h1;
                hessenberg(j + 1, k) = -sines(j) * h0 + cosines(j) * h1;
            }
            const double radius = std::hypot(hessenberg(k, k), next);
            if (radius == 0.0 || !std::isfinite(radius)) return false;
            cosines(k) = hessenberg(k, k) / radius;
            sines(k) = next / radius;
            hessenberg(k, k) = radius;
            hessenberg(k + 1, k) = 0.0;
            g(k + 1) = -sines(k) * g(k);
            g(k) = cosines(k) * g(k);
            ++k;
            // The 2-norm bounds the largest component: below the target, so is the backward error.
            if (std::fabs(g(k)) <= 0.5 * kBackwardErrorTarget || next == 0.0) break;
            if (std::fabs(g(k)) <= measureAt) {
                measuring = true;
                break;
            }
            // A cycle that at its rate would not reach the target within the limit is given up at once:
            // new factors cost less than the products it would spend first.
            if (options_.projectAfter > 0 && k >= options_.projectAfter &&
                ProjectedProducts(beta, std::fabs(g(k)), k) > limit - iterations + k)
                return false;
        }
        const Eigen::VectorXd y =
            hessenberg.topLeftCorner(k, k).triangularView<Eigen::Upper>().solve(g.head(k));
        if (options_.keepDirections) {
            x.noalias() += directions_.leftCols(k) * y;
        } else {
            work_.noalias() = basis_.leftCols(k) * y;
            work_.array() *= scale_.array();
            applyFactor(work_, direction_);
            x += direction_;
        }
        const double residualNorm = std::fabs(g(k));
        const double previous = backwardError_;
        backwardError_ = ScaledResidual(a, b, x);
        // Measured early and not there yet: the largest component stood nearer the 2-norm than hoped,
        // so the next cycle measures only once the 2-norm has fallen as much further.
        if (measuring && backwardError_ > kBackwardErrorTarget) {
            measureAt = std::max(0.5 * kBackwardErrorTarget, residualNorm * 0.5 * kBackwardErrorTarget / backwardError_);
            continue;
        }
        // Rounding bounds what the residual can show: a cycle that gains less than half has met it.
        if (!(backwardError_ < 0.5 * previous) && backwardError_ > kBackwardErrorTarget) return false;
    }
    return std::isfinite(backwardError_);
}
