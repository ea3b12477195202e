/*
 * Gives the element kernel its access to the installed mesh view. The two read functions fetch the
 * current view on each call and turn a missing view, element or node into a message and a 0, so
 * callers only pass the failure on.
 */
#include "numerics/elements/ElementMesh.h"

#include <atomic>

#include "framework/MessageBox.h"
#include "numerics/elements/ElementMessages.h"

namespace {

std::atomic<CElementMesh*> installedMesh{nullptr};

}  // namespace

CElementMesh* CurrentElementMesh() { return installedMesh.load(); }

CElementMesh* InstallElementMesh(CElementMesh* mesh) { return installedMesh.exchange(mesh); }

pellora::OwnerId KernelMessageOwner() {
    CElementMesh* mesh = CurrentElementMesh();
    return mesh ? mesh->MessageOwner() : 0;
}

int ReadKernelElement(long index, KernelElement& element) {
    CElementMesh* mesh = CurrentElementMesh();
    // Negative indices are stopped before they reach the view. The message counts from 1, so index
    // 0 is reported as element 1.
    if (!mesh || index < 0 || !mesh->ReadElement(index, element)) {
        ShowFormattedMessage(KernelMessageOwner(), kMissingElementMessage, index + 1);
        return 0;
    }
    return 1;
}

int ReadElementNodeXY(long index, long nodeNumber, double& x, double& y) {
    CElementMesh* mesh = CurrentElementMesh();
    if (!mesh || !mesh->ReadNodeXY(nodeNumber, x, y)) {
        ShowFormattedMessage(KernelMessageOwner(), kMissingNodeMessage, index + 1, nodeNumber);
        return 0;
    }
    return 1;
}
