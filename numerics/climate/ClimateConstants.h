#pragma once
// The fixed numbers of the climate code: the reading of the daily climate, day length and radiation, the
// patterns over the day, the snow pack and its root search. Digits are kept exactly as the model defines
// them; where one quantity appears with different digits in two places, both are kept and say so.

namespace climate {

// Unit conversions of the imperial unit system (the climate is held in SI whatever the model's units).
inline constexpr double kFahrenheitZero = 32.0;
// 5/9 with four digits: the snow and rain temperature limits of the data set.
inline constexpr double kFahrenheitToCelsiusLimits = 0.5555;
// 5/9 with five digits: the daily maximum and minimum temperatures (the limits above use four).
inline constexpr double kFahrenheitToCelsiusDaily = 0.55555;
// 5/9 with four digits rounded up: node temperatures seen by the snow pack (the daily values use 0.55555).
inline constexpr double kFahrenheitToCelsiusSnowGround = 0.5556;
inline constexpr double kFeetToMetres = 0.3048;       // wind speed
inline constexpr double kInchesToMillimetres = 25.4;  // precipitation and potential evaporation
inline constexpr double kBtuPerSquareFootToMegajoules = 0.011356538527056953;  // net radiation, per m2
inline constexpr double kPercent = 0.01;  // the scale modifiers are percentages

// Limits of the values a data set can hold.
inline constexpr double kPoleLatitude = 90.0;        // degrees
inline constexpr double kAbsoluteZero = -273.15;     // deg C
inline constexpr double kSaturatedHumidity = 100.0;  // %

// Values the reading of the data set fixes.
inline constexpr double kBareGroundAlbedo = 0.23;
inline constexpr double kSnowRoughness = 0.02;  // z0 of the snow surface, metres
// The missing daily value the model program writes: the largest single-precision number, 3.40282347e38,
// written with four decimals ("+3.4028e+38"). A value that rounds to it at five digits is no measurement;
// other large values are.
inline constexpr double kMissingDailyValueAsWritten = 3.4028e38;
inline constexpr double kMissingDailyValueRounding = 0.00005e38;

// The hours of rain of each rainfall period: 1 all day; 2, 3 and any other eight hours from hour 0, 8, 16.
inline constexpr double kHoursPerDay = 24.0;
inline constexpr double kShortRainfallHours = 8.0;
inline constexpr double kSecondPeriodStartHour = 8.0;
inline constexpr double kLatePeriodStartHour = 16.0;

// Day length (Cooper 1969 declination).
inline constexpr double kLatitudeLimit = 65.0;          // degrees; the day length is defined up to here
inline constexpr double kDeclinationAmplitude = 23.45;  // degrees
inline constexpr double kDeclinationDayOffset = 284.0;  // days
inline constexpr double kDegreesPerYearDay = 360.0 / 365.0;
inline constexpr double kHoursPerRadian = 7.6394372684109761;  // 24 / pi

// Clear-sky solar and net long-wave radiation (Allen et al. 1998).
inline constexpr double kRadiansPerYearDay = 0.017214206321039961;          // 2 pi / 365
inline constexpr double kSolarDeclinationAmplitude = 0.408;                 // radians
inline constexpr double kSolarDeclinationPhase = 1.39;                      // radians
inline constexpr double kClearSkyFraction = 0.75004;                        // 0.75 + 2e-5 x 2 m elevation
inline constexpr double kExtraterrestrialDailyFactor = 37.586031360582005;  // 24 x 60 / pi x 0.0820
inline constexpr double kEarthSunDistanceAmplitude = 0.0333;
inline constexpr double kHumidityPercentMean = 0.005;      // (RHmax + RHmin) / 2 / 100
inline constexpr double kHalfStefanBoltzmann = 2.4515e-9;  // sigma / 2, MJ/m2/day/K4
inline constexpr double kLongWaveKelvin = 273.16;
inline constexpr double kEmissivityIntercept = 0.34;
inline constexpr double kEmissivitySlope = 0.14;
inline constexpr double kCloudinessSlope = 0.3375;  // per square root of the daily temperature range
inline constexpr double kCloudinessIntercept = 0.35;

// Saturation vapour pressure of the air (kPa) over water and over ice.
inline constexpr double kWaterVapourFactor = 0.611;
inline constexpr double kWaterVapourExponent = 17.27;
inline constexpr double kWaterVapourTemperature = 237.3;
inline constexpr double kIceVapourFactor = 0.001;
inline constexpr double kIceVapourConstant = 28.916;
inline constexpr double kIceVapourTemperature = 6140.4;
inline constexpr double kIceVapourKelvin = 273.16;

// Patterns over the day.
inline constexpr double kNoonHour = 12.0;
inline constexpr double kTwentyFourPi = 75.39822368615503;  // scales a half sine over the daylight hours
inline constexpr double kMegajoules = 1e6;                  // MJ to J
inline constexpr double kMillimetresToMetres = 0.001;
inline constexpr double kMetresPerMillimetreHour = 0.024;  // 24 h x 0.001 m/mm: a rate per hour to a day
inline constexpr double kLongStepDays = 0.2;  // a longer step without adaptive stepping spreads evenly

// Snow pack.
inline constexpr double kSurfaceLayerLimit = 0.125;     // m of water equivalent
inline constexpr double kIceHeatCapacity = 2.1e6;       // J per m3 of water equivalent per K
inline constexpr double kLatentHeatOfFusion = 3.337e8;  // J/m3
// The same latent heat as the two factors the melt and the refreezing use: 86400 / 3.337e8 per day and
// 1 / 3.337e8.
inline constexpr double kMeltPerWattDay = 0.0002589151932873839;
inline constexpr double kFreezePerJoule = 2.9967036260113877e-9;
inline constexpr double kLiquidHoldingCapacity = 0.035;  // of a layer's ice
inline constexpr double kFreshSnowDensity = 100.0;       // kg/m3
inline constexpr double kSnowDensityLimit = 450.0;       // kg/m3
inline constexpr double kWaterDensity = 1000.0;          // kg/m3
inline constexpr double kSecondsPerDay = 86400.0;

// Energy balance of the snow surface.
inline constexpr double kRichardsonFactor = 98.1;    // g x 10 m of the bulk Richardson number
inline constexpr double kRichardsonKelvin = 273.15;  // the other kelvin offsets of this code use 273.16
inline constexpr double kStableRichardsonLimit = -0.8;
inline constexpr double kUnstableExponent = 0.75;
inline constexpr double kInverseKarmanSquared = 6.25;  // 1 / 0.4^2
inline constexpr double kReferenceHeight = 2.0;        // m
inline constexpr double kCalmResistance = 1e20;        // s/m: no turbulent exchange without wind
inline constexpr double kSeaLevelPressure = 101.3;     // kPa
inline constexpr double kPressureKelvin = 273.16;
inline constexpr double kPressureLapse = 0.013;  // K over the 2 m reference height
inline constexpr double kPressureExponent = 5.26;
inline constexpr double kAirDensityFactor = 3.486;
inline constexpr double kVapourDensityFactor = 0.378;
inline constexpr double kAirHeatCapacity = 1013.0;  // J/kg/K
// Sensible and latent heat above this (W/m2) are left out of the balance.
inline constexpr double kTurbulentFluxCeiling = 5.0;
inline constexpr double kSnowVapourFactor = 0.61078;
inline constexpr double kSnowVapourExponent = 17.269;
inline constexpr double kSnowVapourTemperature = 237.3;
inline constexpr double kIceVapourLinear = 0.00972;
inline constexpr double kIceVapourQuadratic = 4.2e-5;
inline constexpr double kMolecularWeightRatio = 0.622;
inline constexpr double kVaporisationHeat = 2501000.0;     // J/kg at 0 C
inline constexpr double kVaporisationHeatSlope = 2361.0;   // J/kg/K
inline constexpr double kSublimationCalories = 677.0;      // cal/g at 0 C
inline constexpr double kSublimationCaloriesSlope = 0.07;  // cal/g/K
inline constexpr double kJoulesPerCalorie = 4186.8;        // per gram, times 1000 per kilogram
inline constexpr double kRainHeatCapacity = 4186800.0;     // J/m3/K
inline constexpr double kSnowConductivity = 0.121;         // W/m/K, surface to ground
inline constexpr double kSmallestSnowDepth = 0.0001;       // m
inline constexpr double kSurfaceSearchRange = 5.0;         // K below the surface layer's temperature

// Heat balance at the base of the snow.
inline constexpr double kBaseStorageCapacity = 210000.0;          // J per m of water equivalent per K
inline constexpr double kSnowConductivityPerDensity = 2.9302e-6;  // W/m/K per (kg/m3)2
inline constexpr double kSnowConductivityCeiling = 0.34;          // W/m/K

// Compaction of the pack under new snow.
inline constexpr double kInchesPerMetre = 39.370078740157481;
inline constexpr double kMetresPerInch = 0.0254;
inline constexpr double kCompactionDepthFactor = 0.1;
inline constexpr double kCompactionExponent = 0.35;
inline constexpr double kCompactionLimit = 0.9;  // of the depth, when the compaction would take it all

// root_brent.
inline constexpr double kRootBrentFailed = -9999.0;
inline constexpr double kRootBrentWidening = 10.0;  // added on each side of the bracket
inline constexpr int kRootBrentWidenings = 10;
inline constexpr int kRootBrentIterations = 1000;
inline constexpr double kRootBrentRelativeTolerance = 6e-8;  // 2 x 3e-8, the machine precision assumed
inline constexpr double kRootBrentAbsoluteTolerance = 1e-7;  // half of 2e-7

// The surface balance of a climate node.
inline constexpr double kFreshSnowAlbedo = 0.85;
inline constexpr double kWarmSnowAgeing = 0.94;  // albedo factor per (days since snowfall)^0.58
inline constexpr double kWarmSnowAgeingExponent = 0.58;
inline constexpr double kColdSnowAgeing = 0.82;  // the same while the surface layer holds cold content
inline constexpr double kColdSnowAgeingExponent = 0.46;
inline constexpr double kSmallestSnowfall = 1e-5;                  // m over a step: less counts as none
inline constexpr double kSmallestPrecipitationRate = 1e-20;        // per model time unit: less counts as none
inline constexpr double kPerSecondOfDay = 1.1574074074074073e-05;  // 1 / 86400
// A potential evaporation (mm/day) as the net radiation (W/m2) that would evaporate it, and back.
inline constexpr double kRadiationPerEvaporation = 28.694404591104735;
inline constexpr double kEvaporationPerRadiation = 0.03485;
// Penman (1948) with the wind function of Wilson et al. (1994): psychrometric constant (kPa/C) and the
// slope of the saturation curve (kPa/C) from the air temperature, wind function in mm/day/kPa.
inline constexpr double kPsychrometricIntercept = 0.064567273;
inline constexpr double kPsychrometricSlope = 6.41212e-05;
inline constexpr double kWindFunctionFactor = 2.6252;
inline constexpr double kWindFunctionSlope = 0.54;
inline constexpr double kSaturationSlopeFactor = 0.1;
inline constexpr double kSaturationSlopeLinear = 0.00815;
inline constexpr double kSaturationSlopeIntercept = 0.8912;
inline constexpr int kSaturationSlopePower = 7;
// Relative humidity of the soil surface from its suction (Edlefsen and Anderson 1943): g / R per kPa.
inline constexpr double kSurfaceHumidityFactor = 0.0021674;
inline constexpr double kSurfaceHumidityKelvin = 273.3;
inline constexpr double kKilopascalsPerPoundPerSquareFoot = 0.04788;
inline constexpr double kFahrenheitToCelsiusSurface = 0.55555555555555558;
inline constexpr double kCelsiusToFahrenheit = 1.8;
// The water flux of the surface in model units: evaporation (mm/s) to metres or feet per day, and the
// rain and snow-pack outflow (metres) to feet. Feet per metre exactly, as the water balance counts the
// step's precipitation back (a rounded 3.28 would lose 0.025 % of the rain from the balance).
inline constexpr double kMetresPerDayPerMillimetreSecond = 86.4;
inline constexpr double kFeetPerDayPerMillimetreSecond = 283.46456692913387;
inline constexpr double kWaterFeetPerMetre = 1.0 / 0.3048;
inline constexpr double kMillimetresPerMetre = 1000.0;
// Sums of a step in MJ/m2: a flux in W/m2 over a day, and the potential-evaporation equivalent of the
// net radiation, which is held per second of a day.
inline constexpr double kMegajoulesPerWattDay = 0.0864;
inline constexpr double kMegajoulesPerEquivalentRadiationDay = 7464.96;
// The ground under snow takes this share of the temperature at the base of the snow.
inline constexpr double kSnowBaseShare = 0.8;

// Thermosyphons: the heat-transfer coefficient of a radiator in wind (W/m2/K) from the wind speed (m/s),
// and the conversions of the coefficient times its area (W/K) into the model's units.
inline constexpr double kRadiatorWindFactor = 4.0;
inline constexpr double kRadiatorWindExponent = 0.62;
inline constexpr double kRadiatorCalmCoefficient = 2.54;
inline constexpr double kSquareMetresPerSquareFoot = 0.09290304;
inline constexpr double kKilocaloriesPerKilojoule = 0.0002388;  // the energy unit told by the latent heat
inline constexpr double kKilojoulesPerJoule = 0.001;
inline constexpr double kCalorieLatentHeatLimit = 1e5;    // latent heat of fusion at most this: kcal
inline constexpr double kKilojouleLatentHeatLimit = 5e5;  // at most this: kJ; above: J
inline constexpr double kBtuPerHourFahrenheitPerWattKelvin = 1.8956;
// Convective pipes: their perimeter is pi times the diameter (pi itself: a constant of 3.1415972, pi with
// two digits swapped, would be off in the sixth digit).
inline constexpr double kPipePerimeterFactor = 3.14159265358979323846;

}  // namespace climate
