/*
 * Evaluates the vegetation curves of a climate node and turns a leaf area index into a share of
 * evaporation. Each curve evaluator reads the node's vegetation fields, copies the points of the
 * function they name into a buffer, evaluates the curve at a day or pressure and then limits the
 * result. Where data are missing, it returns a fallback value instead of reporting an error.
 */
#include "numerics/vegetation/VegetationFunctions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "curves/SolverCurves.h"
#include "numerics/equations/EquationNumbering.h"
#include "numerics/properties/SoilModel.h"
#include "numerics/vegetation/VegetationConstants.h"
#include "numerics/vegetation/VegetationModel.h"

namespace {

// The vegetation fields of climate node `node`; false without them.
bool ReadVegetation(int node, VegetationNode& vegetation) {
    const CVegetationModel* model = CurrentVegetationModel();
    return model && model->ReadVegetationNode(node + 1L, vegetation);
}

// The function of `kind` that the node names, read into `points`; false without one.
bool ReadFunction(const VegetationNode& vegetation, VegetationFunctionKind kind,
                  std::vector<SolverCurvePoint>& points, double& distribution) {
    const CVegetationModel* model = CurrentVegetationModel();
    const int number = kind == VegetationFunctionKind::LeafAreaIndex ? vegetation.laiFunction
                       : kind == VegetationFunctionKind::RootDepth   ? vegetation.rootDepthFunction
                                                                     : vegetation.pmlFunction;
    distribution = 0.0;
    // Number 0 means no function. An empty table counts as none, so CurveValue always gets at
    // least one point.
    return model && number > 0 && model->ReadVegetationFunction(kind, number, points, distribution) &&
           !points.empty();
}

// The vegetation functions carry no fitted slopes: the curve runs flat through every point.
double CurveValue(const std::vector<SolverCurvePoint>& points, double x) {
    return EvaluateFunctionCurve(points.data(), static_cast<int>(points.size()), x,
                                 CurveEvaluationKind::Spline, 0.0, 0.0);
}

}  // namespace

double EvaluateLeafAreaIndex(int day, int node) {
    // Refilled on every call, so no result carries over; each thread has its own buffer, whose
    // memory can be reused.
    thread_local std::vector<SolverCurvePoint> cache;
    VegetationNode vegetation{};
    double distribution = 0.0;
    if (!ReadVegetation(node, vegetation) ||
        !ReadFunction(vegetation, VegetationFunctionKind::LeafAreaIndex, cache, distribution))
        return 0.0;
    const double value =
        CurveValue(cache, static_cast<double>(day)) * vegetation.laiScale * kLaiScalePerPercent;
    // A curve value of 2 at a scale of 50 percent gives 1; a value of 0.15 gives 0.075, which
    // becomes 0.
    return value < kLeafAreaIndexCutOff ? 0.0 : value;
}

double EvaluateRootDepth(int node, int day, RootDistribution& distribution) {
    thread_local std::vector<SolverCurvePoint> cache;
    VegetationNode vegetation{};
    double code = 0.0;
    // Set before the reads so that the caller has a defined distribution on the early return too.
    distribution = RootDistribution::Triangular;
    if (!ReadVegetation(node, vegetation) ||
        !ReadFunction(vegetation, VegetationFunctionKind::RootDepth, cache, code))
        return 0.0;
    // The fraction is cut off first: 0.9 stays triangular, 1.5 is rectangular. A code that is not
    // finite stays triangular.
    if (std::isfinite(code) && std::trunc(code) != 0.0) distribution = RootDistribution::Rectangular;
    const double depth = CurveValue(cache, static_cast<double>(day));
    return depth > 0.0 ? 0.0 : depth;
}

double EvaluatePlantMoistureLimit(int node, int rootNode) {
    thread_local std::vector<SolverCurvePoint> cache;
    const CSoilModel* soil = CurrentSoilModel();
    SoilNode state{};
    if (!soil || !soil->ReadNode(rootNode + 1L, state)) return 0.0;
    const double pressure = HeadToPressure(rootNode, state.head);
    if (std::isnan(pressure)) return 0.0;
    // Decided before the vegetation is read, so a node at zero or positive pressure needs no
    // function.
    if (pressure >= 0.0) return 1.0;
    VegetationNode vegetation{};
    double distribution = 0.0;
    if (!ReadVegetation(node, vegetation) ||
        !ReadFunction(vegetation, VegetationFunctionKind::PlantMoistureLimit, cache, distribution))
        return 1.0;
    const double factor = CurveValue(cache, pressure);
    if (factor > 1.0) return 1.0;
    if (factor < 0.0) return 0.0;
    return factor;
}

double TranspirationFraction(double leafAreaIndex) {
    if (leafAreaIndex > kFullCanopyLeafAreaIndex) return 1.0;
    // An index of 1 gives 0.7 - 0.21 = 0.49, and 0.09 or less gives 0. At exactly 2.7 the result
    // is about 0.94, so the share jumps to 1 just above it.
    const double fraction = kCanopySlope * std::sqrt(std::max(leafAreaIndex, 0.0)) - kCanopyOffset;
    return fraction > 0.0 ? fraction : 0.0;
}
