#include "numerics/properties/VapourProperties.h"

#include <cmath>

namespace {

constexpr double kTriplePoint = 273.16;         // kelvin of 0 C in the vapour-pressure formulas
constexpr double kVapourKelvinOffset = 273.3;   // kelvin offset of the diffusion term
constexpr double kAirDiffusivity = 2.29e-5;     // vapour in air at 0 C, m2/s
constexpr double kSmallestDiffusivity = 1e-30;  // keeps the vapour term of a saturated point non-zero

}  // namespace

int LoweSaturationVapourPressure(double temperature, double& pressure) {
    const double K = temperature + kTriplePoint;
    if (K > kTriplePoint) {
        pressure = 0.1 * (6984.505294 +
                          K * (-188.903931 +
                               K * (2.133357675 +
                                    K * (-0.01288580973 +
                                         K * (4.393587233e-05 + K * (-8.023923082e-08 + K * 6.136820929e-11))))));
    } else if (K == kTriplePoint) {
        pressure = 0.6108;
    } else {
        pressure = 0.1 * 6.2617 * std::exp(0.0894 * (K - kTriplePoint));
    }
    return 1;
}

int VapourDiffusivity(double temperature, double theta, double saturatedTheta, double& diffusivity) {
    const double K = temperature + kVapourKelvinOffset;
    // The power law takes the temperature in Celsius; the kelvin value would inflate D0 about threefold.
    double airDiffusivity = kAirDiffusivity * std::pow(1.0 + temperature / 273.0, 1.75);
    if (!(airDiffusivity >= kAirDiffusivity)) airDiffusivity = kAirDiffusivity;
    double airPorosity = saturatedTheta - theta;
    if (airPorosity < 0.0) airPorosity = 0.0;
    diffusivity = std::pow(airPorosity, 1.667) * airDiffusivity * 0.0021674 / K;
    if (diffusivity == 0.0) diffusivity = kSmallestDiffusivity;
    return 1;
}
