#include "editor/ui/DefineEditCommands.h"

#include <array>
#include <cstdint>
#include <vector>

#include "drawing/Axes.h"
#include "drawing/DrawingExport.h"
#include "drawing/PageMapping.h"
#include "drawing/PageProfile.h"
#include "drawing/PageSettings.h"
#include "drawing/ui/DrawingClipboard.h"
#include "editor/DefineDrawingExtents.h"
#include "editor/ModelDrawing.h"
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

// Everything drawn, as it shows at the current zoom. Drawing into the copy caches the nodes' page
// positions of the copy; the view's are put back, so that picking finds the nodes where they show.
void CopyAll() {
    float box[4] = {0, 0, 0, 0};
    if (!GetDrawingExtents(box)) return;  // nothing drawn: the command is disabled then
    NodeTable& nodes = Model().nodes;
    std::vector<std::array<std::int32_t, 2>> shown(nodes.Count());
    for (std::size_t i = 0; i < nodes.Count(); ++i)
        shown[i] = {nodes[i].pagePosition[0], nodes[i].pagePosition[1]};
    CopyDrawingToClipboard(
        ExportAreaOf(ThePageSettings().mapping, box[0], box[1], box[2], box[3]),
        [](pellora::DeviceContext& dc, const pellora::PageRect& area) { DrawModel(dc, area, 0); });
    for (std::size_t i = 0; i < nodes.Count() && i < shown.size(); ++i) {
        nodes[i].pagePosition[0] = shown[i][0];
        nodes[i].pagePosition[1] = shown[i][1];
    }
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
        case ID_FILE_SAVE_DEFAULTS:
            (void)SaveDefaultPageSettings();  // the profile reports nothing the user could act on
            return true;
        default:
            return false;
    }
}
