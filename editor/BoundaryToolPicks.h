#pragma once
// The mouse side of the boundary-condition tool: what a press, a Shift+press and a release in the view
// do to the tool's set of conditions (ToolBoundaryTemplate). Points are model units. Node mode
// (InteractionMode::DrawBoundaryConditions) writes the set into picked nodes, chains of nodes and boxes
// of nodes; side mode (DrawFluxBoundaryConditions) into element sides picked by their two corners, by
// a click beside them or by a box. The window part (reading the dialog, enabling it, the mouse capture
// and repainting) comes in through BoundaryToolHooks.

#include <functional>

#include "drawing/PageMapping.h"
#include "mesh/BoundaryConditionApply.h"
#include "mesh/SidePickSteps.h"

struct BoundaryToolState {
    bool pickInProgress;  // a Shift chain of nodes is running
    SidePickState side;
    double previousX, previousY;  // the last node of a chain
    double anchorX, anchorY;      // where the rubber line or the box starts
};
BoundaryToolState& BoundaryTool();
// Stage 1, no nodes, no chain: the state of a freshly opened tool.
void ResetBoundaryTool();

struct BoundaryToolHooks {
    // Reads the dialog's fields into the tool's set; false (after its message) refuses the pick.
    std::function<bool()> readDialog;
    std::function<void(bool enabled)> enableDialog;  // off while a side's second corner is awaited
    std::function<void()> captureMouse;
    std::function<void()> releaseMouse;
    std::function<void(const BoundaryApplyResult& changed)> repaint;
    std::function<void()> focusDialog;
};
void InstallBoundaryToolHooks(BoundaryToolHooks hooks);

// A press without Shift in either mode: reads the dialog, checks the vegetation functions, then picks in
// the mode the set asks for (sides for a unit flux, else nodes). 1 when taken, 0 when refused.
int BeginBoundaryConditionPick(double x, double y);

// Node mode. A press: the nearest node gets the set, or, with no node near, a box starts.
int PickBoundaryNode(double x, double y);
// A Shift+press: starts a chain like a press, then each further one gives the set to the nodes along
// the line from the chain's last node to the nearest node.
int NodeBoundaryClick(double x, double y);
// The release after a drag: the nodes in the box get the set.
int EndNodeBoundaryBox(double x, double y);

// Side mode. A press: the first and second corners of a side, or beside the corners the nearest side.
int EdgeBoundaryClick(double x, double y);
// The side nearest to the point gets the set; 0 when no side is within the pick radius.
int PickBoundaryEdge(double x, double y);
// The release after a drag: the sides with both corners in the box get the set.
int EndEdgeBoundaryBox(double x, double y);
