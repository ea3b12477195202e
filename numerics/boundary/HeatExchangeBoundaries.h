#pragma once
// Nodal heat fluxes of the two boundaries that exchange heat with a medium at their own temperature:
// a thermosyphon, which carries heat from the ground to the air while the air is cold enough, and a
// convective pipe or surface in contact with a medium of fixed temperature. Both take the node's
// temperature of the previous time step, so the flux stays the same over the iterations of a step; a
// positive flux enters the ground. Each device record begins with the number of its node.

#include "numerics/climate/ClimateModel.h"
#include "numerics/properties/SoilModel.h"

// The heat flux of thermosyphon `device` at node temperature `nodeTemperature` (the model's unit) with the
// air at `airTemperature` (deg C, as the climate data hold it) and a wind of `windSpeed` m/s: nothing
// while the air is warmer than the activation temperature or node and air differ by less than the
// minimum difference; else the coefficient (the constant one, or the radiator's in the wind converted to
// the model's units) times the difference over the heat-rate divisor. A divisor of 0 gives 0.
double ThermosyphonFlux(const ThermosyphonDevice& device, double nodeTemperature, double airTemperature,
                        double windSpeed, const SoilSettings& settings);

// The heat flux of convective `device` at node temperature `nodeTemperature`: its perimeter, or the node's
// `contributingLength` on a water unit-flux edge (`onUnitFluxEdge`), times the coefficient times the
// difference from the ambient temperature, in the model's units as they stand.
double ConvectiveFlux(const PipeSurfaceDevice& device, double nodeTemperature, double contributingLength,
                      bool onUnitFluxEdge);

// The flux of the thermosyphon or convective node `node` (index from 0) for the current step, from its
// record and, for a thermosyphon, the air temperature at the middle of the step and the wind of its
// climate day. 0 when the node has no record or the model cannot give what it needs (the run's start
// refuses such models).
double ThermosyphonHeatFlux(int node);
double ConvectiveSurfaceHeatFlux(int node);
