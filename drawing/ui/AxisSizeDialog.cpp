/*
 * Runs the axis size dialog from its events, on working copies of both axes held in the caller's
 * state. Init fills the copies from the page settings, and leaving an edit updates the copy it
 * belongs to along with the maximum shown. The page settings change only on OK, once the fields of
 * both axes have passed their checks. The same state object must therefore be passed for every
 * event of one dialog.
 */
#include "drawing/ui/AxisSizeDialog.h"

#include <QApplication>

#include "drawing/PageSettings.h"
#include "framework/ui/Help.h"
#include "framework/ui/WindowPlacement.h"

namespace {

using pellora::Dialog;
using pellora::Notify;

void Accept(const AxisSizeDialogSpec& spec, Dialog& dialog, AxisSizeDialogState& s) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Both axes are checked before either is read, so an error in y leaves the copies and the page
    // settings without half of a change.
    const bool valid = AxisSizeFieldsValid(dialog, spec.x, spec.messages) &&
                       AxisSizeFieldsValid(dialog, spec.y, spec.messages);
    if (valid) {
        ReadAxisSize(dialog, spec.x, s.x);
        ReadAxisSize(dialog, spec.y, s.y);
        // The increment itself is not stored. Init derives it again from the range and the count.
        AxesDisplay& axes = ThePageSettings().axes;
        axes.xMinimum = s.x.minimum;
        axes.xMaximum = s.x.maximum;
        axes.incrementCountX = s.x.count;
        axes.yMinimum = s.y.minimum;
        axes.yMaximum = s.y.maximum;
        axes.incrementCountY = s.y.count;
        // Called once the new axes are in the page settings and while the dialog is still open. It
        // is called without a test, so each spec has to supply it, whereas the view function may
        // be left empty.
        spec.stored();
    }
    // Override cursors stack in Qt, so this must run on the refused path as well, or the wait
    // cursor would stay.
    QApplication::restoreOverrideCursor();
    if (valid) dialog.end(1);
}

void Init(const AxisSizeDialogSpec& spec, Dialog& dialog, AxisSizeDialogState& s) {
    CenterWindowOnView(&dialog, spec.view ? spec.view() : nullptr);
    const AxesDisplay& axes = ThePageSettings().axes;
    s.x = AxisSizeCopyOf(axes.xMinimum, axes.xMaximum, axes.incrementCountX);
    s.y = AxisSizeCopyOf(axes.yMinimum, axes.yMaximum, axes.incrementCountY);
    ShowAxisSize(dialog, spec.x, s.x);
    ShowAxisSize(dialog, spec.y, s.y);
    dialog.control(spec.x.minimum).setFocus();
    // With the text selected, the first key typed replaces the old minimum.
    dialog.edit(spec.x.minimum).selectAll();
}

}  // namespace

long long AxisSizeDialogEvent(const AxisSizeDialogSpec& spec, Dialog& dialog,
                              const pellora::DialogEvent& event, AxisSizeDialogState& state) {
    using pellora::DialogMessage;
    switch (event.message) {
        case DialogMessage::Init:
            Init(spec, dialog, state);
            return 1;
        case DialogMessage::Command: {
            const bool onX = IsAxisSizeEdit(spec.x, event.id), onY = IsAxisSizeEdit(spec.y, event.id);
            if (event.id == pellora::IDOK) {
                Accept(spec, dialog, state);
            } else if (event.id == pellora::IDCANCEL) {
                dialog.end(0);
            } else if ((onX || onY) && event.notify == Notify::SetFocus) {
                dialog.edit(event.id).selectAll();
            } else if ((onX || onY) && event.notify == Notify::KillFocus) {
                // Only the working copy changes here, so Cancel can drop it without undoing
                // anything in the page settings.
                TakeAxisSizeField(dialog, onX ? spec.x : spec.y, onX ? state.x : state.y, event.id);
            }
            // Every command counts as handled, including those that matched no branch.
            return 1;
        }
        case DialogMessage::Help:
            ShowHelpForId(spec.helpTopic);
            return 1;
        default:
            return 0;
    }
}
