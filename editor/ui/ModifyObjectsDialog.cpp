/*
 * Runs the modeless dialog that moves, deletes and restores selected objects, and links the
 * selection code to the page view. InstallModifyObjectsTool sets up the hooks and overlay;
 * StartModifyObjectsTool enters the mode and creates the dialog. Opening clears the selection and
 * allocates the undo store, which closing frees. The hooks look up the view and the dialog at each
 * call, so they do nothing useful to hold on to and tolerate either being absent. Outside changes
 * arrive as ID_VIEW_ITEM_SWITCHED with the command's id.
 */
#include "editor/ui/ModifyObjectsDialog.h"

#include <QApplication>
#include <QCursor>

#include "drawing/PageMapping.h"
#include "drawing/ui/HandleCursors.h"
#include "drawing/ui/PageView.h"
#include "editor/DefineDrawingExtents.h"
#include "editor/DefineSelection.h"
#include "editor/ModelDrawing.h"
#include "editor/ModifyObjectsTool.h"
#include "editor/ModifySelectionEdits.h"
#include "editor/ModifyUndo.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineTables.h"
#include "framework/FieldValidation.h"
#include "framework/ui/DialogFields.h"
#include "model/UndoRedo.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kNotARealMessage = 1051;
constexpr const char* kDistanceFormat = "%1.5g";

// The application has one toolDialog pointer for its tools, so the template id is checked; without
// it the hooks could close another tool's dialog or switch a button there.
pellora::Dialog* ModifyObjectsDialog() {
    pellora::Dialog* dialog = TheDefineApplication().toolDialog;
    return dialog && dialog->templateId() == IDD_MODIFY_OBJECTS && !dialog->isDisposed() ? dialog : nullptr;
}

PageView* View() {
    return TheDefinePageView();
}

void UpdateSelectAll(pellora::Dialog& dialog) {
    dialog.button(IDC_SELECT_ALL).setEnabled(AnythingToDraw() != 0);
}

void MoveByDistances(pellora::Dialog& dialog) {
    if (!TheSelection().frameShown) return;
    // Both distances must pass before anything moves, so a bad Y never leaves a move by X alone.
    if (!ValidateDlgField(dialog, IDC_MOVE_X, IsRealText, ValueCheck::AnyValue, kNotARealMessage) ||
        !ValidateDlgField(dialog, IDC_MOVE_Y, IsRealText, ValueCheck::AnyValue, kNotARealMessage))
        return;
    MoveSelectionChecked(static_cast<float>(GetDlgItemFloat(dialog, IDC_MOVE_X)),
                         static_cast<float>(GetDlgItemFloat(dialog, IDC_MOVE_Y)), 1);
}

void DeleteSelected(pellora::Dialog& dialog) {
    if (!TheSelection().frameShown) return;
    // Qt stacks override cursors, so each set needs its restore; the early return has to stay
    // above this line.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DeleteSelectionCommand();
    QApplication::restoreOverrideCursor();
    // The deletion may have removed the last object, leaving nothing to select.
    UpdateSelectAll(dialog);
}

void UndoLastChange(pellora::Dialog& dialog) {
    if (ModifyUndoState() != 1) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ModifyUndo();
    UpdateSelectAll(dialog);
    QApplication::restoreOverrideCursor();
}

// A view-bar command hid a category, or the program's Undo or Redo put another model in place.
void AfterNotification(pellora::Dialog& dialog, long long command) {
    const ViewOptions& view = ThePageSettings().view;
    // Reads the option after the switch, so showing a category again leaves the selection alone.
    auto hidden = [&](ViewOption option) { return view[option] == 0; };
    auto deselect = [](SelectionCategory kind) { SetSelection(static_cast<int>(kind), 0, 1); };
    switch (command) {
        case ID_VIEW_NODES:
            if (hidden(ViewOption::Nodes)) deselect(SelectionCategory::Node);
            break;
        case ID_VIEW_ELEMENTS:
            // Elements stay selected while either view item shows them: with Elements at 0 and
            // CoverDetail at 1 nothing is deselected.
            if (hidden(ViewOption::Elements) && hidden(ViewOption::CoverDetail))
                deselect(SelectionCategory::Element);
            break;
        case ID_VIEW_INFINITE_SYMBOLS:
            if (hidden(ViewOption::InfiniteSymbols)) deselect(SelectionCategory::InfiniteElementPole);
            break;
        case ID_VIEW_FLUX_SECTIONS:
            if (hidden(ViewOption::FluxSections)) deselect(SelectionCategory::FluxSection);
            break;
        case ID_VIEW_SKETCH_OBJECTS:
            if (hidden(ViewOption::SketchObjects)) SetSelection(kSketchSelectionCategories, 0, 1);
            break;
        case ID_VIEW_AXES:
            if (hidden(ViewOption::Axes)) deselect(SelectionCategory::Axes);
            break;
        case ID_VIEW_WATER_TABLE:
            if (hidden(ViewOption::InitialWaterTable)) deselect(SelectionCategory::WaterTableLine);
            break;
        case kUndoCommand:
        case kRedoCommand:
            // The extents were worked out from the former model and must be taken again from the
            // one now in place.
            ComputeSelectionExtents(1);
            break;
        default:
            break;
    }
    UpdateSelectAll(dialog);
}

// Reached from Cancel, Close and the closeDialog hook. The dialog is disposed and the pointer
// cleared before the mouse operation is cancelled, so a closeDialog call made during the cancel
// finds no dialog to close twice.
void CloseModifyObjects(pellora::Dialog& dialog) {
    FreeModifyUndo();
    dialog.dispose();
    // Another tool's dialog may have taken the pointer by now; that one must stay registered.
    if (TheDefineApplication().toolDialog == &dialog) TheDefineApplication().toolDialog = nullptr;
    if (CurrentInteractionMode() != InteractionMode::Idle) {
        CancelMouseOperation();
        ReleaseMouseAndRestoreMode();
    }
    if (PageView* view = View()) view->InvalidatePage();
}

long long ModifyObjectsDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    switch (event.message) {
        case DialogMessage::Init:
            SetDlgItemFloat(dialog, IDC_MOVE_X, kDistanceFormat, 0.0f);
            SetDlgItemFloat(dialog, IDC_MOVE_Y, kDistanceFormat, 0.0f);
            // Bytes left from before (an undo step brings them back) are not a selection the user sees.
            ClearSelection(0);
            // While this is 0, Move and Delete return without doing anything.
            TheSelection().frameShown = 0;
            dialog.check(IDC_AUTO_FIT_PAGE).setChecked(TheSelection().autoFitPage != 0);
            AllocModifyUndo();
            // Nothing has been changed yet; the undoAvailable hook switches the button from here
            // on.
            dialog.button(IDC_UNDO).setEnabled(false);
            UpdateSelectAll(dialog);
            if (PageView* view = View()) view->InvalidatePage();
            return 1;
        case DialogMessage::Command:
            switch (event.id) {
                case IDC_MOVE:
                    MoveByDistances(dialog);
                    return 1;
                case IDC_AUTO_FIT_PAGE:
                    // Kept with the selection and not in the dialog, so the next opening shows the
                    // same choice.
                    TheSelection().autoFitPage = dialog.check(IDC_AUTO_FIT_PAGE).isChecked() ? 1 : 0;
                    return 1;
                case IDC_SELECT_ALL:
                    SelectAll(1);
                    return 1;
                case IDC_DELETE:
                    DeleteSelected(dialog);
                    return 1;
                case IDC_UNDO:
                    UndoLastChange(dialog);
                    return 1;
                case ID_VIEW_ITEM_SWITCHED:
                    // lParam carries the id of the command that ran, which selects the case there.
                    AfterNotification(dialog, event.lParam);
                    return 1;
                case pellora::IDCANCEL:
                    CloseModifyObjects(dialog);
                    return 1;
                default:
                    return 0;
            }
        case DialogMessage::Close:
            CloseModifyObjects(dialog);
            return 1;
        default:
            return 0;
    }
}

void InstallViewHooks() {
    DefineSelectionHooks& hooks = TheDefineSelectionHooks();
    hooks.feedback = []() -> pellora::DeviceContext* {
        // The caller gets a pointer into the view, which still owns the overlay, or null without a
        // view.
        PageView* view = View();
        return view ? &view->Overlay() : nullptr;
    };
    hooks.updateView = [] {
        // repaint() draws before it returns, where update() would wait for the event loop.
        if (PageView* view = View()) view->viewport()->repaint();
    };
    hooks.redrawView = [] {
        if (PageView* view = View()) view->InvalidatePage();
    };
    hooks.moveCursor = [](double x, double y) {
        PageView* view = View();
        if (!view) return;
        // World coordinates become page, then client, then screen coordinates, since
        // QCursor::setPos expects screen positions.
        const QPoint client =
            view->ViewToClient(WorldToPage(static_cast<float>(x), static_cast<float>(y), 1));
        QCursor::setPos(view->viewport()->mapToGlobal(client));
    };
    hooks.showCursor = [](int handle) {
        PageView* view = View();
        if (!view) return;
        // A negative handle means the pointer is on none, which brings back the view's current
        // cursor.
        if (handle < 0)
            SetCurrentViewCursor(ViewInteraction().currentCursor);
        else
            view->viewport()->setCursor(HandleCursorShape(SelectionHandleCursor(handle)));
    };
    hooks.closeDialog = [] {
        if (pellora::Dialog* dialog = ModifyObjectsDialog()) CloseModifyObjects(*dialog);
    };
    hooks.undoAvailable = [](bool available) {
        if (pellora::Dialog* dialog = ModifyObjectsDialog()) dialog->button(IDC_UNDO).setEnabled(available);
    };
}

}  // namespace

pellora::DialogProc DefineModifyObjectsDialogProc() {
    return ModifyObjectsDialogProc;
}

void InstallModifyObjectsTool() {
    InstallViewHooks();
    InstallModifyObjectsViewTool();
    TheModelDrawingOverlays().drawSelectionMarks = DrawSelectionOverlay;
    CVorn1UndoRedo& undo = TheUndoRedo();
    // A notifier already in place is kept. This one posts to whichever tool dialog is open, not
    // just to Modify Objects.
    if (!undo.notifyToolDialog)
        undo.notifyToolDialog = [](int command) {
            if (pellora::Dialog* dialog = TheDefineApplication().toolDialog)
                dialog->postCommand(ID_VIEW_ITEM_SWITCHED, command);
        };
}

void StartModifyObjectsTool() {
    // Has to be read before EnterInteractionMode, after which the comparison could no longer tell
    // a first start from a repeated one. A repeated start keeps the dialog already open.
    const bool again = CurrentInteractionMode() == InteractionMode::ModifyObjects;
    EnterInteractionMode(InteractionMode::ModifyObjects);
    if (again) return;
    const pellora::DialogProc* procedure = DefineDialogProcedure(IDD_MODIFY_OBJECTS);
    if (!procedure) return;
    TheDefineApplication().toolDialog =
        pellora::Dialog::CreateModeless(IDD_MODIFY_OBJECTS, View(), *procedure);
}
