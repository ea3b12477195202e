#include "numerics/climate/SnowDensity.h"

#include <cmath>

#include "numerics/climate/ClimateConstants.h"

using namespace climate;

void UpdateSnowDensity(SnowPackState& pack, double snowfall, double previousWaterEquivalent) {
    const double W0 = previousWaterEquivalent;
    double water = W0;
    if (snowfall > 0.0 && pack.snowDepth > 0.0 && W0 > 0.0) {
        // The old pack settles under the new snow (depth in inches), never by all of its depth.
        const double inches = pack.snowDepth * kInchesPerMetre;
        double settling = std::pow(kCompactionDepthFactor * inches, kCompactionExponent) *
                          (snowfall * inches / W0) * kMetresPerInch;
        if (settling >= pack.snowDepth) settling = kCompactionLimit * pack.snowDepth;
        const double newSnowDepth = snowfall * kWaterDensity / kFreshSnowDensity;
        pack.snowDepth = pack.snowDepth - settling + newSnowDepth;
        water = snowfall + W0;
        pack.snowDensity = water * kWaterDensity / pack.snowDepth;
    } else if (snowfall > 0.0) {
        // Snow on bare ground, or on a pack without a depth.
        water = snowfall + W0;
        pack.snowDensity = kFreshSnowDensity;
    } else if (pack.snowDepth > 0.0) {
        pack.snowDensity = W0 * kWaterDensity / pack.snowDepth;
    }
    if (water <= 0.0 || pack.snowDensity <= 0.0) {
        pack.snowDepth = 0.0;
        return;
    }
    pack.snowDepth = water * kWaterDensity / pack.snowDensity;
    pack.snowDensity = water * kWaterDensity / pack.snowDepth;
    // The depth stays as it is: the climate surface recomputes it from the water and the density.
    if (pack.snowDensity > kSnowDensityLimit) pack.snowDensity = kSnowDensityLimit;
}
