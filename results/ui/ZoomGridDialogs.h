#pragma once
// The results program's Zoom dialog (a percentage, with buttons for 50, 100, 150 and 200 %) and its
// Grid dialog (the spacing in engineering units, square on paper, with its size on paper, and the
// display and snap boxes).

#include "platform/qt/Dialog.h"

long long ContourZoomDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
long long ContourGridDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);

// The spacing on paper, in the page's paper unit, written into the dialog's two statics.
void ShowActualGridSpacing(pellora::Dialog& dialog, double x, double y);
