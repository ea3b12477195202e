/*
 * Fills the model layer's hook table with small forwarding lambdas, so that code holding only
 * ModelHooks() reaches the edge table and infinite-element operations of the mesh layer.
 */
#include "mesh/EdgeTableConnection.h"

#include "mesh/EdgeTable.h"
#include "mesh/InfiniteElements.h"
#include "model/ModelStore.h"

void ConnectEdgeTableToModel() {
    ModelLifecycleHooks& hooks = ModelHooks();
    // Bound to the variant that passes by elements with a missing node or a collapsed side, where
    // AddElementEdges would refuse the whole table.
    hooks.addElementEdges = [](int reset, int fromNodes) { return AddSoundElementEdges(reset, fromNodes); };
    hooks.findEdge = [](long nodeA, long nodeB, std::size_t* index) { return FindEdge(nodeA, nodeB, index); };
    hooks.sortEdgeTable = [] { return SortEdgeTable(); };
    hooks.syncEdgeBoundariesToNodes = [] { return SyncEdgeBoundariesToNodes(); };
    hooks.detachElementsFromEdges = [](const std::size_t* elements, std::size_t count) {
        return DetachElementsFromEdges(elements, count);
    };
    hooks.updateInfiniteElementPole = [] { UpdateInfiniteElementPole(); };
    hooks.orientInfiniteElement = [](std::size_t element) { return OrientInfiniteElement(element); };
    hooks.addInfiniteElementSecondaryNodes = [](std::size_t element) {
        return AddInfiniteElementSecondaryNodes(element);
    };
}
