#include "editor/ui/DefineEditCommands.h"

#include "drawing/Axes.h"
#include "drawing/DrawingExport.h"
#include "drawing/PageMapping.h"
#include "drawing/PageProfile.h"
#include "drawing/PageSettings.h"
#include "drawing/ui/DrawingClipboard.h"
#include "editor/DefineDrawingExtents.h"
#include "editor/InteractionMode.h"
#include "editor/ModelDrawing.h"
#include "editor/NodePagePositions.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefinePageView.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

namespace {

// One step back or forward in the history. The restored page may map differently: the mapping is
// recomputed with the view kept where it was, so that the view does not jump. The history itself tells
// the open tool dialog.
void StepHistory(bool back) {
    CVorn1UndoRedo& history = TheUndoRedo();
    if ((back ? history.Undo() : history.Redo()) != 1) return;
    PageMapping& mapping = ThePageSettings().mapping;
    const std::int32_t scrollX = mapping.scrollX, scrollY = mapping.scrollY;
    UpdatePageMapping();
    mapping.scrollX = scrollX;
    mapping.scrollY = scrollY;
    // A redone state brings its axis segments with it; an undone one has them rebuilt from its axes.
    if (back) RebuildAxes();
    UpdateDefineTitle();
    RepaintDefineView();
}

void CopyArea(float x1, float y1, float x2, float y2) {
    const ViewNodePositionsKept kept;
    CopyDrawingToClipboard(
        ExportAreaOf(ThePageSettings().mapping, x1, y1, x2, y2),
        [](pellora::DeviceContext& dc, const pellora::PageRect& area) { DrawModel(dc, area, 0); });
}

// Everything drawn, as it shows at the current zoom.
void CopyAll() {
    float box[4] = {0, 0, 0, 0};
    if (!GetDrawingExtents(box)) return;  // nothing drawn: the command is disabled then
    CopyArea(box[0], box[1], box[2], box[3]);
}

// Copy Selected waits for a box; chosen again while it waits, it ends the wait as a right click does.
void ToggleCopySelection() {
    if (CurrentInteractionMode() == InteractionMode::CopySelection)
        PopInteractionMode();
    else
        PushInteractionMode(InteractionMode::CopySelection);
}

}  // namespace

bool RunDefineEditCommand(int id) {
    switch (id) {
        case ID_EDIT_UNDO:
            StepHistory(true);
            return true;
        case ID_EDIT_REDO:
            StepHistory(false);
            return true;
        case ID_EDIT_COPY_ALL:
            CopyAll();
            return true;
        case ID_COPY_SELECTED:
            ToggleCopySelection();
            return true;
        case ID_FILE_SAVE_DEFAULTS:
            (void)SaveDefaultPageSettings();  // the profile reports nothing the user could act on
            return true;
        default:
            return false;
    }
}

void InstallCopySelectionTool() {
    ViewTool box;
    box.release = [](double, double) {
        const float* area = ViewMouse().selectionArea;
        CopyArea(area[0], area[1], area[2], area[3]);
        return 1;
    };
    SetViewTool(InteractionMode::CopySelection, box);
}
