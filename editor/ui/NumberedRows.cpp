/*
 * Keeps list rows sorted by the number stored as item data, and reads and writes the number fields
 * beside them. Insertion relies on the rows being in ascending order already.
 */
#include "editor/ui/NumberedRows.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

int ListNumberedRow(pellora::ListHandle list, std::int32_t number, const std::string& text) {
    // Stops at the first row not below the number: with rows 2, 5, 9, number 5 replaces row 1 and
    // number 7 goes in at 2.
    int at = 0;
    const int count = list.count();
    while (at < count && list.itemData(at) < number) ++at;
    if (at < count && list.itemData(at) == number) list.remove(at);
    const int index = list.insert(at, text);
    list.setItemData(index, number);
    list.setSelected(-1, false);
    list.setSelected(index, true);
    return index;
}

std::vector<std::int32_t> SelectedRowNumbers(pellora::ListHandle list) {
    std::vector<std::int32_t> numbers;
    for (int index : list.selectedIndices())
        numbers.push_back(static_cast<std::int32_t>(list.itemData(index)));
    return numbers;
}

std::vector<std::int32_t> RemoveSelectedRows(pellora::ListHandle list) {
    const std::vector<int> selected = list.selectedIndices();
    std::vector<std::int32_t> numbers;
    // From the last row up, so a removal does not shift the indices still to come; the numbers are
    // returned in that reverse order.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        numbers.push_back(static_cast<std::int32_t>(list.itemData(*it)));
        list.remove(*it);
    }
    return numbers;
}

std::int32_t FieldInteger(pellora::Dialog& dialog, int id) {
    // Read in 64 bits so the clamp can see the excess: 3000000000 becomes 2147483647.
    const long long value = std::strtoll(dialog.edit(id).text().c_str(), nullptr, 10);
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::string ScientificText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%11.4e", value);
    return text;
}

void FocusAndSelect(pellora::Dialog& dialog, int id) {
    pellora::EditHandle field = dialog.edit(id);
    field.setFocus();
    field.selectAll();
}
