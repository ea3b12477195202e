#pragma once
// The climate data set as a run holds it: its settings and one record per day. The solver's data-file
// reader fills both (the records of the solver's store); the climate routines read them.

// Where the energy of the ground surface comes from.
enum class EnergyDataSource : int {
    EstimatedNetRadiation = 1,  // from the day's temperatures and humidities and the latitude
    UserNetRadiation = 2,
    UserPotentialEvaporation = 3,
};

// How a day's values are spread over its hours.
enum class ClimateDistributionPattern : int { Sinusoid = 1, ConstantAveraged = 2, SlopeAveraged = 3 };

// The climate data set's settings.
struct SolverClimateSettings {
    double latitude;          // degrees north; held within +-65 once the days are read
    int energySource;         // EnergyDataSource
    int distributionPattern;  // ClimateDistributionPattern
    int rainfallPeriod;
    double rainfallStartHour;
    double rainfallDuration;        // hours
    double maximumSnowTemperature;  // deg C
    double minimumRainTemperature;  // deg C
    int startMonth, startDay, startYear;
    int dayCount;
    double modifiers[7];  // offsets of Tmax, Tmin, RHmax, RHmin; percent scales of wind, rain, energy
    double bareGroundAlbedo;
    double snowConstant;  // roughness z0 of the snow surface, metres
};

// One day of the climate data set as the solver uses it. Record 0 and record dayCount + 1 of a run's
// table are the neighbours of the first and the last day.
struct SolverClimateDay {
    double maximumTemperature;  // deg C, offset added
    double minimumTemperature;  // deg C, offset added
    double maximumHumidity;     // %, offset added
    double minimumHumidity;     // %, offset added
    double longWaveRadiation;   // estimated radiation: net long-wave (MJ/m2/day); else the energy value
    double clearSkyRadiation;   // estimated radiation: MJ/m2/day; else 0
    double windSpeed;           // m/s, scaled
    double precipitation;       // mm/day, scaled
    double energyValue;         // net radiation (MJ/m2/day) or potential evaporation (mm/day), scaled
    double dayLength;           // hours
};

// The seven values of a day as the data file gives them, in file order.
enum class ClimateDayField : int {
    MaximumTemperature = 0,
    MinimumTemperature,
    MaximumHumidity,
    MinimumHumidity,
    WindSpeed,
    Precipitation,
    EnergyValue,
};
inline constexpr int kClimateDayFieldCount = 7;
