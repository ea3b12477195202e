/*
 * Checks the node references of each used element against the node table and rebuilds the element
 * table without the broken ones. All edits go to a copy that replaces m.elements near the end, so
 * an early return leaves that table untouched.
 */
#include "model/ElementCleanup.h"

#include <vector>

#include "framework/MessageBox.h"
#include "model/ModelStore.h"
#include "model/ModelStrings.h"
#include "model/TableMemory.h"

namespace {

// Node n is stored at index n - 1, and a record whose number is 0 is an empty slot.
bool NodeExists(const NodeTable& nodes, std::int32_t number) {
    return number >= 1 && static_cast<std::size_t>(number) <= nodes.Count() && nodes[number - 1].number != 0;
}

}  // namespace

int RebuildEdgeReferences() {
    DefineModelStore& m = Model();
    ElementTable cleaned;
    std::vector<std::size_t> removed;
    bool copied = !AllocationShouldFail() && pellora::GrowsWithinMemory([&] { cleaned = m.elements; });
    if (!copied) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }
    for (std::size_t e = 0; e < cleaned.Count(); ++e) {
        DefineElement& element = cleaned[e];
        if (element.number == 0) continue;
        for (int slot = 0; slot < kElementNodeSlots; ++slot) {
            std::int32_t node = element.nodes[slot];
            // A 0 is accepted from slot index 3 on, but counts as missing in the first three. A
            // triangle 5, 6, 7, 0 stays as long as nodes 5 to 7 exist.
            if (NodeExists(m.nodes, node) || (node == 0 && slot >= 3)) continue;
            if (slot < 4) {
                if (!pellora::GrowsWithinMemory([&] { removed.push_back(e); })) {
                    ShowStringMessage(0, kStringNotEnoughMemory);
                    return 0;
                }
                element = DefineElement{};
                break;
            }
            element.nodes[slot] = 0;
        }
    }
    // The side rows are found through the removed elements' corners as they were.
    if (!removed.empty() && ModelHooks().detachElementsFromEdges &&
        !ModelHooks().detachElementsFromEdges(removed.data(), removed.size()))
        return 0;
    std::size_t last = cleaned.Count();
    while (last > 0 && cleaned[last - 1].number == 0) --last;
    cleaned.SetCount(last);
    // One record is kept even when no element is left.
    cleaned.Resize(last == 0 ? 1 : last);
    m.elements = std::move(cleaned);
    if (!removed.empty() && ModelHooks().updateInfiniteElementPole) ModelHooks().updateInfiniteElementPole();
    return 1;
}
