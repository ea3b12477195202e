/*
 * Gives the mesh a numbering by geometry: sorts nodes and elements, merges coincident nodes and
 * closes up empty slots. A record numbered n lies in slot n - 1 and number 0 marks an empty slot,
 * so a renumbering must also rewrite the element slots and edge rows that name the record. The
 * sorting and compacting steps build the new table beside the old one, map the references, and
 * only then move the new table into Model(). SortModel chains the steps: merging works on sorted
 * nodes and leaves gaps that compacting removes.
 */
#include "model/ModelSort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "framework/MessageBox.h"
#include "model/ElementCleanup.h"
#include "model/ModelStore.h"
#include "model/ModelStrings.h"
#include "model/NodeSearch.h"
#include "model/TableMemory.h"
#include "model/VerifyStrings.h"

namespace {

int NotEnoughMemory() {
    ShowStringMessage(0, kStringNotEnoughMemory);
    return 0;
}

// Callers get all their work space before they change the model, which is what keeps the tables
// intact when memory runs out.
template <class T>
bool MakeWork(std::vector<T>& work, std::size_t count) {
    if (AllocationShouldFail()) return false;
    return pellora::GrowsWithinMemory([&] { work.assign(count, T{}); });
}

// Ascending, a coordinate that is no number after every other.
bool Before(double a, double b) {
    // std::sort needs a strict weak ordering, and a plain < gives none once a NaN is among the
    // keys. Two NaNs count as equal here.
    if (std::isnan(a) || std::isnan(b)) return !std::isnan(a) && std::isnan(b);
    return a < b;
}

// Compares two lists of keys in order: -1, 0 or 1.
int CompareKeys(const double* a, const double* b, int count) {
    for (int k = 0; k < count; ++k) {
        if (Before(a[k], b[k])) return -1;
        if (Before(b[k], a[k])) return 1;
    }
    return 0;
}

// Replaces every node reference (element slots, edge ends) that is not 0 by newNumber(reference).
template <class NewNumber>
void MapNodeReferences(DefineModelStore& m, NewNumber newNumber) {
    // Run this once per renumbering: a second pass would translate numbers that are already new.
    for (std::size_t e = 0; e < m.elements.Count(); ++e)
        for (std::int32_t& slot : m.elements[e].nodes)
            if (slot != 0) slot = newNumber(slot);
    for (std::size_t r = 0; r < m.edges.Count(); ++r) {
        DefineEdge& row = m.edges[r];
        if (row.node1 != 0) row.node1 = newNumber(row.node1);
        if (row.node2 != 0) row.node2 = newNumber(row.node2);
    }
}

template <class NewNumber>
void MapElementReferences(DefineModelStore& m, NewNumber newNumber) {
    for (std::size_t r = 0; r < m.edges.Count(); ++r) {
        DefineEdge& row = m.edges[r];
        // Zero and negative values stay as they are, whereas MapNodeReferences leaves out only 0.
        if (row.element1 > 0) row.element1 = newNumber(row.element1);
        if (row.element2 > 0) row.element2 = newNumber(row.element2);
    }
}

// The new number a renumbered table left in the record a reference names; 0 for a reference outside
// the table.
template <class Record>
std::int32_t NumberNowAt(const pellora::RecordTable<Record>& oldTable, std::int32_t reference) {
    // CopyInOrder has already overwritten the old numbers, so slot reference - 1 holds the new
    // one. If old node 3 sorts first, oldTable[2].number is 1 and a reference to 3 becomes 1; a
    // reference to an empty slot becomes 0.
    if (reference < 1 || static_cast<std::size_t>(reference) > oldTable.Count()) return 0;
    return oldTable[reference - 1].number;
}

// Copies the records of `table` in `order` into `sorted`, numbering them 1, 2, ... and leaving each
// old record's number as its new one (empty records stay 0 and go last).
template <class Record>
void CopyInOrder(pellora::RecordTable<Record>& table, const std::vector<std::uint32_t>& order,
                 pellora::RecordTable<Record>& sorted) {
    for (std::size_t k = 0; k < order.size(); ++k) {
        Record& old = table[order[k]];
        // The callers order empty records last, so the first one ends the copying.
        if (old.number == 0) break;
        sorted[k] = old;
        sorted[k].number = static_cast<std::int32_t>(k + 1);
        // This is the old-to-new map that NumberNowAt reads, so the old table must outlive the
        // mapping of references.
        old.number = static_cast<std::int32_t>(k + 1);
    }
    sorted.SetCount(table.Count());
}

struct ElementKey {
    double keys[4];  // by direction: centre of the corners' box, then mean of the corners
};

// The mean of the corners decides between elements with the same box centre, such as two triangles
// that split a rectangle. For (0,0), (4,0), (0,3) the centre is (2, 1.5) and the mean (1.33, 1),
// giving {2, 1.5, 1.33, 1} in vertical order. The other half, (4,0), (4,3), (0,3), has the mean
// (2.67, 2) and sorts after it.
ElementKey BuildElementSortKey(const DefineElement& element, const NodeTable& nodes, int vertical) {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0, xSum = 0, ySum = 0;
    int corners = 0;
    for (int k = 0; k < 4 && element.nodes[k] != 0; ++k) {
        const DefineNode* node = nodes.ByNumber(element.nodes[k]);
        // A reference that finds no node or lies beyond the count adds nothing; without a usable
        // corner all keys are 0.
        if (!node || static_cast<std::size_t>(element.nodes[k]) > nodes.Count()) continue;
        // The first usable corner seeds the box; starting from the zeros would stretch it to the
        // origin.
        if (corners == 0) {
            xMin = xMax = node->x;
            yMin = yMax = node->y;
        }
        xMin = std::min<double>(xMin, node->x);
        xMax = std::max<double>(xMax, node->x);
        yMin = std::min<double>(yMin, node->y);
        yMax = std::max<double>(yMax, node->y);
        xSum += node->x;
        ySum += node->y;
        ++corners;
    }
    double cx = (xMin + xMax) / 2, cy = (yMin + yMax) / 2;
    double mx = corners ? xSum / corners : 0, my = corners ? ySum / corners : 0;
    return vertical ? ElementKey{{cx, cy, mx, my}} : ElementKey{{cy, cx, my, mx}};
}

bool IsEdgeConditionType(HydraulicBoundaryType type) {
    return type == HydraulicBoundaryType::UnitFlux || type == HydraulicBoundaryType::UnitFluxHeadAtElevation;
}

bool CarriesCondition(const DefineNode& node) {
    return node.hydraulicType != HydraulicBoundaryType::None ||
           node.thermalType != ThermalBoundaryType::None || node.climateDataSet != 0 ||
           node.gasType != GasBoundaryType::None;
}

// Runs one step of SortModel after its heading; false on a failure or a stop.
template <class Step>
bool RunStep(VerifyListener* dialog, int heading, Step step) {
    // If posting the heading returns false, the step itself does not run.
    return PostVerifyString(dialog, heading) && step();
}

}  // namespace

int SortNodes(VerifyListener*, int vertical) {
    DefineModelStore& m = Model();
    NodeTable& nodes = m.nodes;
    const std::size_t count = nodes.Count();
    if (count < 2) return 1;
    std::vector<std::uint32_t> order;
    NodeTable sorted;
    // Both allocations come before the first change. The new table is given the old capacity, not
    // just the count, so sorting does not shrink the room for further nodes.
    if (!MakeWork(order, count) || !AllocateTable(sorted, nodes.Capacity())) return NotEnoughMemory();
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&nodes, vertical](std::uint32_t a, std::uint32_t b) {
        const DefineNode& p = nodes[a];
        const DefineNode& q = nodes[b];
        if ((p.number == 0) != (q.number == 0)) return q.number == 0;
        if (p.number == 0) return false;
        const double pk[2] = {vertical ? p.x : p.y, vertical ? p.y : p.x};
        const double qk[2] = {vertical ? q.x : q.y, vertical ? q.y : q.x};
        return CompareKeys(pk, qk, 2) < 0;
    });
    CopyInOrder(nodes, order, sorted);
    // The references must be mapped before the move below, which replaces the table that holds the
    // new numbers.
    MapNodeReferences(m, [&nodes](std::int32_t reference) { return NumberNowAt(nodes, reference); });
    nodes = std::move(sorted);
    return 1;
}

int SortElements(VerifyListener*, int vertical) {
    DefineModelStore& m = Model();
    ElementTable& elements = m.elements;
    const std::size_t count = elements.Count();
    if (count < 2) return 1;
    std::vector<std::uint32_t> order;
    std::vector<ElementKey> keys;
    ElementTable sorted;
    if (!MakeWork(order, count) || !MakeWork(keys, count) || !AllocateTable(sorted, elements.Capacity()))
        return NotEnoughMemory();
    // Keys are built once, not in every comparison. Empty elements keep zero keys, which the
    // comparison never reads because it settles them by number first.
    for (std::size_t e = 0; e < count; ++e)
        if (elements[e].number != 0) keys[e] = BuildElementSortKey(elements[e], m.nodes, vertical);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&elements, &keys](std::uint32_t a, std::uint32_t b) {
        const bool emptyA = elements[a].number == 0;
        const bool emptyB = elements[b].number == 0;
        if (emptyA != emptyB) return emptyB;
        if (emptyA) return false;
        return CompareKeys(keys[a].keys, keys[b].keys, 4) < 0;
    });
    CopyInOrder(elements, order, sorted);
    MapElementReferences(m, [&elements](std::int32_t reference) { return NumberNowAt(elements, reference); });
    elements = std::move(sorted);
    // The element numbers in the edge rows have just changed, so the edge table is sorted again.
    // The result is ignored here; SortModel checks its own later call.
    if (ModelHooks().sortEdgeTable) (void)ModelHooks().sortEdgeTable();
    return 1;
}

int SortNodesAndElements(VerifyListener* dialog, int vertical) {
    // SortNodes has already renumbered the element slots when it succeeds, so the element keys
    // find their coordinates under the new numbers.
    int result = SortNodes(dialog, vertical);
    if (dialog && !PostVerifyString(dialog, kStringSortingElements)) return 0;
    if (!SortElements(dialog, vertical)) return 0;
    return result;
}

// For each node still in use, the scan empties the later nodes that coincide with it and notes the
// survivor in keptAs; references are rewritten once at the end. Only later nodes are emptied, so a
// survivor is never merged away afterwards and keptAs holds no chains to follow.
int MergeCoincidentNodes(VerifyListener*) {
    DefineModelStore& m = Model();
    NodeTable& nodes = m.nodes;
    const std::size_t count = nodes.Count();
    if (count < 2) return 1;
    const CoincidenceTolerances tolerance = PageCoincidenceTolerances();
    std::vector<std::int32_t> keptAs;      // by old number: the number that stays
    std::vector<std::uint32_t> columnEnd;  // by position: the last of the following nodes at the same x
    if (!MakeWork(keptAs, count + 1) || !MakeWork(columnEnd, count)) return NotEnoughMemory();
    std::iota(keptAs.begin(), keptAs.end(), 0);
    for (std::size_t i = count; i-- > 0;) {
        // Filled from the back so that each node can copy its successor's end: x values 1, 1, 1, 2
        // give 2, 2, 2, 3. An empty slot breaks the column.
        bool sameColumn =
            i + 1 < count && nodes[i].number != 0 && nodes[i + 1].number != 0 && nodes[i + 1].x == nodes[i].x;
        columnEnd[i] = sameColumn ? columnEnd[i + 1] : static_cast<std::uint32_t>(i);
    }

    const bool plan = m.IsPlanView();
    bool merged = false;
    bool resync = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (nodes[i].number == 0) continue;
        // The kept node stays where it is, so that every node it takes in lies within the tolerances of
        // its place and the scan below sees every node that does.
        const float x = nodes[i].x;
        const float y = nodes[i].y;
        for (std::size_t j = i + 1; j < count; ++j) {
            DefineNode& other = nodes[j];
            if (other.number == 0) continue;
            // Ending the scan here relies on x ascending through the table. Distances are measured
            // from the kept place: with a tolerance of 0.1 and x values 0, 0.08 and 0.16 at one
            // height, the second node joins the first and the third stays.
            if (std::fabs(x - other.x) > tolerance.x) break;
            if (std::fabs(y - other.y) > tolerance.y) {
                // In vertical order the rest of this column lies higher still.
                if (other.x == x && other.y > y) j = columnEnd[j];
                continue;
            }
            // The kept record is examined afresh for each merged node, since an earlier one may
            // have given it a new condition. Among several nodes with conditions, the last to pass
            // the test below wins.
            DefineNode& kept = nodes[i];
            if (plan ||
                (!IsEdgeConditionType(kept.hydraulicType) && kept.gasType != GasBoundaryType::UnitFlux)) {
                resync = true;
                if (CarriesCondition(other)) {
                    // The whole record is taken over, then number, coordinates and page position
                    // are put back, so the slot keeps its identity and place.
                    DefineNode place = kept;
                    kept = other;
                    kept.number = place.number;
                    kept.x = place.x;
                    kept.y = place.y;
                    kept.z = place.z;
                    kept.pagePosition[0] = place.pagePosition[0];
                    kept.pagePosition[1] = place.pagePosition[1];
                }
            }
            // Needs each number to equal its position plus one, as SortNodes leaves them.
            keptAs[j + 1] = static_cast<std::int32_t>(i + 1);
            other.number = 0;
            merged = true;
        }
    }
    // A reference outside 1 to count passes unchanged; CompactNodeTable later turns it into 0.
    if (merged)
        MapNodeReferences(m, [&keptAs, count](std::int32_t reference) {
            return reference > 0 && static_cast<std::size_t>(reference) <= count ? keptAs[reference]
                                                                                 : reference;
        });
    // Runs after the mapping, so the edge rows already name the surviving nodes.
    if (resync && ModelHooks().syncEdgeBoundariesToNodes) (void)ModelHooks().syncEdgeBoundariesToNodes();
    return 1;
}

namespace {

// The used records of `table` moved together and renumbered, in `compact`; `newNumbers` receives, by
// old number, the new one (0 for an empty slot). The table itself is left alone.
template <class Record>
bool CompactCopy(const pellora::RecordTable<Record>& table, pellora::RecordTable<Record>& compact,
                 std::vector<std::int32_t>& newNumbers) {
    // The first pass counts the used records so that the copy gets just that size. Old numbers 1,
    // 0, 3 give newNumbers {0, 1, 0, 2}: a reference to 3 becomes 2 and one to 2 becomes 0. Entry
    // 0 is spare, so a number serves directly as an index.
    const std::size_t count = table.Count();
    std::size_t used = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (table[i].number != 0) ++used;
    if (!MakeWork(newNumbers, count + 1) || !AllocateTable(compact, used)) return false;
    std::size_t next = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (table[i].number == 0) continue;
        compact[next] = table[i];
        compact[next].number = static_cast<std::int32_t>(next + 1);
        newNumbers[i + 1] = static_cast<std::int32_t>(next + 1);
        ++next;
    }
    compact.SetCount(used);
    return true;
}

}  // namespace

// Every reference is renumbered before the compact table takes the place of the old one.
int CompactNodeTable(VerifyListener*) {
    DefineModelStore& m = Model();
    const std::size_t count = m.nodes.Count();
    NodeTable compact;
    std::vector<std::int32_t> newNumbers;
    if (!CompactCopy(m.nodes, compact, newNumbers)) return NotEnoughMemory();
    MapNodeReferences(m, [&newNumbers, count](std::int32_t reference) {
        return reference > 0 && static_cast<std::size_t>(reference) <= count ? newNumbers[reference] : 0;
    });
    m.nodes = std::move(compact);
    return 1;
}

int CompactElementTable(VerifyListener*) {
    DefineModelStore& m = Model();
    const std::size_t count = m.elements.Count();
    ElementTable compact;
    std::vector<std::int32_t> newNumbers;
    if (!CompactCopy(m.elements, compact, newNumbers)) return NotEnoughMemory();
    MapElementReferences(m, [&newNumbers, count](std::int32_t reference) {
        return static_cast<std::size_t>(reference) <= count ? newNumbers[reference] : 0;
    });
    m.elements = std::move(compact);
    return 1;
}

int SortModel(VerifyListener* dialog, int vertical) {
    if (Model().nodes.Count() >= 2) {
        // The && chain ends at the first step that fails. The edge table is sorted again after
        // merging because two edge rows may then have the same end nodes, and compacting follows
        // because merging has emptied slots.
        bool done =
            RunStep(dialog, kStringDeletingMissingNodeElements,
                    [] { return RebuildEdgeReferences() != 0; }) &&
            RunStep(dialog, kStringSortingNodes,
                    [&] { return SortNodesAndElements(dialog, vertical) != 0; }) &&
            RunStep(dialog, kStringDeletingDuplicateNodes,
                    [&] { return MergeCoincidentNodes(dialog) != 0; }) &&
            RunStep(dialog, kStringMergingDuplicateEdges,
                    [] { return !ModelHooks().sortEdgeTable || ModelHooks().sortEdgeTable() != -1; }) &&
            RunStep(dialog, kStringCompactingNodes, [&] { return CompactNodeTable(dialog) != 0; }) &&
            RunStep(dialog, kStringCompactingElements, [&] { return CompactElementTable(dialog) != 0; });
        if (!done) return 0;
    }
    if (!PostVerifyString(dialog, kStringSortingCompleted)) return 0;
    VerifyLine() = " ";
    return PostVerifyLine(dialog);
}
