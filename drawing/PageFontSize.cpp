/*
 * Turns a size in points into a font height on the zoomed page: 36 points are 0.5 inch, which
 * PaperToPage converts to page units.
 */
#include "drawing/PageFontSize.h"

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"

namespace {
constexpr double kPointsPerInch = 72.0;
}  // namespace

pellora::LogFont PageFontAt(float points) {
    pellora::LogFont font = ThePageSettings().font.font;
    const float inches = static_cast<float>(points / kPointsPerInch);
    font.height = PaperToPage(EngineeringUnit::Inches, inches, inches).x;
    font.width = 0;
    font.escapement = font.orientation = 0;
    return font;
}
