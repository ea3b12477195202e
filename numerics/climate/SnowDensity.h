#pragma once
// Density and depth of the snow pack after a step: new snow at the fresh-snow density of 100 kg/m3, the
// old pack compacted under it, and the density held at 450 kg/m3 at most.

#include "numerics/climate/SnowPackState.h"

// Updates `snowDensity` and `snowDepth` of `pack` for a snowfall of `snowfall` m of water equivalent on a
// pack that held `previousWaterEquivalent` m before the step.
void UpdateSnowDensity(SnowPackState& pack, double snowfall, double previousWaterEquivalent);
