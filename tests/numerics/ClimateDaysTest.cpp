// Dates and day lengths of the climate data set, against day numbers of known dates and the geometry of
// the sun's declination.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "numerics/climate/ClimateDays.h"

namespace {

double DayLength(int dayOfYear, double latitude) {
    double hours = -1.0;
    EXPECT_EQ(ComputeDayLength(dayOfYear, latitude, hours), 1);
    return hours;
}

}  // namespace

TEST(ClimateDays, JulianDayNumbersOfKnownDates) {
    struct Case {
        int year, month, day;
        int number;
    };
    const Case cases[] = {
        {2000, 1, 1, 2451545},                           // the J2000 epoch
        {1970, 1, 1, 2440588},                           // the Unix epoch
        {1858, 11, 17, 2400001},                         // day 0 of the modified Julian date
        {1582, 10, 15, 2299161},                         // the first Gregorian day
        {2024, 2, 29, 2460370},  {99, 12, 31, 2451544},  // two-digit years are of the 1900s
        {0, 1, 1, 2415021},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        int number = 0;
        EXPECT_EQ(JulianDayNumber(c.year, c.month, c.day, number), 1);
        EXPECT_EQ(number, c.number);
    }
}

TEST(ClimateDays, DayOfYearCountsTheLeapDay) {
    struct Case {
        int year, month, day;
        int dayOfYear;
    };
    const Case cases[] = {
        {2024, 1, 1, 1},     {2024, 3, 1, 61},    {2023, 3, 1, 60},
        {2000, 3, 1, 61},    {1900, 3, 1, 60},  // a century that is no leap year
        {24, 3, 1, 61},                         // 1924
        {2023, 12, 31, 365}, {2024, 12, 31, 366}, {26, 4, 15, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(DayOfYear(c.year, c.month, c.day), c.dayOfYear);
    }
}

TEST(ClimateDays, StartDatesMustBeCalendarDates) {
    struct Case {
        int year, month, day;
        bool valid;
    };
    const Case cases[] = {
        {2024, 2, 29, true}, {2023, 2, 29, false}, {26, 2, 29, false},   {24, 2, 29, true},
        {2024, 4, 30, true}, {2024, 4, 31, false}, {2024, 13, 1, false}, {2024, 0, 1, false},
        {2024, 1, 0, false}, {-1, 1, 1, false},    {9999, 12, 31, true}, {10000, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(IsClimateStartDate(c.year, c.month, c.day), c.valid);
    }
}

TEST(ClimateDays, DayLengthIsTwelveHoursAtTheEquinoxesAndFollowsTheDeclination) {
    // On the day of zero declination (22 March, day 81) and at the equator every day lasts 12 h.
    for (double latitude : {-65.0, -45.0, -10.0, 0.0, 30.0, 52.0, 65.0}) {
        SCOPED_TRACE(latitude);
        EXPECT_NEAR(DayLength(81, latitude), 12.0, 1e-12);
        // The autumn equinox falls between days 263 and 264; a whole day misses it by half a day of
        // declination, a few minutes of daylight at 65 degrees.
        EXPECT_NEAR(DayLength(264, latitude), 12.0, 0.06);
        // The hemispheres mirror each other.
        for (int day : {1, 100, 172, 250, 355})
            EXPECT_NEAR(DayLength(day, latitude) + DayLength(day, -latitude), 24.0, 1e-9);
    }
    for (int day = 1; day <= 365; day += 17) EXPECT_NEAR(DayLength(day, 0.0), 12.0, 1e-12) << day;

    // 45 N at the June solstice: cos(w) = -tan(23.45 deg) tan(45 deg), w = 115.7 deg, 15.43 h of daylight.
    const double sunset = std::acos(-std::tan(23.45 * std::numbers::pi / 180.0));
    EXPECT_NEAR(DayLength(172, 45.0), 24.0 / std::numbers::pi * sunset, 0.005);
    EXPECT_NEAR(DayLength(172, 45.0), 15.4, 0.05);
    // Longer days toward the pole in summer, shorter in winter.
    EXPECT_GT(DayLength(172, 60.0), DayLength(172, 45.0));
    EXPECT_LT(DayLength(355, 60.0), DayLength(355, 45.0));
    // Day numbers past the end of the year are not wrapped: day 365 + 172 is the next June solstice.
    EXPECT_NEAR(DayLength(365 + 172, 45.0), DayLength(172, 45.0), 1e-9);
}

TEST(ClimateDays, LatitudeIsHeldAtSixtyFiveDegrees) {
    // Beyond the polar circles the sunset hour angle has no value on some days; the latitude is held at
    // 65 degrees with its sign, in place, so that every later use sees the held value.
    struct Case {
        double latitude, held;
    };
    const Case cases[] = {{70.0, 65.0}, {-80.0, -65.0}, {90.0, 65.0},
                          {65.0, 65.0}, {-64.5, -64.5}, {0.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latitude);
        double latitude = c.latitude, hours = 0.0;
        ComputeDayLength(355, latitude, hours);
        EXPECT_EQ(latitude, c.held);
        EXPECT_TRUE(std::isfinite(hours));
        double reference = c.held;
        EXPECT_EQ(hours, DayLength(355, reference));
    }
    // At 65 N the shortest day is still 2.9 h and the longest 21.1 h.
    EXPECT_NEAR(DayLength(355, 70.0), 2.88, 0.01);
    EXPECT_NEAR(DayLength(172, 70.0), 21.12, 0.01);
}
