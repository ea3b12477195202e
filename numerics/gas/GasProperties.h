#pragma once
// The gas properties of an integration point: the diffusion coefficient D and the water/air partition
// coefficient H of the gas equation (numerics/EquationsAndUnits.h), from the point's pore space open to
// water and gas P (saturated water content less ice), its water content theta_w and its temperature.
//   oxygen  H: the Henry constant at the temperature;
//           D = H Dw P^1.13 at saturation (S = theta_w / P >= 1), otherwise
//           D = H Dw S^2 (P S)^(2 xw) + Da (1 - S)^2 (P (1 - S))^(2 xa)   (Millington and Shearer 1971)
//   radon   H: a quartic in the temperature;
//           D = 1.1e-5 P exp(-6 S P - 6 S^(14 P))                        (Rogers and Nielson 1991)
// with Dw and Da the diffusion coefficients of oxygen in water and in air. D is 0 where the pores are
// all filled with ice (P = 0). Temperatures are in the model's unit and taken as 0 C below freezing; D
// comes out in the model's units (m2/s, m2/day or ft2/hr).

#include "numerics/gas/GasModel.h"
#include "numerics/properties/SoilModel.h"

// The state of an integration point the properties are taken at.
struct GasPointState {
    double openPores;     // P
    double airContent;    // theta_a
    double temperature;   // in the model's unit
    double waterContent;  // theta_w
};

// A temperature of the model in C for the gas properties, 0 below freezing.
double GasCelsius(double temperature, AnalysisUnitSystem units);

// The Henry constant of oxygen at a temperature in C.
double OxygenHenryConstant(double celsius, double referenceHenry);

// The exponents x of the tortuosity of the water-filled and the air-filled pores: the root of
// f^(2x) + (1 - f)^x = 1 with f = P S and f = P (1 - S), to within 1e-4, by secant steps kept inside
// the bracket [0, 1] (at most 30, each with a bisection when it gains too little). 1 when f is 0.
double SolveWaterTortuosityExponent(double openPores, double saturation);
double SolveAirTortuosityExponent(double openPores, double saturation);

// D of the run's gas at the state, in the model's units; 0 without a gas.
double GasDiffusionCoefficient(const GasSettings& gas, AnalysisUnitSystem units, const GasPointState& state);

// H of the run's gas at a temperature of the model; 0 for a material without a water-content function
// (its pores hold no water) and without a gas.
double GasPartitionCoefficient(const GasSettings& gas, AnalysisUnitSystem units, double temperature,
                               bool hasWaterContent);
