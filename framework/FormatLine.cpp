/*
 * Formats printf arguments into a string and writes reals as exponent fields that scan back to the
 * same value where the digits allow it. Both ReadBackText overloads share one template, which
 * builds each attempt with FormatLine and tests it by scanning the text again at the value's own
 * precision.
 */
#include "framework/FormatLine.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "framework/CLocaleScope.h"
#include "framework/TextScan.h"

std::string FormatLine(const char* format, ...) {
    CLocaleScope cLocale;
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass for long text needs its own copy, taken
    // beforehand.
    va_copy(again, args);
    char small[512];
    int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string line;
    if (length < 0) {
        line.clear();
    } else if (static_cast<std::size_t>(length) < sizeof small) {
        line.assign(small, static_cast<std::size_t>(length));
    } else {
        // The extra byte holds the NUL that vsnprintf writes, and the last resize cuts it off. A
        // text of 512 characters already comes here, since small holds 511 and the NUL.
        line.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(line.data(), line.size(), format, again);
        line.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    return line;
}

namespace {

bool ReadsBackAs(const std::string& text, float value) {
    float back = 0.0f;
    return ScanText(text.c_str(), "%f", &back) == 1 && back == value;
}

bool ReadsBackAs(const std::string& text, double value) {
    double back = 0.0;
    return ScanText(text.c_str(), "%lf", &back) == 1 && back == value;
}

template <class Value>
std::string ReadBackTextOf(Value value, int digits) {
    const double shown = static_cast<double>(value);
    std::string text = FormatLine("%+12.*e", digits - 1, shown);
    // A NaN never equals itself, so the loop below would add digits in vain.
    if (!std::isfinite(shown)) return text;
    // max_digits10 is 9 for a float and 17 for a double, which bounds the loop. The float 123456.7
    // with 5 digits gives +1.2346e+05, which reads back as 123460; 6 digits give 123457, and 7
    // give +1.234567e+05, which matches.
    for (int more = digits + 1; more <= std::numeric_limits<Value>::max_digits10 && !ReadsBackAs(text, value);
         ++more)
        text = FormatLine("%+.*e", more - 1, shown);
    return text;
}

}  // namespace

std::string ReadBackText(float value, int digits) {
    return ReadBackTextOf(value, digits);
}

std::string ReadBackText(double value, int digits) {
    return ReadBackTextOf(value, digits);
}
