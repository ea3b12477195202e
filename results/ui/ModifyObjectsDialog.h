#pragma once
// The Modify Objects tool joined to the results window: the modeless "Modify Objects" dialog (move the
// selection by typed offsets, select all, delete, a one-level undo, done), the view's mouse hooks of the
// tool, its XOR feedback on the view's overlay and its cursors.

constexpr int kModifyObjectsTemplate = 1039;

enum ModifyObjectsControl : int {
    kMoveXEdit = 616,
    kMoveYEdit = 617,
    kSelectAllButton = 841,
    kMoveButton = 843,
    kDeleteButton = 844,
    kUndoButton = 845,
    kViewItemSwitched = 199,  // from the frame, with the view command switched
};

void InstallModifyObjectsTool();
