/*
 * Handles the press and the release of the infinite-elements mode. A press goes to
 * PressInfiniteElementsTool, which may move the pole and end the drag; when it returns 0, the
 * release reaches ApplyInfiniteDirectionsInBox, which treats the elements clicked or boxed. Moving
 * the pole and changing elements each record their own undo point.
 */
#include "editor/InfiniteElementsTool.h"

#include <cstddef>
#include <vector>

#include "editor/ElementBoxPick.h"
#include "editor/ToolRelease.h"
#include "editor/ViewInput.h"
#include "mesh/InfiniteElements.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"

int ApplyInfiniteDirectionsAt(double startX, double startY, double endX, double endY, bool beyondClick) {
    bool group = false;
    const std::vector<std::size_t> treated =
        ElementsOfClickOrBox(startX, startY, endX, endY, beyondClick, group);
    // Nothing treated counts as nothing changed, so no undo point is recorded.
    const int changed = treated.empty() ? 0 : ApplyInfiniteDirections(treated.data(), treated.size());
    if (changed > 0) TheUndoRedo().Commit(0);
    return changed;
}

int ApplyInfiniteDirectionsInBox(double x, double y) {
    const ToolRelease release = BeginToolRelease(x, y);
    if (ApplyInfiniteDirectionsAt(release.startX, release.startY, x, y, release.beyondClick) > 0)
        RepaintAfterToolRelease();
    return 1;
}

int MoveInfiniteElementPole(double x, double y) {
    InfiniteElementPole& pole = Model().pole;
    if (pole.poleCount <= 0) return 0;
    pole.x = static_cast<float>(x);
    pole.y = static_cast<float>(y);
    SetModelModified();
    TheUndoRedo().Commit(0);
    return 1;
}

int PressInfiniteElementsTool(double x, double y) {
    // The order matters: the pole moves only if Reset Pole is on. Without a pole the move returns
    // 0, and the press starts a box as usual.
    if (!InfiniteTemplate().resetPole || !MoveInfiniteElementPole(x, y)) return 0;
    ViewMouse().dragActive = 0;
    RepaintAfterToolRelease();
    return 1;
}
