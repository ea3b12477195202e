#pragma once
// What OK of the results program's Preferences dialog changes, without the dialog: the view items, the
// water-table and freeze/thaw lines (one isoline quantity, switched when the other line is chosen), the
// five font sizes to the nearest tenth of a point, the page font, and, when the user asked for it, the
// page font on every sketch text (each keeping its size and angle). The dialog reads its controls into
// a PreferencesChoice, checks the sizes and asks its question first, and afterwards recomputes what
// the effects say.

#include <array>
#include <utility>
#include <vector>

#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "platform/core/LogFont.h"
#include "results/ResultsModel.h"

// The isoline quantities of the two lines: pore-water pressure and temperature.
constexpr std::int32_t kWaterTableParameter = 7;
constexpr std::int32_t kFreezeThawParameter = 22;

struct PreferencesChoice {
    std::vector<std::pair<ContourViewFlag, bool>> viewItems;  // each view box and whether it is ticked
    bool waterTable = false;
    bool freezeThaw = false;
    // Points as typed: node numbers, element numbers, contour labels, flux labels, axes.
    double sizes[5] = {};
    pellora::LogFont font{};
    bool convertSketchFonts = false;
};

// What the caller does after the change.
struct PreferencesEffects {
    bool isolineQuantityChanged = false;  // the step isolines were dropped: compute them again
    bool contoursMissing = false;         // contour lines or shading are shown but not computed
};

// The five sizes in the order of PreferencesChoice::sizes.
std::array<float*, 5> PreferenceFontSizes(ResultsModel& model, PageSettings& page);

// Applies `choice` to the model, the page settings and the sketch texts, and marks the model modified.
PreferencesEffects ApplyPreferences(const PreferencesChoice& choice, ResultsModel& model, PageSettings& page,
                                    std::vector<SketchText>& texts);
