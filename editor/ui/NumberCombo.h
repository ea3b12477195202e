#pragma once
// Combo boxes of numbers (functions, materials, data sets) as the definition dialogs show them: each
// entry the number written "%3d", 0 standing for none.

#include <string>

#include "platform/qt/Dialog.h"

std::string NumberEntry(int number);
// The number of the combo's selected entry; 0 when none is selected.
int ComboNumber(pellora::Dialog& dialog, int id);
// Selects the entry of `number`; false, with the selection unchanged, when the combo has none.
bool SelectNumber(pellora::Dialog& dialog, int id, int number);
