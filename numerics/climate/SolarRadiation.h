#pragma once
// The day's radiation estimated from its temperatures and humidities when the data set gives no energy
// values: the clear-sky solar radiation and the net long-wave radiation (MJ/m2/day), after Allen et al.
// (1998), with the cloudiness taken from the daily temperature range.

// Radiation terms of day `dayOfYear` (not wrapped) at `latitude` degrees north (within +-65, see
// LimitClimateLatitude), from the day's maximum and minimum temperature (deg C) and maximum and minimum
// relative humidity (%).
void EstimateNetRadiationTerms(int dayOfYear, double latitude, double maximumTemperature,
                               double minimumTemperature, double maximumHumidity, double minimumHumidity,
                               double& netLongWave, double& clearSkySolar);
