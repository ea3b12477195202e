#include "results/ui/ScalePictureDialog.h"

#include "drawing/PictureReferencePoints.h"
#include "framework/MessageBox.h"
#include "framework/ui/DialogFields.h"
#include "platform/qt/Dialog.h"
#include "presentation/DrawingExtents.h"
#include "resources/contour/ContourIds.h"
#include "results/ContourToolMode.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourApplication.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::Notify;

constexpr int kEnterCoordinatesMessage = 2777;  // a field empty, or no number
constexpr int kNoSizeMessage = 2778;            // A and B typed on one row or column
constexpr int kCoordinateFields[4] = {IDC_POINT_A_X, IDC_POINT_A_Y, IDC_POINT_B_X, IDC_POINT_B_Y};
constexpr int kPointBLabels[3] = {IDC_POINT_B_GROUP, IDC_POINT_B_X_LABEL, IDC_POINT_B_Y_LABEL};
constexpr int kPointALabels[3] = {IDC_POINT_A_GROUP, IDC_POINT_A_X_LABEL, IDC_POINT_A_Y_LABEL};

void Repaint() {
    if (CVorn3View* view = TheContourView()) view->InvalidatePage();
}

void SetCursor(ContourCursor cursor) {
    if (CVorn3View* view = TheContourView()) view->SetCurrentCursor(cursor);
}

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
    Repaint();
    ContourTools().mode = ContourTool::PictureReferencePoints;
    SetCursor(ContourCursor::Cross);
    if (CVorn3View* view = TheContourView()) view->setFocus();
}

// The one picture selected in Modify Pictures, or nullptr.
PictureNode* SelectedPicture() {
    for (PictureNode& p : TheSketchObjects().pictures)
        if (p.selected == 2 && p.kind != PictureKind::ObjectsLayer && p.owner == ObjectOwner::Define)
            return &p;
    return nullptr;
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
    PictureNode* picture = SelectedPicture();
    PictureReferencePoints& points = ThePictureReferencePoints();
    if (!picture || points.count < 2) return;
    if (!ScalePictureToPoints(*picture, points, ax, ay, bx, by)) {
        ShowStringMessage(dialog.windowId(), kNoSizeMessage);
        return;
    }
    // The marks stay on the picture's points, now where they were typed.
    points.ax = ax, points.ay = ay, points.bx = bx, points.by = by;
    if (GrowPageForPicture(*picture)) Repaint();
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
    Dialog* pictures = TheContourApplication().picturesDialog;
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

}  // namespace

long long ContourScalePictureDialogProc(Dialog& dialog, const DialogEvent& event) {
    switch (event.message) {
        case DialogMessage::Init:
            Define(dialog);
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
            // The Close button returns to Modify Pictures; a cancel sent as the tool ends does not.
            Leave(dialog, event.notify == Notify::Clicked);
            return 1;
        default:
            return 0;
    }
}

void OpenScalePictureDialog() {
    SetActiveToolDialog(
        Dialog::CreateModeless(IDD_SCALE_PICTURE, TheContourView(), ContourScalePictureDialogProc, 0));
}
