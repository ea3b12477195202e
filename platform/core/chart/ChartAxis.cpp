/*
 * Turns a requested scale and the chart's data into the range and divisions to draw, then places
 * values, ticks and labels on that axis. ComputeChartAxis comes first: it keeps a usable fixed
 * range or rounds the data's limits outward, to a multiple of a round step or to whole decades.
 * Its ChartAxis then goes to the other three functions, which rely on minimum < maximum and do not
 * check it again. Nothing is kept between calls, so the same axis gives the same ticks and labels.
 */
#include "platform/core/chart/ChartAxis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pellora {
namespace {

constexpr int kAutomaticDivisionsTarget = 6;

// A step of 1, 2 or 5 times a power of ten near `raw`.
double NiceStep(double raw) {
    // `raw` must be positive and finite, or the logarithm has no usable result. For data from 0 to
    // 47 the raw step is 7.83: magnitude 1, r 7.83, so the step becomes 10 and the axis runs from
    // 0 to 50 in 5 divisions.
    double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double r = raw / magnitude;
    double nice = r <= 1.0 ? 1.0 : r <= 2.0 ? 2.0 : r <= 5.0 ? 5.0 : 10.0;
    return nice * magnitude;
}

bool Usable(double value, bool logarithmic) {
    return std::isfinite(value) && (!logarithmic || value > 0.0);
}

bool UsableDivisions(int divisions) {
    return divisions >= 1 && divisions <= kChartMaxDivisions;
}

ChartAxis AutomaticLinear(double lo, double hi) {
    // Equal limits would give a zero range and no step. A lone value of 50 is widened to 45..55,
    // which the step of 2 then rounds out to 44..56 in 6 divisions.
    if (lo == hi) {
        double pad = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
        lo -= pad;
        hi += pad;
    }
    double range = hi - lo;
    // Two finite limits can still lie further apart than a double can hold, such as -1e308 and
    // 1e308; the data's own limits then serve in two divisions.
    if (!std::isfinite(range)) return {lo, hi, 2, false};
    double step = NiceStep(range / kAutomaticDivisionsTarget);
    // The tolerance keeps a limit already on a step from gaining an empty division: 0.3 / 0.1
    // comes out just below 3, and a plain floor would start the axis at 0.2.
    double minimum = std::floor(lo / step + 1e-9) * step;
    double maximum = std::ceil(hi / step - 1e-9) * step;
    int divisions = static_cast<int>(std::lround((maximum - minimum) / step));
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || maximum <= minimum ||
        !UsableDivisions(divisions))
        return {lo, hi, 2, false};
    return {minimum, maximum, divisions, false};
}

ChartAxis AutomaticLogarithmic(double lo, double hi) {
    // Data from 3 to 450 gives exponents 0 and 3, so the axis runs from 1 to 1000 with one
    // division per decade. If the data is a single power of ten both exponents agree, and a decade
    // is added above it.
    double first = std::floor(std::log10(lo));
    double last = std::ceil(std::log10(hi));
    if (last <= first) last = first + 1.0;
    double minimum = std::pow(10.0, first);
    double maximum = std::pow(10.0, last);
    if (minimum <= 0.0 || !std::isfinite(maximum)) return {lo, hi * 10.0, 1, true};
    return {minimum, maximum, static_cast<int>(last - first), true};
}

int DivisionsWithin(double minimum, double maximum, bool logarithmic) {
    if (logarithmic) {
        // Part of a decade counts as a whole one: 1 to 500 gives 3. The tolerance stops rounding
        // noise from turning exactly 3 decades into 4.
        int decades = static_cast<int>(std::ceil(std::log10(maximum / minimum) - 1e-9));
        return std::clamp(decades, 1, kChartMaxDivisions);
    }
    double range = maximum - minimum;
    if (!std::isfinite(range)) return 2;
    // The step only sets the count here, since the fixed limits must stay as given. For 0 to 45
    // the step is 10, 4.5 rounds to 5, and the ticks end up 9 apart.
    double step = NiceStep(range / kAutomaticDivisionsTarget);
    return std::clamp(static_cast<int>(std::lround(range / step)), 1, kChartMaxDivisions);
}

}  // namespace

ChartAxis ComputeChartAxis(const ChartScale& scale, bool logarithmic, std::span<const double> values) {
    if (!scale.automatic && Usable(scale.minimum, logarithmic) && Usable(scale.maximum, logarithmic) &&
        scale.maximum > scale.minimum) {
        int divisions = UsableDivisions(scale.divisions)
                            ? scale.divisions
                            : DivisionsWithin(scale.minimum, scale.maximum, logarithmic);
        return {scale.minimum, scale.maximum, divisions, logarithmic};
    }
    // The limits start crossed, so lo > hi after the loop means that no value was usable and a
    // default axis is returned.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (double v : values) {
        if (!Usable(v, logarithmic)) continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    if (lo > hi) return logarithmic ? ChartAxis{1.0, 10.0, 1, true} : ChartAxis{0.0, 1.0, 5, false};
    return logarithmic ? AutomaticLogarithmic(lo, hi) : AutomaticLinear(lo, hi);
}

double ChartAxisFraction(const ChartAxis& axis, double value) {
    if (!Usable(value, axis.logarithmic)) return std::numeric_limits<double>::quiet_NaN();
    if (axis.logarithmic) {
        // Distances are measured in decades: on an axis from 1 to 1000 the value 10 lies at one
        // third.
        double span = std::log10(axis.maximum) - std::log10(axis.minimum);
        return (std::log10(value) - std::log10(axis.minimum)) / span;
    }
    // Halved so that ranges near the largest doubles do not overflow.
    return (value * 0.5 - axis.minimum * 0.5) / (axis.maximum * 0.5 - axis.minimum * 0.5);
}

std::vector<double> ChartAxisTicks(const ChartAxis& axis) {
    std::vector<double> ticks;
    int divisions = std::clamp(axis.divisions, 1, kChartMaxDivisions);
    ticks.reserve(divisions + 1);
    if (axis.logarithmic) {
        double first = std::log10(axis.minimum);
        double span = std::log10(axis.maximum) - first;
        for (int k = 0; k <= divisions; ++k) ticks.push_back(std::pow(10.0, first + span * k / divisions));
        // Going through log10 and pow can miss the limits by a last digit, so the end ticks are
        // set to them exactly.
        ticks.front() = axis.minimum;
        ticks.back() = axis.maximum;
        return ticks;
    }
    // Dividing before subtracting keeps a range wider than the largest double finite when there
    // are two or more divisions.
    double step = axis.maximum / divisions - axis.minimum / divisions;
    for (int k = 0; k <= divisions; ++k) {
        double v = k == divisions ? axis.maximum : axis.minimum + step * k;
        if (std::fabs(v) < std::fabs(step) * 1e-9) v = 0.0;  // no "-0" or 1e-17 at zero
        ticks.push_back(v);
    }
    return ticks;
}

std::string FormatChartAxisLabel(const ChartAxis& axis, double value) {
    char text[64];
    if (axis.logarithmic) {
        // Decades from 0.001 to 10000 are written out, with as many decimals as the negative
        // exponent asks for (0.01 has two); other decades look like 1E+05. Ticks between decades
        // get three significant digits.
        double exponent = std::log10(value);
        bool decade = std::fabs(exponent - std::round(exponent)) < 1e-9;
        if (decade && exponent >= -3.0 && exponent <= 4.0)
            std::snprintf(text, sizeof text, "%.*f",
                          exponent < 0 ? static_cast<int>(-std::round(exponent)) : 0, value);
        else if (decade)
            std::snprintf(text, sizeof text, "1E%+03d", static_cast<int>(std::round(exponent)));
        else
            std::snprintf(text, sizeof text, "%.3G", value);
        return text;
    }
    int divisions = std::max(axis.divisions, 1);
    double step = std::fabs(axis.maximum / divisions - axis.minimum / divisions);
    double largest = std::max(std::fabs(axis.minimum), std::fabs(axis.maximum));
    if (step == 0.0 || !std::isfinite(step) || !std::isfinite(largest)) {
        std::snprintf(text, sizeof text, "%.4G", value);
        return text;
    }
    // The choice rests on the axis and not on `value`, so its nonzero labels share one notation.
    // From 100000 to 100500 in 5 divisions the step is 100, the digits are 5 - 2 = 3, and the
    // second tick reads 1.001E+05.
    if (largest >= 1e5 || largest < 1e-3 || step < 1e-3) {
        if (value == 0.0) return "0";
        // Enough mantissa digits to tell neighbouring ticks apart.
        int digits = static_cast<int>(std::floor(std::log10(largest)) - std::floor(std::log10(step)));
        std::snprintf(text, sizeof text, "%.*E", std::clamp(digits, 1, 6), value);
        return text;
    }
    int decimals = 0;
    // Looks for the fewest decimals that make the step a whole number: 0.25 becomes 25 at two. A
    // step such as 1/3 never does and stops at six.
    for (; decimals < 6; ++decimals) {
        double scaled = step * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled) break;
    }
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace pellora
