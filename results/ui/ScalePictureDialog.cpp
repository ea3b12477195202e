/*
 * Runs the modeless dialog that scales a picture by two reference points. Opening it or choosing
 * Define switches the view to point picking; a command reports the picked points, and Apply moves
 * the selected picture to the typed coordinates. The dialog shares the tool mode, the active tool
 * dialog and the reference points with the view, so leaving has to restore or clear them. The
 * Modify Pictures dialog still exists meanwhile and is either shown again or cancelled.
 */
#include "results/ui/ScalePictureDialog.h"

#include "drawing/PictureReferencePoints.h"
#include "drawing/ui/ScalePictureFields.h"
#include "framework/MessageBox.h"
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

// The ids are matched by position, so their order must stay that of the fields of ScalePictureIds.
constexpr ScalePictureIds kIds{IDC_POINT_A_X,
                               IDC_POINT_A_Y,
                               IDC_POINT_B_X,
                               IDC_POINT_B_Y,
                               {IDC_POINT_A_GROUP, IDC_POINT_A_X_LABEL, IDC_POINT_A_Y_LABEL},
                               {IDC_POINT_B_GROUP, IDC_POINT_B_X_LABEL, IDC_POINT_B_Y_LABEL},
                               IDC_SCALE_APPLY,
                               IDC_DEFINE_POINTS};

void Repaint() {
    if (CVorn3View* view = TheContourView()) view->InvalidatePage();
}

void SetCursor(ContourCursor cursor) {
    if (CVorn3View* view = TheContourView()) view->SetCurrentCursor(cursor);
}

// The picking starts again: the fields empty and locked until A and B are given.
void Define(Dialog& dialog) {
    RestartPicturePointPicking(dialog, kIds);
    Repaint();
    // The mode is switched after the old points are reset, and the focus then goes to the view so
    // that keys reach the page instead of the dialog.
    ContourTools().mode = ContourTool::PictureReferencePoints;
    SetCursor(ContourCursor::Cross);
    if (CVorn3View* view = TheContourView()) view->setFocus();
}

// The one picture selected in Modify Pictures, or nullptr.
PictureNode* SelectedPicture() {
    // The first match is taken. Layers of objects and pictures with another owner are passed over
    // even when they are marked as selected.
    for (PictureNode& p : TheSketchObjects().pictures)
        if (p.selected == 2 && p.kind != PictureKind::ObjectsLayer && p.owner == ObjectOwner::Define)
            return &p;
    return nullptr;
}

// Stops without a message when no picture is selected or fewer than two points are picked; the
// typed fields are read before either is looked at.
void Apply(Dialog& dialog) {
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    if (!ReadTypedPicturePoints(dialog, kIds, ax, ay, bx, by)) return;
    PictureNode* picture = SelectedPicture();
    PictureReferencePoints& points = ThePictureReferencePoints();
    if (!picture || points.count < 2) return;
    // The points still hold the picked positions here, which the scaling needs as its starting
    // places. They are replaced after it succeeds, so a refused scaling leaves the marks where
    // they were.
    if (!ScalePictureToPoints(*picture, points, ax, ay, bx, by)) {
        ShowStringMessage(dialog.windowId(), kScalePictureNoSizeMessage);
        return;
    }
    // The marks stay on the picture's points, now where they were typed.
    points.ax = ax, points.ay = ay, points.bx = bx, points.by = by;
    if (GrowPageForPicture(*picture)) Repaint();
    // Set after the scaling has succeeded, so an Apply that was refused does not mark the problem
    // as changed.
    TheResultsModel().contourModified = true;
    Repaint();
}

// Back to Modify Pictures, whose dialog shows again; or, when the tool was ended, Modify Pictures
// leaves as its Cancel does.
void Leave(Dialog& dialog, bool backToPictures) {
    // Cleared before the dialog is disposed of, so that no pointer to it remains. The comparison
    // keeps the entry of another dialog that has taken its place.
    if (ActiveToolDialog() == &dialog) SetActiveToolDialog(nullptr);
    dialog.dispose();
    ClearReferencePoints();
    Repaint();
    // Fetched from the application, not from this dialog, which must not be used after its
    // disposal. Without a Modify Pictures dialog there is nothing to return to.
    Dialog* pictures = TheContourApplication().picturesDialog;
    if (!pictures) return;
    if (!backToPictures) {
        pictures->sendCommand(pellora::IDCANCEL);
        return;
    }
    // Mode, cursor and active dialog are put back before the dialog is shown, so it reappears with
    // its own tool in use.
    ContourTools().mode = ContourTool::ModifyPictures;
    SetCursor(ContourCursor::SelectObject);
    SetActiveToolDialog(pictures);
    pictures->show();
}

}  // namespace

// Closing the window counts as the Close button and returns to Modify Pictures. Events not handled
// here give 0.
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
        // Arrives as a command when the view has taken a point; the coordinates come from the
        // shared reference points, not from the event.
        case ID_REFERENCE_POINT_PICKED:
            ShowPickedPicturePoints(dialog, kIds);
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

// Registers the new dialog as the active tool dialog, the entry that Leave later compares with its
// own dialog.
void OpenScalePictureDialog() {
    SetActiveToolDialog(
        Dialog::CreateModeless(IDD_SCALE_PICTURE, TheContourView(), ContourScalePictureDialogProc, 0));
}
