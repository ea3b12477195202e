#include "editor/ui/PictureCommands.h"

#include <QApplication>
#include <QTimer>

#include <optional>
#include <string>
#include <utility>

#include "drawing/PageSettings.h"
#include "drawing/PictureListEdit.h"
#include "drawing/PictureReferencePoints.h"
#include "drawing/Pictures.h"
#include "drawing/ui/PictureFileDialog.h"
#include "editor/InteractionMode.h"
#include "editor/PictureTools.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineTables.h"
#include "framework/IdleProcessing.h"
#include "model/ModelStore.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

// What the dialogs use of each other and of the file chooser.
std::optional<PictureNode> ChooseDefinePicture(const std::string& start, int filter, bool link);

namespace {

using M = InteractionMode;

// Import Picture of the menu: the chosen picture waits at the back for its placing click.
void ImportPicture() {
    std::optional<PictureNode> chosen = ChooseDefinePicture(std::string(), 0, false);
    if (!chosen) return;
    AddWaitingPicture(std::move(*chosen));
    ViewMouseState& mouse = ViewMouse();
    if (CurrentInteractionMode() != M::PlacePicture) {
        mouse.pictureReturnMode = CurrentInteractionMode();
        ViewInteraction().currentMode = M::PlacePicture;
        SetCurrentViewCursor(kCrossViewCursor);
    }
    SetModelModified();
    RepaintDefineView();
}

// Modify Pictures: chosen again while its dialog is open (also while it hides for Import or Scale),
// the tool ends as its Cancel does.
void ModifyPictures() {
    if (pellora::Dialog* open = ModifyPicturesWindow()) {
        open->sendCommand(pellora::IDCANCEL);
        CancelViewTool();
        return;
    }
    if (CurrentInteractionMode() == M::ModifyPictures) {
        CancelViewTool();
        return;
    }
    EnterInteractionMode(M::ModifyPictures);
    const pellora::DialogProc* procedure = DefineDialogProcedure(IDD_MODIFY_PICTURES);
    if (!procedure) return;
    DefineApplication& app = TheDefineApplication();
    app.toolDialog = pellora::Dialog::CreateModeless(IDD_MODIFY_PICTURES, app.view, *procedure);
}

// The placing click: the dialog that started the import shows again with the new picture's row.
int PlaceClick(double x, double y) {
    const int index = PlaceWaitingPicture(x, y);
    if (index < 0) return 0;
    RepaintDefineView();
    pellora::Dialog* dialog = ModifyPicturesWindow();
    if (dialog && ViewMouse().pictureReturnMode == M::ModifyPictures) {
        dialog->sendCommand(ID_SELECT_PICTURE_ROW, PictureRowOfIndex(TheSketchObjects(), index));
        dialog->show();
        // The view puts the arrow up as the placement ends; the tool's own cursor follows.
        QTimer::singleShot(0, [] {
            if (CurrentInteractionMode() == M::ModifyPictures) SetCurrentViewCursor(kSelectObjectViewCursor);
        });
    }
    return 1;
}

// The selecting click of Modify Pictures: the row of the picture under the point, else the objects
// layer's; an undo point follows.
int SelectClick(double x, double y) {
    pellora::Dialog* dialog = ModifyPicturesWindow();
    if (!dialog) return 1;
    dialog->sendCommand(ID_SELECT_PICTURE_ROW, PictureRowAt(TheSketchObjects(), x, y));
    dialog->activateWindow();
    dialog->list(IDC_PICTURE_FILE_LIST).setFocus();
    return 1;
}

int ReferencePointClick(double x, double y) {
    const int result = PictureReferencePointClick(x, y, ThePageSettings().mapping);
    RepaintDefineView();
    if (pellora::Dialog* scale = TheDefineApplication().toolDialog;
        scale && scale->templateId() == IDD_SCALE_PICTURE)
        scale->sendCommand(ID_REFERENCE_POINT_PICKED);
    return result;
}

}  // namespace

std::optional<PictureNode> ChooseDefinePicture(const std::string& start, int filter, bool link) {
    DefineApplication& app = TheDefineApplication();
    if (app.pictureChooser) return app.pictureChooser(start, filter, link);
    return ChoosePictureFile(app.view, QString::fromStdString(start), filter, link,
                             DxfFitPageOf(ThePageSettings().page));
}

pellora::Dialog* ModifyPicturesWindow() {
    return TheDefineApplication().picturesDialog.data();
}

bool RunPictureCommand(int id) {
    switch (id) {
        case ID_FILE_IMPORT_PICTURE:
            ImportPicture();
            return true;
        case ID_MODIFY_PICTURES:
            ModifyPictures();
            return true;
        default:
            return false;
    }
}

void InstallPictureTools() {
    ViewTool place;
    place.press = [](double x, double y, bool) { return PlaceClick(x, y); };
    place.cancel = [] {
        if (DropWaitingPictures(TheSketchObjects())) RepaintDefineView();
        if (pellora::Dialog* dialog = ModifyPicturesWindow()) {
            dialog->sendCommand(ID_SELECT_PICTURE_ROW, ObjectsLayerRow(TheSketchObjects()));
            dialog->show();
        }
    };
    SetViewTool(M::PlacePicture, place);
    ViewTool reference;
    reference.press = [](double x, double y, bool) { return ReferencePointClick(x, y); };
    reference.stage = [] { return ThePictureReferencePoints().count; };
    SetViewTool(M::PictureReferencePoints, reference);
    ViewTool select;
    select.press = [](double x, double y, bool) { return SelectClick(x, y); };
    SetViewTool(M::ModifyPictures, select);
}
