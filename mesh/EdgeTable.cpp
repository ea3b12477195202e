/*
 * Keeps the edge table in step with the elements: one row per element side, with its two nodes, up
 * to two owning elements and the flux conditions on it. A build checks the elements, groups their
 * sides and swaps in a finished table; detaching, merging and deleting then adjust rows as
 * elements go. Rows are kept with the smaller node first and in node order, which SortEdgeTable
 * restores before it merges rows of the same side. Flux conditions pass between nodes and rows in
 * both directions, the node's boundary type serving as the mark that one belongs to a side.
 */
#include "mesh/EdgeTable.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "model/ElementSides.h"
#include "model/ModelStore.h"
#include "model/ModelStrings.h"
#include "model/TableMemory.h"
#include "shapes/SideTable.h"

namespace {

// Compares the ends in stored order, so rows 3-7 and 7-3 match only after NormaliseEdges has run.
bool SamePair(const DefineEdge& x, const DefineEdge& y) {
    return x.node1 == y.node1 && x.node2 == y.node2;
}

// A slot within the table whose number is 0 is empty and does not count as a node.
bool IsUsedNodeNumber(const NodeTable& nodes, long number) {
    return number >= 1 && static_cast<std::size_t>(number) <= nodes.Count() && nodes[number - 1].number != 0;
}

// Gives the slot even when it is empty, so the caller still has to look at its number.
DefineNode* NodeByNumber(NodeTable& nodes, long number) {
    return number >= 1 && static_cast<std::size_t>(number) <= nodes.Count() ? &nodes[number - 1] : nullptr;
}

// Unlike NodeByNumber this also gives null for an emptied element, so a result can be used without
// a further test.
const DefineElement* ElementByNumber(const ElementTable& elements, long number) {
    if (number < 1 || static_cast<std::size_t>(number) > elements.Count()) return nullptr;
    const DefineElement& element = elements[number - 1];
    return element.number != 0 ? &element : nullptr;
}

// Refuses an element whose nodes are not all in the node table, or that has a side from a node to
// itself. Shows the reason when `show`.
bool CheckElementNodes(OwnerId owner, const DefineElement& element, const NodeTable& nodes,
                       bool show = true) {
    const std::int32_t* slot = element.nodes;
    // Corners 1 and 2 are always needed, and corner 4 only follows corner 3: an empty one is node 0.
    bool missing = slot[0] == 0 || slot[1] == 0 || (slot[2] == 0 && slot[3] != 0);
    // Stays 0 in the message when a needed corner is empty; otherwise it names the first node that
    // is not in the table.
    std::int32_t missingNode = 0;
    // Runs over all node slots, so mid-side nodes are checked too; an empty slot is allowed here.
    for (int i = 0; !missing && i < kElementNodeSlots; ++i)
        if (slot[i] != 0 && !IsUsedNodeNumber(nodes, slot[i])) {
            missing = true;
            missingNode = slot[i];
        }
    if (missing) {
        if (show)
            ShowFormattedMessage(owner, kStringElementMissingNode, static_cast<int>(element.number),
                                 static_cast<int>(missingNode));
        return false;
    }
    ElementSide sides[4];
    int n = GetElementSides(element, sides);
    // An element with corners 5, 5 and 7 has the side 5-5, which would become an edge row with two
    // equal ends.
    for (int k = 0; k < n; ++k)
        if (sides[k].first == sides[k].second) {
            if (show)
                ShowFormattedMessage(owner, kStringElementDegenerateSide, static_cast<int>(element.number),
                                     static_cast<int>(sides[k].first));
            return false;
        }
    return true;
}

// Adds the sides of `elements`, or of the whole element table when it is null, to the edge table.
// Returns the result of the merge, or -1 with the old table still in place.
int AddElementEdgesFor(OwnerId owner, int reset, int fromNodes, const DefineElement* elements,
                       std::size_t count) {
    DefineModelStore& m = Model();
    if (!elements) {
        elements = m.elements.Data();
        count = m.elements.Count();
    }
    // All elements are checked before anything is built. This also guarantees that the nodes read
    // in `newRow` exist.
    for (std::size_t i = 0; i < count; ++i)
        if (elements[i].number != 0 && !CheckElementNodes(owner, elements[i], m.nodes)) return -1;

    const bool nodeConditions = fromNodes && !m.IsPlanView();
    try {
        // The sides in element order, grouped by side: replaying each group in order gives every row
        // exactly what adding the elements one side at a time would give it.
        std::vector<ElementSideOccurrence> sides;
        sides.reserve(count * 4);
        for (std::size_t i = 0; i < count; ++i) {
            ElementSide s[4];
            int n = GetElementSides(elements[i], s);
            for (int k = 0; k < n; ++k)
                sides.push_back({std::min(s[k].first, s[k].second), std::max(s[k].first, s[k].second),
                                 s[k].first, s[k].second, elements[i].number});
        }
        SortSideOccurrences(sides);

        if (AllocationShouldFail()) throw std::bad_alloc();
        int result = 0;
        const auto newRow = [&](const ElementSideOccurrence& key) {
            DefineEdge row{};
            row.node1 = key.node1;
            row.node2 = key.node2;
            row.element1 = key.element;
            if (nodeConditions) {
                const DefineNode& a = m.nodes[key.first - 1];
                const DefineNode& b = m.nodes[key.second - 1];
                // Both ends must carry the mark; a single marked end may belong to the
                // neighbouring side.
                if (IsEdgeBoundaryNode(a) && IsEdgeBoundaryNode(b)) InitEdgeBoundaryFromNodes(row, a, b);
            }
            return row;
        };
        // On a reset the old rows are left out by passing a count of 0, so their flux data is lost
        // unless the caller saved it, as RebuildEdgeTable does.
        const std::vector<DefineEdge> merged =
            MergeSideOccurrences(m.edges.Data(), reset ? 0 : m.edges.Count(), sides, newRow, result);

        // The new table is filled on the side and moved in at the end, so running out of memory
        // leaves the old one untouched.
        EdgeTable table;
        if (!AllocateTable(table, merged.size())) throw std::bad_alloc();
        if (!merged.empty())
            std::memcpy(static_cast<void*>(table.Data()), merged.data(), merged.size() * sizeof(DefineEdge));
        table.SetCount(merged.size());
        m.edges = std::move(table);

        // Only after the rows have taken over the values may the nodes lose them. The boundary
        // type stays on the node as the mark that its condition now lives on a side.
        if (nodeConditions)
            for (DefineNode& node : m.nodes)
                if (node.number != 0 && IsEdgeBoundaryNode(node)) {
                    node.hydraulicFunction = 0;
                    node.hydraulicModifier = 0;
                    node.hydraulicValue = 0.0f;
                    node.gasFunction = 0;
                    node.gasModifier = 0;
                    node.gasValue = 0.0f;
                }
        return result;
    } catch (const std::bad_alloc&) {
        ShowStringMessage(owner, kStringNotEnoughMemory);
        return -1;
    }
}

// The function number is 1-based. No function, a number beyond the table and an unused curve all
// give 0.
int BoundaryFunctionCode(const DefineModelStore& m, std::uint8_t function) {
    const FunctionTable& table = m.Functions(FunctionKind::Boundary);
    if (function == 0 || function > table.Count()) return 0;
    const FunctionCurve& curve = table[function - 1];
    return curve.number != 0 ? static_cast<int>(curve.boundaryType) : 0;
}

// The mid-side node of the side (a, b) in an element, 0 when the element has none there.
std::int32_t MidNodeOfSide(const ElementTable& elements, std::int32_t element, std::int32_t a,
                           std::int32_t b) {
    const DefineElement* e = ElementByNumber(elements, element);
    if (!e) return 0;
    ElementSide sides[4];
    int n = GetElementSides(*e, sides);
    for (int k = 0; k < n; ++k)
        if ((sides[k].first == a && sides[k].second == b) || (sides[k].first == b && sides[k].second == a))
            return sides[k].midNode;
    return 0;
}

}  // namespace

// Resets the hydraulic condition and the concentration only; the gas condition of the node stays
// as it is.
void ClearHydraulicBoundary(DefineNode& node) {
    node.hydraulicType = HydraulicBoundaryType::None;
    node.hydraulicFunction = 0;
    node.hydraulicModifier = 0;
    node.review = 0;
    node.hydraulicValue = 0.0f;
    node.concentration = 0.0f;
}

// One of the two hydraulic types or the gas type is enough. RebuildEdgeTable tests the hydraulic
// types by itself, because it resets only those.
bool IsEdgeBoundaryNode(const DefineNode& node) {
    return node.hydraulicType == HydraulicBoundaryType::UnitFlux ||
           node.hydraulicType == HydraulicBoundaryType::UnitFluxHeadAtElevation ||
           node.gasType == GasBoundaryType::UnitFlux;
}

// The flux is the mean of the two ends, so 2 and 4 give 3, but function and modifier cannot be
// averaged and come from `first` alone. Swapping the nodes can therefore change the row.
DefineEdge& InitEdgeBoundaryFromNodes(DefineEdge& row, const DefineNode& first, const DefineNode& second) {
    row.waterFlux = (first.hydraulicValue + second.hydraulicValue) * 0.5f;
    row.waterFunction = first.hydraulicFunction;
    row.waterModifier = first.hydraulicModifier;
    row.hasWaterFlux = 1;
    return row;
}

int AddElementEdges(int reset, int fromNodes, const DefineElement* elements, std::size_t count) {
    return AddElementEdgesFor(0, reset, fromNodes, elements, count);
}

// Builds the table from the elements that pass the check instead of refusing the whole model. It
// returns -1 when an element was left out, even though the table has been built from the others.
int AddSoundElementEdges(int reset, int fromNodes) {
    DefineModelStore& m = Model();
    // An empty slot counts as sound, because it contributes no sides and should raise no message.
    const auto sound = [&m](const DefineElement& e, bool show) {
        return e.number == 0 || CheckElementNodes(0, e, m.nodes, show);
    };
    std::size_t first = 0;
    while (first < m.elements.Count() && sound(m.elements[first], false)) ++first;
    // Every element sound, as in almost every file: the table as it is, without a copy.
    if (first == m.elements.Count()) return AddElementEdgesFor(0, reset, fromNodes, nullptr, 0);
    (void)sound(m.elements[first], true);  // only the first element passed by is named
    std::vector<DefineElement> kept;
    try {
        // Elements are copied, since AddElementEdgesFor needs one continuous array and refuses it
        // whole if a bad element is in it.
        kept.reserve(m.elements.Count());
        for (std::size_t i = 0; i < m.elements.Count(); ++i)
            if (i != first && sound(m.elements[i], false)) kept.push_back(m.elements[i]);
    } catch (const std::bad_alloc&) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return -1;
    }
    (void)AddElementEdgesFor(0, reset, fromNodes, kept.data(), kept.size());
    return -1;  // an element was passed by
}

int FindEdge(long nodeA, long nodeB, const DefineEdge* rows, std::size_t count, std::size_t* index) {
    std::size_t at = 0;
    // `*index` is written whether or not a row is found, so the pointer may not be null and the
    // result has to be tested before the index is used.
    const int found = FindSideRow(nodeA, nodeB, rows, count, at);
    *index = at;
    return found;
}

int FindEdge(long nodeA, long nodeB, std::size_t* index) {
    const EdgeTable& edges = Model().edges;
    return FindEdge(nodeA, nodeB, edges.Data(), edges.Count(), index);
}

// Puts the row where the caller says and keeps no order itself, so `index` must be the sorted
// position. An index past the end appends.
int InsertEdge(EdgeTable& table, const DefineEdge& row, std::size_t index) {
    const std::size_t count = table.Count();
    if (index > count) index = count;
    // Growing may move the records, so `row` must not refer to a row of this same table.
    if (!ReserveRecords(table, count + 1)) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }
    DefineEdge* rows = table.Data();
    // The two ranges overlap, hence memmove: inserting at 2 into five rows shifts rows 2, 3 and 4
    // to 3, 4 and 5.
    std::memmove(static_cast<void*>(rows + index + 1), rows + index, (count - index) * sizeof(DefineEdge));
    rows[index] = row;
    table.SetCount(count + 1);
    return 1;
}

int NormaliseEdges() {
    for (DefineEdge& row : Model().edges) {
        if (row.node2 < row.node1) std::swap(row.node1, row.node2);
        // The swap alone would turn owners (7, 0) into (0, 7), so the step below moves a single
        // owner back to element1. Owners (7, 3) become (3, 7). Code that handles outer sides
        // relies on element1 being the one in use.
        if (row.element2 < row.element1) std::swap(row.element1, row.element2);
        if (row.element1 == 0 && row.element2 != 0) {
            row.element1 = row.element2;
            row.element2 = 0;
        }
    }
    return 1;
}

// Returns 0 when the table is sorted and no element was lost, a positive number of elements
// emptied as surplus, or -1 when memory runs out.
int SortEdgeTable() {
    DefineModelStore& m = Model();
    // Must come first: the sort and the search for duplicates both read the node pair in stored
    // order.
    NormaliseEdges();
    const std::size_t count = m.edges.Count();
    if (count == 0) return 0;
    try {
        if (AllocationShouldFail()) throw std::bad_alloc();
        std::vector<std::size_t> order(count);
        for (std::size_t i = 0; i < count; ++i) order[i] = i;
        // Stable, so that of two rows of one side the earlier one stays the keeper.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            return SideRowBelow(m.edges[x], m.edges[y].node1, m.edges[y].node2);
        });
        // Sorted into a second table, so a failed allocation leaves the rows in their old order
        // instead of losing some.
        EdgeTable sorted;
        if (!AllocateTable(sorted, count)) throw std::bad_alloc();
        for (std::size_t i = 0; i < count; ++i) sorted[i] = m.edges[order[i]];
        sorted.SetCount(count);
        m.edges = std::move(sorted);
    } catch (const std::bad_alloc&) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return -1;
    }
    // Rows of the same side are now next to each other, which is what MergeDuplicateEdges needs to
    // see them.
    return MergeDuplicateEdges();
}

// Compares the four corner slots regardless of order, so 1, 2, 3, 4 and 3, 4, 1, 2 are the same
// element. Mid-side nodes play no part, and the empty fourth corner of a triangle counts as 0.
bool SameNodeSet(const DefineElement& a, const DefineElement& b) {
    long sumA = 0, sumB = 0;
    for (int i = 0; i < 4; ++i) {
        sumA += a.nodes[i];
        sumB += b.nodes[i];
    }
    // This is only a quick way out: 1, 4, 6, 7 and 2, 3, 6, 7 have equal sums and are told apart
    // by the sorted comparison.
    if (sumA != sumB) return false;
    std::int32_t x[4], y[4];
    std::copy(a.nodes, a.nodes + 4, x);
    std::copy(b.nodes, b.nodes + 4, y);
    std::sort(x, x + 4);
    std::sort(y, y + 4);
    return std::equal(x, x + 4, y);
}

// Writes the numbers to `ordered` with the distinct ones first and the repeats behind them, each
// group in input order; `ordered` must hold `count` entries. If 6 has the corners of 4, the input
// 4, 6, 9 gives 4, 9, 6 and a distinct count of 2.
int FindDuplicateElements(const std::int32_t* elements, std::size_t count, std::int32_t* ordered,
                          std::size_t* distinctCount) {
    const ElementTable& table = Model().elements;
    try {
        std::vector<std::int32_t> distinct, duplicates;
        for (std::size_t i = 0; i < count; ++i) {
            const DefineElement* e = ElementByNumber(table, elements[i]);
            bool repeats = false;
            for (std::int32_t earlier : distinct) {
                const DefineElement* d = ElementByNumber(table, earlier);
                // A number without an element matches nothing and so ends up among the distinct
                // ones.
                if (e && d && SameNodeSet(*e, *d)) {
                    repeats = true;
                    break;
                }
            }
            (repeats ? duplicates : distinct).push_back(elements[i]);
        }
        std::copy(distinct.begin(), distinct.end(), ordered);
        std::copy(duplicates.begin(), duplicates.end(), ordered + distinct.size());
        *distinctCount = distinct.size();
        return 1;
    } catch (const std::bad_alloc&) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }
}

// Folds each run of rows with the same two nodes into its first row, then removes the other rows
// and any element left over. Returns how many elements were emptied, or -1 when memory runs out.
// It sees only neighbouring rows, so the table must be sorted.
int MergeDuplicateEdges() {
    DefineModelStore& m = Model();
    try {
        std::vector<std::size_t> deadRows;
        std::vector<std::int32_t> deadElements;
        auto isDead = [&](std::int32_t e) {
            return std::find(deadElements.begin(), deadElements.end(), e) != deadElements.end();
        };
        const std::size_t count = m.edges.Count();
        for (std::size_t i = 0; i < count;) {
            std::size_t j = i + 1;
            for (; j < count && SamePair(m.edges[i], m.edges[j]); ++j) {
                DefineEdge& keeper = m.edges[i];
                const DefineEdge& duplicate = m.edges[j];
                // The usual case: two meshes meet at a side that each knew as an outer one. It
                // becomes a shared side with the lower element first.
                if (keeper.element2 == 0 && duplicate.element2 == 0 && keeper.element1 > 0 &&
                    duplicate.element1 > 0 && keeper.element1 != duplicate.element1) {
                    std::int32_t low = std::min(keeper.element1, duplicate.element1);
                    std::int32_t high = std::max(keeper.element1, duplicate.element1);
                    keeper.element1 = low;
                    keeper.element2 = high;
                } else {
                    // Otherwise all owners of both rows are gathered, without zeros, repeats and
                    // elements already given up. Rows with owners (3, 5) and (5, 8) leave 3, 5 and
                    // 8.
                    std::int32_t candidates[4] = {keeper.element1, keeper.element2, duplicate.element1,
                                                  duplicate.element2};
                    std::sort(candidates, candidates + 4);
                    std::int32_t owners[4];
                    std::size_t n = 0;
                    for (std::int32_t e : candidates)
                        if (e > 0 && (n == 0 || owners[n - 1] != e) && !isDead(e)) owners[n++] = e;
                    std::int32_t ordered[4];
                    std::size_t distinct = 0;
                    if (!FindDuplicateElements(owners, n, ordered, &distinct)) return -1;
                    keeper.element1 = n > 0 ? ordered[0] : 0;
                    keeper.element2 = n > 1 ? ordered[1] : 0;
                    // A side has room for two elements. Since repeats come last in `ordered`, a
                    // copy of another element is given up before a distinct one: if 5 has the
                    // corners of 3, then 3 and 8 stay and 5 goes.
                    for (std::size_t k = 2; k < n; ++k) deadElements.push_back(ordered[k]);
                }
                // A flux on the keeper wins; the duplicate's is taken only where the keeper has
                // none, so that it is not lost with the row.
                if (!keeper.hasWaterFlux && duplicate.hasWaterFlux) {
                    keeper.waterFlux = duplicate.waterFlux;
                    keeper.waterFunction = duplicate.waterFunction;
                    keeper.waterModifier = duplicate.waterModifier;
                    keeper.hasWaterFlux = 1;
                }
                if (!keeper.hasGasFlux && duplicate.hasGasFlux) {
                    keeper.gasFlux = duplicate.gasFlux;
                    keeper.gasFunction = duplicate.gasFunction;
                    keeper.gasModifier = duplicate.gasModifier;
                    keeper.hasGasFlux = 1;
                }
                // Rows are only noted here, because removing one now would shift the indexes the
                // loops still use.
                deadRows.push_back(j);
            }
            i = j;
        }
        DeleteEdges(deadRows.data(), deadRows.size());

        std::sort(deadElements.begin(), deadElements.end());
        deadElements.erase(std::unique(deadElements.begin(), deadElements.end()), deadElements.end());
        int emptied = 0;
        for (std::int32_t e : deadElements) {
            if (e < 1 || static_cast<std::size_t>(e) > m.elements.Count()) continue;
            // The element's number must still be set at this point, as the rows are searched for
            // it; only then is the slot emptied. The slot itself stays, so the other elements keep
            // their numbers.
            DetachElementFromEdges(static_cast<std::size_t>(e - 1));
            m.elements[e - 1].number = 0;
            ++emptied;
        }
        return emptied;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int DetachElementFromEdges(std::size_t elementIndex) {
    return DetachElementsFromEdges(&elementIndex, 1);
}

// Takes 0-based element indexes and removes those elements from the edge rows, leaving the element
// records alone. It has to run while the records still hold their number and nodes.
int DetachElementsFromEdges(const std::size_t* elementIndexes, std::size_t count) {
    if (count == 0) return 1;
    DefineModelStore& m = Model();
    try {
        if (AllocationShouldFail()) throw std::bad_alloc();  // the list of rows to delete
        std::vector<std::size_t> deadRows;
        for (std::size_t i = 0; i < count; ++i) {
            if (elementIndexes[i] >= m.elements.Count()) continue;
            const DefineElement& element = m.elements[elementIndexes[i]];
            const std::int32_t number = element.number;
            ElementSide sides[4];
            int n = GetElementSides(element, sides);
            for (int k = 0; k < n; ++k) {
                std::size_t index = 0;
                if (!FindEdge(sides[k].first, sides[k].second, &index)) continue;
                DefineEdge& row = m.edges[index];
                if (row.element2 != 0) {
                    if (row.element1 == number) {
                        // The remaining owner moves up, so (4, 9) without 4 becomes (9, 0). If 9
                        // is in the list too, its turn finds it as the only owner and the row
                        // goes.
                        row.element1 = row.element2;
                        row.element2 = 0;
                    } else if (row.element2 == number) {
                        row.element2 = 0;
                    }
                } else if (row.element1 == number) {
                    // Deleted together after the loop, since FindEdge needs the table whole and
                    // the noted indexes must stay true.
                    deadRows.push_back(index);
                }
            }
        }
        DeleteEdges(deadRows.data(), deadRows.size());
        return 1;
    } catch (const std::bad_alloc&) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }
}

// Accepts the indexes in any order and with repeats, and ignores those beyond the table. Any row
// index held from before the call may point to another row afterwards.
int DeleteEdges(const std::size_t* rowIndexes, std::size_t count) {
    if (count == 0) return 1;
    EdgeTable& edges = Model().edges;
    std::vector<std::size_t> dead(rowIndexes, rowIndexes + count);
    std::sort(dead.begin(), dead.end());
    dead.erase(std::unique(dead.begin(), dead.end()), dead.end());
    const std::size_t total = edges.Count();
    std::size_t write = 0;
    std::size_t next = 0;
    for (std::size_t read = 0; read < total; ++read) {
        if (next < dead.size() && dead[next] == read) {
            ++next;
            continue;
        }
        // Moving rows down in one pass keeps their order, so a sorted table stays sorted: without
        // 1 and 3, five rows become the old 0, 2 and 4.
        if (write != read) edges[write] = edges[read];
        ++write;
    }
    // Clears the records behind the new end, which still hold copies of moved rows.
    for (std::size_t i = write; i < total; ++i) edges[i] = DefineEdge{};
    edges.SetCount(write);
    ResizeTable(edges, write);  // a shrink; at least one record stays
    return 1;
}

// For qsort-style callers. The difference of two comparisons gives -1, 0 or 1 and cannot overflow
// as x - y could.
int CompareInts(const void* a, const void* b) {
    int x = *static_cast<const int*>(a);
    int y = *static_cast<const int*>(b);
    return (x > y) - (x < y);
}

int RebuildEdgeTable(OwnerId owner) {
    DefineModelStore& m = Model();
    // Rows with a flux are copied first, because the rebuild starts from an empty table and
    // derives nothing but sides from the elements.
    std::vector<DefineEdge> saved;
    for (const DefineEdge& row : m.edges)
        if (row.hasWaterFlux || row.hasGasFlux) saved.push_back(row);

    // Nodes whose hydraulic edge mark must be confirmed by a restored side. The mark lives on in the
    // nodes until the rebuild has succeeded, so a failed rebuild changes nothing.
    std::vector<char> unconfirmed(m.nodes.Count(), 0);
    if (!saved.empty() && !m.IsPlanView())
        for (std::size_t i = 0; i < m.nodes.Count(); ++i) {
            const DefineNode& node = m.nodes[i];
            if (node.number != 0 && (node.hydraulicType == HydraulicBoundaryType::UnitFlux ||
                                     node.hydraulicType == HydraulicBoundaryType::UnitFluxHeadAtElevation))
                unconfirmed[i] = 1;
        }

    // Called without node conditions: the fluxes come from the saved rows, and the nodes may no
    // longer hold the values.
    int result = AddElementEdgesFor(owner, 1, 0, nullptr, 0);
    if (result == -1) return -1;

    for (const DefineEdge& old : saved) {
        std::size_t index = 0;
        // A side that no element has any more takes its flux with it, and its end nodes stay
        // unconfirmed unless another saved side restores them.
        if (!FindEdge(old.node1, old.node2, &index)) continue;
        DefineEdge& row = m.edges[index];
        row.waterFlux = old.waterFlux;
        row.waterFunction = old.waterFunction;
        row.waterModifier = old.waterModifier;
        row.hasWaterFlux = old.hasWaterFlux;
        row.gasFlux = old.gasFlux;
        row.gasFunction = old.gasFunction;
        row.gasModifier = old.gasModifier;
        row.hasGasFlux = old.hasGasFlux;
        for (long node : {static_cast<long>(old.node1), static_cast<long>(old.node2)})
            if (node >= 1 && static_cast<std::size_t>(node) <= unconfirmed.size()) unconfirmed[node - 1] = 0;
    }
    // A node left with the mark but without a restored side would claim a condition that exists
    // nowhere, so its type is reset.
    for (std::size_t i = 0; i < unconfirmed.size(); ++i)
        if (unconfirmed[i]) m.nodes[i].hydraulicType = HydraulicBoundaryType::None;
    return result;
}

// Works in two passes. The first corrects or clears flux marks on nodes that the rows at them do
// not bear out; the second gives each side's condition to nodes without a mark. Plan view has no
// such conditions, so nothing is done there.
int SyncEdgeBoundariesToNodes() {
    DefineModelStore& m = Model();
    if (m.IsPlanView()) return 1;
    NodeTable& nodes = m.nodes;
    const EdgeTable& edges = m.edges;
    const std::size_t nodeCount = nodes.Count();
    try {
        // The rows at each node, in row order: those of node i + 1 are rowsAt[start[i] .. start[i + 1]).
        std::vector<std::size_t> start(nodeCount + 1, 0);
        auto inRange = [&](long n) { return n >= 1 && static_cast<std::size_t>(n) <= nodeCount; };
        for (const DefineEdge& row : edges) {
            // Counts are kept under the node number, one place further on, so that the running sum
            // turns them into start positions. For three nodes and the rows 1-2 and 2-3 the counts
            // 0, 1, 2, 1 become 0, 1, 3, 4, and node 2 owns places 1 and 2.
            if (inRange(row.node1)) ++start[row.node1];
            if (inRange(row.node2) && row.node2 != row.node1) ++start[row.node2];
        }
        for (std::size_t i = 1; i <= nodeCount; ++i) start[i] += start[i - 1];
        std::vector<std::size_t> rowsAt(start[nodeCount]);
        // The next free place of each node; `start` itself must stay unchanged for the look-ups
        // below.
        std::vector<std::size_t> fill(start.begin(), start.end() - 1);
        for (std::size_t r = 0; r < edges.Count(); ++r) {
            const DefineEdge& row = edges[r];
            if (inRange(row.node1)) rowsAt[fill[row.node1 - 1]++] = r;
            if (inRange(row.node2) && row.node2 != row.node1) rowsAt[fill[row.node2 - 1]++] = r;
        }

        for (std::size_t i = 0; i < nodeCount; ++i) {
            DefineNode& node = nodes[i];
            if (node.number == 0) continue;
            const bool unitFlux = node.hydraulicType == HydraulicBoundaryType::UnitFlux;
            const bool headAtElevation = node.hydraulicType == HydraulicBoundaryType::UnitFluxHeadAtElevation;
            if (!unitFlux && !headAtElevation) continue;
            const std::size_t begin = start[i];
            const std::size_t end = start[i + 1];
            if (begin == end) continue;  // on no side: left alone
            bool confirmed = false;
            bool anyWater = false;
            // One agreeing row is enough to keep the mark, whatever the other sides at the node
            // carry.
            for (std::size_t k = begin; k < end && !confirmed; ++k) {
                const DefineEdge& row = edges[rowsAt[k]];
                if (!row.hasWaterFlux) continue;
                anyWater = true;
                int code = BoundaryFunctionCode(m, row.waterFunction);
                if (headAtElevation)
                    confirmed = row.waterFunction != 0 && code == 5;
                else
                    confirmed = row.waterFunction == 0 || code == 3;
            }
            if (confirmed) continue;
            // Sides with a flux exist but none agrees with the type, so the node takes the other
            // of the two. Without any such side the next step clears the condition altogether.
            node.hydraulicType =
                unitFlux ? HydraulicBoundaryType::UnitFluxHeadAtElevation : HydraulicBoundaryType::UnitFlux;
            if (!anyWater) ClearHydraulicBoundary(node);
        }

        for (const DefineEdge& row : edges) {
            if (!row.hasWaterFlux) continue;
            // A row without a function counts as code 3, matching the test above, where a unit
            // flux node accepts either.
            const int code = row.waterFunction == 0 ? 3 : BoundaryFunctionCode(m, row.waterFunction);
            const std::int32_t candidates[4] = {
                row.node1, row.node2, MidNodeOfSide(m.elements, row.element1, row.node1, row.node2),
                MidNodeOfSide(m.elements, row.element2, row.node1, row.node2)};
            for (std::int32_t number : candidates) {
                DefineNode* node = NodeByNumber(nodes, number);
                // Nodes that already carry a mark were settled in the first pass and are not
                // overwritten.
                if (!node || node->number == 0 || IsEdgeBoundaryNode(*node)) continue;
                // Old values go first, so that no head or function of an earlier condition stays
                // beside the new type.
                ClearHydraulicBoundary(*node);
                node->hydraulicType = static_cast<HydraulicBoundaryType>(code);
            }
        }
        return 1;
    } catch (const std::bad_alloc&) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }
}

// Takes the 1-based node number and looks at the two ends of sides with a water flux; a mid-side
// node or a gas flux alone gives false. It walks the whole table on every call.
bool IsNodeOnBoundaryEdge(long node) {
    for (const DefineEdge& row : Model().edges)
        if (row.hasWaterFlux && (row.node1 == node || row.node2 == node)) return true;
    return false;
}
