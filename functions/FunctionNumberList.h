#pragma once
// The rules of the Key In Functions list: the numbers it offers, the description it shows for the
// number in its field, and the number Edit accepts. The list's window copies what these give into its
// combo box and description.

#include <string>
#include <vector>

#include "framework/FieldValidation.h"
#include "model/ModelRecords.h"

// The highest function number: a function number is one byte.
inline constexpr int kMaxFunctionNumber = 255;
// Above 255 (a typed number of the list, or an import that would need one). 1055 refuses a text that
// is no whole number > 0 (functions/FunctionEditorIds.h).
inline constexpr int kFunctionNumberRangeMessage = 61382;  // "Function numbers run from 1 to 255."

struct FunctionNumberChoices {
    std::vector<std::string> entries;  // "%3d" of every function in table order
    int selected = -1;                 // the entry of the key, else the first; -1 for an empty table
    std::string editText;              // the field's text: the selected entry, or "  1" for an empty table
};

// The entries of the combo with the function numbered `key` selected (the first entry when no
// function has that number).
FunctionNumberChoices FillFunctionNumberList(const FunctionTable& table, int key);

// The number a typed text gives, as the list reads its field: a leading unsigned whole number after
// blanks. False when the text does not start with one.
bool ReadTypedFunctionNumber(const std::string& text, int& number);

// The description of function `number`, or "" when the table has none of that number.
std::string FunctionDescription(const FunctionTable& table, int number);

// Edit's check of the field: a whole number from 1 to 255. The number; 0 after 1055 (not a whole
// number > 0) or 61382 (above 255), with the field selected.
int ValidateFunctionNumberField(CDialogFieldHost& dialog, int field);
