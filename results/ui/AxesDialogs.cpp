#include "results/ui/AxesDialogs.h"

#include <QApplication>

#include "drawing/Axes.h"
#include "drawing/AxesSketch.h"
#include "drawing/PageSettings.h"
#include "drawing/ui/AxesDialogFields.h"
#include "framework/ui/Help.h"
#include "framework/ui/WindowPlacement.h"
#include "results/ContourCommandIds.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::Notify;

constexpr int kSketchAxesHelpTopic = 2015, kSetAxesHelpTopic = 2016;
constexpr AxisSizeMessages kMessages{1066, 1067, 1070};
constexpr AxesDialogIds kAxesIds{IDC_AXIS_LEFT,    IDC_AXIS_RIGHT,   IDC_AXIS_TOP,    IDC_AXIS_BOTTOM,
                                 IDC_AXIS_NUMBERS, IDC_AXIS_TITLE_X, IDC_AXIS_TITLE_Y};
constexpr AxisSizeIds kAxisX{IDC_AXIS_X_MINIMUM, IDC_AXIS_X_MAXIMUM, IDC_AXIS_X_INCREMENT, IDC_AXIS_X_COUNT};
constexpr AxisSizeIds kAxisY{IDC_AXIS_Y_MINIMUM, IDC_AXIS_Y_MAXIMUM, IDC_AXIS_Y_INCREMENT, IDC_AXIS_Y_COUNT};

struct AxisSizeState {
    AxisSizeCopy x, y;
};

void MarkModified() {
    TheResultsModel().contourModified = true;
}

// ---- Axes ----

struct AxesState {
    int helpTopic = kSetAxesHelpTopic;
    long long command = 0;
};

void InitAxes(Dialog& dialog, AxesState& s, long long command) {
    CenterWindowOnView(&dialog, TheContourView());
    s.command = command;
    s.helpTopic = command == kSketchAxesCommand ? kSketchAxesHelpTopic : kSetAxesHelpTopic;
    ShowAxesChoices(dialog, kAxesIds, ThePageSettings().axes);
}

void AcceptAxes(Dialog& dialog, const AxesState& s) {
    TakeAxesChoices(dialog, kAxesIds, ThePageSettings().axes);
    // The settings file must keep the change even when the range or the box is not given next.
    MarkModified();
    if (s.command == kSketchAxesCommand) TheAxesSketch() = AxesSketchState{};
    dialog.end(1);
}

// ---- Axis Size ----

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
        MarkModified();
        RebuildAxes();
        if (CVorn3View* view = TheContourView()) view->InvalidatePage();
    }
    QApplication::restoreOverrideCursor();
    if (valid) dialog.end(1);
}

long long AxesDialog(Dialog& dialog, const DialogEvent& event, AxesState& state) {
    switch (event.message) {
        case DialogMessage::Init:
            InitAxes(dialog, state, event.wParam);
            return 1;
        case DialogMessage::Command:
            if (event.id == pellora::IDOK)
                AcceptAxes(dialog, state);
            else if (event.id == pellora::IDCANCEL)
                dialog.end(0);
            return 1;
        case DialogMessage::Help:
            ShowHelpForId(state.helpTopic);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

pellora::DialogProc ContourAxesDialogProc() {
    return pellora::StatefulDialogProc<AxesState>(AxesState{}, AxesDialog);
}

namespace {

long long AxisSizeDialog(Dialog& dialog, const DialogEvent& event, AxisSizeState& state) {
    switch (event.message) {
        case DialogMessage::Init: {
            CenterWindowOnView(&dialog, TheContourView());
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

pellora::DialogProc ContourAxisSizeDialogProc() {
    return pellora::StatefulDialogProc<AxisSizeState>(AxisSizeState{}, AxisSizeDialog);
}

void InstallAxesDialogs() {
    TheContourToolHooks().sketchAxesClick = [](double x, double y) {
        const AxesSketchResult result = SketchAxesClick(ThePageSettings().axes, x, y);
        if (result == kAxesBoxSet) MarkModified();
        return static_cast<int>(result);
    };
}
