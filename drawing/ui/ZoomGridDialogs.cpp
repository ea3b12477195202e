/*
 * Runs the Zoom and Grid dialogs on the settings shared through ThePageSettings(). Init fills the
 * controls from the settings, and commands keep dependent controls in step as the user edits. The
 * text of the fields is the working copy: OK validates it, reads it back and stores it. A refused
 * value leaves the dialog open, and otherwise the dialog ends with 1 for OK or 0 for Cancel.
 */
#include "drawing/ui/ZoomGridDialogs.h"

#include "drawing/PageMapping.h"
#include "drawing/ZoomGridRules.h"
#include "drawing/ui/PageView.h"
#include "drawing/ui/PageZoom.h"
#include "framework/MessageBox.h"
#include "framework/ui/DialogFields.h"
#include "framework/ui/Help.h"
#include "framework/ui/WindowPlacement.h"

namespace {

// With `preset` -1, the answer for a percentage without a button, no index matches and all the
// buttons are cleared.
void CheckPreset(const ZoomDialogSpec& spec, pellora::Dialog& dialog, int preset) {
    for (int k = 0; k < kZoomPresetCount; ++k) dialog.check(spec.presetButtons[k]).setChecked(k == preset);
}

// Gives the index into kZoomPresetPercents, or -1 for another control.
int PresetOfButton(const ZoomDialogSpec& spec, int id) {
    for (int k = 0; k < kZoomPresetCount; ++k)
        if (spec.presetButtons[k] == id) return k;
    return -1;
}

// An unset function and one that returns null both come out as null, so callers test just the
// pointer.
PageView* ViewOf(const std::function<PageView*()>& view) {
    return view ? view() : nullptr;
}

// False means a message was shown and nothing was stored. The field holds a percentage and the
// mapping a factor, so 150 becomes 1.5 before it is compared with `largestZoom`.
bool ZoomOk(const ZoomDialogSpec& spec, pellora::Dialog& dialog) {
    if (!ValidateDlgField(dialog, spec.percentEdit, IsRealText, ValueCheck::Positive,
                          spec.positiveNumberMessage))
        return false;
    PageMapping& m = ThePageSettings().mapping;
    const float zoom = static_cast<float>(GetDlgItemFloat(dialog, spec.percentEdit) * 0.01);
    if (zoom > m.largestZoom) {
        // The limit is a factor as well and is turned back into percent for the message.
        ShowStringMessageWithText(dialog.windowId(), spec.largestZoomMessage,
                                  FormatZoomPercent(m.largestZoom * 100.0).c_str());
        return false;
    }
    if (PageView* view = ViewOf(spec.view)) {
        SetZoomKeepingCentre(*view, zoom);
    } else {
        // With no view there is no centre to hold, so just the shared mapping is updated.
        m.zoom = zoom;
        UpdatePageMapping();
    }
    return true;
}

// Both spacing fields and the spacing on paper from x.
void ShowSpacing(const GridDialogSpec& spec, pellora::Dialog& dialog, double x) {
    // Y is derived from x by the drawing scale, which keeps the grid square on paper even when the
    // two axes are scaled differently.
    const double y = GridSpacingYOfX(ThePageSettings().scale, x);
    dialog.control(spec.spacingX).setText(FormatGridSpacing(static_cast<float>(x)));
    dialog.control(spec.spacingY).setText(FormatGridSpacing(y));
    // GridSpacingOnPaper converts its arguments in place, hence the separate copies.
    double paperX = x, paperY = y;
    GridSpacingOnPaper(ThePageSettings(), paperX, paperY);
    dialog.control(spec.paperX).setText(FormatGridSpacing(paperX));
    dialog.control(spec.paperY).setText(FormatGridSpacing(paperY));
}

// Both fields must hold positive numbers, but the stored spacing comes from X alone. A Y typed by
// the user counts through X, which the KillFocus branch of GridDialogEvent recalculates.
bool GridOk(const GridDialogSpec& spec, pellora::Dialog& dialog) {
    for (int field : {spec.spacingX, spec.spacingY})
        if (!ValidateDlgField(dialog, field, IsRealText, ValueCheck::Positive, spec.positiveNumberMessage))
            return false;
    GridSettings& grid = ThePageSettings().grid;
    grid.spacingX = static_cast<float>(GetDlgItemFloat(dialog, spec.spacingX));
    // Computed from the stored float, not from the Y field, so the stored pair agrees with the
    // scale without the rounding of the displayed text.
    grid.spacingY = static_cast<float>(GridSpacingYOfX(ThePageSettings().scale, grid.spacingX));
    grid.display = dialog.check(spec.displayCheck).isChecked() ? 1 : 0;
    grid.snap = dialog.check(spec.snapCheck).isChecked() ? 1 : 0;
    if (PageView* view = ViewOf(spec.view)) view->InvalidatePage();
    // Called last, so the listener finds the complete new grid in the settings.
    if (spec.changed) spec.changed();
    return true;
}

}  // namespace

void SetZoomKeepingCentre(PageView& view, float zoom) {
    // Read before the zoom changes, since afterwards the middle of the view would stand for
    // another model point.
    double cx = 0, cy = 0;
    GetViewCentre(view, cx, cy);
    PageMapping& m = ThePageSettings().mapping;
    const float before = m.zoom;
    // UpdatePageMapping takes no argument and works from the shared settings, so the new zoom has
    // to be in place before the call and the old one kept for a refusal.
    m.zoom = zoom;
    // A zoom the mapping refuses (not a positive number) keeps the view as it was.
    if (UpdatePageMapping() != 1) {
        m.zoom = before;
        return;
    }
    CentreViewOn(view, cx, cy);
    view.InvalidatePage();
}

long long ZoomDialogEvent(const ZoomDialogSpec& spec, pellora::Dialog& dialog,
                          const pellora::DialogEvent& event) {
    switch (event.message) {
        case pellora::DialogMessage::Init: {
            CenterWindowOnView(&dialog, ViewOf(spec.view));
            // A stored factor of 1.5 shows as 150 and checks the third button; a zoom that matches
            // no preset leaves the buttons unchecked.
            const double percent = ThePageSettings().mapping.zoom * 100.0;
            CheckPreset(spec, dialog, ZoomPresetOfPercent(percent));
            dialog.control(spec.percentEdit).setText(FormatZoomPercent(percent));
            dialog.control(spec.percentEdit).setFocus();
            dialog.edit(spec.percentEdit).selectAll();
            return 0;
        }
        case pellora::DialogMessage::Command:
            if (const int preset = PresetOfButton(spec, event.id);
                preset >= 0 && event.notify == pellora::Notify::Clicked) {
                CheckPreset(spec, dialog, preset);
                dialog.control(spec.percentEdit).setText(FormatZoomPercent(kZoomPresetPercents[preset]));
            } else if (event.id == spec.percentEdit && event.notify == pellora::Notify::KillFocus) {
                // Leaving the field rewrites it with the rounded value and then matches the
                // buttons, so typing 100 checks the second button just as clicking it would.
                const double percent = RoundZoomPercent(GetDlgItemFloat(dialog, spec.percentEdit));
                dialog.control(spec.percentEdit).setText(FormatZoomPercent(percent));
                CheckPreset(spec, dialog, ZoomPresetOfPercent(percent));
            } else if (event.id == pellora::IDOK) {
                // The dialog ends only after a successful store, so the user can correct a refused
                // value in place.
                if (ZoomOk(spec, dialog)) dialog.end(1);
            } else if (event.id == pellora::IDCANCEL) {
                dialog.end(0);
            }
            return 1;
        case pellora::DialogMessage::Help:
            ShowHelpForId(spec.helpTopic);
            return 1;
        default:
            return 0;
    }
}

// Each spacing field drives the other when it loses the focus. Both ways lead through ShowSpacing,
// which takes x and rewrites the four spacing texts from it.
long long GridDialogEvent(const GridDialogSpec& spec, pellora::Dialog& dialog,
                          const pellora::DialogEvent& event) {
    switch (event.message) {
        case pellora::DialogMessage::Init: {
            CenterWindowOnView(&dialog, ViewOf(spec.view));
            const PageSettings& page = ThePageSettings();
            dialog.check(spec.snapCheck).setChecked(page.grid.snap != 0);
            dialog.check(spec.displayCheck).setChecked(page.grid.display != 0);
            // The label functions are optional; without one the label keeps its text.
            if (spec.unitName) dialog.control(spec.unitLabel).setText(spec.unitName(page.scale.unit));
            if (spec.paperLabelText)
                dialog.control(spec.paperLabel).setText(spec.paperLabelText(page.page.unit));
            // The stored Y is not read; it is derived again from X.
            ShowSpacing(spec, dialog, page.grid.spacingX);
            return 0;
        }
        case pellora::DialogMessage::Command:
            if ((event.id == spec.spacingX || event.id == spec.spacingY) &&
                event.notify == pellora::Notify::SetFocus) {
                dialog.edit(event.id).selectAll();
            } else if (event.id == spec.spacingX && event.notify == pellora::Notify::KillFocus) {
                ShowSpacing(spec, dialog, GetDlgItemFloat(dialog, spec.spacingX));
            } else if (event.id == spec.spacingY && event.notify == pellora::Notify::KillFocus) {
                // The typed Y is first turned into its X, and ShowSpacing then derives Y anew, so
                // the field may come back slightly reformatted.
                ShowSpacing(spec, dialog,
                            GridSpacingXOfY(ThePageSettings().scale, GetDlgItemFloat(dialog, spec.spacingY)));
            } else if (event.id == spec.displayCheck && event.notify == pellora::Notify::Clicked) {
                // Snapping needs a visible grid: hiding the grid switches snapping off, and the
                // next branch shows the grid when snapping is switched on. The opposite clicks
                // leave the other box alone.
                if (!dialog.check(spec.displayCheck).isChecked())
                    dialog.check(spec.snapCheck).setChecked(false);
            } else if (event.id == spec.snapCheck && event.notify == pellora::Notify::Clicked) {
                if (dialog.check(spec.snapCheck).isChecked())
                    dialog.check(spec.displayCheck).setChecked(true);
            } else if (event.id == pellora::IDOK) {
                if (GridOk(spec, dialog)) dialog.end(1);
            } else if (event.id == pellora::IDCANCEL) {
                dialog.end(0);
            }
            return 1;
        case pellora::DialogMessage::Help:
            ShowHelpForId(spec.helpTopic);
            return 1;
        default:
            return 0;
    }
}
