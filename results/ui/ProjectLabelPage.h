#pragma once
// The results program's "Project ID" page of its text dialog (drawing/ui/ProjectLabelPage.h) with
// this program's controls.

#include "platform/qt/Dialog.h"

pellora::DialogProc ContourProjectLabelDialogProc();
