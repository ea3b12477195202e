#include "numerics/climate/SolarRadiation.h"

#include <cmath>
#include <numbers>

#include "numerics/climate/AirVapourPressure.h"
#include "numerics/climate/ClimateConstants.h"

void EstimateNetRadiationTerms(int dayOfYear, double latitude, double maximumTemperature,
                               double minimumTemperature, double maximumHumidity, double minimumHumidity,
                               double& netLongWave, double& clearSkySolar) {
    using namespace climate;
    const double meanTemperature = (maximumTemperature + minimumTemperature) / 2.0;
    const double humidity = (maximumHumidity + minimumHumidity) * kHumidityPercentMean;

    // Extraterrestrial radiation from the solar constant, the earth-sun distance and the sunset hour angle.
    const double yearAngle = dayOfYear * kRadiansPerYearDay;
    const double declination = kSolarDeclinationAmplitude * std::sin(yearAngle - kSolarDeclinationPhase);
    const double phi = latitude * std::numbers::pi / 180.0;
    const double sunset = std::acos(-std::tan(phi) * std::tan(declination));
    clearSkySolar = kClearSkyFraction * kExtraterrestrialDailyFactor *
                    (1.0 + kEarthSunDistanceAmplitude * std::cos(yearAngle)) *
                    (sunset * std::sin(phi) * std::sin(declination) +
                     std::cos(phi) * std::cos(declination) * std::sin(sunset));

    // Net outgoing long-wave radiation: the mean of the fourth powers of the day's extremes, the air's
    // emissivity from its vapour pressure, and the cloudiness from the square root of the range.
    const double vapourPressure = humidity * AirSaturationVapourPressure(meanTemperature);
    const double hot = maximumTemperature + kLongWaveKelvin, cold = minimumTemperature + kLongWaveKelvin;
    netLongWave = kHalfStefanBoltzmann * (std::pow(hot, 4) + std::pow(cold, 4)) *
                  (kEmissivityIntercept - kEmissivitySlope * std::sqrt(vapourPressure)) *
                  (kCloudinessSlope * std::sqrt(std::fabs(maximumTemperature - minimumTemperature)) -
                   kCloudinessIntercept);
}
