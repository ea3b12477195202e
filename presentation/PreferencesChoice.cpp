/*
 * Writes a set of preference choices into the page settings, the results model and, on request,
 * the sketch texts. ApplyPreferences stores everything first and then derives the returned effects
 * from the new flags, so that order has to stay.
 */
#include "presentation/PreferencesChoice.h"

#include <cmath>

#include "drawing/SketchTextEditing.h"

namespace {

constexpr std::uint8_t kLeftHandedAngles = 16;

// To the nearest tenth as typed: 9.95 is a half, although its binary value lies just below.
float NearestTenth(double points) {
    const double tenths = points * 10.0;
    return static_cast<float>(std::round(tenths + 1e-9 * std::fabs(tenths)) / 10.0);
}

}  // namespace

// The order is that of PreferencesChoice::sizes, which ApplyPreferences copies by index; both must
// change together.
std::array<float*, 5> PreferenceFontSizes(ResultsModel& model, PageSettings& page) {
    return {&page.font.nodeNumberSize, &page.font.elementNumberSize, &model.contourLabelSize,
            &model.fluxLabelSize, &page.font.axesSize};
}

PreferencesEffects ApplyPreferences(const PreferencesChoice& choice, ResultsModel& model, PageSettings& page,
                                    std::vector<SketchText>& texts) {
    page.font.font = choice.font;
    // Set before the conversion below, so that the font handed to the sketch texts carries the
    // flag too.
    page.font.font.clipPrecision |= kLeftHandedAngles;
    if (choice.convertSketchFonts) ApplyPageFontToSketchText(page.font.font, texts);
    for (const auto& [flag, on] : choice.viewItems) model.view[flag] = on ? 1 : 0;
    model.view[kShowIsoline] = choice.waterTable || choice.freezeThaw ? 1 : 0;
    const std::array<float*, 5> sizes = PreferenceFontSizes(model, page);
    for (std::size_t k = 0; k < sizes.size(); ++k) *sizes[k] = NearestTenth(choice.sizes[k]);

    PreferencesEffects effects;
    std::int32_t& parameter = model.view[kIsolineParameter];
    const std::int32_t before = parameter;
    if (parameter == kWaterTableParameter && choice.freezeThaw)
        parameter = kFreezeThawParameter;
    else if (parameter == kFreezeThawParameter && choice.waterTable)
        parameter = kWaterTableParameter;
    if (parameter != before) {
        // These isolines belong to the former quantity, so they are dropped only when the
        // parameter really changed.
        model.stepIsolines.clear();
        effects.isolineQuantityChanged = true;
    }
    // Counts only contours that are switched on but have no data yet.
    effects.contoursMissing =
        model.contour.contourCount > 0 && ((model.view[kShowContourLines] && model.contourLines.empty()) ||
                                           (model.view[kShowContourShading] && model.shading.empty()));
    model.contourModified = true;
    return effects;
}
