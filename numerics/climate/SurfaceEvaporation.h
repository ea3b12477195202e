#pragma once
// Evaporation from a bare climate surface: the potential evaporation of the Penman form (Penman 1948)
// with the wind function of Wilson et al. (1994), the actual evaporation of a soil surface whose relative
// humidity follows from its suction, the share of it that plants leave to the soil, and the surface
// temperature that the energy left over gives. Evaporation rates are in millimetres of water per second,
// negative for a loss; temperatures in deg C; vapour pressures in kPa.

#include "numerics/climate/ClimateRecords.h"

// The weather over the surface at the middle of a step and the terms of the Penman form it gives.
struct PenmanTerms {
    double airTemperature;    // Ta
    double relativeHumidity;  // RH of the air, %
    double netRadiation;      // W/m2; with the potential-evaporation source its equivalent per second
    double psychrometric;     // gamma, kPa/C
    double windFunction;      // f(u), mm/day/kPa
    double saturation;        // es(Ta)
    double vapourPressure;    // ea = es(Ta) RH / 100
    double slope;             // Delta, slope of the saturation curve at Ta, kPa/C
    double radiationTerm;     // Qn: the net radiation as evaporation, mm/day
};

PenmanTerms MakePenmanTerms(double airTemperature, double relativeHumidity, double windSpeed,
                            double netRadiation);

// Potential evaporation (mm/s, not above 0): with the potential-evaporation source the day's value as
// the net radiation carries it, otherwise the Penman form.
double PotentialEvaporation(const PenmanTerms& terms, EnergyDataSource source);

// Relative humidity (%) of a soil surface at `suction` kPa and `temperature` deg C: 100 at no suction.
double SurfaceRelativeHumidity(double suction, double temperature);

// Actual evaporation (mm/s) of a soil surface of relative humidity `surfaceHumidity` and temperature
// `surfaceTemperature`, between the potential evaporation and 0. With the potential-evaporation source the
// potential is scaled by how far the surface is wetter than the air; otherwise the Penman form with the
// surface's humidity (Wilson et al. 1994). A surface drier than the air loses nothing.
double ActualEvaporation(const PenmanTerms& terms, double potential, double surfaceHumidity,
                         double surfaceTemperature, EnergyDataSource source);

// The share of the evaporation that the soil under plants of this leaf area index keeps: 1 - the share the
// plants transpire, so that the two add up to the potential evaporation.
double SoilEvaporationShare(double leafAreaIndex);

// Temperature of a bare surface that evaporates `evaporation` (mm/s): the air temperature raised by the
// radiation that the evaporation does not take, never below the air temperature.
double BareSurfaceTemperature(const PenmanTerms& terms, double evaporation);
