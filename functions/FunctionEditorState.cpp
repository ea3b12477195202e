/*
 * Keeps the function editor's single working state for the life of the program and hands out
 * references to it. The first request also installs it as the function that closed-form curves
 * read, so callers must go through the accessor. Resetting restores the starting values for the
 * next opening, and the graph calls pass through optional hooks guarded by an open flag.
 */
#include "functions/FunctionEditorState.h"

#include "model/ModelStore.h"

namespace {

FunctionEditorState g_editorState;
bool g_installed = false;

}  // namespace

FunctionEditorState& EditorState() {
    if (!g_installed) {
        InstallFredXingEditedFunction(&g_editorState);
        g_installed = true;
    }
    return g_editorState;
}

void ResetEditorState() {
    FunctionEditorState& state = EditorState();
    FunctionGraphHooks graph = std::move(state.graph);
    state.kind = FunctionKind::Conductivity;
    state.number = 0;
    state.dialog = nullptr;
    state.points.clear();
    state.pointCount = 0;
    state.fitted.clear();
    state.selection.clear();
    state.selectedCount = 0;
    state.fitWeight = 0.0f;
    state.segmentExponent = 1.5f;
    state.estimation = FunctionEstimation{};
    state.compressibility = 0.0f;
    state.stepFlag = 0;
    state.logSuction = 0;
    state.rootDepthDistribution = 0;
    state.closedForm.reset();
    state.leftMode = state.rightMode = kFlatContinuation;
    state.xScale = state.yScale = kLinearScale;
    state.xTitleId = state.yTitleId = state.titleJoinerId = 0;
    // Only the flag drops here; the close hook does not run, and CloseGraph afterwards would skip
    // it too.
    state.graphOpen = false;
    state.boundaryPositionAtLoad = state.boundaryPosition = state.qCodeAtLoad = 0;
    state.heldRows.clear();
    state.heldFirstY = 0.0f;
    state.graph = std::move(graph);
}

void FunctionEditorState::OpenGraph() {
    graphOpen = graph.open ? graph.open() : true;
}

void FunctionEditorState::RepaintGraph() {
    if (graphOpen && graph.repaint) graph.repaint();
}

void FunctionEditorState::CloseGraph() {
    if (graphOpen && graph.close) graph.close();
    graphOpen = false;
}

int FunctionEditorState::EngineeringUnit() const {
    const auto& unit = ModelHooks().engineeringUnit;
    // The leading :: is needed because the member function of the same name hides the type.
    return static_cast<int>(unit ? unit() : ::EngineeringUnit::Metres);
}
