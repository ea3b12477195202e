#pragma once
// The Draw Elements tool's window side: its modeless dialog (template 3130), with which the user
// chooses single elements or region corners, clicks them in the view or types them, and the commands
// that start the tool.
#include "platform/qt/Dialog.h"

// Draw Elements (command 173): the tool with its dialog; chosen again while the tool runs, it only
// ends the tool.
void RunDrawElementsCommand();
// Region corner picking without the dialog (command 174); the region kind stays as it was.
void RunDrawRegionCornersCommand();

// Shows the corners picked so far in the points; with `restart` the chosen draw kind and coordinate
// mode are applied again, which starts the corner picking anew.
void ShowElementCornerPoints(pellora::Dialog& dialog, bool restart);
