/*
 * Runs the modeless dialog that chooses the contoured parameter, the contour values and their
 * colours. Choices collect in a working copy while typed values stay in their fields; Apply moves
 * both into the results model and computes the contours, and OK does the same, then completes the
 * model's state and closes. Cancel restores the settings saved at the start and recomputes only
 * what the dialog has disturbed. A field is checked when it loses the focus, and all four are
 * checked again before anything is applied.
 */
#include "results/ui/DrawContoursDialog.h"

#include <cstdio>
#include <string>

#include "framework/FieldValidation.h"
#include "framework/MessageBox.h"
#include "framework/Rounding.h"
#include "framework/StringTable.h"
#include "framework/ui/ColourPicker.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/WindowIds.h"
#include "presentation/ContourComputation.h"
#include "presentation/ContourDialogRules.h"
#include "presentation/ContourRange.h"
#include "presentation/PresentationMessages.h"
#include "presentation/ResultsPicture.h"
#include "resources/contour/ContourIds.h"
#include "results/ResultParameterLists.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"

namespace {

constexpr int kDataRangeText = 61222, kDataRangeNoneText = 61223;
// These go with a field that is put back to its earlier value; the messages on the next line
// belong to the checks of Apply and OK, which leave the text as typed.
constexpr int kRealResetMessage = 61216, kPositiveRealResetMessage = 61217, kCountResetMessage = 61218;
constexpr int kRealMessage = 1066, kCountMessage = 1071, kPositiveCountMessage = 1070;
constexpr int kLongComputationMessage = 1613, kWarningCaption = 1614;
// The position in this array is the combo index and is stored as colourRampMethod, so the order
// must not change, although the ids are not in numerical sequence.
constexpr int kMethodNames[5] = {61206, 61207, 61204, 61208, 61205};
const pellora::ColourRef kGreySample = pellora::PaletteRgb(192, 192, 192);

struct DrawContoursState {
    // The model's settings when the dialog opened, which Cancel writes back. It is not changed
    // after Init.
    ContourSettings snapshot{};
    // Holds the settings last suggested or applied, plus colours picked since then. Typed text
    // does not reach it before Apply, so it also supplies the values that a rejected field falls
    // back to.
    ContourSettings working{};
    // The parameter whose range was last requested. Cancel compares it with the snapshot to see
    // whether the node values need restoring.
    std::int32_t lastParameter = -1;
    // One Yes to the long-computation warning holds for the later applies under this state; a No
    // is not remembered, so the question comes again.
    bool warningAccepted = false;
    bool applied = false;
    // True while a field check runs, to stop the check from re-entering itself.
    bool checking = false;
};

// Keeps six significant digits: 1234567 becomes 1.23457e+06. Apply reads the fields back as text,
// so a start value of 1.2345678 is stored as 1.23457 even if the user never touched it.
std::string G6(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%1.6g", value);
    return text;
}

bool ShadingShown() {
    return TheResultsModel().view[kShowContourShading] != 0;
}

pellora::OwnerId Owner(pellora::Dialog& dialog) {
    return dialog.windowId();
}

// Colours the sample through a style sheet with two hex digits per channel; the grey of 192, 192,
// 192 becomes #c0c0c0. A dialog without that item is left alone.
void PaintSample(pellora::Dialog& dialog, int id, pellora::ColourRef colour) {
    char style[64];
    std::snprintf(style, sizeof style, "background-color: #%02x%02x%02x;", pellora::RedOf(colour),
                  pellora::GreenOf(colour), pellora::BlueOf(colour));
    if (QWidget* w = dialog.item(id)) w->setStyleSheet(style);
}

// Works from the count and method now in the controls, not from the working copy, so the enabled
// state follows what the user sees before anything is applied. The data range and the colours do
// come from the working copy. A sample whose colour is not in use is painted grey.
void UpdateContourControls(pellora::Dialog& dialog, DrawContoursState& state) {
    // Starting at 0 gives the rules below a defined count when the field cannot be read.
    std::int32_t n = 0;
    ParseCountField(dialog.edit(IDC_CONTOUR_COUNT).text().c_str(), n);
    const int method = dialog.combo(IDC_METHOD).currentIndex();
    const ContourControlStates s =
        ContourControlsFor(state.working.dataMinimum, state.working.dataMaximum, n, method, ShadingShown());
    for (int id : {IDC_CONTOUR_COUNT, IDC_COUNT_LABEL}) dialog.control(id).setEnabled(s.count);
    for (int id : {IDC_CONTOUR_RANGE_GROUP, IDC_START_VALUE, IDC_START_LABEL, IDC_END_VALUE, IDC_END_LABEL})
        dialog.control(id).setEnabled(s.startValue);
    for (int id : {IDC_INCREMENT, IDC_INCREMENT_LABEL}) dialog.control(id).setEnabled(s.increment);
    for (int id : {IDC_START_SET, IDC_START_COLOUR_LABEL}) dialog.control(id).setEnabled(s.startColour);
    for (int id : {IDC_END_SET, IDC_END_COLOUR_LABEL}) dialog.control(id).setEnabled(s.endColour);
    for (int id :
         {IDC_COLOURS_PER_INTERVAL, IDC_COLOURS_LABEL, IDC_METHOD, IDC_METHOD_LABEL, IDC_SHADING_GROUP})
        dialog.control(id).setEnabled(s.shading);
    dialog.label(IDC_DATA_RANGE_GROUP)
        .setText(LoadProgramString(s.rangeOk ? kDataRangeText : kDataRangeNoneText));
    PaintSample(dialog, IDC_START_SAMPLE, s.startColour ? state.working.startColour : kGreySample);
    PaintSample(dialog, IDC_END_SAMPLE, s.endColour ? state.working.endColour : kGreySample);
}

// The ending value is derived from the three fields as they stand, so it changes before Apply.
// Start and increment are narrowed to float first, as Apply does, so that the value shown matches
// the contours that would be stored.
void ShowContourRange(pellora::Dialog& dialog, const DrawContoursState& state) {
    dialog.label(IDC_DATA_MINIMUM).setText(G6(state.working.dataMinimum));
    dialog.label(IDC_DATA_MAXIMUM).setText(G6(state.working.dataMaximum));
    double start = 0.0, increment = 0.0;
    std::int32_t n = 0;
    ParseRealField(dialog.edit(IDC_START_VALUE).text().c_str(), start);
    ParseRealField(dialog.edit(IDC_INCREMENT).text().c_str(), increment);
    ParseCountField(dialog.edit(IDC_CONTOUR_COUNT).text().c_str(), n);
    dialog.label(IDC_END_VALUE)
        .setText(G6(EndingContourValue(static_cast<float>(start), static_cast<float>(increment), n)));
}

void ShowValues(pellora::Dialog& dialog, const ContourSettings& c) {
    dialog.edit(IDC_CONTOUR_COUNT).setText(std::to_string(c.contourCount));
    dialog.edit(IDC_START_VALUE).setText(G6(c.startValue));
    dialog.edit(IDC_INCREMENT).setText(G6(c.increment));
    dialog.edit(IDC_COLOURS_PER_INTERVAL).setText(std::to_string(c.coloursPerInterval));
}

// The fields as numbers; false when one is not a number of its kind.
struct Fields {
    double start = 0.0, increment = 0.0;
    std::int32_t count = 0, colours = 1;
};
// Stops at the first field that cannot be read, leaving the later ones at their defaults. The
// numbers may be used only when the result is true.
bool ReadFields(pellora::Dialog& dialog, Fields& f) {
    return ParseRealField(dialog.edit(IDC_START_VALUE).text().c_str(), f.start) &&
           ParseRealField(dialog.edit(IDC_INCREMENT).text().c_str(), f.increment) &&
           ParseCountField(dialog.edit(IDC_CONTOUR_COUNT).text().c_str(), f.count) &&
           ParsePositiveCountField(dialog.edit(IDC_COLOURS_PER_INTERVAL).text().c_str(), f.colours);
}

// The precision rule with the fields as they stand; the message names the field.
bool ContourValuesPrecise(pellora::Dialog& dialog, int field) {
    Fields f;
    if (!ReadFields(dialog, f)) return true;  // the field checks report those
    if (ContourValuesArePrecise(static_cast<float>(f.start), static_cast<float>(f.increment), f.count,
                                f.colours))
        return true;
    // The same rule covers all four fields together, but the message names the one just left.
    // Unlike Reject, this leaves the typed text in place and only returns the focus to it.
    const int message = field == IDC_START_VALUE     ? 61212
                        : field == IDC_INCREMENT     ? 61213
                        : field == IDC_CONTOUR_COUNT ? 61214
                                                     : 61215;
    ShowStringMessage(Owner(dialog), message);
    dialog.edit(field).setFocus();
    dialog.edit(field).selectAll();
    return false;
}

// The text is restored before it is selected, so the user's next keystroke replaces the earlier
// value.
void Reject(pellora::Dialog& dialog, int field, int message, const std::string& previous) {
    ShowStringMessage(Owner(dialog), message);
    dialog.edit(field).setText(previous);
    dialog.edit(field).setFocus();
    dialog.edit(field).selectAll();
}

// The check of a field that lost the focus.
void CheckField(pellora::Dialog& dialog, DrawContoursState& state, int field) {
    // Showing a message and moving the focus can make a field lose the focus again, which would
    // start another check inside this one. The flag turns such nested calls away until the first
    // has finished.
    if (state.checking) return;
    state.checking = true;
    const std::string text = dialog.edit(field).text();
    double real = 0.0;
    std::int32_t whole = 0;
    const ContourSettings& w = state.working;
    bool ok = true;
    switch (field) {
        case IDC_START_VALUE:
            ok = ParseRealField(text.c_str(), real);
            if (!ok) Reject(dialog, field, kRealResetMessage, G6(w.startValue));
            break;
        case IDC_INCREMENT:
            ok = ParsePositiveRealField(text.c_str(), real);
            if (!ok) Reject(dialog, field, kPositiveRealResetMessage, G6(w.increment));
            break;
        case IDC_CONTOUR_COUNT:
            ok = ParseCountField(text.c_str(), whole);
            if (!ok) Reject(dialog, field, kCountResetMessage, std::to_string(w.contourCount));
            break;
        case IDC_COLOURS_PER_INTERVAL:
            ok = ParsePositiveCountField(text.c_str(), whole);
            if (!ok) Reject(dialog, field, kPositiveCountResetMessage, std::to_string(w.coloursPerInterval));
            break;
        default:
            break;
    }
    // The precision rule is tried only on a field that parsed; after a rejection the user has
    // already had one message.
    if (ok) ContourValuesPrecise(dialog, field);
    // The number of colours per interval affects neither the ending value nor the enabled
    // controls, so leaving that field needs no refresh.
    if (field != IDC_COLOURS_PER_INTERVAL) {
        UpdateContourControls(dialog, state);
        ShowContourRange(dialog, state);
    }
    state.checking = false;
}

bool ContourComputationAcceptable(pellora::Dialog& dialog, DrawContoursState& state, const Fields& f) {
    if (state.warningAccepted) return true;
    // Without shading the colours add no work, so the estimate counts one: 10 contours with 8
    // colours are then judged as 10 and 1.
    const std::int32_t colours = ShadingShown() ? f.colours : 1;
    if (ContourWorkIsSmall(f.count, colours, static_cast<long long>(TheResultsModel().elements.Count())))
        return true;
    const std::string caption = LoadProgramString(kWarningCaption);
    const std::string text = LoadProgramString(kLongComputationMessage);
    // Any answer but Yes refuses, and the callers then leave the model and the dialog unchanged.
    if (ShowCaptionedMessage(Owner(dialog), pellora::MB_YESNO | pellora::MB_ICONEXCLAMATION, caption.c_str(),
                             text.c_str()) != pellora::IDYES)
        return false;
    state.warningAccepted = true;
    return true;
}

// The checks of Apply and OK: every field a number of its kind, then the warning.
bool OkChecks(pellora::Dialog& dialog, DrawContoursState& state, Fields& f) {
    // Reports the problem and selects the text without replacing it, so the user can correct what
    // was typed. Its false result is passed straight on, so only the first bad field is reported.
    const auto fail = [&](int field, int message) {
        ShowStringMessage(Owner(dialog), message);
        dialog.edit(field).setFocus();
        dialog.edit(field).selectAll();
        return false;
    };
    if (!ParseRealField(dialog.edit(IDC_START_VALUE).text().c_str(), f.start))
        return fail(IDC_START_VALUE, kRealMessage);
    if (!ParseRealField(dialog.edit(IDC_INCREMENT).text().c_str(), f.increment))
        return fail(IDC_INCREMENT, kRealMessage);
    if (!ParseCountField(dialog.edit(IDC_CONTOUR_COUNT).text().c_str(), f.count))
        return fail(IDC_CONTOUR_COUNT, kCountMessage);
    if (!ParsePositiveCountField(dialog.edit(IDC_COLOURS_PER_INTERVAL).text().c_str(), f.colours))
        return fail(IDC_COLOURS_PER_INTERVAL, kPositiveCountMessage);
    // Asked last, so the user is not warned about a long computation for values that would be
    // refused anyway.
    return ContourComputationAcceptable(dialog, state, f);
}

// Expects fields that have passed OkChecks. The parameter, data range and colours are already in
// the working copy; only the typed values and the method are added here.
void Apply(pellora::Dialog& dialog, DrawContoursState& state, const Fields& f) {
    ContourSettings& w = state.working;
    w.startValue = static_cast<float>(f.start);
    w.increment = static_cast<float>(f.increment);
    w.contourCount = f.count;
    w.coloursPerInterval = f.colours;
    w.colourRampMethod = dialog.combo(IDC_METHOD).currentIndex();
    ResultsModel& m = TheResultsModel();
    // The settings must be in the model before ComputeContours, which takes no arguments and works
    // from there.
    m.contour = w;
    ComputeContours();
    // From here on Cancel has to compute the old contours again, not just restore the settings.
    state.applied = true;
    if (CVorn3View* view = TheContourView()) view->InvalidatePage();
    UpdateContourControls(dialog, state);
}

void Close(pellora::Dialog& dialog) {
    // Must come first. After OK the mode is still set, so EndToolMode below would find this dialog
    // and send it a cancel, which would undo the contours just applied. When the tool itself is
    // being ended, the mode is already None and the last step is skipped.
    SetActiveToolDialog(nullptr);
    dialog.end(0);
    dialog.dispose();
    if (ContourToolMode() != ContourTool::None) {
        EndToolMode();
        ReleaseToolCapture();
    }
}

void NothingToContour(pellora::Dialog& dialog) {
    ShowStringMessage(Owner(dialog), kNoMaterialsToContourMessage);
}

long long Init(pellora::Dialog& dialog, DrawContoursState& state) {
    ResultsModel& m = TheResultsModel();
    pellora::ComboHandle parameters = dialog.combo(IDC_CONTOUR_PARAMETER);
    int selected = -1;
    for (const ResultParameter& p : ContourParameters()) {
        const int index = parameters.append(LoadProgramString(p.labelId));
        parameters.setItemData(index, p.code);
        if (p.code == m.contour.parameter) selected = index;
    }
    // A stored parameter missing from the list is replaced by the first entry. This is written to
    // the model before the snapshot is taken, so Cancel keeps the replacement.
    if (selected < 0) {
        selected = 0;
        m.contour.parameter = static_cast<std::int32_t>(parameters.itemData(0));
    }
    parameters.setCurrentIndex(selected);
    pellora::ComboHandle methods = dialog.combo(IDC_METHOD);
    for (int id : kMethodNames) methods.append(LoadProgramString(id));
    // A stored method outside 0 to 4 selects the first entry; 5 or -1, for example, both show
    // index 0.
    methods.setCurrentIndex(
        m.contour.colourRampMethod >= 0 && m.contour.colourRampMethod < 5 ? m.contour.colourRampMethod : 0);
    state.snapshot = state.working = m.contour;
    state.lastParameter = m.contour.parameter;
    if (!ComputeContourRange(state.working.parameter, state.working.dataMinimum, state.working.dataMaximum)) {
        NothingToContour(dialog);
        // Posted rather than sent, so that the dialog finishes its initialisation before it is
        // closed. Nothing has been applied and the parameter matches the snapshot, so this cancel
        // recomputes nothing.
        dialog.postCommand(pellora::IDCANCEL, 1);
        return 1;
    }
    ContourSettings& w = state.working;
    // A count of 0 is taken as no contours chosen yet and gets suggested values. Any other count
    // keeps the stored settings, so reopening the dialog shows what was last applied.
    if (w.contourCount == 0)
        SuggestContourValues(w.dataMinimum, w.dataMaximum, w.startValue, w.increment, w.contourCount,
                             w.coloursPerInterval);
    ShowValues(dialog, w);
    UpdateContourControls(dialog, state);
    ShowContourRange(dialog, state);
    parameters.setFocus();
    return 1;
}

void ParameterChanged(pellora::Dialog& dialog, DrawContoursState& state) {
    pellora::ComboHandle parameters = dialog.combo(IDC_CONTOUR_PARAMETER);
    const int index = parameters.currentIndex();
    if (index < 0) return;
    const auto code = static_cast<std::int32_t>(parameters.itemData(index));
    // Selecting the current parameter again must not go further, since the suggestions below would
    // overwrite values the user has typed.
    if (code == state.lastParameter) return;
    // Recorded before the range is computed, so that even if that fails, Cancel sees the
    // difference and restores the node values of the old parameter.
    state.lastParameter = code;
    ContourSettings& w = state.working;
    w.parameter = code;
    if (!ComputeContourRange(code, w.dataMinimum, w.dataMaximum)) {
        NothingToContour(dialog);
        dialog.sendCommand(pellora::IDCANCEL);
        // The cancel command has closed the dialog by now, so its controls must not be touched any
        // more.
        return;
    }
    SuggestContourValues(w.dataMinimum, w.dataMaximum, w.startValue, w.increment, w.contourCount,
                         w.coloursPerInterval);
    ShowValues(dialog, w);
    UpdateContourControls(dialog, state);
    ShowContourRange(dialog, state);
}

void PickColour(pellora::Dialog& dialog, DrawContoursState& state, bool start) {
    // A reference into the working copy: the new colour shows in the sample at once, but reaches
    // the model only through Apply.
    pellora::ColourRef& colour = start ? state.working.startColour : state.working.endColour;
    colour = PickColor(colour, &dialog);
    UpdateContourControls(dialog, state);
}

long long DrawContoursProc(pellora::Dialog& dialog, const pellora::DialogEvent& event,
                           DrawContoursState& state) {
    using pellora::DialogMessage;
    using pellora::Notify;
    switch (event.message) {
        case DialogMessage::Init:
            return Init(dialog, state);
        case DialogMessage::Close:
            dialog.sendCommand(pellora::IDCANCEL);
            return 1;
        case DialogMessage::Command:
            switch (event.id) {
                // The enabled controls depend on whether shading is shown, which can be switched
                // in the view while this modeless dialog is open.
                case ID_VIEW_ITEM_SWITCHED:
                    UpdateContourControls(dialog, state);
                    return 1;
                case IDC_CONTOUR_PARAMETER:
                    if (event.notify == Notify::SelectionChange) ParameterChanged(dialog, state);
                    return 1;
                case IDC_METHOD:
                    if (event.notify == Notify::SelectionChange) UpdateContourControls(dialog, state);
                    return 1;
                case IDC_START_VALUE:
                case IDC_INCREMENT:
                case IDC_CONTOUR_COUNT:
                case IDC_COLOURS_PER_INTERVAL:
                    if (event.notify == Notify::KillFocus) CheckField(dialog, state, event.id);
                    return 1;
                case IDC_START_SET:
                case IDC_END_SET:
                    PickColour(dialog, state, event.id == IDC_START_SET);
                    return 1;
                case IDC_APPLY: {
                    Fields f;
                    if (OkChecks(dialog, state, f)) Apply(dialog, state, f);
                    return 1;
                }
                // Applies first, then refreshes the step isolines and the range from the settings
                // now in the model, and marks the contours as modified. A failed check leaves the
                // dialog open with nothing changed.
                case pellora::IDOK: {
                    Fields f;
                    if (!OkChecks(dialog, state, f)) return 1;
                    Apply(dialog, state, f);
                    ResultsModel& m = TheResultsModel();
                    RefreshStepIsolines();
                    ComputeContourRange(m.contour.parameter, m.contour.dataMinimum, m.contour.dataMaximum);
                    m.contourModified = true;
                    Close(dialog);
                    return 1;
                }
                case pellora::IDCANCEL: {
                    ResultsModel& m = TheResultsModel();
                    m.contour = state.snapshot;
                    // After an Apply, the range, contours and page are all rebuilt from the
                    // snapshot. Without one, the contours on screen are still the old ones, and
                    // only a switched parameter needs attention. Switching from one parameter to
                    // another and back again needs neither.
                    if (state.applied) {
                        ComputeContourRange(m.contour.parameter, m.contour.dataMinimum,
                                            m.contour.dataMaximum);
                        ComputeContours();
                        if (CVorn3View* view = TheContourView()) view->InvalidatePage();
                    } else if (state.lastParameter != state.snapshot.parameter) {
                        // The node values follow the parameter shown; put back those of the contours.
                        float a = 0.0f, b = 0.0f;
                        ComputeContourRange(m.contour.parameter, a, b);
                    }
                    Close(dialog);
                    return 1;
                }
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

}  // namespace

pellora::DialogProc ContourDrawContoursDialogProc() {
    // Binds the procedure to a state with default values, so it begins with no warning accepted
    // and nothing applied; Init fills in the settings.
    return pellora::StatefulDialogProc<DrawContoursState>(DrawContoursState{}, DrawContoursProc);
}
