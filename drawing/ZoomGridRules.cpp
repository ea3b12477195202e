/*
 * Does the arithmetic and number formatting behind a zoom percentage and a grid spacing, without
 * touching a dialog control. A spacing entered for one axis gives the other through the ratio of
 * the two scales, and the pair goes into the page settings only when both fit the grid's floats.
 * For showing a spacing on paper, the page mapping yields centimetres first and the page's unit is
 * applied after that.
 */
#include "drawing/ZoomGridRules.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "drawing/PageMapping.h"

namespace {

constexpr double kCentimetresToInches = 0.39370078740157477;

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Vertical over horizontal scale; 1 for a scale not set.
double VerticalRatio(const EngineeringScale& scale) {
    // Both scales must be above 0, which also keeps the division from a zero denominator. With
    // horizontal 200 and vertical 100 the ratio is 0.5, so an x spacing of 10 goes with a y
    // spacing of 5.
    return scale.horizontalScale > 0.0f && scale.verticalScale > 0.0f
               ? static_cast<double>(scale.verticalScale) / scale.horizontalScale
               : 1.0;
}

// A spacing the grid's floats hold and the page file reads back.
bool IsGridSpacing(double value) {
    // The upper bound is tested before the cast, so the cast stays in range. The last test refuses
    // a positive double so small that it turns into 0 as a float; a NaN fails the first
    // comparison.
    return value > 0.0 && value <= std::numeric_limits<float>::max() && static_cast<float>(value) > 0.0f;
}

}  // namespace

int ZoomPresetOfPercent(double percent) {
    // The comparison is exact, so 99.6 matches no preset, while RoundZoomPercent turns it into
    // 100, which gives index 1.
    for (int k = 0; k < kZoomPresetCount; ++k)
        if (percent == kZoomPresetPercents[k]) return k;
    return -1;
}

std::string FormatZoomPercent(double percent) {
    return Format("%3.0f", percent);
}

double RoundZoomPercent(double percent) {
    return std::atof(FormatZoomPercent(percent).c_str());
}

double GridSpacingYOfX(const EngineeringScale& scale, double x) {
    return static_cast<float>(x) * VerticalRatio(scale);
}

double GridSpacingXOfY(const EngineeringScale& scale, double y) {
    return y / VerticalRatio(scale);
}

bool SetGridSpacingFromBar(PageSettings& settings, bool isX, double value) {
    GridSettings& grid = settings.grid;
    const double x = isX ? value : GridSpacingXOfY(settings.scale, value);
    const double y = isX ? value * VerticalRatio(settings.scale) : value;
    // Both spacings are checked before the first write, so a refused value leaves the grid's flags
    // as well as its spacings as they were.
    if (!IsGridSpacing(x) || !IsGridSpacing(y)) return false;
    // The flags are set before the comparison, so entering the current spacing again still shows
    // the grid and turns snapping on, although the result is false.
    grid.display = grid.snap = 1;
    if (x == grid.spacingX && y == grid.spacingY) return false;
    grid.spacingX = static_cast<float>(x);
    grid.spacingY = static_cast<float>(y);
    return true;
}

void GridSpacingOnPaper(const PageSettings& settings, double& x, double& y) {
    WorldToPaperCm(settings.mapping, x, y);
    // The values are in centimetres here: 2.54 becomes 25.4 on a millimetre page and 1 on an inch
    // page.
    const double factor = settings.page.unit == EngineeringUnit::Inches ? kCentimetresToInches : 10.0;
    x *= factor;
    y *= factor;
}

std::string FormatGridSpacing(double value) {
    return Format("%1.5g", value);
}
