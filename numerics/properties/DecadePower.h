#pragma once
// Conductivity curves hold log10 K. Ten to a power through exp is several times faster than std::pow
// and differs from it by a few units in the last place, far below the curves' own accuracy.

#include <cmath>

constexpr double kLn10 = 2.302585092994046;

inline double TenToThe(double exponent) {
    return std::exp(kLn10 * exponent);
}
