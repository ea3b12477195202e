#pragma once
// The fixed constants of the numerics, named once, with the digits the model defines them with. Results
// depend on these digits to the last place: where two routines use other digits for what looks like one
// constant, both are kept and the pair is marked. Units: numerics/EquationsAndUnits.h. The coefficients
// of a cited formula stay beside it (the saturation vapour pressure of Lowe 1977 in VapourProperties.cpp).

// --- geometry -------------------------------------------------------------------------------------

// Pi as the rotation of an anisotropic conductivity takes it.
inline constexpr double kRotationPi = 3.141593;

// --- temperature --------------------------------------------------------------------------------

// Kelvin of 0 C in the relative humidity and the vapour diffusion term.
inline constexpr double kVapourKelvinOffset = 273.3;
// Kelvin of 0 C in the saturation vapour pressure. Not the 273.3 above: each formula keeps its own.
inline constexpr double kTriplePointKelvin = 273.16;
// Imperial temperatures: T(C) = (T(F) - kFahrenheitOfZeroCelsius) x kCelsiusPerFahrenheitDegree.
inline constexpr double kFahrenheitOfZeroCelsius = 32.0;
inline constexpr double kCelsiusPerFahrenheitDegree = 0.5555555;

// --- vapour -------------------------------------------------------------------------------------

// Molar mass of water over the gas constant, per kPa: the relative humidity hr = exp(p x this / T(K)) and
// the vapour diffusion term.
inline constexpr double kWaterVapourFactor = 0.0021674;
// The same ratio in the vapour coefficients Dv and Dt, with one digit less. Both are kept.
inline constexpr double kVapourCoefficientFactor = 0.002167;
// Slope of the saturation vapour density with temperature:
// kDensitySlopeScale x (kDensitySlopeRate T + kDensitySlopeBase)^kDensitySlopePower.
inline constexpr double kDensitySlopeScale = 0.1;
inline constexpr double kDensitySlopeRate = 0.00815;
inline constexpr double kDensitySlopeBase = 0.8912;
inline constexpr int kDensitySlopePower = 7;
// Diffusivity of vapour in air at 0 C (m2/s), D0 = this x (1 + T / kAirDiffusivityCelsiusScale)^1.75,
// not below this.
inline constexpr double kAirVapourDiffusivity = 2.29e-5;
inline constexpr double kAirDiffusivityCelsiusScale = 273.0;
inline constexpr double kAirDiffusivityPower = 1.75;
// Tortuosity: D grows with the air-filled porosity to this power.
inline constexpr double kAirPorosityPower = 1.667;
// The least vapour diffusion term: a saturated point keeps a vapour term that is not zero.
inline constexpr double kSmallestVapourDiffusivity = 1e-30;

// --- unit conversions of the vapour terms, which are evaluated in kPa and C ---------------------

inline constexpr double kKiloPascalsPerPsf = 0.047880259;
inline constexpr double kPsfPerKiloPascal = 20.885;
inline constexpr double kFeetPerMetre = 1.0 / 0.3048;
inline constexpr double kSecondsPerHour = 3600.0;
inline constexpr double kFahrenheitPerCelsius = 1.8;
// Dv and Dt from the metric to the imperial system: Dv from m2 / (s kPa) to ft2 / (h psf), Dt from
// m2 / (s C) to ft2 / (h F), so that a model gives the same vapour flow in either system.
inline constexpr double kImperialIsothermalVapour =
    kFeetPerMetre * kFeetPerMetre * kSecondsPerHour * kKiloPascalsPerPsf;
inline constexpr double kImperialThermalVapour =
    kFeetPerMetre * kFeetPerMetre * kSecondsPerHour / kFahrenheitPerCelsius;
// Model time units per day when the time unit is the day (Dv and Dt are evaluated per second).
inline constexpr double kSecondsPerDay = 86400.0;

// Latent heat of vaporisation per unit volume of liquid water (VapourLatentHeatOf).
inline constexpr double kVapourLatentHeatJoules = 2.46e9;      // J/m3
inline constexpr double kVapourLatentHeatKilojoules = 2.46e6;  // kJ/m3
inline constexpr double kVapourLatentHeatBtu = 6.60244e4;      // Btu/ft3

// --- lengths and times the climate, vegetation and solver code share ------------------------------

inline constexpr double kHoursPerDay = 24.0;
inline constexpr double kMillimetresPerMetre = 1000.0;
inline constexpr double kMetresPerMillimetre = 0.001;
inline constexpr double kMetresPerInch = 0.0254;

// --- ice ----------------------------------------------------------------------------------------

// Volume of ice formed by a unit volume of water.
inline constexpr double kIceExpansion = 1.09;
// The pore-water suction of frozen soil per degree below the phase-change temperature.
inline constexpr double kFreezingSuctionRateMetric = 1110.0;  // kPa per C
// The same rate in psf per F, so that a frozen soil holds the same suction in either system.
inline constexpr double kFreezingSuctionRateImperial =
    kFreezingSuctionRateMetric * kPsfPerKiloPascal / kFahrenheitPerCelsius;
// Constants of the ice terms of the thermal conductivity and heat capacity, by unit system.
struct ThermalIceConstants {
    double waterConductivity;  // lambda_w
    double iceConductivity;    // lambda_ice
    double iceHeatCapacity;    // c_ice
    double density;            // rho
};
inline constexpr ThermalIceConstants kIceConstantsJoules{0.605, 2.23, 2094.0, 1900.0};
// 192.67, not 192.672: the kilojoule row keeps its own rounding.
inline constexpr ThermalIceConstants kIceConstantsKilojoules{52.272, 192.67, 2.094, 1900.0};
inline constexpr ThermalIceConstants kIceConstantsBtu{0.35, 1.29, 0.5, 120.0};
// The divisor of the ice term of the heat capacity, c_ice rho 1.09 thetaI / (2.7 (1 - thetaS)).
inline constexpr double kIceCapacityDivisor = 2.7;

// --- thresholds ---------------------------------------------------------------------------------

// A storage matrix whose trace is no larger lumps to zero.
inline constexpr double kSmallestStorageTrace = 1e-20;
// The smallest rate of change of unfrozen water with temperature that counts as phase change.
inline constexpr double kSmallestFreezingSlope = 1e-10;
// The smallest storage slope m_w a refreshed point keeps.
inline constexpr double kSmallestStorageSlope = 1e-25;
