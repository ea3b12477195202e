#include "numerics/climate/SurfaceEvaporation.h"

#include <algorithm>
#include <cmath>

#include "numerics/climate/AirVapourPressure.h"
#include "numerics/climate/ClimateConstants.h"
#include "numerics/vegetation/VegetationFunctions.h"

using namespace climate;

PenmanTerms MakePenmanTerms(double Ta, double RH, double windSpeed, double netRadiation) {
    PenmanTerms t{};
    t.airTemperature = Ta;
    t.relativeHumidity = RH;
    t.netRadiation = netRadiation;
    t.psychrometric = kPsychrometricIntercept + kPsychrometricSlope * Ta;
    t.windFunction = kWindFunctionFactor * (1.0 + kWindFunctionSlope * windSpeed);
    t.saturation = AirSaturationVapourPressure(Ta);
    t.vapourPressure = t.saturation * RH / 100.0;
    t.slope = kSaturationSlopeFactor *
              std::pow(kSaturationSlopeLinear * Ta + kSaturationSlopeIntercept, kSaturationSlopePower);
    t.radiationTerm = netRadiation * kEvaporationPerRadiation;
    return t;
}

double PotentialEvaporation(const PenmanTerms& t, EnergyDataSource source) {
    if (source == EnergyDataSource::UserPotentialEvaporation)
        return -t.netRadiation * kEvaporationPerRadiation;
    // Radiation term and aerodynamic term, in mm/day.
    const double perDay =
        (t.slope * t.radiationTerm + t.psychrometric * t.windFunction * (t.saturation - t.vapourPressure)) /
        (t.slope + t.psychrometric);
    return -perDay * kPerSecondOfDay;
}

double SurfaceRelativeHumidity(double suction, double temperature) {
    if (!(suction > 0.0)) return 100.0;
    return 100.0 * std::exp(-kSurfaceHumidityFactor * suction / (temperature + kSurfaceHumidityKelvin));
}

double ActualEvaporation(const PenmanTerms& t, double potential, double hr, double Ts,
                         EnergyDataSource source) {
    const double RH = t.relativeHumidity;
    double AE = 0.0;
    if (source == EnergyDataSource::UserPotentialEvaporation) {
        if (hr == RH) {
            AE = potential;
        } else if (hr > RH) {
            // The air's vapour pressure as a humidity at the surface's temperature.
            const double h = RH * t.saturation / AirSaturationVapourPressure(Ts);
            AE = h < 100.0 ? potential * (hr - h) / (100.0 - h) : 0.0;
        }
    } else {
        // Wilson et al. (1994): ea (1/a - 1/s) = es(Ta) - ea / s with a and s the two humidities as
        // fractions, written so that dry air (a = 0) needs no division.
        const double s = hr / 100.0;
        const double perDay = (t.slope * t.radiationTerm +
                               t.psychrometric * t.windFunction * (t.saturation - t.vapourPressure / s)) /
                              (t.slope + t.psychrometric / s);
        AE = -perDay * kPerSecondOfDay;
    }
    // Never a gain, never more than the potential.
    return std::clamp(AE, std::min(potential, 0.0), 0.0);
}

double SoilEvaporationShare(double leafAreaIndex) {
    return 1.0 - TranspirationFraction(leafAreaIndex);
}

double BareSurfaceTemperature(const PenmanTerms& t, double evaporation) {
    // The radiation and the evaporation both as mm/day before they meet.
    const double perDay = evaporation / kPerSecondOfDay;
    const double raised = t.airTemperature + (t.radiationTerm + perDay) / (t.psychrometric * t.windFunction);
    return std::max(raised, t.airTemperature);
}
