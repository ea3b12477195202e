/*
 * Keeps one snapshot of the sketch objects, pictures, axes and page geometry, and takes it again
 * just before each move, resize or delete of the selection, so a single step can be undone. The
 * undo state steers this: -1 means no snapshot is held, 0 that there is nothing to undo, 1 that
 * the snapshot predates the last edit. AllocateObjectsUndo has to run before edits can be undone;
 * without it they still happen.
 */
#include "presentation/ModifyObjectsEdits.h"

#include <memory>
#include <new>

#include "drawing/Axes.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SelectedSketchEdits.h"
#include "drawing/SketchObjects.h"
#include "framework/MessageBox.h"
#include "presentation/ModifyObjects.h"

namespace {

constexpr int kNotEnoughMemoryMessage = 1109;
void ReportNoMemory() {
    ShowStringMessage(pellora::OwnerId{}, kNotEnoughMemoryMessage);
}

void UndoButton(bool available) {
    if (const auto& show = TheModifyObjectsHooks().undoAvailable) show(available);
}

void TakeCopy(ObjectsCopy& c) {
    const SketchObjects& o = TheSketchObjects();
    const PageSettings& settings = ThePageSettings();
    c.texts = o.texts;
    c.lines = o.lines;
    c.circles = o.circles;
    c.arcs = o.arcs;
    c.pictures = o.pictures;
    c.axes = settings.axes;
    c.pageWidth = settings.page.width;
    c.pageHeight = settings.page.height;
    c.originX = settings.page.originX;
    c.originY = settings.page.originY;
}

}  // namespace

int ObjectsUndoState(const ObjectsUndo& undo) {
    return undo.state;
}

void AllocateObjectsUndo(ObjectsUndo& undo) {
    try {
        undo.copy = std::make_unique<ObjectsCopy>();
        TakeCopy(*undo.copy);
        undo.state = 0;
    } catch (const std::bad_alloc&) {
        undo.copy.reset();
        undo.state = -1;
        ReportNoMemory();
    }
}

void FreeObjectsUndo(ObjectsUndo& undo) {
    undo.copy.reset();
    undo.state = -1;
    UndoButton(false);
}

// Overwrites the previous snapshot: after two moves, undo returns to the state between them, not
// before the first.
void SaveObjectsUndo(ObjectsUndo& undo) {
    if (undo.state == -1 || !undo.copy) return;
    try {
        TakeCopy(*undo.copy);
        undo.state = 1;
        UndoButton(true);
    } catch (const std::bad_alloc&) {
        // A copy that failed midway may mix old and new lists, so it is dropped. The caller's edit
        // still goes ahead, without undo.
        undo.copy.reset();
        undo.state = -1;
        UndoButton(false);
        ReportNoMemory();
    }
}

// With state 0 or -1 nothing is restored, but the selection box and the view are still refreshed.
void UndoObjectsEdit(ObjectsUndo& undo) {
    if (undo.state == 1 && undo.copy) {
        ObjectsCopy& c = *undo.copy;
        SketchObjects& o = TheSketchObjects();
        PageSettings& settings = ThePageSettings();
        o.pictures.swap(c.pictures);
        o.texts = c.texts;
        o.lines = c.lines;
        o.circles = c.circles;
        o.arcs = c.arcs;
        // Only these axes fields are assigned back; the remaining settings are not copied here.
        AxesDisplay& a = settings.axes;
        a.xMinimum = c.axes.xMinimum;
        a.xMaximum = c.axes.xMaximum;
        a.yMinimum = c.axes.yMinimum;
        a.yMaximum = c.axes.yMaximum;
        a.incrementCountX = c.axes.incrementCountX;
        a.incrementCountY = c.axes.incrementCountY;
        a.left = c.axes.left;
        a.right = c.axes.right;
        a.top = c.axes.top;
        a.bottom = c.axes.bottom;
        a.selected = c.axes.selected;
        AdjustAxesRanges(a, c.axes, 0);
        settings.page.width = c.pageWidth;
        settings.page.height = c.pageHeight;
        settings.page.originX = c.originX;
        settings.page.originY = c.originY;
        // The scroll position is carried across the mapping update, so undoing does not shift the
        // view.
        const int scrollX = settings.mapping.scrollX, scrollY = settings.mapping.scrollY;
        UpdatePageMapping();
        settings.mapping.scrollX = scrollX;
        settings.mapping.scrollY = scrollY;
        // The pictures the edit had are not needed any more; the copy takes the restored state again.
        c.pictures = o.pictures;
        undo.state = 0;
        UndoButton(false);
    }
    RecomputeSelectionBox(true);
    if (const auto& redraw = TheModifyObjectsHooks().redrawView) redraw();
}

void MoveSelectedObjects(ObjectsUndo& undo, double dx, double dy) {
    SaveObjectsUndo(undo);
    MoveSelectedSketchObjects(dx, dy);
}

void ScaleSelectedObjects(ObjectsUndo& undo) {
    const ModifyObjectsState& s = TheModifyObjects();
    // Tested before saving, so a resize without a selection keeps the earlier undo step.
    if (!s.box.hasSelection) return;
    SaveObjectsUndo(undo);
    // The scale comes from comparing the frame of the unchanged selection box with the frame the
    // drag left.
    ScaleSelectedSketchObjects(SelectionScaleOf(SelectionFrameOfBox(s.box), s.drag.frame));
}

void DeleteSelectedObjects(ObjectsUndo& undo) {
    SaveObjectsUndo(undo);
    DeleteSelectedSketchObjects();
}
