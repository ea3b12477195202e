#pragma once
// The numbered point list that the key-in dialogs of flux sections and of the initial water table
// share: list 240 with the number, x and y edits below it and the Copy, Insert, Delete and Delete All
// buttons. The dialog keeps the rows as typed; the list only shows them.

#include <vector>

#include "editor/PointListRows.h"
#include "platform/qt/Dialog.h"

// Sets the list's tab stops, shows the rows and focuses the number field.
void OpenPointList(pellora::Dialog& dialog, const std::vector<PointRow>& rows);

// Handles the list's selection change and its four buttons; false for any other event.
bool HandlePointListCommand(pellora::Dialog& dialog, const pellora::DialogEvent& event,
                            std::vector<PointRow>& rows);
