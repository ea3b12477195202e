#pragma once
// The fixed constants of the gas routines, with the digits the model defines them with. The oxygen
// diffusion coefficients in water and in air and the reference Henry constant are the run's
// (GasSettings, set by the data-file reader).

// --- temperature ----------------------------------------------------------------------------------

// Imperial temperatures: T(C) = (T(F) - 32) x this. Not the 0.5555555 of the vapour terms: the gas
// routines keep their own digits.
inline constexpr double kGasFahrenheitOfZeroCelsius = 32.0;
inline constexpr double kGasCelsiusPerFahrenheitDegree = 0.5556;

// --- oxygen ---------------------------------------------------------------------------------------

// Henry constant H(T) = Href x 10^(-kHenryTemperatureSlope x (kHenryReferenceReciprocal - 1 / (T + 273.3)))
// (van 't Hoff form), T in C; the reference is 298 K.
inline constexpr double kHenryTemperatureSlope = 763.6;
inline constexpr double kHenryReferenceReciprocal = 0.0033557;  // 1/K
inline constexpr double kHenryKelvinOffset = 273.3;
// Diffusion in saturated soil: H Dw P^kSaturatedPorePower.
inline constexpr double kSaturatedPorePower = 1.13;
// The tortuosity exponents of the unsaturated diffusion (Millington and Shearer 1971): the iteration
// stops when the bracket of the root is narrower than the tolerance, or after the most steps.
inline constexpr double kTortuosityTolerance = 1e-4;
inline constexpr int kTortuosityMostSteps = 30;

// --- radon (Rogers and Nielson 1991) --------------------------------------------------------------

// D = kRadonDiffusionScale x P x exp(-kRadonSaturationFactor S P - kRadonSaturationFactor S^(14 P)), m2/s.
inline constexpr double kRadonDiffusionScale = 1.1e-5;
inline constexpr double kRadonSaturationFactor = 6.0;
inline constexpr double kRadonSaturationPower = 14.0;
// The water/air partition coefficient: a quartic in T (C), highest power first.
inline constexpr double kRadonPartitionCoefficients[5] = {5e-8, -1e-5, 0.0007, -0.0256, 0.5483};

// --- units ----------------------------------------------------------------------------------------

// D from m2/s to ft2/hr.
inline constexpr double kSquareFeetPerHourPerSquareMetrePerSecond = 38750.077;

// --- the solution ---------------------------------------------------------------------------------

// A computed concentration below this (negative ones included) is stored as 0.
inline constexpr double kSmallestConcentration = 1e-10;
