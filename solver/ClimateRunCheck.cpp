#include "solver/ClimateRunCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/MessageBox.h"
#include "numerics/climate/ClimateRecords.h"
#include "numerics/properties/SoilModel.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

namespace {

const char* FieldName(ClimateDayField field, EnergyDataSource source) {
    switch (field) {
        case ClimateDayField::MaximumTemperature:
            return "maximum temperature";
        case ClimateDayField::MinimumTemperature:
            return "minimum temperature";
        case ClimateDayField::MaximumHumidity:
            return "maximum relative humidity";
        case ClimateDayField::MinimumHumidity:
            return "minimum relative humidity";
        case ClimateDayField::WindSpeed:
            return "wind speed";
        case ClimateDayField::Precipitation:
            return "precipitation";
        case ClimateDayField::EnergyValue:
            break;
    }
    return source == EnergyDataSource::UserPotentialEvaporation ? "potential evaporation" : "net radiation";
}

// The last day of the data set that the run's time steps reach: the day of the last step's end.
long long LastDayReached(const SolverModelStore& store) {
    const std::size_t steps = store.timeSteps.Count();
    const double unitsPerDay = store.units.dayLength;
    if (steps == 0 || !(unitsPerDay > 0.0)) return 0;
    const double days = std::ceil(store.timeSteps[steps - 1].elapsedTime / unitsPerDay);
    constexpr double kMostDays = std::numeric_limits<int>::max();
    return days > 0.0 ? static_cast<long long>(std::min(days, kMostDays)) : 0;
}

}  // namespace

int CheckClimateDaysForRun() {
    const SolverModelStore& store = SolverStore();
    if (store.climateNodes.Count() == 0 ||
        store.analysis.analysisType == static_cast<int>(AnalysisType::SteadyState))
        return 1;
    const int dayCount = store.climate.dayCount;
    const long long lastDay = LastDayReached(store);
    if (lastDay > dayCount) {
        ShowFormattedMessage(SolverMessageOwner(), kClimateDaysTooFewMessage, static_cast<int>(lastDay),
                             dayCount);
        return 0;
    }
    // The patterns over the day read the day after the last one too. The energy value is read only when
    // the data set gives the energy; with estimated radiation it is usually left empty.
    const auto source = static_cast<EnergyDataSource>(store.climate.energySource);
    const int lastRow = static_cast<int>(std::min<long long>(lastDay + 1, dayCount));
    const int fields =
        source == EnergyDataSource::EstimatedNetRadiation ? kClimateDayFieldCount - 1 : kClimateDayFieldCount;
    for (int d = 1; d <= lastRow && static_cast<std::size_t>(d) < store.climateDayMissing.Count(); ++d) {
        const unsigned missing = store.climateDayMissing[static_cast<std::size_t>(d)];
        for (int k = 0; k < fields; ++k) {
            if ((missing & (1u << k)) == 0) continue;
            ShowFormattedMessage(SolverMessageOwner(), kClimateValueMissingMessage, d,
                                 FieldName(static_cast<ClimateDayField>(k), source));
            return 0;
        }
    }
    return 1;
}
