/*
 * Evaluates a material's thermal curves at a water content and adds the effect of ice. Both public
 * evaluators take the same path: look up the material, copy its curve into a buffer kept per
 * thread, evaluate it, and only with ice present read the unit constants and thetaS. Nothing but
 * those buffers outlives a call, and they are refilled or emptied each time.
 */
#include "numerics/properties/ThermalProperties.h"

#include <vector>

#include "curves/SolverCurves.h"

namespace {

// The function of `kind` that the material names, evaluated at theta through a cache copy of its points.
double EvaluateMaterialCurve(CSoilModel& model, const SoilMaterial& material, SoilFunctionKind kind, double theta,
                             std::vector<SolverCurvePoint>& cache) {
    int number = kind == SoilFunctionKind::ThermalConductivity ? material.thermalConductivityFunction
                                                               : material.heatCapacityFunction;
    // The buffer still holds the points of an earlier call, and a failed read leaves it untouched;
    // without the clear, another material's curve would be evaluated.
    if (number <= 0 || !model.ReadFunctionPoints(kind, number, cache)) cache.clear();
    return EvaluateFunctionCurve(cache.data(), static_cast<int>(cache.size()), theta, CurveEvaluationKind::Spline, 0.0,
                                 0.0);
}

// thetaS of the material's water-content function, 0 without one.
double SaturatedWaterContentOf(CSoilModel& model, const SoilMaterial& material) {
    thread_local std::vector<SolverCurvePoint> points;
    WaterContentFunctionView<SolverCurvePoint> function;
    // The 0 given here leaves 1 - thetaS at 1 in the ice terms, so their divisors stay positive.
    if (material.waterContentFunction <= 0 ||
        !model.ReadWaterContentFunction(material.waterContentFunction, function, points))
        return 0.0;
    return function.saturatedWaterContent;
}

}  // namespace

ThermalIceConstants ThermalConstantsFor(AnalysisUnitSystem units) {
    switch (units) {
        case AnalysisUnitSystem::JoulesSecondMetre:
            return kIceConstantsJoules;
        case AnalysisUnitSystem::KilojoulesDayMetre:
            return kIceConstantsKilojoules;
        case AnalysisUnitSystem::BtuHrftF: break;
    }
    // Reached by the Btu case and by any value outside the enumeration, so there is always a
    // result.
    return kIceConstantsBtu;
}

double EvaluateThermalConductivity(int materialNumber, double theta, double iceContent) {
    thread_local std::vector<SolverCurvePoint> cache;
    CSoilModel* model = CurrentSoilModel();
    SoilMaterial material{};
    if (!model || !model->ReadMaterial(materialNumber, material)) return 0.0;
    double lambda = EvaluateMaterialCurve(*model, material, SoilFunctionKind::ThermalConductivity, theta, cache);
    if (iceContent <= 0.0) return lambda;
    ThermalIceConstants c = ThermalConstantsFor(model->Settings().unitSystem);
    double saturated = SaturatedWaterContentOf(*model, material);
    // With thetaS below 1 and theta not negative the divisor stays above 0: theta 0.1, ice 0.2 and
    // thetaS 0.4 give 0.1 + 0.2 + 1 - 0.4 = 0.9.
    return lambda + iceContent * (c.iceConductivity - kIceExpansion * c.waterConductivity) /
                        (theta + iceContent + 1.0 - saturated);
}

double EvaluateHeatCapacity(int materialNumber, double theta, double iceContent) {
    thread_local std::vector<SolverCurvePoint> cache;
    CSoilModel* model = CurrentSoilModel();
    SoilMaterial material{};
    if (!model || !model->ReadMaterial(materialNumber, material)) return 0.0;
    double capacity = EvaluateMaterialCurve(*model, material, SoilFunctionKind::HeatCapacity, theta, cache);
    if (iceContent <= 0.0) return capacity;
    ThermalIceConstants c = ThermalConstantsFor(model->Settings().unitSystem);
    double saturated = SaturatedWaterContentOf(*model, material);
    // Here the divisor depends on thetaS alone, so a thetaS of 1 would divide by zero; 0.4 gives
    // 2.7 x 0.6 = 1.62.
    return capacity + c.iceHeatCapacity * c.density * kIceExpansion * iceContent /
                          (kIceCapacityDivisor * (1.0 - saturated));
}
