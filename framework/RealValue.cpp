/*
 * Orders real values within a margin that grows with their size and formats them as text. IsLess
 * and IsGreater both rest on CompareWithTolerance, so two different values can be neither less nor
 * greater than each other. The text is made from the double alone; the carried words play no part.
 */
#include "framework/RealValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

RealValue RealValue::Log() const { return std::log(value); }

RealValue RealValue::Power(const RealValue& y) const { return std::pow(value, y.value); }

bool RealValue::IsLess(const RealValue& a, const RealValue& b) {
    return CompareWithTolerance(a.value, b.value, kRealTolerance) == -1;
}

bool RealValue::IsGreater(const RealValue& a, const RealValue& b) {
    return CompareWithTolerance(a.value, b.value, kRealTolerance) == 1;
}

int CompareWithTolerance(double a, double b, double tolerance) {
    // frexp leaves the exponent unspecified for infinities and NaN; start from 0 so that it is defined.
    int exponentA = 0;
    int exponentB = 0;
    std::frexp(a, &exponentA);
    std::frexp(b, &exponentB);
    // The margin follows the larger operand: for 1000 and 1000.01 the exponent is 10, so 2^-16
    // becomes 2^-6 = 0.015625 and they count as equal; 1000 and 1000.02 do not.
    double scaled = std::ldexp(tolerance, std::max(exponentA, exponentB));
    double difference = a - b;
    if (difference > scaled) return 1;
    if (difference < -scaled) return -1;
    // NaN fails both tests above and would otherwise pass for equality.
    if (std::isnan(difference)) return -1;
    return 0;
}

int CompareWithTolerance(const RealValue& a, const RealValue& b, const RealValue& tolerance) {
    return CompareWithTolerance(a.value, b.value, tolerance.value);
}

namespace {

// Drops the zeros that end a fraction; the decimal point stays.
void TrimFraction(std::string& digits) {
    // Without a point the zeros belong to the number: 1200 must not become 12.
    if (digits.find('.') == std::string::npos) return;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string FormatRealValue(const RealValue& v, int digits) {
    double x = v.value;
    digits = std::clamp(digits, 1, 17);
    char buffer[64];
    if (!std::isfinite(x)) {
        std::snprintf(buffer, sizeof buffer, "%g", x);
        return buffer;
    }
    // Digits before the point, from the exact decimal exponent of x (zero counts as having none).
    int before = 0;
    if (x != 0.0) {
        std::snprintf(buffer, sizeof buffer, "%.16e", std::fabs(x));
        // 1234.5 prints with e+03, giving 4 digits before the point; 0.05 prints with e-02, giving
        // -1 and so exponent form.
        before = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
    }
    if (before >= 0 && before <= digits) {
        std::snprintf(buffer, sizeof buffer, "%.*f", digits - before, x);
        std::string text = buffer;
        TrimFraction(text);
        return text;
    }
    // The # flag keeps the point even when digits is 1 and no fraction follows.
    std::snprintf(buffer, sizeof buffer, "%#.*e", digits - 1, x);
    std::string text = buffer;
    std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    TrimFraction(mantissa);
    int exponent = std::atoi(text.c_str() + e + 1);
    std::snprintf(buffer, sizeof buffer, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return mantissa + buffer;
}
