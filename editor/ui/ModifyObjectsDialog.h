#pragma once
// The Modify Objects tool joined to the definition window: the command that starts it, the modeless
// "Modify Objects" dialog (move the selection by typed distances, Auto-Fit Page, select all, delete,
// a one-level undo, done), and the view's hooks of the tool: its XOR feedback on the view's overlay,
// its cursors and the selection marks in the model drawing.

// Installs the tool's hooks and its mouse routing; once at start-up.
void InstallModifyObjectsTool();
// The Modify Objects command: the mode and its dialog; the command of the running tool again ends it.
void StartModifyObjectsTool();
