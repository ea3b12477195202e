/*
 * Computes vapour pressure and vapour diffusion from closed formulas; the only state is a small
 * per-thread memo of a power of the temperature.
 */
#include "numerics/properties/VapourProperties.h"

#include <cmath>

#include "numerics/NumericsConstants.h"
#include "numerics/properties/TemperatureMemo.h"

int LoweSaturationVapourPressure(double temperature, double& pressure) {
    const double K = temperature + kTriplePointKelvin;
    if (K > kTriplePointKelvin) {
        pressure = 0.1 * (6984.505294 +
                          K * (-188.903931 +
                               K * (2.133357675 +
                                    K * (-0.01288580973 +
                                         K * (4.393587233e-05 + K * (-8.023923082e-08 + K * 6.136820929e-11))))));
    } else if (K == kTriplePointKelvin) {
        pressure = 0.6108;
    } else {
        // The factor 0.1 turns hectopascals into kPa; at -10 C this gives 0.62617 x exp(-0.894),
        // about 0.256 kPa.
        pressure = 0.1 * 6.2617 * std::exp(0.0894 * (K - kTriplePointKelvin));
    }
    return 1;
}

int VapourDiffusivity(double temperature, double theta, double saturatedTheta, double& diffusivity) {
    const double K = temperature + kVapourKelvinOffset;
    // The power law takes the temperature in Celsius; the kelvin value would inflate D0 about threefold.
    thread_local CTemperatureMemo<4> powers;
    // The memo is keyed on the temperature alone, so the function passed in must depend on nothing
    // else.
    const double power = powers.Get(temperature, [](double T) {
        return std::pow(1.0 + T / kAirDiffusivityCelsiusScale, kAirDiffusivityPower);
    });
    double airDiffusivity = kAirVapourDiffusivity * power;
    // Below 0 C the power is under 1 and this floor applies; the negated test also catches the NaN
    // that a negative base would give.
    if (!(airDiffusivity >= kAirVapourDiffusivity)) airDiffusivity = kAirVapourDiffusivity;
    double airPorosity = saturatedTheta - theta;
    // A negative base with a fractional exponent would give NaN, so water above saturation counts
    // as no air, which ends as the 1e-30 below.
    if (airPorosity < 0.0) airPorosity = 0.0;
    diffusivity = std::pow(airPorosity, kAirPorosityPower) * airDiffusivity * kWaterVapourFactor / K;
    if (diffusivity == 0.0) diffusivity = kSmallestVapourDiffusivity;
    return 1;
}
