#pragma once
// The mouse of the definition program's Modify Objects mode (InteractionMode::ModifyObjects): a press
// on a handle of the selection frame starts a resize, on an object a move of the whole selection
// (selecting the object first: the only one unless Ctrl is held), elsewhere a selection box (which
// clears the selection first unless Ctrl is held); a Shift-click on a node extends a chain of nodes.
// The first five moves after a press do nothing, so a click never nudges anything. Points are model
// units; key flags are kShiftKeyFlag and kControlKeyFlag (editor/DefineSelection.h).

// Press and release return 1.
int DefineModifyObjectsButtonDown(double x, double y, int keys);
// The raw pointer and the pointer snapped to the grid (the raw one when snapping is off).
void DefineModifyObjectsMouseMove(int keys, double rawX, double rawY, double x, double y);
int DefineModifyObjectsButtonUp(double x, double y);
// The mode's cancel: unfinished feedback is erased, the selection cleared and the tool dialog closed.
void DefineEndModifyObjectsDrag();
// The size cursor over a handle of the shown frame (the grabbed one while the button is down), else
// the mode's own cursor.
void UpdateSelectionCursor(double x, double y);

// Joins the handlers to the view's mouse routing (editor/ViewInput.h) for the mode.
void InstallModifyObjectsViewTool();
