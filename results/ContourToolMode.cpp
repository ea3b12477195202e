/*
 * Keeps the view's one tool state and answers questions about it. PushContourTool and
 * PopContourTool put a box tool over the tool in use and bring that tool back, while ToolModeIs
 * sees through the box tool to the one beneath. The prompt lookup only reads the state.
 */
#include "results/ContourToolMode.h"

#include "results/ResultsModel.h"

ContourToolState& ContourTools() {
    static ContourToolState state;
    return state;
}

bool KeepsCaptureBetweenClicks(ContourTool mode) {
    // Decided by the enum's numbering alone: 101 to 104 keep the capture, SketchAxes at 30 does
    // not. A new tool's number therefore chooses its behaviour.
    return static_cast<int>(mode) >= 100;
}

bool IsBoxTool(ContourTool mode) {
    const int value = static_cast<int>(mode);
    return value >= static_cast<int>(ContourTool::ZoomIn) &&
           value <= static_cast<int>(ContourTool::ExportArea);
}

void PushContourTool(ContourTool mode) {
    ContourToolState& tools = ContourTools();
    // From NodeInfo, pushing ZoomIn keeps NodeInfo; pushing PrintSelection next leaves it kept, so
    // one pop returns to NodeInfo.
    if (!IsBoxTool(tools.mode)) {
        tools.savedMode = tools.mode;
        tools.modeSaved = true;
    }
    tools.mode = mode;
}

bool PopContourTool() {
    ContourToolState& tools = ContourTools();
    // The flag is needed because None can itself be the kept tool.
    if (!tools.modeSaved) return false;
    tools.mode = tools.savedMode;
    tools.savedMode = ContourTool::None;
    tools.modeSaved = false;
    return true;
}

bool ToolModeIs(ContourTool mode) {
    const ContourToolState& tools = ContourTools();
    // The kept tool counts only under a box tool, as `mode` can also be set directly while
    // modeSaved is still on.
    return tools.mode == mode || (tools.modeSaved && IsBoxTool(tools.mode) && tools.savedMode == mode);
}

int ContourModePromptId(ContourTool mode, int graphPromptId) {
    switch (mode) {
        case ContourTool::DrawVectors:
            return 1181;
        case ContourTool::ContourLabels:
            return 1180;
        case ContourTool::FluxLabels:
            return 1182;
        case ContourTool::GraphNodes:
            // Zero or a negative id means no prompt was chosen, and the first one is used.
            return graphPromptId > 0 ? graphPromptId : kGraphClickNodesPrompt;
        case ContourTool::ModifyObjects:
            return 1200;
        case ContourTool::ModifyText:
            return 1224;
        case ContourTool::NodeInfo:
            return 1410;
        case ContourTool::ElementInfo:
            return 1411;
        case ContourTool::FlowPaths:
            return 1184;
        case ContourTool::DrawContours:
            return 1179;
        case ContourTool::SketchText:
            return 1223;
        case ContourTool::ImportPicture:
            return 1479;
        case ContourTool::PictureReferencePoints:
            return 1477;
        case ContourTool::PictureScale:
            return 1478;
        case ContourTool::SketchAxes:
            return 1225;
        case ContourTool::ZoomIn:
            return 1615;
        case ContourTool::CopySelection:
            return 1617;
        case ContourTool::PrintSelection:
            return 1616;
        case ContourTool::ExportArea:
            return 1283;
        case ContourTool::SketchLines:
            return 1220;
        case ContourTool::SketchCircles:
            return 1221;
        case ContourTool::SketchArcs:
            return 1222;
        case ContourTool::ModifyPictures:
            return 1476;
        // Every tool has its case and there is no default, so a compiler can warn when a new one
        // is left out.
        case ContourTool::None:
            break;
    }
    return -1;
}

int ContourModePromptId() {
    return ContourModePromptId(ContourToolMode(), TheResultsModel().graph.promptId);
}
