#include "mesh/EdgeTableConnection.h"

#include "mesh/EdgeTable.h"
#include "model/ModelStore.h"

void ConnectEdgeTableToModel() {
    ModelLifecycleHooks& hooks = ModelHooks();
    hooks.addElementEdges = [](int reset, int fromNodes) { return AddElementEdges(reset, fromNodes); };
    hooks.findEdge = [](long nodeA, long nodeB, std::size_t* index) { return FindEdge(nodeA, nodeB, index); };
}
