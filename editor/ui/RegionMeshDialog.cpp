// The region dialog: the pattern, the counts and size ratios of sides 1 and 2, the element
// properties and the opening. Every change that alters the mesh previews it again while Preview is
// checked; OK makes the final mesh, Cancel leaves the model as it was before the corners were picked.

#include "editor/ui/RegionMeshDialog.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "editor/DrawElementsTool.h"
#include "editor/InteractionMode.h"
#include "editor/RegionMeshForm.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineFrame.h"
#include "editor/ui/DrawElementsDialog.h"
#include "framework/FieldValidation.h"
#include "framework/ui/DialogFields.h"
#include "framework/ui/WindowPlacement.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kPositiveRealMessage = 1052;     // "Data value must be a valid floating point number > 0."
constexpr int kPositiveIntegerMessage = 1055;  // "Data value must be an integer > 0."

// Lives as long as the dialog procedure and holds what the fields themselves cannot: the mesh
// session, the texts set aside while a field is switched off, and the value a field had when it
// was entered.
struct RegionDialogState {
    RegionMeshSession session;
    // PatternChanged compares this with the checked button, so a second click on the same pattern
    // does nothing.
    MeshPattern applied = MeshPattern{};  // none yet
    std::string focusValue;               // the text of the field that has the focus, as it got it
    // The ratio texts of sides 1 and 2, put aside by EnableRatio while their fields are off and
    // show "1".
    std::string keptRatio[2] = {"1", "1"};
    std::string keptE1;  // a triangle's side-1 count while HalfOpening blanks it
    bool e1Blanked = false;
    int focusSide = 0;
    bool ready = false;  // the fields are filled: their notifications count from now on
    QPointer<pellora::Dialog> drawElements;  // the tool's dialog, hidden while this one is open
};

const int kPatternButtons[] = {IDC_REGION_PATTERN_QUAD, IDC_REGION_PATTERN_TRI, IDC_REGION_PATTERN_TRANSITION,
                               IDC_REGION_PATTERN_OPENING, IDC_REGION_PATTERN_HALF_OPENING};

// The tool's stored settings, by reference. The code here copies them before trying other values,
// so a rejected entry does not reach them.
RegionMeshSettings& Stored() {
    return TheDrawElementsTool().region;
}

int Corners() {
    return Stored().cornerCount;
}

// The first button stands for two patterns: with three corners it gives MixedQuadTri, with four
// Quadrilateral. The corner count must therefore be known before a button is read.
MeshPattern PatternOfButton(int button) {
    switch (button) {
        case IDC_REGION_PATTERN_TRI:
            return MeshPattern::Triangular;
        case IDC_REGION_PATTERN_TRANSITION:
            return MeshPattern::Transition;
        case IDC_REGION_PATTERN_OPENING:
            return MeshPattern::Opening;
        case IDC_REGION_PATTERN_HALF_OPENING:
            return MeshPattern::HalfOpening;
        default:
            return Corners() == 3 ? MeshPattern::MixedQuadTri : MeshPattern::Quadrilateral;
    }
}

int ButtonOfPattern(MeshPattern p) {
    switch (p) {
        case MeshPattern::Triangular:
            return IDC_REGION_PATTERN_TRI;
        case MeshPattern::Transition:
            // The Transition button is hidden for a triangle, so a stored Transition pattern falls
            // back to the first button there.
            return Corners() == 3 ? IDC_REGION_PATTERN_QUAD : IDC_REGION_PATTERN_TRANSITION;
        case MeshPattern::Opening:
            return IDC_REGION_PATTERN_OPENING;
        case MeshPattern::HalfOpening:
            return IDC_REGION_PATTERN_HALF_OPENING;
        default:
            return IDC_REGION_PATTERN_QUAD;
    }
}

// Both opening patterns fall under Quadrilateral. ApplyEnableRules uses the shape to decide which
// element order can be chosen.
ElementShape ShapeOfPattern(MeshPattern p) {
    switch (p) {
        case MeshPattern::Triangular:
        case MeshPattern::Transition:
            return ElementShape::Triangular;
        case MeshPattern::MixedQuadTri:
            return ElementShape::Mixed;
        default:
            return ElementShape::Quadrilateral;
    }
}

MeshPattern CheckedPattern(pellora::Dialog& d) {
    for (int id : kPatternButtons)
        if (d.check(id).isChecked()) return PatternOfButton(id);
    // With no button checked the first one counts, so a pattern is always returned.
    return PatternOfButton(IDC_REGION_PATTERN_QUAD);
}

bool IsOpening(MeshPattern p) {
    return p == MeshPattern::Opening || p == MeshPattern::HalfOpening;
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The field's whole number, held within an int whatever was typed (the checks at OK refuse it then).
int IntOf(pellora::Dialog& d, int id) {
    // Text without a leading number gives 0, and "12abc" gives 12. A typed 3000000000 is held at
    // 2147483647 instead of wrapping round to a negative count.
    const long long value = std::strtoll(d.edit(id).text().c_str(), nullptr, 10);
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// For a transition the second number is the level picked in the combo box, not a typed count:
// entry 0 is level 1, entry 2 is level 3.
int SideTwoCount(pellora::Dialog& d, MeshPattern p) {
    if (p == MeshPattern::Transition) return d.combo(IDC_REGION_LEVELS).currentIndex() + 1;
    return IntOf(d, IDC_REGION_E2);
}

void ShowOpening(pellora::Dialog& d, const RegionMeshSettings& s) {
    d.edit(IDC_REGION_CENTRE_X).setText(Format("%.5g", s.centreX));
    d.edit(IDC_REGION_CENTRE_Y).setText(Format("%.5g", s.centreY));
    d.edit(IDC_REGION_RADIUS).setText(Format("%.5g", s.radius));
    d.edit(IDC_REGION_RADIAL).setText(std::to_string(s.radialCount));
    d.edit(IDC_REGION_LINER).setText(Format("%.5g", s.linerThickness));
    d.check(IDC_REGION_FILL_OPENING).setChecked(s.fillOpening != 0);
}

// The opening as the fields give it, for the fitting rules.
void ReadOpening(pellora::Dialog& d, RegionMeshSettings& s) {
    s.centreX = static_cast<float>(GetDlgItemFloat(d, IDC_REGION_CENTRE_X));
    s.centreY = static_cast<float>(GetDlgItemFloat(d, IDC_REGION_CENTRE_Y));
    s.radius = static_cast<float>(GetDlgItemFloat(d, IDC_REGION_RADIUS));
    s.radialCount = IntOf(d, IDC_REGION_RADIAL);
    s.linerThickness = static_cast<float>(GetDlgItemFloat(d, IDC_REGION_LINER));
    s.fillOpening = d.check(IDC_REGION_FILL_OPENING).isChecked() ? 1 : 0;
}

// A ratio field that is switched off shows "1", and its text comes back when it is switched on.
// With "1.5" typed, switching off keeps "1.5" and shows "1"; switching on shows "1.5" again.
void EnableRatio(pellora::Dialog& d, RegionDialogState& state, int side, bool on) {
    const int id = side == 0 ? IDC_REGION_R1 : IDC_REGION_R2;
    pellora::EditHandle field = d.edit(id);
    // Without this return a second switch-off would store the shown "1" over the kept ratio.
    if (field.isEnabled() == on) return;
    if (!on) {
        state.keptRatio[side] = field.text();
        field.setText("1");
    } else {
        field.setText(state.keptRatio[side]);
    }
    field.setEnabled(on);
}

// Brings the enabled, blanked and visible state of the fields into line with the checked pattern
// and the current counts. It reads the controls each time, so it can be called again after any
// change, and it has to be when AdjustCounts may have altered a count.
void ApplyEnableRules(pellora::Dialog& d, RegionDialogState& state) {
    const MeshPattern p = CheckedPattern(d);
    const ElementShape shape = ShapeOfPattern(p);
    const bool opening = IsOpening(p);
    // A triangle's HalfOpening has no side-1 count.
    const bool blank = Corners() == 3 && p == MeshPattern::HalfOpening;
    pellora::EditHandle e1 = d.edit(IDC_REGION_E1);
    // The flag changes first: writing the field notifies, and the notification comes back here.
    if (blank && !state.e1Blanked) {
        state.e1Blanked = true;
        state.keptE1 = e1.text();
        e1.setEnabled(false);
        e1.setText("");
    } else if (!blank && state.e1Blanked) {
        state.e1Blanked = false;
        e1.setEnabled(true);
        e1.setText(state.keptE1);
    }
    // A blanked side 1 counts as one element, which also switches its ratio off below.
    const int e1Count = blank ? 1 : IntOf(d, IDC_REGION_E1);
    const bool fill = d.check(IDC_REGION_FILL_OPENING).isChecked();
    d.combo(IDC_REGION_QUAD_ORDER).setEnabled(shape != ElementShape::Triangular);
    // The triangle order is also open for a four-cornered HalfOpening whose opening is filled,
    // from two elements on side 1 upwards, although that pattern's shape is Quadrilateral.
    d.combo(IDC_REGION_TRI_ORDER)
        .setEnabled(shape != ElementShape::Quadrilateral ||
                    (Corners() == 4 && p == MeshPattern::HalfOpening && fill && e1Count >= 2));
    // A size ratio needs at least two elements to compare, so with a count of 1 the field is off.
    // The opening patterns switch both ratios off whatever the counts.
    EnableRatio(d, state, 0, e1Count >= 2 && !opening);
    EnableRatio(d, state, 1, SideTwoCount(d, p) > 1 && !opening);
    for (int id :
         {IDC_REGION_CENTRE_X, IDC_REGION_CENTRE_Y, IDC_REGION_RADIUS, IDC_REGION_RADIAL, IDC_REGION_LINER})
        d.edit(id).setEnabled(opening);
    // Filling the opening is offered for four corners only.
    d.check(IDC_REGION_FILL_OPENING).setEnabled(opening && Corners() == 4);
    // The level list and the typed side-2 count take turns: exactly one of them is visible, and
    // the side-3 count appears with the level list.
    const bool transition = p == MeshPattern::Transition;
    d.combo(IDC_REGION_LEVELS).setVisible(transition);
    d.edit(IDC_REGION_E2).setVisible(!transition);
    d.label(IDC_REGION_SIDE3).setVisible(transition);
    d.label(IDC_REGION_SIDE3_LABEL).setVisible(transition);
}

// Lets the counting rules correct the two counts in a copy of the settings and writes the result
// back into the fields. The stored settings stay as they are; they are not this method's to
// change.
void AdjustCounts(pellora::Dialog& d, RegionDialogState& state) {
    RegionMeshSettings s = Stored();
    s.cornerCount = Corners();
    s.pattern = CheckedPattern(d);
    // A blanked side 1 is passed on as not enabled and is not written back, so its field stays
    // empty.
    const bool e1Enabled = d.edit(IDC_REGION_E1).isEnabled() && !state.e1Blanked;
    s.e1 = IntOf(d, IDC_REGION_E1);
    s.e2 = SideTwoCount(d, s.pattern);
    AdjustRegionCounts(s, e1Enabled);
    if (e1Enabled) d.edit(IDC_REGION_E1).setText(std::to_string(s.e1));
    if (s.pattern == MeshPattern::Transition) {
        // The list ends at level 9, so a larger number picks its last entry: 3 gives index 2, and
        // 12 gives index 8.
        d.combo(IDC_REGION_LEVELS).setCurrentIndex(std::min(s.e2, 9) - 1);
        d.label(IDC_REGION_SIDE3).setText(std::to_string(TransitionSideThreeCount(s.e1, s.e2)));
    } else {
        d.edit(IDC_REGION_E2).setText(std::to_string(s.e2));
    }
}

// Zero and negative values are refused along with text that is not a number. The message shown
// matches the kind of number wanted.
int FieldIsValid(pellora::Dialog& d, int id, bool integer) {
    return ValidateDlgField(d, id, integer ? IsIntegerText : IsRealText, ValueCheck::Positive,
                            integer ? kPositiveIntegerMessage : kPositiveRealMessage);
}

// Checks and reads every field into `s`. False after the message of the first bad field.
bool ReadFields(pellora::Dialog& d, RegionDialogState& state, RegionMeshSettings& s) {
    const MeshPattern p = CheckedPattern(d);
    const bool e1Enabled = d.edit(IDC_REGION_E1).isEnabled() && !state.e1Blanked;
    if (!FieldIsValid(d, IDC_REGION_THICKNESS, false)) return false;
    // The blank text of a switched-off side 1 would fail this check, so it is skipped, as is the
    // hidden side-2 field of a transition.
    if (e1Enabled && !FieldIsValid(d, IDC_REGION_E1, true)) return false;
    if (p != MeshPattern::Transition && !FieldIsValid(d, IDC_REGION_E2, true)) return false;
    // The ratios are checked even while switched off. EnableRatio has put "1" there, which passes.
    if (!FieldIsValid(d, IDC_REGION_R1, false) || !FieldIsValid(d, IDC_REGION_R2, false)) return false;
    // `s` is first written here, after the checks, so a refusal leaves the caller's copy
    // untouched. Starting from the stored settings keeps the values that have no field, such as
    // the corner count.
    s = Stored();
    s.pattern = p;
    s.shape = ShapeOfPattern(p);
    // A blanked side 1 is handed on as one element, the same value ApplyEnableRules assumes.
    s.e1 = e1Enabled ? IntOf(d, IDC_REGION_E1) : 1;
    s.e2 = SideTwoCount(d, p);
    s.r1 = static_cast<float>(GetDlgItemFloat(d, IDC_REGION_R1));
    s.r2 = static_cast<float>(GetDlgItemFloat(d, IDC_REGION_R2));
    s.thickness = static_cast<float>(GetDlgItemFloat(d, IDC_REGION_THICKNESS));
    s.secondaryNodes = d.check(IDC_REGION_SECONDARY_NODES).isChecked() ? 1 : 0;
    pellora::ComboHandle material = d.combo(IDC_REGION_MATERIAL);
    // With no material chosen the stored one stays in force.
    if (material.currentIndex() >= 0)
        s.material = static_cast<std::uint8_t>(std::atoi(material.itemText(material.currentIndex()).c_str()));
    pellora::ComboHandle quad = d.combo(IDC_REGION_QUAD_ORDER), tri = d.combo(IDC_REGION_TRI_ORDER);
    s.quadrilateralOrder = static_cast<std::uint8_t>(std::atoi(quad.itemText(quad.currentIndex()).c_str()));
    s.triangleOrder = static_cast<std::uint8_t>(std::atoi(tri.itemText(tri.currentIndex()).c_str()));
    ReadOpening(d, s);
    return true;
}

void RedrawView() {
    if (QWidget* view = TheDefineApplication().view) view->update();
}

// The old preview goes before the fields are read, so after a refused field no outdated mesh is
// left on the page. The view is redrawn in either case.
void Preview(pellora::Dialog& d, RegionDialogState& state) {
    if (!d.check(IDC_REGION_PREVIEW).isChecked()) return;
    RemoveRegionPreview(state.session);
    RegionMeshSettings s;
    if (ReadFields(d, state, s)) PreviewRegionMesh(state.session, s);
    RedrawView();
}

void ApplyOpeningDefaults(pellora::Dialog& d) {
    RegionMeshSettings s = Stored();
    s.pattern = CheckedPattern(d);
    // The two-argument call goes to the mesh rules' function of the same name, not back into this
    // one. It works on a copy whose pattern is the checked one, and only the fields take over the
    // result.
    ApplyOpeningDefaults(s, ReadRegionCorners(Stored()));
    ShowOpening(d, s);
}

// Runs the whole chain for a new pattern: enabling, opening defaults, counts, preview. Open calls
// it without the preview because its remaining fields are not filled yet.
void PatternChanged(pellora::Dialog& d, RegionDialogState& state, bool preview) {
    const MeshPattern p = CheckedPattern(d);
    if (p == state.applied) return;
    state.applied = p;
    // The rules run twice on purpose. The first pass blanks or restores side 1, which AdjustCounts
    // needs to know; the second follows the counts AdjustCounts may have changed, since they
    // decide whether the ratios are on.
    ApplyEnableRules(d, state);
    ApplyOpeningDefaults(d);
    AdjustCounts(d, state);
    ApplyEnableRules(d, state);
    if (preview) Preview(d, state);
}

void SelectNumber(pellora::ComboHandle combo, int number) {
    // A number that is not in the list selects the first entry.
    const int found = combo.findExact(std::to_string(number));
    combo.setCurrentIndex(found >= 0 ? found : 0);
}

// Fills the controls from the stored settings, in an order that matters: the lists before their
// selection, the pattern button before PatternChanged reads it, and the preview last, when all
// fields can be read.
void Open(pellora::Dialog& d, RegionDialogState& state) {
    // The session comes first because the saved settings it holds are shown again further down.
    OpenRegionMeshSession(state.session);
    const RegionMeshSettings& s = Stored();
    PlaceWindowAtViewTopRight(&d);
    d.button(IDC_REGION_PATTERN_QUAD).setText(Corners() == 4 ? "Quad." : "Mixed");
    d.button(IDC_REGION_PATTERN_TRANSITION).setVisible(Corners() == 4);
    pellora::ComboHandle levels = d.combo(IDC_REGION_LEVELS);
    for (int i = 1; i <= 9; ++i) levels.append(std::to_string(i));
    levels.setCurrentIndex(0);
    d.edit(IDC_REGION_E1).setText(std::to_string(s.e1));
    d.edit(IDC_REGION_E2).setText(std::to_string(s.e2));
    d.edit(IDC_REGION_R1).setText(Format("%1.5g", s.r1));
    d.edit(IDC_REGION_R2).setText(Format("%1.5g", s.r2));
    d.edit(IDC_REGION_THICKNESS).setText(Format("%1.5g", s.thickness));
    d.check(IDC_REGION_SECONDARY_NODES).setChecked(s.secondaryNodes != 0);
    pellora::ComboHandle material = d.combo(IDC_REGION_MATERIAL);
    // Records with number 0 are left out of the list.
    for (const MaterialRecord& m : Model().materials)
        if (m.number != 0) material.append(std::to_string(m.number));
    SelectNumber(material, s.material);
    for (const char* order : {"4", "9"}) d.combo(IDC_REGION_QUAD_ORDER).append(order);
    for (const char* order : {"3", "1"}) d.combo(IDC_REGION_TRI_ORDER).append(order);
    SelectNumber(d.combo(IDC_REGION_QUAD_ORDER), s.quadrilateralOrder);
    SelectNumber(d.combo(IDC_REGION_TRI_ORDER), s.triangleOrder);
    d.checkRadioButton(IDC_REGION_PATTERN_QUAD, IDC_REGION_PATTERN_HALF_OPENING, ButtonOfPattern(s.pattern));
    // This replaces the opening fields with defaults for the pattern, so the saved opening is
    // shown only afterwards. In the other order the user's last opening would be lost.
    PatternChanged(d, state, false);
    ShowOpening(d, state.session.saved);
    d.check(IDC_REGION_PREVIEW).setChecked(true);
    // Until this point the procedure answers every command without acting on it, so filling the
    // fields cannot start previews or adjustments halfway through.
    state.ready = true;
    // Whatever other tool dialog is up is disabled and hidden, but only Draw Elements is
    // remembered, so only that one is brought back by Close.
    if (pellora::Dialog* tool = TheDefineApplication().toolDialog; tool != nullptr && tool != &d) {
        if (tool->templateId() == IDD_DRAW_ELEMENTS) state.drawElements = tool;
        tool->setEnabled(false);
        tool->hide();
    }
    Preview(d, state);
}

// Ends the dialog. The Draw Elements dialog comes back and picks the next region; when the tool itself
// is being ended (its mode is no longer current) that dialog goes too.
void Close(pellora::Dialog& d, RegionDialogState& state) {
    RedrawView();
    DefineApplication& app = TheDefineApplication();
    if (app.toolDialog == &d) app.toolDialog = nullptr;
    // The pointer empties itself if the Draw Elements dialog has been destroyed, and one that is
    // merely disposed is passed over too. It is copied into a local here because nothing after
    // dispose may rely on `d` or `state`.
    pellora::Dialog* tool =
        state.drawElements && !state.drawElements->isDisposed() ? state.drawElements.data() : nullptr;
    d.dispose();
    // Another current mode means the tool is ending, so the hidden dialog gets its own Cancel
    // instead of being shown again.
    if (CurrentInteractionMode() != InteractionMode::MultipleElementsRegion) {
        if (tool != nullptr) tool->sendCommand(pellora::IDCANCEL);
    } else if (tool != nullptr) {
        // The dialog is registered as the tool dialog again before it is enabled and shown, so the
        // application has a tool dialog by the time it is active.
        app.toolDialog = tool;
        tool->setEnabled(true);
        tool->show();
        tool->activateWindow();
        ShowElementCornerPoints(*tool, true);
    } else {
        BeginRegionCorners(TheDrawElementsTool().regionKind);  // no tool dialog: the next region's corners
    }
}

// The session is undone before the dialog closes, since Close disposes of the dialog and redraws
// nothing afterwards.
void Cancel(pellora::Dialog& d, RegionDialogState& state) {
    CancelRegionMesh(state.session);
    Close(d, state);
}

void Accept(pellora::Dialog& d, RegionDialogState& state) {
    // OK may arrive while a count still has the focus, so the counts are adjusted here as well as
    // when a field is left.
    AdjustCounts(d, state);
    // The preview is taken away before the final mesh is made, so the two do not both end up in
    // the model. If a check below fails, the dialog stays open without a preview.
    RemoveRegionPreview(state.session);
    RegionMeshSettings s;
    if (!ReadFields(d, state, s)) return;
    if (!AcceptRegionMesh(state.session, s)) return;
    Close(d, state);
}

void Rotate(pellora::Dialog& d, RegionDialogState& state) {
    RegionMeshSettings s;
    if (!ReadFields(d, state, s)) return;
    RotateRegionCorners(state.session, s);
    // The opening fields are refilled from the settings handed to the rotation, so they show
    // whatever it left there.
    ShowOpening(d, s);
    RedrawView();
}

// A field left after a change: the rules of its kind, then a preview.
void FieldLeft(pellora::Dialog& d, RegionDialogState& state, int id) {
    // The text is compared with the one found on entry, so tabbing through the fields does not
    // build the mesh again.
    if (d.edit(id).text() == state.focusValue) return;
    const RegionCorners corners = ReadRegionCorners(Stored());
    RegionMeshSettings s = Stored();
    s.pattern = CheckedPattern(d);
    // The opening is read from the fields, not the stored settings, so that a radius or centre
    // typed earlier in this dialog counts in the limits.
    ReadOpening(d, s);
    const double allowed = LargestOpeningRadius(corners, s.pattern, s.centreX, s.centreY);
    switch (id) {
        case IDC_REGION_E1:
        case IDC_REGION_E2:
            AdjustCounts(d, state);
            ApplyEnableRules(d, state);
            break;
        case IDC_REGION_RADIUS:
            // With no positive limit there is nothing to fit to, and the radius stays as typed.
            if (allowed > 0)
                d.edit(id).setText(Format("%.5g", FitOpeningRadius(s.radius, s.linerThickness, allowed)));
            break;
        case IDC_REGION_RADIAL:
            // Zero, a negative number and text that is not a number all come out below 1 and are
            // replaced by "1".
            if (s.radialCount < 1) d.edit(id).setText("1");
            break;
        case IDC_REGION_LINER:
            d.edit(id).setText(
                Format("%.5g", FitLinerThickness(s.linerThickness, s.radius, allowed, corners)));
            break;
        case IDC_REGION_CENTRE_X:
        case IDC_REGION_CENTRE_Y: {
            // The field already holds the new coordinate, so the old centre is put together from
            // the text it had on entry and the other field. With X 5 and Y 3, typing 9 in X starts
            // from (5, 3) and asks for 9 along coordinate 0; if that is refused, the fields return
            // to 5 and 3.
            RegionMeshSettings stored = Stored();
            stored.pattern = s.pattern;
            stored.radius = s.radius;
            stored.centreX = static_cast<float>(std::atof(state.focusValue.c_str()));
            if (id == IDC_REGION_CENTRE_X)
                stored.centreY = s.centreY;
            else {
                stored.centreX = s.centreX;
                stored.centreY = static_cast<float>(std::atof(state.focusValue.c_str()));
            }
            // A copy is kept because a refused attempt may already have altered `stored`.
            const RegionMeshSettings before = stored;
            if (!TypeOpeningCentre(stored, corners, id == IDC_REGION_CENTRE_X ? 0 : 1,
                                   GetDlgItemFloat(d, id)))
                stored = before;
            d.edit(IDC_REGION_CENTRE_X).setText(Format("%.5g", stored.centreX));
            d.edit(IDC_REGION_CENTRE_Y).setText(Format("%.5g", stored.centreY));
            break;
        }
        // Ratios and thickness have no rule of their own here; they only lead to a new preview.
        default:
            break;
    }
    // Comes after the corrections above, so the preview is built from the corrected fields.
    Preview(d, state);
}

long long Command(pellora::Dialog& d, const pellora::DialogEvent& event, RegionDialogState& state) {
    using pellora::Notify;
    switch (event.id) {
        case IDC_REGION_PATTERN_QUAD:
        case IDC_REGION_PATTERN_TRI:
        case IDC_REGION_PATTERN_TRANSITION:
        case IDC_REGION_PATTERN_OPENING:
        case IDC_REGION_PATTERN_HALF_OPENING:
            PatternChanged(d, state, true);
            return 1;
        case IDC_REGION_E1:
        case IDC_REGION_E2:
        case IDC_REGION_R1:
        case IDC_REGION_R2:
        case IDC_REGION_THICKNESS:
        case IDC_REGION_CENTRE_X:
        case IDC_REGION_CENTRE_Y:
        case IDC_REGION_RADIUS:
        case IDC_REGION_RADIAL:
        case IDC_REGION_LINER:
            if (event.notify == Notify::SetFocus) {
                // Remembered for FieldLeft, which uses it to detect a change and to recover the
                // old centre coordinate.
                state.focusValue = d.edit(event.id).text();
                d.edit(event.id).selectAll();
                if (event.id == IDC_REGION_E1 || event.id == IDC_REGION_R1) state.focusSide = 1;
                if (event.id == IDC_REGION_E2 || event.id == IDC_REGION_R2) state.focusSide = 2;
            } else if (event.notify == Notify::KillFocus) {
                FieldLeft(d, state, event.id);
            } else if (event.notify == Notify::EditChange && event.id == IDC_REGION_E1) {
                // Side 1 updates the enabled fields with each keystroke, because its count opens
                // or closes its ratio. The counts themselves are corrected only when the field is
                // left, so a half-typed number is not rewritten.
                ApplyEnableRules(d, state);
            }
            return 1;
        case IDC_REGION_LEVELS:
            if (event.notify == Notify::SelectionChange) {
                // The level changes the counts, the counts change which fields are on, and the
                // preview reads both, hence this order.
                AdjustCounts(d, state);
                ApplyEnableRules(d, state);
                Preview(d, state);
            }
            return 1;
        case IDC_REGION_MATERIAL:
            if (event.notify == Notify::SelectionChange) Preview(d, state);
            return 1;
        case IDC_REGION_SECONDARY_NODES:
            Preview(d, state);
            return 1;
        case IDC_REGION_FILL_OPENING:
            ApplyEnableRules(d, state);
            Preview(d, state);
            return 1;
        case IDC_REGION_PREVIEW:
            if (d.check(IDC_REGION_PREVIEW).isChecked()) {
                Preview(d, state);
            } else {
                // Unchecking takes the mesh away at once; the session stays open, so checking the
                // box again can build a new one.
                RemoveRegionPreview(state.session);
                RedrawView();
            }
            return 1;
        case IDC_REGION_ROTATE:
            Rotate(d, state);
            return 1;
        case pellora::IDOK:
            Accept(d, state);
            return 1;
        case pellora::IDCANCEL:
            Cancel(d, state);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

pellora::DialogProc DefineRegionMeshDialogProc() {
    return pellora::StatefulDialogProc<RegionDialogState>(
        {}, [](pellora::Dialog& d, const pellora::DialogEvent& event, RegionDialogState& state) -> long long {
            using pellora::DialogMessage;
            switch (event.message) {
                case DialogMessage::Init:
                    Open(d, state);
                    return 1;
                case DialogMessage::Command:
                    // Commands that arrive before the fields are filled are reported as handled
                    // and dropped.
                    return state.ready ? Command(d, event, state) : 1;
                case DialogMessage::Close:
                    // Closing the window counts as Cancel, so the model is restored on this way
                    // out too.
                    Cancel(d, state);
                    return 1;
                default:
                    return 0;
            }
        });
}

pellora::Dialog* OpenRegionMeshDialog() {
    DefineApplication& app = TheDefineApplication();
    pellora::Dialog* dialog =
        pellora::Dialog::CreateModeless(IDD_REGION_MESH, app.frame, DefineRegionMeshDialogProc());
    // Open hides the tool dialog registered before this one, so the new dialog takes that place
    // only once it has been created. If creation fails, the earlier tool dialog stays registered
    // and the caller gets nullptr.
    if (dialog != nullptr) app.toolDialog = dialog;
    return dialog;
}
