#pragma once
// The table of element sides that the definition program's mesh and the results program both keep: one
// row per side, sorted by (node1, node2) with node1 < node2, holding the one or two elements that own
// the side. Rows are any record with the fields node1, node2, element1 and element2; these templates
// are the search and the merge both programs build their tables with.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// One side of one element: its ends in order (node1 < node2) and as the element runs.
struct ElementSideOccurrence {
    std::int32_t node1, node2;
    std::int32_t first, second;
    std::int32_t element;
};

template <class Row>
bool SideRowBelow(const Row& row, long a, long b) {
    return row.node1 < a || (row.node1 == a && row.node2 < b);
}

// Looks for the side (min(a, b), max(a, b)) in sorted rows by interpolation on node1: 1 with its index,
// or 0 with the index at which it would have to be inserted. A table out of order still ends the search.
template <class Row>
int FindSideRow(long nodeA, long nodeB, const Row* rows, std::size_t count, std::size_t& index) {
    const long a = std::min(nodeA, nodeB);
    const long b = std::max(nodeA, nodeB);
    long low = 0;
    long high = static_cast<long>(count) - 1;
    long guess = 0;
    while (high >= low) {
        const double span = std::max(1.0, static_cast<double>(rows[high].node1) - rows[low].node1 + 1.0);
        const double probe = low + (high - low + 1) / span * (static_cast<double>(a) - rows[low].node1);
        guess = static_cast<long>(std::clamp(probe, low - 2.0, high + 2.0));
        if (guess > high) {
            index = static_cast<std::size_t>(high + 1);
            return 0;
        }
        if (guess < low) {
            index = static_cast<std::size_t>(low);
            return 0;
        }
        const Row& row = rows[guess];
        if (row.node1 == a && row.node2 == b) {
            index = static_cast<std::size_t>(guess);
            return 1;
        }
        if (SideRowBelow(row, a, b))
            low = guess + 1;
        else
            high = guess - 1;
    }
    index = count > 0 && SideRowBelow(rows[guess], a, b) ? static_cast<std::size_t>(guess + 1)
                                                         : static_cast<std::size_t>(guess);
    return 0;
}

// One more element on a side's row: an empty row takes it alone; otherwise the row keeps the smaller
// and the larger of its element1 and the new one (a side met a third time drops its element2, and
// `result` becomes 1). An element the row lists already adds nothing.
template <class Row>
void AddElementToSide(Row& row, std::int32_t element, int& result) {
    if (row.element1 == element || row.element2 == element) return;
    if (row.element2 != 0) result = 1;
    if (row.element1 == 0) {
        row.element1 = element;
        row.element2 = 0;
        return;
    }
    const std::int32_t old = row.element1;
    row.element1 = std::min(old, element);
    row.element2 = std::max(old, element);
}

// Sorts the occurrences by side, keeping the element order within a side.
inline void SortSideOccurrences(std::vector<ElementSideOccurrence>& sides) {
    std::stable_sort(sides.begin(), sides.end(),
                     [](const ElementSideOccurrence& x, const ElementSideOccurrence& y) {
                         return x.node1 < y.node1 || (x.node1 == y.node1 && x.node2 < y.node2);
                     });
}

// Merges sorted occurrences into the sorted rows `old`: rows of sides not met are kept, a side met for
// the first time gets `newRow(occurrence)`, and every later occurrence of a side is added to its row
// (AddElementToSide) in element order, as adding the elements one side at a time would. Returns the
// sorted rows; `result` becomes 1 when a side was met that already had two elements. Throws
// std::bad_alloc when memory runs out.
template <class Row, class NewRow>
std::vector<Row> MergeSideOccurrences(const Row* old, std::size_t oldCount,
                                      const std::vector<ElementSideOccurrence>& sides, NewRow newRow,
                                      int& result) {
    std::vector<Row> merged;
    merged.reserve(oldCount + sides.size());
    std::size_t r = 0;
    for (std::size_t s = 0; s < sides.size();) {
        const ElementSideOccurrence& key = sides[s];
        while (r < oldCount && SideRowBelow(old[r], key.node1, key.node2)) merged.push_back(old[r++]);
        std::size_t next = s;
        if (r < oldCount && old[r].node1 == key.node1 && old[r].node2 == key.node2) {
            merged.push_back(old[r++]);
        } else {
            merged.push_back(newRow(key));
            ++next;
        }
        for (; next < sides.size() && sides[next].node1 == key.node1 && sides[next].node2 == key.node2;
             ++next)
            AddElementToSide(merged.back(), sides[next].element, result);
        s = next;
    }
    while (r < oldCount) merged.push_back(old[r++]);
    return merged;
}
