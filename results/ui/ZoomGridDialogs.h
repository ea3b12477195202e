#pragma once
// The results program's Zoom dialog (a percentage, with buttons for 50, 100, 150 and 200 %) and its
// Grid dialog (the spacing in engineering units, square on paper, with its size on paper, and the
// display and snap boxes), on the dialogs both drawing programs share.

#include "platform/qt/Dialog.h"

long long ContourZoomDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
long long ContourGridDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
