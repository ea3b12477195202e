/*
 * Moves or enlarges the page until it covers a rectangle placed past its edge. The overflow on
 * each side is measured in model units against the current mapping, turned into new page edges,
 * converted to paper lengths and written to the page size and origin, from which UpdatePageMapping
 * derives the mapping again. The old mapping is read before that update, and page and mapping are
 * both put back if it fails.
 */
#include "drawing/PageGrowth.h"

#include <algorithm>
#include <cmath>

#include "drawing/PageMapping.h"

namespace {

constexpr double kMarginFraction = 0.04;
constexpr double kInchesPerCentimetre = 0.39370078740157477;
constexpr double kMillimetresPerCentimetre = 10.0;

// When only one side of a pair is passed the other moves back by as much: the page shifts.
void ShiftWhenOneSided(double& low, double& high) {
    // With left 5 and right 0, right becomes -5, so both edges move left by 5 and the width stays.
    if (low == 0.0 && high > 0.0)
        low = -high;
    else if (high == 0.0 && low > 0.0)
        high = -low;
}

double CentimetresToPaper(double centimetres, EngineeringUnit paper) {
    return centimetres *
           (paper == EngineeringUnit::Inches ? kInchesPerCentimetre : kMillimetresPerCentimetre);
}

}  // namespace

int GrowPageToFit(PageSettings& settings, const float rect[4], const float* drawing) {
    const PageMapping& m = settings.mapping;
    double left = std::max(0.0, static_cast<double>(m.xMinimum) - rect[0]);
    double right = std::max(0.0, static_cast<double>(rect[2]) - m.xMaximum);
    double bottom = std::max(0.0, static_cast<double>(m.yMinimum) - rect[1]);
    double top = std::max(0.0, static_cast<double>(rect[3]) - m.yMaximum);
    if (left == 0.0 && right == 0.0 && bottom == 0.0 && top == 0.0) return 0;
    if (!drawing) return 0;
    ShiftWhenOneSided(left, right);
    ShiftWhenOneSided(bottom, top);
    const double marginX = kMarginFraction * std::fabs(static_cast<double>(drawing[2]) - drawing[0]);
    const double marginY = kMarginFraction * std::fabs(static_cast<double>(drawing[3]) - drawing[1]);
    const double xMin = std::min(m.xMinimum - left, drawing[0] - marginX);
    const double xMax = std::max(m.xMaximum + right, drawing[2] + marginX);
    const double yMin = std::min(m.yMinimum - bottom, drawing[1] - marginY);
    const double yMax = std::max(m.yMaximum + top, drawing[3] + marginY);
    double width = xMax - xMin, height = yMax - yMin;
    double shiftX = m.xMinimum - xMin, shiftY = m.yMinimum - yMin;
    WorldToPaperCmUnzoomed(m, width, height);
    WorldToPaperCmUnzoomed(m, shiftX, shiftY);
    const EngineeringUnit paper = settings.page.unit;
    const PageSetup before = settings.page;
    const PageMapping mappingBefore = settings.mapping;
    settings.page.width = CentimetresToPaper(width, paper);
    settings.page.height = CentimetresToPaper(height, paper);
    // The mapping takes its minimum as the negated origin, so moving the left edge out by 5 model
    // units raises the origin by the paper length of those 5 units.
    settings.page.originX += CentimetresToPaper(shiftX, paper);
    settings.page.originY += CentimetresToPaper(shiftY, paper);
    if (UpdatePageMapping(settings) != 1) {
        settings.page = before;
        settings.mapping = mappingBefore;
        return 0;
    }
    // UpdatePageMapping resets the scroll origin, which would make the view jump.
    settings.mapping.scrollX = mappingBefore.scrollX;
    settings.mapping.scrollY = mappingBefore.scrollY;
    return 1;
}
