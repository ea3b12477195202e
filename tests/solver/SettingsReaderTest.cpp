// The solver's reading of the data file's frame, settings, materials and functions.

#include <cmath>

#include "solver/SolverMessages.h"
#include "solver/StoreTestSupport.h"

using namespace pellora::test;

using SettingsReaderTest = SolverStoreTest;

namespace {

// Variant uses this as the text to replace, so it has to match the fixture's analysis line
// character for character, blanks included.
const char kSteadyAnalysis[] =
    "     1     1  +9.8070e+00     1     0  +0.0000e+00  +3.3400e+05 0 150 0 kJ/day/m/C     0";

// Builds the same analysis line with another unit text and another last field, the gas option. The
// width of %5d keeps the column layout: with "kJ/day/m/C" and 0 the result equals kSteadyAnalysis
// exactly.
std::string AnalysisLine(const std::string& unitText, int gas) {
    // The longest unit text used here, "Btu/hr/ft/F", gives 89 characters. snprintf would cut a
    // line that outgrew the buffer instead of overrunning it, so a much longer unit text needs a
    // larger buffer.
    char line[160];
    std::snprintf(line, sizeof line,
                  "     1     1  +9.8070e+00     1     0  +0.0000e+00  +3.3400e+05 0 150 0 %s %5d",
                  unitText.c_str(), gas);
    return line;
}

}  // namespace

TEST_F(SettingsReaderTest, SteadyFileGivesItsSettings) {
    ASSERT_EQ(LoadFixture("steady_two_quads.qnd"), 1);
    EXPECT_TRUE(Shown().empty());
    const SolverModelStore& s = Store();
    // Trailing blanks are kept: the 9 characters of the title and 70 blanks make up the 79.
    EXPECT_EQ(s.title, std::string("Two quads") + std::string(70, ' '));  // 80 written, 79 kept
    EXPECT_EQ(s.comments.substr(0, 29), "Steady seepage through a silt");
    EXPECT_EQ(s.comments.size(), 79u);
    // The stamps are written padded to 24 characters; 23 are kept.
    EXPECT_EQ(s.date, "26/12/12" + std::string(15, ' '));
    EXPECT_EQ(s.timeText, "05:24:52" + std::string(15, ' '));
    // The result base is the path of the data file without its extension.
    EXPECT_EQ(s.resultBase, SolverFixture("steady_two_quads"));

    EXPECT_EQ(s.analysis.analysisType, 1);
    EXPECT_EQ(s.analysis.analysisView, 1);
    // Numbers taken straight from the file are compared exactly, since the file's text and the
    // literal are the same decimal. Computed values further down use EXPECT_DOUBLE_EQ, which
    // allows for rounding.
    EXPECT_EQ(s.analysis.unitWeightOfWater, 9.807);
    EXPECT_EQ(s.analysis.latentHeatOfWater, 3.34e5);
    EXPECT_EQ(s.analysis.gaussRegionsPerIteration, 150);  // all its digits
    EXPECT_EQ(s.analysis.transientWeight, 1.0);
    EXPECT_EQ(s.gas.gasOn, 0);

    // "kJ/day/m/C": metres and days.
    EXPECT_EQ(s.units.lengthUnit, kMetresLengthUnit);
    EXPECT_EQ(s.units.timeUnit, kDaysTimeUnit);
    // One day in the file's own time unit, hence 1 here, 24 for a file in hours and 86400 for one
    // in seconds.
    EXPECT_EQ(s.units.dayLength, 1.0);
    EXPECT_EQ(s.units.latentHeatOfVaporisation, 2.46e6);
    EXPECT_EQ(s.units.maximumSuction, 1e6);
    EXPECT_EQ(s.units.gasDiffusionInWater, 2.2e-9);
    EXPECT_EQ(s.units.gasDiffusionInAir, 1.8e-5);
    EXPECT_EQ(s.units.referenceHenryCoefficient, 0.025);

    EXPECT_EQ(s.convergence.read, 1);
    EXPECT_EQ(s.convergence.maximumIterations, 50);
    EXPECT_EQ(s.convergence.tolerance, 1e-3);
    EXPECT_EQ(s.convergence.rateOfKChange, 1.1);
    EXPECT_EQ(s.convergence.solverTolerance, 1e-12);
    EXPECT_EQ(s.convergence.maximumKChangeCopy, 1.0);
    EXPECT_EQ(s.runoff, 0);
    EXPECT_EQ(s.time.stepCount, 0);
    EXPECT_EQ(s.time.maximumChange, 1.0);  // adaptive stepping off

    ASSERT_EQ(s.materials.Count(), 2u);
    // The count is held a second time as a byte, which is why a file with more than 255 materials
    // has to be refused.
    EXPECT_EQ(s.materialCountByte, 2);
    // Function numbers count from 1 while the tables count from 0, so number 1 means
    // kFunctions[0].
    EXPECT_EQ(s.materials[0].conductivityFunction, 1);
    EXPECT_EQ(s.materials[0].thermalConductivityFunction, 1);
    EXPECT_EQ(s.materials[0].conductivityRatio, 1.0);
    // The constant is ln 2 divided by the half-life; without a half-life it stays 0, which means
    // no decay.
    EXPECT_EQ(s.materials[0].gasDecayConstant, 0.0);  // no half-life
    // Number 0 refers to no function, so it must not be turned into a table index.
    EXPECT_EQ(s.materials[1].conductivityFunction, 0);

    // The conductivity points as the file gives them, slopes 0 until prepared.
    ASSERT_EQ(s.kFunctions.Count(), 1u);
    const SolverFunction& k = s.kFunctions[0];
    ASSERT_EQ(k.pointCount, 4);
    EXPECT_EQ(k.points[0].x, 0.0);
    EXPECT_EQ(k.points[3].x, -1000.0);
    EXPECT_EQ(k.points[3].y, 1e-10);
    EXPECT_EQ(k.saturatedValue, 1e-5);
    EXPECT_EQ(k.segmentsExponent, 5.0);

    // Water content with mv 0.001: two points appended beyond saturation.
    const SolverFunction& w = s.sFunctions[0];
    // Three points come from the file and two are added. With a saturated value of 0.4 and mv
    // 0.001, the added points at x = 1 and x = 2 get 0.4 + 0.001 * 1 = 0.401 and 0.4 + 0.001 * 2 =
    // 0.402.
    ASSERT_EQ(w.pointCount, 5);
    EXPECT_EQ(w.saturatedValue, 0.4);
    EXPECT_EQ(w.compressibility, 0.001);
    EXPECT_EQ(w.curveModel, 0);
    EXPECT_EQ(w.points[3].x, 1.0);
    EXPECT_DOUBLE_EQ(w.points[3].y, 0.401);
    EXPECT_EQ(w.points[4].x, 2.0);
    EXPECT_DOUBLE_EQ(w.points[4].y, 0.402);

    // Thermal functions without points: the saturated value as a constant.
    const SolverFunction& tk = s.tkFunctions[0];
    // Two points with the same value, at 0 and 10, let a constant be looked up like any other
    // function.
    ASSERT_EQ(tk.pointCount, 2);
    EXPECT_EQ(tk.points[0].x, 0.0);
    EXPECT_EQ(tk.points[1].x, 10.0);
    EXPECT_EQ(tk.points[1].y, 150.0);
    EXPECT_EQ(tk.mineralValue, 2.0);
    EXPECT_EQ(s.tsFunctions[0].points[0].y, 2000.0);
}

TEST_F(SettingsReaderTest, UnitSystemFollowsTheFirstLetterOfTheUnitText) {
    struct Case {
        const char* text;
        int length, time;
        double day, vaporisation, suction;
    };
    // J gives metres and seconds, k gives metres and days, and other first letters fall to feet
    // and hours. "W/m/K" proves that the rest of the text is not looked at: it names metres and is
    // still taken as feet. The vaporisation values of the first two rows differ by 1000 because
    // one counts in J and the other in kJ.
    const Case cases[] = {
        {"J/s/m/C", kMetresLengthUnit, kSecondsTimeUnit, 86400.0, 2.46e9, 1e6},
        {"kJ/day/m/C", kMetresLengthUnit, kDaysTimeUnit, 1.0, 2.46e6, 1e6},
        {"Btu/hr/ft/F", kFeetLengthUnit, kHoursTimeUnit, 24.0, 66024.4, 20885000.0},
        {"W/m/K", kFeetLengthUnit, kHoursTimeUnit, 24.0, 66024.4, 20885000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(Load(Variant("steady_two_quads.qnd", {{kSteadyAnalysis, AnalysisLine(c.text, 0)}})), 1);
        EXPECT_EQ(Store().units.lengthUnit, c.length);
        EXPECT_EQ(Store().units.timeUnit, c.time);
        EXPECT_EQ(Store().units.dayLength, c.day);
        EXPECT_EQ(Store().units.latentHeatOfVaporisation, c.vaporisation);
        EXPECT_EQ(Store().units.maximumSuction, c.suction);
    }
}

TEST_F(SettingsReaderTest, GasSpeciesFollowsTheFileReadLast) {
    struct Case {
        int field, gasOn, oxygen, radon;
    };
    // The order matters. Radon (2) comes first, then oxygen (1), then no gas (0), so a flag left
    // standing from the load before would show up in the next row.
    const Case sequence[] = {{2, 1, 0, 1}, {1, 1, 1, 0}, {0, 0, 0, 0}};
    for (const Case& c : sequence) {
        SCOPED_TRACE(c.field);
        ASSERT_EQ(
            Load(Variant("steady_two_quads.qnd", {{kSteadyAnalysis, AnalysisLine("kJ/day/m/C", c.field)}})),
            1);
        EXPECT_EQ(Store().gas.gasOn, c.gasOn);
        EXPECT_EQ(Store().gas.oxygen, c.oxygen);
        EXPECT_EQ(Store().gas.radon, c.radon);
    }
}

TEST_F(SettingsReaderTest, RunoffOptionOfAnEarlierFileDoesNotCarryOver) {
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    // Without this precondition the final check would pass even if nothing had been there to carry
    // over.
    ASSERT_EQ(Store().runoff, 1);
    // The RUNOFF section is cut out because the fixture's own 0 would overwrite the old value and
    // hide a missing reset. With no section to read, the 0 can only come from the reader clearing
    // the option.
    ASSERT_EQ(Load(Variant("steady_two_quads.qnd", {{" RUNOFF\r\n 0\r\n", ""}})), 1);
    EXPECT_EQ(Store().runoff, 0);
}

TEST_F(SettingsReaderTest, ClimateDaysOfAnEarlierFileDoNotCarryOver) {
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    // Both counts must be above zero first, or the zeros expected after the second load would
    // prove nothing.
    ASSERT_GT(Store().climate.dayCount, 0);
    ASSERT_GT(Store().climateNodeCount, 0);
    ASSERT_EQ(LoadFixture("steady_two_quads.qnd"), 1);
    EXPECT_EQ(Store().climate.dayCount, 0);
    EXPECT_EQ(Store().climateNodeCount, 0);
}

TEST_F(SettingsReaderTest, TransientFileGivesStepsDecayAndNumberedFunctions) {
    ASSERT_EQ(LoadFixture("transient_climate.qnd"), 1);
    EXPECT_TRUE(Shown().empty());
    const SolverModelStore& s = Store();
    EXPECT_EQ(s.units.timeUnit, kSecondsTimeUnit);
    EXPECT_EQ(s.gas.oxygen, 1);
    EXPECT_EQ(s.runoff, 1);

    // Three steps; the second line has no save flag and keeps 1.
    ASSERT_EQ(s.timeSteps.Count(), 3u);
    EXPECT_EQ(s.time.stepCount, 3);
    // Elapsed time runs from the start of the analysis: two days of 86400 seconds.
    EXPECT_EQ(s.timeSteps[1].elapsedTime, 172800.0);
    EXPECT_EQ(s.timeSteps[0].save, 1);
    EXPECT_EQ(s.timeSteps[1].save, 1);
    EXPECT_EQ(s.timeSteps[2].save, 0);

    // A half-life of one year in seconds.
    EXPECT_DOUBLE_EQ(s.materials[0].gasDecayConstant, std::log(2.0) / 31536000.0);
    EXPECT_EQ(s.materials[0].conductivityAngle, 30.0);

    // Function numbers of three digits, with the slots between them empty.
    ASSERT_EQ(s.bFunctions.Count(), 120u);
    EXPECT_EQ(s.bCountByte, 120);
    // Function 2 is not in the file, yet its slot exists because the table is as long as the
    // highest number. Its points are null, so code that walks the table has to look at pointCount
    // before it reads a point.
    EXPECT_EQ(s.bFunctions[1].pointCount, 0);
    EXPECT_EQ(s.bFunctions[1].points, nullptr);
    // Function number 120, at index 119.
    const SolverBoundaryFunction& b = s.bFunctions[119];
    EXPECT_EQ(b.pointCount, 3);
    EXPECT_EQ(b.boundaryType, 3);
    EXPECT_EQ(b.optionFlag, 1);
    EXPECT_EQ(b.cyclic, 1);
    EXPECT_EQ(b.curveType, 1);
    EXPECT_EQ(b.period, 172800.0);
    EXPECT_EQ(s.bFunctions[0].period, 259200.0);
    ASSERT_EQ(s.mFunctions.Count(), 101u);
    EXPECT_EQ(s.mFunctions[100].pointCount, 2);
    ASSERT_EQ(s.laiFunctions.Count(), 255u);
    // 255 is the largest count a byte can hold, so this table tests the upper limit that is still
    // accepted.
    EXPECT_EQ(s.laiCountByte, 255);
    EXPECT_EQ(s.laiFunctions[254].points[1].y, 2.0);
    EXPECT_EQ(s.rdFunctions[0].saturatedValue, 1.0);  // rectangular root distribution

    // The Fredlund-Xing parameters a, n, m of the parameter text, kept as a, m, n.
    const SolverFunction& w = s.sFunctions[0];
    EXPECT_EQ(w.curveModel, 1);
    // The text gives 10, 2, 1 in the order a, n, m. As n and m differ, mixing up the two orders
    // would fail here.
    EXPECT_EQ(w.fredlundXingA, 10.0);
    EXPECT_EQ(w.fredlundXingN, 2.0);
    EXPECT_EQ(w.fredlundXingM, 1.0);
    EXPECT_EQ(w.pointCount, 5);
}

TEST_F(SettingsReaderTest, WaterContentGivenFromSaturationDownGetsItsExtensionInFront) {
    // The three water content points are reversed, so the file now starts at saturation and runs
    // down to -100.
    std::string path =
        Variant("steady_two_quads.qnd", {{"  -1.0000e+02  +2.0000e-01\r\n  -1.0000e+01  +3.5000e-01\r\n  "
                                          "+0.0000e+00  +4.0000e-01",
                                          "  +0.0000e+00  +4.0000e-01\r\n  -1.0000e+01  +3.5000e-01\r\n  "
                                          "-1.0000e+02  +2.0000e-01"}});
    ASSERT_EQ(Load(path), 1);
    const SolverFunction& w = Store().sFunctions[0];
    ASSERT_EQ(w.pointCount, 5);
    // The extension goes in front so that x keeps falling through the whole table: 2, 1, 0, -10,
    // -100. Appended at the end, as for the other order, the points would jump from -100 back up
    // to 1.
    EXPECT_EQ(w.points[0].x, 2.0);
    EXPECT_DOUBLE_EQ(w.points[0].y, 0.402);
    EXPECT_EQ(w.points[1].x, 1.0);
    EXPECT_DOUBLE_EQ(w.points[1].y, 0.401);
    EXPECT_EQ(w.points[2].x, 0.0);
    EXPECT_EQ(w.points[4].x, -100.0);
}

TEST_F(SettingsReaderTest, FileWithAnyProductTagAndVersionFromOneIsRead) {
    // The tag is free and only the version counts. 1.00 and 1.0 sit on the lower limit, while the
    // refusal test below covers 0.9.
    for (const char* line : {" PELLORA 1.00", " OTHER 5.20", " VORN 1.0"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Load(Variant("steady_two_quads.qnd", {{" PELLORA 5.20", line}})), 1);
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SettingsReaderTest, RefusedFilesNameTheirReasonAndLeaveAnEmptyStore) {
    struct Case {
        const char* what;
        std::string path;
        int message;
        std::string line;  // the line shown with "Cannot read Data file"
    };
    // The water content header announces three points and ends with mv in 11 characters. The
    // negative mv case cuts off those 11 and puts "-1.0000e-03" in their place.
    const std::string sHeader =
        "     1     3  +0.0000e+00  +5.0000e+00     0  +0.0000e+00  +0.0000e+00     0  +4.0000e-01  "
        "+1.0000e-03";
    // The paths are all built before the first load, so the test relies on each Variant call
    // leaving a file of its own. In the conductivity case the replaced text stops short of the
    // line's last two fields, which is why the expected line is longer than the replacement. A
    // count of 300 would wrap to 44 in a byte, and a function numbered 2 in a table of one would
    // lie outside it.
    const Case cases[] = {
        {"version 0.9", SolverFixture("bad_version.qnd"), kIncompatibleVersionMessage, ""},
        {"missing file", folder.File("none.qnd"), kCannotOpenDataFileMessage, ""},
        {"no FILEINFO", Variant("steady_two_quads.qnd", {{" FILEINFO", " FILEINF0"}}),
         kCannotReadDataFileMessage, ""},
        {"unreadable version", Variant("steady_two_quads.qnd", {{" PELLORA 5.20", " PELLORA"}}),
         kCannotReadDataFileMessage, " PELLORA"},
        {"analysis without unit text",
         Variant("steady_two_quads.qnd", {{kSteadyAnalysis, "     1     1  +9.8070e+00"}}),
         kCannotReadDataFileMessage, "     1     1  +9.8070e+00"},
        {"conductivity without points or Ksat",
         Variant(
             "steady_two_quads.qnd",
             {{"     1     4  +0.0000e+00  +5.0000e+00     0  +0.0000e+00  +0.0000e+00     0   1.0000e-05",
               "     1     0  +0.0000e+00  +5.0000e+00     0  +0.0000e+00  +0.0000e+00     0   0.0000e+00"}}),
         kCannotReadDataFileMessage,
         "     1     0  +0.0000e+00  +5.0000e+00     0  +0.0000e+00  +0.0000e+00     0   0.0000e+00     0    "
         " 0"},
        {"negative mv with points",
         Variant("steady_two_quads.qnd", {{sHeader, sHeader.substr(0, sHeader.size() - 11) + "-1.0000e-03"}}),
         kCannotReadDataFileMessage, ""},
        {"function number above its count",
         Variant("steady_two_quads.qnd", {{" KFUNCTION      1\r\n     1", " KFUNCTION      1\r\n     2"}}),
         kCannotReadDataFileMessage, ""},
        {"material count beyond a byte",
         Variant("steady_two_quads.qnd", {{" MATERIAL       2", " MATERIAL     300"}}),
         kCannotReadDataFileMessage, " MATERIAL     300"},
        {"negative time-step count",
         Variant("steady_two_quads.qnd", {{" TIME           0", " TIME          -2"}}),
         kCannotReadDataFileMessage, ""},
        {"point line cut short",
         Variant("steady_two_quads.qnd", {{"  -1.0000e+01  +1.0000e-06", "  -1.0000e+01"}}),
         kCannotReadDataFileMessage, "  -1.0000e+01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages of the case before must go, or a load that showed nothing could pass on an old
        // one.
        sink->Clear();
        EXPECT_EQ(Load(c.path), 0);
        // Only the last message is checked, so others may come before it. The list must not be
        // empty, because back() on an empty vector is undefined.
        std::vector<std::string> shown = Shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(IsMessage(shown.back(), c.message)) << shown.back();
        // An empty line in the table means that the quoted line is not checked, not that it should
        // be empty.
        if (c.message == kCannotReadDataFileMessage && !c.line.empty()) {
            EXPECT_TRUE(IsLineMessage(shown.back(), c.line)) << shown.back();
        }
        // A refusal can come after some sections have been read, and what they filled must be gone
        // too.
        ExpectEmptyStore();
    }
}

TEST_F(SettingsReaderTest, FilesThatEndTooEarlyAreRefused) {
    struct Case {
        const char* text;
        const char* line;  // shown with "Cannot read Data file"
    };
    const Case cases[] = {
        // Only a section the file frame does not count.
        {" FILEINFO\r\n PELLORA 5.20\r\n SOLVEINFO\r\n     0\r\n   \r\n   \r\n   -1\r\n GFUNCTION      0\r\n",
         " GFUNCTION      0"},
        // A title section of two lines; the text shown for a missing line is empty.
        {" FILEINFO\r\n PELLORA 5.20\r\n TITLE\r\n Only a title\r\n Comments\r\n", ""},
        {" FILEINFO\r\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sink->Clear();
        // The same file name is written anew for each case, so each text has to be loaded before
        // the next one replaces it.
        folder.Write("short.qnd", c.text);
        EXPECT_EQ(Load(folder.File("short.qnd")), 0);
        // Exactly one message is allowed here, so a reader that reported the same early end twice
        // would fail.
        ASSERT_EQ(Shown().size(), 1u);
        // Unlike in the test above, an empty line is compared here: it is the text shown when the
        // file has no line left to give.
        EXPECT_TRUE(IsLineMessage(Shown()[0], c.line)) << Shown()[0];
    }
}
