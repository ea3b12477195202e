/*
 * Decides from the loaded model whether its climate days and surface boundary devices are complete
 * enough to start a run. Both entry points only read the shared solver store and return 1 to go
 * on, or 0 after showing one message for the first problem found. The day check turns the last
 * time step into a day number, compares it with the length of the data set and then looks for gaps
 * in the days up to there. The device check matches the nodes' thermal types against the record
 * tables. Steady-state runs skip all of this except the test of the thermosyphon divisors.
 */
#include "solver/ClimateRunCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/MessageBox.h"
#include "numerics/climate/ClimateRecords.h"
#include "numerics/climate/DayPatterns.h"
#include "numerics/properties/SoilModel.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

namespace {

// The energy column has no fixed name: its case leaves the switch, and the source decides what the
// user is told is missing.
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

// The last day of the data set that the run's time steps reach: the day of the last step.
long long LastDayReached(const SolverModelStore& store) {
    const std::size_t steps = store.timeSteps.Count();
    // Written as a negated comparison so that a NaN day length also gives 0, as a zero or negative
    // one does.
    const double unitsPerDay = store.units.dayLength;
    if (steps == 0 || !(unitsPerDay > 0.0)) return 0;
    const SolverTimeStep& last = store.timeSteps[steps - 1];
    const double days = ClimateDayOfStep(last.elapsedTime, last.increment, unitsPerDay);
    // The cap comes before the conversion: a huge elapsed time would otherwise not fit the
    // integer, and the caller narrows the result to int for its message.
    constexpr double kMostDays = std::numeric_limits<int>::max();
    return days > 0.0 ? static_cast<long long>(std::min(days, kMostDays)) : 0;
}

// The first node of thermal type `type` (from 1), or 0.
long FirstNodeOfType(const SolverModelStore& store, std::int32_t type) {
    for (std::size_t i = 0; i < store.nodes.Count(); ++i)
        if (store.nodes[i].thermalType == type) return static_cast<long>(i + 1);
    return 0;
}

// Every type but steady state counts, so the coupled analyses are checked like a transient one.
bool IsTransient(const SolverModelStore& store) {
    return store.analysis.analysisType != static_cast<int>(AnalysisType::SteadyState);
}

// Records carry node numbers from 1, so callers pass the table index plus one.
template <class Record>
bool HasRecordOf(const RecordTable<Record>& table, long node) {
    for (const Record& r : table)
        if (r.number == node) return true;
    return false;
}

}  // namespace

int CheckClimateDaysForRun() {
    const SolverModelStore& store = SolverStore();
    const bool usesDays =
        store.climateNodes.Count() > 0 || FirstNodeOfType(store, kThermosyphonThermalType) != 0;
    if (!usesDays || !IsTransient(store)) return 1;
    const int dayCount = store.climate.dayCount;
    const long long lastDay = LastDayReached(store);
    // With no usable time steps the last day is 0, which passes here even for an empty data set.
    if (lastDay > dayCount) {
        ShowFormattedMessage(SolverMessageOwner(), kClimateDaysTooFewMessage, static_cast<int>(lastDay),
                             dayCount);
        return 0;
    }
    // The patterns over the day read the day after the last one too. The energy value is read only when
    // the data set gives the energy; with estimated radiation it is usually left empty.
    const auto source = static_cast<EnergyDataSource>(store.climate.energySource);
    // For a last day of 30, a set of 40 days is checked through day 31 and a set of 30 through day
    // 30. The sum is taken in long long because the last day may be the largest int.
    const int lastRow = static_cast<int>(std::min<long long>(lastDay + 1, dayCount));
    const int fields =
        source == EnergyDataSource::EstimatedNetRadiation ? kClimateDayFieldCount - 1 : kClimateDayFieldCount;
    // Days index the table directly from 1, so entry 0 is not looked at; the second condition
    // keeps the index inside the table.
    for (int d = 1; d <= lastRow && static_cast<std::size_t>(d) < store.climateDayMissing.Count(); ++d) {
        const unsigned missing = store.climateDayMissing[static_cast<std::size_t>(d)];
        for (int k = 0; k < fields; ++k) {
            // Bit k stands for field k: a mask of 5 has bits 0 and 2 set, and field 0 is the one
            // reported.
            if ((missing & (1u << k)) == 0) continue;
            ShowFormattedMessage(SolverMessageOwner(), kClimateValueMissingMessage, d,
                                 FieldName(static_cast<ClimateDayField>(k), source));
            return 0;
        }
    }
    return 1;
}

int CheckSurfaceBoundariesForRun() {
    const SolverModelStore& store = SolverStore();
    // Tested before the steady-state return, so a zero divisor stops a run of any type.
    for (const ThermosyphonRecord& r : store.thermosyphons) {
        if (r.divisor != 0.0) continue;
        ShowFormattedMessage(SolverMessageOwner(), kThermosyphonDivisorMessage, static_cast<long>(r.number));
        return 0;
    }
    if (!IsTransient(store)) return 1;
    const long climate = FirstNodeOfType(store, kClimateNodeThermalType);
    if (climate != 0 && store.climateNodes.Count() == 0) {
        ShowStringMessage(SolverMessageOwner(), kClimateWithoutDaysMessage);
        return 0;
    }
    for (std::size_t i = 0; i < store.nodes.Count(); ++i) {
        const long node = static_cast<long>(i + 1);
        const std::int32_t type = store.nodes[i].thermalType;
        if (type == kThermosyphonThermalType && !HasRecordOf(store.thermosyphons, node)) {
            ShowFormattedMessage(SolverMessageOwner(), kDeviceWithoutRecordMessage, node, "thermosyphon",
                                 "THERMOSYPHON");
            return 0;
        }
        if (type == kConvectiveThermalType && !HasRecordOf(store.pipeSurfaces, node)) {
            ShowFormattedMessage(SolverMessageOwner(), kDeviceWithoutRecordMessage, node, "convective",
                                 "PIPESURFACE");
            return 0;
        }
    }
    const long syphon = FirstNodeOfType(store, kThermosyphonThermalType);
    // Needed beside the day check, which lets an empty data set through when the last day comes
    // out as 0.
    if (syphon != 0 && store.climate.dayCount <= 0) {
        ShowFormattedMessage(SolverMessageOwner(), kThermosyphonWithoutDaysMessage, syphon);
        return 0;
    }
    return 1;
}
