#pragma once
// The energy balance of the snow surface at a trial surface temperature: sensible and latent heat by bulk
// transfer with a stability correction from the bulk Richardson number, the heat of the rain, the change
// of the surface layer's heat, the conduction from the ground, and the net radiation. At 0 C the surface
// can melt: the energy left over goes into `meltEnergy` and the balance closes.

#include "numerics/climate/SnowPackState.h"

// The residual (W/m2) of the balance at surface temperature `surfaceTemperature`, for a surface layer of
// `surfaceIce` metres of ice that was at `startTemperature` at the start of the step. Writes the balance's
// terms, `meltEnergy` and `snowVapourFlux` into `pack`.
double SnowSurfaceEnergyBalance(double surfaceTemperature, const SnowStepWeather& weather, double surfaceIce,
                                double startTemperature, SnowPackState& pack);

// The aerodynamic resistance (s/m) of the snow surface of roughness `roughness` at wind speed `windSpeed`,
// with the stability factor of the bulk Richardson number `richardson` for a surface colder (`stable`) or
// not colder than the air; 1e20 without wind.
double SnowAerodynamicResistance(double roughness, double windSpeed, double richardson, bool stable);
