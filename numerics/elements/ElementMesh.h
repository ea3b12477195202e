#pragma once
// What the element kernel reads of the solver's model store. The store implements this view and
// installs it for the life of its tables; tests install a small mesh of their own. Each call reads
// under the store's own locking, so the kernel never holds a table between calls.

#include "platform/core/MessageSink.h"

// The fields of one solver element that the kernel uses.
struct KernelElement {
    int nodes[8];    // node numbers in slot order, 0 = empty slot
    int pointCount;  // integration rule: 1, 3, 4 or 9
    int xInfinity;   // InfinityDirection along x: 0 none, 1 positive, -1 negative
    int yInfinity;   // the same along y
};

class CElementMesh {
public:
    virtual ~CElementMesh() = default;
    // The element at a 0-based index of the element table; false when there is none.
    virtual bool ReadElement(long index, KernelElement& element) const = 0;
    // x and y of the node with a 1-based node number; false when there is none.
    virtual bool ReadNodeXY(long nodeNumber, double& x, double& y) const = 0;
    // The infinite-element pole, (0, 0) when the model gives none.
    virtual void ReadPole(double& px, double& py) const = 0;
    // The window that owns the kernel's message boxes (the solver's main window).
    virtual pellora::OwnerId MessageOwner() const = 0;
};

// The installed view, or nullptr.
CElementMesh* CurrentElementMesh();
// Installs a view (nullptr removes it) and returns the one it replaces.
CElementMesh* InstallElementMesh(CElementMesh* mesh);

// Reads element `index` of the installed view. Shows a message and returns 0 when there is no view or
// no such element; 1 otherwise.
[[nodiscard]] int ReadKernelElement(long index, KernelElement& element);

// Reads the coordinates of a node that element `index` refers to. Shows a message and returns 0 when
// the node is missing; 1 otherwise.
[[nodiscard]] int ReadElementNodeXY(long index, long nodeNumber, double& x, double& y);

// Owner of the kernel's messages: the installed view's, or 0 without one.
pellora::OwnerId KernelMessageOwner();
