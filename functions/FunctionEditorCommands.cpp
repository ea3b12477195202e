/*
 * Carries out the commands of the function editor: opening, editing, deleting, pasting and copying
 * rows, changing the shape of the curve, showing the graph, and accepting or cancelling. The
 * dialog's text rows are what the user edits, and BuildCurveFromList turns them into the working
 * curve held in the shared EditorState(). Commands that add or replace rows or switch log suction
 * copy the rows first and put them back when the rebuild returns a negative result. Controls and
 * state describe the same settings, so a command that changes one updates the other.
 */
#include "functions/FunctionEditorCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>

#include "curves/CFuncFredXing.h"
#include "curves/CurveSliders.h"
#include "framework/EngineeringUnits.h"
#include "framework/ListItemSearch.h"
#include "framework/ListText.h"
#include "framework/MessageBox.h"
#include "framework/RealValue.h"
#include "framework/StringTable.h"
#include "framework/Tokenizer.h"
#include "functions/FunctionEditorIds.h"
#include "functions/FunctionKindTexts.h"
#include "functions/FunctionStorage.h"
#include "functions/FunctionWorkingCurve.h"

namespace {

constexpr const char* kTimeHeading = "Time";
constexpr const char* kVolumeHeading = "Volume";
// A comma always separates fields, so a pasted line "0,5" is the point x 0, y 5 and not the number
// one half.
constexpr const char* kPasteDelimiters = ",; \t";
constexpr int kStepFitPosition = 100;     // "Exact"
constexpr int kStepSegmentPosition = 50;  // the default exponent 1.5
constexpr float kDefaultSegmentExponent = 1.5f;
// How near typed parameters must be to those of the attached curve to count as unchanged.
constexpr double kParameterTolerance = 1.0 / 65536.0;
constexpr int kSelectionTextMode = 2;  // x TAB y

// The highest pressure an estimate of a log-suction function reaches, by the model's unit.
struct LogSuctionMaximum {
    EngineeringUnit unit;
    float maximum;
};
// A unit that is not in this table leaves the maximum at 0 in SwitchLogSuction.
constexpr LogSuctionMaximum kLogSuctionMaxima[] = {
    {EngineeringUnit::Metres, -0.01f},
    {EngineeringUnit::Feet, -0.2f},
    {EngineeringUnit::Inches, -0.002f},
    {EngineeringUnit::Millimetres, -1e-5f},
};

// Only spaces and tabs count as blank.
bool NotBlank(const char* text) {
    return std::string_view(text).find_first_not_of(" \t") != std::string_view::npos;
}

// A field check in which a blank field is no value.
bool ValidateNumberField(FunctionEditorForm& dialog, int field, ValueCheck check, int message) {
    auto predicate = [](const char* text, ValueCheck c) { return NotBlank(text) && IsRealText(text, c); };
    return ValidateDlgField(dialog, field, predicate, check, message) != 0;
}

void Enable(EditorControl& control, bool on) {
    control.enabled = on;
}

// A dialog without the check box counts as unchecked; Has must come first, before the control is
// read.
bool LogSuctionChecked(const FunctionEditorForm& dialog) {
    return dialog.Has(kUseLogSuctionId) && dialog.Control(kUseLogSuctionId).checked;
}

// The kind is tested first, so the boundary type combo is read only for a boundary function.
bool HeadVsVolume(const FunctionEditorForm& dialog) {
    return EditorState().kind == FunctionKind::Boundary &&
           dialog.Control(kBoundaryTypeComboId).position == kHeadVsVolume;
}

// The value a row shows for `x`, as "%11.4e" keeps it: two x are the same point when these agree.
double AsListed(double x) {
    char text[32];
    // Five significant digits remain: 1.00001 and 1.00002 both become 1.0000e+00 and so count as
    // one point.
    std::snprintf(text, sizeof text, "%11.4e", x);
    return std::strtod(text, nullptr);
}

// The x rule of a point by kind and mode: the check and its message; false for no rule.
bool XRule(const FunctionEditorForm& dialog, ValueCheck& check, int& message) {
    // The order of the branches matters. A boundary function looks only at its type, and a ticked
    // log suction box takes precedence over the rule for grain sizes.
    const FunctionKind kind = EditorState().kind;
    if (kind == FunctionKind::Boundary) {
        if (HeadVsVolume(dialog)) {
            check = ValueCheck::AnyValue;
            message = kAnyNumberMessage;
        } else {
            check = ValueCheck::NonNegative;
            message = kNonNegativeNumberMessage;
        }
    } else if (LogSuctionChecked(dialog)) {
        // The list holds pressures, and a suction is the pressure with its sign turned. A pressure
        // of 0 or more has no logarithm of suction, so it is refused.
        check = ValueCheck::Negative;
        message = kNegativeNumberMessage;
    } else if (kind == FunctionKind::GrainSize) {
        check = ValueCheck::Positive;
        message = kPositiveNumberMessage;
    } else {
        check = ValueCheck::AnyValue;
        message = kAnyNumberMessage;
    }
    return true;
}

// The message that refuses a pasted point, or 0.
int PastedPointFault(const FunctionEditorForm& dialog, const PastedPoint& p) {
    // Applies the rule of XRule to numbers that are already parsed. The x is tested before the y,
    // so a point that is wrong in both gets the message for its x.
    ValueCheck check = ValueCheck::AnyValue;
    int message = 0;
    XRule(dialog, check, message);
    const bool xFits = check == ValueCheck::AnyValue      ? true
                       : check == ValueCheck::NonNegative ? p.x >= 0.0
                       : check == ValueCheck::Negative    ? p.x < 0.0
                       : check == ValueCheck::Positive    ? p.x > 0.0
                                                          : true;
    if (!xFits) return message;
    switch (EditorState().kind) {
        case FunctionKind::Conductivity:
            return p.y > 0.0 ? 0 : kPositiveNumberMessage;
        case FunctionKind::Modifier:
            // Both ends belong to the range: 0 and 1 are accepted.
            return p.y >= 0.0 && p.y <= 1.0 ? 0 : kPercentageRangeMessage;
        default:
            return 0;
    }
}

// Rebuilds the curve from the rows; on a refusal puts `before` back. The result of BuildCurveFromList.
int RebuildOrRestore(FunctionEditorForm& dialog, const std::vector<std::string>& before) {
    const int built = BuildCurveFromList(dialog);
    // Only a negative result counts as a refusal. With 0 or more the new rows stay, even when they
    // are too few for a curve.
    if (built < 0) dialog.Rows() = before;
    return built;
}

// Reads state.logSuction, so the caller has to store the new setting before calling this.
void SetContinuationForSwitch(FunctionEditorState& state) {
    if (state.kind == FunctionKind::Boundary) {
        state.leftMode = 0;
        state.rightMode = 1;
    } else if (state.kind == FunctionKind::WaterContent && !state.logSuction) {
        state.leftMode = state.rightMode = 2;
    } else if (state.kind != FunctionKind::GrainSize && !state.logSuction) {
        state.leftMode = state.rightMode = kFlatContinuation;
    } else {
        state.leftMode = state.rightMode = 0;
    }
}

// With the graph open and fewer than its minimum of points left, the graph would lose its curve: asks
// first. False when the user keeps the rows.
bool ConfirmGraphLoss(FunctionEditorForm& dialog, int rowsLeft) {
    FunctionEditorState& state = EditorState();
    // Nothing is asked when the graph is closed, when a closed form supplies the curve without
    // points, or when enough rows remain.
    if (!state.graphOpen || state.closedForm || rowsLeft >= MinimumFunctionPoints(state.kind)) return true;
    const std::string text = LoadProgramString(kGraphClosesQuestion);
    const int answer = ShowCaptionedMessage(dialog.owner, pellora::MB_OKCANCEL | pellora::MB_ICONQUESTION,
                                            TextsOfKind(state.kind).editorCaption, text.c_str());
    if (answer != pellora::IDOK) return false;
    // The graph is closed here, before the rows are gone, so after a true result the caller is
    // expected to go on with the deletion.
    state.CloseGraph();
    return true;
}

void ShowSliders(FunctionEditorForm& dialog, bool enabled) {
    for (int id : {kFitPercentId, kFitTrackbarId, kSegmentPercentId, kSegmentTrackbarId})
        Enable(dialog.Control(id), enabled);
}

}  // namespace

bool ShowsSaturatedRow(FunctionKind kind) {
    return kind == FunctionKind::Conductivity || kind == FunctionKind::WaterContent ||
           kind == FunctionKind::ThermalConductivity || kind == FunctionKind::SpecificHeat;
}

bool ShowsSecondRow(FunctionKind kind) {
    return kind == FunctionKind::WaterContent || kind == FunctionKind::ThermalConductivity ||
           kind == FunctionKind::SpecificHeat;
}

void OpenFunctionEditor(FunctionEditorForm& dialog, const FunctionTable& table) {
    FunctionEditorState& state = EditorState();
    // The state outlives a single dialog. The closed form and the step flag of the function edited
    // before are cleared ahead of loading, and the step flag is read again afterwards.
    state.closedForm.reset();
    state.stepFlag = 0;
    LoadFunctionIntoEditor(dialog, table);
    const FunctionKind kind = state.kind;
    if (kind == FunctionKind::Boundary) {
        // Two copies are kept: ChangeBoundaryType moves boundaryPosition along with the combo,
        // while boundaryPositionAtLoad keeps the type the function came with.
        state.boundaryPositionAtLoad = state.boundaryPosition = dialog.Control(kBoundaryTypeComboId).position;
        dialog.Control(kFunctionTypeComboId).position =
            state.stepFlag ? kStepFunctionPosition : kSplineCurvePosition;
        // A step function has a fixed shape, so its sliders start disabled.
        ShowSliders(dialog, state.stepFlag == 0);
    }
    // The controls in this block are touched only in a dialog that has the saturated value field.
    if (dialog.Has(kSaturatedValueId)) {
        const FunctionKindTexts& texts = TextsOfKind(kind);
        EditorControl& estimate = dialog.Control(kEstimateId);
        estimate.visible = texts.estimates;
        // Disabled here: the window enables it for the kinds whose estimate dialog it has, so that the
        // button never does nothing.
        estimate.enabled = false;
        dialog.Control(kUseLogSuctionId).visible = texts.logSuction;
        for (int id : {kSaturatedValueId, kSaturatedLabelId})
            dialog.Control(id).visible = ShowsSaturatedRow(kind);
        for (int id : {kSecondValueId, kSecondLabelId}) dialog.Control(id).visible = ShowsSecondRow(kind);
    }
    dialog.Control(kCopyRowId).enabled = true;
    if (!ComputeSaturatedValue(dialog)) UpdateEditorControls(dialog);  // a function without points
}

// The whole selection is stored, but the edit fields are filled only when exactly one row is
// selected. With none or several, they keep what the user typed.
void SelectFunctionRows(FunctionEditorForm& dialog, const std::vector<int>& rows) {
    FunctionEditorState& state = EditorState();
    state.selection.assign(rows.begin(), rows.end());
    state.selectedCount = static_cast<int>(rows.size());
    dialog.Control(kCopyRowId).enabled = rows.size() <= 1;
    if (rows.size() != 1) return;
    // A negative index becomes a huge unsigned number here, so the one range test below catches it
    // as well.
    const std::size_t index = static_cast<std::size_t>(rows[0]);
    if (index >= dialog.Rows().size()) return;
    int number = 0;
    double x = 0.0, y = 0.0;
    // A row without a readable number, x and y leaves all three edit fields as they were, rather
    // than filling only some of them.
    if (std::sscanf(dialog.Rows()[index].c_str(), "%d", &number) != 1 ||
        !ReadFunctionRow(dialog.Rows()[index], x, y))
        return;
    dialog.Control(kEditRowNumberId).text = std::to_string(number);
    dialog.Control(kEditRowXId).text = Formatted("%11.4e", x);
    dialog.Control(kEditRowYId).text = Formatted("%11.4e", y);
}

// Returns 1 when the row is in the list, 0 when the y field is blank and nothing was done, and -1
// after a refusal. The number decides the target: a number found in the list replaces that row,
// another one appends a row.
int PutEditRowIntoList(FunctionEditorForm& dialog) {
    FunctionEditorState& state = EditorState();
    // Row numbers start at 1, as the message says.
    auto wholePositive = [](const char* text, ValueCheck check) {
        return NotBlank(text) && IsIntegerText(text, check);
    };
    if (!ValidateDlgField(dialog, kEditRowNumberId, wholePositive, ValueCheck::Positive,
                          kPositiveIntegerMessage))
        return -1;
    ValueCheck check = ValueCheck::AnyValue;
    int message = kAnyNumberMessage;
    XRule(dialog, check, message);
    if (!ValidateNumberField(dialog, kEditRowXId, check, message)) return -1;
    // A blank y is no error. It is tested after the number and the x, so faults in those two are
    // still reported.
    if (!NotBlank(dialog.Control(kEditRowYId).text.c_str())) return 0;
    if (!ValidateFunctionValueField(dialog, kEditRowYId)) return -1;

    const int number =
        static_cast<int>(std::strtol(dialog.Control(kEditRowNumberId).text.c_str(), nullptr, 10));
    const double x = ConvertFieldReal(dialog.Control(kEditRowXId).text.c_str());
    const double y = ConvertFieldReal(dialog.Control(kEditRowYId).text.c_str());
    std::vector<std::string>& rows = dialog.Rows();
    const int replaced = FindListItemByNumber(rows, number);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        double rx = 0.0, ry = 0.0;
        // The row about to be replaced is left out of the comparison; otherwise a new y for an
        // existing x would be refused as a duplicate of itself.
        if (static_cast<int>(i) == replaced || !ReadFunctionRow(rows[i], rx, ry)) continue;
        // Two points at one x would make a vertical piece of curve. Comparing the listed values
        // also catches points that differ only beyond the digits a row shows.
        if (AsListed(rx) == AsListed(x)) {
            ShowStringMessage(dialog.owner, kVerticalLineMessage);
            dialog.FocusAndSelectAll(kEditRowXId);
            return -1;
        }
    }
    // The copy has to be taken before the list is changed, as it is what a refused rebuild puts
    // back.
    const std::vector<std::string> before = rows;
    const std::string row = FormatFunctionRow(number, x, y);
    if (replaced >= 0)
        rows[static_cast<std::size_t>(replaced)] = row;
    else
        rows.push_back(row);
    // Read before the rebuild, so that the decision below rests on the selection the user had.
    const bool oneSelected = state.selectedCount == 1;
    if (RebuildOrRestore(dialog, before) < 0) return -1;
    if (oneSelected) {
        // The point may stand at another index after the rebuild, so it is looked up by its listed
        // x, which the check above has kept unique. If it is now the third row, the selection
        // becomes index 2 and the number field shows 3.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            double rx = 0.0, ry = 0.0;
            if (ReadFunctionRow(rows[i], rx, ry) && AsListed(rx) == AsListed(x)) {
                state.selection.assign(1, static_cast<int>(i));
                state.selectedCount = 1;
                dialog.Control(kEditRowNumberId).text = std::to_string(i + 1);
                break;
            }
        }
    }
    dialog.FocusAndSelectAll(kEditRowNumberId);
    return 1;
}

bool DeleteSelectedFunctionRows(FunctionEditorForm& dialog) {
    FunctionEditorState& state = EditorState();
    // Takes at most selectedCount entries and at most as many as the selection holds: a count of 5
    // over 3 entries gives 3, and a negative count gives none.
    std::vector<int> selected(
        state.selection.begin(),
        state.selection.begin() +
            std::min<std::size_t>(state.selection.size(),
                                  static_cast<std::size_t>(std::max(0, state.selectedCount))));
    std::vector<std::string>& rows = dialog.Rows();
    // Indices outside the list go first and repeated ones after the sort. A repeated index would
    // otherwise delete a second row and make the number of remaining rows too low.
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                                  [&](int i) { return i < 0 || static_cast<std::size_t>(i) >= rows.size(); }),
                   selected.end());
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    const int left = static_cast<int>(rows.size() - selected.size());
    // The question comes before any row is removed, so a cancelled deletion leaves the list and
    // the selection alone.
    if (!ConfirmGraphLoss(dialog, left)) return false;
    // Deletes from the end, so that the indices still to come stay valid. For rows 1 and 3, row 3
    // goes first and row 1 is still where it was.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) rows.erase(rows.begin() + *it);
    if (state.kind == FunctionKind::WaterContent) ApplySecondValue(dialog);
    if (left < MinimumFunctionPoints(state.kind) && !state.closedForm)
        state.pointCount = std::max(0, state.pointCount - static_cast<int>(selected.size()));
    else
        BuildCurveFromList(dialog);
    // The stored indices pointed into the list as it was before the deletion, so they cannot be
    // kept.
    state.selectedCount = 0;
    state.selection.clear();
    ApplySaturatedValue(dialog);
    dialog.Control(kCopyRowId).enabled = true;
    return true;
}

bool DeleteAllFunctionRows(FunctionEditorForm& dialog) {
    FunctionEditorState& state = EditorState();
    // With 0 rows left the question is put whenever the graph is open on a curve drawn from
    // points.
    if (!ConfirmGraphLoss(dialog, 0)) return false;
    dialog.Rows().clear();
    state.pointCount = 0;
    state.selectedCount = 0;
    state.selection.clear();
    ApplySaturatedValue(dialog);
    dialog.Control(kCopyRowId).enabled = true;
    return true;
}

// Reads one point from each line that is not blank. The points gather in a local list and are
// handed over only when every line was good; after a message id the output list is empty.
int ParsePastedFunctionPoints(const std::string& text, std::vector<PastedPoint>& points) {
    points.clear();
    std::vector<PastedPoint> read;
    for (const std::string& line : SplitTextLines(text)) {
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        // Tested before a further line is read: a text with exactly kMaxPastedPoints points
        // passes, and one more line that is not blank refuses the whole text.
        if (read.size() >= kMaxPastedPoints) return kTooManyPastedMessage;
        CTokenizer fields(line, kPasteDelimiters, 0);
        double values[2] = {0.0, 0.0};
        int found = 0;
        // Tokens are counted from 1. Reading stops after two numbers, so in "1, 2, 7" the 7 is
        // ignored.
        for (int k = 1; k <= fields.TokenCount() && found < 2; ++k) {
            const std::string field = fields.Token(k);
            if (field.empty()) continue;  // a run of delimiters
            float value = 0.0f;
            // The scan needs only a leading number: "12abc" reads as 12, while "abc" is refused.
            if (std::sscanf(field.c_str(), "%f", &value) != 1) return kMissingFieldMessage;
            // The scan also takes "inf" and "nan" for numbers, and neither can be a point.
            if (!std::isfinite(value)) return kAnyNumberMessage;
            values[found++] = value;
        }
        if (found < 2) return kMissingFieldMessage;
        read.push_back({values[0], values[1]});
    }
    points = std::move(read);
    return 0;
}

// All or nothing: either every pasted point enters the list and their count is returned, or the
// list stays as it was. 0 means the text held no points, -1 that a message was shown.
int PasteFunctionRows(FunctionEditorForm& dialog, const std::string& text) {
    std::vector<PastedPoint> points;
    if (const int message = ParsePastedFunctionPoints(text, points)) {
        ShowStringMessage(dialog.owner, message);
        return -1;
    }
    if (points.empty()) return 0;
    for (const PastedPoint& p : points)
        if (const int message = PastedPointFault(dialog, p)) {
            ShowStringMessage(dialog.owner, message);
            return -1;
        }
    std::vector<std::string>& rows = dialog.Rows();
    // Gathers the listed x of the present rows and of the pasted points. Once sorted, equal values
    // are neighbours, so one pass finds duplicates inside the pasted text as well as against the
    // list.
    std::vector<double> taken;
    for (const std::string& row : rows) {
        double x = 0.0, y = 0.0;
        if (ReadFunctionRow(row, x, y)) taken.push_back(AsListed(x));
    }
    for (const PastedPoint& p : points) taken.push_back(AsListed(p.x));
    std::sort(taken.begin(), taken.end());
    if (std::adjacent_find(taken.begin(), taken.end()) != taken.end()) {
        ShowStringMessage(dialog.owner, kVerticalLineMessage);
        dialog.FocusAndSelectAll(kEditRowXId);
        return -1;
    }
    const std::vector<std::string> before = rows;
    // Numbering goes on from the row count: with 4 rows present, the first pasted point becomes
    // number 5.
    int number = static_cast<int>(rows.size());
    for (const PastedPoint& p : points) rows.push_back(FormatFunctionRow(++number, p.x, p.y));
    if (RebuildOrRestore(dialog, before) < 0) return -1;
    dialog.FocusAndSelectAll(kEditRowNumberId);
    return static_cast<int>(points.size());
}

std::string SelectedFunctionRowsText(const FunctionEditorForm& dialog) {
    const FunctionEditorState& state = EditorState();
    std::vector<std::string> selected;
    // Stops at the shorter of the count and the stored selection, and skips an index that no
    // longer has a row.
    for (int i = 0; i < state.selectedCount && static_cast<std::size_t>(i) < state.selection.size(); ++i) {
        const std::size_t index = static_cast<std::size_t>(state.selection[static_cast<std::size_t>(i)]);
        if (index < dialog.Rows().size()) selected.push_back(dialog.Rows()[index]);
    }
    std::string text;
    ListSelectionText(selected, kSelectionTextMode, text);
    return text;
}

// Any trackbar other than the fit one is treated as the segment slider. The position is held
// within 0 to 100 before it goes into the state, the percent field and the trackbar, so the three
// agree.
void OnCurveSliderMoved(FunctionEditorForm& dialog, int trackbar, int position) {
    FunctionEditorState& state = EditorState();
    position = std::clamp(position, 0, 100);
    if (trackbar == kFitTrackbarId) {
        state.fitWeight = static_cast<float>(FitWeightFromSliderPosition(position));
        dialog.Control(kFitPercentId).text = std::to_string(position);
    } else {
        state.segmentExponent = static_cast<float>(CurveExponentFromSliderPosition(position));
        dialog.Control(kSegmentPercentId).text = std::to_string(position);
    }
    dialog.Control(trackbar).position = position;
    RecomputeEditedCurve(true);
}

void ApplySliderEdit(FunctionEditorForm& dialog, int edit) {
    FunctionEditorState& state = EditorState();
    const bool fit = edit == kFitPercentId;
    const int trackbar = fit ? kFitTrackbarId : kSegmentTrackbarId;
    // The position is worked back from the value in use, so that a refused entry can be replaced
    // by what the curve really has.
    const int current = fit ? SliderPositionFromFitWeight(state.fitWeight)
                            : SliderPositionFromCurveExponent(state.segmentExponent);
    // This points into the control's own string and must not be used after that string is assigned
    // below.
    const char* text = dialog.Control(edit).text.c_str();
    std::int32_t position = 0;
    if (!ParseCountField(text, position) || position > 100) {
        dialog.Control(edit).text = std::to_string(current);
        dialog.Control(trackbar).position = current;
        return;
    }
    dialog.Control(trackbar).position = position;
    const float value = static_cast<float>(fit ? FitWeightFromSliderPosition(position)
                                               : CurveExponentFromSliderPosition(position));
    float& working = fit ? state.fitWeight : state.segmentExponent;
    // An exact comparison works here: the same position passes through the same conversion as in
    // OnCurveSliderMoved and gives the same float. An unchanged field therefore causes no
    // recomputation.
    if (value == working) return;
    working = value;
    RecomputeEditedCurve(true);
}

bool SwitchLogSuction(FunctionEditorForm& dialog) {
    FunctionEditorState& state = EditorState();
    std::vector<std::string>& rows = dialog.Rows();
    const std::vector<std::string> before = rows;
    const std::vector<std::string> heldBefore = state.heldRows;
    const float firstYBefore = state.heldFirstY;
    // The check box already shows the new setting when this runs, so it tells which way to switch.
    const bool on = LogSuctionChecked(dialog);
    if (on) {
        state.heldRows.clear();
        std::vector<std::string> kept;
        // The held rows come back shifted with the wettest point kept, which heads the list while the
        // list runs in ascending suction.
        state.heldFirstY = 0.0f;
        // Starts below every finite pressure, so the first negative x is taken. Of -100 and -10,
        // the -10 wins as the wettest, and its y is remembered.
        double wettest = -HUGE_VAL;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            double x = 0.0, y = 0.0;
            const bool read = ReadFunctionRow(rows[i], x, y);
            if (read && x < 0.0 && x > wettest) {
                wettest = x;
                state.heldFirstY = static_cast<float>(y);
            }
            // Rows at a pressure of 0 or more cannot be shown over log suction and are set aside.
            // The first row always stays, so a list with rows is not emptied by the switch.
            if (i > 0 && read && x >= 0.0)
                state.heldRows.push_back(rows[i]);
            else
                kept.push_back(rows[i]);
        }
        rows = std::move(kept);
    } else {
        double firstX = 0.0, firstY = 0.0;
        // The held rows follow a change made to the curve in the meantime. If the remembered y was
        // 0.30 and the first row now has 0.35, the shift is 0.05, and a held y of 0.40 comes back
        // as 0.45.
        const double shift =
            !rows.empty() && ReadFunctionRow(rows[0], firstX, firstY) ? firstY - state.heldFirstY : 0.0;
        int number = static_cast<int>(rows.size());
        for (const std::string& held : state.heldRows) {
            double x = 0.0, y = 0.0;
            if (ReadFunctionRow(held, x, y)) rows.push_back(FormatFunctionRow(++number, x, y + shift));
        }
        state.heldRows.clear();
    }
    // A refused rebuild undoes the whole switch: the rows, the held rows, the remembered y and the
    // check box. The log suction flag, the scale and the continuation are set only further down,
    // so they need no undoing.
    if (BuildCurveFromList(dialog) < 0) {
        rows = before;
        state.heldRows = heldBefore;
        state.heldFirstY = firstYBefore;
        dialog.Control(kUseLogSuctionId).checked = !on;
        return false;
    }
    state.logSuction = on ? 1 : 0;
    // Grain sizes keep the logarithmic scale whichever way the box is set.
    state.xScale = on || state.kind == FunctionKind::GrainSize ? kLogarithmicScale : kLinearScale;
    // Stays 0 when log suction is switched off; when it is switched on with feet as the unit, it
    // becomes -0.2.
    float maximum = 0.0f;
    if (on)
        for (const LogSuctionMaximum& m : kLogSuctionMaxima)
            if (static_cast<int>(m.unit) == state.EngineeringUnit()) maximum = m.maximum;
    state.estimation.kindRealB = maximum;
    if (!on && dialog.Has(kSaturatedValueId))
        for (int id : {kSaturatedValueId, kSaturatedLabelId}) Enable(dialog.Control(id), true);
    // Must follow the assignment of state.logSuction above, which decides the continuation it
    // picks.
    SetContinuationForSwitch(state);
    if (on && !state.heldRows.empty()) ShowStringMessage(dialog.owner, kHeldRowsMessage);
    state.RepaintGraph();
    return true;
}

void ChangeBoundaryType(FunctionEditorForm& dialog, int position) {
    FunctionEditorState& state = EditorState();
    // Choosing the present type again or a position outside the list changes nothing.
    if (position == state.boundaryPosition || position < 0 || position >= kBoundaryTypeCount) return;
    // Three of the boundary types have a check box of their own; 0 stands for a type without one,
    // and the two tests below then skip it.
    auto checkOf = [](int p) {
        return p == kHeadVsTime       ? kHeadNoOutflowCheckId
               : p == kHeadVsVolume   ? kVolumeNoOutflowCheckId
               : p == kUnitFluxVsTime ? kHeadAtElevationCheckId
                                      : 0;
    };
    if (int old = checkOf(state.boundaryPosition)) dialog.Control(old).visible = false;
    if (int now = checkOf(position)) dialog.Control(now).visible = true;
    const bool volume = position == kHeadVsVolume;
    EditorControl& cycle = dialog.Control(kCycleFunctionId);
    cycle.enabled = !volume;
    // A function over volume cannot be cycled, so the mark is removed as well; disabling the box
    // alone would leave it set.
    if (volume) cycle.checked = false;
    dialog.Control(kColumnHeadingXId).text = volume ? kVolumeHeading : kTimeHeading;
    dialog.Control(kColumnHeadingYId).text = BoundaryYHeading(position);
    state.leftMode = volume ? 1 : 0;
    state.rightMode = 1;
    state.boundaryPosition = position;
    dialog.Control(kBoundaryTypeComboId).position = position;
    state.RepaintGraph();
}

void SwitchStepFunction(FunctionEditorForm& dialog, int position) {
    FunctionEditorState& state = EditorState();
    dialog.Control(kFunctionTypeComboId).position = position;
    const bool step = position == kStepFunctionPosition;
    state.stepFlag = step ? 1 : 0;
    if (step) {
        // A step function always uses the exact fit and the default exponent. State, trackbars and
        // percent fields are set together. The earlier slider values are not kept, so switching
        // back to a spline starts from these.
        state.fitWeight = 0.0f;
        state.segmentExponent = kDefaultSegmentExponent;
        dialog.Control(kFitTrackbarId).position = kStepFitPosition;
        dialog.Control(kSegmentTrackbarId).position = kStepSegmentPosition;
        dialog.Control(kFitPercentId).text = std::to_string(kStepFitPosition);
        dialog.Control(kSegmentPercentId).text = std::to_string(kStepSegmentPosition);
    }
    ShowSliders(dialog, !step);
    RecomputeEditedCurve(true);
    state.RepaintGraph();
}

void SwitchCurveFit(FunctionEditorForm& dialog, int position) {
    FunctionEditorState& state = EditorState();
    dialog.Control(kCurveFitComboId).position = position;
    if (position == kSplineFitPosition) {
        // Returning to the spline discards the closed form with its parameters, and the curve is
        // computed from the points again.
        state.closedForm.reset();
        RecomputeEditedCurve(true);
    } else if (!state.closedForm) {
        // A new curve with zero parameters is attached only if there is none yet, so choosing the
        // entry again does not wipe out fitted values.
        state.closedForm = std::make_unique<CFuncFredXing>(0.0, 0.0, 0.0);
        for (int id : {kParameterAId, kParameterNId, kParameterMId})
            dialog.Control(id).text = FormatRealValue(RealValue(0.0), 5);
        if (LogSuctionChecked(dialog)) {
            // The box has to be cleared first, because SwitchLogSuction takes the new setting from
            // it. The rows held back then return to the list.
            dialog.Control(kUseLogSuctionId).checked = false;
            SwitchLogSuction(dialog);
        }
    }
    UpdateEditorControls(dialog);
    state.RepaintGraph();
}

void ApplyClosedFormParameters(FunctionEditorForm& dialog) {
    FunctionEditorState& state = EditorState();
    const double a = ConvertFieldReal(dialog.Control(kParameterAId).text.c_str());
    const double n = ConvertFieldReal(dialog.Control(kParameterNId).text.c_str());
    const double m = ConvertFieldReal(dialog.Control(kParameterMId).text.c_str());
    // Without an attached curve the cast gives a null pointer, the comparison is skipped and a new
    // curve is attached.
    if (const auto* fx = dynamic_cast<const CFuncFredXing*>(state.closedForm.get())) {
        // Only when all three parameters are unchanged is the present curve kept, without updating
        // the controls or repainting.
        if (CompareWithTolerance(a, fx->A().value, kParameterTolerance) == 0 &&
            CompareWithTolerance(n, fx->N().value, kParameterTolerance) == 0 &&
            CompareWithTolerance(m, fx->M().value, kParameterTolerance) == 0)
            return;
    }
    state.closedForm = std::make_unique<CFuncFredXing>(a, n, m);
    UpdateEditorControls(dialog);
    state.RepaintGraph();
}

bool ApplySecondValue(FunctionEditorForm& dialog) {
    FunctionEditorState& state = EditorState();
    // A field that is not in use has nothing to apply and counts as success, so callers need not
    // ask first.
    if (!dialog.IsActive(kSecondValueId)) return true;
    const char* text = dialog.Control(kSecondValueId).text.c_str();
    switch (state.kind) {
        case FunctionKind::ThermalConductivity:
            if (!ValidateNumberField(dialog, kSecondValueId, ValueCheck::AnyValue, kAnyNumberMessage))
                return false;
            // Both thermal kinds store their value in the same member; they differ in that the
            // specific heat refuses a negative one.
            state.estimation.kindRealC = static_cast<float>(ConvertFieldReal(text));
            return true;
        case FunctionKind::SpecificHeat:
            if (!ValidateNumberField(dialog, kSecondValueId, ValueCheck::NonNegative,
                                     kNonNegativeNumberMessage))
                return false;
            state.estimation.kindRealC = static_cast<float>(ConvertFieldReal(text));
            return true;
        case FunctionKind::WaterContent:
            if (!ValidateNumberField(dialog, kSecondValueId, ValueCheck::NonNegative,
                                     kNonNegativeNumberMessage))
                return false;
            state.compressibility = static_cast<float>(ConvertFieldReal(text));
            // Of the three kinds only the water content builds its curve again after taking the
            // value.
            BuildCurveFromList(dialog);
            return true;
        default:
            return true;
    }
}

bool ViewFunctionGraph(FunctionEditorForm& dialog) {
    FunctionEditorState& state = EditorState();
    // A closed form is judged by its parameters alone; it needs no rows, so the row count below is
    // tested only without one.
    if (state.closedForm && !state.closedForm->IsValid()) {
        ShowStringMessage(dialog.owner, kInvalidParametersMessage);
        return false;
    }
    if (!state.closedForm) {
        // The rows are built again first, so the graph opens on the list as it stands now.
        const int built = BuildCurveFromList(dialog);
        if (built < 0) return false;  // the list's fault has been shown
        if (built < MinimumFunctionPoints(state.kind)) {
            ShowStringMessage(dialog.owner, kNoPointToViewMessage);
            return false;
        }
    }
    state.OpenGraph();
    return true;
}

void AcceptFunctionEditor(FunctionEditorForm& dialog, FunctionTable& table) {
    FunctionEditorState& state = EditorState();
    const int built = BuildCurveFromList(dialog);
    if (built < 0) return;
    // An empty list passes: a function without points goes on to the check before saving, while
    // one with some points but fewer than the minimum is refused.
    if (built >= 1 && built < MinimumFunctionPoints(state.kind)) {
        ShowStringMessage(dialog.owner, kPointCountMessage);
        return;
    }
    CheckFunctionBeforeSave(dialog, table);
    // The held rows are dropped only when the dialog is to end with 1. Otherwise they stay, so
    // that switching log suction off can still bring them back.
    if (dialog.endResult == 1) state.heldRows.clear();
}

void CancelFunctionEditor(FunctionEditorForm& dialog) {
    // Both belong to the shared state, which stays after the dialog has gone, so they are released
    // here along with the cancelled edit.
    EditorState().closedForm.reset();
    EditorState().heldRows.clear();
    dialog.endResult = 0;
}
