#pragma once
// One step of a climate node's snow pack: the new snow and rain join the surface layer, the surface energy
// balance gives the surface temperature or, at 0 C, the melt; melt water drains down through both layers
// as far as their holding capacity lets it, the cold content of the lower pack refreezes what it can, the
// surface layer is kept at 0.125 m of water equivalent, and what leaves the base is the step's outflow.

#include "numerics/climate/SnowPackState.h"

// Updates `pack` for one step of `weather`. A failed search of the surface temperature is reported through
// `report`; the surface layer then takes the air temperature (never above 0 C). The pack exchanges no
// vapour in its water balance, so `snowMassBalanceError` is rain + snowfall - storage change - outflow.
void ComputeSnowPack(SnowPackState& pack, const SnowStepWeather& weather, const SnowSearchReport& report);
