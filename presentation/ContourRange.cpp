/*
 * Finds the range of a result quantity over the contoured elements and derives round contour
 * levels from it. ComputeContourRange also stores each node value it reads, in logarithms where
 * the quantity calls for it, and the contour computation works from these, so it must run first.
 * The interval functions are pure arithmetic that keeps neighbouring levels and colours
 * distinguishable in single precision.
 */
#include "presentation/ContourRange.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/Rounding.h"
#include "presentation/ContourComputation.h"
#include "results/ResultFiles.h"
#include "results/ResultQuantities.h"
#include "results/ResultsModel.h"

namespace {

// Values may reach the float limit: any finite one must beat the search start.
constexpr float kRangeSearchStart = std::numeric_limits<float>::infinity();

}  // namespace

bool IsLogScaledParameter(std::int32_t code) {
    const ResultCodeInfo* info = FindResultCode(code);
    return info != nullptr && info->logarithmic;
}

int ComputeContourRange(std::int32_t code, float& minimum, float& maximum) {
    ResultsModel& m = TheResultsModel();
    const bool logarithmic = IsLogScaledParameter(code);
    float lowest = kRangeSearchStart, highest = -kRangeSearchStart;
    for (std::size_t e = 0; e < m.elements.Count(); ++e) {
        if (!IsElementContoured(static_cast<long>(e))) continue;
        for (std::int32_t number : m.elements[e].nodes) {
            // Node numbers count from 1, and 0 marks an absent node.
            if (number == 0 || number < 0 || static_cast<std::size_t>(number) > m.nodes.Count()) continue;
            float value = 0.0f;
            GetResultValue(m.nodes, m.nodeResults, code, number, value);
            // Zero, negative and NaN values have no logarithm and take the fixed substitute, which
            // then takes part in the range.
            if (logarithmic) value = value > 0.0f ? std::log10(value) : static_cast<float>(kLogOfZero);
            m.nodes[static_cast<std::size_t>(number) - 1].contourValue = value;
            // A value that is not finite stays stored in the node but cannot stretch the range.
            if (!std::isfinite(value)) continue;
            if (value < lowest) lowest = value;
            if (value > highest) highest = value;
        }
    }
    // No finite value was found; the caller's minimum and maximum stay unchanged.
    if (lowest == kRangeSearchStart) return 0;
    minimum = lowest;
    maximum = highest;
    return 1;
}

int NiceContourInterval(float minimum, float maximum, std::int32_t mostIntervals, float relativeLimit,
                        float& start, float& increment, std::int32_t& intervals) {
    const float range = maximum - minimum;
    // The negated test also rejects NaN, and the second one a difference that overflowed.
    if (!(range > 0.0f) || !std::isfinite(range)) return 0;
    float power = std::pow(10.0f, std::floor(std::log10(range)));
    // A range that is exactly a power of ten drops one decade, so 10 is tried with steps 0.2, 0.5
    // and 1.
    if (std::ceil(range / power) <= 1.0f) power /= 10.0f;
    // The finest step that fits wins. For 1.3 to 8.7 and at most 20 intervals, 0.2 needs 38, but
    // 0.5 runs from 1 to 9 in 16.
    for (float multiplier : {0.2f, 0.5f, 1.0f}) {
        const float step = multiplier * power;
        const float low = std::floor(minimum / step);
        const float high = std::ceil(maximum / step);
        const float count = high - low;
        const float first = low * step, last = high * step;
        const float largest = std::max(std::fabs(first), std::fabs(last));
        if (count <= static_cast<float>(mostIntervals) && step / largest >= relativeLimit) {
            start = first;
            increment = step;
            intervals = static_cast<std::int32_t>(count);
            return 1;
        }
    }
    return 0;
}

void SuggestContourValues(float minimum, float maximum, float& start, float& increment,
                          std::int32_t& contours, std::int32_t& coloursPerInterval) {
    float first = 0.0f, step = 0.0f;
    std::int32_t intervals = 0;
    if (NiceContourInterval(minimum, maximum, kMostContourIntervals, kSmallestRelativeIncrement, first, step,
                            intervals)) {
        const float last = static_cast<float>(intervals) * step + first;
        // The colours are reduced until each one's share of the step is no finer than single
        // precision can tell apart.
        const float most = std::floor(step / ContourPrecisionStep(first, last));
        if (static_cast<float>(coloursPerInterval) > most) coloursPerInterval = static_cast<std::int32_t>(most);
        start = first;
        increment = step;
        // One more level than intervals, as both ends carry a level.
        contours = std::min(intervals + 1, kMostProposedContours);
        return;
    }
    start = minimum;
    increment = 0.0f;
    contours = 0;
}

float ContourPrecisionStep(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b)) * kSmallestRelativeIncrement;
}

bool ContourValuesArePrecise(float start, float increment, std::int32_t contours, std::int32_t colours) {
    if (colours <= 0) return false;
    const float step = ContourPrecisionStep(start, start + static_cast<float>(contours) * increment);
    // Both sides are rounded alike, so values equal but for their last bits still pass.
    return RoundFloatToSignificant(step, 6) <= RoundFloatToSignificant(increment / static_cast<float>(colours), 6);
}
