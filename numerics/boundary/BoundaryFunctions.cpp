/*
 * Turns boundary and modifier functions into numbers at the moment a boundary condition needs
 * them. The evaluators fetch the installed model views, copy the function's curve points into a
 * local vector, choose the x to read the curve at and hand both to EvaluateFunctionCurve. That x
 * is the node's state at the previous step for the node modifiers, and the time or an accumulated
 * volume for the boundary functions. Results come back through a reference, with 1 for success and
 * 0 for failure, so a caller must test the return before using the value.
 */
#include "numerics/boundary/BoundaryFunctions.h"

#include <cmath>
#include <exception>
#include <vector>

#include "curves/SolverCurves.h"
#include "numerics/boundary/BoundaryMessages.h"
#include "numerics/boundary/BoundaryModel.h"
#include "numerics/points/WaterPointTerms.h"

namespace {

// Start value of the minimum search, and the result when no element supplies a conductivity.
constexpr double kNoConductivity = 1e30;

// For these types the boundary function is read against the accumulated volume instead of the
// time.
bool IsHeadVolumeType(int type) {
    return type == static_cast<int>(HydraulicBoundaryType::HeadVolume) ||
           type == static_cast<int>(HydraulicBoundaryType::HeadVolumeNoOutflow);
}

bool ReadSoilNode(CSoilModel& soil, long number, SoilNode& node) {
    if (soil.ReadNode(number, node)) return true;
    ShowFormattedMessage(soil.MessageOwner(), kBoundaryMissingNodeMessage, number);
    return false;
}

bool ReadNodeBoundary(const CSoilModel& soil, const CBoundaryModel& boundary, long number,
                      BoundaryNode& node) {
    if (boundary.ReadBoundaryNode(number, node)) return true;
    ShowFormattedMessage(soil.MessageOwner(), kBoundaryMissingNodeMessage, number);
    return false;
}

// The modifier's value at x; false after a message when the function is missing or its points cannot be
// copied.
bool ModifierValue(CSoilModel& soil, int modifier, double x, double& value) {
    // The copy of the points allocates, so an exception is turned into a message and a false
    // return here and does not reach the solver.
    try {
        std::vector<SolverCurvePoint> points;
        if (modifier <= 0 || !soil.ReadFunctionPoints(SoilFunctionKind::Modifier, modifier, points)) {
            ShowFormattedMessage(soil.MessageOwner(), kMissingModifierFunctionMessage, modifier);
            return false;
        }
        value = EvaluateFunctionCurve(points.data(), static_cast<int>(points.size()), x,
                                      CurveEvaluationKind::Spline, 0.0, 0.0);
        return true;
    } catch (const std::exception&) {
        ShowStringMessage(soil.MessageOwner(), kBoundaryOutOfMemoryMessage);
        return false;
    }
}

// A boundary function's header and points; false after a message.
bool ReadFunction(const CSoilModel& soil, const CBoundaryModel& boundary, int function,
                  BoundaryFunctionHeader& header, std::vector<SolverCurvePoint>& points) {
    try {
        // A number of zero or less is rejected before the model is asked, and shares its message
        // with a failed read.
        if (function > 0 && boundary.ReadBoundaryFunction(function, header, points)) return true;
        ShowFormattedMessage(soil.MessageOwner(), kMissingBoundaryFunctionMessage, function);
    } catch (const std::exception&) {
        ShowStringMessage(soil.MessageOwner(), kBoundaryOutOfMemoryMessage);
    }
    return false;
}

}  // namespace

// A cyclic function is read at the remainder of time over period: with a period of 365, time 400
// reads the curve at 35. Time 365 itself gives 0, so each new cycle starts at x = 0 and not at the
// last point.
double BoundaryFunctionArgument(double time, int cyclic, double period) {
    // A period of zero or less (all points at x <= 0) repeats nothing: beyond the last point the function
    // holds its last value either way.
    if (cyclic == 1 && period > 0.0) return std::fmod(time, period);
    return time;
}

// The modifier's x is the node's pore-water pressure, derived from the head of the previous step,
// so the result does not shift while the current step iterates.
int EvaluateHydraulicModifier(long node, int modifier, double& value) {
    BoundaryViews views;
    SoilNode state{};
    if (!ReadyBoundaryViews(views) || !ReadSoilNode(*views.soil, node, state)) return 0;
    const SoilSettings& settings = views.soil->Settings();
    // Pressure is the head above the node's elevation times the unit weight of water: a head of 12
    // at elevation 10 with a unit weight of 9.81 gives 19.62. A head below the node gives a
    // negative pressure.
    const double pressure =
        (state.previousHead - NodeElevation(state, settings)) * settings.unitWeightOfWater;
    return ModifierValue(*views.soil, modifier, pressure, value) ? 1 : 0;
}

// Reads the curve directly at the node's temperature of the previous step, with no conversion.
int EvaluateThermalModifier(long node, int modifier, double& value) {
    BoundaryViews views;
    SoilNode state{};
    if (!ReadyBoundaryViews(views) || !ReadSoilNode(*views.soil, node, state)) return 0;
    return ModifierValue(*views.soil, modifier, state.previousTemperature, value) ? 1 : 0;
}

// The node's hydraulic type, not the function, decides what x means, so the same function number
// can be read against volume at one node and time at another.
int EvaluateHydraulicBoundaryFunction(long node, int function, double& value) {
    BoundaryViews views;
    BoundaryNode record{};
    if (!ReadyBoundaryViews(views) || !ReadNodeBoundary(*views.soil, *views.boundary, node, record)) return 0;
    BoundaryFunctionHeader header{};
    std::vector<SolverCurvePoint> points;
    if (!ReadFunction(*views.soil, *views.boundary, function, header, points)) return 0;
    // The accumulated volume is used as it stands: the cyclic wrap below applies to time only.
    double x = header.accumulatedVolume;
    if (!IsHeadVolumeType(record.hydraulicType)) {
        double time = 0.0;
        if (!ReadBoundaryTime(time)) return 0;
        x = BoundaryFunctionArgument(time, header.cyclic, header.period);
    }
    const CurveEvaluationKind kind =
        header.stepFunction == 1 ? CurveEvaluationKind::Step : CurveEvaluationKind::Spline;
    value = EvaluateFunctionCurve(points.data(), static_cast<int>(points.size()), x, kind, 0.0, 0.0);
    return 1;
}

int EvaluateThermalBoundaryFunction(long node, int function, double& value) {
    BoundaryViews views;
    BoundaryNode record{};
    if (!ReadyBoundaryViews(views) || !ReadNodeBoundary(*views.soil, *views.boundary, node, record)) return 0;
    // Types beyond this code count as success but leave value untouched, so the caller must have
    // set it beforehand. The test comes before the function is looked up, so such a node may carry
    // a function number that does not exist.
    if (record.thermalType > static_cast<int>(ThermalBoundaryCode::Thermosyphon)) return 1;
    BoundaryFunctionHeader header{};
    std::vector<SolverCurvePoint> points;
    double time = 0.0;
    if (!ReadFunction(*views.soil, *views.boundary, function, header, points) || !ReadBoundaryTime(time))
        return 0;
    const double x = BoundaryFunctionArgument(time, header.cyclic, header.period);
    value = EvaluateFunctionCurve(points.data(), static_cast<int>(points.size()), x,
                                  CurveEvaluationKind::Spline, 0.0, 0.0);
    return 1;
}

// With no node there is no boundary type to consult, so x is always the time, wrapped if the
// function is cyclic.
int EvaluateBoundaryFunctionAtTime(int function, double& value) {
    BoundaryViews views;
    if (!ReadyBoundaryViews(views)) return 0;
    BoundaryFunctionHeader header{};
    std::vector<SolverCurvePoint> points;
    double time = 0.0;
    if (!ReadFunction(*views.soil, *views.boundary, function, header, points) || !ReadBoundaryTime(time))
        return 0;
    const CurveEvaluationKind kind =
        header.stepFunction == 1 ? CurveEvaluationKind::Step : CurveEvaluationKind::Spline;
    value =
        EvaluateFunctionCurve(points.data(), static_cast<int>(points.size()),
                              BoundaryFunctionArgument(time, header.cyclic, header.period), kind, 0.0, 0.0);
    return 1;
}

// Needs only the soil model, so it works without the boundary views that the node evaluators
// require.
int EvaluateModifierFunction(int modifier, double x, double& value) {
    CSoilModel* soil = CurrentSoilModel();
    if (soil == nullptr) {
        ShowStringMessage(SoilMessageOwner(), kBoundaryModelMissingMessage);
        return 0;
    }
    return ModifierValue(*soil, modifier, x, value) ? 1 : 0;
}

// Scans every element for those that hold the node and keeps the smallest conductivity. It returns
// 1 even without a model or a matching element, so a caller recognises "none found" by the value
// 1e30, not by the return.
int GetMinimumSaturatedConductivity(long node, double& value) {
    value = kNoConductivity;
    CSoilModel* soil = CurrentSoilModel();
    if (!soil) return 1;
    const long elements = soil->ElementCount();
    for (long e = 0; e < elements; ++e) {
        SoilElement element{};
        if (!soil->ReadElement(e, element)) continue;
        bool holds = false;
        for (int slot = 0; slot < 8; ++slot) holds = holds || element.nodes[slot] == node;
        SoilMaterial material{};
        // The order matters: the material is read only for elements that hold the node, and its
        // function number is tested only once that read has succeeded.
        if (!holds || !soil->ReadMaterial(element.material, material) || material.conductivityFunction <= 0)
            continue;
        // The curve yields the base-10 logarithm of conductivity, so it is raised back before
        // comparing: elements giving -5 and -7 become 1e-5 and 1e-7, and 1e-7 is kept.
        const double saturated = std::pow(10.0, EvaluateConductivity(element.material, 0.0));
        if (saturated < value) value = saturated;
    }
    return 1;
}
