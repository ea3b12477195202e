// Keeping moved or resized axes on whole increments.

#include <cmath>
#include <utility>

#include "drawing/Axes.h"
#include "drawing/SketchSections.h"
#include "framework/Rounding.h"

namespace {

constexpr int kNearest = 1, kUp = 2, kDown = 3;

void AdjustRange(double& low, double& high, int& count, double lowBefore, double highBefore, int mode) {
    if (count <= 0) return;
    const double increment = (highBefore - lowBefore) / count;
    double lo = low, hi = high;
    RoundToIncrement(lo, increment, kNearest);
    if (mode == 1) {
        if (lo > low)
            RoundToIncrement(hi, increment, kUp);
        else if (lo < low)
            RoundToIncrement(hi, increment, kDown);
    } else {
        if (std::fabs(lowBefore - lo) < std::fabs(highBefore - hi)) {
            RoundToIncrement(hi, increment, kDown);
        } else {
            lo = low;
            RoundToIncrement(lo, increment, kUp);
        }
        // Axes stretched far past their size keep the old increment for many more ticks; a page file holds
        // no more than its most, so the saved page opens again (and the count stays an int).
        if (increment > 0.0)
            count = static_cast<int>(
                std::fmin(std::round(std::fabs(hi - lo) / increment), kMaxAxisIncrementCount));
    }
    low = lo;
    high = hi;
}

}  // namespace

void AdjustAxesRanges(AxesDisplay& axes, const AxesDisplay& before, int mode) {
    if (mode == 1 || mode == 2) {
        AdjustRange(axes.xMinimum, axes.xMaximum, axes.incrementCountX, before.xMinimum, before.xMaximum,
                    mode);
        AdjustRange(axes.yMinimum, axes.yMaximum, axes.incrementCountY, before.yMinimum, before.yMaximum,
                    mode);
    }
    if (axes.xMinimum > axes.xMaximum) std::swap(axes.xMinimum, axes.xMaximum);
    if (axes.yMinimum > axes.yMaximum) std::swap(axes.yMinimum, axes.yMaximum);
    RebuildAxes();
}
