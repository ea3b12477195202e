#pragma once
// The two modal view dialogs of the results presentation: Element Regions (which materials' elements
// take part in the picture, and infinite elements) and Draw Vectors (the scale of the velocity arrows).

#include "platform/qt/Dialog.h"

long long ContourElementRegionsDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
pellora::DialogProc ContourDrawVectorsDialogProc();
