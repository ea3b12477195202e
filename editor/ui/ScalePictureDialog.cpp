// The Scale Picture dialog of the definition program: the user picks the reference points A and B on
// the page, then types where they are to lie; Apply moves and stretches the picture selected in Modify
// Pictures accordingly, in model units. Close returns to Modify Pictures.

#include "drawing/PictureReferencePoints.h"
#include "drawing/ui/ScalePictureFields.h"
#include "editor/InteractionMode.h"
#include "editor/PictureTools.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineTables.h"
#include "editor/ui/PictureCommands.h"
#include "framework/MessageBox.h"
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

constexpr ScalePictureIds kIds{IDC_POINT_A_X,
                               IDC_POINT_A_Y,
                               IDC_POINT_B_X,
                               IDC_POINT_B_Y,
                               {IDC_POINT_A_GROUP, IDC_POINT_A_X_LABEL, IDC_POINT_A_Y_LABEL},
                               {IDC_POINT_B_GROUP, IDC_POINT_B_X_LABEL, IDC_POINT_B_Y_LABEL},
                               IDC_SCALE_APPLY,
                               IDC_DEFINE_POINTS};

// The picking starts again: the fields empty and locked until A and B are given.
void Define(Dialog& dialog) {
    // Runs when the dialog opens and again from the Define Points button, so picking can be
    // restarted at any time. The repaint follows the restart so that the page is drawn from the
    // reset state.
    RestartPicturePointPicking(dialog, kIds);
    RepaintDefineView();
    ViewInteraction().currentMode = M::PictureReferencePoints;
    SetCurrentViewCursor(kCrossViewCursor);
    // The next step is a pick on the page, so focus goes from the dialog to the view, if there is
    // one.
    if (QWidget* view = TheDefineApplication().view) view->setFocus();
}

// Nothing happens when the typed points cannot be read. A missing size is reported, while a
// missing picture is passed over silently. After a successful scaling the dialog stays open, so
// other values can be applied.
void Apply(Dialog& dialog) {
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    if (!ReadTypedPicturePoints(dialog, kIds, ax, ay, bx, by)) return;
    switch (ApplyPictureScale(ax, ay, bx, by)) {
        case PictureScaleResult::NoSize:
            ShowStringMessage(dialog.windowId(), kScalePictureNoSizeMessage);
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
    // Cleared only if it still points to this dialog, so another tool dialog that has taken the
    // place is not lost. This comes before dispose, so the application does not keep a pointer to
    // a disposed dialog.
    if (app.toolDialog == &dialog) app.toolDialog = nullptr;
    dialog.dispose();
    // The points are cleared and the mode is set back before the repaint, so the page is drawn
    // without the picking state.
    ClearReferencePoints();
    ViewInteraction().currentMode = M::ModifyPictures;
    RepaintDefineView();
    SetCurrentViewCursor(kSelectObjectViewCursor);
    if (Dialog* pictures = ModifyPicturesWindow()) {
        // Modify Pictures becomes the tool dialog again, taking back the place that
        // OpenScalePictureDialog gave to this one.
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
            // Help opens under the Modify Pictures id, not under one belonging to this dialog.
            ShowHelpForId(IDD_MODIFY_PICTURES);
            return 1;
        case DialogMessage::Command:
            // Only commands go on to the second switch, which looks at the control id.
            break;
        default:
            return 0;
    }
    switch (event.id) {
        // A pick reaches the dialog as a command, just like its buttons, and the fields are then
        // filled from the picked points.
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
    // The procedure is looked up by template id. Without one, the function returns before touching
    // toolDialog, so the current tool dialog stays in place.
    const pellora::DialogProc* procedure = DefineDialogProcedure(IDD_SCALE_PICTURE);
    if (!procedure) return;
    DefineApplication& app = TheDefineApplication();
    app.toolDialog = Dialog::CreateModeless(IDD_SCALE_PICTURE, app.view, *procedure);
}
