/*
 * Edits the page's picture list live from a modeless dialog and answers the page clicks that
 * belong to it. Edits go straight into the sketch objects, so the dialog's own state holds just
 * what cancelling must restore. Importing and scaling hide the dialog and switch the tool mode;
 * the view then reports clicks through the installed hooks, and placing an imported picture brings
 * the dialog back. Rows count from the front while the picture vector starts at the back, so a row
 * must be converted before it is used as an index. Page clicks select rows by sending the dialog a
 * command.
 */
#include "results/ui/ModifyPicturesDialog.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

#include "drawing/PageGrowth.h"
#include "drawing/PageSettings.h"
#include "drawing/PictureListEdit.h"
#include "drawing/PictureReferencePoints.h"
#include "drawing/Pictures.h"
#include "drawing/ui/PictureFileDialog.h"
#include "drawing/ui/PictureListControls.h"
#include "platform/qt/Dialog.h"
#include "presentation/DrawingExtents.h"
#include "resources/contour/ContourIds.h"
#include "results/ContourToolMode.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourApplication.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"
#include "results/ui/MovedPictures.h"
#include "results/ui/ScalePictureDialog.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::Notify;

// What Cancel puts back: the picture list, and whether the settings had unsaved changes.
struct ModifyPicturesState {
    // A full copy of the list, so one assignment undoes moves, deletions, imports and relinks
    // together.
    std::vector<PictureNode> snapshot;
    bool modified = false;
};

PictureChooser& Chooser() {
    return TheContourApplication().pictureChooser;
}

// An installed chooser takes precedence over the file dialog. Both give an empty optional when
// nothing was chosen, which callers must test before touching the list.
std::optional<PictureNode> ChoosePicture(const std::string& startPath, int filter, bool link) {
    if (Chooser()) return Chooser()(startPath, filter, link);
    return ChoosePictureFile(TheContourView(), QString::fromStdString(startPath), filter, link,
                             DxfFitPageOf(ThePageSettings().page));
}

void Repaint() {
    if (CVorn3View* view = TheContourView()) view->InvalidatePage();
}

void FocusView() {
    if (CVorn3View* view = TheContourView()) view->setFocus();
}

void MarkModified() {
    TheResultsModel().contourModified = true;
}

// Tells the shared picture list functions which controls of this dialog to work on; the wrappers
// below pass it along.
const PictureListIds kListIds{IDC_PICTURE_FILE_LIST, IDC_PICTURE_UP,   IDC_PICTURE_DOWN,
                              IDC_PICTURE_DELETE,    IDC_PICTURE_LINK, IDC_PICTURE_SCALE};

std::vector<int> SelectedRows(Dialog& dialog) {
    return SelectedPictureRows(dialog, kListIds);
}

void FillList(Dialog& dialog) {
    FillPictureList(dialog, kListIds);
}

// The pictures of the selected rows take the selection state 2; their frames are drawn anew.
void SyncSelection(Dialog& dialog) {
    SyncPictureListSelection(dialog, kListIds, Repaint);
}

void RefreshButtons(Dialog& dialog) {
    RefreshPictureButtons(dialog, kListIds);
}

void SelectRows(Dialog& dialog, const std::vector<int>& rows) {
    SelectPictureRows(dialog, kListIds, rows, Repaint);
}

void FocusList(Dialog& dialog) {
    dialog.list(IDC_PICTURE_FILE_LIST).setFocus();
}

// The move functions return the rows the block occupies afterwards. The list is refilled before
// those rows are selected, so that the selection lands on the new order.
void Move(Dialog& dialog, bool up) {
    const std::vector<int> rows = SelectedRows(dialog);
    const std::vector<int> moved =
        up ? MovePictureRowsUp(TheSketchObjects(), rows) : MovePictureRowsDown(TheSketchObjects(), rows);
    // Unchanged rows mean the block could not move, for instance when it is already at the end;
    // the settings are then not marked as changed.
    if (moved == rows) return;
    FillList(dialog);
    SelectRows(dialog, moved);
    MarkModified();
}

// An empty result means no picture was removed, so the list, the selection and the modified flag
// stay as they are. After a deletion the old row numbers no longer fit, and the objects layer's
// row is selected instead.
void Delete(Dialog& dialog) {
    if (DeletePictureRows(TheSketchObjects(), SelectedRows(dialog)).empty()) return;
    FillList(dialog);
    MarkModified();
    SelectObjectsLayerRow(dialog);
    FocusList(dialog);
}

// A cancelled choice shows the dialog again at once. After a successful one it stays hidden,
// because the next page click has to place the picture; PlaceWaitingPicture then shows it.
void Import(Dialog& dialog) {
    FocusView();
    dialog.hide();
    SelectObjectsLayerRow(dialog);
    std::optional<PictureNode> chosen = ChoosePicture(std::string(), 0, false);
    if (!chosen) {
        dialog.show();
        FocusList(dialog);
        return;
    }
    // A new picture goes to the back: the last row.
    SketchObjects& objects = TheSketchObjects();
    objects.pictures.insert(objects.pictures.begin(), std::move(*chosen));
    FillList(dialog);
    // Index 0 of the vector is the last row: with four entries after the insert, the new picture
    // is row 3.
    SelectRows(dialog, {static_cast<int>(objects.pictures.size()) - 1});
    ContourToolState& tools = ContourTools();
    // The previous mode recorded here is what PlaceWaitingPicture tests to decide whether this
    // dialog should reappear.
    if (tools.mode != ContourTool::ImportPicture) {
        tools.previousMode = ContourTool::ModifyPictures;
        tools.mode = ContourTool::ImportPicture;
        if (CVorn3View* view = TheContourView()) view->SetCurrentCursor(ContourCursor::Cross);
    }
    // Turns the display of pictures on if it was off, since the new picture would otherwise not be
    // seen.
    int& shown = TheResultsModel().view[kShowPictures];
    if (!shown) shown = 1;
    MarkModified();
    Repaint();
}

// Works on exactly one own picture; the objects layer has no file to replace. The rows are
// selected again whether or not a file was taken, as relinking leaves the picture in its place in
// the list.
void Link(Dialog& dialog) {
    const std::vector<int> rows = SelectedRows(dialog);
    SketchObjects& objects = TheSketchObjects();
    if (rows.size() != 1 || !ListSelectionIsOwnPictures(objects, rows)) return;
    const int index = PictureIndexOfRow(objects, rows.front());
    // This reference points into the picture vector, so use it only before the list changes. Here
    // it supplies the chooser's start path and filter entry.
    const PictureNode& old = objects.pictures[static_cast<std::size_t>(index)];
    FocusView();
    dialog.hide();
    std::optional<PictureNode> chosen = ChoosePicture(old.path, PictureFilterEntryFor(old.kind), true);
    dialog.show();
    if (chosen && RelinkPicture(objects, index, std::move(*chosen), ThePageSettings().mapping)) {
        FillList(dialog);
        MarkModified();
    }
    SelectRows(dialog, rows);
    FocusList(dialog);
}

// Hands over to the Scale Picture dialog, with this one hidden but still open, so its snapshot
// survives and a later Cancel can undo the scaling too.
void Scale(Dialog& dialog) {
    FocusView();
    dialog.hide();
    ContourToolState& tools = ContourTools();
    if (tools.mode != ContourTool::PictureReferencePoints) {
        tools.previousMode = ContourTool::ModifyPictures;
        tools.mode = ContourTool::PictureReferencePoints;
        if (CVorn3View* view = TheContourView()) view->SetCurrentCursor(ContourCursor::Cross);
    }
    OpenScalePictureDialog();
}

// Leaves the dialog: the tool dialog forgotten, the window gone.
void Dispose(Dialog& dialog) {
    // Another dialog may have become the active tool dialog meanwhile; its registration must not
    // be cleared.
    if (ActiveToolDialog() == &dialog) SetActiveToolDialog(nullptr);
    TheContourApplication().picturesDialog = nullptr;
    dialog.dispose();
}

// The edits are already in the sketch objects, so accepting them only drops the snapshot. The
// dialog is unregistered before the tool mode ends, so code run by EndToolMode no longer finds it
// through ModifyPicturesWindow.
void Confirm(Dialog& dialog, ModifyPicturesState& state) {
    state.snapshot.clear();
    Dispose(dialog);
    EndToolMode();
    ReleaseToolCapture();
    Repaint();
}

// Serves both the Cancel button and closing the window. The modified flag returns to its opening
// value: if it was already true then, it stays true, because those earlier changes are still
// unsaved.
void Cancel(Dialog& dialog, ModifyPicturesState& state) {
    TheSketchObjects().pictures = std::move(state.snapshot);
    // A moved-from vector is valid but its contents are unspecified; clearing makes it definitely
    // empty.
    state.snapshot.clear();
    TheResultsModel().contourModified = state.modified;
    Dispose(dialog);
    ClearReferencePoints();
    ContourTools().mode = ContourTool::None;
    if (CVorn3View* view = TheContourView()) view->SetCurrentCursor(ContourCursor::Arrow);
    Repaint();
}

long long Init(Dialog& dialog, ModifyPicturesState& state) {
    TheContourApplication().picturesDialog = &dialog;
    FillList(dialog);
    // These buttons need a suitable selection; RefreshButtons sets them again when the list
    // reports a selection change.
    for (int id : {IDC_PICTURE_LINK, IDC_PICTURE_DELETE, IDC_PICTURE_UP, IDC_PICTURE_DOWN, IDC_PICTURE_SCALE})
        dialog.button(id).setEnabled(false);
    // Must come before the first row selection below, which alters the pictures' selection state;
    // the snapshot keeps the state from before it.
    state.snapshot = TheSketchObjects().pictures;
    state.modified = TheResultsModel().contourModified;
    ClearReferencePoints();
    SelectObjectsLayerRow(dialog);
    return 1;
}

// Returns 1 for events it has dealt with and 0 for the rest. Only commands get past the first
// switch, so the second one can rely on the event's id.
long long ModifyPicturesProc(Dialog& dialog, const DialogEvent& event, ModifyPicturesState& state) {
    switch (event.message) {
        case DialogMessage::Init:
            return Init(dialog, state);
        case DialogMessage::Close:
            Cancel(dialog, state);
            return 1;
        case DialogMessage::Destroy:
            // Selection marks belong to the open dialog and would otherwise remain on the pictures
            // after it is gone. The objects layer's entry is left untouched.
            for (PictureNode& p : TheSketchObjects().pictures)
                if (p.kind != PictureKind::ObjectsLayer) p.selected = 0;
            // The arrow is set only when no tool is active, so the cursor of a tool that has taken
            // over is kept.
            if (CVorn3View* view = TheContourView())
                if (ContourToolMode() == ContourTool::None) view->SetCurrentCursor(ContourCursor::Arrow);
            return 0;
        case DialogMessage::Command:
            break;
        default:
            return 0;
    }
    switch (event.id) {
        // The row number travels in lParam, as sent by SelectObjectsLayerRow and
        // ContourSelectPictureInList.
        case ID_SELECT_PICTURE_ROW:
            SelectRows(dialog, {static_cast<int>(event.lParam)});
            return 1;
        case IDC_PICTURE_FILE_LIST:
            if (event.notify == Notify::SelectionChange) {
                RefreshButtons(dialog);
                SyncSelection(dialog);
            }
            return 1;
        case IDC_PICTURE_UP:
        case IDC_PICTURE_DOWN:
            Move(dialog, event.id == IDC_PICTURE_UP);
            return 1;
        case IDC_PICTURE_DELETE:
            Delete(dialog);
            return 1;
        case IDC_PICTURE_IMPORT:
            Import(dialog);
            return 1;
        case IDC_PICTURE_LINK:
            Link(dialog);
            return 1;
        case IDC_PICTURE_SCALE:
            Scale(dialog);
            return 1;
        case pellora::IDOK:
            Confirm(dialog, state);
            return 1;
        case pellora::IDCANCEL:
            Cancel(dialog, state);
            return 1;
        default:
            return 0;
    }
}

// The click of ImportPicture: the waiting picture's lower-left corner at the point, at its natural
// size; the dialog that started the import shows again.
int PlaceWaitingPicture(double x, double y) {
    SketchObjects& objects = TheSketchObjects();
    const int index = WaitingPictureIndex(objects);
    // Returns 0 with nothing marked as changed when no picture is waiting or the placement is
    // refused; 1 means the click was used.
    if (index < 0 || !PlacePicture(objects, static_cast<std::size_t>(index), x, y, ThePageSettings().mapping))
        return 0;
    MarkModified();
    if (GrowPageForPicture(objects.pictures[static_cast<std::size_t>(index)])) Repaint();
    Repaint();
    if (Dialog* dialog = ModifyPicturesWindow();
        dialog && ContourTools().previousMode == ContourTool::ModifyPictures) {
        FillList(*dialog);
        SelectRows(*dialog, {PictureRowOfIndex(objects, index)});
        dialog->show();
        // The view puts the arrow up as the placement ends; the tool's own cursor follows.
        QTimer::singleShot(0, [] {
            // The zero-delay timer fires once control is back in the event loop. By then the view
            // may be gone or the tool ended, so both are looked up again instead of being
            // captured.
            if (CVorn3View* view = TheContourView(); view && ContourToolMode() == ContourTool::ModifyPictures)
                view->SetCurrentCursor(ContourCursor::SelectObject);
        });
    }
    return 1;
}

}  // namespace

void InstallPictureChooser(PictureChooser chooser) {
    Chooser() = std::move(chooser);
}

pellora::Dialog* ModifyPicturesWindow() {
    return TheContourApplication().picturesDialog.data();
}

// The objects layer's row shifts as pictures are added, moved or deleted, so it is worked out anew
// on each call.
void SelectObjectsLayerRow(pellora::Dialog& dialog) {
    dialog.sendCommand(ID_SELECT_PICTURE_ROW, ObjectsLayerRow(TheSketchObjects()));
}

int ContourSelectPictureInList(double x, double y) {
    Dialog* dialog = ModifyPicturesWindow();
    if (!dialog) return 1;
    dialog->sendCommand(ID_SELECT_PICTURE_ROW, PictureRowAt(TheSketchObjects(), x, y));
    dialog->activateWindow();
    FocusList(*dialog);
    return 1;
}

pellora::DialogProc ContourModifyPicturesDialogProc() {
    return pellora::StatefulDialogProc<ModifyPicturesState>(ModifyPicturesState{}, ModifyPicturesProc);
}

void InstallModifyPicturesTool() {
    ContourToolHooks& hooks = TheContourToolHooks();
    hooks.selectPictureInList = ContourSelectPictureInList;
    hooks.placePictureClick = PlaceWaitingPicture;
    // Repaints only if a waiting picture was really removed.
    hooks.discardWaitingPicture = [] {
        if (DropWaitingPictures(TheSketchObjects())) Repaint();
    };
    hooks.refillPictureList = [] {
        if (Dialog* dialog = ModifyPicturesWindow()) {
            FillList(*dialog);
            SelectObjectsLayerRow(*dialog);
        }
    };
    // The click is recorded and the page repainted before the Scale Picture dialog is told, so the
    // dialog's handler finds the new point already stored.
    hooks.pictureReferencePointClick = [](double x, double y) {
        const int result = PictureReferencePointClick(x, y, ThePageSettings().mapping);
        Repaint();
        // The active tool dialog can be a different one, so its template id is checked before the
        // command is sent.
        if (Dialog* scale = ActiveToolDialog(); scale && scale->templateId() == IDD_SCALE_PICTURE)
            scale->sendCommand(ID_REFERENCE_POINT_PICKED);
        return result;
    };
    // Import Picture of the menu: the picture waits at the back for its placement click.
    TheContourCommandHooks().importPicture = [] {
        // Unlike the dialog's Import, this hook leaves the tool mode and the modified flag alone;
        // it only reports whether a picture now waits. PlaceWaitingPicture marks the change when
        // the picture is placed.
        std::optional<PictureNode> chosen = ChoosePicture(std::string(), 0, false);
        if (!chosen) return false;
        SketchObjects& objects = TheSketchObjects();
        objects.pictures.insert(objects.pictures.begin(), std::move(*chosen));
        return true;
    };
}
