/*
 * Runs the modal dialogs that estimate a conductivity or water-content function for the function
 * editor. The entry function picks a dialog by the editor's current function kind and hands a
 * shared dialog procedure three callbacks: one fills the fields, one follows combo boxes, one
 * accepts. Starting values come from the remembered estimation in the editor state, the editor
 * form's own fields and the model's function tables. On OK the fields are checked in turn, copied
 * into a request and passed to the estimating routine with the form. A refused check leaves the
 * dialog open with the focus moved to a field to correct.
 */
#include "functions/ui/HydraulicEstimateDialogs.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "curves/CFuncFredXing.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/DialogFields.h"
#include "framework/ui/Help.h"
#include "functions/EditorEstimates.h"
#include "functions/EstimateDialogFields.h"
#include "functions/EstimationMessages.h"
#include "functions/FunctionEditorIds.h"
#include "functions/FunctionEditorState.h"
#include "functions/FunctionWorkingCurve.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kNoWaterContentFunctionMessage = 1580;
constexpr int kNoMethodMessage = 61263;
constexpr int kRealMessage = 1051;
constexpr int kPositiveRealMessage = 1052;
constexpr int kNonNegativeRealMessage = 1053;
constexpr int kPositiveIntegerMessage = 1055;
constexpr int kNoPointMessage = 1259;
// The order must match the values of ConductivityEstimationMethod, because AcceptConductivity
// casts the selected row straight to that enum.
constexpr int kConductivityMethodTexts[] = {61265, 61264, 61267};
// Indexed by method number, so the order must follow WaterContentEstimationMethod.
// InitWaterContent starts at index 2 when the model has no grain-size functions.
constexpr int kWaterContentMethodTexts[] = {61258, 61259, 61260, 61261};
constexpr int kFirstClosedFormMethod = 2;  // water content: the methods without a grain-size function

// Pads to three places so that the numbers line up in a list: 7 becomes two spaces and "7". The
// padded text is for display; the number itself is kept as item data and read back by
// SelectedNumber.
std::string Number(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", number);
    return text;
}

// Lists the numbers of a table's functions and selects `remembered` (else the first when `first`).
void ListFunctions(pellora::Dialog& dialog, int id, FunctionKind kind, int remembered, bool first) {
    pellora::ComboHandle combo = dialog.combo(id);
    const FunctionTable& table = Model().Functions(kind);
    for (std::size_t i = 0; i < table.Count(); ++i) {
        // Entries numbered 0 are left out, since 0 is what SelectedNumber returns for no
        // selection.
        if (table[i].number == 0) continue;
        const int row = combo.append(Number(table[i].number));
        combo.setItemData(row, table[i].number);
        if (table[i].number == remembered) combo.setCurrentIndex(row);
    }
    if (combo.currentIndex() < 0 && first && combo.count() > 0) combo.setCurrentIndex(0);
}

// Takes the number from the item data, not from the row, as skipped entries make the two differ.
// Returns 0 when no row is selected, which callers test with "< 1".
int SelectedNumber(pellora::Dialog& dialog, int id) {
    pellora::ComboHandle combo = dialog.combo(id);
    const int row = combo.currentIndex();
    return row < 0 ? 0 : static_cast<int>(combo.itemData(row));
}

void Show(pellora::Dialog& dialog, int id, const char* format, double value) {
    dialog.edit(id).setText(Formatted(format, value));
}

// The result is false in every case, so a check can show its message, move the focus and fail in
// one return statement.
bool Refuse(pellora::Dialog& dialog, int message, int focus) {
    ShowStringMessage(dialog.windowId(), message);
    dialog.control(focus).setFocus();
    return false;
}

// Blank text, meaning empty or just spaces and tabs, yields 0 and so fails before IsRealText sees
// it. Fields that may stay blank need a checker of their own, as the compressibility field has.
bool CheckReal(pellora::Dialog& dialog, int id, ValueCheck check, int message) {
    auto real = [](const char* text, ValueCheck c) {
        return std::string_view(text).find_first_not_of(" \t") != std::string_view::npos ? IsRealText(text, c)
                                                                                         : 0;
    };
    return ValidateDlgField(dialog, id, real, check, message) != 0;
}

bool CheckCount(pellora::Dialog& dialog) {
    auto count = [](const char* text, ValueCheck c) {
        return std::string_view(text).find_first_not_of(" \t") != std::string_view::npos
                   ? IsIntegerText(text, c)
                   : 0;
    };
    return ValidateDlgField(dialog, IDC_ESTIMATE_POINT_COUNT, count, ValueCheck::Positive,
                            kPositiveIntegerMessage) != 0;
}

// The pressure range and the number of points, shared by both dialogs: checked as typed, then the
// maximum above the minimum and more than one point.
bool ReadRange(pellora::Dialog& dialog, ValueCheck pressureCheck, int pressureMessage, float& minimum,
               float& maximum, int& count) {
    // The first bad field ends the chain, so the user deals with one message at a time. The text
    // must pass here before it is converted below.
    if (!CheckReal(dialog, IDC_ESTIMATE_MIN_PRESSURE, pressureCheck, pressureMessage) ||
        !CheckReal(dialog, IDC_ESTIMATE_MAX_PRESSURE, pressureCheck, pressureMessage) || !CheckCount(dialog))
        return false;
    minimum = static_cast<float>(GetDlgItemFloat(dialog, IDC_ESTIMATE_MIN_PRESSURE));
    maximum = static_cast<float>(GetDlgItemFloat(dialog, IDC_ESTIMATE_MAX_PRESSURE));
    count = std::atoi(dialog.edit(IDC_ESTIMATE_POINT_COUNT).text().c_str());
    // Compared after rounding to float, so two different entries can count as equal: 100000.001
    // and 100000.002 both become 100000 and are refused. By then the output arguments are already
    // written, so callers must not use them after a false return.
    if (!(maximum > minimum))
        return Refuse(dialog, kMaximumNotAboveMinimumMessage, IDC_ESTIMATE_MIN_PRESSURE);
    // A count of 1 passes the positive-integer check above, but a range needs a point at each end.
    if (count <= 1) return Refuse(dialog, kNoPointMessage, IDC_ESTIMATE_POINT_COUNT);
    if (!EstimatePointCountFits(count))
        return Refuse(dialog, kTooManyEstimatePointsMessage, IDC_ESTIMATE_POINT_COUNT);
    return true;
}

// The "%1.5g" format keeps five significant digits, so 1234567 shows as 1.2346e+06. Accepting
// reads the field text back, so that rounded value is the one used.
void ShowRememberedRange(pellora::Dialog& dialog, const FunctionEstimation& e) {
    Show(dialog, IDC_ESTIMATE_MIN_PRESSURE, "%1.5g", e.kindRealA);
    Show(dialog, IDC_ESTIMATE_MAX_PRESSURE, "%1.5g", e.kindRealB);
    dialog.edit(IDC_ESTIMATE_POINT_COUNT).setText(std::to_string(e.kindIntA));
}

// A water-content function with a Fredlund-Xing closed form offers its pressure limits.
void WaterContentFunctionChanged(pellora::Dialog& dialog) {
    const FunctionTable& table = Model().Functions(FunctionKind::WaterContent);
    const int number = SelectedNumber(dialog, IDC_ESTIMATE_WATER_CONTENT_FUNCTION);
    // Function number N sits at index N - 1, so number 3 is table[2]. With no selection the number
    // is 0 and the pressure fields stay as they are.
    if (number < 1 || static_cast<std::size_t>(number) > table.Count()) return;
    const auto* closed =
        dynamic_cast<const CFuncFredXing*>(table[static_cast<std::size_t>(number) - 1].curveModel);
    // The cast gives null both for another kind of curve model and for a function with no model;
    // either way the remembered range returns, replacing limits offered for an earlier selection.
    if (!closed) {
        ShowRememberedRange(dialog, EditorState().estimation);
        return;
    }
    RealValue lowest(0.0), highest(0.0);
    closed->GetPressureLimits(lowest, highest);
    Show(dialog, IDC_ESTIMATE_MIN_PRESSURE, "%1.5g", lowest.value);
    Show(dialog, IDC_ESTIMATE_MAX_PRESSURE, "%1.5g", highest.value);
}

// The dialog procedure both estimate dialogs share: `init` fills the fields, `changed` follows a combo
// box's new selection, `accept` runs the estimate on OK (true ends the dialog with 1).
struct EstimateDialogParts {
    // Both callers pass the resource id of the dialog itself.
    int helpId;
    std::function<void(pellora::Dialog&)> init;
    std::function<void(pellora::Dialog&, int combo)> changed;
    std::function<bool(pellora::Dialog&)> accept;
};

// The returned procedure holds its own copy of `parts`, so the temporary built by the caller may
// go away. Handled messages return 1 and others 0.
pellora::DialogProc EstimateDialogProc(EstimateDialogParts parts) {
    return [parts](pellora::Dialog& dialog, const pellora::DialogEvent& event) -> long long {
        using pellora::DialogMessage;
        switch (event.message) {
            case DialogMessage::Init:
                parts.init(dialog);
                return 1;
            case DialogMessage::Help:
                ShowHelpForId(parts.helpId);
                return 1;
            case DialogMessage::Command:
                if (event.id == pellora::IDOK) {
                    // When `accept` returns false the dialog stays open with the user's entries
                    // intact.
                    if (parts.accept(dialog)) dialog.end(1);
                } else if (event.id == pellora::IDCANCEL) {
                    dialog.end(0);
                } else if (event.notify == pellora::Notify::SelectionChange) {
                    parts.changed(dialog, event.id);
                }
                return 1;
            default:
                return 0;
        }
    };
}

void InitConductivity(pellora::Dialog& dialog, FunctionEditorForm& form) {
    const FunctionEstimation& e = EditorState().estimation;
    pellora::ComboHandle methods = dialog.combo(IDC_ESTIMATE_METHOD);
    for (int text : kConductivityMethodTexts) methods.append(LoadProgramString(text));
    // A remembered method outside rows 0 to 2 falls back to the first.
    methods.setCurrentIndex(e.kindIntB >= 0 && e.kindIntB < 3 ? e.kindIntB : 0);
    dialog.edit(IDC_SATURATED_VALUE).setText(form.Control(kSaturatedValueId).text);
    ListFunctions(dialog, IDC_ESTIMATE_WATER_CONTENT_FUNCTION, FunctionKind::WaterContent, e.kindByteA,
                  false);
    // The remembered range goes in first because the next call returns without touching the fields
    // when no function is selected. With a Fredlund-Xing function selected, its limits then
    // overwrite this range.
    ShowRememberedRange(dialog, e);
    WaterContentFunctionChanged(dialog);
    dialog.control(IDC_ESTIMATE_WATER_CONTENT_FUNCTION).setFocus();
}

// Checks the selections first, then the typed fields, and calls the estimator once all have
// passed. A zero result from the estimator counts as a refusal, so the dialog stays open.
bool AcceptConductivity(pellora::Dialog& dialog, FunctionEditorForm& form) {
    ConductivityEstimateRequest r;
    r.waterContentFunction = SelectedNumber(dialog, IDC_ESTIMATE_WATER_CONTENT_FUNCTION);
    const int method = dialog.combo(IDC_ESTIMATE_METHOD).currentIndex();
    if (r.waterContentFunction < 1)
        return Refuse(dialog, kNoWaterContentSelectedMessage, IDC_ESTIMATE_WATER_CONTENT_FUNCTION);
    if (method < 0) return Refuse(dialog, kNoMethodMessage, IDC_ESTIMATE_METHOD);
    if (!ReadRange(dialog, ValueCheck::AnyValue, kRealMessage, r.minimumPressure, r.maximumPressure,
                   r.pointCount) ||
        !CheckReal(dialog, IDC_SATURATED_VALUE, ValueCheck::Positive, kPositiveRealMessage))
        return false;
    r.method = static_cast<ConductivityEstimationMethod>(method);
    r.saturatedConductivity = static_cast<float>(GetDlgItemFloat(dialog, IDC_SATURATED_VALUE));
    return EstimateConductivityInEditor(form, r) != 0;
}

// Decides how rows of the water-content method list map to methods, so filling the list and
// reading it back must both depend on this same test.
bool HasGrainSizeFunctions() {
    return Model().Functions(FunctionKind::GrainSize).Count() > 0;
}

// Without grain-size functions the list starts at method 2, so row 0 means method 2 and row 1
// means method 3. With no row selected the result is meaningless (-1 or 1), so callers must test
// the row index as well.
WaterContentEstimationMethod ChosenMethod(pellora::Dialog& dialog) {
    const int index = dialog.combo(IDC_ESTIMATE_METHOD).currentIndex();
    return static_cast<WaterContentEstimationMethod>(index +
                                                     (HasGrainSizeFunctions() ? 0 : kFirstClosedFormMethod));
}

bool GrainSizeMethod(WaterContentEstimationMethod m) {
    return m == WaterContentEstimationMethod::AryaParis || m == WaterContentEstimationMethod::ModifiedKovacs;
}

void ShowGrainSizeDescription(pellora::Dialog& dialog) {
    const FunctionTable& table = Model().Functions(FunctionKind::GrainSize);
    const int number = SelectedNumber(dialog, IDC_ESTIMATE_GRAIN_SIZE_FUNCTION);
    std::string text;
    if (number >= 1 && static_cast<std::size_t>(number) <= table.Count()) {
        const FunctionCurve& f = table[static_cast<std::size_t>(number) - 1];
        // The length is bounded by the array size, so a description that fills its array without a
        // terminating zero is not read past its end.
        text.assign(f.description, strnlen(f.description, sizeof f.description));
    }
    dialog.label(IDC_FUNCTION_DESCRIPTION).setText(text);
}

// Must run after the method list is filled and again whenever its selection changes. With no
// method selected, the closed-form parameters are enabled and the grain-size and liquid-limit
// fields are not.
void EnableWaterContentControls(pellora::Dialog& dialog) {
    const int index = dialog.combo(IDC_ESTIMATE_METHOD).currentIndex();
    const WaterContentEstimationMethod m = ChosenMethod(dialog);
    const bool grain = index >= 0 && GrainSizeMethod(m);
    // Disabled parameters keep their text, and AcceptWaterContent puts them through the positive
    // check whatever the method, so they need valid values even for a grain-size method.
    const bool closed = !grain || !HasGrainSizeFunctions();
    for (int id : {IDC_PARAMETER_A, IDC_PARAMETER_N, IDC_PARAMETER_M, IDC_ESTIMATE_A_LABEL,
                   IDC_ESTIMATE_N_LABEL, IDC_ESTIMATE_M_LABEL})
        dialog.control(id).setEnabled(closed);
    for (int id : {IDC_ESTIMATE_GRAIN_SIZE_FUNCTION, IDC_GRAIN_SIZE_FUNCTION_LABEL})
        dialog.control(id).setEnabled(grain);
    dialog.control(IDC_FUNCTION_DESCRIPTION).setVisible(grain);
    const bool kovacs = index >= 0 && m == WaterContentEstimationMethod::ModifiedKovacs;
    for (int id : {IDC_LIQUID_LIMIT, IDC_LIQUID_LIMIT_LABEL}) dialog.control(id).setEnabled(kovacs);
}

// The first parameter depends on the engineering unit, while the other two are the same for every
// unit.
void ShowDefaultParameters(pellora::Dialog& dialog) {
    switch (static_cast<EngineeringUnit>(EditorState().EngineeringUnit())) {
        case EngineeringUnit::Feet:
            Show(dialog, IDC_PARAMETER_A, "%4.0f", 2000.0);
            break;
        case EngineeringUnit::Inches:
            Show(dialog, IDC_PARAMETER_A, "%2.0f", 20.0);
            break;
        case EngineeringUnit::Millimetres:
            Show(dialog, IDC_PARAMETER_A, "%2.1f", 0.1);
            break;
        default:
            Show(dialog, IDC_PARAMETER_A, "%3.0f", 100.0);
            break;
    }
    Show(dialog, IDC_PARAMETER_N, "%1.4f", 2.0);
    Show(dialog, IDC_PARAMETER_M, "%1.4f", 1.0);
}

bool AcceptWaterContent(pellora::Dialog& dialog, FunctionEditorForm& form) {
    const int index = dialog.combo(IDC_ESTIMATE_METHOD).currentIndex();
    if (index < 0) return Refuse(dialog, kNoMethodMessage, IDC_ESTIMATE_METHOD);
    WaterContentEstimateRequest r;
    r.method = ChosenMethod(dialog);
    r.grainSizeFunction = SelectedNumber(dialog, IDC_ESTIMATE_GRAIN_SIZE_FUNCTION);
    // A missing grain-size function blocks just the methods that use one; for the others the
    // number may go into the request as 0.
    if (GrainSizeMethod(r.method) && r.grainSizeFunction < 1)
        return Refuse(dialog, kNoGrainSizeFunctionMessage, IDC_ESTIMATE_GRAIN_SIZE_FUNCTION);
    // Log suction takes logarithms of the pressures: only suctions will do.
    const bool log = EditorState().logSuction != 0;
    if (!ReadRange(dialog, log ? ValueCheck::Negative : ValueCheck::AnyValue, log ? 61266 : kRealMessage,
                   r.minimumPressure, r.maximumPressure, r.pointCount))
        return false;
    for (int id : {IDC_SATURATED_VALUE, IDC_PARAMETER_A, IDC_PARAMETER_N, IDC_PARAMETER_M})
        if (!CheckReal(dialog, id, ValueCheck::Positive, kPositiveRealMessage)) return false;
    // Mv is checked as the editor's own field checks it; left blank it is 0.
    auto blankOrReal = [](const char* text, ValueCheck c) {
        return std::string_view(text).find_first_not_of(" \t") == std::string_view::npos
                   ? 1
                   : IsRealText(text, c);
    };
    if (!ValidateDlgField(dialog, IDC_ESTIMATE_COMPRESSIBILITY, blankOrReal, ValueCheck::NonNegative,
                          kNonNegativeRealMessage))
        return false;
    r.saturatedContent = static_cast<float>(GetDlgItemFloat(dialog, IDC_SATURATED_VALUE));
    r.compressibility = static_cast<float>(GetDlgItemFloat(dialog, IDC_ESTIMATE_COMPRESSIBILITY));
    r.a = static_cast<float>(GetDlgItemFloat(dialog, IDC_PARAMETER_A));
    r.n = static_cast<float>(GetDlgItemFloat(dialog, IDC_PARAMETER_N));
    r.m = static_cast<float>(GetDlgItemFloat(dialog, IDC_PARAMETER_M));
    r.liquidLimit = static_cast<float>(GetDlgItemFloat(dialog, IDC_LIQUID_LIMIT));
    // The limit is expected in percent, so a value strictly between 0 and 1 is taken for a
    // fraction: 0.35 is refused, while 35 and 0 pass. Other methods skip this test.
    if (r.method == WaterContentEstimationMethod::ModifiedKovacs && r.liquidLimit > 0.0f &&
        r.liquidLimit < 1.0f)
        return Refuse(dialog, kLiquidLimitPercentMessage, IDC_LIQUID_LIMIT);
    return EstimateWaterContentInEditor(form, r) != 0;
}

void InitWaterContent(pellora::Dialog& dialog, FunctionEditorForm& form) {
    const FunctionEstimation& e = EditorState().estimation;
    const bool grain = HasGrainSizeFunctions();
    pellora::ComboHandle methods = dialog.combo(IDC_ESTIMATE_METHOD);
    for (int i = grain ? 0 : kFirstClosedFormMethod; i < 4; ++i)
        methods.append(LoadProgramString(kWaterContentMethodTexts[i]));
    // Turns the remembered method number into a row. Without grain-size functions, method 3 gives
    // row 1, while method 0 gives -2, is out of range and selects the last row instead.
    const int remembered = e.kindIntC - (grain ? 0 : kFirstClosedFormMethod);
    methods.setCurrentIndex(remembered >= 0 && remembered < methods.count() ? remembered
                                                                            : methods.count() - 1);
    dialog.edit(IDC_SATURATED_VALUE).setText(form.Control(kSaturatedValueId).text);
    dialog.edit(IDC_ESTIMATE_COMPRESSIBILITY).setText(form.Control(kSecondValueId).text);
    // Passing true selects the first listed function if the remembered one is gone, so a
    // grain-size method has a function to work with from the start.
    ListFunctions(dialog, IDC_ESTIMATE_GRAIN_SIZE_FUNCTION, FunctionKind::GrainSize, e.kindByteB, true);
    ShowRememberedRange(dialog, e);
    // Zero stands for no remembered parameters, as accepting requires a positive value here. This
    // one field decides for all three.
    if (e.kindRealC != 0.0f) {
        dialog.edit(IDC_PARAMETER_A).setText(RememberedParameterText("%2.1f", e.kindRealC));
        dialog.edit(IDC_PARAMETER_N).setText(RememberedParameterText("%1.4f", e.kindRealD));
        dialog.edit(IDC_PARAMETER_M).setText(RememberedParameterText("%1.4f", e.kindRealE));
    } else {
        ShowDefaultParameters(dialog);
    }
    Show(dialog, IDC_LIQUID_LIMIT, "%1.4f", e.kindRealF);
    // These two calls read the combo boxes, so they must follow the filling of both lists and the
    // choice of their rows.
    ShowGrainSizeDescription(dialog);
    EnableWaterContentControls(dialog);
    dialog.control(IDC_ESTIMATE_METHOD).setFocus();
}

}  // namespace

// Returns 1 after an accepted estimate, 0 after a cancel or when there is no water-content
// function to estimate conductivity from, and -1 for a function kind without an estimate here. The
// callbacks hold `form` by reference, so it must outlive the modal run.
int RunHydraulicEstimateDialog(pellora::Dialog& owner, FunctionEditorForm& form) {
    switch (EditorState().kind) {
        case FunctionKind::Conductivity:
            if (Model().Functions(FunctionKind::WaterContent).Count() == 0) {
                ShowStringMessage(owner.windowId(), kNoWaterContentFunctionMessage);
                return 0;
            }
            return pellora::Dialog::RunModal(
                IDD_ESTIMATE_CONDUCTIVITY, &owner,
                EstimateDialogProc({IDD_ESTIMATE_CONDUCTIVITY,
                                    [&form](pellora::Dialog& d) { InitConductivity(d, form); },
                                    [](pellora::Dialog& d, int combo) {
                                        // The method list also reports selection changes, and
                                        // those must not reset pressures the user has typed.
                                        if (combo == IDC_ESTIMATE_WATER_CONTENT_FUNCTION)
                                            WaterContentFunctionChanged(d);
                                    },
                                    [&form](pellora::Dialog& d) { return AcceptConductivity(d, form); }}));
        case FunctionKind::WaterContent:
            return pellora::Dialog::RunModal(
                IDD_ESTIMATE_WATER_CONTENT, &owner,
                EstimateDialogProc({IDD_ESTIMATE_WATER_CONTENT,
                                    [&form](pellora::Dialog& d) { InitWaterContent(d, form); },
                                    [](pellora::Dialog& d, int combo) {
                                        if (combo == IDC_ESTIMATE_METHOD) EnableWaterContentControls(d);
                                        if (combo == IDC_ESTIMATE_GRAIN_SIZE_FUNCTION)
                                            ShowGrainSizeDescription(d);
                                    },
                                    [&form](pellora::Dialog& d) { return AcceptWaterContent(d, form); }}));
        default:
            return -1;
    }
}
