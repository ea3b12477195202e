#pragma once
// The lists of the Key In dialogs: one text row per numbered record, the number kept as the item's
// data and the rows in ascending order of it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/qt/Dialog.h"

// Puts `text` in place of the row of `number` (or among the rows in order), selects it alone and
// returns its index.
int ListNumberedRow(pellora::ListHandle list, std::int32_t number, const std::string& text);

// The numbers of the selected rows.
std::vector<std::int32_t> SelectedRowNumbers(pellora::ListHandle list);

// Removes the selected rows and returns their numbers.
std::vector<std::int32_t> RemoveSelectedRows(pellora::ListHandle list);

// The field's integer, with text beyond the int range read as the nearest end of it (0 for a blank or
// unreadable field).
std::int32_t FieldInteger(pellora::Dialog& dialog, int id);

// Focuses the field with its text selected.
void FocusAndSelect(pellora::Dialog& dialog, int id);

// "%11.4e" of a value, as the Key In dialogs show reals.
std::string ScientificText(double value);
