#pragma once
// The definition program's Edit commands and its Save Default Settings: Undo and Redo of the model's
// history, Copy All and Copy Selected of the drawing to the clipboard, and the page settings kept as
// the user's defaults.

// Runs Undo (40027), Redo (40028), Copy All (121), Copy Selected (253) or Save Default Settings (110);
// false for any other command.
bool RunDefineEditCommand(int id);

// The box of Copy Selected: released, the drawing inside it goes to the clipboard.
void InstallCopySelectionTool();
