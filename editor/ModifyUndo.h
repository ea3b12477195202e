#pragma once
// The one-level undo of the Modify Objects dialog, apart from the program's undo history: a copy of
// the whole model (tables, sketch objects, pictures, axes, page set-up) saved before every move, scale
// or delete made while the dialog is open. Putting it back is all or nothing.

// -1 the copy is unavailable, 0 nothing to undo, 1 one change can be undone.
int ModifyUndoState();
// Makes the store (state 0); "Not enough memory available." (1869) and 0 when it cannot.
int AllocModifyUndo();
// Saves the model into the store (state 1, Undo enabled). 0 in state -1, or after message 1869 when
// the copy fails (state -1, Undo disabled).
int SaveModifyUndo();
// Puts the saved model back (state 1 only; state 0 after it) with the page mapping recomputed and the
// scroll origin kept, marks it changed and records the step in the program's undo history. The extents
// are recomputed and the view repainted in every case.
void ModifyUndo();
// Frees the store: state -1, Undo disabled. 1.
int FreeModifyUndo();
