/*
 * Checks elements typed in by number, collects them in a working copy and then puts that copy in
 * place of the model's element table. StoreKeyedElement writes to the copy alone, so the model
 * stays as it was until CommitKeyedElements swaps the tables and rebuilds the edges. A commit
 * either succeeds whole or puts elements, edges, nodes and pole back.
 */
#include "mesh/ElementKeyIn.h"

#include <new>
#include <utility>

#include "framework/MessageBox.h"
#include "mesh/EdgeTable.h"
#include "mesh/InfiniteElements.h"
#include "mesh/KeyInMessages.h"
#include "model/ModelStore.h"
#include "model/ModelStrings.h"
#include "model/UndoRedo.h"

namespace {

constexpr int kThicknessMustBePositive = 1052;
// Slots 0-2 are the corners every element has; an empty one gets the element deleted by the next sort.
constexpr int kRequiredCorners = 3;

// The range test comes first because it guards the 1-based lookup; a record whose own number is 0
// counts as unused.
bool IsUsedNode(std::int32_t number) {
    const NodeTable& nodes = Model().nodes;
    return number >= 1 && static_cast<std::size_t>(number) <= nodes.Count() && nodes[number - 1].number != 0;
}

}  // namespace

IntegrationOrderChoices IntegrationOrdersFor(bool quadrilateral) {
    return quadrilateral ? IntegrationOrderChoices{4, 9, 4} : IntegrationOrderChoices{1, 3, 3};
}

// Returns 0 or a message number, with `slot` set to the offending position. For nodes 5, 7, 5 the
// first slot matches the third, so `slot` is 2, the later of the pair.
int CheckKeyedElementNodes(const std::int32_t (&nodes)[kElementNodeSlots], int& slot) {
    for (int i = 0; i < kElementNodeSlots; ++i) {
        if (nodes[i] == 0 && i >= kRequiredCorners) continue;
        if (!IsUsedNode(nodes[i])) {
            slot = i;
            return kKeyInCannotFindNode;
        }
        for (int later = i + 1; later < kElementNodeSlots; ++later) {
            if (nodes[later] == nodes[i]) {
                slot = later;
                return kKeyInSameNodeTwice;
            }
        }
    }
    return 0;
}

int StoreKeyedElement(ElementKeyInCopy& copy, const KeyedElement& element) {
    int slot = 0;
    if (const int fault = CheckKeyedElementNodes(element.nodes, slot)) {
        ShowStringMessage(0, fault);
        return 0;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(element.thickness > 0.0f)) {
        ShowStringMessage(0, kThicknessMustBePositive);
        return 0;
    }
    if (element.number > kMaxKeyInNumber) {
        ShowStringMessage(0, kKeyInNumberTooLarge);
        return 0;
    }
    // Asked before Slot hands out the record: a used record keeps the fields not keyed here, a new
    // one starts from defaults.
    const bool used = copy.Used(element.number) != nullptr;
    DefineElement* record = copy.Slot(element.number);
    if (!record) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }
    if (!used) *record = DefineElement{};
    record->number = element.number;
    for (int i = 0; i < kElementNodeSlots; ++i) record->nodes[i] = element.nodes[i];
    record->material = element.material;
    record->integrationOrder = element.integrationOrder;
    record->thickness = element.thickness;
    record->xInfinity = element.xInfinity;
    record->yInfinity = element.yInfinity;
    return 1;
}

KeyedElement KeyedElementOf(const DefineElement& element) {
    KeyedElement k;
    k.number = element.number;
    for (int i = 0; i < kElementNodeSlots; ++i) k.nodes[i] = element.nodes[i];
    k.material = element.material;
    k.integrationOrder = element.integrationOrder;
    k.thickness = element.thickness;
    k.xInfinity = element.xInfinity;
    k.yInfinity = element.yInfinity;
    return k;
}

int CommitKeyedElements(const ElementKeyInCopy& copy) {
    DefineModelStore& m = Model();
    ElementTable previousElements;
    if (!copy.ReplaceTable(previousElements)) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }
    // A side met by a third element makes the rebuild drop one of its elements from the side's row, so
    // the keyed table is refused whole; the sides and the nodes' marks the rebuild changed go back too.
    EdgeTable previousEdges;
    NodeTable previousNodes;
    try {
        previousEdges = m.edges;
        previousNodes = m.nodes;
    } catch (const std::bad_alloc&) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }
    // From here `previousElements` holds the old table, so the same swap undoes the change.
    std::swap(previousElements, m.elements);
    const InfiniteElementPole previousPole = m.pole;
    UpdateInfiniteElementPole();
    const int rebuilt = RebuildEdgeTable(0);
    // Result 1 still leaves a rebuilt table, so everything is swapped back; -1 has already shown
    // its message, hence the test before showing one here.
    if (rebuilt != 0) {
        std::swap(previousElements, m.elements);
        std::swap(previousEdges, m.edges);
        std::swap(previousNodes, m.nodes);
        m.pole = previousPole;
        if (rebuilt == 1) ShowStringMessage(0, kKeyInSideOfThreeElements);
        return 0;
    }
    // Runs only once the rebuild is accepted, since it changes node conditions to match the new
    // rows.
    SyncEdgeBoundariesToNodes();
    SetModelModified();
    TheUndoRedo().Commit(0);
    return 1;
}
