/*
 * Adds one finished step to the running water balance. ComputeWaterBalance integrates the nodal
 * fluxes over the step, splits the water at climate nodes into infiltration and runoff depths, and
 * sums volumes into totals that carry over from step to step, so a second call for the same step
 * would count it twice. The storage total must already include the step. Routing comes last
 * because it moves the runoff worked out here.
 */
#include "solver/WaterBalance.h"

#include <cmath>
#include <cstdio>

#include "framework/MessageBox.h"
#include "numerics/properties/SoilModel.h"
#include "numerics/vegetation/RunoffRouting.h"
#include "solver/ClimateNodeFields.h"
#include "solver/RunBridge.h"
#include "solver/RunMessages.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

namespace {

constexpr std::int32_t kRootUptakeType = 8;

// Steps count from 1; outside the table the length is 0, and the fluxes then add nothing.
double StepIncrement(const SolverModelStore& store) {
    const int step = store.currentStep;
    if (step < 1 || static_cast<std::size_t>(step) > store.timeSteps.Count()) return 0.0;
    return store.timeSteps[static_cast<std::size_t>(step - 1)].increment;
}

ClimateNode* ClimateNodeOf(SolverModelStore& store, std::int32_t node) {
    for (std::size_t k = 0; k < store.climateNodes.Count(); ++k)
        if (store.climateNodes[k].node == node) return &store.climateNodes[k];
    return nullptr;
}

}  // namespace

int ComputeWaterBalance() {
    SolverModelStore& store = SolverStore();
    const std::size_t nodes = store.nodes.Count();
    // Tested before anything is added, so a refusal leaves the balance as it was.
    if (store.nodalFlux.Count() < nodes || store.coverFlux.Count() < nodes || store.waterStates.Count() < nodes)
        return ShowStringMessage(SolverMessageOwner(), kCannotAccessMemoryMessage);
    const double dt = StepIncrement(store);
    const bool imperial = store.units.lengthUnit == kFeetLengthUnit;
    const double toMillimetres = imperial ? 304.8 : 1000.0;
    const double fromMillimetres = 1.0 / toMillimetres;
    double* totals = store.waterBalance.values;

    // The volume lying on the climate nodes, taken off the runoff total after the loop.
    double surfaceWater = 0.0;
    for (std::size_t k = 0; k < store.climateNodes.Count(); ++k) surfaceWater += store.climateNodes[k].surface[kSurfaceWater];

    for (std::size_t i = 0; i < nodes; ++i) {
        const double q = store.nodalFlux[i];
        store.waterStates[i].cumulativeVolume += dt * q;
        double* cover = store.coverFlux[i].values;
        // Values 0 to 2 are rates and 3 to 5 their sums over time; 6 and 7 form another such pair.
        for (int v = 0; v < 3; ++v) cover[3 + v] += dt * cover[v];
        cover[7] += dt * cover[6];

        const SolverNode& node = store.nodes[i];
        const std::int32_t number = static_cast<std::int32_t>(i + 1);
        ClimateNode* climate = node.thermalType == kClimateNodeThermalType ? ClimateNodeOf(store, number) : nullptr;
        if (climate != nullptr) {
            double* c = climate->surface;
            const double L = c[kContributingLength];
            // A node without a contributing length takes no share of the surface water.
            double h = L > 0.0 ? dt * q / L : 0.0;
            double r = L > 0.0 ? c[kSurfaceWater] / L : 0.0;
            // Compared before the conversion, so the limit is in the model's own length unit.
            if (std::fabs(h) < 1e-10) h = 0.0;
            h *= toMillimetres;
            r *= toMillimetres;
            c[kIncomingSurfaceWater] = 0.0;
            const bool ponded = i < store.waterStatus.Count() && store.waterStatus[i] == EquationStatus::Prescribed;
            if (ponded) {
                c[kStepInfiltration] = h;
                // Evaporation is negative for a loss: 10 mm of rain, -1 of evaporation, 2 arriving
                // and 4 infiltrating leave 7 mm of runoff.
                c[kStepRunoff] = c[kStepPrecipitation] + c[kStepEvaporation] + r - h;
            } else {
                // Without ponding nothing runs off. With no snow all the available water
                // infiltrates; with snow the solved flux gives the infiltration.
                c[kStepRunoff] = 0.0;
                c[kStepInfiltration] =
                    c[kSnowWaterEquivalent] == 0.0 ? c[kStepPrecipitation] + c[kStepEvaporation] + r : h;
            }
            c[kIntervalInfiltration] += c[kStepInfiltration];
            // Water that arrived from the surface is left out: 7 mm of runoff with 2 arriving adds
            // 5.
            c[kIntervalRunoff] += c[kStepRunoff] - r;
            // Depths turn back into volumes here: 7 mm over a length of 2 m adds 0.014.
            totals[kBalanceRunoff] += c[kStepRunoff] * L * fromMillimetres;
            totals[kBalanceEvaporation] += c[kStepEvaporation] * L * fromMillimetres;
            totals[kBalancePrecip] += c[kStepPrecipitation] * L * fromMillimetres;
            totals[kBalanceTranspiration] += c[kStepTranspiration] * L * fromMillimetres;
        } else if (node.thermalType != kClimateNodeThermalType && node.hydraulicType > 0 &&
                   node.thermalType != kRootUptakeType) {
            totals[kBalanceBoundary] += dt * q;
        }
    }
    // Water routed onto other climate nodes has not left the mesh.
    totals[kBalanceRunoff] -= surfaceWater;
    // Zero when the balance closes: precipitation 10, runoff 3, evaporation -2 and storage 5, the
    // rest 0, give 10 - 3 - 2 - 5 = 0.
    totals[kBalanceError] = totals[kBalancePrecip] - totals[kBalanceRunoff] + totals[kBalanceBoundary] +
                            totals[kBalanceEvaporation] - totals[kBalanceStorage] + totals[kBalanceTranspiration];
    char line[32];
    std::snprintf(line, sizeof line, "%14.6E", totals[kBalanceError]);
    SendRunDialog(kAppendBalanceLineCommand, 0, line);
    // The runoff runs downslope to the climate nodes that receive it in the next step.
    if (store.runoff != 0 && !RouteRunoff()) return 0;
    return 1;
}
