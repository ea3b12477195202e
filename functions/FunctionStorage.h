#pragma once
// OK of the function editor: the working function is stored into its model record, or deleted when it
// has no points left, and the nodes and element edges that use a boundary function follow its new
// type. A record is built aside and put in place only when it is complete, so a refusal leaves the
// model as it was.

#include <functional>

#include "functions/FunctionEditorForm.h"

// Moves a point that breaks its kind's range onto the range (boundary time >= 0 unless "H vs Volume";
// modifier and plant moisture limiting 0..1, leaf area index 0..5, root depth <= 0). With `report` it
// also shows the kind's message (1490, 1492 to 1495) and returns false; true for a point in range.
bool CheckPointValue(FunctionEditorForm& dialog, double& x, double& y, bool report);

// Stores the working function into `table` (its number is EditorState().number) or deletes it, and
// ends the dialog with 1; after a refusal (its message shown) the dialog stays open (endResult -1)
// and the model is unchanged. Refusals: the user cancels 1261 or 1262; a single water-content point
// without both M_v and the saturated water content (9701, the missing field selected); an invalid
// closed-form curve (1264); a point out of range (1490, 1492 to 1495); rows out of order (1030); a
// deletion of a function still in use (1254 materials, 1255 nodes, 1260 edges); memory (1869).
void CheckFunctionBeforeSave(FunctionEditorForm& dialog, FunctionTable& table);

// Records an undo step after a store or a deletion in place of the program's undo history (which
// records it when nothing is installed).
std::function<void()>& FunctionUndoCommit();
