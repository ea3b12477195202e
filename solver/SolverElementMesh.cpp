/*
 * Adapts the solver's store to the mesh interface of the element kernel. One stateless object
 * serves all calls and looks into the store each time, so it needs no update when the tables
 * change.
 */
#include "solver/SolverElementMesh.h"

#include <algorithm>

#include "numerics/elements/ElementMesh.h"
#include "solver/SolverModelStore.h"

namespace {

class CSolverElementMesh : public CElementMesh {
public:
    // Element indices start at 0, whereas ReadNodeXY takes node numbers from 1. Both return false
    // out of range and leave their outputs untouched.
    bool ReadElement(long index, KernelElement& element) const override {
        const SolverModelStore& store = SolverStore();
        if (index < 0 || static_cast<std::size_t>(index) >= store.elements.Count()) return false;
        const SolverElement& e = store.elements[static_cast<std::size_t>(index)];
        std::copy(std::begin(e.nodes), std::end(e.nodes), element.nodes);
        element.pointCount = e.pointCount;
        element.xInfinity = e.xInfinity;
        element.yInfinity = e.yInfinity;
        return true;
    }
    bool ReadNodeXY(long nodeNumber, double& x, double& y) const override {
        const SolverModelStore& store = SolverStore();
        if (nodeNumber < 1 || static_cast<std::size_t>(nodeNumber) > store.nodes.Count()) return false;
        const SolverNode& node = store.nodes[static_cast<std::size_t>(nodeNumber - 1)];
        x = node.x;
        y = node.y;
        return true;
    }
    void ReadPole(double& px, double& py) const override {
        px = SolverStore().poleX;
        py = SolverStore().poleY;
    }
    pellora::OwnerId MessageOwner() const override { return SolverMessageOwner(); }
};

CSolverElementMesh& StoreMesh() {
    static CSolverElementMesh mesh;
    return mesh;
}

}  // namespace

void InstallSolverElementMesh() {
    InstallElementMesh(&StoreMesh());
}

// The comparison keeps a mesh that someone else has installed since from being removed.
void RemoveSolverElementMesh() {
    if (CurrentElementMesh() == &StoreMesh()) InstallElementMesh(nullptr);
}
