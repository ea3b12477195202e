#pragma once
// Closing the modeless dialog of a definition tool: the tool ends with it.

#include "platform/qt/Dialog.h"

// Returns the view to the idle mode with the arrow cursor, disposes of the dialog and forgets it as
// the tool's dialog.
void CloseDefineToolDialog(pellora::Dialog& dialog);
