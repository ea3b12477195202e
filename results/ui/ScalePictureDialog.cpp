#include "results/ui/ScalePictureDialog.h"

#include "drawing/PictureReferencePoints.h"
#include "framework/MessageBox.h"
#include "framework/ui/DialogFields.h"
#include "platform/qt/Dialog.h"
#include "results/ContourToolMode.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"
#include "results/ui/ModifyPicturesDialog.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::Notify;

constexpr int kDataValueMessage = 1066;
constexpr int kCoordinateFields[4] = {kPointAxEdit, kPointAyEdit, kPointBxEdit, kPointByEdit};

void Repaint() {
    if (CVorn3View* view = TheContourView()) view->InvalidatePage();
}

void SetCursor(ContourCursor cursor) {
    if (CVorn3View* view = TheContourView()) view->SetCurrentCursor(cursor);
}

void ShowPoints(Dialog& dialog) {
    const PictureReferencePoints& p = ThePictureReferencePoints();
    const double values[4] = {p.ax, p.ay, p.bx, p.by};
    for (int k = 0; k < 4; ++k) SetDlgItemFloat(dialog, kCoordinateFields[k], "%g", static_cast<float>(values[k]));
    dialog.button(kApplyScaleButton).setEnabled(p.count == 2);
}

// The one picture selected in Modify Pictures, or nullptr.
PictureNode* SelectedPicture() {
    for (PictureNode& p : TheSketchObjects().pictures)
        if (p.selected == 2 && p.kind != PictureKind::ObjectsLayer && p.owner == ObjectOwner::Define) return &p;
    return nullptr;
}

void Define() {
    ClearReferencePoints();
    ContourTools().mode = ContourTool::PictureReferencePoints;
    SetCursor(ContourCursor::Cross);
    if (CVorn3View* view = TheContourView()) view->setFocus();
    Repaint();
}

void Apply(Dialog& dialog) {
    for (int id : kCoordinateFields)
        if (!ValidateDlgField(dialog, id, IsRealText, ValueCheck::AnyValue, kDataValueMessage)) return;
    PictureNode* picture = SelectedPicture();
    PictureReferencePoints& points = ThePictureReferencePoints();
    if (!picture || points.count < 2) return;
    const double ax = GetDlgItemFloat(dialog, kPointAxEdit), ay = GetDlgItemFloat(dialog, kPointAyEdit);
    const double bx = GetDlgItemFloat(dialog, kPointBxEdit), by = GetDlgItemFloat(dialog, kPointByEdit);
    if (!ScalePictureToPoints(*picture, points, ax, ay, bx, by)) {
        ShowStringMessage(dialog.windowId(), kReferencePointsLevelMessage);
        return;
    }
    // The marks stay on the picture's points, now where they were typed.
    points.ax = ax, points.ay = ay, points.bx = bx, points.by = by;
    TheResultsModel().contourModified = true;
    Repaint();
}

// Back to Modify Pictures, whose dialog shows again; or, when the tool was ended, Modify Pictures
// leaves as its Cancel does.
void Leave(Dialog& dialog, bool backToPictures) {
    if (ActiveToolDialog() == &dialog) SetActiveToolDialog(nullptr);
    dialog.dispose();
    ClearReferencePoints();
    Repaint();
    Dialog* pictures = ModifyPicturesWindow();
    if (!pictures) return;
    if (!backToPictures) {
        pictures->sendCommand(pellora::IDCANCEL);
        return;
    }
    ContourTools().mode = ContourTool::ModifyPictures;
    SetCursor(ContourCursor::SelectObject);
    SetActiveToolDialog(pictures);
    pictures->show();
}

long long ScalePictureProc(Dialog& dialog, const DialogEvent& event) {
    switch (event.message) {
        case DialogMessage::Init:
            ShowPoints(dialog);
            return 1;
        case DialogMessage::Close:
            Leave(dialog, true);
            return 1;
        case DialogMessage::Command:
            break;
        default:
            return 0;
    }
    switch (event.id) {
        case kReferencePointsPickedCommand:
            ShowPoints(dialog);
            dialog.edit(kPointAxEdit).setFocus();
            return 1;
        case kDefinePointsButton:
            Define();
            ShowPoints(dialog);
            return 1;
        case kApplyScaleButton:
            Apply(dialog);
            return 1;
        case pellora::IDCANCEL:
            // The Close button returns to Modify Pictures; a cancel sent as the tool ends does not.
            Leave(dialog, event.notify == Notify::Clicked);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

void RegisterScalePictureDialog() {
    DialogProcTable()[kScalePictureDialog] = ScalePictureProc;
}

void OpenScalePictureDialog() {
    ClearReferencePoints();
    Repaint();
    SetActiveToolDialog(Dialog::CreateModeless(kScalePictureDialog, TheContourView(), ScalePictureProc, 0));
}
