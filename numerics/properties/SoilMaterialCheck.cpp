/*
 * Walks the material table from number 1 and stops at the first thing wrong, so one call reports
 * at most one message. For each filled slot it first tries the three plain curves in a fixed
 * order, then the water-content function, whose header gives the saturated water content. One
 * point buffer serves every read, as only the success of a read and that header matter here.
 */
#include "numerics/properties/SoilMaterialCheck.h"

#include <cmath>
#include <vector>

#include "numerics/properties/SoilMessages.h"
#include "numerics/properties/SoilModel.h"

namespace {

// A number of 0 or less means the material names no function, so it passes without a read; only a
// positive number that the model cannot resolve fails.
bool HasCurve(CSoilModel& model, SoilFunctionKind kind, int number, std::vector<SolverCurvePoint>& points) {
    return number <= 0 || model.ReadFunctionPoints(kind, number, points);
}

}  // namespace

int CheckSoilMaterials() {
    CSoilModel* model = CurrentSoilModel();
    if (!model) {
        ShowStringMessage(0, kGaussTablesNotReadyMessage);
        return 0;
    }
    const OwnerId owner = model->MessageOwner();
    std::vector<SolverCurvePoint> points;
    for (int m = 1; m <= model->MaterialCount(); ++m) {
        SoilMaterial material{};
        if (!model->ReadMaterial(m, material)) continue;  // a free slot of the material table
        struct Reference {
            SoilFunctionKind kind;
            int number;
            const char* name;
        };
        const Reference curves[] = {
            {SoilFunctionKind::Conductivity, material.conductivityFunction, "hydraulic conductivity"},
            {SoilFunctionKind::ThermalConductivity, material.thermalConductivityFunction, "thermal conductivity"},
            {SoilFunctionKind::HeatCapacity, material.heatCapacityFunction, "volumetric specific heat"},
        };
        for (const Reference& r : curves) {
            if (!HasCurve(*model, r.kind, r.number, points)) {
                ShowFormattedMessage(owner, kSoilMissingFunctionMessage, m, r.name, r.number);
                return 0;
            }
        }
        // Without this function the ice terms take thetaS as 0, so their 1 - thetaS is 1 and needs
        // no check.
        if (material.waterContentFunction <= 0) continue;
        WaterContentFunctionView<SolverCurvePoint> function;
        if (!model->ReadWaterContentFunction(material.waterContentFunction, function, points)) {
            ShowFormattedMessage(owner, kSoilMissingFunctionMessage, m, "volumetric water content",
                                 material.waterContentFunction);
            return 0;
        }
        // The ice terms of the heat equation divide by 1 - thetaS.
        if (!(function.saturatedWaterContent < 1.0)) {
            ShowFormattedMessage(owner, kSaturatedWaterContentMessage, material.waterContentFunction,
                                 function.saturatedWaterContent);
            return 0;
        }
    }
    return 1;
}
