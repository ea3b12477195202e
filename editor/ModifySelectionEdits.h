#pragma once
// The edits of the definition program's Modify Objects tool on the selection (editor/DefineSelection):
// moving by a distance, scaling to the frame a handle drag left, and deleting. Every move and scale runs
// under one protocol: the whole model is copied first, the change is made, the mid-side nodes of the
// elements it touched go back onto their sides, the page grows to hold the result while Auto-Fit Page
// is on, and the change is refused and everything put back (the page included) when two nodes of an
// element would fall together. An accepted change marks the model modified and records an undo step.
// Each edit first saves the tool dialog's own one-level undo copy (editor/ModifyUndo.h).

// Moves every selected object by (dx, dy) model units (single-precision): nodes, the nodes of selected
// elements (each once), sketch objects, flux sections, water-table lines, pictures and the axes, which
// stay on whole increments.
void MoveSelection(float dx, float dy);
// Scales every selected object from the selection's extents to TheSelection().frame (view
// coordinates): the side that did not move stays fixed.
void ScaleSelection();
// After nodes moved (pick byte set): the mid-side nodes of the sides of a moved corner go to the
// sides' midpoints; a moved mid-side node that no longer lies on its side within the coincidence
// tolerances is taken off the element (the side becomes straight; the node stays).
void RepositionMidsideNodes();
// 1 when no two neighbouring node slots of an element, nor its diagonal corners, lie within the
// coincidence tolerances of each other; else 0 after message 10080.
int CheckElementNodesDistinct();

// The change protocol around MoveSelection(dx, dy) or ScaleSelection: 1 when the change stands, 0
// when it was refused (the model, the page and its mapping as before). `redraw` redraws the handles of
// the new extents. When memory runs out: message 1869 and 0; before the change nothing is changed, and
// a refused change that cannot be put back stays whole with its page, marked as a change.
int MoveSelectionChecked(float dx, float dy, int redraw);
int ScaleSelectionChecked();

// Deletes the selected objects. A deleted node takes the elements that use it along; a deleted element
// takes the nodes only it used (nodes of no element stay); tables lose their trailing free records,
// records in the middle become free slots. When the edge table cannot be updated: message 1869, the
// elements handled before stay deleted.
void DeleteSelection();
// The dialog's Delete: nothing without a selection; otherwise DeleteSelection, the extents
// recomputed, the view repainted, the model marked modified and an undo step recorded.
void DeleteSelectionCommand();
