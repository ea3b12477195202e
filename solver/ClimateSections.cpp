// The CLIMATE section as the solver reads it: the climate nodes and the daily climate of the data set.

#include <cmath>

#include "framework/MessageBox.h"
#include "solver/DataFileSections.h"
#include "solver/FiniteScan.h"
#include "solver/SolverDataFile.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

namespace {

constexpr int kPotentialEvaporationSource = 3;
constexpr int kNetRadiationSource = 2;

// The hours of the day over which a rainfall period spreads the day's rain: all day, or eight hours from
// midnight, eight or sixteen o'clock.
void SetRainfallWindow(SolverClimateSettings& climate) {
    const int period = climate.rainfallPeriod;
    climate.rainfallDuration = period == 1 ? 24.0 : 8.0;
    climate.rainfallStartHour = period == 1 || period == 2 ? 0.0 : period == 3 ? 8.0 : 16.0;
}

}  // namespace

int ReadSolverClimateData(int file) {
    SolverModelStore& store = SolverStore();
    SolverClimateSettings& climate = store.climate;
    CSolverDataInput in(file);

    if (!in.Require()) return 0;
    if (ScanFinite(in.Line(), "%le %d %d %d", &climate.latitude, &climate.energySource,
                   &climate.distributionPattern, &climate.rainfallPeriod) != 4)
        return in.Refuse();
    SetRainfallWindow(climate);
    if (!in.Require()) return 0;
    if (ScanFinite(in.Line(), "%le %le", &climate.maximumSnowTemperature, &climate.minimumRainTemperature) !=
        2)
        return in.Refuse();
    const bool imperial = store.units.lengthUnit == kFeetLengthUnit;
    if (imperial) {
        climate.maximumSnowTemperature = (climate.maximumSnowTemperature - 32.0) * 0.5555;
        climate.minimumRainTemperature = (climate.minimumRainTemperature - 32.0) * 0.5555;
    }
    if (!in.Require()) return 0;
    int days = 0;
    if (ScanFinite(in.Line(), "%d %d %d %d ", &climate.startMonth, &climate.startDay, &climate.startYear,
                   &days) != 4 ||
        !in.CountFits(days, 16))
        return in.Refuse();
    if (days < 1) {
        // Climate nodes take their surface boundary from the days of the data set.
        ShowStringMessage(SolverMessageOwner(), kClimateWithoutDaysMessage);
        return 0;
    }
    climate.dayCount = days;
    if (!in.Require()) return 0;
    double* m = climate.modifiers;
    if (ScanFinite(in.Line(), "%le %le %le %le %le %le %le", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5],
                   &m[6]) != 7)
        return in.Refuse();
    climate.bareGroundAlbedo = 0.23;
    climate.snowConstant = 0.02;

    if (!AllocateSolverTable(store.climateDays, static_cast<std::size_t>(days) + 2)) return 0;
    for (int d = 1; d <= days; ++d) {
        if (!in.Require()) return 0;
        SolverClimateDay& day = store.climateDays[static_cast<std::size_t>(d)];
        if (ScanFinite(in.Line(), "%*d %le %le %le %le %le %le %le", &day.maximumTemperature,
                       &day.minimumTemperature, &day.maximumHumidity, &day.minimumHumidity, &day.windSpeed,
                       &day.precipitation, &day.energyValue) != 7)
            return in.Refuse();
        day.maximumTemperature += m[0];
        day.minimumTemperature += m[1];
        day.maximumHumidity += m[2];
        day.minimumHumidity += m[3];
        day.windSpeed *= m[4] * 0.01;
        day.precipitation *= m[5] * 0.01;
        day.energyValue *= m[6] * 0.01;
        if (imperial) {
            day.maximumTemperature = (day.maximumTemperature - 32.0) * 0.55555;
            day.minimumTemperature = (day.minimumTemperature - 32.0) * 0.55555;
            day.windSpeed *= 0.3048;
            day.precipitation *= 25.4;
            if (climate.energySource == kPotentialEvaporationSource)
                day.energyValue *= 25.4;
            else if (climate.energySource == kNetRadiationSource)
                day.energyValue *= 0.011356538527056953;
        }
        // Offsets and scales may carry a huge value beyond the range of a double.
        if (!std::isfinite(day.maximumTemperature) || !std::isfinite(day.minimumTemperature) ||
            !std::isfinite(day.maximumHumidity) || !std::isfinite(day.minimumHumidity) ||
            !std::isfinite(day.windSpeed) || !std::isfinite(day.precipitation) ||
            !std::isfinite(day.energyValue))
            return in.Refuse();
        // A given energy value stands in the long-wave field; the estimated radiation terms and the day
        // length are derived from the rows by the climate computations.
        day.longWaveRadiation = day.energyValue;
        day.clearSkyRadiation = 0.0;
    }
    // Records 0 and days + 1 let the diurnal interpolation look one day past either end.
    store.climateDays[0] = store.climateDays[1];
    store.climateDays[0].minimumTemperature = store.climateDays[0].maximumTemperature;
    store.climateDays[static_cast<std::size_t>(days) + 1] = store.climateDays[static_cast<std::size_t>(days)];
    return 1;
}

bool ReadClimateSection(CSolverDataInput& in) {
    SolverModelStore& store = SolverStore();
    std::size_t climateNodes = 0;
    for (const SolverNode& node : store.nodes)
        if (node.thermalType == kClimateNodeThermalType) ++climateNodes;
    // Without climate nodes the section's lines are passed over by the main loop.
    if (climateNodes == 0) return true;

    store.climateNodeCount = static_cast<int>(climateNodes);
    if (!AllocateSolverTable(store.climateNodes, climateNodes) ||
        !AllocateSolverTable(store.climateNodesBackup, climateNodes))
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
