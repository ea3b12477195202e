/*
 * Runs the dialog and the mouse tool that select, move, delete and undo drawn objects on the
 * contour page. Buttons and mouse work on one shared state, TheModifyObjects, which holds the
 * selection box and the undo buffer. InstallModifyObjectsTool connects the view's mouse events to
 * the editing code, and the hooks set by InstallViewHooks let that code reach back to the view,
 * the cursor and the dialog. The undo buffer lives from Init until CloseModifyObjects, so edits
 * belong between those two.
 */
#include "results/ui/ModifyObjectsDialog.h"

#include <QApplication>
#include <QCursor>

#include "drawing/PageHooks.h"
#include "drawing/PageMapping.h"
#include "drawing/ui/HandleCursors.h"
#include "framework/FormatLine.h"
#include "framework/ui/DialogFields.h"
#include "framework/ui/Help.h"
#include "platform/qt/Dialog.h"
#include "presentation/DrawingExtents.h"
#include "presentation/ModifyObjects.h"
#include "presentation/ModifyObjectsEdits.h"
#include "results/ContourCommandIds.h"
#include "results/ContourToolMode.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"

namespace {

constexpr int kNotARealMessage = 1066;
constexpr const char* kOffsetFormat = "%1.5g";

// Also refuses a disposed dialog: CloseModifyObjects disposes it before clearing the active
// pointer, and a hook called in between must not get it.
pellora::Dialog* ModifyObjectsDialog() {
    pellora::Dialog* dialog = ActiveToolDialog();
    return dialog && dialog->templateId() == IDD_MODIFY_OBJECTS && !dialog->isDisposed() ? dialog : nullptr;
}

void RedrawView() {
    if (CVorn3View* view = TheContourView()) view->InvalidatePage();
}

// Select All makes sense only with something on the page, so this runs after each step here that
// may change that: opening, deleting, undoing and switching parts of the view.
void UpdateSelectAll(pellora::Dialog& dialog) {
    dialog.button(IDC_SELECT_ALL).setEnabled(HasDrawableContent() != 0);
}

// The selection box is recomputed before the redraw so that the page is painted with the box in
// its new place.
void AfterEdit() {
    RecomputeSelectionBox(true);
    RedrawView();
    TheResultsModel().contourModified = true;
}

// With nothing selected it returns before the fields are checked, so a bad offset brings no
// message then.
void MoveByOffsets(pellora::Dialog& dialog) {
    if (!TheModifyObjects().box.hasSelection) return;
    // Y is checked only when X has passed, so one click reports one field at most. Negative
    // offsets and zero are accepted.
    if (!ValidateDlgField(dialog, IDC_MOVE_X, IsRealText, ValueCheck::AnyValue, kNotARealMessage) ||
        !ValidateDlgField(dialog, IDC_MOVE_Y, IsRealText, ValueCheck::AnyValue, kNotARealMessage))
        return;
    MoveSelectedObjects(TheModifyObjects().undo, GetDlgItemFloat(dialog, IDC_MOVE_X),
                        GetDlgItemFloat(dialog, IDC_MOVE_Y));
    AfterEdit();
}

void DeleteSelection(pellora::Dialog& dialog) {
    if (!TheModifyObjects().box.hasSelection) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DeleteSelectedObjects(TheModifyObjects().undo);
    QApplication::restoreOverrideCursor();
    AfterEdit();
    // The last drawable object may just have gone.
    UpdateSelectAll(dialog);
}

void UndoLastEdit(pellora::Dialog& dialog) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Acts only when the state is exactly 1; otherwise the click changes nothing.
    if (ObjectsUndoState(TheModifyObjects().undo) == 1) {
        UndoObjectsEdit(TheModifyObjects().undo);
        UpdateSelectAll(dialog);
    }
    QApplication::restoreOverrideCursor();
}

// Shared by Cancel, the Close message and the closeDialog hook. It frees what Init allocated, then
// lets go of the dialog and the tool.
void CloseModifyObjects(pellora::Dialog& dialog) {
    FreeObjectsUndo(TheModifyObjects().undo);
    dialog.dispose();
    // Another dialog may have become the active one, and its pointer must stay. Only the address
    // of the disposed dialog is compared here.
    if (ActiveToolDialog() == &dialog) SetActiveToolDialog(nullptr);
    // When a different tool is already current, its mode and mouse capture are left alone.
    if (ContourToolMode() == ContourTool::ModifyObjects) {
        EndToolMode();
        ReleaseToolCapture();
    }
    RedrawView();
}

}  // namespace

long long ContourModifyObjectsDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    switch (event.message) {
        case DialogMessage::Init:
            SetDlgItemFloat(dialog, IDC_MOVE_X, kOffsetFormat, 0.0f);
            SetDlgItemFloat(dialog, IDC_MOVE_Y, kOffsetFormat, 0.0f);
            // Each opening starts with no selection, so Move and Delete do nothing until something
            // is selected.
            TheModifyObjects().box.hasSelection = 0;
            AllocateObjectsUndo(TheModifyObjects().undo);
            // Stays disabled until the editing code reports an available undo through the
            // undoAvailable hook.
            dialog.button(IDC_UNDO).setEnabled(false);
            UpdateSelectAll(dialog);
            return 1;
        case DialogMessage::Command:
            switch (event.id) {
                case IDC_MOVE:
                    MoveByOffsets(dialog);
                    return 1;
                case IDC_SELECT_ALL:
                    SelectAll(true);
                    return 1;
                case IDC_DELETE:
                    DeleteSelection(dialog);
                    return 1;
                case IDC_UNDO:
                    UndoLastEdit(dialog);
                    return 1;
                case pellora::IDCANCEL:
                    CloseModifyObjects(dialog);
                    return 1;
                case ID_VIEW_ITEM_SWITCHED: {
                    // The flags are read after the switch. If sketch objects or axes have just
                    // been hidden, their category is passed on with 0; an item that has just been
                    // shown leaves the selection alone.
                    const ContourViewFlags& view = TheResultsModel().view;
                    if (event.lParam == kViewSketchObjectsCommand && !view[kShowSketchObjects])
                        SelectAllSketchObjects(kSketchObjectCategories, 0, true);
                    if (event.lParam == kViewAxesCommand && !view[kShowAxes])
                        SelectAllSketchObjects(kAxesCategory, 0, true);
                    UpdateSelectAll(dialog);
                    return 1;
                }
                default:
                    return 0;
            }
        case DialogMessage::Close:
            CloseModifyObjects(dialog);
            return 1;
        case DialogMessage::Help:
            ShowHelpForId(IDD_MODIFY_OBJECTS);
            return 1;
        default:
            return 0;
    }
}

namespace {

// Each hook looks up the view or the dialog when it is called, so none holds a pointer that could
// outlive its window. When the one it needs is absent, it does nothing or returns null.
void InstallViewHooks() {
    ModifyObjectsHooks& hooks = TheModifyObjectsHooks();
    hooks.feedback = []() -> pellora::DeviceContext* {
        CVorn3View* view = TheContourView();
        return view ? &view->Overlay() : nullptr;
    };
    // repaint() paints at once instead of waiting for the event loop, as update() would, so the
    // view keeps up during a drag.
    hooks.updateView = [] {
        if (CVorn3View* view = TheContourView()) view->viewport()->repaint();
    };
    hooks.redrawView = RedrawView;
    hooks.moveCursor = [](double x, double y) {
        CVorn3View* view = TheContourView();
        if (!view) return;
        // The point goes from world to page to view coordinates, and then to screen coordinates,
        // which is what QCursor::setPos expects.
        const QPoint client =
            view->ViewToClient(WorldToPage(static_cast<float>(x), static_cast<float>(y), 1));
        QCursor::setPos(view->viewport()->mapToGlobal(client));
    };
    hooks.showCursor = [](int handle) {
        CVorn3View* view = TheContourView();
        if (!view) return;
        // A negative number means the mouse is over no handle, which gives the plain selection
        // cursor.
        if (handle < 0)
            view->SetCurrentCursor(ContourCursor::SelectObject);
        else
            view->viewport()->setCursor(HandleCursorShape(SelectionHandleCursor(handle)));
    };
    hooks.closeDialog = [] {
        if (pellora::Dialog* dialog = ModifyObjectsDialog()) CloseModifyObjects(*dialog);
    };
    // The editing code reports changes here, and the button follows as long as the dialog is open.
    hooks.undoAvailable = [](bool available) {
        if (pellora::Dialog* dialog = ModifyObjectsDialog()) dialog->button(IDC_UNDO).setEnabled(available);
    };
}

}  // namespace

// Joins the tool to the view's mouse events and to the page code. It needs no open dialog.
void InstallModifyObjectsTool() {
    ContourToolHooks& tools = TheContourToolHooks();
    // Of the modifier keys only Ctrl is passed on, as a yes or no; the move handler below ignores
    // them all.
    tools.modifyObjectsDown = [](double x, double y, Qt::KeyboardModifiers keys) {
        return ContourModifyObjectsButtonDown(x, y, (keys & Qt::ControlModifier) != 0);
    };
    tools.modifyObjectsMove = [](double x, double y, double sx, double sy, Qt::KeyboardModifiers) {
        ModifyObjectsMouseMove(x, y, sx, sy);
    };
    tools.modifyObjectsUp = ContourModifyObjectsButtonUp;
    tools.endModifyObjectsDrag = EndModifyObjectsDrag;
    // Answered from the current tool mode on each call, so there is no separate flag to keep in
    // step.
    ThePageHooks().modifyObjectsActive = [] { return ContourToolMode() == ContourTool::ModifyObjects; };
    InstallViewHooks();
}
