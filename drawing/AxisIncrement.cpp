// Round numbers for axes: increments, decimals and the multiplier of large or small values.

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "drawing/Axes.h"
#include "framework/Rounding.h"

namespace {

constexpr int kMaxDecimals = 6;  // of "%#f"

// Whether q is a whole number, as the rounding to the nearest whole number in single precision sees it.
bool IsWhole(double q) {
    const float f = static_cast<float>(q);
    return f == static_cast<float>(RoundToInt(f));
}

// The candidate increment of one base (1, 2 or 5 times a power of ten), or none.
std::optional<double> CandidateIncrement(double base, int least, int most, double low, double high) {
    double i = base;
    if (low + least * i < high) {
        while (high - low > most * i) {
            i *= 10.0;
            if (low + least * i >= high) break;
        }
    }
    while (low + least * i > high) i /= 10.0;
    if (high - low <= most * i) return i;
    return std::nullopt;
}

// The multiple of i at or beyond `end`, below it (direction -1) or above it (+1). A quotient an int
// holds starts from its nearest whole number in single precision and steps out; a larger one (an
// edited range far from zero for its increment) starts from floor or ceil in double, as the saturated
// start would leave billions of steps, and an increment too fine to move `end` keeps `end`.
double RoundOut(double end, double i, int direction) {
    const double q = end / i;
    if (IsWhole(q)) return end;
    const float f = static_cast<float>(q);
    double out;
    if (std::fabs(f) < 2147483648.0f) {
        out = RoundToInt(f) * i;
        if (direction < 0)
            while (out > end) out -= i;
        else
            while (out < end) out += i;
        return out;
    }
    if (!std::isfinite(q)) return end;
    out = (direction < 0 ? std::floor(q) : std::ceil(q)) * i;
    if (direction < 0 ? out > end : out < end) out += direction * i;
    return (direction < 0 ? out > end : out < end) ? end : out;
}

}  // namespace

int SignificantDecimals(double value, int limit) {
    char text[400];
    std::snprintf(text, sizeof text, "%#f", value);
    int zeros = 0;
    for (const char* c = text + std::char_traits<char>::length(text); c > text && c[-1] == '0'; --c) ++zeros;
    return std::min(kMaxDecimals - zeros, limit);
}

double AxisMultiplier(double magnitude) {
    double exponent = magnitude == 0.0 ? 0.0 : std::log10(magnitude);
    RoundToIncrement(exponent, 3.0, 3);
    return std::pow(10.0, exponent);
}

void LinearValue(double a, double& b, double c, int n) {
    b = a + n * c;
}

int ChooseAxisIncrement(int& count, int least, int most, double low, double high, double& newLow,
                        double& newHigh, double& increment, int integersOnly) {
    if (!(low < high) || least >= most || least < 1 || !std::isfinite(low) || !std::isfinite(high)) {
        count = 0;
        increment = 0.0;
        return -1;
    }
    bool chosen = false;
    double bestWaste = 0.0;
    for (double base : {1.0, 2.0, 5.0}) {
        std::optional<double> candidate = CandidateIncrement(base, least, most, low, high);
        if (!candidate) continue;
        double i = *candidate;
        if (integersOnly && i < 1.0) i = 1.0;
        if (chosen && increment >= 1.0 && i < 1.0) continue;
        const double lo = RoundOut(low, i, -1), hi = RoundOut(high, i, 1);
        const double waste = (hi - lo) - (high - low);
        if (!chosen || (increment < 1.0 && i >= 1.0) || waste < bestWaste) {
            chosen = true;
            bestWaste = waste;
            increment = i;
            newLow = lo;
            newHigh = hi;
        }
    }
    if (!chosen) {
        count = 0;
        increment = 0.0;
        return -1;
    }
    count = RoundToInt(static_cast<float>((newHigh - newLow) / increment));
    return 1;
}
