#include "numerics/climate/SnowSurfaceBalance.h"

#include <algorithm>
#include <cmath>

#include "numerics/climate/ClimateConstants.h"

using namespace climate;

// The stability factor divides ln((2 + z0)/z0) ln(2/z0) / 0.4^2, the resistance of neutral air between the
// surface and the 2 m reference height. The wind speed enters only through the Richardson number and the
// calm case: stored results of this model rely on that form.
double SnowAerodynamicResistance(double roughness, double windSpeed, double richardson, bool stable) {
    if (windSpeed <= 0.0) return kCalmResistance;
    const double factor = stable ? std::pow(1.0 + std::max(richardson, kStableRichardsonLimit), 2)
                                 : std::pow(1.0 + richardson, kUnstableExponent);
    return kInverseKarmanSquared * std::log((kReferenceHeight + roughness) / roughness) *
           std::log(kReferenceHeight / roughness) / factor;
}

double SnowSurfaceEnergyBalance(double Ts, const SnowStepWeather& weather, double surfaceIce,
                                double startTemperature, SnowPackState& pack) {
    const double Ta = weather.airTemperature;
    const double u = weather.windSpeed;
    const double seconds = weather.stepDays * kSecondsPerDay;

    const double richardson =
        u > 0.0 ? (Ts - Ta) * kRichardsonFactor / (u * u * (Ta + kRichardsonKelvin)) : 0.0;
    const double ra = SnowAerodynamicResistance(weather.roughness, u, richardson, Ts < Ta);

    // The air at the reference height: vapour pressure, pressure and density.
    const double ea = weather.relativeHumidity / kSaturatedHumidity * weather.saturationVapourPressure;
    const double kelvin = Ta + kPressureKelvin;
    const double P = kSeaLevelPressure * std::pow((kelvin - kPressureLapse) / kelvin, kPressureExponent);
    const double rho = kAirDensityFactor * P * (1.0 - kVapourDensityFactor * ea / P) / kelvin;

    double sensible = (Ta - Ts) * rho * kAirHeatCapacity / ra;
    if (sensible > kTurbulentFluxCeiling) sensible = 0.0;
    pack.sensibleHeatFlux = sensible;

    // Vapour pressure over the snow, with the correction over ice below 0 C.
    double esn = kSnowVapourFactor * std::exp(kSnowVapourExponent * Ts / (Ts + kSnowVapourTemperature));
    if (Ts < 0.0) esn *= 1.0 + kIceVapourLinear * Ts + kIceVapourQuadratic * Ts * Ts;
    double vapour = (ea - esn) * (kMolecularWeightRatio / P) * rho / ra * kMillimetresToMetres;
    // Saturated air deposits no frost on the pack.
    if (weather.relativeHumidity == kSaturatedHumidity && vapour < 0.0) vapour = 0.0;
    pack.snowVapourFlux = vapour;
    // Heat of vaporisation over a melting surface, of sublimation over a frozen one (J/kg).
    const double lambda = Ts >= 0.0
                              ? kVaporisationHeat - kVaporisationHeatSlope * Ta
                              : (kSublimationCalories - kSublimationCaloriesSlope * Ts) * kJoulesPerCalorie;
    double latent = vapour * lambda * kWaterDensity;
    if (latent > kTurbulentFluxCeiling) latent = 0.0;
    pack.latentHeatFlux = latent;

    pack.rainHeatFlux = weather.rain * Ta * kRainHeatCapacity / seconds;
    pack.surfaceLayerStorageFlux = (Ts - startTemperature) * surfaceIce * kIceHeatCapacity / seconds;

    double ground = 0.0;
    if (pack.snowDepth > kSmallestSnowDepth) {
        ground = (weather.groundTemperature - Ts) * kSnowConductivity / pack.snowDepth;
        pack.snowSurfaceTemperatureUsed = Ts;
    }
    pack.groundHeatFlux = ground;
    pack.surfaceLayerStorageFlux -= ground;

    const double net =
        sensible + latent + pack.rainHeatFlux + weather.netRadiation - pack.surfaceLayerStorageFlux;
    pack.meltEnergy = pack.surfaceLayerLiquid * kLatentHeatOfFusion / seconds;
    // At 0 C the surface melts with what the refreezing of its liquid cannot take up.
    if (Ts == 0.0 && -pack.meltEnergy < net) {
        pack.meltEnergy = -net;
        return 0.0;
    }
    return net + pack.meltEnergy;
}
