/*
 * Runs an estimator for the function being edited and puts its result in place of the editor's
 * working points. The four entry points share one path: find the source function where one is
 * needed, record the settings in state.estimation, allocate the rows, fill the estimator's input,
 * run it, and hand the rows to TakeEstimatedPoints. A step that fails ends the entry with 0, and
 * the working points are replaced only in that last step. The settings are written before the
 * estimator runs, so they remain after it refuses. The generic fields of state.estimation change
 * meaning with the kind of function: kindRealC holds a, a mineral value or a first day.
 */
#include "functions/EditorEstimates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "curves/CFuncFredXing.h"
#include "framework/MessageBox.h"
#include "functions/EstimationMessages.h"
#include "functions/EstimationPressures.h"
#include "functions/FunctionEditorIds.h"
#include "functions/FunctionEditorState.h"
#include "functions/FunctionWorkingCurve.h"
#include "model/ModelStore.h"
#include "platform/core/Assert.h"

namespace {

// Function `number` of a table, or null after `message` when the table has none of that number.
const FunctionCurve* SourceFunction(FunctionEditorForm& dialog, FunctionKind kind, int number, int message) {
    // The number is 1-based: in a table of 3 functions, 1 to 3 give indices 0 to 2, while 0 and 4
    // are refused. Testing for less than 1 first keeps a negative number out of the unsigned cast.
    // The result points into the model's table, so it is not the caller's to free.
    const FunctionTable& table = Model().Functions(kind);
    if (number < 1 || static_cast<std::size_t>(number) > table.Count()) {
        ShowStringMessage(dialog.owner, message);
        return nullptr;
    }
    return &table[static_cast<std::size_t>(number) - 1];
}

// Copies only the first pointCount entries, so function.points must hold at least that many. A
// count of 0 gives an empty vector.
std::vector<CurvePoint> StoredPoints(const FunctionCurve& function) {
    std::vector<CurvePoint> points;
    for (std::int32_t i = 0; i < function.pointCount; ++i)
        points.push_back(function.points[static_cast<std::size_t>(i)]);
    return points;
}

// Output rows for an estimate, or none after 1869.
bool AllocateRows(FunctionEditorForm& dialog, int count, std::vector<CurvePoint>& rows) {
    // A negative count becomes 0 rows instead of a huge unsigned size. The callers still pass the
    // original count on, so the estimator is the one that judges it.
    try {
        rows.assign(static_cast<std::size_t>(std::max(count, 0)), CurvePoint{});
        return true;
    } catch (const std::bad_alloc&) {
        ShowStringMessage(dialog.owner, kNotEnoughMemoryMessage);
        return false;
    }
}

// The x of a working point as its list row shows it.
double ListedRowX(const FunctionEditorState& state, const CurvePoint& p) {
    // The row is converted and rounded the way the list does it, because two x values can differ
    // as floats and still be shown as the same number.
    return RoundedAsListed(ListedPointOf(state, {p.x, p.y}).x);
}

// The estimated rows (curve coordinates) become the working points, with a spare row as the editor keeps.
// OK refuses two rows that the list shows at one x, so of such rows only the first is taken.
bool TakeEstimatedPoints(FunctionEditorForm& dialog, const std::vector<CurvePoint>& rows) {
    // Everything that can run out of memory is built in local vectors first, so a failed
    // allocation leaves the state's points, fitted curve and selection untouched.
    FunctionEditorState& state = EditorState();
    std::size_t count = 0;
    try {
        std::vector<CurvePoint> sorted(rows);
        // Estimates can arrive in descending x: with log suction, pressures of -100, -10 and -1
        // come as 2, 1 and 0. The sort puts rows that share a listed x next to each other, which
        // the comparison below depends on, and its stability keeps equal x values in the
        // estimator's order.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
        // One element more than the rows, so a spare remains even if no row is dropped. The three
        // vectors are parallel and must keep the same length.
        std::vector<CurvePoint> points(rows.size() + 1), fitted(rows.size() + 1);
        std::vector<int> selection(rows.size() + 1, 0);
        for (const CurvePoint& row : sorted) {
            // The comparison is with the last row kept, not the last row read, so a whole run of
            // rows with one listed x leaves a single point.
            if (count > 0 && ListedRowX(state, row) == ListedRowX(state, points[count - 1])) continue;
            points[count++] = row;
        }
        state.points = std::move(points);
        state.fitted = std::move(fitted);
        state.selection = std::move(selection);
    } catch (const std::bad_alloc&) {
        ShowStringMessage(dialog.owner, kNotEnoughMemoryMessage);
        return false;
    }
    // Counts the kept rows only; the vectors are longer by the spare row and by the rows dropped.
    // The selection count goes to 0 to match the cleared flags.
    state.pointCount = static_cast<int>(count);
    state.selectedCount = 0;
    SortCurvePoints(dialog);
    RecomputeEditedCurve(true);
    return true;
}

// What a closed-form water-content curve reads while a water-content function other than the edited one
// is sampled: that function's saturated value and Mv, on pressures.
class SampledFunction : public FredXingEditedFunction {
public:
    // Keeps a reference, so the function must outlive this object.
    explicit SampledFunction(const FunctionCurve& f) : f_(f) {}
    double SaturatedValue() const override { return f_.kindRealG; }
    double Compressibility() const override { return f_.kindRealH; }
    // Sampling hands the curve plain pressures, whatever coordinate the editor itself is using.
    bool UsesLogSuction() const override { return false; }
    int PointCount() const override { return 0; }
    double PointX(int) const override { return 0.0; }
    int EngineeringUnit() const override { return EditorState().EngineeringUnit(); }

private:
    const FunctionCurve& f_;
};

// N points of a closed form from the maximum pressure down to the minimum at equal ratios.
std::vector<CurvePoint> SampleClosedForm(const FunctionCurve& function, float minimum, float maximum,
                                         int count) {
    // Both pressures must be below 0 and count at least 2, or the logarithms and the division by
    // count - 1 fail; the caller checks this. With a maximum of -0.01, a minimum of -100 and 5
    // points, the exponents run -2, -1, 0, 1, 2 and the pressures -0.01, -0.1, -1, -10, -100. The
    // points therefore come wettest first, an order the conductivity estimate accepts because it
    // reverses such a curve.
    const double wettest = std::log10(-static_cast<double>(maximum));
    const double driest = std::log10(-static_cast<double>(minimum));
    SampledFunction sampled(function);
    // The closed form reads its saturated value and Mv through the installed object, so without
    // this it would use those of the edited function. The earlier object is put back after the
    // loop, since sampled ends with this call.
    const FredXingEditedFunction* editor = InstallFredXingEditedFunction(&sampled);
    std::vector<CurvePoint> points;
    for (int k = 0; k < count; ++k) {
        double p = -std::pow(10.0, wettest + k * (driest - wettest) / (count - 1));
        points.push_back(
            {static_cast<float>(p), static_cast<float>(function.curveModel->Evaluate(p).value), 0.0f});
    }
    InstallFredXingEditedFunction(editor);
    return points;
}

}  // namespace

int EstimateConductivityInEditor(FunctionEditorForm& dialog, const ConductivityEstimateRequest& r) {
    FunctionEditorState& state = EditorState();
    PELLORA_ASSERT(state.kind == FunctionKind::Conductivity,
                   "the conductivity estimate edits a conductivity function");
    const FunctionCurve* source = SourceFunction(dialog, FunctionKind::WaterContent, r.waterContentFunction,
                                                 kNoWaterContentSelectedMessage);
    if (!source) return 0;
    float maximum = r.maximumPressure;
    std::vector<CurvePoint> waterContent = StoredPoints(*source);
    bool closedForm = source->curveModel != nullptr;
    if (closedForm) {
        // Replaced here already, because the sampling takes the logarithm of the maximum. The
        // negated test also catches a NaN.
        if (!(maximum < 0.0f)) maximum = kWettestEstimatePressure;
        // An unusable range or count is left for the estimate to refuse.
        if (r.minimumPressure < maximum && r.pointCount >= 2)
            waterContent = SampleClosedForm(*source, r.minimumPressure, maximum, r.pointCount);
    }
    // For a closed form, kindRealB records the replaced maximum; for stored points it records the
    // request's own value.
    FunctionEstimation& e = state.estimation;
    e.kindIntB = static_cast<std::int32_t>(r.method);
    e.kindByteA = static_cast<std::uint8_t>(r.waterContentFunction);
    e.kindRealA = r.minimumPressure;
    e.kindRealB = maximum;
    e.kindIntA = r.pointCount;
    e.estimatedSaturatedValue = r.saturatedConductivity;

    std::vector<CurvePoint> rows;
    if (!AllocateRows(dialog, r.pointCount, rows)) return 0;
    ConductivityEstimateInput in;
    in.saturatedConductivity = r.saturatedConductivity;
    in.minimumPressure = r.minimumPressure;
    in.maximumPressure = maximum;
    in.pointCount = r.pointCount;
    in.output = rows.data();
    // The input only borrows the two vectors, which stay alive and unresized until the estimate
    // returns.
    in.waterContent = waterContent.data();
    in.waterContentCount = static_cast<int>(waterContent.size());
    // The fit weight and segment exponent of the source apply to sampled points as well as to
    // stored ones.
    in.fitWeight = source->curveFit;
    in.segmentExponent = source->curveSegments;
    in.method = r.method;
    in.outputLogSuction = state.logSuction != 0;
    // Samples of a closed form are pressures to be interpolated as such. For stored points the
    // flag makes the estimator convert each negative pressure itself, so -100 becomes -2; the
    // points must not be converted here too.
    in.waterContentLogSuction = !closedForm && source->kindIntF != 0;
    in.owner = dialog.owner;
    if (!EstimateConductivityFunction(in)) return 0;
    // The editor holds log10 K: none below the smallest normal float, whose logarithm is finite.
    for (CurvePoint& row : rows) row.y = std::log10(std::max(row.y, std::numeric_limits<float>::min()));
    if (!TakeEstimatedPoints(dialog, rows)) return 0;
    // Written last, so a refusal leaves the field's text alone. It shows Ks itself, while the
    // working points hold log10 K.
    dialog.Control(kSaturatedValueId).text = Formatted("%1.5g", r.saturatedConductivity);
    return 1;
}

int EstimateWaterContentInEditor(FunctionEditorForm& dialog, const WaterContentEstimateRequest& r) {
    FunctionEditorState& state = EditorState();
    PELLORA_ASSERT(state.kind == FunctionKind::WaterContent,
                   "the water-content estimate edits a water-content function");
    // Only these two methods need a grain-size function; the others run with no source and an
    // empty set of grain points.
    const bool grainSizeMethod = r.method == WaterContentEstimationMethod::AryaParis ||
                                 r.method == WaterContentEstimationMethod::ModifiedKovacs;
    const FunctionCurve* grain = nullptr;
    if (grainSizeMethod) {
        grain =
            SourceFunction(dialog, FunctionKind::GrainSize, r.grainSizeFunction, kNoGrainSizeFunctionMessage);
        if (!grain) return 0;
    }
    FunctionEstimation& e = state.estimation;
    e.kindIntC = static_cast<std::int32_t>(r.method);
    // Other methods leave the remembered grain-size number as it was.
    if (grainSizeMethod) e.kindByteB = static_cast<std::uint8_t>(r.grainSizeFunction);
    e.kindRealC = r.a;
    e.kindRealD = r.n;
    e.kindRealE = r.m;
    e.kindRealF = r.liquidLimit;
    e.kindRealA = r.minimumPressure;
    e.kindRealB = r.maximumPressure;
    e.kindIntA = r.pointCount;
    e.estimatedSaturatedValue = r.saturatedContent;

    std::vector<CurvePoint> rows, grainPoints;
    if (!AllocateRows(dialog, r.pointCount, rows)) return 0;
    if (grain) grainPoints = StoredPoints(*grain);
    WaterContentEstimateInput in;
    in.saturatedContent = r.saturatedContent;
    in.compressibility = r.compressibility;
    in.minimumPressure = r.minimumPressure;
    in.maximumPressure = r.maximumPressure;
    in.pointCount = r.pointCount;
    in.output = rows.data();
    in.grainSize = grainPoints.data();
    in.grainSizeCount = static_cast<int>(grainPoints.size());
    in.grainSizeFitWeight = grain ? grain->curveFit : 0.0f;
    in.grainSizeExponent = grain ? grain->curveSegments : 1.5f;
    in.a = r.a;
    in.n = r.n;
    in.m = r.m;
    in.method = r.method;
    in.logSuction = state.logSuction != 0;
    in.liquidLimit = r.liquidLimit;
    in.unit = static_cast<EngineeringUnit>(state.EngineeringUnit());
    in.owner = dialog.owner;
    if (!EstimateWaterContentFunction(in)) return 0;
    // Set before TakeEstimatedPoints, so the new value is already in the state when the edited
    // curve is recomputed there.
    state.compressibility = r.compressibility;
    if (!TakeEstimatedPoints(dialog, rows)) return 0;
    dialog.Control(kSaturatedValueId).text = Formatted("%1.5g", r.saturatedContent);
    dialog.Control(kSecondValueId).text = Formatted("%1.5g", r.compressibility);
    return 1;
}

int EstimateThermalInEditor(FunctionEditorForm& dialog, const ThermalEstimateRequest& r) {
    FunctionEditorState& state = EditorState();
    PELLORA_ASSERT(
        state.kind == FunctionKind::ThermalConductivity || state.kind == FunctionKind::SpecificHeat,
        "the thermal estimate edits a thermal function");
    const FunctionCurve* source = SourceFunction(dialog, FunctionKind::WaterContent, r.waterContentFunction,
                                                 kNoWaterContentSelectedMessage);
    if (!source) return 0;
    // The kind of the edited function, not the request, selects the method. For specific heat the
    // requested minimum is ignored and 0 is both remembered and used.
    const bool conductivity = state.kind == FunctionKind::ThermalConductivity;
    const float minimum = conductivity ? r.minimumContent : 0.0f;
    FunctionEstimation& e = state.estimation;
    e.kindRealC = r.mineralValue;
    e.kindIntB = static_cast<std::int32_t>(conductivity ? ThermalEstimationMethod::Johansen
                                                        : ThermalEstimationMethod::DeVries);
    e.kindByteA = static_cast<std::uint8_t>(r.waterContentFunction);
    e.estimatedSaturatedValue = 0.0f;
    e.kindRealA = minimum;
    e.kindRealB = r.maximumContent;
    e.kindIntA = r.pointCount;

    std::vector<CurvePoint> rows;
    if (!AllocateRows(dialog, r.pointCount, rows)) return 0;
    ThermalEstimateInput in;
    // Only the saturated value of the water-content function is used; its points play no part.
    in.porosity = source->kindRealG;
    in.minimumContent = minimum;
    in.maximumContent = r.maximumContent;
    in.pointCount = r.pointCount;
    in.output = rows.data();
    in.mineralValue = r.mineralValue;
    // Read back from the remembered settings, so the method recorded and the method run cannot
    // differ.
    in.method = static_cast<ThermalEstimationMethod>(e.kindIntB);
    // The unit-system hook is optional; without one the estimate works in joules, metres and
    // seconds.
    in.unitSystem = ModelHooks().unitSystem ? ModelHooks().unitSystem() : kUnitsJoulesMetresSeconds;
    in.owner = dialog.owner;
    if (!EstimateThermalProperty(in)) return 0;
    if (!TakeEstimatedPoints(dialog, rows)) return 0;
    dialog.Control(kSecondValueId).text = Formatted("%f", r.mineralValue);
    return 1;
}

int EstimateLeafAreaIndexInEditor(FunctionEditorForm& dialog, const LeafAreaIndexEstimateRequest& r) {
    FunctionEditorState& state = EditorState();
    PELLORA_ASSERT(state.kind == FunctionKind::LeafAreaIndex,
                   "the leaf area index estimate edits such a function");
    FunctionEstimation& e = state.estimation;
    e.kindRealC = static_cast<float>(r.firstDay);
    e.kindRealE = static_cast<float>(r.lastDay);
    e.kindIntA = r.pointCount;

    std::vector<CurvePoint> rows;
    if (!AllocateRows(dialog, r.pointCount, rows)) return 0;
    LeafAreaIndexEstimateInput in;
    in.pointCount = r.pointCount;
    in.output = rows.data();
    in.firstDay = static_cast<float>(r.firstDay);
    // The number of climate days in the model goes along with the requested first and last day, so
    // the estimator can relate the range to the data set.
    in.dayCount = static_cast<float>(Model().climate.days.Count());
    in.lastDay = static_cast<float>(r.lastDay);
    in.quality = r.quality;
    in.owner = dialog.owner;
    if (!GenerateLeafAreaIndexPoints(in)) return 0;
    // No text field is filled here, unlike in the other three entries, so success depends only on
    // the points being taken.
    return TakeEstimatedPoints(dialog, rows) ? 1 : 0;
}
