/*
 * Derives a page layout from the model's nodes. ApplyDefaultPageLayout resets the font, bounds the
 * nodes, picks the unit and turns the paper to match; FitPageToModel then finds scale and origin
 * and hands over to UpdatePageMapping. The turn comes before the fit because the scale depends on
 * which side of the paper is the width.
 */
#include "drawing/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "drawing/PageDefaults.h"
#include "framework/Rounding.h"

namespace {

// Page units per model unit (f) and the margin in page units (m), by page unit.
struct PageFit {
    double perUnit;
    double margin;
};

PageFit FitOf(EngineeringUnit unit, EngineeringUnit paperUnit) {
    const bool inches = paperUnit == EngineeringUnit::Inches;
    switch (unit) {
        case EngineeringUnit::Metres:
            return inches ? PageFit{39.37007874015748, 0.7874015748031497} : PageFit{1000.0, 20.0};
        case EngineeringUnit::Centimetres:
            return inches ? PageFit{0.3937007874015748, 0.7874015748031497} : PageFit{10.0, 20.0};
        case EngineeringUnit::Millimetres:
            return inches ? PageFit{0.03937007874015748, 0.7874015748031495} : PageFit{1.0, 20.0};
        case EngineeringUnit::Feet:
            return inches ? PageFit{12.0, 1.2} : PageFit{304.8, 30.48};
        case EngineeringUnit::Inches:
            break;
    }
    return inches ? PageFit{1.0, 1.0} : PageFit{25.4, 25.4};
}

// Turns down infinity and not-a-number as well, which dividing by a usable size of zero produces.
bool IsPositive(float value) {
    return std::isfinite(value) && value > 0.0f;
}

}  // namespace

EngineeringUnit EngineeringUnitOfWaterUnitWeight(float unitWeight) {
    struct Candidate {
        EngineeringUnit unit;
        float unitWeight;
    };
    // In the order that wins a tie.
    static constexpr Candidate kCandidates[] = {
        {EngineeringUnit::Metres, 9.807f},
        {EngineeringUnit::Inches, 0.03611f},
        {EngineeringUnit::Millimetres, 9.807e-6f},
        {EngineeringUnit::Feet, 62.4f},
    };
    EngineeringUnit best = kCandidates[0].unit;
    float bestDistance = std::fabs(unitWeight - kCandidates[0].unitWeight);
    // A weight that is not a number compares false throughout and leaves metres. A weight of 40
    // lies 30.193 from metres and 22.4 from feet, which gives feet.
    for (const Candidate& c : kCandidates) {
        float distance = std::fabs(unitWeight - c.unitWeight);
        if (distance < bestDistance) {
            best = c.unit;
            bestDistance = distance;
        }
    }
    return best;
}

int FitPageToModel(PageSettings& settings, EngineeringUnit unit, double minimumX, double minimumY,
                   double maximumX, double maximumY) {
    PageSetup& page = settings.page;
    const PageFit fit = FitOf(unit, page.unit);
    // The usable size is in model units at scale 1, so extent over usable size is the scale
    // needed. Paper 297 mm wide with a model in metres leaves (297 - 40) / 1000 = 0.257 m, and a
    // model 50 m wide needs about 194.6 before rounding.
    const double usableWidth = (page.width - 2.0 * fit.margin) / fit.perUnit;
    const double usableHeight = (page.height - 2.0 * fit.margin) / fit.perUnit;
    const float ratioX = RoundFloatToSignificant(static_cast<float>((maximumX - minimumX) / usableWidth), 2);
    const float ratioY = RoundFloatToSignificant(static_cast<float>((maximumY - minimumY) / usableHeight), 2);
    float scale = std::max(ratioX, ratioY);
    // All nodes at one point (or a page with no room inside its margin) give no scale of their own.
    if (!IsPositive(scale))
        scale = IsPositive(settings.scale.horizontalScale) ? settings.scale.horizontalScale : 1.0f;
    settings.scale.horizontalScale = scale;
    settings.scale.verticalScale = scale;
    const float margin = RoundFloatToSignificant(static_cast<float>(scale * fit.margin / fit.perUnit), 1);
    // At scale 200 in metres on millimetre paper the margin is 200 * 20 / 1000 = 4 m. A leftmost
    // node at 10 m gives an origin of (4 - 10) * 1000 / 200 = -30 mm, which puts the page's left
    // edge at 6 m.
    page.originX = (margin - minimumX) * fit.perUnit / scale;
    page.originY = (margin - minimumY) * fit.perUnit / scale;
    settings.scale.unit = unit;
    return UpdatePageMapping(settings) == 1 ? 1 : -1;
}

int ApplyDefaultPageLayout(PageSettings& settings, float waterUnitWeight, std::span<const ModelPoint> nodes) {
    ResetPageFont(settings.font);
    settings.sketchTextFont = settings.font.font;
    if (nodes.empty()) return 0;
    const EngineeringUnit unit = EngineeringUnitOfWaterUnitWeight(waterUnitWeight);
    double minimumX = nodes[0].x, maximumX = nodes[0].x;
    double minimumY = nodes[0].y, maximumY = nodes[0].y;
    for (const ModelPoint& p : nodes) {
        minimumX = std::min<double>(minimumX, p.x);
        maximumX = std::max<double>(maximumX, p.x);
        minimumY = std::min<double>(minimumY, p.y);
        maximumY = std::max<double>(maximumY, p.y);
    }
    const double width = maximumX - minimumX;
    const double height = maximumY - minimumY;
    PageSetup& page = settings.page;
    // A square page or a square extent matches neither case and keeps its orientation.
    if ((height > width && page.width > page.height) || (width > height && page.height > page.width))
        std::swap(page.width, page.height);
    return FitPageToModel(settings, unit, minimumX, minimumY, maximumX, maximumY);
}
