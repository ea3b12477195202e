#include "numerics/points/ConductivityIntegral.h"

#include <algorithm>
#include <cmath>

#include "curves/SolverCurves.h"
#include "numerics/properties/DecadePower.h"

namespace {

// Four-point Gauss-Legendre on [-1, 1].
constexpr double kGaussNodes[4] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563,
                                   0.8611363115940526};
constexpr double kGaussWeights[4] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461,
                                     0.3478548451374538};
// Sub-intervals of a segment: log10 K moves by at most this much over each (four points then integrate
// 10^y to about 1e-9 of itself).
constexpr double kDecadesPerInterval = 0.5;
constexpr int kMostIntervals = 256;
// Below this relative difference of K(a) and K(b) the derivatives of the mean are taken at the middle:
// (K(b) - k) / (b - a) would be lost to rounding.
constexpr double kFlatConductivity = 1e-7;

}  // namespace

void CConductivityIntegral::Assign(const SolverCurvePoint* rows, int count) {
    rows_.assign(rows, rows + count);
    constant_ = rows_.size() < 2 || (rows_.size() == 2 && rows_[0].y == rows_[1].y);
    cumulative_.assign(rows_.size(), 0.0);
    for (std::size_t k = 1; k < rows_.size(); ++k)
        cumulative_[k] =
            cumulative_[k - 1] + SegmentIntegral(static_cast<int>(k) - 1, rows_[k - 1].x, rows_[k].x);
}

bool CConductivityIntegral::Holds(const SolverCurvePoint* rows, int count) const {
    return static_cast<std::size_t>(count) == rows_.size() &&
           std::equal(rows, rows + count, rows_.begin(),
                      [](const SolverCurvePoint& a, const SolverCurvePoint& b) {
                          return a.x == b.x && a.y == b.y && a.slope == b.slope;
                      });
}

double CConductivityIntegral::LogConductivity(double p) const {
    return EvaluateFunctionCurve(rows_.data(), static_cast<int>(rows_.size()), p, CurveEvaluationKind::Spline,
                                 0.0, 0.0);
}

double CConductivityIntegral::Conductivity(double p) const {
    return rows_.empty() ? 0.0 : TenToThe(LogConductivity(p));
}

double CConductivityIntegral::ConductivitySlope(double p) const {
    const int n = static_cast<int>(rows_.size());
    if (constant_ || !(p > rows_.front().x && p < rows_.back().x)) return 0.0;
    return Conductivity(p) * kLn10 * EvaluateFunctionSlope(rows_.data(), n, p);
}

double CConductivityIntegral::SegmentIntegral(int k, double from, double to) const {
    const double length = to - from;
    if (!(length > 0.0)) return 0.0;
    const SolverCurvePoint& r0 = rows_[static_cast<std::size_t>(k)];
    const SolverCurvePoint& r1 = rows_[static_cast<std::size_t>(k) + 1];
    // How far log10 K moves over [from, to], with room for the cubic's bulge between its ends.
    const double y0 = HermiteSegmentValue(rows_.data(), k, from),
                 y1 = HermiteSegmentValue(rows_.data(), k, to);
    const double travel = std::fabs(y1 - y0) + 0.25 * (std::fabs(r0.slope) + std::fabs(r1.slope)) * length;
    const int intervals = std::clamp(static_cast<int>(travel / kDecadesPerInterval) + 1, 1, kMostIntervals);
    const double h = length / intervals;
    double sum = 0.0;
    for (int s = 0; s < intervals; ++s) {
        const double middle = from + (s + 0.5) * h;
        for (int g = 0; g < 4; ++g)
            sum += kGaussWeights[g] *
                   TenToThe(HermiteSegmentValue(rows_.data(), k, middle + 0.5 * h * kGaussNodes[g]));
    }
    return 0.5 * h * sum;
}

double CConductivityIntegral::Integral(End& ea, End& eb) const {
    const double a = ea.p, b = eb.p;
    if (rows_.empty() || a == b) return 0.0;
    if (b < a) return -Integral(eb, ea);
    if (constant_) return (b - a) * Conductivity(a);
    const int n = static_cast<int>(rows_.size());
    const double first = rows_.front().x, last = rows_.back().x;
    double sum = 0.0;
    // Held beyond the ends.
    if (a < first) sum += (std::min(b, first) - a) * TenToThe(rows_.front().y);
    if (b > last) sum += (b - std::max(a, last)) * TenToThe(rows_.back().y);
    const double from = std::max(a, first), to = std::min(b, last);
    if (!(to > from)) return sum;
    // `from` and `to` each follow from their own end alone: their segments and the integrals to those
    // segments' ends serve every pair the end belongs to.
    if (ea.upSegment < 0) ea.upSegment = FindCurveSegment(rows_.data(), n, from);
    if (eb.downSegment < 0) eb.downSegment = FindCurveSegment(rows_.data(), n, to);
    const int ka = ea.upSegment, kb = eb.downSegment;
    if (ka == kb) return sum + SegmentIntegral(ka, from, to);
    if (!ea.haveUp) {
        ea.up = SegmentIntegral(ka, from, rows_[static_cast<std::size_t>(ka) + 1].x);
        ea.haveUp = true;
    }
    if (!eb.haveDown) {
        eb.down = SegmentIntegral(kb, rows_[static_cast<std::size_t>(kb)].x, to);
        eb.haveDown = true;
    }
    return sum + ea.up + (cumulative_[static_cast<std::size_t>(kb)] - cumulative_[static_cast<std::size_t>(ka) + 1]) +
           eb.down;
}

CConductivityIntegral::Mean CConductivityIntegral::KirchhoffMean(End& ea, End& eb, double Ka, double Kb) const {
    const double a = ea.p, b = eb.p;
    Mean m;
    if (a == b || std::fabs(Kb - Ka) <= kFlatConductivity * std::max(Ka, Kb)) {
        const double middle = 0.5 * (a + b);
        m.k = a == b ? Ka : Integral(ea, eb) / (b - a);
        m.dkda = m.dkdb = 0.5 * ConductivitySlope(middle);
        return m;
    }
    m.k = Integral(ea, eb) / (b - a);
    m.dkdb = (Kb - m.k) / (b - a);
    m.dkda = (Ka - m.k) / (a - b);
    return m;
}
