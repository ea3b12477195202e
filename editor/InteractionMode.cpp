/*
 * Holds the model view's mouse mode and cursor in one static state, and lets a temporary box mode
 * borrow the view and hand it back. A push stores the mode and cursor once, a pop restores them
 * and clears the store, and the prompt lookup reads whichever mode is current. Cursor changes go
 * out through a display callback installed from outside; while it is empty they are recorded but
 * not shown.
 */
#include "editor/InteractionMode.h"

#include <utility>

namespace {
// Built on first use, so a display can be installed even during the static initialisation of
// another unit.
std::function<void(ViewCursor)>& CursorDisplay() {
    static std::function<void(ViewCursor)> display;
    return display;
}
}  // namespace

ViewInteractionState& ViewInteraction() {
    static ViewInteractionState state{};
    return state;
}

void InstallCursorDisplay(std::function<void(ViewCursor)> display) {
    CursorDisplay() = std::move(display);
}

void SetCurrentViewCursor(ViewCursor cursor) {
    ViewInteraction().currentCursor = cursor;
    if (CursorDisplay()) CursorDisplay()(cursor);
}

bool IsTemporaryInteractionMode(InteractionMode mode) {
    // The test is a numeric range, so it holds only while the four modes stay consecutive: 31 and
    // 34 pass, 30 (SketchAxes) and 35 (DrawInitialConditions) do not.
    int value = static_cast<int>(mode);
    return value >= static_cast<int>(InteractionMode::ZoomIn) &&
           value <= static_cast<int>(InteractionMode::SelectExportArea);
}

void PushInteractionMode(InteractionMode mode) {
    ViewInteractionState& state = ViewInteraction();
    // Going from DrawNodes to ZoomIn and on to PrintSelection saves at the first step only, so a
    // pop returns to DrawNodes. Saving at the second step would overwrite it with ZoomIn.
    if (!IsTemporaryInteractionMode(state.currentMode)) {
        state.savedMode = state.currentMode;
        state.savedCursor = state.currentCursor;
        state.modeSaved = 1;
    }
    state.currentMode = mode;
}

ViewCursor PopInteractionMode() {
    ViewInteractionState& state = ViewInteraction();
    // The flag decides, because a saved mode of Idle and a saved cursor of 0 are both valid
    // values.
    if (!state.modeSaved) return 0;
    ViewCursor previous = state.currentCursor;
    state.currentMode = state.savedMode;
    state.currentCursor = state.savedCursor;
    if (CursorDisplay()) CursorDisplay()(state.currentCursor);
    state.savedMode = InteractionMode::Idle;
    state.savedCursor = 0;
    state.modeSaved = 0;
    return previous;
}

int GetModePromptId() {
    const ViewInteractionState& state = ViewInteraction();
    switch (state.currentMode) {
        case InteractionMode::DrawNodes:
            return 1180;
        case InteractionMode::ModifyObjects:
            return 1200;
        case InteractionMode::DrawBoundaryConditions:
            return 1185;
        case InteractionMode::DrawElementProperties:
            return 1187;
        case InteractionMode::SketchText:
            return 1223;
        case InteractionMode::ModifyText:
            return 1224;
        case InteractionMode::DrawInfiniteElements:
            return 1183;
        case InteractionMode::ViewNodeInfo:
            return 1650;
        case InteractionMode::ViewElementInfo:
            return 1651;
        case InteractionMode::AddProjectLabel:
            return 1771;
        case InteractionMode::ViewEdgeInfo:
            return 1655;
        case InteractionMode::PlacePicture:
            return 1479;
        case InteractionMode::PictureReferencePoints:
            return 1477;
        case InteractionMode::ScalePicture:
            return 1478;
        case InteractionMode::SketchAxes:
            return 1225;
        case InteractionMode::ZoomIn:
            return 3021;
        case InteractionMode::CopySelection:
            return 3023;
        case InteractionMode::PrintSelection:
            return 3022;
        case InteractionMode::SelectExportArea:
            return 1250;
        case InteractionMode::DrawInitialConditions:
            return 1263;
        case InteractionMode::DrawSingleElements:
            // The one prompt that depends on more than the mode: 1863 replaces 1181 while the
            // refusal flag is set.
            return state.elementRefused ? 1863 : 1181;
        case InteractionMode::DrawMultipleElements:
        case InteractionMode::MultipleElementsRegion:
            return 1182;
        case InteractionMode::DrawCoverLayers:
            return 1189;
        case InteractionMode::DrawFluxSections:
            return 1184;
        case InteractionMode::SketchLines:
            return 1220;
        case InteractionMode::SketchCircles:
            return 1221;
        case InteractionMode::SketchArcs:
            return 1222;
        case InteractionMode::DrawFluxBoundaryConditions:
            return 1186;
        case InteractionMode::DrawWaterTable:
            return 1188;
        case InteractionMode::ModifyPictures:
            return 1476;
        // Of the named modes only Idle lands here; a new mode does too until it gets a case.
        default:
            return -1;
    }
}
