/*
 * Decides from the data range and the entered counts which dialog controls are enabled, what the
 * last level is and whether a computation may start without a warning. It keeps no state; each
 * answer depends on the arguments alone.
 */
#include "presentation/ContourDialogRules.h"

#include "presentation/ColourRamps.h"
#include "presentation/ContourRange.h"

ContourControlStates ContourControlsFor(float minimum, float maximum, std::int32_t contours,
                                        std::int32_t method, bool shadingShown) {
    ContourControlStates s;
    float start = 0.0f, increment = 0.0f;
    std::int32_t intervals = 0;
    // Only success counts here. The limits are those SuggestContourValues uses, so the controls
    // open when it can propose values.
    s.rangeOk = NiceContourInterval(minimum, maximum, kMostContourIntervals, kSmallestRelativeIncrement,
                                    start, increment, intervals) != 0;
    s.count = s.rangeOk;
    s.startValue = s.rangeOk && contours > 0;
    // One level needs just a start; an increment means something from the second level on, and
    // shading needs two levels to lie between.
    s.increment = s.rangeOk && contours > 1;
    s.shading = s.rangeOk && shadingShown && contours >= 2;
    s.startColour = s.shading;
    // The full-rainbow methods go once round from the start colour: they have no end colour.
    const bool usesEnd = method == static_cast<std::int32_t>(ColourRampMethod::WideSpectrum) ||
                         method == static_cast<std::int32_t>(ColourRampMethod::NarrowSpectrum) ||
                         method == static_cast<std::int32_t>(ColourRampMethod::Fade);
    s.endColour = s.rangeOk && shadingShown && contours >= 3 && usesEnd;
    return s;
}

double EndingContourValue(float start, float increment, std::int32_t contours) {
    return static_cast<double>(contours - 1) * increment + start;
}

bool ContourWorkIsSmall(std::int32_t contours, std::int32_t colours, long long elements) {
    // Widened before multiplying, so two large 32-bit counts cannot overflow.
    const long long shades = static_cast<long long>(contours) * colours;
    if (shades >= kMostContourShades) return false;
    // Shades are below 2000, so the product cannot overflow for any element count that fits memory.
    return shades * elements <= kMostContourWork;
}
