/*
 * Finds a root by first bracketing it and then narrowing the bracket. Both ends are evaluated and
 * moved outward until the function changes sign; each iteration then takes an interpolated or a
 * halving step from the best estimate. The caller's function runs once for each trial point, so
 * any state it writes changes with each trial. Failures come back as kRootBrentFailed, with the
 * reason in the outcome.
 */
#include "numerics/climate/RootBrent.h"

#include <cmath>

#include "numerics/climate/ClimateConstants.h"

namespace {

// Zero counts as opposite to either sign, so an end lying exactly on the root stops the widening.
bool OppositeSigns(double a, double b) {
    return (a <= 0.0 && b >= 0.0) || (a >= 0.0 && b <= 0.0);
}

}  // namespace

double root_brent(double x1, double x2, const std::function<double(double)>& function,
                  RootBrentOutcome* outcome) {
    using namespace climate;
    RootBrentOutcome local;
    RootBrentOutcome& out = outcome ? *outcome : local;
    out = RootBrentOutcome{};

    double a = x1, b = x2;
    double fa = function(a), fb = function(b);
    // The bracket searched and the function at its ends, kept in the outcome.
    auto finish = [&](RootBrentStatus status, double root) {
        out.status = status;
        out.low = a;
        out.high = b;
        out.lowValue = fa;
        out.highValue = fb;
        return status == RootBrentStatus::Found ? root : kRootBrentFailed;
    };
    if (!std::isfinite(fa) || !std::isfinite(fb)) return finish(RootBrentStatus::NotFinite, 0.0);
    while (!OppositeSigns(fa, fb) && out.widenings < kRootBrentWidenings) {
        a -= kRootBrentWidening;
        b += kRootBrentWidening;
        fa = function(a);
        fb = function(b);
        ++out.widenings;
        if (!std::isfinite(fa) || !std::isfinite(fb)) return finish(RootBrentStatus::NotFinite, 0.0);
    }
    if (!OppositeSigns(fa, fb)) return finish(RootBrentStatus::NoSignChange, 0.0);
    if (fa == 0.0) return finish(RootBrentStatus::Found, a);
    // Sets the status to Found before the loop, so a converged return needs no update. Later moves
    // of a, b and c do not reach the outcome's bracket.
    finish(RootBrentStatus::Found, 0.0);  // the bracket the iterations start from

    // b is the best estimate, a the previous one, c the other end of the bracket [b, c].
    double c = b, fc = fb, d = 0.0, e = 0.0;
    for (int iteration = 1; iteration <= kRootBrentIterations; ++iteration) {
        out.iterations = iteration;
        // The root must lie between b and c. When both have the same sign, the previous estimate a
        // has the other one and becomes c; the first pass sets c this way.
        if ((fb > 0.0 && fc > 0.0) || (fb < 0.0 && fc < 0.0)) {
            c = a;
            fc = fa;
            e = d = b - a;
        }
        // Keeps the smaller residual at b, since b is what gets returned.
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        // At b = -10 this is 6e-7 + 1e-7 = 7e-7.
        const double tolerance = kRootBrentRelativeTolerance * std::fabs(b) + kRootBrentAbsoluteTolerance;
        const double half = 0.5 * (c - b);
        if (std::fabs(half) <= tolerance || fb == 0.0) return b;
        if (std::fabs(e) >= tolerance && std::fabs(fa) > std::fabs(fb)) {
            // Inverse quadratic interpolation (the secant when only two points differ).
            double p, q;
            const double s = fb / fa;
            // With a = c = 0, fa = -4, b = 3 and fb = 2, s is -0.5, p and q are both 1.5, and the
            // sign change below gives d = -1, so b moves to 2.
            if (a == c) {
                p = 2.0 * half * s;
                q = 1.0 - s;
            } else {
                const double r = fb / fc, t = fa / fc;
                p = s * (2.0 * half * t * (t - r) - (b - a) * (r - 1.0));
                q = (t - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0) q = -q;
            p = std::fabs(p);
            // Accept the interpolation only inside the bracket and when it shrinks fast enough.
            const double limit1 = 3.0 * half * q - std::fabs(tolerance * q);
            // The step must also stay under half of e, an earlier step length; otherwise the
            // interval is halved.
            const double limit2 = std::fabs(e * q);
            if (2.0 * p < (limit1 < limit2 ? limit1 : limit2)) {
                e = d;
                d = p / q;
            } else {
                d = half;
                e = d;
            }
        } else {
            d = half;
            e = d;
        }
        a = b;
        fa = fb;
        // Moves by at least the tolerance toward c, so b cannot stall on tiny steps.
        b += std::fabs(d) > tolerance ? d : std::copysign(tolerance, half);
        fb = function(b);
        if (!std::isfinite(fb)) {
            out.status = RootBrentStatus::NotFinite;
            return kRootBrentFailed;
        }
    }
    out.status = RootBrentStatus::TooManyIterations;
    return kRootBrentFailed;
}
