/*
 * Fits the shared axes dialogs and the axes sketch of the drawing code to the results page: they
 * edit its page settings, and accepted changes mark the contour settings as modified. The command
 * that opens the Axes dialog arrives as its creation parameter and decides the help topic and
 * whether a new sketch begins. InstallAxesDialogs has to run before the Sketch Axes tool can pass
 * its clicks on.
 */
#include "results/ui/AxesDialogs.h"

#include "drawing/Axes.h"
#include "drawing/AxesSketch.h"
#include "drawing/PageSettings.h"
#include "drawing/ui/AxesDialogFields.h"
#include "drawing/ui/AxisSizeDialog.h"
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

void MarkModified() {
    TheResultsModel().contourModified = true;
}

// ---- Axes ----

struct AxesState {
    int helpTopic = kSetAxesHelpTopic;
    // Kept from Init, since AcceptAxes needs it when OK arrives in a later event.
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
    // Sketching starts from an empty state, so points left by an unfinished sketch do not count.
    // Set Axes leaves the sketch state as it is.
    if (s.command == kSketchAxesCommand) TheAxesSketch() = AxesSketchState{};
    // Result 1 lets the opening command go on: Set Axes to the axis sizes, Sketch Axes to the
    // drawing of the box.
    dialog.end(1);
}

long long AxesDialog(Dialog& dialog, const DialogEvent& event, AxesState& state) {
    switch (event.message) {
        case DialogMessage::Init:
            // For Init, wParam carries the creation parameter.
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

// The functions look the view up when they are called, because this constant is initialised at
// program start, before there is a view.
const AxisSizeDialogSpec kAxisSizeSpec{kAxisX,
                                       kAxisY,
                                       kMessages,
                                       IDD_AXIS_SIZE,
                                       [] { return static_cast<QWidget*>(TheContourView()); },
                                       [] {
                                           MarkModified();
                                           // The axes are rebuilt before the page is invalidated,
                                           // so the repaint finds the new ones.
                                           RebuildAxes();
                                           if (CVorn3View* view = TheContourView()) view->InvalidatePage();
                                       }};

long long AxisSizeDialog(Dialog& dialog, const DialogEvent& event, AxisSizeDialogState& state) {
    return AxisSizeDialogEvent(kAxisSizeSpec, dialog, event, state);
}

}  // namespace

pellora::DialogProc ContourAxisSizeDialogProc() {
    return pellora::StatefulDialogProc<AxisSizeDialogState>(AxisSizeDialogState{}, AxisSizeDialog);
}

void InstallAxesDialogs() {
    TheContourToolHooks().sketchAxesClick = [](double x, double y) {
        const AxesSketchResult result = SketchAxesClick(ThePageSettings().axes, x, y);
        // Only the click that completes the box changes the axes to be saved; the other results
        // leave the modified flag alone.
        if (result == kAxesBoxSet) MarkModified();
        return static_cast<int>(result);
    };
}
