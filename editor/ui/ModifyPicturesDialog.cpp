// The Modify Pictures tool's modeless dialog of the definition program: the pictures of the page listed
// from the front to the back with the objects layer (the model drawing) among them. Up and Down move the
// selected block one place nearer the front or the back, Delete removes pictures, Import adds a picture
// that the next click on the page places, Link puts another file in a picture's place keeping its
// lower-left corner, and Scale stretches a picture between two reference points (Scale Picture). OK
// keeps every change as one undo step; Cancel puts the pictures and the modified flag back as they were
// when the dialog opened.

#include <QApplication>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/PageSettings.h"
#include "drawing/PictureListEdit.h"
#include "drawing/PictureReferencePoints.h"
#include "drawing/Pictures.h"
#include "drawing/ui/PictureFileDialog.h"
#include "drawing/ui/PictureListControls.h"
#include "editor/InteractionMode.h"
#include "editor/PictureTools.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/PictureCommands.h"
#include "framework/ui/Help.h"
#include "framework/ui/WindowPlacement.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

std::optional<PictureNode> ChooseDefinePicture(const std::string& start, int filter, bool link);

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::Notify;
using M = InteractionMode;

// What Cancel puts back: the picture list with its images, and the model's modified flag.
struct ModifyPicturesState {
    std::vector<PictureNode> snapshot;
    bool modified = false;
};

const PictureListIds kListIds{IDC_PICTURE_FILE_LIST, IDC_PICTURE_UP,   IDC_PICTURE_DOWN,
                              IDC_PICTURE_DELETE,    IDC_PICTURE_LINK, IDC_PICTURE_SCALE};

std::vector<int> SelectedRows(Dialog& dialog) {
    return SelectedPictureRows(dialog, kListIds);
}

void FillList(Dialog& dialog) {
    FillPictureList(dialog, kListIds);
}

void SyncSelection(Dialog& dialog) {
    SyncPictureListSelection(dialog, kListIds, RepaintDefineView);
}

void RefreshButtons(Dialog& dialog) {
    RefreshPictureButtons(dialog, kListIds);
}

void SelectRows(Dialog& dialog, const std::vector<int>& rows) {
    SelectPictureRows(dialog, kListIds, rows, RepaintDefineView);
}

void SelectObjectsLayerRow(Dialog& dialog) {
    dialog.sendCommand(ID_SELECT_PICTURE_ROW, ObjectsLayerRow(TheSketchObjects()));
}

void FocusList(Dialog& dialog) {
    dialog.list(IDC_PICTURE_FILE_LIST).setFocus();
}

void FocusView() {
    if (QWidget* view = TheDefineApplication().view) view->setFocus();
}

void Move(Dialog& dialog, bool up) {
    const std::vector<int> rows = SelectedRows(dialog);
    const std::vector<int> moved =
        up ? MovePictureRowsUp(TheSketchObjects(), rows) : MovePictureRowsDown(TheSketchObjects(), rows);
    if (moved == rows) return;
    FillList(dialog);
    SelectRows(dialog, moved);
    SetModelModified();
}

void Delete(Dialog& dialog) {
    if (DeletePictureRows(TheSketchObjects(), SelectedRows(dialog)).empty()) {
        FocusList(dialog);
        return;
    }
    FillList(dialog);
    SetModelModified();
    SelectObjectsLayerRow(dialog);
    FocusList(dialog);
}

// Import: the dialog hides until the chosen picture is placed by a click (or the placing is cancelled).
void Import(Dialog& dialog) {
    FocusView();
    dialog.hide();
    SelectObjectsLayerRow(dialog);
    std::optional<PictureNode> chosen = ChooseDefinePicture(std::string(), 0, false);
    if (!chosen) {
        dialog.show();
        FocusList(dialog);
        return;
    }
    AddWaitingPicture(std::move(*chosen));
    FillList(dialog);
    SelectRows(dialog, {static_cast<int>(TheSketchObjects().pictures.size()) - 1});
    if (CurrentInteractionMode() != M::PlacePicture) {
        ViewMouse().pictureReturnMode = CurrentInteractionMode();
        ViewInteraction().currentMode = M::PlacePicture;
        SetCurrentViewCursor(kCrossViewCursor);
    }
    SetModelModified();
    RepaintDefineView();
}

void Link(Dialog& dialog) {
    const std::vector<int> rows = SelectedRows(dialog);
    SketchObjects& objects = TheSketchObjects();
    if (rows.size() != 1 || !ListSelectionIsOwnPictures(objects, rows)) return;
    const int index = PictureIndexOfRow(objects, rows.front());
    const PictureNode& old = objects.pictures[static_cast<std::size_t>(index)];
    FocusView();
    dialog.hide();
    std::optional<PictureNode> chosen = ChooseDefinePicture(old.path, PictureFilterEntryFor(old.kind), true);
    dialog.show();
    if (chosen && RelinkPicture(objects, index, std::move(*chosen), ThePageSettings().mapping)) {
        FillList(dialog);
        SetModelModified();
        RepaintDefineView();
    }
    SelectRows(dialog, rows);
    FocusList(dialog);
}

void Scale(Dialog& dialog) {
    FocusView();
    dialog.hide();
    if (CurrentInteractionMode() == M::PictureReferencePoints) return;
    ViewMouse().pictureReturnMode = CurrentInteractionMode();
    ViewInteraction().currentMode = M::PictureReferencePoints;
    OpenScalePictureDialog();
}

void Dispose(Dialog& dialog) {
    DefineApplication& app = TheDefineApplication();
    if (app.toolDialog == &dialog) app.toolDialog = nullptr;
    app.picturesDialog = nullptr;
    dialog.dispose();
}

void Confirm(Dialog& dialog, ModifyPicturesState& state) {
    state.snapshot.clear();
    Dispose(dialog);
    ClearReferencePoints();
    ViewInteraction().currentMode = M::Idle;
    SetCurrentViewCursor(kArrowViewCursor);
    ReleaseMouseAndRestoreMode();
    RepaintDefineView();
    TheUndoRedo().Commit(0);
}

void Cancel(Dialog& dialog, ModifyPicturesState& state) {
    TheSketchObjects().pictures = std::move(state.snapshot);
    state.snapshot.clear();
    Model().modified = state.modified;
    // A Scale Picture dialog still open goes with it.
    DefineApplication& app = TheDefineApplication();
    if (app.toolDialog && app.toolDialog != &dialog) {
        pellora::Dialog* scale = app.toolDialog;
        app.toolDialog = nullptr;
        scale->dispose();
    }
    Dispose(dialog);
    ClearReferencePoints();
    ViewInteraction().currentMode = M::Idle;
    SetCurrentViewCursor(kArrowViewCursor);
    RepaintDefineView();
}

long long Init(Dialog& dialog, ModifyPicturesState& state) {
    PlaceWindowAtViewTopRight(&dialog);
    TheDefineApplication().picturesDialog = &dialog;
    FillList(dialog);
    for (int id : {IDC_PICTURE_LINK, IDC_PICTURE_DELETE, IDC_PICTURE_UP, IDC_PICTURE_DOWN, IDC_PICTURE_SCALE})
        dialog.button(id).setEnabled(false);
    state.snapshot = TheSketchObjects().pictures;
    state.modified = Model().modified != 0;
    ClearReferencePoints();
    SelectObjectsLayerRow(dialog);
    return 1;
}

long long ModifyPicturesProc(Dialog& dialog, const DialogEvent& event, ModifyPicturesState& state) {
    switch (event.message) {
        case DialogMessage::Init:
            return Init(dialog, state);
        case DialogMessage::Close:
            Cancel(dialog, state);
            return 1;
        case DialogMessage::Destroy:
            for (PictureNode& p : TheSketchObjects().pictures)
                if (p.kind != PictureKind::ObjectsLayer) p.selected = 0;
            return 0;
        case DialogMessage::Help:
            ShowHelpForId(IDD_MODIFY_PICTURES);
            return 1;
        case DialogMessage::Command:
            break;
        default:
            return 0;
    }
    switch (event.id) {
        case ID_SELECT_PICTURE_ROW:
            // A picture dropped or placed meanwhile: the rows follow the list first.
            if (dialog.list(IDC_PICTURE_FILE_LIST).count() !=
                static_cast<int>(TheSketchObjects().pictures.size()))
                FillList(dialog);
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

}  // namespace

pellora::DialogProc DefineModifyPicturesDialogProc() {
    return pellora::StatefulDialogProc<ModifyPicturesState>(ModifyPicturesState{}, ModifyPicturesProc);
}
