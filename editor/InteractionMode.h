#pragma once
// The model view's current mouse tool and its cursor. Commands switch the mode; the temporary box
// modes 31 to 34 (zoom, copy, print and export areas) are pushed over the mode in use and popped when
// their box is finished, so that the user returns to the tool they were using.

#include <cstdint>
#include <functional>

enum class InteractionMode : int {
    Idle = 0,
    DrawNodes = 1,
    ModifyObjects = 2,
    DrawBoundaryConditions = 3,
    DrawElementProperties = 4,
    SketchText = 5,
    ModifyText = 6,
    DrawInfiniteElements = 7,
    ViewNodeInfo = 8,
    ViewElementInfo = 9,
    AddProjectLabel = 10,
    ViewEdgeInfo = 11,
    PlacePicture = 12,
    PictureReferencePoints = 13,
    ScalePicture = 14,
    SketchAxes = 30,
    ZoomIn = 31,
    CopySelection = 32,
    PrintSelection = 33,
    SelectExportArea = 34,
    DrawInitialConditions = 35,
    DrawSingleElements = 101,
    DrawMultipleElements = 102,
    DrawCoverLayers = 103,
    DrawFluxSections = 104,
    SketchLines = 105,
    SketchCircles = 106,
    SketchArcs = 107,
    DrawFluxBoundaryConditions = 108,
    DrawWaterTable = 109,
    ModifyPictures = 110,
    MultipleElementsRegion = 111,
};

// A cursor of the view, as the window layer hands it out; 0 is none.
using ViewCursor = std::uintptr_t;

struct ViewInteractionState {
    InteractionMode currentMode;  // CurrentInteractionMode
    ViewCursor currentCursor;     // set again at every mouse move
    // Kept by PushInteractionMode while a temporary mode runs.
    InteractionMode savedMode;
    ViewCursor savedCursor;
    int modeSaved;
    // Draw Single Elements refused the last element because a side would have had three elements.
    int elementRefused;
};

// The view's one state.
ViewInteractionState& ViewInteraction();
inline InteractionMode CurrentInteractionMode() {
    return ViewInteraction().currentMode;
}

// Shows a cursor at once (the window layer installs it; without it a cursor is only recorded).
void InstallCursorDisplay(std::function<void(ViewCursor)> display);

// Makes `cursor` the current cursor and shows it.
void SetCurrentViewCursor(ViewCursor cursor);

// Whether a mode is one of the temporary box modes 31 to 34.
bool IsTemporaryInteractionMode(InteractionMode mode);

// Switches to `mode`. From a mode that is not temporary the mode and cursor in use are saved first;
// from a temporary mode nothing is saved, so the mode saved before it stays.
void PushInteractionMode(InteractionMode mode);

// Restores a saved mode and makes its cursor current and visible, then forgets it. Returns the cursor
// that was current before, or 0 when nothing was saved (nothing changes then).
ViewCursor PopInteractionMode();

// The string id of the status-bar prompt of the current mode, or -1 (the idle text "For Help, press
// F1", 57345) for the idle mode and any mode without a prompt.
int GetModePromptId();

constexpr int kIdlePromptId = 57345;
