/*
 * Handles the events of a dialog that edits a sketch line style in place. The style is fetched
 * through the spec for every event and changed directly, so each choice counts at once and
 * cancelling undoes nothing. Init must run first, as it fills the thickness list whose positions
 * Command turns into thickness values.
 */
#include "drawing/ui/SketchLinePropertiesDialog.h"

#include <algorithm>

#include "drawing/SketchTools.h"
#include "framework/ui/Help.h"

namespace {

constexpr const char* kThicknessNames[] = {"Thin", "Thick"};

void Init(const SketchLinePropertiesSpec& spec, pellora::Dialog& dialog, SketchLineStyle& style) {
    if (spec.place) spec.place(dialog);
    dialog.check(spec.arrowEnd1).setChecked(style.arrowEnd1 != 0);
    dialog.check(spec.arrowEnd2).setChecked(style.arrowEnd2 != 0);
    pellora::ComboHandle thickness = dialog.combo(spec.thickness);
    for (const char* name : kThicknessNames) thickness.append(name);
    // Thickness runs from 1 to 2 and list positions from 0 to 1. A stored 0 becomes 1 and selects
    // Thin, a stored 5 becomes 2 and selects Thick; the corrected value stays in the style.
    style.thickness = std::clamp(style.thickness, 1, 2);
    thickness.setCurrentIndex(style.thickness - 1);
}

long long Command(const SketchLinePropertiesSpec& spec, pellora::Dialog& dialog,
                  const pellora::DialogEvent& event, SketchLineStyle& style) {
    if (event.id == spec.arrowEnd1) {
        style.arrowEnd1 = dialog.check(spec.arrowEnd1).isChecked() ? 1 : 0;
    } else if (event.id == spec.arrowEnd2) {
        style.arrowEnd2 = dialog.check(spec.arrowEnd2).isChecked() ? 1 : 0;
    } else if (event.id == spec.thickness) {
        if (event.notify == pellora::Notify::SelectionChange)
            style.thickness = dialog.combo(spec.thickness).currentIndex() + 1;
    } else if (event.id == pellora::IDCANCEL) {
        spec.dispose(dialog);
    } else {
        return 0;
    }
    return 1;
}

}  // namespace

long long SketchLinePropertiesEvent(const SketchLinePropertiesSpec& spec, pellora::Dialog& dialog,
                                    const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    // Called before the message is looked at, so the spec must be able to supply a style even for
    // events that are not handled.
    SketchLineStyle& style = spec.style();
    switch (event.message) {
        case DialogMessage::Init:
            Init(spec, dialog, style);
            return 1;
        case DialogMessage::Command:
            return Command(spec, dialog, event, style);
        case DialogMessage::Close:
            spec.dispose(dialog);
            return 1;
        case DialogMessage::Help:
            // Without a topic the request is returned as unhandled.
            if (spec.helpTopic == 0) return 0;
            ShowHelpForId(spec.helpTopic);
            return 1;
        default:
            return 0;
    }
}
