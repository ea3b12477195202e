#pragma once
// `root_brent`: a root of a function of one variable by Brent's method (Brent 1973), inverse quadratic
// interpolation safeguarded by bisection, as the snow routines use it for their surface and base
// temperatures.

#include <functional>

// How a search ended.
enum class RootBrentStatus : int {
    Found = 0,
    NoSignChange = 1,       // no bracket after ten widenings
    TooManyIterations = 2,  // no convergence in 1000 iterations
    NotFinite = 3,          // the function gave a value that is no number
};

// What a search did: its status, the bracket it ended with and the function values at its ends.
struct RootBrentOutcome {
    RootBrentStatus status = RootBrentStatus::Found;
    double low = 0.0, high = 0.0;            // the last bracket tried
    double lowValue = 0.0, highValue = 0.0;  // the function there
    int widenings = 0;
    int iterations = 0;
};

// The root of `function` between `x1` and `x2`. While the function has the same sign at both ends, the
// bracket widens by 10 on each side, up to ten times. Converges to 6e-8 |x| + 1e-7. Returns the root, or
// -9999 when there is none (the outcome says why); an end where the function is exactly 0 is the root.
double root_brent(double x1, double x2, const std::function<double(double)>& function,
                  RootBrentOutcome* outcome = nullptr);
