/*
 * Converts numbers to combo entries and back. SelectNumber looks for the exact text NumberEntry
 * builds, padding included (7 is two blanks and "7"), so entries must be written the same way.
 */
#include "editor/ui/NumberCombo.h"

#include <cstdio>
#include <cstdlib>

std::string NumberEntry(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", number);
    return text;
}

int ComboNumber(pellora::Dialog& dialog, int id) {
    pellora::ComboHandle combo = dialog.combo(id);
    const int index = combo.currentIndex();
    return index < 0 ? 0 : std::atoi(combo.itemText(index).c_str());
}

bool SelectNumber(pellora::Dialog& dialog, int id, int number) {
    pellora::ComboHandle combo = dialog.combo(id);
    const int index = combo.findExact(NumberEntry(number));
    if (index < 0) return false;
    combo.setCurrentIndex(index);
    return true;
}
