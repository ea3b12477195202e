/*
 * Flips one of the model's view flags for each command, brings the flags that depend on it into
 * line and reports what the window has to do next. Commands with a partner flag or with contours
 * to compute return from inside the switch. The iso-lines and the simple switches leave it by
 * break, and only they mark the settings as modified. Contours and iso-lines are computed through
 * the presentation hooks, which may be unset.
 */
#include "results/ViewToggles.h"

#include "results/ContourCommandIds.h"
#include "results/ContourCommandStates.h"
#include "results/ResultsModel.h"

namespace {

// Toggles `flag`; its partner stays on only while the flag is on.
void ToggleWithDependent(ContourViewFlags& v, ContourViewFlag flag, ContourViewFlag dependent) {
    // The partner is switched off with the flag but does not come back with it: with nodes and
    // numbers on, two toggles of the nodes leave nodes on and numbers off.
    v[flag] = !v[flag];
    v[dependent] = v[dependent] && v[flag];
}

// Toggles `flag`, a detail of `base`, which is on afterwards when it was or the detail now is.
void ToggleDetail(ContourViewFlags& v, ContourViewFlag flag, ContourViewFlag base) {
    // Switching the detail off leaves the base alone: with both off, the first toggle turns both
    // on and the second turns off only the detail.
    v[flag] = !v[flag];
    v[base] = v[base] || v[flag];
}

// The per-step iso-line of quantity `parameter` (7 pressure: the water table, 22 temperature: the
// freeze-thaw line): shown or hidden, or switched over to this quantity. Lines dropped while hidden
// are built when shown again.
void ToggleIsoline(ContourViewFlags& v, int parameter) {
    // This entry of the flags holds a quantity's number, not an on/off value.
    if (v[kIsolineParameter] == parameter) {
        v[kShowIsoline] = !v[kShowIsoline];
        // Nothing is computed when the line has just been hidden or its lines are still in the
        // model.
        if (!v[kShowIsoline] || !TheResultsModel().stepIsolines.empty()) return;
        if (ThePresentationHooks().recomputeStepIsolines) ThePresentationHooks().recomputeStepIsolines();
        return;
    }
    // Existing lines belong to the other quantity, so they are computed anew without looking
    // whether there are any. With the water table (7) shown, the freeze-thaw command sets 22 and
    // keeps the line on; given again, it hides it.
    v[kIsolineParameter] = parameter;
    v[kShowIsoline] = 1;
    if (ThePresentationHooks().recomputeStepIsolines) ThePresentationHooks().recomputeStepIsolines();
}

void ComputeContoursWhenNone(bool none) {
    const PresentationHooks& hooks = ThePresentationHooks();
    if (none && hooks.computeContourRangeAndContours) hooks.computeContourRangeAndContours();
}

ContourViewFlag SimpleSwitch(int command) {
    switch (command) {
        case kViewInfiniteSymbolsCommand:
            return kShowInfiniteSymbols;
        case kViewFluxSectionsCommand:
            return kShowFluxSections;
        case kViewSketchObjectsCommand:
            return kShowSketchObjects;
        case kViewAxesCommand:
            return kShowAxes;
        case kViewBoundaryConditionsCommand:
            return kShowBoundaryConditions;
        case kViewFlowPathsCommand:
            return kShowFlowPaths;
        case kViewVectorsCommand:
            return kShowVectors;
        case kViewPicturesCommand:
            return kShowPictures;
        case kViewCoverDetailCommand:
            return kShowCoverDetail;
        default:
            // Fit to mean "none" because it is not an on/off switch and no case above returns it.
            return kIsolineParameter;  // none
    }
}

}  // namespace

ViewToggleOutcome ToggleViewItem(int command, ContourTool mode) {
    ContourViewFlags& v = TheResultsModel().view;
    ViewToggleOutcome out;
    out.handled = true;
    out.notifyToolDialog = true;
    switch (command) {
        case kViewNodesCommand:
            ToggleWithDependent(v, kShowNodes, kShowNodeNumbers);
            return out;
        case kViewNodeNumbersCommand:
            ToggleDetail(v, kShowNodeNumbers, kShowNodes);
            return out;
        case kViewElementsCommand:
            ToggleWithDependent(v, kShowElements, kShowElementNumbers);
            return out;
        case kViewElementNumbersCommand:
            ToggleDetail(v, kShowElementNumbers, kShowElements);
            return out;
        case kViewMaterialColoursCommand: {
            // The old state is kept to find out whether shading really changed. With shading on
            // and colours off, the first toggle gives colours on, shading off and
            // alsoNotifyShading true; the second turns the colours off, leaves shading off and
            // reports no shading change.
            const bool shading = v[kShowContourShading] != 0;
            v[kShowMaterialColours] = !v[kShowMaterialColours];
            v[kShowContourShading] = shading && !v[kShowMaterialColours];
            out.alsoNotifyShading = shading != (v[kShowContourShading] != 0);
            return out;
        }
        case kViewContourShadingCommand: {
            v[kShowContourShading] = !v[kShowContourShading];
            v[kShowMaterialColours] = v[kShowMaterialColours] && !v[kShowContourShading];
            const PresentationHooks& hooks = ThePresentationHooks();
            // A missing shadingPolygonsExist hook counts as no polygons, so the contours are then
            // computed.
            ComputeContoursWhenNone(v[kShowContourShading] &&
                                    !(hooks.shadingPolygonsExist && hooks.shadingPolygonsExist()));
            // The dialog is told only while Draw Contours is the tool in use.
            out.notifyToolDialog = mode == ContourTool::DrawContours;
            return out;
        }
        case kViewContourLinesCommand: {
            v[kShowContourLines] = !v[kShowContourLines];
            const PresentationHooks& hooks = ThePresentationHooks();
            ComputeContoursWhenNone(v[kShowContourLines] &&
                                    !(hooks.contourLevelsExist && hooks.contourLevelsExist()));
            out.notifyToolDialog = mode == ContourTool::DrawContours;
            return out;
        }
        case kViewWaterTableCommand:
            ToggleIsoline(v, 7);
            break;
        case kViewFreezeThawLineCommand:
            ToggleIsoline(v, 22);
            break;
        default: {
            const ContourViewFlag flag = SimpleSwitch(command);
            // Returns a fresh outcome, because `out` already says that the command was handled.
            if (flag == kIsolineParameter) return ViewToggleOutcome{};
            v[flag] = !v[flag];
            break;
        }
    }
    out.markModified = true;
    TheResultsModel().contourModified = true;
    return out;
}
