#pragma once
// The temperature at the base of the snow, which the climate surface takes as the ground's surface
// temperature: where the heat conducted down from the surface layer balances the heat conducted into the
// ground over half the pack's depth and the change of the pack's heat content.

#include "numerics/climate/SnowPackState.h"

// The residual (W/m2) of the base heat balance at base temperature `baseTemperature`. Writes
// `snowConduction`, `surfaceLayerStorageFlux` and `groundHeatFlux` of `pack`.
double SnowBaseHeatBalance(double baseTemperature, const SnowStepWeather& weather, SnowPackState& pack);

// The base temperature between 5 degrees below `previousTemperature` (the node's, deg C) and 0, found with
// root_brent; -9999 when the search fails, which is then reported once in the step for the node.
double SnowBaseTemperature(double previousTemperature, const SnowStepWeather& weather, SnowPackState& pack,
                           const SnowSearchReport& report);

// The node temperature the snow routines take: the model's temperature, converted from deg F in the imperial
// unit system.
double SnowGroundTemperature(double nodeTemperature, bool imperial);
