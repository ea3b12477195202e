// The "Axes" and "Axis Size" dialogs of the definition program.

#include "drawing/Axes.h"
#include "drawing/PageSettings.h"
#include "drawing/ui/AxesDialogFields.h"
#include "drawing/ui/AxisSizeDialog.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "framework/ui/Help.h"
#include "framework/ui/WindowPlacement.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::Notify;

// Fits the shared axes dialogs to this program by supplying control ids, messages and the work to
// do after an edit. The Axes dialog moves its choices between the controls and the page settings,
// and its result of 1 or 0 tells the calling command whether to go on. The Axis Size dialog leaves
// its event handling to the shared code, which gets everything it needs from kAxisSizeSpec.
constexpr int kSketchAxesHelpTopic = 3029, kSetAxesHelpTopic = 3030;
constexpr AxisSizeMessages kMessages{1051, 1052, 1055};
constexpr AxesDialogIds kAxesIds{IDC_AXIS_LEFT,    IDC_AXIS_RIGHT,   IDC_AXIS_TOP,    IDC_AXIS_BOTTOM,
                                 IDC_AXIS_NUMBERS, IDC_AXIS_TITLE_X, IDC_AXIS_TITLE_Y};
constexpr AxisSizeIds kAxisX{IDC_AXIS_X_MINIMUM, IDC_AXIS_X_MAXIMUM, IDC_AXIS_X_INCREMENT, IDC_AXIS_X_COUNT};
constexpr AxisSizeIds kAxisY{IDC_AXIS_Y_MINIMUM, IDC_AXIS_Y_MAXIMUM, IDC_AXIS_Y_INCREMENT, IDC_AXIS_Y_COUNT};

// The Axes dialog opened for Sketch Axes shows that command's help.
struct AxesState {
    int helpTopic = kSetAxesHelpTopic;
};

long long AxesDialog(Dialog& dialog, const DialogEvent& event, AxesState& state) {
    switch (event.message) {
        case DialogMessage::Init:
            CenterWindowOnView(&dialog, TheDefineApplication().view);
            // wParam carries the command that opened the dialog: ID_SKETCH_AXES selects topic
            // 3029, any other value 3030. Setting it on every Init keeps an earlier opening's
            // topic from staying.
            state.helpTopic = event.wParam == ID_SKETCH_AXES ? kSketchAxesHelpTopic : kSetAxesHelpTopic;
            ShowAxesChoices(dialog, kAxesIds, ThePageSettings().axes);
            return 1;
        case DialogMessage::Command:
            if (event.id == pellora::IDOK) {
                // The choices go straight into the page settings, and no undo step is recorded
                // here; the commands that follow this dialog commit their own.
                TakeAxesChoices(dialog, kAxesIds, ThePageSettings().axes);
                dialog.end(1);
            } else if (event.id == pellora::IDCANCEL) {
                dialog.end(0);
            }
            return 1;
        case DialogMessage::Help:
            ShowHelpForId(state.helpTopic);
            return 1;
        default:
            return 0;
    }
}

// The view is looked up through a function at the time of use, because this constant is built at
// program start.
const AxisSizeDialogSpec kAxisSizeSpec{kAxisX,
                                       kAxisY,
                                       kMessages,
                                       IDD_AXIS_SIZE,
                                       [] { return static_cast<QWidget*>(TheDefineApplication().view); },
                                       [] {
                                           SetModelModified();
                                           // The axes are rebuilt before the commit and the
                                           // repaint, so both work with the new ranges.
                                           RebuildAxes();
                                           TheUndoRedo().Commit(0);
                                           RepaintDefineView();
                                       }};

long long AxisSizeDialog(Dialog& dialog, const DialogEvent& event, AxisSizeDialogState& state) {
    return AxisSizeDialogEvent(kAxisSizeSpec, dialog, event, state);
}

}  // namespace

pellora::DialogProc DefineAxesDialogProc() {
    return pellora::StatefulDialogProc<AxesState>(AxesState{}, AxesDialog);
}

pellora::DialogProc DefineAxisSizeDialogProc() {
    return pellora::StatefulDialogProc<AxisSizeDialogState>(AxisSizeDialogState{}, AxisSizeDialog);
}
