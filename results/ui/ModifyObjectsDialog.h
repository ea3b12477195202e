#pragma once
// The Modify Objects tool joined to the results window: the modeless "Modify Objects" dialog (move the
// selection by typed offsets, select all, delete, a one-level undo, done), the view's mouse hooks of the
// tool, its XOR feedback on the view's overlay and its cursors.

void InstallModifyObjectsTool();
