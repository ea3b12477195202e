/*
 * Holds one copy of the model in a function-local store, and the store's state decides what each
 * call may do. AllocModifyUndo has to run first, because SaveModifyUndo does nothing in state -1.
 * A save overwrites the copy before it, and a successful ModifyUndo uses it up by going back to
 * state 0. Running out of memory drops the store to -1 until it is allocated again.
 */
#include "editor/ModifyUndo.h"

#include <memory>
#include <new>

#include "drawing/Axes.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/DefineSelection.h"
#include "framework/MessageBox.h"
#include "model/ModelSnapshot.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"

namespace {

constexpr int kNotEnoughMemoryMessage = 1869;

struct ModifyUndoStore {
    int state = -1;
    std::unique_ptr<CVorn1Snapshot> copy;
};

ModifyUndoStore& Store() {
    static ModifyUndoStore store;
    return store;
}

void UndoButton(bool available) {
    if (const auto& show = TheDefineSelectionHooks().undoAvailable) show(available);
}

// The copy object is not freed here; state -1 alone keeps SaveModifyUndo and ModifyUndo away from
// it.
void Unavailable() {
    Store().state = -1;
    UndoButton(false);
    ShowStringMessage(OwnerId{}, kNotEnoughMemoryMessage);
}

}  // namespace

int ModifyUndoState() {
    return Store().state;
}

int AllocModifyUndo() {
    ModifyUndoStore& s = Store();
    try {
        s.copy = std::make_unique<CVorn1Snapshot>();
        s.state = 0;
        return 1;
    } catch (const std::bad_alloc&) {
        s.copy.reset();
        Unavailable();
        return 0;
    }
}

int SaveModifyUndo() {
    ModifyUndoStore& s = Store();
    if (s.state == -1 || !s.copy) return 0;
    if (s.copy->Take() != 1) {
        Unavailable();
        return 0;
    }
    s.state = 1;
    UndoButton(true);
    return 1;
}

void ModifyUndo() {
    ModifyUndoStore& s = Store();
    if (s.state == 1 && s.copy) {
        // Restore brings back the page settings as well, so the current mapping is set aside
        // before it.
        const PageMapping mapping = ThePageSettings().mapping;
        if (s.copy->Restore() == 1) {
            // The model changed back, perhaps after it was saved: it is marked changed, and the program's
            // history records the step, so that its Undo goes back from here and not to a state before.
            Model().modified = 1;
            (void)TheUndoRedo().Commit(0);
            AxesDisplay& axes = ThePageSettings().axes;
            AdjustAxesRanges(axes, axes, 0);
            UpdatePageMapping();
            // Only the scroll values come from the mapping set aside, so the view stays where the
            // user had scrolled it.
            ThePageSettings().mapping.scrollX = mapping.scrollX;
            ThePageSettings().mapping.scrollY = mapping.scrollY;
            s.state = 0;
            UndoButton(false);
        } else {
            Unavailable();
        }
    }
    ComputeSelectionExtents(1);
    if (const auto& redraw = TheDefineSelectionHooks().redrawView) redraw();
}

int FreeModifyUndo() {
    Store().copy.reset();
    Store().state = -1;
    UndoButton(false);
    return 1;
}
