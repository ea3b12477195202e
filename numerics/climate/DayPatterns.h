#pragma once
// The day's climate spread over its hours: air temperature, relative humidity, net radiation and
// precipitation at the middle of the current time step, by the data set's distribution pattern.
//
// Sinusoid: temperature and humidity follow a half sine between sunrise and sunset, from the day's low to its
// high at noon (humidity the other way round), and run linearly from the neighbouring days' values through
// the night; radiation is a half sine over the daylight hours and rain a half sine over the rainfall
// window. SlopeAveraged: the day's mean runs linearly from the mean with the previous day at midnight to the
// day's own value at noon and on toward the mean with the next day. ConstantAveraged: the day's mean all
// day, and rain at an even rate over the window.
//
// A day index counts the data set's days from 1; the routines read the day before it and the day after it
// as well, so it lies within 1 to the day count (record 0 and record dayCount + 1 are the neighbours of
// the ends).

#include "numerics/climate/ClimateRecords.h"

// The climate days of a run: `days` holds records 0 to dayCount + 1.
struct ClimateDaySeries {
    const SolverClimateDay* days;
    int dayCount;
    const SolverClimateSettings* settings;
};

// Where the middle of the current time step lies in its day, and the pattern that spreads the day's values.
struct DiurnalStep {
    double hour;                         // 0 to 24
    ClimateDistributionPattern pattern;  // the data set's, or ConstantAveraged for a long step
    bool longStep;                       // a long step: the rain falls evenly over all 24 hours
    double unitsPerDay;                  // model time units per day
};

// The step that ends at `elapsedTime` after `increment` (model time units). A step longer than 0.2 day
// without adaptive time stepping spreads every value evenly, whatever the data set's pattern.
DiurnalStep DiurnalStepAt(double elapsedTime, double increment, double unitsPerDay, bool adaptiveStepping,
                          int dataSetPattern);

// The climate day (from 1) of the step that ends at `elapsedTime` after `increment`: the day that holds
// the middle of the step, whose hour DiurnalStepAt gives. A step of a day or less that ends on a day's
// end belongs to that day, also when its end time carries a rounding error past midnight.
double ClimateDayOfStep(double elapsedTime, double increment, double unitsPerDay);

// Air temperature (deg C) of day `day` at the step's hour. Returns 1.
int GetDiurnalAirTemperature(const ClimateDaySeries& series, int day, const DiurnalStep& step,
                             double& temperature);
// Relative humidity (%), lowest at noon. Returns 1.
int GetDiurnalRelativeHumidity(const ClimateDaySeries& series, int day, const DiurnalStep& step,
                               double& humidity);
// Net radiation of a surface of albedo `albedo`, as a rate in J/m2/day whose mean over the day is the
// day's net radiation. With the potential-evaporation source the result is the potential evaporation
// (mm/day) times 1e6, never negative. Returns 1.
int GetDiurnalNetRadiation(const ClimateDaySeries& series, int day, double albedo, const DiurnalStep& step,
                           double& radiation);
// Precipitation rate in metres of water per model time unit; over the day it adds up to the day's
// precipitation. Returns 1.
int GetDiurnalPrecipitation(const ClimateDaySeries& series, int day, const DiurnalStep& step, double& rate);
