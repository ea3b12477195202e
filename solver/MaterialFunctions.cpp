/*
 * Turns the functions read from the data file into curves with a fitted slope at each point, then
 * decides which nodes carry equations. PrepareMaterialFunctions drives it: materials in use are
 * checked first, while the tables are still as read, then conductivity, water-content, modifier
 * and boundary functions go through PrepareSpline. Water-content functions also pass through
 * FindOnsetSuction. The status tables are allocated last and filled by MarkActiveNodes, which
 * needs their capacity. All of it works in place on the shared solver store, and the first refusal
 * ends the run of steps with 0.
 */
#include "solver/MaterialFunctions.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "curves/FredlundXing.h"
#include "curves/SolverCurves.h"
#include "curves/WaterContent.h"
#include "framework/MessageBox.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"
#include "solver/SolverWaterContent.h"

namespace {

// The kind selects the message on failure, whether the points may be reversed, and whether y goes
// to a log10 scale.
enum class PreparedKind { Conductivity, WaterContent, Modifier, Boundary };

int KindMessage(PreparedKind kind) {
    switch (kind) {
        case PreparedKind::Conductivity:
            return kConductivityFunctionErrorMessage;
        case PreparedKind::WaterContent:
            return kWaterContentFunctionErrorMessage;
        case PreparedKind::Modifier:
            return kModifierFunctionErrorMessage;
        case PreparedKind::Boundary:
            break;
    }
    return kBoundaryFunctionErrorMessage;
}

// Fits the slopes of one function's points (number from 1, for the messages). 1, or 0 after messages.
template <class F>
int PrepareSpline(F& function, PreparedKind kind, int number) {
    const int n = function.pointCount;
    // A function without points counts as prepared, so unused table entries do not stop the run.
    if (n <= 0 || !function.points) return 1;
    SolverCurvePoint* points = function.points;
    std::vector<SolverCurvePoint> scratch;
    try {
        scratch.resize(static_cast<std::size_t>(n));
    } catch (const std::exception&) {
        return ShowSolverMemoryMessage();
    }
    const bool ascending = kind == PreparedKind::Conductivity || kind == PreparedKind::WaterContent;
    // Only the first two x are compared, so the points are taken to run one way throughout: 100,
    // 10, 1 becomes 1, 10, 100. Modifier and boundary functions keep the order they were read in.
    if (ascending && n >= 2 && points[0].x > points[1].x) std::reverse(points, points + n);
    if (kind == PreparedKind::Conductivity) {
        // The curve is fitted through log10 K, which a conductivity of 0 or less does not have.
        for (int i = 0; i < n; ++i) {
            // Written as a negated test so that a NaN is refused too. The whole table is tested
            // before any y is converted, so a refusal here leaves the conductivities on their own
            // scale.
            if (!(points[i].y > 0.0)) {
                ShowFormattedMessage(SolverMessageOwner(), kConductivityNotPositiveMessage, number);
                return 0;
            }
        }
        // The conversion overwrites y: 0.001 becomes -3. A second preparation without re-reading
        // would refuse that -3 as not positive, or turn a 2 that stood for 100 into 0.301
        // unnoticed.
        for (int i = 0; i < n; ++i) points[i].y = std::log10(points[i].y);
    }
    for (int i = 0; i < n; ++i) scratch[static_cast<std::size_t>(i)] = {points[i].x, points[i].y, 0.0};
    if (!SolveSplineSlopes(scratch.data(), n, function.segmentsExponent)) {
        ShowStringMessage(SolverMessageOwner(), KindMessage(kind));
        return 0;
    }
    // A weight of 0 keeps the spline slopes as solved. Otherwise the fit reads and writes the same
    // scratch buffer, and only the slopes are copied back, so the function's own x and y are
    // untouched by it.
    if (function.fitWeight != 0.0)
        FitFunctionSpline(scratch.data(), scratch.data(), n, function.fitWeight, function.segmentsExponent);
    for (int i = 0; i < n; ++i) points[i].slope = scratch[static_cast<std::size_t>(i)].slope;
    return 1;
}

// The suction at which the Fredlund-Xing slope of a water-content function stops being constant: the
// storage term is taken from the closed form only beyond it. The slope is followed up in steps of 10 %
// until it first falls; where it has not fallen once the maximum suction is passed, or is not a number,
// the parameters give no usable curve and the function is refused. 1, or 0 after the message.
int FindOnsetSuction(SolverFunction& function, int number, double maximumSuction) {
    // Functions of another curve model leave with an onset of 0.
    function.onsetSuction = 0.0;
    if (function.curveModel != static_cast<int>(WaterContentCurveFit::FredlundXing)) return 1;
    const double residual = ResidualSuctionFor(maximumSuction);
    auto slope = [&](double psi) {
        return EvaluateFredlundXingSlope(function.saturatedValue, function.fredlundXingA,
                                         function.fredlundXingN, function.fredlundXingM, psi, residual,
                                         maximumSuction);
    };
    double previous = slope(0.001);
    double u = 0.01;
    double current = slope(u);
    // The samples run 0.01, 0.011, 0.0121 and so on. The loop ends when the slope falls, when u
    // passes the maximum suction, or when a NaN makes the comparison false.
    while (current >= previous && u <= maximumSuction) {
        previous = current;
        u *= 1.1;
        current = slope(u);
    }
    // Separates a real fall from the other two ways out of the loop; a NaN on either side fails
    // the comparison and is refused as well.
    if (!(current < previous)) {
        ShowFormattedMessage(SolverMessageOwner(), kNoOnsetSuctionMessage, number);
        return 0;
    }
    // The fall at u only brackets the onset, so a second walk starts at a hundredth of it. With u
    // = 50 it starts at 0.5 and compares the slope at 0.55 with that at 0.5, moving on while the
    // two are exactly equal. A slope that differs at once leaves the onset at 0.5.
    double onset = 0.01 * u;
    while (onset < u && slope(1.1 * onset) == slope(onset)) onset *= 1.1;
    function.onsetSuction = onset;
    return 1;
}

const char* const kConductivityName = "Conductivity";
const char* const kWaterContentName = "Vol. Water Content";
const char* const kThermalConductivityName = "Thermal Conductivity";
const char* const kHeatCapacityName = "Vol. Specific Heat";

// A function a material in use needs: there, and with points to evaluate. 1, or 0 after the message.
int CheckMaterialFunction(int material, const char* kind, int number,
                          const RecordTable<SolverFunction>& table) {
    if (number == 0) {
        ShowFormattedMessage(SolverMessageOwner(), kMaterialWithoutFunctionMessage, material, kind);
        return 0;
    }
    if (number < 0 || static_cast<std::size_t>(number) > table.Count()) {
        ShowFormattedMessage(SolverMessageOwner(), kMaterialFunctionMissingMessage, material, kind, number);
        return 0;
    }
    // Function numbers count from 1 and the table from 0. A function that exists but has no points
    // gets the same message as no function at all.
    if (table[static_cast<std::size_t>(number - 1)].pointCount < 1) {
        ShowFormattedMessage(SolverMessageOwner(), kMaterialWithoutFunctionMessage, material, kind);
        return 0;
    }
    return 1;
}

// Every material an active element uses has the functions its equations evaluate: conductivity, thermal
// conductivity and heat capacity (every active node carries a heat equation), and the water-content
// function it names. 1, or 0 after the message.
int CheckMaterialsInUse() {
    SolverModelStore& store = SolverStore();
    // Indexed by material number, so slot 0 stays unused.
    std::vector<bool> inUse(store.materials.Count() + 1, false);
    for (const SolverElement& e : store.elements)
        if (e.material >= 1 && static_cast<std::size_t>(e.material) <= store.materials.Count())
            inUse[e.material] = true;
    for (std::size_t m = 1; m < inUse.size(); ++m) {
        const SolverMaterial& material = store.materials[m - 1];
        // A material without a conductivity function makes its elements inactive, as in
        // MarkActiveNodes, so its other functions are never needed.
        if (!inUse[m] || material.conductivityFunction == 0) continue;
        const int number = static_cast<int>(m);
        if (!CheckMaterialFunction(number, kConductivityName, material.conductivityFunction,
                                   store.kFunctions) ||
            !CheckMaterialFunction(number, kThermalConductivityName, material.thermalConductivityFunction,
                                   store.tkFunctions) ||
            !CheckMaterialFunction(number, kHeatCapacityName, material.heatCapacityFunction,
                                   store.tsFunctions))
            return 0;
        const int s = material.waterContentFunction;
        // Unlike the three functions above, the water-content function may be left out; only a
        // number that is given has to exist and pass its check.
        if (s == 0) continue;
        if (s < 0 || static_cast<std::size_t>(s) > store.sFunctions.Count()) {
            ShowFormattedMessage(SolverMessageOwner(), kMaterialFunctionMissingMessage, number,
                                 kWaterContentName, s);
            return 0;
        }
        if (!CheckWaterContentFunction(
                SolverWaterContentView(store.sFunctions[static_cast<std::size_t>(s - 1)]),
                SolverMessageOwner()))
            return 0;
    }
    return 1;
}

}  // namespace

int PrepareConductivityFunctions() {
    RecordTable<SolverFunction>& table = SolverStore().kFunctions;
    for (std::size_t i = 0; i < table.Count(); ++i)
        if (!PrepareSpline(table[i], PreparedKind::Conductivity, static_cast<int>(i + 1))) return 0;
    return 1;
}

int PrepareMaterialFunctions() {
    SolverModelStore& store = SolverStore();
    // Must come before the preparation, so that a refused material leaves the functions unchanged.
    if (!CheckMaterialsInUse()) return 0;
    if (!PrepareConductivityFunctions()) return 0;
    for (std::size_t i = 0; i < store.sFunctions.Count(); ++i) {
        SolverFunction& function = store.sFunctions[i];
        // Skips the onset search too, since an empty function would otherwise be refused for
        // parameters nobody uses.
        if (function.pointCount <= 0) continue;
        if (!PrepareSpline(function, PreparedKind::WaterContent, static_cast<int>(i + 1)) ||
            !FindOnsetSuction(function, static_cast<int>(i + 1), store.units.maximumSuction))
            return 0;
    }
    for (std::size_t i = 0; i < store.mFunctions.Count(); ++i)
        if (!PrepareSpline(store.mFunctions[i], PreparedKind::Modifier, static_cast<int>(i + 1))) return 0;
    for (std::size_t i = 0; i < store.bFunctions.Count(); ++i) {
        SolverBoundaryFunction& function = store.bFunctions[i];
        if (function.curveType == static_cast<int>(CurveEvaluationKind::Step)) continue;  // slopes stay 0
        if (!PrepareSpline(function, PreparedKind::Boundary, static_cast<int>(i + 1))) return 0;
    }

    const std::size_t nodes = store.nodes.Count();
    // MarkActiveNodes limits itself to the capacity of the status tables, so without this
    // allocation it would mark too few nodes.
    if (!AllocateSolverTable(store.waterStatus, nodes) || !AllocateSolverTable(store.heatStatus, nodes) ||
        !AllocateSolverTable(store.gasStatus, nodes) || !AllocateSolverTable(store.nodeEquations, nodes))
        return 0;
    return MarkActiveNodes();
}

// Works in three passes whose order matters: everything to NoEquation, nodes of active elements to
// Free, then fixed values to Prescribed. An element visited after the last pass would turn a
// prescribed node free again.
int MarkActiveNodes() {
    SolverModelStore& store = SolverStore();
    const std::size_t nodes = std::min({store.nodes.Count(), store.waterStatus.Capacity(),
                                        store.heatStatus.Capacity(), store.gasStatus.Capacity()});
    for (std::size_t i = 0; i < nodes; ++i)
        store.waterStatus[i] = store.heatStatus[i] = store.gasStatus[i] = EquationStatus::NoEquation;
    for (const SolverElement& e : store.elements) {
        const SolverMaterial* material = store.materials.ByNumber(e.material);
        if (!material || material->conductivityFunction == 0) continue;
        for (std::int32_t node : e.nodes) {
            // Unused node slots of an element hold 0 and are passed over here.
            if (node < 1 || static_cast<std::size_t>(node) > nodes) continue;
            std::size_t i = static_cast<std::size_t>(node - 1);
            // One active element is enough: a node shared with an inactive element still gets its
            // equations.
            store.waterStatus[i] = store.heatStatus[i] = store.gasStatus[i] = EquationStatus::Free;
        }
    }
    // A boundary condition on a node of no active element creates no equation.
    for (std::size_t i = 0; i < nodes; ++i) {
        const SolverNode& node = store.nodes[i];
        // The water status can stand for all three, because the passes above set them together and
        // this node's have not been changed yet.
        if (store.waterStatus[i] == EquationStatus::NoEquation) continue;
        if (node.hydraulicType == kHeadHydraulicType) store.waterStatus[i] = EquationStatus::Prescribed;
        if (node.thermalType == kTemperatureThermalType) store.heatStatus[i] = EquationStatus::Prescribed;
        if (node.gasType == kConcentrationGasType) store.gasStatus[i] = EquationStatus::Prescribed;
    }
    return 1;
}
