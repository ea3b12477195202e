// The solver's reading of the climate data set (day lengths, radiation estimates, values out of range) and
// the run start's checks of its days: a missing daily value, and time steps beyond the last day.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "numerics/climate/ClimateDays.h"
#include "numerics/climate/SolarRadiation.h"
#include "solver/ClimateNodeFields.h"
#include "solver/ClimateRunCheck.h"
#include "solver/HeadlessRun.h"
#include "solver/RunTestSupport.h"
#include "solver/SolverMessages.h"

using namespace pellora::test;

namespace {

const char kLatitudeLine[] = "  +5.2000e+01 2 1 2";
const char kStartLine[] = "  4 15 26     3";  // 15 April 1926, three days
const char kModifierLine[] =
    "  +1.0000e+00  -1.0000e+00  +0.0000e+00  +0.0000e+00  +1.0000e+02  +5.0000e+01  +2.0000e+02";
const char kDay1[] =
    "    1  +2.0000e+01  +1.0000e+01  +9.0000e+01  +4.0000e+01  +2.0000e+00  +4.0000e+00  +1.0000e+01 "
    "1111111";
const char kDay2[] =
    "    2  +2.2000e+01  +1.2000e+01  +9.5000e+01  +4.5000e+01  +3.0000e+00  +0.0000e+00  +1.2000e+01 "
    "1111111";
const char kDay3[] =
    "    3  +1.8000e+01  +8.0000e+00  +8.0000e+01  +3.0000e+01  +1.0000e+00  +1.0000e+01  +8.0000e+00 "
    "1111111";
// The run's last value on the ANALYSIS line: the gas species, which this solver cannot run yet.
const char kGasOn[] = "J/s/m/C     1";
const char kGasOff[] = "J/s/m/C     0";

}  // namespace

class ClimateReaderTest : public SolverRunTest {
protected:
    // Runs a data file in the test's folder headless; the run's result.
    int RunModel(const std::string& text) {
        folder.Write("model.qnd", text);
        std::ostringstream lines;
        CHeadlessRunBridge bridge(lines);
        return RunDataFileHeadless(folder.File("model.qnd"), bridge);
    }
    std::string Text(std::initializer_list<std::pair<std::string, std::string>> replacements) {
        return folder.Read(Variant("transient_climate.qnd", replacements).substr(folder.Path().size() + 1));
    }
    // The names of the files in the test's folder other than the data files.
    std::vector<std::string> WrittenFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("variant", 0) != 0 && name != "model.qnd") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ClimateReaderTest, EachDayGetsTheDayLengthAndRadiationOfItsDateFromTheStartDate) {
    struct Case {
        const char* start;
        int firstDayOfYear;
    };
    // 15 April 1926 is day 105; 1 March is day 61 in the leap year 1924 and day 60 in 1926.
    const Case cases[] = {{kStartLine, 105}, {"  3  1 24     3", 61}, {"  3  1 26     3", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ASSERT_EQ(Load(Variant("transient_climate.qnd",
                               {{kLatitudeLine, "  +5.2000e+01 1 1 2"}, {kStartLine, c.start}})),
                  1);
        const SolverModelStore& s = Store();
        for (int d = 1; d <= 3; ++d) {
            const SolverClimateDay& day = s.climateDays[static_cast<std::size_t>(d)];
            double latitude = 52.0, hours = 0.0;
            ComputeDayLength(c.firstDayOfYear + d - 1, latitude, hours);
            EXPECT_EQ(day.dayLength, hours) << "day " << d;
            double longWave = 0.0, clearSky = 0.0;
            EstimateNetRadiationTerms(c.firstDayOfYear + d - 1, 52.0, day.maximumTemperature,
                                      day.minimumTemperature, day.maximumHumidity, day.minimumHumidity,
                                      longWave, clearSky);
            EXPECT_EQ(day.clearSkyRadiation, clearSky) << "day " << d;
            EXPECT_EQ(day.longWaveRadiation, longWave) << "day " << d;
        }
        // The neighbour records carry the day lengths of the days they copy.
        EXPECT_EQ(s.climateDays[0].dayLength, s.climateDays[1].dayLength);
        EXPECT_EQ(s.climateDays[4].clearSkyRadiation, s.climateDays[3].clearSkyRadiation);
    }
    // A given net radiation has no estimate, but its days have their lengths.
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    EXPECT_EQ(Store().climateDays[1].clearSkyRadiation, 0.0);
    EXPECT_NEAR(Store().climateDays[1].dayLength, 13.6, 0.1);  // mid April at 52 N
}

TEST_F(ClimateReaderTest, ALatitudeBeyondSixtyFiveIsHeldThereForEveryDayIncludingTheFirst) {
    ASSERT_EQ(Load(Variant("transient_climate.qnd", {{kLatitudeLine, "  -7.5000e+01 1 1 2"}})), 1);
    const SolverModelStore& s = Store();
    EXPECT_EQ(s.climate.latitude, -65.0);
    double longWave = 0.0, clearSky = 0.0;
    const SolverClimateDay& first = s.climateDays[1];
    EstimateNetRadiationTerms(105, -65.0, first.maximumTemperature, first.minimumTemperature,
                              first.maximumHumidity, first.minimumHumidity, longWave, clearSky);
    EXPECT_EQ(first.clearSkyRadiation, clearSky);
    EXPECT_TRUE(std::isfinite(first.clearSkyRadiation));
}

TEST_F(ClimateReaderTest, ValuesOutOfRangeRefuseTheirLine) {
    auto row = [](const char* day, const std::string& from, const std::string& to) {
        std::string text = day;
        text.replace(text.find(from), from.size(), to);
        return std::make_pair(std::string(day), text);
    };
    struct Case {
        const char* what;
        std::pair<std::string, std::string> change;
    };
    const Case cases[] = {
        {"latitude beyond the pole", {kLatitudeLine, "  +9.1000e+01 2 1 2"}},
        {"energy source 0", {kLatitudeLine, "  +5.2000e+01 0 1 2"}},
        {"energy source 4", {kLatitudeLine, "  +5.2000e+01 4 1 2"}},
        {"distribution pattern 4", {kLatitudeLine, "  +5.2000e+01 2 4 2"}},
        {"month 13", {kStartLine, " 13 15 26     3"}},
        {"31 April", {kStartLine, "  4 31 26     3"}},
        {"29 February 1926", {kStartLine, "  2 29 26     3"}},
        {"negative year", {kStartLine, "  4 15 -1     3"}},
        {"a start date never set", {kStartLine, "  0  0  0     3"}},
        {"negative wind scale", row(kModifierLine, "+1.0000e+02", "-1.0000e+02")},
        {"humidity above 100 %", row(kDay1, "+9.0000e+01", "+1.2000e+02")},
        {"negative wind", row(kDay2, "+3.0000e+00", "-3.0000e+00")},
        {"negative precipitation", row(kDay3, "+1.0000e+01", "-1.0000e+01")},
        {"below absolute zero", row(kDay1, "+1.0000e+01", "-3.0000e+02")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink->Clear();
        EXPECT_EQ(Load(Variant("transient_climate.qnd", {c.change})), 0);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_TRUE(IsLineMessage(Shown()[0], c.change.second)) << Shown()[0];
        ExpectEmptyStore();
    }

    // An offset that takes a humidity past 100 % refuses the first day it does so: +7 on the maximum
    // humidities 90, 95 and 80 is too much on day 2.
    sink->Clear();
    std::string offsets = kModifierLine;
    offsets.replace(offsets.find("+0.0000e+00"), 11, "+7.0000e+00");
    EXPECT_EQ(Load(Variant("transient_climate.qnd", {{kModifierLine, offsets}})), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(IsLineMessage(Shown()[0], kDay2)) << Shown()[0];
}

TEST_F(ClimateReaderTest, ABadDayCountOrRowEndsTheRunAtItsLineAndWritesNothing) {
    struct Case {
        const char* what;
        std::pair<std::string, std::string> change;
        std::string line;  // the line the message names; empty: the message of a data set without days
    };
    std::string shortRow = kDay2;
    shortRow.erase(shortRow.find("  +3.0000e+00"));
    const Case cases[] = {
        {"a negative day count", {kStartLine, "  4 15 26    -3"}, "  4 15 26    -3"},
        {"more days than the file could hold", {kStartLine, "  4 15 26 99999999"}, "  4 15 26 99999999"},
        {"no day count", {kStartLine, "  4 15 26"}, "  4 15 26"},
        // The fourth row would be the next section's keyword line.
        {"more days than rows", {kStartLine, "  4 15 26     4"}, " THERMOSYPHON     2"},
        {"a row cut short", {kDay2, shortRow}, shortRow},
        {"no days", {kStartLine, "  4 15 26     0"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink->Clear();
        EXPECT_EQ(Load(Variant("transient_climate.qnd", {c.change})), 0);
        ASSERT_EQ(Shown().size(), 1u);
        if (c.line.empty()) {
            EXPECT_TRUE(IsMessage(Shown()[0], kClimateWithoutDaysMessage)) << Shown()[0];
        } else {
            EXPECT_TRUE(IsLineMessage(Shown()[0], c.line)) << Shown()[0];
        }
        ExpectEmptyStore();

        // A run of the file stops with the same message before it writes a file, and leaves the files of
        // an earlier run alone.
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directory(folder.Path());
        folder.Write("model.qh01", "an earlier run's heads\r\n");
        const std::string text = Text({{kGasOn, kGasOff}, c.change});
        sink->Clear();
        EXPECT_EQ(RunModel(text), 0);
        ASSERT_FALSE(Shown().empty());
        EXPECT_EQ(Shown()[0], LoadProgramString(c.line.empty() ? kClimateWithoutDaysMessage
                                                               : kCannotReadDataFileMessage) +
                                  c.line);
        EXPECT_EQ(WrittenFiles(), std::vector<std::string>{"model.qh01"});
        EXPECT_EQ(folder.Read("model.qh01"), "an earlier run's heads\r\n");
    }
}

TEST_F(ClimateReaderTest, AMissingDailyValueRefusesTheRunAtItsStartAndNothingIsWritten) {
    struct Case {
        const char* what;
        const char* source;  // the latitude line
        const char* day;
        std::string missing;  // the day line with a missing value
        const char* message;  // null: the climate does not stop the run
    };
    // The day line with its value `field` (0 to 6) missing, as the model program writes it.
    auto without = [](const char* day, int field, const char* digits) {
        std::string text = day;
        text.replace(5 + 13 * field + 2, 11, "+3.4028e+38");
        text.replace(text.size() - 7, 7, digits);
        return text;
    };
    const Case cases[] = {
        {"wind speed", kLatitudeLine, kDay2, without(kDay2, 4, "1111011"),
         "Climate day 2 has no value for the wind speed."},
        {"minimum temperature", kLatitudeLine, kDay1, without(kDay1, 1, "1011111"),
         "Climate day 1 has no value for the minimum temperature."},
        {"net radiation", kLatitudeLine, kDay3, without(kDay3, 6, "1111110"),
         "Climate day 3 has no value for the net radiation."},
        {"potential evaporation", "  +5.2000e+01 3 1 2", kDay3, without(kDay3, 6, "1111110"),
         "Climate day 3 has no value for the potential evaporation."},
        // With estimated radiation the energy column is not read and may be empty.
        {"energy of an estimated radiation", "  +5.2000e+01 1 1 2", kDay3, without(kDay3, 6, "1111110"),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink->Clear();
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directory(folder.Path());
        folder.Write("model.qh01", "an earlier run's heads\r\n");
        const std::string text = Text({{kGasOn, kGasOff}, {kLatitudeLine, c.source}, {c.day, c.missing}});
        // The file itself reads: the value is refused where a run would use it.
        folder.Write("read.qnd", text);
        ASSERT_EQ(Load(folder.File("read.qnd")), 1);
        std::filesystem::remove(folder.File("read.qnd"));
        sink->Clear();

        RunModel(text);
        if (c.message) {
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0].rfind(c.message, 0), 0u) << Shown()[0];
            EXPECT_EQ(WrittenFiles(), std::vector<std::string>{"model.qh01"});
        } else {
            // The run starts (its initial heads are written) and stops only at the climate surface,
            // which this solver does not compute yet.
            for (const std::string& text : Shown())
                EXPECT_EQ(text.find("Climate day"), std::string::npos) << text;
            EXPECT_TRUE(std::filesystem::exists(folder.File("model.qhin")));
        }
    }
}

TEST_F(ClimateReaderTest, TimeStepsBeyondTheLastClimateDayRefuseTheRun) {
    folder.Write("model.qh01", "an earlier run's heads\r\n");
    const std::string text =
        Text({{kGasOn, kGasOff}, {kStartLine, "  4 15 26     2"}, {std::string(kDay3) + "\r\n", ""}});
    EXPECT_EQ(RunModel(text), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].rfind("The time steps reach day 3 of the climate data set, which holds 2 days.", 0),
              0u)
        << Shown()[0];
    EXPECT_EQ(WrittenFiles(), std::vector<std::string>{"model.qh01"});
}

TEST_F(ClimateReaderTest, OnlyTheDaysARunReachesAreChecked) {
    // Day 3's wind is missing. The run reads the day of each step's middle and the day after it; a steady
    // analysis reads none. The last step is a day long: ending a second past day 1 it still lies in day 1,
    // ending half a day and a second later its middle lies in day 2.
    std::string day3 = kDay3;
    day3.replace(day3.find("+1.0000e+00  +1.0000e+01"), 11, "+3.4028e+38");
    ASSERT_EQ(Load(Variant("transient_climate.qnd", {{kDay3, day3}})), 1);
    struct Case {
        double lastElapsed;  // seconds
        int analysisType;
        int allowed;
    };
    const Case cases[] = {
        {86400.0, 2, 1}, {86401.0, 2, 1}, {129601.0, 2, 0}, {259200.0, 2, 0}, {259200.0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lastElapsed << " s, analysis type " << c.analysisType);
        sink->Clear();
        Store().timeSteps[Store().timeSteps.Count() - 1].elapsedTime = c.lastElapsed;
        Store().analysis.analysisType = c.analysisType;
        EXPECT_EQ(CheckClimateDaysForRun(), c.allowed);
        EXPECT_EQ(Shown().size(), c.allowed ? 0u : 1u);
    }
}

TEST(ClimateNodeFields, TheSnowPackHasSlotsOfItsOwnInTheClimateNodeRecord) {
    ClimateNode node{};
    for (int k = 0; k < 72; ++k) node.surface[k] = -1000.0 - k;
    const ClimateNode before = node;
    SnowPackState pack{};
    double* field = &pack.snowWaterEquivalent;
    constexpr int kFields = sizeof(SnowPackState) / sizeof(double);
    for (int k = 0; k < kFields; ++k) field[k] = k + 1.0;
    WriteSnowPack(node, pack);
    const SnowPackState back = ReadSnowPack(node);
    const double* read = &back.snowWaterEquivalent;
    for (int k = 0; k < kFields; ++k) EXPECT_EQ(read[k], k + 1.0) << "field " << k;
    // Every slot the snow pack writes is a distinct one, and none of the water-balance quantities.
    int written = 0;
    for (int k = 0; k < 72; ++k) {
        if (node.surface[k] == before.surface[k]) continue;
        ++written;
        EXPECT_TRUE(k == kSnowDepth || k == kSnowWaterEquivalent || k >= 37) << "slot " << k;
        EXPECT_NE(k, kClimateReferenceElevation);
        EXPECT_NE(k, kContributingLength);
    }
    EXPECT_EQ(written, kFields);
}
