/*
 * Carries out the page, zoom, grid and view option commands of the definition view.
 * RunDefineViewCommand picks the action by id, and an id without a case of its own is tried as a
 * view option before it is refused. The zooms go to the current page view and take the drawing's
 * extents through a callback. The switches change the shared page settings directly and then
 * repaint.
 */
#include "editor/ui/DefineViewCommands.h"

#include "drawing/PageSettings.h"
#include "drawing/ui/PageView.h"
#include "drawing/ui/PageZoom.h"
#include "editor/DefineDrawingExtents.h"
#include "editor/DefineViewToggles.h"
#include "editor/InteractionMode.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineTables.h"
#include "framework/IdleProcessing.h"
#include "model/ModelStore.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

// Narrows the result to a bool for the zoom code: 1 alone means that the box was filled.
bool Extents(float box[4]) {
    return GetDrawingExtents(box) == 1;
}

void Zoom(ZoomKind kind) {
    // With no page view the command does nothing.
    if (PageView* view = TheDefinePageView()) ZoomView(*view, kind, Extents);
}

// Zoom In chosen while its box is awaited ends the box, as a right click does.
void ToggleZoomIn() {
    // Pushed on top of the mode in use, so that popping it brings the earlier mode back.
    if (CurrentInteractionMode() == InteractionMode::ZoomIn)
        PopInteractionMode();
    else
        PushInteractionMode(InteractionMode::ZoomIn);
}

void ToggleSnapGrid() {
    GridSettings& grid = ThePageSettings().grid;
    grid.snap = grid.snap ? 0 : 1;
    // The display follows the snap: with snap off and the grid shown, one call turns snap on and
    // leaves both at 1.
    grid.display = grid.snap;
    RepaintDefineView();
}

// Tells the open tool dialog which view option changed, repaints, and keeps the change with the model.
void ToggleView(int id) {
    // An id that toggles nothing stops here, so the dialog gets no message and the model is not
    // marked as modified.
    if (!ToggleViewOption(id, ThePageSettings().view)) return;
    if (pellora::Dialog* dialog = TheDefineApplication().toolDialog)
        dialog->postCommand(ID_VIEW_ITEM_SWITCHED, id);
    RepaintDefineView();
    SetModelModified();
}

}  // namespace

void ZoomDefineViewToBox() {
    Zoom(ZoomKind::Box);
}

bool RunDefineViewCommand(int id) {
    switch (id) {
        case ID_SET_PAGE:
            RunIdleProcessing();
            RunDefineModalDialog(IDD_PAGE);
            return true;
        case ID_SET_SCALE:
            RunIdleProcessing();
            RunDefineModalDialog(IDD_SCALE);
            return true;
        case ID_ZOOM_IN:
            ToggleZoomIn();
            return true;
        case ID_ZOOM_OUT:
            if (PageView* view = TheDefinePageView()) ZoomOut(*view, Extents);
            return true;
        case ID_ZOOM_PAGE:
            Zoom(ZoomKind::Page);
            return true;
        case ID_ZOOM_OBJECTS:
            Zoom(ZoomKind::Objects);
            return true;
        case ID_ZOOM_ACTUAL_SIZE:
            Zoom(ZoomKind::Actual);
            return true;
        case ID_SNAP_GRID:
            ToggleSnapGrid();
            return true;
        default: {
            ViewOption option{};
            // Only the yes or no counts here; ToggleView works from the id again.
            if (!ViewOptionOfCommand(id, option)) return false;
            ToggleView(id);
            return true;
        }
    }
}
