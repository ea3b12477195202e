#include "results/ui/AxesDialogs.h"

#include <QApplication>
#include <QString>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "drawing/Axes.h"
#include "drawing/AxesSketch.h"
#include "drawing/PageSettings.h"
#include "framework/FieldValidation.h"
#include "framework/TextBuffers.h"
#include "framework/ui/DialogFields.h"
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

constexpr std::size_t kTitleLength = 79;
constexpr int kSketchAxesHelpTopic = 2015, kSetAxesHelpTopic = 2016;

constexpr int kRealMessage = 1066, kPositiveRealMessage = 1067, kPositiveIntegerMessage = 1070;

// One axis of the Axis Size dialog: its fields and the dialog's working copy.
struct AxisFields {
    int minimum, maximum, increment, count;
};
constexpr AxisFields kAxisX{IDC_AXIS_X_MINIMUM, IDC_AXIS_X_MAXIMUM, IDC_AXIS_X_INCREMENT, IDC_AXIS_X_COUNT};
constexpr AxisFields kAxisY{IDC_AXIS_Y_MINIMUM, IDC_AXIS_Y_MAXIMUM, IDC_AXIS_Y_INCREMENT, IDC_AXIS_Y_COUNT};

struct AxisCopy {
    double minimum = 0.0, maximum = 0.0, increment = 0.0;
    int count = 0;
};
struct AxisSizeState {
    AxisCopy x, y;
};

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void MarkModified() {
    TheResultsModel().contourModified = true;
}

// ---- Axes ----

struct AxesState {
    int helpTopic = kSetAxesHelpTopic;
    long long command = 0;
};

// At most 79 characters (never part of one), without trailing blanks and tabs.
std::string Title(Dialog& dialog, int id) {
    std::string title =
        QString::fromStdString(dialog.control(id).text()).left(static_cast<int>(kTitleLength)).toStdString();
    TrimRight(title);
    return title;
}

void InitAxes(Dialog& dialog, AxesState& s, long long command) {
    CenterWindowOnView(&dialog, TheContourView());
    s.command = command;
    s.helpTopic = command == kSketchAxesCommand ? kSketchAxesHelpTopic : kSetAxesHelpTopic;
    const AxesDisplay& axes = ThePageSettings().axes;
    dialog.check(IDC_AXIS_LEFT).setChecked(axes.left != 0);
    dialog.check(IDC_AXIS_RIGHT).setChecked(axes.right != 0);
    dialog.check(IDC_AXIS_TOP).setChecked(axes.top != 0);
    dialog.check(IDC_AXIS_BOTTOM).setChecked(axes.bottom != 0);
    dialog.check(IDC_AXIS_NUMBERS).setChecked(axes.numbers != 0);
    dialog.control(IDC_AXIS_TITLE_X).setText(axes.titleX);
    dialog.control(IDC_AXIS_TITLE_Y).setText(axes.titleY);
}

void AcceptAxes(Dialog& dialog, const AxesState& s) {
    AxesDisplay& axes = ThePageSettings().axes;
    axes.owner = ObjectOwner::Define;
    axes.defined = 1;
    axes.left = dialog.check(IDC_AXIS_LEFT).isChecked() ? 1 : 0;
    axes.right = dialog.check(IDC_AXIS_RIGHT).isChecked() ? 1 : 0;
    axes.top = dialog.check(IDC_AXIS_TOP).isChecked() ? 1 : 0;
    axes.bottom = dialog.check(IDC_AXIS_BOTTOM).isChecked() ? 1 : 0;
    axes.numbers = dialog.check(IDC_AXIS_NUMBERS).isChecked() ? 1 : 0;
    axes.titleX = Title(dialog, IDC_AXIS_TITLE_X);
    axes.titleY = Title(dialog, IDC_AXIS_TITLE_Y);
    // The settings file must keep the change even when the range or the box is not given next.
    MarkModified();
    if (s.command == kSketchAxesCommand) TheAxesSketch() = AxesSketchState{};
    dialog.end(1);
}

// ---- Axis Size ----

AxisCopy CopyOf(double minimum, double maximum, int count) {
    AxisCopy c;
    c.minimum = minimum;
    c.maximum = maximum;
    c.count = count;
    c.increment = count != 0 ? (maximum - minimum) / count : 0.0;
    return c;
}

void ShowMaximum(Dialog& dialog, const AxisFields& f, AxisCopy& c) {
    LinearValue(c.minimum, c.maximum, c.increment, c.count);
    dialog.control(f.maximum).setText(Format("%1.5g", c.maximum));
}

void ShowAxis(Dialog& dialog, const AxisFields& f, const AxisCopy& c) {
    dialog.control(f.minimum).setText(Format("%1.5g", c.minimum));
    dialog.control(f.maximum).setText(Format("%1.5g", c.maximum));
    dialog.control(f.increment).setText(Format("%1.5g", c.increment));
    dialog.control(f.count).setText(std::to_string(c.count));
}

// The leading whole number of a count field; 0 or less (or none) becomes 1.
int CountOf(Dialog& dialog, int id) {
    const long long value = std::strtoll(dialog.control(id).text().c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, 1, INT_MAX));
}

// A field that lost the focus: its value into the copy, shown again, and the maximum after it.
void TakeField(Dialog& dialog, const AxisFields& f, AxisCopy& c, int id) {
    if (id == f.minimum || id == f.increment) {
        double& value = id == f.minimum ? c.minimum : c.increment;
        value = GetDlgItemFloat(dialog, id);
        dialog.control(id).setText(Format("%1.5g", value));
    } else {
        c.count = CountOf(dialog, id);
        dialog.control(id).setText(std::to_string(c.count));
    }
    ShowMaximum(dialog, f, c);
}

bool AxisFieldsValid(Dialog& dialog, const AxisFields& f) {
    return ValidateDlgField(dialog, f.minimum, IsRealText, ValueCheck::AnyValue, kRealMessage) &&
           ValidateDlgField(dialog, f.increment, IsRealText, ValueCheck::Positive, kPositiveRealMessage) &&
           ValidateDlgField(dialog, f.count, IsIntegerText, ValueCheck::Positive, kPositiveIntegerMessage);
}

// The axis from its fields, with its maximum shown.
void StoreAxis(Dialog& dialog, const AxisFields& f, AxisCopy& c) {
    c.minimum = GetDlgItemFloat(dialog, f.minimum);
    c.increment = GetDlgItemFloat(dialog, f.increment);
    c.count = CountOf(dialog, f.count);
    ShowMaximum(dialog, f, c);
}

void AcceptAxisSize(Dialog& dialog, AxisSizeState& s) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool valid = AxisFieldsValid(dialog, kAxisX) && AxisFieldsValid(dialog, kAxisY);
    if (valid) {
        StoreAxis(dialog, kAxisX, s.x);
        StoreAxis(dialog, kAxisY, s.y);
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

bool IsAxisEdit(int id) {
    for (const AxisFields& f : {kAxisX, kAxisY})
        if (id == f.minimum || id == f.increment || id == f.count) return true;
    return false;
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
            state.x = CopyOf(axes.xMinimum, axes.xMaximum, axes.incrementCountX);
            state.y = CopyOf(axes.yMinimum, axes.yMaximum, axes.incrementCountY);
            ShowAxis(dialog, kAxisX, state.x);
            ShowAxis(dialog, kAxisY, state.y);
            dialog.control(kAxisX.minimum).setFocus();
            dialog.edit(kAxisX.minimum).selectAll();
            return 1;
        }
        case DialogMessage::Command:
            if (event.id == pellora::IDOK) {
                AcceptAxisSize(dialog, state);
            } else if (event.id == pellora::IDCANCEL) {
                dialog.end(0);
            } else if (IsAxisEdit(event.id) && event.notify == Notify::SetFocus) {
                dialog.edit(event.id).selectAll();
            } else if (IsAxisEdit(event.id) && event.notify == Notify::KillFocus) {
                const bool onX = event.id <= kAxisX.count;
                TakeField(dialog, onX ? kAxisX : kAxisY, onX ? state.x : state.y, event.id);
            }
            return 1;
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
