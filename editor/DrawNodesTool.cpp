#include "editor/DrawNodesTool.h"

#include "model/NodeSearch.h"
#include "model/UndoRedo.h"

long DrawNodeClick(double x, double y) {
    const long node = FindOrAddNode(x, y);
    // A click on a node already there leaves the model as it was: Commit then records nothing.
    if (node >= 0) (void)TheUndoRedo().Commit(0);
    return node;
}
