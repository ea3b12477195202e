#pragma once
// The results view's current tool: one value chosen by the commands, which decides what a left click
// or drag on the view does, which modeless dialog is open, whether the mouse stays captured between
// clicks and what the status bar prompts. The box tools (zoom, copy, print and export areas) run over
// the tool in use, which comes back when their box is done.

#include <cstdint>

#include "drawing/SketchTools.h"

enum class ContourTool : int {
    None = 0,
    DrawVectors = 1,
    ContourLabels = 2,
    FluxLabels = 3,
    GraphNodes = 4,
    ModifyObjects = 5,
    ModifyText = 6,
    NodeInfo = 7,
    ElementInfo = 8,
    FlowPaths = 9,
    DrawContours = 10,
    SketchText = 11,
    ImportPicture = 12,
    PictureReferencePoints = 13,
    PictureScale = 14,
    SketchAxes = 30,
    ZoomIn = 31,
    CopySelection = 32,
    PrintSelection = 33,
    ExportArea = 34,
    SketchLines = 101,
    SketchCircles = 102,
    SketchArcs = 103,
    ModifyPictures = 104,
};

// The tool state of the view.
struct ContourToolState {
    ContourTool mode = ContourTool::None;          // ContourToolMode
    ContourTool previousMode = ContourTool::None;  // in force when Import Picture started
    // The tool that a box tool runs over (PushContourTool), kept until the box is done.
    ContourTool savedMode = ContourTool::None;
    bool modeSaved = false;
    bool mouseCaptured = false;
    bool dragActive = false;
    bool selectionBoxShown = false;
    bool selectionBoxOpen = false;  // a tool keeps a selection box between presses
    SketchLineStyle lineStyle;
    SketchToolClicks sketch;  // the sketch line, circle and arc tools' clicks so far
    SketchBand sketchBand;    // their rubber band as it is shown, when bandShown
    bool sketchBandShown = false;
};

// The view's one tool state.
ContourToolState& ContourTools();
inline ContourTool ContourToolMode() {
    return ContourTools().mode;
}

// Tools from SketchLines on keep the mouse captured between clicks; the others let it go when the
// button goes up.
bool KeepsCaptureBetweenClicks(ContourTool mode);

// Whether a tool is one of the box tools 31 to 34.
bool IsBoxTool(ContourTool mode);

// Runs a box tool over the tool in use: from a tool that is not a box tool that tool is kept first;
// from a box tool nothing is kept, so the tool kept before it stays.
void PushContourTool(ContourTool mode);
// Brings back the kept tool and forgets it; false (nothing changes) when none is kept.
bool PopContourTool();

// Whether the tool in use is `mode`, also while a box tool runs over it.
bool ToolModeIs(ContourTool mode);

// The string id of the status-bar prompt of a tool, -1 when it has none (None has none; the idle text
// 57345 "For Help, press F1" stands then). The Draw Graph tool prompts what its dialog chose.
int ContourModePromptId(ContourTool mode, int graphPromptId);
// Of the current tool, with the Draw Graph prompt of the results model.
int ContourModePromptId();

// The idle text of the status bar.
constexpr int kForHelpPressF1Prompt = 57345;
// The first prompt of the Draw Graph tool, and the one after a model reset.
constexpr int kGraphClickNodesPrompt = 1183;
