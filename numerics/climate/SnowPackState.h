#pragma once
// A climate node's snow pack: a surface layer of at most 0.125 m of water equivalent over a lower pack,
// each with its ice, liquid water and temperature, and the terms of the last heat balances. Lengths of water
// are metres of water equivalent, heat contents J/m2, fluxes W/m2 (positive into the snow surface).

class CRootSearchLog;

struct SnowPackState {
    double snowWaterEquivalent;  // ice and liquid of both layers
    double surfaceLayerLiquid;
    double lowerPackLiquid;
    double surfaceLayerTemperature;  // deg C, 0 or below
    double lowerPackTemperature;     // deg C, 0 or below
    double surfaceLayerHeat;         // heat content of the surface layer at the end of the step
    double snowDensity;              // kg/m3
    double snowDepth;                // m
    double snowOutflow;              // water leaving the pack in the step
    // Energy of melt (negative) or refreezing (positive) at the surface; within a step also the latent
    // heat of the lower pack's liquid.
    double meltEnergy;
    double sensibleHeatFlux;
    double latentHeatFlux;
    double rainHeatFlux;
    double surfaceLayerStorageFlux;
    double groundHeatFlux;
    double snowConduction;
    double snowVapourFlux;
    double snowSurfaceTemperatureUsed;  // surface temperature of the last ground heat flux
    double snowMassBalanceError;        // water gained less water stored and released; 0 but for rounding
    double energyResidual;              // of the last surface energy balance
};

// The weather of a step over a snow-covered node, and the ground below it.
struct SnowStepWeather {
    double rain;                      // R, m over the step
    double snowfall;                  // S, m of water equivalent over the step
    double airTemperature;            // Ta, deg C
    double stepDays;                  // the step's length in days
    double relativeHumidity;          // %
    double netRadiation;              // W/m2
    double saturationVapourPressure;  // es(Ta) of the air, kPa (Lowe's formula)
    double windSpeed;                 // m/s
    double groundTemperature;         // Tg: the node's temperature at the previous step, deg C
    double roughness;                 // z0 of the snow surface, m
};

// Where a failed temperature search is reported: the run's log (none in some tests), the step and the
// node (from 1).
struct SnowSearchReport {
    CRootSearchLog* log;
    int step;
    int node;
};
