#pragma once
// The mouse side of the Initial Conditions tool (mode 35): a click on a node writes the chosen
// condition into it, a drag boxes a group, Shift-clicks chain the nodes along straight lines. The
// tool's modeless dialog gives the kind and the value through the access it installs.

#include <functional>

#include "editor/ViewInput.h"
#include "mesh/InitialConditionApply.h"

struct InitialConditionsDialogAccess {
    // The value field's number; false after message 1051 when it is no real number.
    std::function<bool(float& value)> readValue;
    // The kind chosen in the Type list.
    std::function<InitialConditionKind()> chosenKind;
};
// The open dialog installs its access; closing it installs an empty one.
void InstallInitialConditionsDialog(InitialConditionsDialogAccess access);

// A plain press at (x, y), model units: 1, or 0 when the value is refused (nothing written, no pick).
int BeginInitialConditionPick(double x, double y);
// A Shift-click: starts or extends the chain. 1, or 0 when the value is refused.
int InitialConditionsClick(double x, double y);
// The release after a drag: writes into the nodes in the box from the press. 1.
int EndInitialConditionBox(double x, double y);

// The tool's routines for the view's mouse routing.
ViewTool InitialConditionsViewTool();
