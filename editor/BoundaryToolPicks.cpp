/*
 * Turns mouse points into a selection of nodes and writes the tool's boundary set into those nodes
 * or into the element sides they bound. A pick first marks nodes, then ApplyToNodes or
 * ApplyToSides writes the set, repaints and commits an undo step. BoundaryTool() carries the state
 * from one click to the next: the chain flag, the stage of a side pick, and the anchor of the
 * rubber line or box. BeginBoundaryConditionPick starts a fresh pick and chooses the mode, and the
 * two box functions finish a drag from the anchor that the press left.
 */
#include "editor/BoundaryToolPicks.h"

#include <utility>

#include "drawing/DrawingPalette.h"
#include "drawing/PageSettings.h"
#include "editor/InteractionMode.h"
#include "editor/ModelPicking.h"
#include "editor/ViewFeedback.h"
#include "editor/ViewInput.h"
#include "mesh/BoundaryToolRules.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"

namespace {

// Hooks may be unset, so each one is tested before it is called.
BoundaryToolHooks& Hooks() {
    static BoundaryToolHooks hooks;
    return hooks;
}

void EnableDialog(bool enabled) {
    if (Hooks().enableDialog) Hooks().enableDialog(enabled);
}

void ReleaseMouse() {
    if (Hooks().releaseMouse) Hooks().releaseMouse();
}

// Built again for each pick, so a change of the view options applies to the next click.
NodePickFilter CurrentNodeFilter() {
    const ViewOptions& view = ThePageSettings().view;
    return NodePickFilter{NodeCategoryFilter(), view[ViewOption::Nodes] != 0, view[ViewOption::CoverDetail] != 0};
}

// Compares after the conversion to page coordinates, so model points that land on the same page
// point count as no movement. This tells a plain click from a drag.
bool SamePagePoint(double ax, double ay, double bx, double by) {
    const pellora::PagePoint a = WorldToPage(static_cast<float>(ax), static_cast<float>(ay), 1);
    const pellora::PagePoint b = WorldToPage(static_cast<float>(bx), static_cast<float>(by), 1);
    return a.x == b.x && a.y == b.y;
}

void StartBox(double x, double y) {
    BoundaryToolState& tool = BoundaryTool();
    tool.anchorX = x;
    tool.anchorY = y;
    // A box is not a chain: clearing the flag tells NodeBoundaryClick that its first press found
    // no node.
    tool.pickInProgress = false;
}

// The rubber line of a chain starts at its last node.
void StartChainLine(const BoundaryToolState& tool) {
    StartRubberBand(ViewRubberBand(),
                    WorldToPage(static_cast<float>(tool.anchorX), static_cast<float>(tool.anchorY), 1));
}

// Node mode writes the set into the selected nodes and records the step.
void ApplyToNodes() {
    const BoundaryApplyResult changed = ApplyNodeBoundaryConditions(ToolBoundaryTemplate());
    // Nothing is repainted when no node took the set, but the commit runs in either case.
    if (changed.written && Hooks().repaint) Hooks().repaint(changed);
    TheUndoRedo().Commit(0);
}

// Side mode records its step too: left to the next committed edit, an Undo right after it went back past
// the edit before, and the Redo that followed brought the sides back without their conditions.
void ApplyToSides() {
    const BoundaryApplyResult changed = ApplyEdgeBoundaryConditions(ToolBoundaryTemplate());
    if (changed.written && Hooks().repaint) Hooks().repaint(changed);
    TheUndoRedo().Commit(0);
}

// The two corners need not be neighbours; nodes lying between them on the line are selected too.
void SelectAlong(const DefineNode& from, const DefineNode& to) {
    SelectNodesAlongLine(from.x, from.y, to.x, to.y, CurrentNodeFilter());
}

// Undoes what a running pair holds, the disabled dialog and the mouse capture; the paths that
// finish a side pick come through here.
void EndSidePair() {
    EnableDialog(true);
    ReleaseMouse();
}

}  // namespace

BoundaryToolState& BoundaryTool() {
    static BoundaryToolState state{false, SidePickState{1, 0, 0}, 0.0, 0.0, 0.0, 0.0};
    return state;
}

// Must set the same values as the first initialisation in BoundaryTool().
void ResetBoundaryTool() {
    BoundaryTool() = BoundaryToolState{false, SidePickState{1, 0, 0}, 0.0, 0.0, 0.0, 0.0};
}

void InstallBoundaryToolHooks(BoundaryToolHooks hooks) {
    Hooks() = std::move(hooks);
}

int BeginBoundaryConditionPick(double x, double y) {
    // The dialog is read first because the checks and the choice of mode below use the set it
    // fills. A refusal also drops a half-finished side pair.
    if (Hooks().readDialog && !Hooks().readDialog()) {
        ClearSidePick(BoundaryTool().side);
        return 0;
    }
    if (Hooks().captureMouse) Hooks().captureMouse();
    const BoundaryConditionTemplate& bc = ToolBoundaryTemplate();
    if (!CheckVegetationFunctions(0, bc)) return 0;
    // The types in the set decide the mode: edge types go to sides, the others to nodes.
    if (IsEdgeBoundaryType(static_cast<int>(bc.hydraulicType), static_cast<int>(bc.gasType))) {
        ViewInteraction().currentMode = InteractionMode::DrawFluxBoundaryConditions;
        return EdgeBoundaryClick(x, y);
    }
    ViewInteraction().currentMode = InteractionMode::DrawBoundaryConditions;
    return PickBoundaryNode(x, y);
}

int PickBoundaryNode(double x, double y) {
    const int index = FindNearestNode(x, y);
    if (index < 0) {
        StartBox(x, y);
        return 1;
    }
    NodeTable& nodes = Model().nodes;
    // Old marks are cleared so that the set goes to the clicked node alone.
    for (std::size_t i = 0; i < nodes.Count(); ++i) nodes[i].workMark = 0;
    DefineNode& node = nodes[static_cast<std::size_t>(index)];
    node.workMark = 1;
    ApplyToNodes();
    BoundaryToolState& tool = BoundaryTool();
    // The node's own position is kept, not the pointer's, so a chain continues exactly from the
    // node.
    tool.previousX = tool.anchorX = node.x;
    tool.previousY = tool.anchorY = node.y;
    if (Hooks().focusDialog) Hooks().focusDialog();
    return 1;
}

int NodeBoundaryClick(double x, double y) {
    BoundaryToolState& tool = BoundaryTool();
    // The view ends a chain when Shift is let go or the tool is cancelled, by clearing its own flag:
    // a chain the view no longer runs is not continued, and the next Shift+press starts a new one with
    // the dialog read again.
    ViewMouseState& view = ViewMouse();
    if (!view.pickInProgress) tool.pickInProgress = false;
    if (!tool.pickInProgress) {
        // Set before the pick, because in node mode StartBox clears it when no node is near. After
        // the call the flag therefore tells whether a chain really began, and just then does the
        // rubber line start.
        tool.pickInProgress = true;
        const int taken = BeginBoundaryConditionPick(x, y);
        if (!taken) BoundaryTool().pickInProgress = false;
        view.pickInProgress = tool.pickInProgress ? 1 : 0;
        if (view.pickInProgress) StartChainLine(tool);
        return taken;
    }
    // A second press on the last node changes nothing, and neither does a press with no node near;
    // the chain and its line go on.
    if (SamePagePoint(x, y, tool.anchorX, tool.anchorY)) return 1;
    const int index = FindNearestNode(x, y);
    if (index < 0) return 1;
    // The old line must be erased before the anchor moves to the new node.
    EraseRubberBand(kPenDottedBlack, RubberBandShape::Line);
    const DefineNode& to = Model().nodes[static_cast<std::size_t>(index)];
    SelectNodesAlongLine(static_cast<float>(tool.previousX), static_cast<float>(tool.previousY), to.x, to.y,
                         CurrentNodeFilter());
    ApplyToNodes();
    tool.previousX = tool.anchorX = to.x;
    tool.previousY = tool.anchorY = to.y;
    StartChainLine(tool);
    return 1;
}

int EndNodeBoundaryBox(double x, double y) {
    const BoundaryToolState& tool = BoundaryTool();
    // Without a drag nothing is selected or committed, and 0 is returned.
    if (SamePagePoint(x, y, tool.anchorX, tool.anchorY)) return 0;
    SelectNodesInBox(static_cast<float>(tool.anchorX), static_cast<float>(tool.anchorY), static_cast<float>(x),
                     static_cast<float>(y), CurrentNodeFilter(), false);
    ApplyToNodes();
    return 1;
}

int EdgeBoundaryClick(double x, double y) {
    const int index = FindNearestNode(x, y);
    const NodeTable& nodes = Model().nodes;
    // StepSidePick works with node numbers, not table indices; 0 stands for no corner, either
    // because no node is near or because it is not an element corner.
    const long corner = index >= 0 && IsElementCornerNode(index) ? nodes[static_cast<std::size_t>(index)].number : 0;
    BoundaryToolState& tool = BoundaryTool();
    const SidePickStep step = StepSidePick(tool.side, corner);
    switch (step.action) {
        case SidePickAction::PairStarted:
            // Relies on a pair starting with a nonzero corner, since `index` is negative when no
            // node was found.
            tool.anchorX = nodes[static_cast<std::size_t>(index)].x;
            tool.anchorY = nodes[static_cast<std::size_t>(index)].y;
            // The dialog stays disabled until the second corner, so its fields cannot change in
            // the middle of a pair.
            EnableDialog(false);
            return 1;
        case SidePickAction::ApplyPair: {
            // The lookup by number can fail; nothing is written then, but the pair still ends and
            // the dialog is enabled again.
            const DefineNode* first = nodes.ByNumber(static_cast<std::int32_t>(step.first));
            const DefineNode* second = nodes.ByNumber(static_cast<std::int32_t>(step.second));
            if (first && second) {
                SelectAlong(*first, *second);
                ApplyToSides();
            }
            EndSidePair();
            return 1;
        }
        case SidePickAction::SameNode:
        case SidePickAction::Cancelled:
            EndSidePair();
            return 1;
        case SidePickAction::TrySide:
            // Off the corners the nearest side is tried first. If there is none a box starts, and
            // the mouse is released later by EndEdgeBoundaryBox.
            if (!PickBoundaryEdge(x, y)) StartBox(x, y);
            return 1;
    }
    return 1;
}

int PickBoundaryEdge(double x, double y) {
    std::size_t row = 0;
    double fx = x, fy = y;
    // 0 leaves the state untouched, which lets EdgeBoundaryClick start a box instead.
    if (FindNearestEdge(fx, fy, &row) != 1) return 0;
    const DefineEdge& edge = Model().edges[row];
    const DefineNode* first = Model().nodes.ByNumber(edge.node1);
    const DefineNode* second = Model().nodes.ByNumber(edge.node2);
    if (first && second) {
        SelectAlong(*first, *second);
        ApplyToSides();
    }
    EndSidePair();
    return 1;
}

// The mouse is released whether or not there was a drag, but sides are written only after a real
// movement.
int EndEdgeBoundaryBox(double x, double y) {
    const BoundaryToolState& tool = BoundaryTool();
    const bool moved = !SamePagePoint(x, y, tool.anchorX, tool.anchorY);
    if (moved) {
        SelectNodesInBox(static_cast<float>(tool.anchorX), static_cast<float>(tool.anchorY), static_cast<float>(x),
                         static_cast<float>(y), CurrentNodeFilter(), PicksSurfaceOnly());
        ApplyToSides();
    }
    ReleaseMouse();
    return moved ? 1 : 0;
}
