/*
 * Rounds numbers to integers, to multiples of an increment or to significant digits, and derives a
 * coincidence tolerance from an extent. The work is done in double precision, and integer results
 * pass through ClampToInt at the end. Zero and non-finite inputs are settled before any logarithm
 * is taken.
 */
#include "framework/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kLowestDecimalExponent = -26;
constexpr int kHighestDecimalExponent = 33;

// 10^n correctly rounded (n within the tolerance table's range).
double PowerOfTen(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", n);
    return std::strtod(text, nullptr);
}

// Converting a double outside the int range is undefined in C++, so the limits are returned
// instead, and 0 for NaN.
int ClampToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Significant-digit rounding on a double magnitude, shared by both precisions.
double RoundMagnitudeToSignificant(double magnitude, int digits) {
    // The power of ten at or below the magnitude: 1234.5 to 3 digits has power 1000 and scale 100,
    // so f is 123.45, i is 123 and the result 1230.
    double power = std::pow(10.0, std::floor(std::log10(2.0) * std::log2(magnitude)));
    double scale = std::pow(10.0, digits - 1);
    double f = magnitude / power * scale;
    if (!std::isfinite(f) || power == 0.0 || scale == 0.0) return magnitude;
    double i = std::trunc(f);
    if (f - i >= 0.5) i += 1.0;
    return i / scale * power;
}

}  // namespace

int RoundToInt(float value) {
    double v = value;  // exact: a float plus 0.5 never rounds in double
    return ClampToInt(v >= 0.0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5));
}

void RoundToIncrement(double& value, double increment, int mode) {
    double a = std::fabs(increment);
    if (a == 0.0) {
        value = 0.0;
        return;
    }
    if (mode < 1 || mode > 3) return;
    double q = value / a;
    if (!std::isfinite(q)) return;
    // The quotient stays in double precision and is not limited to 32 bits: a fine increment on a
    // large value must still give the nearest multiple.
    double f = std::fabs(q - std::trunc(q));
    // Mode 1 takes the nearest multiple, 2 the next one up, 3 the next one down. With increment 2,
    // the value 7 has quotient 3.5 and gives 8, 8 and 6; -7 gives -8, -6 and -8.
    if (mode == 1) {
        q = std::round(q);
    } else if (f > 1e-10) {
        if (mode == 2)
            q = q >= 0.0 ? std::round(q + 1.0 - f) : std::round(q + f);
        else
            q = q >= 0.0 ? std::round(q - f) : std::round(q - (1.0 - f));
    }
    value = a * q;
}

double RoundToSignificant(double value, int digits) {
    if (value == 0.0 || !std::isfinite(value)) return value;
    return std::copysign(RoundMagnitudeToSignificant(std::fabs(value), digits), value);
}

float RoundFloatToSignificant(float value, int digits) {
    if (value == 0.0f || !std::isfinite(value)) return value;
    float magnitude = std::fabs(value);
    return static_cast<float>(std::copysign(RoundMagnitudeToSignificant(magnitude, digits), value));
}

int DivideRounded(int numerator, int divisor) {
    if (divisor == 0) return 0;
    // The wider type keeps 2 * r from overflowing.
    long long n = numerator, d = divisor;
    long long q = n / d, r = n % d;
    if (2 * r >= d) ++q;
    return ClampToInt(static_cast<double>(q));
}

double CoincidenceTolerance(double extent) {
    int n;
    if (!std::isfinite(extent)) {
        n = kHighestDecimalExponent;
    } else if (extent <= 0.0) {
        n = kLowestDecimalExponent;
    } else {
        int e = 0;
        std::frexp(extent, &e);
        // The small addition lifts an extent just under a power of ten into the next decade:
        // 999.99 has e = 10, gains 0.015625 and gives n = 3 like 1000, so both get the tolerance
        // 0.1.
        n = static_cast<int>(std::floor(std::log10(extent + std::ldexp(1.0, e - 16))));
        n = std::clamp(n, kLowestDecimalExponent, kHighestDecimalExponent);
    }
    return PowerOfTen(n - 4);
}
