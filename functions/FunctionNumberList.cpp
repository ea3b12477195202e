/*
 * Fills the number combo of a function list, reads a number back from its field and checks it.
 * Entries and descriptions are taken from the table by the stored number, with the empty slots,
 * numbered 0, left out. Two readings of typed text exist side by side: a lenient one that takes
 * leading digits and shows no message, and a strict one that reports a refusal and puts the focus
 * back.
 */
#include "functions/FunctionNumberList.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "framework/MessageBox.h"
#include "functions/FunctionEditorIds.h"

namespace {

std::string NumberEntry(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", number);
    return text;
}

}  // namespace

FunctionNumberChoices FillFunctionNumberList(const FunctionTable& table, int key) {
    FunctionNumberChoices choices;
    for (std::size_t i = 0; i < table.Count() && table.InRange(i); ++i) {
        const int number = table[i].number;
        if (number == 0) continue;
        // This is a position among the entries, not in the table: records numbered 1, 0 and 3 with
        // key 3 select entry 1.
        if (number == key) choices.selected = static_cast<int>(choices.entries.size());
        choices.entries.push_back(NumberEntry(number));
    }
    if (choices.entries.empty()) {
        choices.editText = NumberEntry(1);
        return choices;
    }
    if (choices.selected < 0) choices.selected = 0;
    choices.editText = choices.entries[static_cast<std::size_t>(choices.selected)];
    return choices;
}

bool ReadTypedFunctionNumber(const std::string& text, int& number) {
    std::size_t at = text.find_first_not_of(" \t");
    // A sign is refused here, while text after the digits is ignored: "12ab" gives 12 and "-5"
    // gives false.
    if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
    long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > 1000000) break;  // far beyond any function number; keeps the sum in range
    }
    number = static_cast<int>(value);
    return true;
}

std::string FunctionDescription(const FunctionTable& table, int number) {
    // Refusing 0 matters, as the search below would otherwise match an empty slot.
    if (number < 1 || static_cast<std::size_t>(number) > table.Count()) return {};
    for (std::size_t i = 0; i < table.Count() && table.InRange(i); ++i)
        if (table[i].number == number) {
            const char* description = table[i].description;
            std::size_t length = 0;
            while (length < sizeof table[i].description && description[length]) ++length;
            return std::string(description, length);
        }
    return {};
}

int ValidateFunctionNumberField(CDialogFieldHost& dialog, int field) {
    const std::string text = dialog.ItemText(field, kDlgFieldTextMax);
    if (text.find_first_not_of(" \t") == std::string::npos ||
        !IsIntegerText(text.c_str(), ValueCheck::Positive)) {
        ShowStringMessage(dialog.Owner(), kPositiveIntegerMessage);
        dialog.FocusAndSelectAll(field);
        // 0 can stand for a refusal, since an accepted number is at least 1.
        return 0;
    }
    // strtol saturates, so a number of any length is seen as too large rather than wrapped.
    const long number = std::strtol(text.c_str(), nullptr, 10);
    if (number > kMaxFunctionNumber) {
        ShowStringMessage(dialog.Owner(), kFunctionNumberRangeMessage);
        dialog.FocusAndSelectAll(field);
        return 0;
    }
    return static_cast<int>(number);
}
