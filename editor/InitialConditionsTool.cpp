/*
 * Gives nodes initial conditions by a plain press, a chain of Shift presses or a box. A press that
 * finds a node treats it at once and ends the drag; one that finds none leaves the drag open for
 * EndInitialConditionBox. The start in ViewMouse's selection area and the rubber band's anchor
 * carry the last node or press point to the next step, so they are set together. Each press, link
 * or box that gets as far as applying values calls Commit for itself.
 */
#include "editor/InitialConditionsTool.h"

#include "drawing/DrawingPalette.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/ModelPicking.h"
#include "editor/ViewFeedback.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"

namespace {

InitialConditionsDialogAccess& Access() {
    static InitialConditionsDialogAccess access;
    return access;
}

InitialConditionKind ChosenKind() {
    // Temperature is the fallback while no dialog supplies a kind.
    return Access().chosenKind ? Access().chosenKind() : InitialConditionKind::Temperature;
}

NodePickFilter PickFilter() {
    // Built at each use, so a view option changed between two picks counts from the next one.
    const ViewOptions& view = ThePageSettings().view;
    return {NodeCategoryFilter(), view[ViewOption::Nodes] != 0, view[ViewOption::CoverDetail] != 0};
}

void Apply(const BoundaryApplyResult& written) {
    if (written.written)
        if (DefineViewPort* port = TheDefineViewPort()) port->InvalidateView();
}

void FocusDialog() {
    if (DefineViewPort* port = TheDefineViewPort()) port->FocusToolDialog();
}

// Drag start: model point of the chain's last node or of the press (ViewMouse's selection area).
void SetDragStart(float x, float y) {
    ViewMouse().selectionArea[0] = x;
    ViewMouse().selectionArea[1] = y;
}

}  // namespace

void InstallInitialConditionsDialog(InitialConditionsDialogAccess access) {
    Access() = std::move(access);
}

int BeginInitialConditionPick(double x, double y) {
    InitialConditionTemplate& t = TheInitialConditionTemplate();
    float value = 0.0f;
    // The value is read before the mode, the chosen condition or any node changes, so a refused
    // entry leaves those alone. Without a reader the value stays 0.
    if (Access().readValue && !Access().readValue(value)) {
        t.pickState = 0;
        return 0;
    }
    const InitialConditionKind kind = ChosenKind();
    ChooseInitialCondition(kind, value);
    ViewInteraction().currentMode = InteractionMode::DrawInitialConditions;
    const int found = FindNearestNode(x, y);
    // On empty space the press becomes the first corner of a box. Clearing pickInProgress makes
    // the next Shift press begin a new pick instead of a link from this point.
    if (found < 0) {
        SetDragStart(static_cast<float>(x), static_cast<float>(y));
        StartRubberBand(ViewRubberBand(), WorldToPage(static_cast<float>(x), static_cast<float>(y), 1));
        ViewMouse().pickInProgress = 0;
        return 1;
    }
    // Old marks are cleared first, so the picked node is the only one marked when the conditions
    // are applied.
    for (DefineNode& n : Model().nodes) n.workMark = 0;
    DefineNode& node = Model().nodes[static_cast<std::size_t>(found)];
    node.workMark = 1;
    Apply(ApplyInitialConditions(kind));
    ViewMouse().dragActive = 0;
    // The node's own position is stored, not the click's, so the next link starts exactly at the
    // node.
    SetDragStart(node.x, node.y);
    StartRubberBand(ViewRubberBand(), WorldToPage(node.x, node.y, 1));
    (void)TheUndoRedo().Commit(0);
    FocusDialog();
    return 1;
}

int InitialConditionsClick(double x, double y) {
    ViewMouseState& s = ViewMouse();
    const PagePoint at = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
    if (!s.pickInProgress) {
        StartRubberBand(ViewRubberBand(), at);
        // Set before the call because BeginInitialConditionPick resets it when it finds no node;
        // setting it afterwards would undo that reset.
        s.pickInProgress = 1;
        if (BeginInitialConditionPick(x, y) == 0) {
            s.pickInProgress = 0;
            return 0;
        }
        return 1;
    }
    s.dragActive = 0;
    // A click on the anchor itself would give a link of no length, so it changes nothing.
    if (at == ViewRubberBand().anchor) return 1;
    const int found = FindNearestNode(x, y);
    if (found < 0) return 1;
    const DefineNode& node = Model().nodes[static_cast<std::size_t>(found)];
    SelectNodesAlongLine(s.selectionArea[0], s.selectionArea[1], node.x, node.y, PickFilter());
    Apply(ApplyInitialConditions(ChosenKind()));
    FocusDialog();
    // The chain moves on to this node: Shift presses on A, B and C treat A, then the line from A
    // to B, then the line from B to C.
    SetDragStart(node.x, node.y);
    StartRubberBand(ViewRubberBand(), WorldToPage(node.x, node.y, 1));
    (void)TheUndoRedo().Commit(0);
    return 1;
}

int EndInitialConditionBox(double x, double y) {
    const PagePoint at = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
    // Returns before any node is selected or an undo point recorded.
    if (at == ViewRubberBand().thirdPoint) return 1;
    EraseRubberBand(kPenDottedBlack, RubberBandShape::Rectangle);
    const ViewMouseState& s = ViewMouse();
    SelectNodesInBox(s.selectionArea[0], s.selectionArea[1], static_cast<float>(x), static_cast<float>(y),
                     PickFilter(), false);
    Apply(ApplyInitialConditions(ChosenKind()));
    FocusDialog();
    (void)TheUndoRedo().Commit(0);  // a step of its own, as a click's or a chain link's is
    return 1;
}

ViewTool InitialConditionsViewTool() {
    ViewTool tool;
    tool.press = [](double x, double y, bool shift) {
        return shift ? InitialConditionsClick(x, y) : BeginInitialConditionPick(x, y);
    };
    tool.release = EndInitialConditionBox;
    // Cancelling takes back nothing already written; earlier presses have committed their own
    // values.
    tool.cancel = [] { TheInitialConditionTemplate().pickState = 0; };
    return tool;
}
