/*
 * Stores typed nodes in a private copy and later swaps a table built from it into the model,
 * backing out if the references cannot be rebuilt.
 */
#include "mesh/NodeKeyIn.h"

#include <utility>

#include "framework/MessageBox.h"
#include "mesh/KeyInMessages.h"
#include "model/ElementCleanup.h"
#include "model/ModelStore.h"
#include "model/ModelStrings.h"
#include "model/UndoRedo.h"

int StoreKeyedNode(NodeKeyInCopy& copy, std::int32_t number, float x, float y, float z) {
    if (number > kMaxKeyInNumber) {
        ShowStringMessage(0, kKeyInNumberTooLarge);
        return 0;
    }
    DefineNode* node = copy.Slot(number);
    // Too large a number was refused above, so for a number of 1 or more null means that memory
    // ran out.
    if (!node) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }
    node->number = number;
    node->x = x;
    node->y = y;
    node->z = z;
    return 1;
}

int CommitKeyedNodes(const NodeKeyInCopy& copy) {
    DefineModelStore& m = Model();
    NodeTable previous;
    if (!copy.ReplaceTable(previous)) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return 0;
    }
    // The old table stays in `previous` until the rebuild has succeeded.
    std::swap(previous, m.nodes);
    if (!RebuildEdgeReferences()) {
        std::swap(previous, m.nodes);  // the elements still name the old nodes
        return 0;
    }
    SetModelModified();
    TheUndoRedo().Commit(0);
    return 1;
}
