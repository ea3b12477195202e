#include "numerics/climate/DayPatterns.h"

#include <cmath>
#include <numbers>

#include "numerics/climate/ClimateConstants.h"
#include "platform/core/Assert.h"

namespace {

using namespace climate;
using Pattern = ClimateDistributionPattern;

constexpr double kPi = std::numbers::pi;

// The day and its two neighbours.
struct DayAndNeighbours {
    const SolverClimateDay& previous;
    const SolverClimateDay& current;
    const SolverClimateDay& next;
};

DayAndNeighbours Around(const ClimateDaySeries& series, int day) {
    PELLORA_ASSERT(series.days && day >= 1 && day <= series.dayCount,
                   "the run's start refuses time steps beyond the climate days");
    return {series.days[day - 1], series.days[day], series.days[day + 1]};
}

// Sunrise and sunset hours of the day, symmetric about noon.
struct Daylight {
    double sunrise, sunset;
    double Hours() const { return sunset - sunrise; }
    // 0 at sunrise, 1 at noon and 0 again at sunset.
    double HalfSine(double hour) const {
        return Hours() > 0.0 ? std::sin((hour - sunrise) * kPi / Hours()) : 0.0;
    }
};

Daylight DaylightOf(const SolverClimateDay& day) {
    return {kNoonHour - day.dayLength / 2.0, kNoonHour + day.dayLength / 2.0};
}

// A quantity that is `low` at sunrise and `high` at noon: from midway between the previous day's low and
// this day's at midnight to the low at sunrise, a half sine through the daylight hours, then halfway
// toward the next day's low by midnight.
double SinusoidValue(double hour, const Daylight& light, double previousLow, double low, double high,
                     double nextLow) {
    if (hour < light.sunrise) return (previousLow + low + hour * (low - previousLow) / light.sunrise) / 2.0;
    if (hour > light.sunset)
        return low + (nextLow - low) * 0.5 * (hour - light.sunset) / (kHoursPerDay - light.sunset);
    return low + light.HalfSine(hour) * (high - low);
}

// A daily value that is the mean with the previous day's at midnight, its own at noon and runs on toward
// the mean with the next day's.
double SlopeAveragedValue(double hour, double previous, double current, double next) {
    if (hour <= kNoonHour) return (previous + current + hour * (current - previous) / kNoonHour) / 2.0;
    return current + (next - current) * (hour - kNoonHour) / kHoursPerDay;
}

// The day's net radiation (MJ/m2/day) at the albedo: the absorbed clear-sky radiation less the net
// long-wave; for the sources that give an energy value, that value with its sign changed.
double DailyNetRadiation(const SolverClimateDay& d, double albedo) {
    return (1.0 - albedo) * d.clearSkyRadiation - d.longWaveRadiation;
}

// A quantity of the day that is lowest at sunrise (`low`, the field of its lowest value) and highest at
// noon (`high`), at the step's hour.
double SpreadOverDay(const ClimateDaySeries& series, int day, const DiurnalStep& step,
                     double SolverClimateDay::*low, double SolverClimateDay::*high) {
    const DayAndNeighbours d = Around(series, day);
    auto mean = [&](const SolverClimateDay& r) { return (r.*low + r.*high) / 2.0; };
    switch (step.pattern) {
        case Pattern::Sinusoid:
            return SinusoidValue(step.hour, DaylightOf(d.current), d.previous.*low, d.current.*low,
                                 d.current.*high, d.next.*low);
        case Pattern::SlopeAveraged:
            return SlopeAveragedValue(step.hour, mean(d.previous), mean(d.current), mean(d.next));
        case Pattern::ConstantAveraged:
            break;
    }
    return mean(d.current);
}

}  // namespace

DiurnalStep DiurnalStepAt(double elapsedTime, double increment, double unitsPerDay, bool adaptiveStepping,
                          int dataSetPattern) {
    PELLORA_ASSERT(dataSetPattern >= 1 && dataSetPattern <= 3, "the reader refuses other patterns");
    DiurnalStep step{};
    const double days = (elapsedTime - increment / 2.0) / unitsPerDay;
    step.hour = kHoursPerDay * (days - std::floor(days));
    step.unitsPerDay = unitsPerDay;
    step.longStep = !adaptiveStepping && increment / unitsPerDay > kLongStepDays;
    step.pattern = step.longStep ? Pattern::ConstantAveraged : static_cast<Pattern>(dataSetPattern);
    return step;
}

double ClimateDayOfStep(double elapsedTime, double increment, double unitsPerDay) {
    return std::floor((elapsedTime - increment / 2.0) / unitsPerDay) + 1.0;
}

int GetDiurnalAirTemperature(const ClimateDaySeries& series, int day, const DiurnalStep& step,
                             double& temperature) {
    temperature = SpreadOverDay(series, day, step, &SolverClimateDay::minimumTemperature,
                                &SolverClimateDay::maximumTemperature);
    return 1;
}

int GetDiurnalRelativeHumidity(const ClimateDaySeries& series, int day, const DiurnalStep& step,
                               double& humidity) {
    // Humidity is highest when the air is coldest: the maximum takes the place of the low.
    humidity = SpreadOverDay(series, day, step, &SolverClimateDay::maximumHumidity,
                             &SolverClimateDay::minimumHumidity);
    return 1;
}

int GetDiurnalNetRadiation(const ClimateDaySeries& series, int day, double albedo, const DiurnalStep& step,
                           double& radiation) {
    const DayAndNeighbours d = Around(series, day);
    const double daily = DailyNetRadiation(d.current, albedo);
    switch (step.pattern) {
        case Pattern::Sinusoid: {
            // The half sine over the daylight hours, scaled so that its mean over 24 hours is the day's
            // value.
            const Daylight light = DaylightOf(d.current);
            const bool up = step.hour >= light.sunrise && step.hour <= light.sunset && light.Hours() > 0.0;
            radiation =
                up ? light.HalfSine(step.hour) * daily * kTwentyFourPi / (2.0 * light.Hours()) * kMegajoules
                   : 0.0;
            break;
        }
        case Pattern::SlopeAveraged:
            radiation = SlopeAveragedValue(step.hour, DailyNetRadiation(d.previous, albedo), daily,
                                           DailyNetRadiation(d.next, albedo)) *
                        kMegajoules;
            break;
        case Pattern::ConstantAveraged:
            radiation = daily * kMegajoules;
            break;
    }
    const auto source = static_cast<EnergyDataSource>(series.settings->energySource);
    if (source == EnergyDataSource::UserPotentialEvaporation) radiation = std::fabs(radiation);
    if (source == EnergyDataSource::UserNetRadiation) radiation = -radiation;
    return 1;
}

int GetDiurnalPrecipitation(const ClimateDaySeries& series, int day, const DiurnalStep& step, double& rate) {
    const DayAndNeighbours d = Around(series, day);
    const double start = step.longStep ? 0.0 : series.settings->rainfallStartHour;
    const double hours = step.longStep ? kHoursPerDay : series.settings->rainfallDuration;
    const bool raining = step.hour >= start && step.hour <= start + hours;
    const double P = d.current.precipitation;  // mm/day
    switch (step.pattern) {
        case Pattern::Sinusoid:
            rate = raining ? std::sin((step.hour - start) * kPi / hours) * P * kPi / (2.0 * hours) *
                                 kMetresPerMillimetreHour / step.unitsPerDay
                           : 0.0;
            break;
        case Pattern::SlopeAveraged:
            rate = SlopeAveragedValue(step.hour, d.previous.precipitation * kMillimetresToMetres,
                                      P * kMillimetresToMetres, d.next.precipitation * kMillimetresToMetres) /
                   step.unitsPerDay;
            break;
        case Pattern::ConstantAveraged:
            rate = raining ? kHoursPerDay / hours * P * kMillimetresToMetres / step.unitsPerDay : 0.0;
            break;
    }
    return 1;
}
