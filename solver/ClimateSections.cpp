// The CLIMATE section as the solver reads it: the climate nodes and the daily climate of the data set.

#include <cmath>

#include "framework/FiniteScan.h"
#include "framework/MessageBox.h"
#include "numerics/climate/ClimateConstants.h"
#include "numerics/climate/ClimateDays.h"
#include "numerics/climate/SolarRadiation.h"
#include "solver/DataFileSections.h"
#include "solver/SolverDataFile.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

namespace {

using namespace climate;

// The hours of the day over which a rainfall period spreads the day's rain: all day, or eight hours from
// midnight, eight or sixteen o'clock.
void SetRainfallWindow(SolverClimateSettings& climate) {
    const int period = climate.rainfallPeriod;
    climate.rainfallDuration = period == 1 ? kHoursPerDay : kShortRainfallHours;
    climate.rainfallStartHour = period == 1 || period == 2 ? 0.0
                                : period == 3              ? kSecondPeriodStartHour
                                                           : kLatePeriodStartHour;
}

bool IsEnergySource(int source) {
    return source >= static_cast<int>(EnergyDataSource::EstimatedNetRadiation) &&
           source <= static_cast<int>(EnergyDataSource::UserPotentialEvaporation);
}

bool IsDistributionPattern(int pattern) {
    return pattern >= static_cast<int>(ClimateDistributionPattern::Sinusoid) &&
           pattern <= static_cast<int>(ClimateDistributionPattern::SlopeAveraged);
}

double& DayValue(SolverClimateDay& day, ClimateDayField field) {
    switch (field) {
        case ClimateDayField::MaximumTemperature:
            return day.maximumTemperature;
        case ClimateDayField::MinimumTemperature:
            return day.minimumTemperature;
        case ClimateDayField::MaximumHumidity:
            return day.maximumHumidity;
        case ClimateDayField::MinimumHumidity:
            return day.minimumHumidity;
        case ClimateDayField::WindSpeed:
            return day.windSpeed;
        case ClimateDayField::Precipitation:
            return day.precipitation;
        case ClimateDayField::EnergyValue:
            break;
    }
    return day.energyValue;
}

// Whether a day's values, offsets and scales applied, are values a climate can have: finite, humidities
// within 0 to 100 %, no negative wind or rain, no temperature below absolute zero. Missing values are not
// looked at.
bool DayValuesInRange(const SolverClimateDay& day, unsigned missing) {
    auto present = [missing](ClimateDayField field) {
        return (missing & (1u << static_cast<int>(field))) == 0;
    };
    auto temperature = [](double t) { return std::isfinite(t) && t >= kAbsoluteZero; };
    auto humidity = [](double h) { return std::isfinite(h) && h >= 0.0 && h <= kSaturatedHumidity; };
    auto positive = [](double v) { return std::isfinite(v) && v >= 0.0; };
    return (!present(ClimateDayField::MaximumTemperature) || temperature(day.maximumTemperature)) &&
           (!present(ClimateDayField::MinimumTemperature) || temperature(day.minimumTemperature)) &&
           (!present(ClimateDayField::MaximumHumidity) || humidity(day.maximumHumidity)) &&
           (!present(ClimateDayField::MinimumHumidity) || humidity(day.minimumHumidity)) &&
           (!present(ClimateDayField::WindSpeed) || positive(day.windSpeed)) &&
           (!present(ClimateDayField::Precipitation) || positive(day.precipitation)) &&
           (!present(ClimateDayField::EnergyValue) || std::isfinite(day.energyValue));
}

}  // namespace

int ReadSolverClimateData(int file) {
    SolverModelStore& store = SolverStore();
    SolverClimateSettings& climate = store.climate;
    CSolverDataInput in(file);

    if (!in.Require()) return 0;
    if (ScanFinite(in.Line(), "%le %d %d %d", &climate.latitude, &climate.energySource,
                   &climate.distributionPattern, &climate.rainfallPeriod) != 4 ||
        std::fabs(climate.latitude) > kPoleLatitude || !IsEnergySource(climate.energySource) ||
        !IsDistributionPattern(climate.distributionPattern))
        return in.Refuse();
    SetRainfallWindow(climate);
    // Every day length and radiation estimate, the first day's included, is made within +-65 degrees.
    LimitClimateLatitude(climate.latitude);
    if (!in.Require()) return 0;
    if (ScanFinite(in.Line(), "%le %le", &climate.maximumSnowTemperature, &climate.minimumRainTemperature) !=
        2)
        return in.Refuse();
    const bool imperial = store.units.lengthUnit == kFeetLengthUnit;
    if (imperial) {
        climate.maximumSnowTemperature =
            (climate.maximumSnowTemperature - kFahrenheitZero) * kFahrenheitToCelsiusLimits;
        climate.minimumRainTemperature =
            (climate.minimumRainTemperature - kFahrenheitZero) * kFahrenheitToCelsiusLimits;
    }
    if (!in.Require()) return 0;
    int days = 0;
    if (ScanFinite(in.Line(), "%d %d %d %d ", &climate.startMonth, &climate.startDay, &climate.startYear,
                   &days) != 4)
        return in.Refuse();
    if (days == 0) {
        // Climate nodes take their surface boundary from the days of the data set.
        ShowStringMessage(SolverMessageOwner(), kClimateWithoutDaysMessage);
        return 0;
    }
    if (!in.CountFits(days, 16) ||
        !IsClimateStartDate(climate.startYear, climate.startMonth, climate.startDay))
        return in.Refuse();
    climate.dayCount = days;
    if (!in.Require()) return 0;
    double* m = climate.modifiers;
    if (ScanFinite(in.Line(), "%le %le %le %le %le %le %le", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5],
                   &m[6]) != 7 ||
        m[4] < 0.0 || m[5] < 0.0)
        return in.Refuse();
    climate.bareGroundAlbedo = kBareGroundAlbedo;
    climate.snowConstant = kSnowRoughness;

    if (!AllocateSolverTable(store.climateDays, static_cast<std::size_t>(days) + 2) ||
        !AllocateSolverTable(store.climateDayMissing, static_cast<std::size_t>(days) + 2))
        return 0;
    const auto source = static_cast<EnergyDataSource>(climate.energySource);
    // Row d is day d + s - 1 of the year, s being the start date's: the first row is day 1 of the analysis.
    const int startDay = DayOfYear(climate.startYear, climate.startMonth, climate.startDay);
    for (int d = 1; d <= days; ++d) {
        if (!in.Require()) return 0;
        SolverClimateDay& day = store.climateDays[static_cast<std::size_t>(d)];
        if (ScanFinite(in.Line(), "%*d %le %le %le %le %le %le %le", &day.maximumTemperature,
                       &day.minimumTemperature, &day.maximumHumidity, &day.minimumHumidity, &day.windSpeed,
                       &day.precipitation, &day.energyValue) != 7)
            return in.Refuse();
        // A missing value is marked for the run's start to refuse, and held as 0 meanwhile.
        unsigned missing = 0;
        for (int k = 0; k < kClimateDayFieldCount; ++k) {
            double& value = DayValue(day, static_cast<ClimateDayField>(k));
            if (std::fabs(std::fabs(value) - kMissingDailyValueAsWritten) < kMissingDailyValueRounding) {
                missing |= 1u << k;
                value = 0.0;
            }
        }
        store.climateDayMissing[static_cast<std::size_t>(d)] = static_cast<std::uint8_t>(missing);
        day.maximumTemperature += m[0];
        day.minimumTemperature += m[1];
        day.maximumHumidity += m[2];
        day.minimumHumidity += m[3];
        day.windSpeed *= m[4] * kPercent;
        day.precipitation *= m[5] * kPercent;
        day.energyValue *= m[6] * kPercent;
        if (imperial) {
            day.maximumTemperature = (day.maximumTemperature - kFahrenheitZero) * kFahrenheitToCelsiusDaily;
            day.minimumTemperature = (day.minimumTemperature - kFahrenheitZero) * kFahrenheitToCelsiusDaily;
            day.windSpeed *= kFeetToMetres;
            day.precipitation *= kInchesToMillimetres;
            if (source == EnergyDataSource::UserPotentialEvaporation)
                day.energyValue *= kInchesToMillimetres;
            else if (source == EnergyDataSource::UserNetRadiation)
                day.energyValue *= kBtuPerSquareFootToMegajoules;
        }
        // Offsets and scales may carry a value beyond the range of a double, or out of its own range.
        if (!DayValuesInRange(day, missing)) return in.Refuse();

        const int dayOfYear = d + startDay - 1;
        // The first four values, temperatures and humidities, are what the estimate reads.
        const unsigned estimateReads = (1u << static_cast<int>(ClimateDayField::WindSpeed)) - 1;
        if (source == EnergyDataSource::EstimatedNetRadiation) {
            if ((missing & estimateReads) == 0)
                EstimateNetRadiationTerms(dayOfYear, climate.latitude, day.maximumTemperature,
                                          day.minimumTemperature, day.maximumHumidity, day.minimumHumidity,
                                          day.longWaveRadiation, day.clearSkyRadiation);
        } else {
            day.longWaveRadiation = day.energyValue;
            day.clearSkyRadiation = 0.0;
        }
        ComputeDayLength(dayOfYear, climate.latitude, day.dayLength);
    }
    // Records 0 and days + 1 let the diurnal interpolation look one day past either end.
    store.climateDays[0] = store.climateDays[1];
    store.climateDays[0].minimumTemperature = store.climateDays[0].maximumTemperature;
    store.climateDays[static_cast<std::size_t>(days) + 1] = store.climateDays[static_cast<std::size_t>(days)];
    return 1;
}

bool ReadClimateSection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    std::size_t climateNodes = 0, thermosyphons = 0;
    for (const SolverNode& node : store.nodes) {
        if (node.thermalType == kClimateNodeThermalType) ++climateNodes;
        if (node.thermalType == kThermosyphonThermalType) ++thermosyphons;
    }
    // Without climate nodes or thermosyphons, which take the air of the days, the section's lines are
    // passed over by the main loop.
    if (climateNodes == 0 && thermosyphons == 0) return true;

    store.climateNodeCount = static_cast<int>(climateNodes);
    if (climateNodes > 0 && (!AllocateSolverTable(store.climateNodes, climateNodes) ||
                             !AllocateSolverTable(store.climateNodesBackup, climateNodes)))
        return false;
    std::size_t k = 0;
    for (std::size_t i = 0; i < store.nodes.Count(); ++i)
        if (store.nodes[i].thermalType == kClimateNodeThermalType)
            store.climateNodes[k++].node = static_cast<std::int32_t>(i + 1);

    if (!ReadSolverClimateData(in.File())) return false;
    in.TakeLastLine();  // the climate read on from here

    // Height of each climate node above the base of the first cover layer (the last node of cover code 1
    // before it); 0 when no such node precedes it.
    bool haveBase = false;
    double baseY = 0.0;
    k = 0;
    for (std::size_t i = 0; i < store.nodes.Count(); ++i) {
        const SolverNode& node = store.nodes[i];
        if (node.coverLayerCode == 1) {
            haveBase = true;
            baseY = node.y;
        }
        if (node.thermalType == kClimateNodeThermalType)
            store.climateNodes[k++].surface[kClimateReferenceElevation] = haveBase ? node.y - baseY : 0.0;
    }
    return true;
}
