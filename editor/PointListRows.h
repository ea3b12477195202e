#pragma once
// The numbered point list of the key-in dialogs for flux sections and the initial water table. The
// rows are kept as the numbers typed, so that a point keeps every digit the user gave; the list box only
// shows them with FormatPointRow. Rows stay sorted by number, as the list box sorts its texts.

#include <cstddef>
#include <string>
#include <vector>

struct PointRow {
    int number;
    double x, y;
};

// "%5d<TAB>%11.4e<TAB>%11.4e".
std::string FormatPointRow(const PointRow& row);

// Copy: replaces the row with the same number, or adds the row at its sorted place. Returns the index
// of the row.
std::size_t CopyPointRow(std::vector<PointRow>& rows, const PointRow& row);

// Insert: puts the row in the place of the row with the same number and numbers every row from there on
// one higher; without such a row it adds the row at its sorted place. Returns the index of the row.
// When a row that would move up is numbered INT_MAX, nothing changes: message 9503 "A number is out of
// range." and the index of the row with the number.
std::size_t InsertPointRow(std::vector<PointRow>& rows, const PointRow& row);

// Removes the rows at the given indices (in any order; indices outside the list are ignored). The
// remaining rows keep their numbers.
void DeletePointRows(std::vector<PointRow>& rows, std::vector<std::size_t> indices);
