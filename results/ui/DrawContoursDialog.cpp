#include "results/ui/DrawContoursDialog.h"

#include <QColorDialog>

#include <cstdio>
#include <string>

#include "framework/MessageBox.h"
#include "framework/Rounding.h"
#include "framework/StringTable.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/WindowIds.h"
#include "presentation/ContourComputation.h"
#include "presentation/ContourDialogRules.h"
#include "presentation/ContourRange.h"
#include "presentation/PresentationMessages.h"
#include "results/ResultParameterLists.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"

namespace {

constexpr int kDataRangeText = 61222, kDataRangeNoneText = 61223;
constexpr int kRealResetMessage = 61216, kPositiveRealResetMessage = 61217, kCountResetMessage = 61218;
constexpr int kRealMessage = 1066, kCountMessage = 1071, kPositiveCountMessage = 1070;
constexpr int kLongComputationMessage = 1613, kWarningCaption = 1614;
constexpr int kMethodNames[5] = {61206, 61207, 61204, 61208, 61205};
constexpr std::int32_t kPressureCode = 7;
const pellora::ColourRef kGreySample = pellora::PaletteRgb(192, 192, 192);

struct DrawContoursState {
    ContourSettings snapshot{};
    ContourSettings working{};
    std::int32_t lastParameter = -1;
    bool warningAccepted = false;
    bool applied = false;
    bool checking = false;
};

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

void PaintSample(pellora::Dialog& dialog, int id, pellora::ColourRef colour) {
    char style[64];
    std::snprintf(style, sizeof style, "background-color: #%02x%02x%02x;", pellora::RedOf(colour),
                  pellora::GreenOf(colour), pellora::BlueOf(colour));
    if (QWidget* w = dialog.item(id)) w->setStyleSheet(style);
}

void UpdateContourControls(pellora::Dialog& dialog, DrawContoursState& state) {
    std::int32_t n = 0;
    ParseCountField(dialog.edit(kContourCountEdit).text().c_str(), n);
    const int method = dialog.combo(kMethodCombo).currentIndex();
    const ContourControlStates s =
        ContourControlsFor(state.working.dataMinimum, state.working.dataMaximum, n, method, ShadingShown());
    for (int id : {kContourCountEdit, kContourCountLabel}) dialog.control(id).setEnabled(s.count);
    for (int id : {kContourRangeGroup, kStartValueEdit, kStartValueLabel, kEndingValueText, kEndingValueLabel})
        dialog.control(id).setEnabled(s.startValue);
    for (int id : {kIncrementEdit, kIncrementLabel}) dialog.control(id).setEnabled(s.increment);
    for (int id : {kStartColourButton, kStartColourLabel}) dialog.control(id).setEnabled(s.startColour);
    for (int id : {kEndColourButton, kEndColourLabel}) dialog.control(id).setEnabled(s.endColour);
    for (int id : {kColoursPerIntervalEdit, kColoursPerIntervalLabel, kMethodCombo, kMethodLabel, kShadingGroup})
        dialog.control(id).setEnabled(s.shading);
    dialog.label(kDataRangeGroup).setText(LoadProgramString(s.rangeOk ? kDataRangeText : kDataRangeNoneText));
    PaintSample(dialog, kStartColourSample, s.startColour ? state.working.startColour : kGreySample);
    PaintSample(dialog, kEndColourSample, s.endColour ? state.working.endColour : kGreySample);
}

void ShowContourRange(pellora::Dialog& dialog, const DrawContoursState& state) {
    dialog.label(kDataMinimumText).setText(G6(state.working.dataMinimum));
    dialog.label(kDataMaximumText).setText(G6(state.working.dataMaximum));
    double start = 0.0, increment = 0.0;
    std::int32_t n = 0;
    ParseRealField(dialog.edit(kStartValueEdit).text().c_str(), start);
    ParseRealField(dialog.edit(kIncrementEdit).text().c_str(), increment);
    ParseCountField(dialog.edit(kContourCountEdit).text().c_str(), n);
    dialog.label(kEndingValueText)
        .setText(G6(EndingContourValue(static_cast<float>(start), static_cast<float>(increment), n)));
}

void ShowValues(pellora::Dialog& dialog, const ContourSettings& c) {
    dialog.edit(kContourCountEdit).setText(std::to_string(c.contourCount));
    dialog.edit(kStartValueEdit).setText(G6(c.startValue));
    dialog.edit(kIncrementEdit).setText(G6(c.increment));
    dialog.edit(kColoursPerIntervalEdit).setText(std::to_string(c.coloursPerInterval));
}

// The fields as numbers; false when one is not a number of its kind.
struct Fields {
    double start = 0.0, increment = 0.0;
    std::int32_t count = 0, colours = 1;
};
bool ReadFields(pellora::Dialog& dialog, Fields& f) {
    return ParseRealField(dialog.edit(kStartValueEdit).text().c_str(), f.start) &&
           ParseRealField(dialog.edit(kIncrementEdit).text().c_str(), f.increment) &&
           ParseCountField(dialog.edit(kContourCountEdit).text().c_str(), f.count) &&
           ParsePositiveCountField(dialog.edit(kColoursPerIntervalEdit).text().c_str(), f.colours);
}

// The precision rule with the fields as they stand; the message names the field.
bool ContourValuesPrecise(pellora::Dialog& dialog, int field) {
    Fields f;
    if (!ReadFields(dialog, f)) return true;  // the field checks report those
    if (ContourValuesArePrecise(static_cast<float>(f.start), static_cast<float>(f.increment), f.count, f.colours))
        return true;
    const int message = field == kStartValueEdit  ? 61212
                        : field == kIncrementEdit ? 61213
                        : field == kContourCountEdit ? 61214
                                                     : 61215;
    ShowStringMessage(Owner(dialog), message);
    dialog.edit(field).setFocus();
    dialog.edit(field).selectAll();
    return false;
}

void Reject(pellora::Dialog& dialog, int field, int message, const std::string& previous) {
    ShowStringMessage(Owner(dialog), message);
    dialog.edit(field).setText(previous);
    dialog.edit(field).setFocus();
    dialog.edit(field).selectAll();
}

// The check of a field that lost the focus.
void CheckField(pellora::Dialog& dialog, DrawContoursState& state, int field) {
    if (state.checking) return;
    state.checking = true;
    const std::string text = dialog.edit(field).text();
    double real = 0.0;
    std::int32_t whole = 0;
    const ContourSettings& w = state.working;
    bool ok = true;
    switch (field) {
        case kStartValueEdit:
            ok = ParseRealField(text.c_str(), real);
            if (!ok) Reject(dialog, field, kRealResetMessage, G6(w.startValue));
            break;
        case kIncrementEdit:
            ok = ParsePositiveRealField(text.c_str(), real);
            if (!ok) Reject(dialog, field, kPositiveRealResetMessage, G6(w.increment));
            break;
        case kContourCountEdit:
            ok = ParseCountField(text.c_str(), whole);
            if (!ok) Reject(dialog, field, kCountResetMessage, std::to_string(w.contourCount));
            break;
        case kColoursPerIntervalEdit:
            ok = ParsePositiveCountField(text.c_str(), whole);
            if (!ok) Reject(dialog, field, kPositiveCountResetMessage, std::to_string(w.coloursPerInterval));
            break;
        default:
            break;
    }
    if (ok) ContourValuesPrecise(dialog, field);
    if (field != kColoursPerIntervalEdit) {
        UpdateContourControls(dialog, state);
        ShowContourRange(dialog, state);
    }
    state.checking = false;
}

bool ContourComputationAcceptable(pellora::Dialog& dialog, DrawContoursState& state, const Fields& f) {
    if (state.warningAccepted) return true;
    const std::int32_t colours = ShadingShown() ? f.colours : 1;
    if (ContourWorkIsSmall(f.count, colours, static_cast<long long>(TheResultsModel().elements.Count()))) return true;
    const std::string caption = LoadProgramString(kWarningCaption);
    const std::string text = LoadProgramString(kLongComputationMessage);
    if (ShowCaptionedMessage(Owner(dialog), pellora::MB_YESNO | pellora::MB_ICONEXCLAMATION, caption.c_str(),
                             text.c_str()) != pellora::IDYES)
        return false;
    state.warningAccepted = true;
    return true;
}

// The checks of Apply and OK: every field a number of its kind, then the warning.
bool OkChecks(pellora::Dialog& dialog, DrawContoursState& state, Fields& f) {
    const auto fail = [&](int field, int message) {
        ShowStringMessage(Owner(dialog), message);
        dialog.edit(field).setFocus();
        dialog.edit(field).selectAll();
        return false;
    };
    if (!ParseRealField(dialog.edit(kStartValueEdit).text().c_str(), f.start)) return fail(kStartValueEdit, kRealMessage);
    if (!ParseRealField(dialog.edit(kIncrementEdit).text().c_str(), f.increment))
        return fail(kIncrementEdit, kRealMessage);
    if (!ParseCountField(dialog.edit(kContourCountEdit).text().c_str(), f.count))
        return fail(kContourCountEdit, kCountMessage);
    if (!ParsePositiveCountField(dialog.edit(kColoursPerIntervalEdit).text().c_str(), f.colours))
        return fail(kColoursPerIntervalEdit, kPositiveCountMessage);
    return ContourComputationAcceptable(dialog, state, f);
}

void Apply(pellora::Dialog& dialog, DrawContoursState& state, const Fields& f) {
    ContourSettings& w = state.working;
    w.startValue = static_cast<float>(f.start);
    w.increment = static_cast<float>(f.increment);
    w.contourCount = f.count;
    w.coloursPerInterval = f.colours;
    w.colourRampMethod = dialog.combo(kMethodCombo).currentIndex();
    ResultsModel& m = TheResultsModel();
    m.contour = w;
    ComputeContours();
    state.applied = true;
    if (CVorn3View* view = TheContourView()) view->InvalidatePage();
    UpdateContourControls(dialog, state);
}

void Close(pellora::Dialog& dialog) {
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
    pellora::ComboHandle parameters = dialog.combo(kParameterCombo);
    int selected = -1;
    for (const ResultParameter& p : ContourParameters()) {
        const int index = parameters.append(LoadProgramString(p.labelId));
        parameters.setItemData(index, p.code);
        if (p.code == m.contour.parameter) selected = index;
    }
    if (selected < 0) {
        selected = 0;
        m.contour.parameter = static_cast<std::int32_t>(parameters.itemData(0));
    }
    parameters.setCurrentIndex(selected);
    pellora::ComboHandle methods = dialog.combo(kMethodCombo);
    for (int id : kMethodNames) methods.append(LoadProgramString(id));
    methods.setCurrentIndex(m.contour.colourRampMethod >= 0 && m.contour.colourRampMethod < 5 ? m.contour.colourRampMethod : 0);
    state.snapshot = state.working = m.contour;
    state.lastParameter = m.contour.parameter;
    if (!ComputeContourRange(state.working.parameter, state.working.dataMinimum, state.working.dataMaximum)) {
        NothingToContour(dialog);
        dialog.postCommand(pellora::IDCANCEL, 1);
        return 1;
    }
    ContourSettings& w = state.working;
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
    pellora::ComboHandle parameters = dialog.combo(kParameterCombo);
    const int index = parameters.currentIndex();
    if (index < 0) return;
    const auto code = static_cast<std::int32_t>(parameters.itemData(index));
    if (code == state.lastParameter) return;
    state.lastParameter = code;
    ContourSettings& w = state.working;
    w.parameter = code;
    if (!ComputeContourRange(code, w.dataMinimum, w.dataMaximum)) {
        NothingToContour(dialog);
        dialog.sendCommand(pellora::IDCANCEL);
        return;
    }
    SuggestContourValues(w.dataMinimum, w.dataMaximum, w.startValue, w.increment, w.contourCount,
                         w.coloursPerInterval);
    ShowValues(dialog, w);
    UpdateContourControls(dialog, state);
    ShowContourRange(dialog, state);
}

void PickColour(pellora::Dialog& dialog, DrawContoursState& state, bool start) {
    pellora::ColourRef& colour = start ? state.working.startColour : state.working.endColour;
    const QColor chosen = QColorDialog::getColor(
        QColor(pellora::RedOf(colour), pellora::GreenOf(colour), pellora::BlueOf(colour)), &dialog);
    if (chosen.isValid()) colour = pellora::PaletteRgb(chosen.red(), chosen.green(), chosen.blue());
    UpdateContourControls(dialog, state);
}

long long DrawContoursProc(pellora::Dialog& dialog, const pellora::DialogEvent& event, DrawContoursState& state) {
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
                case kContourViewChangedCommand:
                    UpdateContourControls(dialog, state);
                    return 1;
                case kParameterCombo:
                    if (event.notify == Notify::SelectionChange) ParameterChanged(dialog, state);
                    return 1;
                case kMethodCombo:
                    if (event.notify == Notify::SelectionChange) UpdateContourControls(dialog, state);
                    return 1;
                case kStartValueEdit:
                case kIncrementEdit:
                case kContourCountEdit:
                case kColoursPerIntervalEdit:
                    if (event.notify == Notify::KillFocus) CheckField(dialog, state, event.id);
                    return 1;
                case kStartColourButton:
                case kEndColourButton:
                    PickColour(dialog, state, event.id == kStartColourButton);
                    return 1;
                case kApplyButton: {
                    Fields f;
                    if (OkChecks(dialog, state, f)) Apply(dialog, state, f);
                    return 1;
                }
                case pellora::IDOK: {
                    Fields f;
                    if (!OkChecks(dialog, state, f)) return 1;
                    Apply(dialog, state, f);
                    ResultsModel& m = TheResultsModel();
                    FreeContourLineList(m.stepIsolines);
                    ComputeStepIsoline(kPressureCode, 0.0f);
                    ComputeContourRange(m.contour.parameter, m.contour.dataMinimum, m.contour.dataMaximum);
                    m.contourModified = true;
                    Close(dialog);
                    return 1;
                }
                case pellora::IDCANCEL: {
                    ResultsModel& m = TheResultsModel();
                    m.contour = state.snapshot;
                    if (state.applied) {
                        ComputeContourRange(m.contour.parameter, m.contour.dataMinimum, m.contour.dataMaximum);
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

void RegisterDrawContoursDialog() {
    DialogProcTable()[kDrawContoursDialog] =
        pellora::StatefulDialogProc<DrawContoursState>(DrawContoursState{}, DrawContoursProc);
}
