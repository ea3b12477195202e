#pragma once
// The Preferences dialog of the results program: the view items of the picture, the page font with
// its five sizes (node and element numbers, contour and flux labels, axes), and giving every sketch
// text the chosen font. Nothing changes before OK; a size that is not a positive number is refused.

#include "platform/qt/Dialog.h"

pellora::DialogProc ContourPreferencesDialogProc();
