/*
 * Edits a list of numbered points held in ascending order of number. Copying and inserting first
 * look for a row with the same number: copying replaces it, while inserting pushes it and its
 * followers up by one. The sorted place is found by binary search, so callers must pass rows that
 * are already in order.
 */
#include "editor/PointListRows.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "framework/MessageBox.h"

std::string FormatPointRow(const PointRow& row) {
    char text[96];
    std::snprintf(text, sizeof text, "%5d\t%11.4e\t%11.4e", row.number, row.x, row.y);
    return text;
}

namespace {

constexpr int kNumberOutOfRangeMessage = 9503;  // "A number is out of range."

std::size_t SortedPlace(const std::vector<PointRow>& rows, int number) {
    auto at = std::upper_bound(rows.begin(), rows.end(), number,
                               [](int n, const PointRow& r) { return n < r.number; });
    return static_cast<std::size_t>(at - rows.begin());
}

// Returns rows.size() when no row has the number.
std::size_t FindNumber(const std::vector<PointRow>& rows, int number) {
    auto at =
        std::find_if(rows.begin(), rows.end(), [number](const PointRow& r) { return r.number == number; });
    return static_cast<std::size_t>(at - rows.begin());
}

}  // namespace

std::size_t CopyPointRow(std::vector<PointRow>& rows, const PointRow& row) {
    const std::size_t found = FindNumber(rows, row.number);
    if (found < rows.size()) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(found));
    // Searched only after the old row is gone, so the index fits the shortened list.
    const std::size_t place = SortedPlace(rows, row.number);
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(place), row);
    return place;
}

std::size_t InsertPointRow(std::vector<PointRow>& rows, const PointRow& row) {
    const std::size_t found = FindNumber(rows, row.number);
    if (found == rows.size()) return CopyPointRow(rows, row);
    // A row at the highest number has no number to move up to.
    if (std::any_of(rows.begin() + static_cast<std::ptrdiff_t>(found), rows.end(),
                    [](const PointRow& r) { return r.number == std::numeric_limits<int>::max(); })) {
        ShowStringMessage(0, kNumberOutOfRangeMessage);
        return found;
    }
    // Inserting 2 into 1, 2, 4 gives 1, 2, 3, 5: gaps move up too and are not closed.
    for (std::size_t i = found; i < rows.size(); ++i) ++rows[i].number;
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(found), row);
    return found;
}

void DeletePointRows(std::vector<PointRow>& rows, std::vector<std::size_t> indices) {
    std::sort(indices.begin(), indices.end());
    // A repeated index would otherwise also delete the row that moved into the freed place.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    // Going from the highest index down keeps the lower ones valid after each erase.
    for (auto at = indices.rbegin(); at != indices.rend(); ++at)
        if (*at < rows.size()) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(*at));
}
