/*
 * Finds the snow's base temperature as the zero of a heat balance. The search calls the balance at
 * each trial temperature, and each call overwrites the fluxes in the pack; depth, density, water
 * and surface layer temperature are only read.
 */
#include "numerics/climate/SnowBase.h"

#include <algorithm>

#include "numerics/climate/ClimateConstants.h"
#include "numerics/climate/RootBrent.h"
#include "numerics/climate/RootSearchLog.h"

using namespace climate;

double SnowBaseHeatBalance(double x, const SnowStepWeather& weather, SnowPackState& pack) {
    const double seconds = weather.stepDays * kSecondsPerDay;
    const double Tl = pack.surfaceLayerTemperature;
    const double D = pack.snowDepth;
    // Both conduction terms divide by the depth, so a very thin pack gets zero for them and only
    // the storage term is left.
    const bool deep = D > kSmallestSnowDepth;
    pack.snowConduction = deep ? (x - Tl) * kSnowConductivity / D : 0.0;
    // The surface layer temperature cancels out of the storage difference: with ground 0, layer -8
    // and x = -2, it is -4 - (-5) = 1, half of ground minus x.
    const double mean = (weather.groundTemperature + Tl) / 2.0;
    pack.surfaceLayerStorageFlux =
        (mean - (x + Tl) / 2.0) * pack.snowWaterEquivalent * kBaseStorageCapacity / seconds;
    // Conductivity of the pack from its density, at most that of dense snow.
    const double conductivity =
        std::min(kSnowConductivityPerDensity * pack.snowDensity * pack.snowDensity, kSnowConductivityCeiling);
    pack.groundHeatFlux = deep ? conductivity * (mean - x) / (D / 2.0) : 0.0;
    return pack.snowConduction - pack.groundHeatFlux - pack.surfaceLayerStorageFlux;
}

// A failed search returns the failure value unchanged, even though the log names a fallback, so
// the caller has to test for it.
double SnowBaseTemperature(double previousTemperature, const SnowStepWeather& weather, SnowPackState& pack,
                           const SnowSearchReport& report) {
    RootBrentOutcome outcome;
    const double base = root_brent(
        previousTemperature - kSurfaceSearchRange, 0.0,
        [&](double x) { return SnowBaseHeatBalance(x, weather, pack); }, &outcome);
    if (outcome.status != RootBrentStatus::Found && report.log)
        report.log->ReportFailure(report.step, report.node, "snow base temperature", "the air temperature",
                                  outcome);
    return base;
}

double SnowGroundTemperature(double nodeTemperature, bool imperial) {
    return imperial ? (nodeTemperature - kFahrenheitZero) * kFahrenheitToCelsiusSnowGround : nodeTemperature;
}
