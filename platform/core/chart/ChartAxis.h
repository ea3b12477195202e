#pragma once
// Axis scales of a chart: what the caller asked for (automatic or a fixed range with a number of
// divisions) and what is drawn (the range and divisions actually used), with the tick positions and
// their labels. Kept apart from the renderer so the scale a chart ends up with can be read back and
// tested without a window.

#include <span>
#include <string>
#include <vector>

namespace pellora {

// The scale a caller asks for. A fixed scale with an unusable range (not finite, maximum not above
// minimum, not positive on a logarithmic axis) falls back to automatic; unusable divisions (below 1 or
// absurdly many) are chosen automatically within the fixed range.
struct ChartScale {
    bool automatic = true;
    double minimum = 0.0;
    double maximum = 0.0;
    int divisions = 0;

    static ChartScale Automatic() { return {}; }
    static ChartScale Fixed(double minimum, double maximum, int divisions) {
        return {false, minimum, maximum, divisions};
    }
};

// An axis as drawn: minimum < maximum, divisions >= 1 (on a logarithmic axis minimum > 0).
struct ChartAxis {
    double minimum = 0.0;
    double maximum = 1.0;
    int divisions = 1;
    bool logarithmic = false;
};

constexpr int kChartMaxDivisions = 1000;

// The axis for `values` (non-finite values, and values not above 0 on a logarithmic axis, are ignored).
ChartAxis ComputeChartAxis(const ChartScale& scale, bool logarithmic, std::span<const double> values);

// Where `value` lies along the axis: 0 at the minimum, 1 at the maximum (outside for values beyond).
// NaN for a value the axis cannot show (not finite, or not above 0 on a logarithmic axis).
double ChartAxisFraction(const ChartAxis& axis, double value);

// The divisions + 1 tick values from minimum to maximum.
std::vector<double> ChartAxisTicks(const ChartAxis& axis);

// The label of one tick, with as many decimals as the tick spacing needs.
std::string FormatChartAxisLabel(const ChartAxis& axis, double value);

}  // namespace pellora
