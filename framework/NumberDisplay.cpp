/*
 * Formats a coordinate to a fixed count of digits and chooses that count from the extents of each
 * axis, so that positions far from zero on a short axis stay distinguishable.
 */
#include "framework/NumberDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/CLocaleScope.h"

void FormatDigits(double value, std::string& out, int digits) {
    out.assign(1, value < 0.0 ? '-' : ' ');
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? "nan" : "inf";
        return;
    }
    char work[400];  // the largest double has 309 integer digits
    {
        // The loops below look for '.', which another locale may replace by a comma.
        CLocaleScope cLocale;
        std::snprintf(work, sizeof work, "%12.12f", value);
    }
    const char* p = work;
    if (*p == '-') ++p;
    int written = 0;
    for (; *p && *p != '.'; ++p, ++written) out += written < digits ? *p : '0';
    if (written < digits && *p == '.') {
        out += '.';
        for (++p; *p && written < digits; ++p, ++written) out += *p;
    }
}

namespace {
int AxisDigits(double a, double b) {
    double lo = std::min(a, b), hi = std::max(a, b);
    double range = hi - lo;
    if (!(range > 0.0) || !std::isfinite(range)) return 5;
    // From 100000 to 100010 this is 5 - 1 = 4, giving 9 digits. A lower end of 0 has no logarithm
    // and counts as 0.
    double d = std::trunc((lo == 0.0 ? 0.0 : std::log10(std::fabs(lo))) - std::log10(range));
    if (!(d > 0.0)) return 5;
    return static_cast<int>(std::min(d, 400.0)) + 5;
}
}  // namespace

CoordinateDigits ComputeCoordinateDigits(double x1, double x2, double y1, double y2) {
    return {AxisDigits(x1, x2), AxisDigits(y1, y2)};
}
