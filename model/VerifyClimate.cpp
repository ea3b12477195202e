// The climate check of the verification: climate data complete, time steps on day boundaries and short
// enough for the climate distribution, enough climate days, vegetation conditions when vegetation is on.
#include <cmath>
#include <cstdio>

#include "framework/EngineeringUnits.h"
#include "framework/RealValue.h"
#include "model/ModelStore.h"
#include "model/ModelVerify.h"
#include "model/VerifyReport.h"

namespace {

// Compared with the data set's distributionPattern. Any other value falls to the default branch of
// the switch and puts no limit on the step length.
enum ClimateDistribution : int { kSinusoid = 1, kConstantAveraged = 2, kSlopeAveraged = 3 };
// With this energy source a day may leave its energy value empty. With the others a missing value
// makes the day incomplete.
constexpr int kEstimatedNetRadiation = 1;
constexpr int kUserPotentialEvaporation = 3;

// Time units in a day: the model's time unit follows its unit system.
double UnitsPerDay() {
    // Without a unitSystem hook the model counts as metres and seconds, so a day has 86400 units.
    int unitSystem = ModelHooks().unitSystem ? ModelHooks().unitSystem() : kUnitsJoulesMetresSeconds;
    if (unitSystem == kUnitsKilojoulesMetresDays) return 1.0;
    if (unitSystem == kUnitsBtuFeetHours) return 24.0;
    return 86400.0;
}

// The tolerance keeps a step that equals the limit, apart from rounding in the conversion to
// hours, from counting as too long.
bool Exceeds(double hours, double limit) {
    return CompareWithTolerance(hours, limit, kRealTolerance) == 1;
}

// The name of a day's first missing value, or null when the day is complete.
const char* FirstMissingValue(const ClimateDay& day, int energySource) {
    // The order of this table decides which value is named when a day lacks several.
    const struct {
        float value;
        const char* name;
    } fields[] = {{day.maxTemperature, "maximum temperature"},
                  {day.minTemperature, "minimum temperature"},
                  {day.maxHumidity, "maximum relative humidity"},
                  {day.minHumidity, "minimum relative humidity"},
                  {day.windSpeed, "wind speed"},
                  {day.precipitation, "precipitation"}};
    for (const auto& field : fields)
        if (field.value == kMissingClimateValue) return field.name;
    // Energy is tested last and outside the table because both the need for it and its name depend
    // on the energy source.
    if (energySource == kEstimatedNetRadiation || day.energy != kMissingClimateValue) return nullptr;
    return energySource == kUserPotentialEvaporation ? "potential evaporation" : "net radiation";
}

// Visits the time steps; 0 on a stop.
int VerifyClimateTimeSteps(VerifyListener* dialog) {
    const DefineModelStore& m = Model();
    const ClimateDataSet& climate = m.climate;
    const TimeSettings& time = m.time;
    const double unitsPerDay = UnitsPerDay();
    // The smallest adaptive step in hours: with seconds as the unit, 3600 / 86400 * 24 gives 1
    // hour.
    const double smallestStepHours = time.minIncrement / unitsPerDay * 24.0;
    long day = 1;
    double previous = 0.0;
    for (std::size_t s = 0; s < time.steps.Count(); ++s) {
        const double elapsed = time.steps[s].elapsed;
        bool last = false;
        // A step that ends at 86400 s gives 1 + 1 = 2, more than day 1, so it counts as reaching
        // the next day. A step that ends at 43200 s gives 1 and skips the boundary test.
        if (static_cast<long>(elapsed / unitsPerDay) + 1 > day) {
            ++day;
            // The first step to pass a day's end must stop exactly on it: 86400 s passes, while
            // 90000 s leaves a remainder of 3600 and is reported.
            bool onBoundary = elapsed == std::floor(elapsed) && std::fmod(elapsed, unitsPerDay) == 0.0;
            if (!onBoundary) {
                if (!ReportVerifyError(dialog, ErrorLine(VerifyText(kStringClimateAlignment)))) return 0;
                // The length of this step is still checked before the loop ends, so one step can
                // give two messages but later steps add none.
                last = true;
            }
        }
        const double hours = (elapsed - previous) / unitsPerDay * 24.0;
        previous = elapsed;
        switch (climate.distributionPattern) {
            case kSinusoid:
                // With adaptive stepping a long step is accepted as long as the smallest step
                // keeps within the limit: 6 hours with a minimum of 1 hour passes, with a minimum
                // of 3 hours it is reported. This is a note and leaves the error count alone.
                if (Exceeds(hours, 2.0) && !(time.adaptive && !Exceeds(smallestStepHours, 2.0))) {
                    if (!ReportVerifyNote(dialog, VerifyText(kStringSinusoidTooLong))) return 0;
                    last = true;
                }
                break;
            case kConstantAveraged:
                // Adaptive stepping gives no exemption here. Exactly 24 hours still passes.
                if (Exceeds(hours, 24.0)) {
                    if (!ReportVerifyError(dialog, ErrorLine(VerifyText(kStringSteppedAverageTooLong))))
                        return 0;
                    last = true;
                }
                break;
            case kSlopeAveraged:
                if (Exceeds(hours, 12.0) && !(time.adaptive && !Exceeds(smallestStepHours, 12.0))) {
                    if (!ReportVerifyError(dialog, ErrorLine(VerifyText(kStringSlopedAverageTooLong))))
                        return 0;
                    last = true;
                }
                break;
            default:
                break;
        }
        if (last) break;
    }
    // One step that ends at 86400 s leaves day at 2, so a single climate day is enough for it.
    if (static_cast<long>(climate.days.Count()) < day - 1)
        return ReportVerifyError(dialog, ErrorLine(VerifyText(kStringNotEnoughClimateDays)));
    return 1;
}

}  // namespace

// The climate data and the time steps are checked only when some node refers to a climate data
// set. The vegetation check depends on the analysis setting alone. A return of 1 means that no
// stop was noticed, even if errors were counted.
int VerifyClimateData(VerifyListener* dialog) {
    const DefineModelStore& m = Model();
    bool usesClimate = false;
    bool hasVegetation = false;
    for (std::size_t k = 0; k < m.nodes.Count(); ++k) {
        const DefineNode& node = m.nodes[k];
        // Rows with number 0 are not nodes, and what their other fields hold must not switch a
        // check on.
        if (node.number == 0) continue;
        usesClimate = usesClimate || node.climateDataSet != 0;
        hasVegetation =
            hasVegetation || node.laiFunction != 0 || node.pmlFunction != 0 || node.rdFunction != 0;
    }
    if (usesClimate) {
        for (std::size_t d = 0; d < m.climate.days.Count(); ++d) {
            const char* missing = FirstMissingValue(m.climate.days[d], m.climate.energySource);
            if (!missing) continue;
            if (!ReportVerifyError(dialog, ErrorLine(VerifyText(kStringClimateDataMissing)))) return 0;
            // The editor lists empty days, but a long record needs the first one named to be found.
            char line[160];
            // The string-table text is the format, so it has to take a long and then a string.
            // Days are shown counted from 1, and a line over 159 characters is cut.
            std::snprintf(line, sizeof line, VerifyText(kStringClimateDayWithoutValue).c_str(),
                          static_cast<long>(d + 1), missing);
            if (!ReportVerifyNote(dialog, line)) return 0;
            // The first incomplete day ends the search, so gaps in the climate data count as one
            // error however many days have them.
            break;
        }
        if (!VerifyClimateTimeSteps(dialog)) return 0;
    }
    if (m.analysis.vegetation && !hasVegetation)
        return ReportVerifyError(dialog, ErrorLine(VerifyText(kStringNoVegetationConditions)));
    return 1;
}
