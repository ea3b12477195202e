#include "numerics/gas/GasProperties.h"

#include <algorithm>
#include <cmath>

#include "numerics/NumericsConstants.h"
#include "numerics/gas/GasConstants.h"

namespace {

// The root of F(x) = f^(2x) + (1 - f)^x - 1 for 0 < f < 1, where F(0) = 1 and F(1) = f^2 - f < 0: secant
// steps kept inside the bracket where F changes sign (the Illinois form of regula falsi), with a bisection
// whenever a step leaves more than half the bracket, until the bracket is narrower than the tolerance.
// Plain secant steps from x = 0 and x = 1 stop at once near x = 1 when f is small (F(1) is then tiny
// against F(0)), or crawl there; the bracket reaches the root for every f.
double SolveTortuosityExponent(double f) {
    if (!(f > 0.0 && f < 1.0)) return 1.0;  // F(1) = 0: no pores of the kind, or nothing else
    auto F = [f](double x) { return std::pow(f, 2.0 * x) + std::pow(1.0 - f, x) - 1.0; };
    double a = 0.0, Fa = 1.0;     // the end of the bracket kept from before
    double b = 1.0, Fb = F(1.0);  // the latest estimate
    // Replaces b by x, keeping a on the other side of the root.
    auto take = [&](double x, double Fx, bool illinois) {
        if ((Fx < 0.0) != (Fb < 0.0)) {
            a = b;
            Fa = Fb;
        } else if (illinois) {
            Fa *= 0.5;
        }
        b = x;
        Fb = Fx;
    };
    for (int k = 0; k < kTortuosityMostSteps && Fb != 0.0; ++k) {
        const double width = std::fabs(b - a);
        const double x = (a * Fb - b * Fa) / (Fb - Fa);
        take(x, F(x), true);
        if (Fb == 0.0 || std::fabs(b - a) < kTortuosityTolerance) break;
        if (std::fabs(b - a) > 0.5 * width) {
            const double middle = 0.5 * (a + b);
            take(middle, F(middle), false);
            if (std::fabs(b - a) < kTortuosityTolerance) break;
        }
    }
    return b;
}

// The oxygen diffusion coefficient in m2/s.
double OxygenDiffusion(const GasSettings& gas, double H, double P, double S) {
    if (S >= 1.0) return H * gas.diffusionInWater * std::pow(P, kSaturatedPorePower);
    const double xa = SolveAirTortuosityExponent(P, S);
    const double xw = SolveWaterTortuosityExponent(P, S);
    // The storage of the gas equation carries theta_a + H theta_w; D does not.
    return H * gas.diffusionInWater * S * S * std::pow(P * S, 2.0 * xw) +
           gas.diffusionInAir * (1.0 - S) * (1.0 - S) * std::pow(P * (1.0 - S), 2.0 * xa);
}

// The radon diffusion coefficient in m2/s.
double RadonDiffusion(double P, double S) {
    return kRadonDiffusionScale * P *
           std::exp(-kRadonSaturationFactor * S * P -
                    kRadonSaturationFactor * std::pow(S, kRadonSaturationPower * P));
}

// m2/s to the model's units.
double DiffusionUnitFactor(AnalysisUnitSystem units) {
    switch (units) {
        case AnalysisUnitSystem::BtuHrftF:
            return kSquareFeetPerHourPerSquareMetrePerSecond;
        case AnalysisUnitSystem::KilojoulesDayMetre:
            return kSecondsPerDay;
        case AnalysisUnitSystem::JoulesSecondMetre:
            break;
    }
    return 1.0;
}

}  // namespace

double GasCelsius(double temperature, AnalysisUnitSystem units) {
    double T = temperature;
    if (units == AnalysisUnitSystem::BtuHrftF)
        T = (T - kGasFahrenheitOfZeroCelsius) * kGasCelsiusPerFahrenheitDegree;
    return T < 0.0 ? 0.0 : T;
}

double OxygenHenryConstant(double celsius, double referenceHenry) {
    return std::pow(10.0, std::log10(referenceHenry) -
                              kHenryTemperatureSlope *
                                  (kHenryReferenceReciprocal - 1.0 / (celsius + kHenryKelvinOffset)));
}

double SolveWaterTortuosityExponent(double openPores, double saturation) {
    return SolveTortuosityExponent(openPores * saturation);
}

double SolveAirTortuosityExponent(double openPores, double saturation) {
    return SolveTortuosityExponent(openPores * (1.0 - saturation));
}

double GasDiffusionCoefficient(const GasSettings& gas, AnalysisUnitSystem units, const GasPointState& state) {
    const double P = state.openPores;
    // Pores all filled with ice leave the gas no path: the limit of both terms.
    if (!(P > 0.0)) return 0.0;
    const double S = state.waterContent / P;
    double D = 0.0;
    switch (gas.species) {
        case GasSpeciesCode::Oxygen:
            D = OxygenDiffusion(
                gas, OxygenHenryConstant(GasCelsius(state.temperature, units), gas.referenceHenry), P, S);
            break;
        case GasSpeciesCode::Radon:
            D = RadonDiffusion(P, S);
            break;
        case GasSpeciesCode::None:
            break;
    }
    return D * DiffusionUnitFactor(units);
}

double GasPartitionCoefficient(const GasSettings& gas, AnalysisUnitSystem units, double temperature,
                               bool hasWaterContent) {
    if (!hasWaterContent) return 0.0;
    const double T = GasCelsius(temperature, units);
    switch (gas.species) {
        case GasSpeciesCode::Oxygen:
            return OxygenHenryConstant(T, gas.referenceHenry);
        case GasSpeciesCode::Radon: {
            // The fitted quartic turns negative between about 63 and 101 C, and a negative H makes the
            // storage theta_a + H theta_w of wet soil negative; above 60 C it keeps its 60 C value.
            const double fitted = std::min(T, 60.0);
            double H = 0.0;
            for (double c : kRadonPartitionCoefficients) H = H * fitted + c;
            return H;
        }
        case GasSpeciesCode::None:
            break;
    }
    return 0.0;
}
