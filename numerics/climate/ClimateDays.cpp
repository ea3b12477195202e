/*
 * Turns calendar dates into day numbers and days of the year, and a day of the year with a
 * latitude into hours of daylight. Short years gain 1900 in one place, so the date check and the
 * day counts agree.
 */
#include "numerics/climate/ClimateDays.h"

#include <cmath>
#include <numbers>

#include "framework/SimpleDate.h"
#include "numerics/climate/ClimateConstants.h"

namespace {

constexpr int kTwoDigitYears = 99;
constexpr int kTwentiethCentury = 1900;
constexpr int kLastYear = 9999;

int FullYear(int year) {
    return year <= kTwoDigitYears ? year + kTwentiethCentury : year;
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

int JulianDayNumber(int year, int month, int day, int& number) {
    number = CSimpleDate::DayNumber(month, day, FullYear(year));
    return 1;
}

int DayOfYear(int year, int month, int day) {
    int date = 0, newYear = 0;
    JulianDayNumber(year, month, day, date);
    JulianDayNumber(year, 1, 1, newYear);
    // 1 March 2000 gives 60 + 1 = 61.
    return date - newYear + 1;
}

bool IsClimateStartDate(int year, int month, int day) {
    const int full = FullYear(year);
    // The sign is tested on the year as given, since -1 would become 1899.
    return year >= 0 && full <= kLastYear && day >= 1 && day <= CSimpleDate::DaysInMonth(month, full);
}

void LimitClimateLatitude(double& latitude) {
    if (std::fabs(latitude) > climate::kLatitudeLimit)
        latitude = std::copysign(climate::kLatitudeLimit, latitude);
}

// Cooper (1969): declination = 23.45 deg x sin(360 (n + 284) / 365 deg); the sun sets at the hour angle
// arccos(-tan(declination) tan(latitude)).
int ComputeDayLength(int dayOfYear, double& latitude, double& hours) {
    using namespace climate;
    // Must come first: nearer the poles the product of tangents can pass 1, where acos gives NaN;
    // at 65 degrees it peaks near 0.93.
    LimitClimateLatitude(latitude);
    const double declination =
        kDeclinationAmplitude * std::sin(Radians((dayOfYear + kDeclinationDayOffset) * kDegreesPerYearDay));
    // At the equator acos(0) is pi / 2, giving 12 hours.
    hours = kHoursPerRadian * std::acos(-std::tan(Radians(declination)) * std::tan(Radians(latitude)));
    return 1;
}
