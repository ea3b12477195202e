/*
 * Moves the dialog's controls through the picking of two reference points and then reads the
 * coordinates typed over them. A restart empties and locks the fields; each pick then calls
 * ShowPickedPicturePoints, which opens them once both points exist. The points themselves live in
 * the shared ThePictureReferencePoints, which a restart also clears.
 */
#include "drawing/ui/ScalePictureFields.h"

#include <string>

#include "drawing/PictureReferencePoints.h"
#include "framework/FieldValidation.h"
#include "framework/MessageBox.h"
#include "framework/ui/DialogFields.h"
#include "platform/qt/Dialog.h"

namespace {

constexpr int kEnterCoordinatesMessage = 2777;  // a field empty, or no number

void EnableFields(pellora::Dialog& dialog, const ScalePictureIds& ids, bool on) {
    for (int id : {ids.pointAX, ids.pointAY, ids.pointBX, ids.pointBY}) dialog.edit(id).setEnabled(on);
    dialog.button(ids.apply).setEnabled(on);
    dialog.button(ids.define).setEnabled(on);
}

// The format keeps five significant digits, so 1234.567 shows as 1234.6. A field the user leaves
// alone is therefore read back rounded.
void ShowPoint(pellora::Dialog& dialog, int xField, int yField, double x, double y) {
    SetDlgItemFloat(dialog, xField, "%1.5g", static_cast<float>(x));
    SetDlgItemFloat(dialog, yField, "%1.5g", static_cast<float>(y));
}

}  // namespace

void RestartPicturePointPicking(pellora::Dialog& dialog, const ScalePictureIds& ids) {
    for (int id : {ids.pointAX, ids.pointAY, ids.pointBX, ids.pointBY}) dialog.edit(id).setText("");
    EnableFields(dialog, ids, false);
    for (int id : ids.pointBLabels) dialog.control(id).setEnabled(false);
    for (int id : ids.pointALabels) dialog.control(id).setEnabled(true);
    ClearReferencePoints();
}

// Works from the number of points picked so far: none changes nothing, and with two the first is
// simply shown again.
void ShowPickedPicturePoints(pellora::Dialog& dialog, const ScalePictureIds& ids) {
    const PictureReferencePoints& p = ThePictureReferencePoints();
    if (p.count >= 1) {
        ShowPoint(dialog, ids.pointAX, ids.pointAY, p.ax, p.ay);
        for (int id : ids.pointBLabels) dialog.control(id).setEnabled(true);
    }
    if (p.count >= 2) {
        ShowPoint(dialog, ids.pointBX, ids.pointBY, p.bx, p.by);
        EnableFields(dialog, ids, true);
        // The picks were made on the page, so the dialog is brought forward before its field takes
        // the focus.
        dialog.activateWindow();
        dialog.edit(ids.pointAX).selectAll();
        dialog.edit(ids.pointAX).setFocus();
    }
}

bool ReadTypedPicturePoints(pellora::Dialog& dialog, const ScalePictureIds& ids, double& ax, double& ay,
                            double& bx, double& by) {
    for (int id : {ids.pointAX, ids.pointAY, ids.pointBX, ids.pointBY}) {
        const std::string text = dialog.edit(id).text();
        if (text.find_first_not_of(" \t") == std::string::npos ||
            !IsRealText(text.c_str(), ValueCheck::AnyValue)) {
            ShowStringMessage(dialog.windowId(), kEnterCoordinatesMessage);
            dialog.edit(id).setFocus();
            return false;
        }
    }
    // Reached only when all four fields have passed, so after a refusal the caller's values are
    // untouched.
    ax = GetDlgItemFloat(dialog, ids.pointAX), ay = GetDlgItemFloat(dialog, ids.pointAY);
    bx = GetDlgItemFloat(dialog, ids.pointBX), by = GetDlgItemFloat(dialog, ids.pointBY);
    return true;
}
