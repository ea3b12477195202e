/*
 * Carries a stored function into the editor and keeps its three forms in step: the text rows of
 * the list, the working points in EditorState(), and the dialog fields. Rows hold values as the
 * user reads them, while points hold log10 of suction, grain size or conductivity where the kind
 * calls for it. LoadFunctionIntoEditor writes the rows and BuildCurveFromList turns them into
 * sorted points. RecomputeEditedCurve then derives slopes, fit and saturated value, and
 * UpdateEditorControls refreshes the fields. The kind and number in EditorState() must be set
 * before loading, and the continuation modes before a curve is built, because the saturated value
 * depends on them.
 */
#include "functions/FunctionWorkingCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "curves/CurveSliders.h"
#include "curves/EditorCurves.h"
#include "framework/MessageBox.h"
#include "framework/RealValue.h"
#include "framework/StringTable.h"
#include "functions/FunctionEditorIds.h"
#include "model/ModelStore.h"

namespace {

// Labels of the saturated value (435) and of the second value (634) by kind.
constexpr const char* kConductivitySaturatedLabel = "K (at Saturation):";
constexpr const char* kThermalSaturatedLabel = "Dry soil Thermal K:";
constexpr const char* kSpecificHeatSaturatedLabel = "Dry Soil Volumetric Specific Heat:";
constexpr const char* kWaterContentSaturatedLabel = "Vol. W.C. (at Saturation):";
constexpr const char* kCompressibilityLabel = "Coef. of &Vol. Compressibility (Mv):";
constexpr const char* kThermalSecondLabel = "Soil Mineral Thermal K:";
constexpr const char* kSpecificHeatSecondLabel = "Soil Mineral Specific Heat:";
constexpr const char* kTimeHeading = "Time";
constexpr const char* kVolumeHeading = "Volume";
// The y heading of each Boundary Type position.
constexpr const char* kBoundaryYHeadings[kBoundaryTypeCount] = {"H",    "H",       "Q",       "q",
                                                                "Temp", "C (gas)", "Q (gas)", "q (gas)"};

// Estimation defaults of the material kinds by the model's unit: the lowest pressure, and the highest
// one of a function that uses log suction.
struct EstimationRange {
    EngineeringUnit unit;
    float minimum;
    float logSuctionMaximum;
};
// SetEstimationDefaults looks a unit up by comparison, so the order of the rows is free. A unit
// without a row would leave kindRealA as it was.
constexpr EstimationRange kEstimationRanges[] = {
    {EngineeringUnit::Metres, -100.0f, -0.01f},
    {EngineeringUnit::Millimetres, -1.0f, -1e-4f},
    {EngineeringUnit::Feet, -2000.0f, -0.2f},
    {EngineeringUnit::Inches, -20.0f, -0.002f},
};
constexpr int kMaterialEstimationPoints = 20;
constexpr int kLeafAreaIndexEstimationPoints = 30;
constexpr float kFirstDay = 1.0f;
constexpr float kLastDay = 365.0f;
constexpr float kDefaultSegmentExponent = 1.5f;

// These kinds take their estimation range from the pressure table above and start with a saturated
// value of 0.
bool IsMaterialKind(FunctionKind kind) {
    return kind == FunctionKind::Conductivity || kind == FunctionKind::WaterContent ||
           kind == FunctionKind::ThermalConductivity || kind == FunctionKind::SpecificHeat;
}

// Sets both flags together, so showing a control also enables it, whatever its enabled state was
// before.
void Show(EditorControl& control, bool shown) {
    control.visible = shown;
    control.enabled = shown;
}

// Runs for new and stored functions alike, before TakeEstimation may replace the result. Kinds
// that are neither a material nor the leaf area index keep the estimation they had.
void SetEstimationDefaults(FunctionEditorState& state, bool existingUsesLogSuction) {
    FunctionEstimation& e = state.estimation;
    if (IsMaterialKind(state.kind)) {
        // A stored record's own value is written over this later in the load, so the 0 stands for
        // a new function.
        state.Saturated() = 0.0f;
        e.kindIntA = kMaterialEstimationPoints;
        EngineeringUnit unit = static_cast<EngineeringUnit>(state.EngineeringUnit());
        e.kindRealB = 0.0f;
        for (const EstimationRange& range : kEstimationRanges) {
            if (range.unit != unit) continue;
            e.kindRealA = range.minimum;
            // With metres the range is -100 to -0.01 under log suction and -100 to 0 otherwise.
            // The upper end has to stay below 0 under log suction because 0 has no logarithm.
            if (existingUsesLogSuction) e.kindRealB = range.logSuctionMaximum;
        }
        e.kindByteA = e.kindByteB = 0;
        e.kindIntB = e.kindIntC = 0;
        // Must follow the loop, which has just put the unit's lowest pressure here; for this kind
        // the lower end is 0 in every unit.
        if (state.kind == FunctionKind::ThermalConductivity) e.kindRealA = 0.0f;
    } else if (state.kind == FunctionKind::LeafAreaIndex) {
        e.kindIntA = kLeafAreaIndexEstimationPoints;
        e.kindRealA = kFirstDay;
        e.kindRealB = kLastDay;
    }
}

// The record's estimation settings replace the defaults once an estimation was set up.
void TakeEstimation(FunctionEditorState& state, const FunctionCurve& record) {
    // kindIntA is the number of estimation points, so 0 or less means nothing was set up. The
    // whole structure is replaced, not single fields, so a caller that sets a field itself must do
    // so after this call.
    if (record.estimation.kindIntA > 0) state.estimation = record.estimation;
}

// The Boundary Type position and its check box of a stored code.
void ShowBoundaryCode(FunctionEditorForm& dialog, FunctionEditorState& state, BoundaryFunctionType code) {
    // These starting values also serve an unknown code: it is shown as head against time, and
    // check stays 0, which means no check box is touched.
    int position = kHeadVsTime;
    int check = 0;
    bool checked = false;
    switch (code) {
        case BoundaryFunctionType::Head:
        case BoundaryFunctionType::HeadNoOutflow:
            position = kHeadVsTime;
            check = kHeadNoOutflowCheckId;
            checked = code == BoundaryFunctionType::HeadNoOutflow;
            break;
        case BoundaryFunctionType::TotalFlux:
            position = kTotalFluxVsTime;
            break;
        case BoundaryFunctionType::UnitFlux:
        case BoundaryFunctionType::UnitFluxHeadAtElevation:
            position = kUnitFluxVsTime;
            check = kHeadAtElevationCheckId;
            checked = code == BoundaryFunctionType::UnitFluxHeadAtElevation;
            // Keeps the exact code, because both unit flux codes share one combo position and the
            // position alone cannot tell them apart.
            state.qCodeAtLoad = static_cast<int>(code);
            break;
        case BoundaryFunctionType::HeadVolume:
        case BoundaryFunctionType::HeadVolumeNoOutflow:
            position = kHeadVsVolume;
            check = kVolumeNoOutflowCheckId;
            checked = code == BoundaryFunctionType::HeadVolumeNoOutflow;
            break;
        case BoundaryFunctionType::Temperature:
            position = kTemperatureVsTime;
            break;
        case BoundaryFunctionType::GasConcentration:
            position = kGasConcentrationVsTime;
            break;
        case BoundaryFunctionType::GasTotalFlux:
            position = kGasTotalFluxVsTime;
            break;
        case BoundaryFunctionType::GasUnitFlux:
            position = kGasUnitFluxVsTime;
            break;
        default:
            break;
    }
    dialog.Control(kBoundaryTypeComboId).position = position;
    state.boundaryPositionAtLoad = state.boundaryPosition = position;
    if (check) {
        // Nothing here hides the boxes of the other types. The loader hides all three first, so
        // that just the matching one ends up visible.
        dialog.Control(check).visible = true;
        dialog.Control(check).checked = checked;
    }
    // The volume type differs from the rest in its x axis: the heading changes and the cycle
    // option is switched off.
    bool volume = position == kHeadVsVolume;
    dialog.Control(kColumnHeadingXId).text = volume ? kVolumeHeading : kTimeHeading;
    dialog.Control(kColumnHeadingYId).text = kBoundaryYHeadings[position];
    dialog.Control(kCycleFunctionId).enabled = !volume;
}

// Continuation modes of the saturated value for a kind.
void SetContinuationModes(FunctionEditorState& state, BoundaryFunctionType code) {
    int left = kFlatContinuation, right = kFlatContinuation;
    // Log suction is tested first and so overrides the kind: a water-content function gets 0 on
    // both sides with it and 2 without it.
    if (state.logSuction) {
        left = right = 0;
    } else if (state.kind == FunctionKind::Boundary) {
        bool volume =
            code == BoundaryFunctionType::HeadVolume || code == BoundaryFunctionType::HeadVolumeNoOutflow;
        // A boundary function of time gets 0 on the left and 1 on the right; one of volume gets 1
        // on both sides.
        left = volume ? 1 : 0;
        right = 1;
    } else if (state.kind == FunctionKind::WaterContent) {
        left = right = 2;
    } else if (state.kind == FunctionKind::GrainSize) {
        left = right = 0;
    }
    state.leftMode = left;
    state.rightMode = right;
}

// The x and y a working point shows in the list.
double ListedX(const FunctionEditorState& state, double x) {
    // A working x of 2 is a suction of 100 and is listed as the pressure -100. For a grain size
    // the same 2 is listed as +100.
    if (state.logSuction) return -std::pow(10.0, x);
    if (state.kind == FunctionKind::GrainSize) return std::pow(10.0, x);
    return x;
}
double ListedY(const FunctionEditorState& state, double y) {
    // A working conductivity of -3 is listed as 0.001.
    return state.kind == FunctionKind::Conductivity ? std::pow(10.0, y) : y;
}

// Rebuilds the whole list, so rows that gave no point disappear and the numbering restarts at 1.
// The text keeps four decimals, so reading the list back can give slightly rounded points.
void WriteListFromPoints(FunctionEditorForm& dialog, const FunctionEditorState& state) {
    std::vector<std::string>& rows = dialog.Rows();
    rows.clear();
    for (int i = 0; i < state.pointCount; ++i) {
        const CurvePoint& p = state.points[static_cast<std::size_t>(i)];
        rows.push_back(FormatFunctionRow(i + 1, ListedX(state, p.x), ListedY(state, p.y)));
    }
}

// Insertion sort by x that keeps rows of equal x in their order.
void SortByX(std::vector<CurvePoint>& points, int count) {
    std::stable_sort(points.begin(), points.begin() + count,
                     [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
}

// Reads a number field; false when the text is no number.
bool ReadFieldNumber(const FunctionEditorForm& dialog, int id, double& value) {
    const std::string& text = dialog.Control(id).text;
    if (!IsRealText(text.c_str(), ValueCheck::AnyValue)) return false;
    value = ConvertFieldReal(text.c_str());
    return true;
}

}  // namespace

std::string Formatted(const char* format, double value) {
    // snprintf cuts longer text at 63 characters instead of overrunning. A value in the float
    // range needs at most 47 characters with %f: a sign, 39 digits, the point and 6 decimals.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// ReadFunctionRow reads this layout back, so the two formats must change together. Point 1 at -100
// and 0.001 gives 1, -1.0000e+02 and 1.0000e-03, separated by tabs.
std::string FormatFunctionRow(int number, double x, double y) {
    char row[96];
    std::snprintf(row, sizeof row, "%5d%c%11.4e%c%11.4e", number, '\t', x, '\t', y);
    return row;
}

bool ReadFunctionRow(const std::string& row, double& x, double& y) {
    // %*d skips the row number without counting it, so a result of 2 means that both x and y were
    // read. Infinite and NaN values are refused here, which keeps them out of the curve
    // arithmetic.
    return std::sscanf(row.c_str(), "%*d %lf %lf", &x, &y) == 2 && std::isfinite(x) && std::isfinite(y);
}

const char* BoundaryYHeading(int position) {
    return position >= 0 && position < kBoundaryTypeCount ? kBoundaryYHeadings[position] : "";
}

// The loader opens the graph of a spline function from this many working points on.
int MinimumFunctionPoints(FunctionKind kind) {
    return kind == FunctionKind::Boundary || kind == FunctionKind::Modifier || kind == FunctionKind::GrainSize
               ? 2
               : 1;
}

// Reads the kind, the number and the heading ids from EditorState() and fills in the rest. A
// number without a record in the table gives an empty function with defaults. The steps depend on
// each other: defaults come before the record's values, and those before the curve is built.
void LoadFunctionIntoEditor(FunctionEditorForm& dialog, const FunctionTable& table) {
    FunctionEditorState& state = EditorState();
    const FunctionKind kind = state.kind;
    state.dialog = &dialog;
    state.selectedCount = 0;
    state.pointCount = 0;
    state.heldRows.clear();
    // An id of 0 leaves the heading as it is. For a boundary function the headings are set again
    // below, according to its type.
    if (state.xTitleId) dialog.Control(kColumnHeadingXId).text = LoadProgramString(state.xTitleId);
    if (state.yTitleId) dialog.Control(kColumnHeadingYId).text = LoadProgramString(state.yTitleId);
    dialog.Control(kFunctionNumberId).text = std::to_string(state.number);

    // Not every dialog template has the saturated value, so its presence is tested before any of
    // these controls is used.
    if (dialog.Has(kSaturatedValueId)) {
        EditorControl& label = dialog.Control(kSaturatedLabelId);
        switch (kind) {
            case FunctionKind::Conductivity:
                label.text = kConductivitySaturatedLabel;
                break;
            case FunctionKind::ThermalConductivity:
                label.text = kThermalSaturatedLabel;
                break;
            case FunctionKind::SpecificHeat:
                label.text = kSpecificHeatSaturatedLabel;
                break;
            case FunctionKind::WaterContent:
            case FunctionKind::GrainSize:
                label.text = kWaterContentSaturatedLabel;
                break;
            case FunctionKind::Modifier:
                Show(dialog.Control(kSaturatedValueId), false);
                Show(label, false);
                break;
            default:
                break;
        }
        EditorControl& second = dialog.Control(kSecondLabelId);
        if (kind == FunctionKind::WaterContent)
            second.text = kCompressibilityLabel;
        else if (kind == FunctionKind::ThermalConductivity)
            second.text = kThermalSecondLabel;
        else if (kind == FunctionKind::SpecificHeat)
            second.text = kSpecificHeatSecondLabel;
        else {
            Show(second, false);
            Show(dialog.Control(kSecondValueId), false);
        }
    }

    // Numbers count from 1 and indexes from 0. A number of 0 wraps to a huge index, which does no
    // harm because the test of number >= 1 below comes first and stops the evaluation.
    const std::size_t index = static_cast<std::size_t>(state.number - 1);
    const bool exists = state.number >= 1 && static_cast<std::size_t>(state.number) <= table.Count() &&
                        table.InRange(index) && table[index].number != 0;
    const FunctionCurve* record = exists ? &table[index] : nullptr;

    // The record is passed on as a single flag because its own estimation settings, if it has
    // them, are taken later.
    SetEstimationDefaults(state, record && record->kindIntF == 1);
    if (kind == FunctionKind::Boundary) {
        EditorControl& types = dialog.Control(kBoundaryTypeComboId);
        types.items.clear();
        for (int i = 0; i < kBoundaryTypeCount; ++i)
            types.items.push_back(LoadProgramString(kFirstBoundaryTypeString + i));
        dialog.Control(kFunctionTypeComboId).items = {"Spline Curve", "Step Function"};
        // All three are hidden first, so the code below has to show just the one that belongs to
        // the type.
        for (int id : {kHeadNoOutflowCheckId, kVolumeNoOutflowCheckId, kHeadAtElevationCheckId})
            dialog.Control(id).visible = false;
    }

    // A model left from an earlier load would make BuildCurveFromList skip the slopes and would
    // decide the fit position below, so it is dropped before the record is looked at.
    state.closedForm.reset();
    BoundaryFunctionType code = BoundaryFunctionType::Head;
    if (record) {
        dialog.Control(kDescriptionId).text = record->description;
        state.logSuction = record->kindIntF;
        // The check box matters as much as the state: BuildCurveFromList takes log suction from
        // the box and then overwrites state.logSuction with it.
        if (dialog.Has(kUseLogSuctionId)) dialog.Control(kUseLogSuctionId).checked = record->kindIntF != 0;
        state.fitWeight = record->curveFit;
        state.segmentExponent = record->curveSegments;
        std::vector<std::string>& rows = dialog.Rows();
        rows.clear();
        // The smaller of the stored count and the array's capacity is used, so a count that is too
        // large cannot read past the points. A record without points gives 0 rows.
        const int stored =
            record->points ? std::min<int>(record->pointCount, static_cast<int>(record->points.capacity)) : 0;
        // Stored points go into the rows unchanged, since the record holds them in listed units;
        // BuildCurveFromList takes the logarithms.
        for (int i = 0; i < stored; ++i)
            rows.push_back(FormatFunctionRow(i + 1, record->points[static_cast<std::size_t>(i)].x,
                                             record->points[static_cast<std::size_t>(i)].y));
        switch (kind) {
            case FunctionKind::Conductivity:
                TakeEstimation(state, *record);
                dialog.Control(kSaturatedValueId).text = Formatted("%11.4e", record->kindRealG);
                state.Saturated() = record->kindRealG;
                break;
            case FunctionKind::WaterContent:
                TakeEstimation(state, *record);
                dialog.Control(kSaturatedValueId).text = Formatted("%11.4e", record->kindRealG);
                dialog.Control(kSecondValueId).text = Formatted("%11.4e", record->kindRealH);
                state.Saturated() = record->kindRealG;
                state.compressibility = record->kindRealH;
                // Must follow TakeEstimation, which replaces the whole estimation structure and
                // would overwrite this field.
                state.estimation.kindRealF = record->liquidLimitAsRead;
                break;
            case FunctionKind::ThermalConductivity:
            case FunctionKind::SpecificHeat:
                TakeEstimation(state, *record);
                dialog.Control(kSaturatedValueId).text = Formatted("%11.4e", record->kindRealG);
                dialog.Control(kSecondValueId).text = Formatted("%f", record->estimation.kindRealC);
                state.Saturated() = record->kindRealG;
                break;
            case FunctionKind::RootDepth:
                state.rootDepthDistribution = record->kindIntG;
                break;
            case FunctionKind::Boundary:
                code = record->boundaryType;
                ShowBoundaryCode(dialog, state, code);
                dialog.Control(kCycleFunctionId).checked = record->kindIntD != 0;
                if (code == BoundaryFunctionType::HeadVolume ||
                    code == BoundaryFunctionType::HeadVolumeNoOutflow)
                    dialog.Control(kCycleFunctionId).enabled = false;
                dialog.Control(kFunctionTypeComboId).position = record->kindIntE;
                state.stepFlag = record->kindIntE;
                // A step function ignores the stored fit weight and segment exponent and shows the
                // sliders at their defaults.
                if (state.stepFlag) {
                    state.fitWeight = 0.0f;
                    state.segmentExponent = kDefaultSegmentExponent;
                }
                break;
            case FunctionKind::LeafAreaIndex:
                TakeEstimation(state, *record);
                break;
            default:
                break;
        }
        // The clone belongs to the editor, so edits to its parameters do not reach the record.
        if (record->curveModel) state.closedForm = record->curveModel->Clone();
        // Has to come before the curve is built, which already evaluates the saturated value with
        // these modes.
        SetContinuationModes(state, code);
        // A single row is listed but gives no working point here, so pointCount stays 0. The same
        // holds when the build refuses the rows.
        if (dialog.Rows().size() >= 2) BuildCurveFromList(dialog);
    } else {
        dialog.Rows().clear();
        dialog.Control(kDescriptionId).text.clear();
        if (kind == FunctionKind::Boundary) {
            dialog.Control(kBoundaryTypeComboId).position = kHeadVsTime;
            state.boundaryPositionAtLoad = state.boundaryPosition = kHeadVsTime;
            // All three boxes start ticked although just the first is visible, so a box shown
            // later for another type appears ticked.
            for (int id : {kHeadNoOutflowCheckId, kVolumeNoOutflowCheckId, kHeadAtElevationCheckId})
                dialog.Control(id).checked = true;
            dialog.Control(kHeadNoOutflowCheckId).visible = true;
            dialog.Control(kColumnHeadingXId).text = kTimeHeading;
            dialog.Control(kColumnHeadingYId).text = kBoundaryYHeadings[kHeadVsTime];
        }
        state.fitWeight = 0.0f;
        state.segmentExponent = kDefaultSegmentExponent;
        state.logSuction = 0;
        state.compressibility = 0.0f;
        if (dialog.Has(kSecondValueId)) dialog.Control(kSecondValueId).text = "0.0000";
        SetContinuationModes(state, code);
    }

    if (dialog.TemplateId() == kWaterContentTemplate) {
        EditorControl& fit = dialog.Control(kCurveFitComboId);
        fit.items = {"Spline", "Fredlund & Xing"};
        // The model's id is used directly as the combo position, so the order of the items above
        // has to agree with the model ids.
        fit.position = state.closedForm ? state.closedForm->GetModelId() : kSplineFitPosition;
        // The cast gives null both without a model and for a model of another class; the parameter
        // fields then keep their text.
        if (const auto* fx = dynamic_cast<const CFuncFredXing*>(state.closedForm.get())) {
            dialog.Control(kParameterAId).text = FormatRealValue(fx->A(), 5);
            dialog.Control(kParameterNId).text = FormatRealValue(fx->N(), 5);
            dialog.Control(kParameterMId).text = FormatRealValue(fx->M(), 5);
        }
    }
    const int fitPosition = SliderPositionFromFitWeight(state.fitWeight);
    const int segmentPosition = SliderPositionFromCurveExponent(state.segmentExponent);
    dialog.Control(kFitTrackbarId).position = fitPosition;
    dialog.Control(kFitPercentId).text = std::to_string(fitPosition);
    dialog.Control(kSegmentTrackbarId).position = segmentPosition;
    dialog.Control(kSegmentPercentId).text = std::to_string(segmentPosition);
    if (kind == FunctionKind::RootDepth) {
        dialog.Control(kTriangularId).checked = state.rootDepthDistribution == 0;
        dialog.Control(kRectangularId).checked = state.rootDepthDistribution != 0;
    }
    // A closed-form curve needs no points, so its own validity decides; otherwise the number of
    // working points does.
    if (state.closedForm ? state.closedForm->IsValid() : state.pointCount >= MinimumFunctionPoints(kind))
        state.OpenGraph();
}

// Returns the number of points, or -1 after a message. New points are gathered in local arrays and
// moved into the state only after the last check, so a refusal keeps the earlier points, selection
// and list. On success the list is rewritten from the sorted points.
int BuildCurveFromList(FunctionEditorForm& dialog) {
    FunctionEditorState& state = EditorState();
    const FunctionKind kind = state.kind;
    const bool logSuction = dialog.Has(kUseLogSuctionId) && dialog.Control(kUseLogSuctionId).checked;
    const bool logX = logSuction || kind == FunctionKind::GrainSize;
    state.xScale = logX ? kLogarithmicScale : kLinearScale;

    const std::vector<std::string>& rows = dialog.Rows();
    // The spare slot lets ApplySaturatedValue add its point at x = 0 without growing the arrays,
    // and keeps them from being empty when there are no rows.
    const std::size_t capacity = rows.size() + 1;
    std::vector<CurvePoint> points, fitted;
    std::vector<int> selection;
    try {
        points.assign(capacity, CurvePoint{});
        fitted.assign(capacity, CurvePoint{});
        selection.assign(capacity, 0);
    } catch (const std::bad_alloc&) {
        ShowStringMessage(dialog.owner, kNotEnoughMemoryMessage);
        return -1;
    }
    int count = 0;
    for (const std::string& row : rows) {
        double x = 0.0, y = 0.0;
        if (!ReadFunctionRow(row, x, y)) continue;
        // A listed pressure of -100 becomes the suction 100 and then the working x 2. A pressure
        // of 0 or above has no logarithm and is left out below.
        if (logSuction) x = -x;
        if (logX) {
            if (!(x > 0.0)) continue;  // no logarithm: not part of the curve
            x = std::log10(x);
        }
        if (kind == FunctionKind::Conductivity) {
            // A conductivity of 0 has no logarithm; taking it as 1 would change the user's data.
            if (!(y > 0.0)) {
                ShowStringMessage(dialog.owner, kPositiveNumberMessage);
                return -1;
            }
            y = std::log10(y);
        }
        points[static_cast<std::size_t>(count++)] = {static_cast<float>(x), static_cast<float>(y), 0.0f};
    }
    // Sorting must come first, because the loop below compares neighbours only and would miss
    // equal x values that lie apart.
    SortByX(points, count);
    for (int i = 0; i + 1 < count; ++i) {
        // The test is made on the working floats, after any logarithm, since those are the values
        // the slopes are computed from.
        if (points[static_cast<std::size_t>(i)].x == points[static_cast<std::size_t>(i) + 1].x) {
            ShowStringMessage(dialog.owner, kVerticalLineMessage);
            return -1;
        }
    }
    state.points = std::move(points);
    state.fitted = std::move(fitted);
    state.selection = std::move(selection);
    state.pointCount = count;
    state.selectedCount = 0;
    // From here on ListedX depends on this flag, so it must be set before the list is written from
    // the new points.
    state.logSuction = logSuction ? 1 : 0;
    WriteListFromPoints(dialog, state);
    if (!state.closedForm) RecomputeEditedCurve(true);
    return count;
}

// Call this after any change to the points, once they are sorted by x. Passing false leaves the
// saturated value alone, which ApplySaturatedValue needs while it still holds the typed one.
void RecomputeEditedCurve(bool updateSaturatedValue) {
    FunctionEditorState& state = EditorState();
    if (state.pointCount < 1) return;
    // One point forms no segment, so there is no slope to compute.
    if (state.pointCount >= 2)
        ComputeCurveSlopes(state.points.data(), state.pointCount, state.segmentExponent);
    if (state.fitWeight > 0.0f) {
        // The fit writes one entry per point, so the target array is first brought to the size of
        // the points.
        if (state.fitted.size() < state.points.size()) state.fitted.resize(state.points.size());
        FitCurveToData(state.points.data(), state.fitted.data(), state.pointCount, state.fitWeight,
                       state.segmentExponent);
    }
    if (updateSaturatedValue && state.dialog && state.dialog->IsActive(kSaturatedValueId))
        ComputeSaturatedValue(*state.dialog);
    state.RepaintGraph();
}

// Takes the curve's value at x = 0 as the saturated value. Returns 0 without points and 1
// otherwise, even under log suction, where x = 0 is not zero pressure and the held value is
// therefore kept.
int ComputeSaturatedValue(FunctionEditorForm& dialog) {
    FunctionEditorState& state = EditorState();
    if (state.pointCount < 1) return 0;
    if (!state.logSuction) {
        // NaN stands for a slope that is not given, because 0 is a real slope and means a flat
        // continuation.
        const double notGiven = std::numeric_limits<double>::quiet_NaN();
        double leftRate = state.leftMode == kFlatContinuation ? 0.0 : notGiven;
        // On the right a flat mode wins; otherwise a nonzero compressibility serves as the slope
        // beyond the last point.
        double rightRate = state.rightMode == kFlatContinuation ? 0.0
                           : state.compressibility != 0.0f      ? static_cast<double>(state.compressibility)
                                                                : notGiven;
        double value = EvaluateCurve(state.Curve(), state.pointCount, 0.0, leftRate, rightRate);
        // The curve holds log10 of the conductivity, so a result of -5 stands for 1e-5.
        if (state.kind == FunctionKind::Conductivity) value = std::pow(10.0, value);
        state.Saturated() = static_cast<float>(value);
    }
    UpdateEditorControls(dialog);
    return 1;
}

// Moves the whole curve up or down so that it takes the typed value at x = 0. Returns 1 when the
// curve was moved, 0 when at most the value was taken, and -1 when the entry was refused or memory
// ran out.
int ApplySaturatedValue(FunctionEditorForm& dialog) {
    FunctionEditorState& state = EditorState();
    if (!dialog.IsActive(kSaturatedValueId)) return 0;
    if (!ValidateFunctionValueField(dialog, kSaturatedValueId)) return -1;
    // Must be read before ComputeSaturatedValue, which refreshes the field and replaces the typed
    // text with the computed value.
    const double typed = ConvertFieldReal(dialog.Control(kSaturatedValueId).text.c_str());
    const bool conductivity = state.kind == FunctionKind::Conductivity;
    if (!ComputeSaturatedValue(dialog)) {
        state.Saturated() = static_cast<float>(typed);
        UpdateEditorControls(dialog);
        return 0;
    }
    const double computed = state.Saturated();
    // Conductivities are shifted in logarithms, which scales them: typing 1e-4 over a computed
    // 1e-5 gives a shift of 1, so each listed value is multiplied by 10.
    const double shift = conductivity ? std::log10(typed) - std::log10(computed) : typed - computed;
    if (!std::isfinite(shift)) {
        // No value to shift from (a log-suction curve without K at saturation): only the value is taken.
        state.Saturated() = static_cast<float>(typed);
        UpdateEditorControls(dialog);
        return 0;
    }
    for (int i = 0; i < state.pointCount; ++i) {
        CurvePoint& p = state.points[static_cast<std::size_t>(i)];
        p.y = static_cast<float>(p.y + shift);
    }
    // A curve in log suction cannot hold a point at zero pressure, so just the others get one.
    if (!state.logSuction) {
        bool atZero = false;
        for (int i = 0; i < state.pointCount; ++i)
            atZero = atZero || state.points[static_cast<std::size_t>(i)].x == 0.0f;
        if (!atZero) {
            try {
                if (static_cast<std::size_t>(state.pointCount) >= state.points.size()) {
                    // Two more than the count leaves room for the new point and one spare. The
                    // three arrays are kept at the same length.
                    state.points.resize(static_cast<std::size_t>(state.pointCount) + 2);
                    state.fitted.resize(state.points.size());
                    state.selection.resize(state.points.size());
                }
            } catch (const std::bad_alloc&) {
                ShowStringMessage(dialog.owner, kNotEnoughMemoryMessage);
                return -1;
            }
            state.points[static_cast<std::size_t>(state.pointCount++)] = {
                0.0f, static_cast<float>(conductivity ? std::log10(typed) : typed), 0.0f};
        }
    }
    // The new point was appended at the end, and the slopes need the points in order of x, so
    // sorting comes before recomputing.
    SortCurvePoints(dialog);
    RecomputeEditedCurve(false);
    // Under log suction the next call does not evaluate the curve, so this typed value is the one
    // that stays and is shown.
    state.Saturated() = static_cast<float>(typed);
    ComputeSaturatedValue(dialog);
    return 1;
}

// Brings the fields into line with the state. It reads the list rows, not the points, so the list
// must be rewritten before this is called.
void UpdateEditorControls(FunctionEditorForm& dialog) {
    FunctionEditorState& state = EditorState();
    if (dialog.Has(kUseLogSuctionId)) {
        // Log suction makes sense only for negative pressures, so one row with x below 0 is enough
        // to offer it.
        bool negative = false;
        for (const std::string& row : dialog.Rows()) {
            double x = 0.0, y = 0.0;
            if (ReadFunctionRow(row, x, y) && x < 0.0) negative = true;
        }
        EditorControl& check = dialog.Control(kUseLogSuctionId);
        check.enabled = state.closedForm ? state.closedForm->IsValid() : negative;
        if (!check.enabled) {
            check.checked = false;
            state.logSuction = 0;
        }
    }
    if (dialog.Has(kSaturatedValueId)) {
        EditorControl& field = dialog.Control(kSaturatedValueId);
        double shown = 0.0;
        // The text is replaced only when it does not read as the held value, so a typed "0.5"
        // keeps its form while the value is 0.5.
        if (!ReadFieldNumber(dialog, kSaturatedValueId, shown) || shown != state.Saturated())
            field.text = Formatted("%11.4e", state.Saturated());
    }
    if (dialog.TemplateId() == kWaterContentTemplate) {
        // The closed-form fields and the spline sliders exclude each other: one group is shown and
        // the other hidden.
        const bool closedForm = state.closedForm != nullptr;
        for (int id : {kCurveFitGroupId, kParameterALabelId, kParameterNLabelId, kParameterMLabelId,
                       kParameterAId, kParameterNId, kParameterMId, kFitParametersLabelId, kGenerateId})
            Show(dialog.Control(id), closedForm);
        for (int id : {kFitPercentId, kFitTrackbarId, kSegmentPercentId, kSegmentTrackbarId})
            Show(dialog.Control(id), !closedForm);
    }
    if (state.closedForm && !state.closedForm->IsValid()) state.CloseGraph();
}

// Sorts the working points, moves the selection along with them and rewrites the list. With x
// values 5, 1, 3 the index map becomes 1, 2, 0, so a selected point 0 is afterwards selected at
// position 2.
void SortCurvePoints(FunctionEditorForm& dialog) {
    FunctionEditorState& state = EditorState();
    const int count = state.pointCount;
    // The selection follows its points: sort an index map with them.
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return state.points[static_cast<std::size_t>(a)].x < state.points[static_cast<std::size_t>(b)].x;
    });
    std::vector<CurvePoint> sorted(state.points.size());
    for (int i = 0; i < count; ++i)
        sorted[static_cast<std::size_t>(i)] =
            state.points[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
    std::copy(sorted.begin(), sorted.begin() + count, state.points.begin());
    // On the graph two points at one x would make a vertical line: the later one goes one pixel right.
    if (state.graphOpen) {
        // Goes from left to right and compares with the neighbour already moved, so three points
        // at one x end up at three increasing ones.
        for (int i = 1; i < count; ++i) {
            CurvePoint& p = state.points[static_cast<std::size_t>(i)];
            const CurvePoint& before = state.points[static_cast<std::size_t>(i) - 1];
            if (p.x > before.x) continue;
            GraphPoint device = GraphValueToDevice({before.x, before.y});
            GraphPoint right = DeviceToGraphValue({device.x + 1.0, device.y});
            float x = static_cast<float>(RoundedAsListed(right.x));
            // Rounding or a large x can bring the shifted value back to its neighbour's; the next
            // larger float then still keeps x strictly increasing.
            p.x = x > before.x ? x : std::nextafter(before.x, std::numeric_limits<float>::infinity());
            state.RepaintGraph();
        }
    }
    std::vector<int> selection;
    for (int i = 0; i < state.selectedCount && static_cast<std::size_t>(i) < state.selection.size(); ++i) {
        // The map holds the old index at each new position, so the place where an old index is
        // found is its new index.
        auto at = std::find(order.begin(), order.end(), state.selection[static_cast<std::size_t>(i)]);
        if (at != order.end()) selection.push_back(static_cast<int>(at - order.begin()));
    }
    std::sort(selection.begin(), selection.end());
    state.selectedCount = static_cast<int>(selection.size());
    // The array keeps its length and is padded with zeros; the entries that count are the first
    // selectedCount.
    selection.resize(std::max(state.selection.size(), selection.size()), 0);
    state.selection = std::move(selection);
    WriteListFromPoints(dialog, state);
}

GraphPoint ListedPointOf(const FunctionEditorState& state, GraphPoint curve) {
    return {ListedX(state, curve.x), ListedY(state, curve.y)};
}

// Reverses ListedPointOf: with log suction and conductivity, -100 and 0.001 become 2 and -3.
// Returns false and leaves the result untouched when a logarithm does not exist.
// BuildCurveFromList makes the same conversion for rows, so both have to change together.
bool CurvePointOfListed(const FunctionEditorState& state, GraphPoint listed, GraphPoint& curve) {
    double x = listed.x, y = listed.y;
    if (state.logSuction) x = -x;
    if (state.logSuction || state.kind == FunctionKind::GrainSize) {
        if (!(x > 0.0)) return false;
        x = std::log10(x);
    }
    if (state.kind == FunctionKind::Conductivity) {
        if (!(y > 0.0)) return false;
        y = std::log10(y);
    }
    curve = {x, y};
    return true;
}

// Checks a field in two steps, first that it is a number of the permitted sign, then that it lies
// in the kind's range. The rule follows the kind alone, so it is the same for whichever field is
// passed.
bool ValidateFunctionValueField(FunctionEditorForm& dialog, int field) {
    struct Rule {
        ValueCheck check;
        int message;
        double low, high;  // range after the check, with its message
        int rangeMessage;
    };
    const double any = std::numeric_limits<double>::infinity();
    // The rule for kinds without a case below: any number passes, and a range message of 0 turns
    // the range test off.
    Rule rule{ValueCheck::AnyValue, kAnyNumberMessage, -any, any, 0};
    switch (EditorState().kind) {
        case FunctionKind::Conductivity:
            // Zero must be refused here because ApplySaturatedValue takes the logarithm of the
            // typed value.
            rule = {ValueCheck::Positive, kPositiveNumberMessage, -any, any, 0};
            break;
        case FunctionKind::Modifier:
            rule = {ValueCheck::AnyValue, kAnyNumberMessage, 0.0, 1.0, kPercentageRangeMessage};
            break;
        case FunctionKind::LeafAreaIndex:
            rule = {ValueCheck::AnyValue, kAnyNumberMessage, 0.0, 5.0, kLeafAreaIndexRangeMessage};
            break;
        case FunctionKind::PlantMoistureLimiting:
            rule = {ValueCheck::AnyValue, kAnyNumberMessage, 0.0, 1.0, kPlantMoistureRangeMessage};
            break;
        case FunctionKind::RootDepth:
            rule = {ValueCheck::NonPositive, kNonPositiveNumberMessage, -any, any, 0};
            break;
        default:
            break;
    }
    // A blank field is no value, whatever the check lets through.
    auto isNumber = [](const char* text, ValueCheck check) {
        return std::string_view(text).find_first_not_of(" \t") != std::string_view::npos &&
               IsRealText(text, check);
    };
    if (!ValidateDlgField(dialog, field, isNumber, rule.check, rule.message)) return false;
    const double value = ConvertFieldReal(dialog.Control(field).text.c_str());
    // The limits themselves are permitted: a modifier of 0 or 1 passes, while 1.01 is refused and
    // its field selected again.
    if (rule.rangeMessage && (value < rule.low || value > rule.high)) {
        ShowStringMessage(dialog.owner, rule.rangeMessage);
        dialog.FocusAndSelectAll(field);
        return false;
    }
    return true;
}
