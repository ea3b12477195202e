// The "Axes" and "Axis Size" dialogs of the definition program.

#include <QApplication>

#include "drawing/Axes.h"
#include "drawing/PageSettings.h"
#include "drawing/ui/AxesDialogFields.h"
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
            state.helpTopic = event.wParam == ID_SKETCH_AXES ? kSketchAxesHelpTopic : kSetAxesHelpTopic;
            ShowAxesChoices(dialog, kAxesIds, ThePageSettings().axes);
            return 1;
        case DialogMessage::Command:
            if (event.id == pellora::IDOK) {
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

struct AxisSizeState {
    AxisSizeCopy x, y;
};

void AcceptAxisSize(Dialog& dialog, AxisSizeState& s) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool valid = AxisSizeFieldsValid(dialog, kAxisX, kMessages) && AxisSizeFieldsValid(dialog, kAxisY, kMessages);
    if (valid) {
        ReadAxisSize(dialog, kAxisX, s.x);
        ReadAxisSize(dialog, kAxisY, s.y);
        AxesDisplay& axes = ThePageSettings().axes;
        axes.xMinimum = s.x.minimum;
        axes.xMaximum = s.x.maximum;
        axes.incrementCountX = s.x.count;
        axes.yMinimum = s.y.minimum;
        axes.yMaximum = s.y.maximum;
        axes.incrementCountY = s.y.count;
        SetModelModified();
        RebuildAxes();
        TheUndoRedo().Commit(0);
        RepaintDefineView();
    }
    QApplication::restoreOverrideCursor();
    if (valid) dialog.end(1);
}

long long AxisSizeDialog(Dialog& dialog, const DialogEvent& event, AxisSizeState& state) {
    switch (event.message) {
        case DialogMessage::Init: {
            CenterWindowOnView(&dialog, TheDefineApplication().view);
            const AxesDisplay& axes = ThePageSettings().axes;
            state.x = AxisSizeCopyOf(axes.xMinimum, axes.xMaximum, axes.incrementCountX);
            state.y = AxisSizeCopyOf(axes.yMinimum, axes.yMaximum, axes.incrementCountY);
            ShowAxisSize(dialog, kAxisX, state.x);
            ShowAxisSize(dialog, kAxisY, state.y);
            dialog.control(kAxisX.minimum).setFocus();
            dialog.edit(kAxisX.minimum).selectAll();
            return 1;
        }
        case DialogMessage::Command: {
            const bool onX = IsAxisSizeEdit(kAxisX, event.id), onY = IsAxisSizeEdit(kAxisY, event.id);
            if (event.id == pellora::IDOK) {
                AcceptAxisSize(dialog, state);
            } else if (event.id == pellora::IDCANCEL) {
                dialog.end(0);
            } else if ((onX || onY) && event.notify == Notify::SetFocus) {
                dialog.edit(event.id).selectAll();
            } else if ((onX || onY) && event.notify == Notify::KillFocus) {
                TakeAxisSizeField(dialog, onX ? kAxisX : kAxisY, onX ? state.x : state.y, event.id);
            }
            return 1;
        }
        case DialogMessage::Help:
            ShowHelpForId(IDD_AXIS_SIZE);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

pellora::DialogProc DefineAxesDialogProc() {
    return pellora::StatefulDialogProc<AxesState>(AxesState{}, AxesDialog);
}

pellora::DialogProc DefineAxisSizeDialogProc() {
    return pellora::StatefulDialogProc<AxisSizeState>(AxisSizeState{}, AxisSizeDialog);
}
