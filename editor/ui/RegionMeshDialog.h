#pragma once
// The region dialog (template 101): opened modeless once a region's corners are complete, it previews
// the mesh as its fields change and joins it to the model on OK.
#include "platform/qt/Dialog.h"

pellora::DialogProc DefineRegionMeshDialogProc();
// Creates the dialog over the main window as the tool dialog; null when it cannot be created.
pellora::Dialog* OpenRegionMeshDialog();
