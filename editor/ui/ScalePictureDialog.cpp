// The Scale Picture dialog of the definition program: the user picks the reference points A and B on
// the page, then types where they are to lie; Apply moves and stretches the picture selected in Modify
// Pictures accordingly, in model units. Close returns to Modify Pictures.

#include <string>

#include "drawing/PictureReferencePoints.h"
#include "editor/InteractionMode.h"
#include "editor/PictureTools.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineTables.h"
#include "editor/ui/PictureCommands.h"
#include "framework/FieldValidation.h"
#include "framework/MessageBox.h"
#include "framework/ui/DialogFields.h"
#include "framework/ui/Help.h"
#include "framework/ui/WindowPlacement.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::Notify;
using M = InteractionMode;

constexpr int kEnterCoordinatesMessage = 2777;  // a field empty, or no number
constexpr int kNoSizeMessage = 2778;            // A and B typed on one row or column
constexpr int kCoordinateFields[4] = {IDC_POINT_A_X, IDC_POINT_A_Y, IDC_POINT_B_X, IDC_POINT_B_Y};
constexpr int kPointBLabels[3] = {IDC_POINT_B_GROUP, IDC_POINT_B_X_LABEL, IDC_POINT_B_Y_LABEL};
constexpr int kPointALabels[3] = {IDC_POINT_A_GROUP, IDC_POINT_A_X_LABEL, IDC_POINT_A_Y_LABEL};

void EnableFields(Dialog& dialog, bool on) {
    for (int id : kCoordinateFields) dialog.edit(id).setEnabled(on);
    dialog.button(IDC_SCALE_APPLY).setEnabled(on);
    dialog.button(IDC_DEFINE_POINTS).setEnabled(on);
}

void ShowPoint(Dialog& dialog, int xField, int yField, double x, double y) {
    SetDlgItemFloat(dialog, xField, "%1.5g", static_cast<float>(x));
    SetDlgItemFloat(dialog, yField, "%1.5g", static_cast<float>(y));
}

// A point was picked: A's coordinates and B's labels after the first, everything after the second.
void PointPicked(Dialog& dialog) {
    const PictureReferencePoints& p = ThePictureReferencePoints();
    if (p.count >= 1) {
        ShowPoint(dialog, IDC_POINT_A_X, IDC_POINT_A_Y, p.ax, p.ay);
        for (int id : kPointBLabels) dialog.control(id).setEnabled(true);
    }
    if (p.count >= 2) {
        ShowPoint(dialog, IDC_POINT_B_X, IDC_POINT_B_Y, p.bx, p.by);
        EnableFields(dialog, true);
        dialog.activateWindow();
        dialog.edit(IDC_POINT_A_X).selectAll();
        dialog.edit(IDC_POINT_A_X).setFocus();
    }
}

// The picking starts again: the fields empty and locked until A and B are given.
void Define(Dialog& dialog) {
    for (int id : kCoordinateFields) dialog.edit(id).setText("");
    EnableFields(dialog, false);
    for (int id : kPointBLabels) dialog.control(id).setEnabled(false);
    for (int id : kPointALabels) dialog.control(id).setEnabled(true);
    ClearReferencePoints();
    RepaintDefineView();
    ViewInteraction().currentMode = M::PictureReferencePoints;
    SetCurrentViewCursor(kCrossViewCursor);
    if (QWidget* view = TheDefineApplication().view) view->setFocus();
}

void Apply(Dialog& dialog) {
    for (int id : kCoordinateFields) {
        const std::string text = dialog.edit(id).text();
        if (text.find_first_not_of(" \t") == std::string::npos ||
            !IsRealText(text.c_str(), ValueCheck::AnyValue)) {
            ShowStringMessage(dialog.windowId(), kEnterCoordinatesMessage);
            dialog.edit(id).setFocus();
            return;
        }
    }
    const double ax = GetDlgItemFloat(dialog, IDC_POINT_A_X), ay = GetDlgItemFloat(dialog, IDC_POINT_A_Y);
    const double bx = GetDlgItemFloat(dialog, IDC_POINT_B_X), by = GetDlgItemFloat(dialog, IDC_POINT_B_Y);
    switch (ApplyPictureScale(ax, ay, bx, by)) {
        case PictureScaleResult::NoSize:
            ShowStringMessage(dialog.windowId(), kNoSizeMessage);
            return;
        case PictureScaleResult::NoPicture:
            return;
        case PictureScaleResult::Scaled:
            RepaintDefineView();
            return;
    }
}

// Back to Modify Pictures, whose dialog shows again in its mode.
void Close(Dialog& dialog) {
    if (QWidget* view = TheDefineApplication().view) view->setFocus();
    DefineApplication& app = TheDefineApplication();
    if (app.toolDialog == &dialog) app.toolDialog = nullptr;
    dialog.dispose();
    ClearReferencePoints();
    ViewInteraction().currentMode = M::ModifyPictures;
    RepaintDefineView();
    SetCurrentViewCursor(kSelectObjectViewCursor);
    if (Dialog* pictures = ModifyPicturesWindow()) {
        app.toolDialog = pictures;
        pictures->show();
        pictures->list(IDC_PICTURE_FILE_LIST).setFocus();
    }
}

long long ScalePictureProc(Dialog& dialog, const DialogEvent& event) {
    switch (event.message) {
        case DialogMessage::Init:
            PlaceWindowAtViewTopRight(&dialog);
            Define(dialog);
            return 1;
        case DialogMessage::Close:
            Close(dialog);
            return 1;
        case DialogMessage::Help:
            ShowHelpForId(IDD_MODIFY_PICTURES);
            return 1;
        case DialogMessage::Command:
            break;
        default:
            return 0;
    }
    switch (event.id) {
        case ID_REFERENCE_POINT_PICKED:
            PointPicked(dialog);
            return 1;
        case IDC_DEFINE_POINTS:
            Define(dialog);
            return 1;
        case IDC_SCALE_APPLY:
            Apply(dialog);
            return 1;
        case pellora::IDCANCEL:
            Close(dialog);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

long long DefineScalePictureDialogProc(Dialog& dialog, const DialogEvent& event) {
    return ScalePictureProc(dialog, event);
}

void OpenScalePictureDialog() {
    const pellora::DialogProc* procedure = DefineDialogProcedure(IDD_SCALE_PICTURE);
    if (!procedure) return;
    DefineApplication& app = TheDefineApplication();
    app.toolDialog = Dialog::CreateModeless(IDD_SCALE_PICTURE, app.view, *procedure);
}
