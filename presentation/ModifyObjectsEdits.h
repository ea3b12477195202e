#pragma once
// The edits of the Modify Objects tool on the selected objects, and its one-level undo. Every edit
// saves the undo copy first; the copy lives while the tool's dialog is open (AllocateObjectsUndo to
// FreeObjectsUndo) and holds the sketch objects, the pictures, the axes box with its counts, sides and
// selection, and the page size and origin. Moving or resizing never changes the page. The undo is the
// tool's (ModifyObjectsState::undo), passed to each edit.

#include "presentation/ObjectsUndo.h"

// Moves every selected object by (dx, dy) model units; moved axes are put back on whole increments.
void MoveSelectedObjects(ObjectsUndo& undo, double dx, double dy);
// Maps the selected objects from the selection box onto the dragged frame (TheModifyObjects): the
// edge that stayed is fixed; lines, text anchors and pictures stretch with both factors, circles and
// arcs keep their shape with the smaller one, a text's size follows the vertical one; a selection
// without width (height) moves by the dragged edge instead. Axes follow the dragged edge by its page
// distance.
void ScaleSelectedObjects(ObjectsUndo& undo);
// Deletes the selected objects: pictures leave the list, sketch records become free slots (trailing
// free slots are cut off), selected axes are reset.
void DeleteSelectedObjects(ObjectsUndo& undo);

// The undo copy: -1 unavailable, 0 nothing to undo, 1 an undo is possible.
int ObjectsUndoState(const ObjectsUndo& undo);
// Creates the copy (state 0); after "Not enough memory available." (1109) the state is -1 and stays so
// until the next allocation.
void AllocateObjectsUndo(ObjectsUndo& undo);
void FreeObjectsUndo(ObjectsUndo& undo);
// Replaces the copy by the current objects (state 1). Nothing in state -1; a copy that cannot be made
// shows message 1109 and makes the state -1.
void SaveObjectsUndo(ObjectsUndo& undo);
// Puts the objects of the copy back (state 1 only; state 0 after it), then recomputes the selection
// and redraws the view.
void UndoObjectsEdit(ObjectsUndo& undo);
