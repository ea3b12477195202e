// The patterns that spread a day's climate over its hours: what they add up to over a day, and how they
// join at sunrise, sunset and midnight.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/climate/DayPatterns.h"

namespace {

using Pattern = ClimateDistributionPattern;

SolverClimateDay Day(double tx, double tn, double hx, double hn, double rain, double dayLength) {
    SolverClimateDay d{};
    d.maximumTemperature = tx;
    d.minimumTemperature = tn;
    d.maximumHumidity = hx;
    d.minimumHumidity = hn;
    d.precipitation = rain;
    d.dayLength = dayLength;
    return d;
}

// A data set of the given days with the neighbour records a run's table has: record 0 is day 1 with its
// minimum temperature raised to its maximum, the last record repeats the last day.
struct Series {
    std::vector<SolverClimateDay> records;
    SolverClimateSettings settings{};

    Series(const std::vector<SolverClimateDay>& days, int pattern, double rainStart = 0.0,
           double rainHours = 24.0, int source = 2) {
        records.push_back(days.front());
        records.front().minimumTemperature = records.front().maximumTemperature;
        records.insert(records.end(), days.begin(), days.end());
        records.push_back(days.back());
        settings.distributionPattern = pattern;
        settings.rainfallStartHour = rainStart;
        settings.rainfallDuration = rainHours;
        settings.energySource = source;
    }
    ClimateDaySeries View() const {
        return {records.data(), static_cast<int>(records.size()) - 2, &settings};
    }
};

DiurnalStep At(double hour, Pattern pattern, double unitsPerDay = 1.0) {
    return {hour, pattern, false, unitsPerDay};
}

double Temperature(const Series& s, int day, const DiurnalStep& step) {
    double t = 0.0;
    EXPECT_EQ(GetDiurnalAirTemperature(s.View(), day, step, t), 1);
    return t;
}
double Humidity(const Series& s, int day, const DiurnalStep& step) {
    double h = 0.0;
    EXPECT_EQ(GetDiurnalRelativeHumidity(s.View(), day, step, h), 1);
    return h;
}
double Radiation(const Series& s, int day, const DiurnalStep& step, double albedo = 0.23) {
    double r = 0.0;
    EXPECT_EQ(GetDiurnalNetRadiation(s.View(), day, albedo, step, r), 1);
    return r;
}
double Rain(const Series& s, int day, const DiurnalStep& step) {
    double r = 0.0;
    EXPECT_EQ(GetDiurnalPrecipitation(s.View(), day, step, r), 1);
    return r;
}

// A quantity's integral over day `day` in model time, as a run of many short steps sees it: each step
// takes the rate at its middle.
template <class Rate>
double OverTheDay(int day, double unitsPerDay, int pattern, Rate rate) {
    constexpr int kSteps = 24000;
    const double dt = unitsPerDay / kSteps;
    double sum = 0.0;
    for (int k = 1; k <= kSteps; ++k) {
        const DiurnalStep step =
            DiurnalStepAt((day - 1) * unitsPerDay + k * dt, dt, unitsPerDay, true, pattern);
        sum += rate(step) * dt;
    }
    return sum;
}

// Three different days, as the continuity and bound checks need them.
const std::vector<SolverClimateDay> kVaried = {Day(20, 8, 95, 40, 6, 13.5), Day(25, 12, 90, 35, 0, 14.0),
                                               Day(18, 5, 100, 55, 12, 14.5)};

}  // namespace

TEST(DayPatterns, TheStepsMiddleGivesTheHourAndLongStepsSpreadEvenly) {
    struct Case {
        double elapsed, increment, unitsPerDay;
        bool adaptive;
        double hour;
        Pattern pattern;
        bool longStep;
    };
    const Case cases[] = {
        {1.5, 0.5, 1.0, false, 6.0, Pattern::ConstantAveraged, true},  // half a day without adaptive steps
        {1.5, 0.5, 1.0, true, 6.0, Pattern::Sinusoid, false},          // adaptive steps keep the pattern
        {1.5, 0.2, 1.0, false, 9.6, Pattern::Sinusoid, false},         // 0.2 day is not long
        {129600.0, 3600.0, 86400.0, false, 11.5, Pattern::Sinusoid, false},  // seconds
        {30.0, 1.0, 24.0, false, 5.5, Pattern::Sinusoid, false},             // hours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elapsed << " after " << c.increment);
        const DiurnalStep step = DiurnalStepAt(c.elapsed, c.increment, c.unitsPerDay, c.adaptive, 1);
        EXPECT_NEAR(step.hour, c.hour, 1e-9);
        EXPECT_EQ(step.pattern, c.pattern);
        EXPECT_EQ(step.longStep, c.longStep);
    }
}

TEST(DayPatterns, ADaysPrecipitationAddsUpToItsTotalInEveryRainfallWindow) {
    // The rainfall periods: all day, or eight hours from midnight, 8 or 16 o'clock; model time in days,
    // seconds and hours.
    const double windows[][2] = {{0.0, 24.0}, {0.0, 8.0}, {8.0, 8.0}, {16.0, 8.0}};
    for (const auto& window : windows) {
        for (int pattern : {1, 2}) {
            for (double u : {1.0, 86400.0, 24.0}) {
                SCOPED_TRACE(testing::Message() << "rain from " << window[0] << " h, pattern " << pattern
                                                << ", " << u << " units per day");
                const Series s(kVaried, pattern, window[0], window[1]);
                const double total =
                    OverTheDay(3, u, pattern, [&](const DiurnalStep& st) { return Rain(s, 3, st); });
                EXPECT_NEAR(total, 12.0 * 0.001, 1e-8);
                // No rain outside the window.
                const double outside = std::fmod(window[0] + window[1] + 1.0, 24.0);
                if (window[1] < 24.0) {
                    EXPECT_EQ(Rain(s, 3, At(outside, static_cast<Pattern>(pattern), u)), 0.0);
                }
            }
        }
    }
}

TEST(DayPatterns, SlopeAveragedRainKeepsTheDataSetsTotal) {
    // Each day's rain spreads into its neighbours' halves, so a single day does not keep its own total,
    // but the data set as a whole does (its end records repeat the first and last day).
    const Series s(kVaried, 3);
    double total = 0.0;
    for (int day = 1; day <= 3; ++day)
        total += OverTheDay(day, 1.0, 3, [&](const DiurnalStep& st) { return Rain(s, day, st); });
    EXPECT_NEAR(total, (6.0 + 0.0 + 12.0) * 0.001, 1e-9);
}

TEST(DayPatterns, ALongStepSpreadsRainOverTheWholeDayWhateverThePeriod) {
    for (double start : {0.0, 8.0, 16.0}) {
        SCOPED_TRACE(start);
        const Series s(kVaried, 1, start, 8.0);
        for (double end : {1.3, 1.6, 1.9, 2.25}) {
            const DiurnalStep step = DiurnalStepAt(1.0 + end, 0.3, 1.0, false, 1);
            ASSERT_TRUE(step.longStep);
            EXPECT_NEAR(Rain(s, 3, step), 12.0 * 0.001, 1e-15) << end;
        }
    }
}

TEST(DayPatterns, NetRadiationOverTheDayIsTheDaysValue) {
    // Estimated radiation: (1 - albedo) x clear-sky - net long-wave, spread over the daylight hours.
    std::vector<SolverClimateDay> days = kVaried;
    for (SolverClimateDay& d : days) {
        d.clearSkyRadiation = 25.0;
        d.longWaveRadiation = 4.0;
        d.energyValue = 7.0;
    }
    const double albedo = 0.23;
    const double daily = (1.0 - albedo) * 25.0 - 4.0;
    struct Case {
        int source;
        double dailyMean;  // J/m2/day
    };
    // A given net radiation is the day's value; a potential evaporation of 7 mm/day comes out as 7e6.
    const Case cases[] = {{1, daily * 1e6}, {2, 7.0 * 1e6}, {3, 7.0 * 1e6}};
    for (const Case& c : cases) {
        std::vector<SolverClimateDay> given = days;
        if (c.source != 1)
            for (SolverClimateDay& d : given) d.longWaveRadiation = d.energyValue, d.clearSkyRadiation = 0.0;
        for (int pattern : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "source " << c.source << ", pattern " << pattern);
            const Series s(given, pattern, 0.0, 24.0, c.source);
            const double mean = OverTheDay(
                2, 1.0, pattern, [&](const DiurnalStep& st) { return Radiation(s, 2, st, albedo); });
            EXPECT_NEAR(mean, c.dailyMean, 1e-6 * c.dailyMean);
        }
        const Series s(given, 1, 0.0, 24.0, c.source);
        EXPECT_EQ(Radiation(s, 2, At(3.0, Pattern::Sinusoid)), 0.0);  // night
        EXPECT_EQ(Radiation(s, 2, At(22.0, Pattern::Sinusoid)), 0.0);
    }
}

TEST(DayPatterns, TemperatureAndHumidityJoinAtSunriseSunsetAndMidnight) {
    const double eps = 1e-9;
    for (Pattern pattern : {Pattern::Sinusoid, Pattern::SlopeAveraged}) {
        SCOPED_TRACE(static_cast<int>(pattern));
        const Series s(kVaried, static_cast<int>(pattern));
        for (int day = 1; day <= 3; ++day) {
            const double sunrise = 12.0 - kVaried[day - 1].dayLength / 2,
                         sunset = 12.0 + kVaried[day - 1].dayLength / 2;
            for (double hour : {sunrise, 12.0, sunset}) {
                EXPECT_NEAR(Temperature(s, day, At(hour - eps, pattern)),
                            Temperature(s, day, At(hour + eps, pattern)), 1e-7)
                    << "day " << day << " at " << hour;
                EXPECT_NEAR(Humidity(s, day, At(hour - eps, pattern)),
                            Humidity(s, day, At(hour + eps, pattern)), 1e-7)
                    << "day " << day << " at " << hour;
            }
            if (day < 3) {
                EXPECT_NEAR(Temperature(s, day, At(24.0, pattern)), Temperature(s, day + 1, At(0.0, pattern)),
                            1e-12)
                    << "midnight after day " << day;
                EXPECT_NEAR(Humidity(s, day, At(24.0, pattern)), Humidity(s, day + 1, At(0.0, pattern)),
                            1e-12);
            }
        }
    }
}

TEST(DayPatterns, TemperatureAndHumidityStayWithinTheDaysRange) {
    // Identical days: the sinusoid runs between the day's minimum and maximum, the temperature lowest at
    // sunrise and highest at noon, the humidity the other way round.
    const Series same({Day(20, 8, 90, 40, 0, 14), Day(20, 8, 90, 40, 0, 14), Day(20, 8, 90, 40, 0, 14)}, 1);
    for (double hour = 0.0; hour <= 24.0; hour += 0.25) {
        const double t = Temperature(same, 2, At(hour, Pattern::Sinusoid));
        const double h = Humidity(same, 2, At(hour, Pattern::Sinusoid));
        EXPECT_GE(t, 8.0 - 1e-12) << hour;
        EXPECT_LE(t, 20.0 + 1e-12) << hour;
        EXPECT_GE(h, 40.0 - 1e-12) << hour;
        EXPECT_LE(h, 90.0 + 1e-12) << hour;
    }
    EXPECT_DOUBLE_EQ(Temperature(same, 2, At(12.0, Pattern::Sinusoid)), 20.0);
    EXPECT_DOUBLE_EQ(Temperature(same, 2, At(5.0, Pattern::Sinusoid)), 8.0);
    EXPECT_DOUBLE_EQ(Humidity(same, 2, At(12.0, Pattern::Sinusoid)), 40.0);
    EXPECT_DOUBLE_EQ(Humidity(same, 2, At(5.0, Pattern::Sinusoid)), 90.0);

    // Different days: at night the temperature runs toward the neighbouring day's minimum, so it stays
    // within the lowest minimum and the highest value of the three days.
    const Series s(kVaried, 1);
    for (int day = 1; day <= 3; ++day) {
        const SolverClimateDay &p = s.records[day - 1], &d = s.records[day], &n = s.records[day + 1];
        const double low = std::min({p.minimumTemperature, d.minimumTemperature, n.minimumTemperature});
        const double high = std::max({p.minimumTemperature, d.maximumTemperature, n.minimumTemperature});
        for (double hour = 0.0; hour <= 24.0; hour += 0.1) {
            const double t = Temperature(s, day, At(hour, Pattern::Sinusoid));
            EXPECT_GE(t, low - 1e-12) << day << " " << hour;
            EXPECT_LE(t, high + 1e-12) << day << " " << hour;
        }
    }
}

TEST(DayPatterns, TheEndsOfTheDataSetUseTheirNeighbourRecords) {
    const Series s(kVaried, 1);
    // Midnight of day 1 lies between day 1's maximum and minimum (record 0 has the maximum as minimum).
    EXPECT_DOUBLE_EQ(Temperature(s, 1, At(0.0, Pattern::Sinusoid)), (20.0 + 8.0) / 2);
    // After the last sunset the temperature stays at the last day's minimum (record 4 repeats day 3).
    EXPECT_DOUBLE_EQ(Temperature(s, 3, At(24.0, Pattern::Sinusoid)), 5.0);
    // Averaged patterns: the mean of the day, or at noon of the slope-averaged pattern.
    EXPECT_DOUBLE_EQ(Temperature(s, 2, At(7.0, Pattern::ConstantAveraged)), 18.5);
    EXPECT_DOUBLE_EQ(Temperature(s, 2, At(12.0, Pattern::SlopeAveraged)), 18.5);
    EXPECT_DOUBLE_EQ(Humidity(s, 2, At(20.0, Pattern::ConstantAveraged)), 62.5);
}

// A step belongs to the day that holds its middle, also when its end carries a rounding error past the
// day's end.
TEST(DayPatterns, AStepBelongsToTheDayOfItsMiddle) {
    const double day = 86400.0;
    struct Case {
        double elapsed, increment, expected;
    };
    const Case cases[] = {
        {day, day, 1.0},
        {179 * day, day, 179.0},
        {179 * day + 400.0, day, 179.0},  // an end time kept with five digits
        {179 * day - 400.0, day, 179.0},
        {2.5 * day, 0.25 * day, 3.0},
        {3 * day, 3 * day, 2.0},  // a long step: the weather of its middle day
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClimateDayOfStep(c.elapsed, c.increment, day), c.expected)
            << c.elapsed << " " << c.increment;
}
