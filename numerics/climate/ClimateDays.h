#pragma once
// Dates and day lengths of the climate data set: the day of the year of each row (the first row is day 1 of
// the analysis, on the data set's start date) and the hours of daylight of that day at the site's latitude.

// The Julian day number of a date (2451545 for 1 January 2000); a year of 99 or less is read as 19yy, as the
// data sets of older files give it. Returns 1.
int JulianDayNumber(int year, int month, int day, int& number);

// The day of the year of a date, 1 January being day 1 and 29 February counted in a leap year; the year is
// read as JulianDayNumber reads it.
int DayOfYear(int year, int month, int day);

// Whether a start date of the data set is a calendar date: month 1 to 12, the day within its month and a
// year from 0 to 9999 (read as JulianDayNumber reads it).
bool IsClimateStartDate(int year, int month, int day);

// Holds the latitude within +-65 degrees, keeping its sign: beyond it the sun stays up or down all day on
// some days and the day length has no value.
void LimitClimateLatitude(double& latitude);

// Hours of daylight on day `dayOfYear` (not wrapped: day 366 is day 1 of the next year) at `latitude`
// degrees north, which is first held within +-65 degrees in place. Returns 1.
int ComputeDayLength(int dayOfYear, double& latitude, double& hours);
