#include "results/ui/PresentationLinks.h"

#include "drawing/DrawingPalette.h"
#include "framework/Rounding.h"
#include "presentation/ContourRange.h"
#include "presentation/FlowPaths.h"
#include "presentation/ResultsDxf.h"
#include "presentation/ResultsPicture.h"
#include "presentation/VelocityVectors.h"
#include "results/ContourCommandStates.h"
#include "results/ContourSettingsFile.h"
#include "results/ResultParameterLists.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ResultsToolLinks.h"

namespace {

// Whether the loaded step gives `code` a range of values to contour.
bool HasRange(std::int32_t code) {
    // As the contouring tells values apart: to 6 significant digits.
    float minimum = 0.0f, maximum = 0.0f;
    return ComputeContourRange(code, minimum, maximum) &&
           RoundFloatToSignificant(maximum, 6) > RoundFloatToSignificant(minimum, 6);
}

// The quantity to contour when a problem opens: the one chosen, or, when the problem gives it no
// range (the temperature of a run without heat), the first of the list that has one. The user's
// choice is not replaced by a quantity just as empty.
std::int32_t QuantityWithRange(std::int32_t chosen) {
    if (HasRange(chosen)) return chosen;
    for (const ResultParameter& parameter : ContourParameters())
        if (HasRange(parameter.code)) return parameter.code;
    return chosen;
}

}  // namespace

void PrepareResultsPicture() {
    ResultsModel& m = TheResultsModel();
    if (m.steps.Count() == 1) {
        // The levels the settings file kept are drawn again as they were, unless the quantity changed.
        const std::int32_t chosen = m.contour.parameter;
        m.contour.parameter = QuantityWithRange(chosen);
        ContourQuantity(m.contour.parameter, m.contour.contourCount <= 0 || m.contour.parameter != chosen);
    }
    if (m.steps.Count() > 0) RefreshStepIsolines();
    ApplySavedContourLabels();
}

void InstallPresentationLinks() {
    PresentationHooks& hooks = ThePresentationHooks();
    hooks.contourLevelsExist = [] { return !TheResultsModel().contourLines.empty(); };
    hooks.shadingPolygonsExist = [] { return !TheResultsModel().shading.empty(); };
    hooks.hasDrawableContent = [] { return TheResultsModel().nodes.Count() > 0; };
    hooks.computeContourRangeAndContours = [] { ContourQuantity(TheResultsModel().contour.parameter, true); };
    hooks.recomputeStepIsolines = [] { RefreshStepIsolines(); };
    TheContourCommandHooks().problemOpened = PrepareResultsPicture;
    // The arrows go into the DXF drawing in the black of their pen on the page.
    TheResultsDxfHooks().writeVelocityVectors = [](DxfOutput* out) {
        WriteVelocityVectorsDxf(out, DxfColourOfPen(DrawingPens[kPenBlack]));
    };
    TheResultsDxfHooks().writeFlowPaths = WriteFlowPathsDxf;
    InstallResultsToolLinks();
}
