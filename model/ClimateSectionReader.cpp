/*
 * Reads one climate data set from successive lines of the data file. ReadClimateData gets the
 * header line from its caller and takes the rest from the source in fixed order: latitude and
 * codes, the snow and rain temperatures, start date and day count, offsets and scales, then one
 * line per day. Settings go into the data set as they are read, so a failure part way leaves the
 * earlier ones changed, but the day count is then 0. The days are gathered apart and copied over
 * once all of them have parsed.
 */
#include "model/ClimateSectionReader.h"

#include <cstring>
#include <new>
#include <vector>

#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "framework/TextBuffers.h"
#include "model/ModelStrings.h"
#include "model/TableMemory.h"

namespace {

constexpr int kClimateValues = 7;

// The first word of the line, after its leading blanks.
std::string FirstWord(const std::string& line) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return std::string();
    std::size_t end = line.find_first_of(" \t", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// One day line: the day number, seven values, and a presence digit per value. Older files carry six
// values, the seventh then being missing.
bool ParseDay(const std::string& line, ClimateDay& day) {
    float v[kClimateValues] = {};
    int present[kClimateValues] = {};
    // Fifteen fields are the day, seven values and seven digits. The %1d fields take one digit
    // each, so the presence digits may be written without gaps.
    int got = ScanFields(line, "%d %f %f %f %f %f %f %f %1d%1d%1d%1d%1d%1d%1d", &day.day, &v[0], &v[1], &v[2],
                         &v[3], &v[4], &v[5], &v[6], &present[0], &present[1], &present[2], &present[3],
                         &present[4], &present[5], &present[6]);
    if (got != 15) {
        // The first attempt may have filled some of these, so they are cleared before the line is
        // read again in the shorter form.
        for (int k = 0; k < kClimateValues; ++k) v[k] = 0.0f, present[k] = 0;
        got = ScanFields(line, "%d %f %f %f %f %f %f %1d%1d%1d%1d%1d%1d%1d", &day.day, &v[0], &v[1], &v[2],
                         &v[3], &v[4], &v[5], &present[0], &present[1], &present[2], &present[3], &present[4],
                         &present[5], &present[6]);
        // Fourteen is the day, six values and seven digits; thirteen is the same with six digits.
        // The seventh value is marked missing in both cases, even if a digit for it was read.
        if (got != 14 && got != 13) return false;
        present[6] = 0;
    }
    float* targets[kClimateValues] = {&day.maxTemperature, &day.minTemperature, &day.maxHumidity,
                                      &day.minHumidity,    &day.windSpeed,      &day.precipitation,
                                      &day.energy};
    // A presence digit of 0 overrides whatever number stands in the value's place on the line.
    for (int k = 0; k < kClimateValues; ++k) *targets[k] = present[k] == 0 ? kMissingClimateValue : v[k];
    return true;
}

}  // namespace

// For a line with the right keyword, the number and description are filled in even when the result
// is false because another set was wanted; for other lines they are left untouched.
bool ReadClimateHeader(const std::string& line, int wanted, int& setNumber, char (&description)[80]) {
    if (FirstWord(line) != "CLIMATE") return false;
    setNumber = 0;
    ClearPaddedBuffer(description, sizeof description);
    int number = 0;
    char text[512] = "";
    // The keyword is skipped without being counted, so 1 means a number alone and 2 a number with
    // a description. The width of 511 leaves room for the terminator.
    int got = ScanFields(line, "%*s %d %511[^\n]", &number, text);
    if (got >= 1) setNumber = number;
    if (got >= 2) {
        // At most 79 characters, never half of one.
        std::size_t length = std::strlen(text);
        if (length > sizeof description - 1) {
            // The loop looks at the first byte to be dropped and steps back while it is a UTF-8
            // continuation byte. A two-byte character at positions 78 and 79 is thus left out
            // whole, and the length becomes 78.
            length = sizeof description - 1;
            while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
        }
        std::memcpy(description, text, length);
        description[length] = '\0';
    }
    // A wanted number of 0 accepts any set.
    return wanted == 0 || wanted == setNumber;
}

int ReadClimateData(DataFileLineSource& source, const std::string& line, ClimateDataSet& climate) {
    int setNumber = 0;
    char description[80];
    // A line that is no climate header counts as success and leaves the data set as it was.
    if (!ReadClimateHeader(line, 0, setNumber, description)) return 1;
    climate.setNumber = setNumber;
    std::memcpy(climate.description, description, sizeof description);

    // Both helpers empty the day table before returning, so no failure leaves a count of old days
    // behind.
    auto fail = [&](DataFileFault fault) {
        climate.days.SetCount(0);
        return source.Fail(fault);
    };
    auto require = [&](std::string& text) {
        if (source.Require(text)) return true;
        climate.days.SetCount(0);
        return false;
    };

    std::string text;
    if (!require(text)) return 0;
    float latitude = 0.0f;
    unsigned energy = 0, pattern = 0, period = 0;
    // A line that does not give all four numbers is tried as the older pair. In that case the
    // three codes keep the values the data set came in with, and the checks below apply to those.
    if (ScanFields(text, "%f %1u %1u %1u", &latitude, &energy, &pattern, &period) == 4) {
        climate.latitude = latitude;
        climate.energySource = static_cast<std::int32_t>(energy);
        climate.distributionPattern = static_cast<std::int32_t>(pattern);
        climate.rainfallPeriod = static_cast<std::int32_t>(period);
    } else {
        float legacy = 0.0f;
        if (ScanFields(text, "%f %f", &latitude, &legacy) != 2) return fail(DataFileFault::BadValue);
        climate.latitude = latitude;
        climate.legacyValue = legacy;
    }
    // A code outside its range is replaced by a default instead of failing the read: an energy
    // source of 0 or 7 becomes 1.
    if (climate.energySource < 1 || climate.energySource > 3) climate.energySource = 1;
    if (climate.distributionPattern < 1 || climate.distributionPattern > 3) climate.distributionPattern = 3;
    if (climate.rainfallPeriod < 1 || climate.rainfallPeriod > 4) climate.rainfallPeriod = 4;

    if (!require(text)) return 0;
    if (ScanFields(text, "%f %f", &climate.maxSnowTemperature, &climate.minRainTemperature) != 2)
        return fail(DataFileFault::BadValue);
    if (!require(text)) return 0;
    int dayCount = 0;
    if (ScanFields(text, "%d %d %d %d", &climate.startMonth, &climate.startDay, &climate.startYear,
                   &dayCount) != 4)
        return fail(DataFileFault::BadValue);
    // A count of 0 is accepted and ends in an empty table.
    if (dayCount < 0) return fail(DataFileFault::OutOfRange);
    if (!require(text)) return 0;
    if (ScanFields(text, "%f %f %f %f %f %f %f", &climate.offsets[0], &climate.offsets[1],
                   &climate.offsets[2], &climate.offsets[3], &climate.scales[0], &climate.scales[1],
                   &climate.scales[2]) != 7)
        return fail(DataFileFault::BadValue);

    // The old days go first; the new ones are gathered before their block is made, so that a count
    // the file does not back with lines costs no memory.
    if (!AllocateTable(climate.days, 1)) {
        // The message has been shown at this point, so the failure is passed on as one already
        // reported.
        ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
        climate.days.SetCount(0);
        return source.FailReported();
    }
    std::vector<ClimateDay> days;
    for (int i = 0; i < dayCount; ++i) {
        if (!require(text)) return 0;
        ClimateDay day{};
        if (!ParseDay(text, day)) return fail(DataFileFault::BadValue);
        try {
            days.push_back(day);
        } catch (const std::bad_alloc&) {
            ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
            return fail(DataFileFault::Reported);
        }
    }
    if (!AllocateTable(climate.days, days.size())) {
        ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
        climate.days.SetCount(0);
        return source.FailReported();
    }
    for (std::size_t i = 0; i < days.size(); ++i) climate.days[i] = days[i];
    // The count is set last, so that it covers only records that have been filled.
    climate.days.SetCount(days.size());
    return 1;
}
