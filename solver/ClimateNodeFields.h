#pragma once
#include "numerics/climate/SnowPackState.h"
#include "solver/SolverRecords.h"
// Where the fields of a ClimateNode live in its `surface` doubles. Fourteen interval quantities (summed
// step by step since the last saved step) come first, their cumulative counterparts after them; the
// first seven of each are the ones the water-balance file shows.

inline constexpr int kClimateIntervalCount = 14;
inline constexpr int kClimateCumulativeBase = 14;  // cumulative counterpart of interval i: 14 + i

// Interval quantities (millimetres, net radiation in its energy unit).
inline constexpr int kIntervalNetRadiation = 0;
inline constexpr int kIntervalPrecipitation = 1;
inline constexpr int kIntervalRunoff = 2;
inline constexpr int kIntervalInfiltration = 3;
inline constexpr int kIntervalPotentialEvaporation = 4;
inline constexpr int kIntervalActualEvaporation = 5;
inline constexpr int kIntervalActualTranspiration = 6;
// Summed the same way but not written: heat from the ground into the snow (MJ/m2) and the water that left
// the snow pack (metres).
inline constexpr int kIntervalGroundHeat = 7;
inline constexpr int kIntervalSnowOutflow = 8;

// Values of the current step.
inline constexpr int kStepPrecipitation = 28;
inline constexpr int kStepEvaporation = 29;    // negative for a loss
inline constexpr int kStepTranspiration = 30;  // negative for a loss
inline constexpr int kStepRunoff = 31;
inline constexpr int kStepInfiltration = 32;
inline constexpr int kSnowDepth = 33;            // metres
inline constexpr int kSnowWaterEquivalent = 34;  // metres
inline constexpr int kSurfaceWater = 35;         // volume routed onto the node for this step
inline constexpr int kIncomingSurfaceWater = 36;
// The rest of the snow pack (metres of water, deg C, J/m2, kg/m3 and W/m2; SnowPackState.h).
inline constexpr int kSurfaceLayerLiquid = 37;
inline constexpr int kLowerPackLiquid = 38;
inline constexpr int kSurfaceLayerTemperature = 39;
inline constexpr int kLowerPackTemperature = 40;
inline constexpr int kSurfaceLayerHeat = 41;
inline constexpr int kSnowDensity = 42;
inline constexpr int kSnowOutflow = 43;
inline constexpr int kMeltEnergy = 44;
inline constexpr int kSensibleHeatFlux = 45;
inline constexpr int kLatentHeatFlux = 46;
inline constexpr int kRainHeatFlux = 47;
inline constexpr int kSurfaceLayerStorageFlux = 48;
inline constexpr int kGroundHeatFlux = 49;
inline constexpr int kSnowConduction = 50;
inline constexpr int kSnowVapourFlux = 51;
inline constexpr int kSnowSurfaceTemperatureUsed = 52;
inline constexpr int kSnowMassBalanceError = 53;
inline constexpr int kEnergyResidual = 54;
// The rest of the surface balance's state: the albedo of the last step, when snow last fell (days from
// the start of the climate data), the step's potential evaporation (millimetres, negative) and net
// radiation, and 1 once the runoff routing has given the node's catchment a pond level.
inline constexpr int kAlbedo = 55;
inline constexpr int kLastSnowfallTime = 56;
inline constexpr int kStepPotentialEvaporation = 57;
inline constexpr int kStepNetRadiation = 58;
inline constexpr int kPondLevelSet = 59;

// The snow pack of a climate node, and back: the pack's state persists from step to step in the node's
// record, which the transient driver saves before a step and restores for a repeated one.
inline SnowPackState ReadSnowPack(const ClimateNode& node) {
    const double* c = node.surface;
    return SnowPackState{c[kSnowWaterEquivalent],  c[kSurfaceLayerLiquid],
                         c[kLowerPackLiquid],      c[kSurfaceLayerTemperature],
                         c[kLowerPackTemperature], c[kSurfaceLayerHeat],
                         c[kSnowDensity],          c[kSnowDepth],
                         c[kSnowOutflow],          c[kMeltEnergy],
                         c[kSensibleHeatFlux],     c[kLatentHeatFlux],
                         c[kRainHeatFlux],         c[kSurfaceLayerStorageFlux],
                         c[kGroundHeatFlux],       c[kSnowConduction],
                         c[kSnowVapourFlux],       c[kSnowSurfaceTemperatureUsed],
                         c[kSnowMassBalanceError], c[kEnergyResidual]};
}
inline void WriteSnowPack(ClimateNode& node, const SnowPackState& pack) {
    double* c = node.surface;
    c[kSnowWaterEquivalent] = pack.snowWaterEquivalent;
    c[kSurfaceLayerLiquid] = pack.surfaceLayerLiquid;
    c[kLowerPackLiquid] = pack.lowerPackLiquid;
    c[kSurfaceLayerTemperature] = pack.surfaceLayerTemperature;
    c[kLowerPackTemperature] = pack.lowerPackTemperature;
    c[kSurfaceLayerHeat] = pack.surfaceLayerHeat;
    c[kSnowDensity] = pack.snowDensity;
    c[kSnowDepth] = pack.snowDepth;
    c[kSnowOutflow] = pack.snowOutflow;
    c[kMeltEnergy] = pack.meltEnergy;
    c[kSensibleHeatFlux] = pack.sensibleHeatFlux;
    c[kLatentHeatFlux] = pack.latentHeatFlux;
    c[kRainHeatFlux] = pack.rainHeatFlux;
    c[kSurfaceLayerStorageFlux] = pack.surfaceLayerStorageFlux;
    c[kGroundHeatFlux] = pack.groundHeatFlux;
    c[kSnowConduction] = pack.snowConduction;
    c[kSnowVapourFlux] = pack.snowVapourFlux;
    c[kSnowSurfaceTemperatureUsed] = pack.snowSurfaceTemperatureUsed;
    c[kSnowMassBalanceError] = pack.snowMassBalanceError;
    c[kEnergyResidual] = pack.energyResidual;
}

// The reference elevation (kClimateReferenceElevation, SolverRecords.h) is the depth of the cover below
// the node. Beside it the boundary length the node represents, set by the edge fluxes of each step.
inline constexpr int kContributingLength = kClimateReferenceElevation + 1;
// Water level of the pond over the node's catchment, set by the runoff routing.
inline constexpr int kPondingHead = 71;
