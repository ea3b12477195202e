#pragma once
// Finding a row of a list by the decimal number that leads it (node, layer or point rows kept in
// ascending order of their numbers).

#include <string>
#include <vector>

// The index of the first row whose leading number equals `number`, or -1. The search starts at row
// `number` - 1 (rows are usually numbered 1, 2, 3 ...) and moves forward or backward from there.
int FindListItemByNumber(const std::vector<std::string>& rows, int number);

// Compares the leading number of row `index` with `number`: 0 smaller, 1 equal, 2 greater. A row
// that does not exist or has no leading number is reported in a box and counts as smaller.
int CompareListItemNumber(const std::vector<std::string>& rows, int number, int index);
