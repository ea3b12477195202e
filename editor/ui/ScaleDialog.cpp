// The Scale dialog: the unit system with its constants, the horizontal and vertical scales, and where
// the model lies on the page, shown as the model extents the page covers. With the scales locked an
// edited extent moves the model on the page; without, the extents set the scales. The page settings
// change only on OK; the axes are rebuilt when a scale changed.

#include <QApplication>
#include <QCursor>

#include <array>

#include "drawing/Axes.h"
#include "drawing/PageSettings.h"
#include "editor/PageScaleRules.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "framework/ui/DialogFields.h"
#include "framework/ui/WindowPlacement.h"
#include "model/ModelStore.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

// Used with the Positive check on the two scales, so a zero scale is refused; the message below
// goes with the NonNegative check on the three constants, where zero is allowed.
constexpr int kPositiveMessage = 1052;
constexpr int kNonNegativeMessage = 1053;
constexpr int kConstantDigits = 5;

// Indexed by unit system number: CheckedUnitSystem returns the position of the checked radio and
// Open looks the radio up by the stored number. A new unit system needs its radio at the matching
// position.
constexpr int kUnitRadios[] = {IDC_SCALE_UNITS_JOULES, IDC_SCALE_UNITS_KILOJOULES, IDC_SCALE_UNITS_BTU};
// The order matters. The two scales come first and the four extents after them, because
// IsExtentEdit and Accept treat index 2 and above as an extent. ScaleState::marked runs parallel
// to this array.
constexpr int kMarkedEdits[] = {IDC_SCALE_HORIZONTAL, IDC_SCALE_VERTICAL,  IDC_SCALE_MINIMUM_X,
                                IDC_SCALE_MINIMUM_Y,  IDC_SCALE_MAXIMUM_X, IDC_SCALE_MAXIMUM_Y};

// What the dialog holds while it is open. The work member is a private copy of the page geometry
// that the edits recompute, and Accept is where its origin reaches the page settings. The open
// scales are kept so that Accept can tell whether the axes are out of date.
struct ScaleState {
    ScaleWork work;
    float openHorizontal = 0.0f, openVertical = 0.0f;
    bool locked = false;
    // One flag per entry of kMarkedEdits: set when the text changes, cleared once the edit loses
    // focus and its value has been worked in. A flag still set at OK means a change that has not
    // been worked in yet.
    std::array<bool, std::size(kMarkedEdits)> marked{};
};

// Gives -1 for a control outside the table, which the dialog procedure uses to pass on to its
// button handling. IsExtentEdit also relies on it, since -1 is below 2.
int MarkIndex(int id) {
    for (std::size_t i = 0; i < std::size(kMarkedEdits); ++i)
        if (kMarkedEdits[i] == id) return static_cast<int>(i);
    return -1;
}

bool IsExtentEdit(int id) {
    return MarkIndex(id) >= 2;
}

// The unit system of the checked radio (the first when none is).
int CheckedUnitSystem(pellora::Dialog& dialog) {
    for (int i = 0; i < kUnitSystemCount; ++i)
        if (dialog.check(kUnitRadios[i]).isChecked()) return i;
    return kUnitsJoulesMetresSeconds;
}

double Read(pellora::Dialog& dialog, int id) {
    return GetDlgItemFloat(dialog, id);
}

// Writes made by the dialog itself go through here. An EditChange on a marked edit counts as
// typing and would set its flag, so the Quiet guard is held for as long as the text is being set.
void Write(pellora::Dialog& dialog, int id, const std::string& text) {
    pellora::Dialog::Quiet quiet(&dialog);
    dialog.edit(id).setText(text);
}

void WriteMaxima(pellora::Dialog& dialog, const ScaleWork& w) {
    Write(dialog, IDC_SCALE_MAXIMUM_X, ShownText(w.maxX));
    Write(dialog, IDC_SCALE_MAXIMUM_Y, ShownText(w.maxY));
}

void WriteExtents(pellora::Dialog& dialog, const ScaleWork& w) {
    Write(dialog, IDC_SCALE_MINIMUM_X, ShownText(w.minX));
    Write(dialog, IDC_SCALE_MINIMUM_Y, ShownText(w.minY));
    WriteMaxima(dialog, w);
}

// The scales read from their edits, the extents recomputed from the working origin.
void ExtentsForUnit(pellora::Dialog& dialog, ScaleWork& w, EngineeringUnit unit) {
    // The unit is passed in rather than read from the radios, and the origin already in the work
    // copy stays as it is. Open therefore has to load the page size and origin, and write both
    // scale edits, before calling this.
    w.unit = unit;
    w.horizontal = Read(dialog, IDC_SCALE_HORIZONTAL);
    w.vertical = Read(dialog, IDC_SCALE_VERTICAL);
    ExtentsFromOrigin(w);
    WriteExtents(dialog, w);
}

// The scales and minima as typed: the origin and the maxima follow.
void ExtentsFromTyped(pellora::Dialog& dialog, ScaleWork& w) {
    w.unit = DefaultsOfUnitSystem(CheckedUnitSystem(dialog)).unit;
    // The maxima are rewritten only when the calculation succeeds; otherwise the edits keep what
    // they show.
    if (ExtentsFromMinimum(w, Read(dialog, IDC_SCALE_HORIZONTAL), Read(dialog, IDC_SCALE_VERTICAL),
                           Read(dialog, IDC_SCALE_MINIMUM_X), Read(dialog, IDC_SCALE_MINIMUM_Y)))
        WriteMaxima(dialog, w);
}

// The reverse of ExtentsFromTyped: all four extents are read as typed and the scales follow. On
// failure both scale edits are left alone.
void ScalesFromTyped(pellora::Dialog& dialog, ScaleWork& w) {
    w.unit = DefaultsOfUnitSystem(CheckedUnitSystem(dialog)).unit;
    if (ScalesFromExtents(w, Read(dialog, IDC_SCALE_MINIMUM_X), Read(dialog, IDC_SCALE_MINIMUM_Y),
                          Read(dialog, IDC_SCALE_MAXIMUM_X), Read(dialog, IDC_SCALE_MAXIMUM_Y))) {
        Write(dialog, IDC_SCALE_HORIZONTAL, ShownText(w.horizontal));
        Write(dialog, IDC_SCALE_VERTICAL, ShownText(w.vertical));
    }
}

// The default stands for the maximum Y edit. LeaveExtent is reached only for ids that passed
// IsExtentEdit, so no other control falls into it.
Extent ExtentOf(int id) {
    switch (id) {
        case IDC_SCALE_MINIMUM_X:
            return Extent::MinimumX;
        case IDC_SCALE_MINIMUM_Y:
            return Extent::MinimumY;
        case IDC_SCALE_MAXIMUM_X:
            return Extent::MaximumX;
        default:
            return Extent::MaximumY;
    }
}

// Works in an extent edit that has just lost focus. Locked, the opposite bound of the same axis is
// moved and written, and the scales stay; unlocked, the scales are derived from all four bounds.
void LeaveExtent(pellora::Dialog& dialog, ScaleState& s, int id) {
    if (s.locked) {
        if (KeepExtentWidth(s.work, ExtentOf(id), Read(dialog, id))) {
            const bool x = id == IDC_SCALE_MINIMUM_X || id == IDC_SCALE_MAXIMUM_X;
            const bool minimum = id == IDC_SCALE_MINIMUM_X || id == IDC_SCALE_MINIMUM_Y;
            // Picks the other bound on the same axis. Leaving maximum X gives x true and minimum
            // false, so minimum X is rewritten from w.minX; leaving minimum Y gives maximum Y.
            const int moved = x ? (minimum ? IDC_SCALE_MAXIMUM_X : IDC_SCALE_MINIMUM_X)
                                : (minimum ? IDC_SCALE_MAXIMUM_Y : IDC_SCALE_MINIMUM_Y);
            const ScaleWork& w = s.work;
            const double value = moved == IDC_SCALE_MINIMUM_X   ? w.minX
                                 : moved == IDC_SCALE_MAXIMUM_X ? w.maxX
                                 : moved == IDC_SCALE_MINIMUM_Y ? w.minY
                                                                : w.maxY;
            Write(dialog, moved, ShownText(value));
        }
        // Has to follow the write above, because it reads the minima back from their edits. When a
        // maximum was typed, the minimum it reads is the one just moved.
        ExtentsFromTyped(dialog, s.work);
    } else {
        ScalesFromTyped(dialog, s.work);
    }
}

void ShowConstants(pellora::Dialog& dialog, double waterWeight, double phaseChange, double latentHeat) {
    Write(dialog, IDC_SCALE_WATER_WEIGHT, ShownText(waterWeight));
    Write(dialog, IDC_SCALE_PHASE_CHANGE, FormatSignificant(phaseChange, kConstantDigits));
    Write(dialog, IDC_SCALE_LATENT_HEAT, FormatSignificant(latentHeat, kConstantDigits));
}

void Open(pellora::Dialog& dialog, ScaleState& s) {
    CenterWindowOnView(&dialog, TheDefineApplication().view);
    const PageSettings& settings = ThePageSettings();
    s.openHorizontal = settings.scale.horizontalScale;
    s.openVertical = settings.scale.verticalScale;
    s.locked = settings.scale.lockScales != 0;
    Write(dialog, IDC_SCALE_HORIZONTAL, ShownText(s.openHorizontal));
    Write(dialog, IDC_SCALE_VERTICAL, ShownText(s.openVertical));
    // The stored number is used as an index into kUnitRadios, so a value outside the known range
    // falls back to the first system.
    const int system = settings.scale.unitSystem >= 0 && settings.scale.unitSystem < kUnitSystemCount
                           ? settings.scale.unitSystem
                           : kUnitsJoulesMetresSeconds;
    dialog.checkRadioButton(IDC_SCALE_UNITS_JOULES, IDC_SCALE_UNITS_BTU, kUnitRadios[system]);
    ScaleWork& w = s.work;
    // The page geometry is copied before ExtentsForUnit below, which computes the extents from
    // this origin.
    w.pageUnit = settings.page.unit;
    w.pageWidth = settings.page.width;
    w.pageHeight = settings.page.height;
    w.originX = settings.page.originX;
    w.originY = settings.page.originY;
    dialog.check(IDC_SCALE_LOCK).setChecked(s.locked);
    ExtentsForUnit(dialog, w, DefaultsOfUnitSystem(system).unit);
    const AnalysisSettings& a = Model().analysis;
    ShowConstants(dialog, a.waterUnitWeight, a.phaseChangeTemperature, a.latentHeat);
}

void ChooseUnitSystem(pellora::Dialog& dialog, ScaleState& s, int radio) {
    // The radio is checked first because CheckedUnitSystem reads the buttons, not the id passed
    // in.
    dialog.checkRadioButton(IDC_SCALE_UNITS_JOULES, IDC_SCALE_UNITS_BTU, radio);
    const UnitSystemDefaults d = DefaultsOfUnitSystem(CheckedUnitSystem(dialog));
    // Choosing a system replaces the three constants with its defaults, even if they had been
    // typed over. The scales are kept, and the extents are recomputed in the new unit.
    Write(dialog, IDC_SCALE_WATER_WEIGHT, ShownText(d.unitWeightOfWater));
    Write(dialog, IDC_SCALE_PHASE_CHANGE, ShownText(d.phaseChangeTemperature));
    Write(dialog, IDC_SCALE_LATENT_HEAT, ShownText(d.latentHeat));
    ExtentsForUnit(dialog, s.work, d.unit);
}

bool Accept(pellora::Dialog& dialog, ScaleState& s) {
    // Works in edits that changed without losing focus, so that OK does not store an origin or
    // scales that lag behind the text. Scales are handled before extents.
    if (s.marked[0] || s.marked[1]) ExtentsFromTyped(dialog, s.work);
    bool extentTyped = false;
    for (std::size_t i = 2; i < s.marked.size(); ++i) extentTyped = extentTyped || s.marked[i];
    if (extentTyped) {
        if (s.locked)
            ExtentsFromTyped(dialog, s.work);
        else
            ScalesFromTyped(dialog, s.work);
    }
    // Pending changes have been worked in by now, so the flags are dropped before validation,
    // which may leave the dialog open.
    s.marked.fill(false);
    // All five fields are checked before anything is stored, so a refusal leaves the page and
    // analysis settings untouched.
    for (int id : {IDC_SCALE_HORIZONTAL, IDC_SCALE_VERTICAL})
        if (!ValidateDlgField(dialog, id, IsRealText, ValueCheck::Positive, kPositiveMessage)) return false;
    for (int id : {IDC_SCALE_WATER_WEIGHT, IDC_SCALE_PHASE_CHANGE, IDC_SCALE_LATENT_HEAT})
        if (!ValidateDlgField(dialog, id, IsRealText, ValueCheck::NonNegative, kNonNegativeMessage))
            return false;
    EngineeringScale& scale = ThePageSettings().scale;
    // The origin, units and scales are changed together inside the callback. It captures by
    // reference, and the comparison below reads the new scales through the same reference.
    ChangePageKeepingViewCentre([&] {
        ThePageSettings().page.originX = s.work.originX;
        ThePageSettings().page.originY = s.work.originY;
        scale.unitSystem = CheckedUnitSystem(dialog);
        scale.unit = DefaultsOfUnitSystem(scale.unitSystem).unit;
        scale.lockScales = s.locked ? 1 : 0;
        scale.horizontalScale = static_cast<float>(Read(dialog, IDC_SCALE_HORIZONTAL));
        scale.verticalScale = static_cast<float>(Read(dialog, IDC_SCALE_VERTICAL));
        AnalysisSettings& a = Model().analysis;
        a.waterUnitWeight = static_cast<float>(Read(dialog, IDC_SCALE_WATER_WEIGHT));
        a.phaseChangeTemperature = static_cast<float>(Read(dialog, IDC_SCALE_PHASE_CHANGE));
        a.latentHeat = static_cast<float>(Read(dialog, IDC_SCALE_LATENT_HEAT));
    });
    // Only a changed scale leads to a rebuild; a new origin, unit or constant alone does not.
    if (scale.horizontalScale != s.openHorizontal || scale.verticalScale != s.openVertical) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        RebuildAxes();
        QApplication::restoreOverrideCursor();
    }
    CommitPageChange();
    return true;
}

}  // namespace

pellora::DialogProc DefineScaleDialogProc() {
    return pellora::StatefulDialogProc<ScaleState>(
        {}, [](pellora::Dialog& dialog, const pellora::DialogEvent& event, ScaleState& s) -> long long {
            using pellora::DialogMessage;
            using pellora::Notify;
            if (event.message == DialogMessage::Init) {
                // Starts each opening with no flags set and an empty work copy, so nothing carries
                // over from an earlier one.
                s = ScaleState{};
                Open(dialog, s);
                return 1;
            }
            if (event.message != DialogMessage::Command) return 0;
            const int mark = MarkIndex(event.id);
            if (mark >= 0) {
                // Typing only sets the flag. The other fields are recomputed on leaving the edit,
                // so half-typed numbers do not disturb them.
                if (event.notify == Notify::EditChange) s.marked[mark] = true;
                if (event.notify != Notify::KillFocus) return 1;
                if (IsExtentEdit(event.id))
                    LeaveExtent(dialog, s, event.id);
                else
                    ExtentsFromTyped(dialog, s.work);
                s.marked[mark] = false;
                return 1;
            }
            switch (event.id) {
                case IDC_SCALE_LOCK:
                    // Switching the lock recalculates nothing by itself; it decides how the next
                    // extent edit is treated and is stored on OK.
                    s.locked = dialog.check(IDC_SCALE_LOCK).isChecked();
                    return 1;
                case IDC_SCALE_UNITS_JOULES:
                case IDC_SCALE_UNITS_KILOJOULES:
                case IDC_SCALE_UNITS_BTU:
                    if (event.notify == Notify::Clicked) ChooseUnitSystem(dialog, s, event.id);
                    return 1;
                case pellora::IDOK:
                    if (Accept(dialog, s)) dialog.end(1);
                    return 1;
                case pellora::IDCANCEL:
                    dialog.end(0);
                    return 1;
                default:
                    return 0;
            }
        });
}
