/*
 * Moves a point to the nearest grid crossing by treating x and y separately with the same
 * one-dimensional routine.
 */
#include "drawing/GridSnap.h"

#include <cmath>

#include "framework/Rounding.h"

namespace {

constexpr int kSnappedDigits = 6;

// The multiple of `spacing` nearest to `value`, a tie going down, kept off the edges `low`..`high`.
double SnapCoordinate(double value, double spacing, double low, double high) {
    // Written as a negation so that a NaN spacing is turned away along with zero and negatives.
    if (!(spacing > 0.0) || !std::isfinite(value)) return value;
    double multiple = std::trunc(value / spacing) * spacing;
    // Truncation goes towards zero, so a negative value can start too high: -7 with spacing 5
    // gives -5, drops to -10, and the loop climbs back to -5.
    if (multiple > value) multiple -= spacing;
    while (std::fabs(multiple + spacing - value) < std::fabs(multiple - value)) multiple += spacing;
    // With limits 0 to 10 and spacing 5, a value of 9 snaps to 10 and is pulled back to 5.
    if (high > low) {
        if (multiple >= high)
            multiple -= spacing;
        else if (multiple <= low)
            multiple += spacing;
    }
    return RoundToSignificant(multiple, kSnappedDigits);
}

}  // namespace

void SnapPointToGrid(const GridSettings& grid, const PageMapping& page, double x, double y, double& snappedX,
                     double& snappedY) {
    snappedX = x;
    snappedY = y;
    if (!grid.snap) return;
    snappedX = SnapCoordinate(x, grid.spacingX, page.xMinimum, page.xMaximum);
    snappedY = SnapCoordinate(y, grid.spacingY, page.yMinimum, page.yMaximum);
}

void SnapPointToGrid(const GridSettings& grid, double x, double y, double& snappedX, double& snappedY) {
    SnapPointToGrid(grid, ThePageSettings().mapping, x, y, snappedX, snappedY);
}
