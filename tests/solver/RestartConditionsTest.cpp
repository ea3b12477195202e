// A run that starts at a later step: the cumulative tables of the step before, the default names of a
// start step, the check of a chosen initial-condition file, and the comparison of two meshes.

#include "solver/ClimateNodeFields.h"
#include "solver/ConvergenceLog.h"
#include "solver/HeadFile.h"
#include "solver/InitialConditionNames.h"
#include "solver/InitialConditions.h"
#include "solver/RestartTables.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/SolverMessages.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

namespace {

// Builds the result files of a step 2 as literal text, starts the solver's store at step 3 from
// them, and looks at the tables that were filled or the one message that refused the start. The
// later tests go through the steps around such a start: its log, its default file names, the check
// of a chosen name and the comparison of two data files. These texts imitate the run's own files,
// so spacing and CR LF endings matter. This heading of four lines opens the hand-made result
// files.
constexpr char kHeader[] =
    "Cover with climate\r\nOxygen through a two-layer cover\r\n DATESTAMP 26/12/12                \r\n"
    " TIMESTAMP 05:24:52                \r\n";

// The length must not be negative: the cast would turn it into a huge count and the string
// constructor would throw.
std::string Rule(int length) {
    return std::string(static_cast<std::size_t>(length), '=') + "\r\n";
}

// The flux file of step 2: one section whose cumulative volume is 2.5e-3.
std::string FluxFile() {
    // Later tests cut or change this text by searching for exact pieces of it, such as "Section
    // 1" and "+2.5000E-03". A change of spacing or digits here has to be made in those searches
    // too.
    return std::string(kHeader) + "2   +1.728000E+05  = Step Number, Elapsed time\r\n  \r\n" +
           "Flux Summary Data:   Total       Seepage       Storage       Gravity    CumulativeVolume\r\n" + Rule(88) +
           "  \r\n" + "Section     1 :    1.0000E-06    1.0000E-06    0.0000E+00    0.0000E+00   +2.5000E-03\r\n" +
           "  \r\n" + "Section  Element     Total       Seepage       Storage       Gravity\r\n" + Rule(71) +
           "   1        1     +1.0000E-06   +1.0000E-06   +0.0000E+00   +0.0000E+00 \r\n";
}

// The water-balance file of step 2: the interval block holds values that must not be read; the
// cumulative block lists node 6 before node 4 and leaves out node 5 (not a climate node at that step).
std::string WaterBalanceFile(const char* node6, const char* node4) {
    // Both blocks carry the same column titles, so the reader can tell them apart by the block
    // heading alone.
    const std::string titles =
        "Node#     Net_Rad.       Precip         Runoff         Infil         PotEvap        ActEvap        "
        "ActTrans       SnowDepth      SnowWatEq.     SurfWater\r\n";
    // The nines of the interval row belong to node 4, whose cumulative row starts with 11: a
    // reader that took the wrong block would show 9 there. The two node rows are parameters so
    // that a test can replace one and keep the rest valid.
    return std::string(kHeader) + "2   +1.72800E+05  = Step Number, Elapsed time\r\n    \r\n" +
           "WATER BALANCE DATA: CUMULATIVE VOLUMES FOR ENTIRE MESH\r\n" +
           "    Precip    -    Runoff    -   BCFluxes   -  SurfEvap   -  PlantTrans   -   Storage    =   Balance \r\n" +
           Rule(101) + "+1.000000E-03 +2.000000E-04 -3.000000E-05 +4.000000E-04 +5.000000E-05 +6.000000E-04 -7.000000E-06\r\n" +
           "    \r\nINTERVAL DATA FLUXES (mm or inches): COVER NODES\r\n" + titles + Rule(155) +
           "    4 +9 +9 +9 +9 +9 +9 +9 +9 +9 +9\r\n" + "    \r\nCUMULATIVE DATA FLUXES (mm or inches): COVER NODES\r\n" +
           titles + Rule(155) + node6 + "\r\n" + node4 + "\r\n";
}

// The cover-flux file of step 2: the cumulative columns of nodes 4 and 6.
std::string CoverFluxFile(const char* extraRow = "") {
    // A node row holds the step's own three fluxes, here nines that must not reach the table, and
    // then four cumulative values. The extra row lands at the end of the node table, after node 6.
    return std::string(kHeader) + "2   +1.728000E+05  = Step Number, Elapsed time\r\n   \r\n" +
           "CUMULATIVE COVER LAYER VOLUMETRIC FLUXES\r\n" +
           "Layer#             LFlux(Vol)     VFlux(Vol)     TotFlux(Vol)   SumLFlux(Vol)  SumVFlux(Vol) "
           "SumTotFlux(Vol) SumOxFlux(mass)\r\n" +
           Rule(125) + "Layer     1 base: +1 +2 +3 +4 +5 +6 +7 \r\n" + "Ground Surface 0: +1 +2 +3 +4 +5 +6 +7\r\n" +
           "   \r\nNode#  LFlux(Vol)     VFlux(Vol)     TotFlux(Vol)   SumLFlux(Vol)  SumVFlux(Vol) SumTotFlux(Vol) "
           "SumOxFlux(mass)\r\n" +
           Rule(112) + "    4 +9.0E+00 +9.0E+00 +9.0E+00 +4.1E-03 +4.2E-04 +4.52E-03 +4.4E+01 \r\n" +
           "    6 +9.0E+00 +9.0E+00 +9.0E+00 +6.1E-03 +6.2E-04 +6.72E-03 +6.4E+01 \r\n" + extraRow;
}

// After the node number come seven cumulative fluxes, then snow depth 120, snow water 30 and
// surface water 0.25. The values differ from column to column, so a shifted column is noticed.
constexpr char kNode6[] = "    6 +1.0E+01 +2.0E+01 +3.0E+00 +1.7E+01 +5.0E+00 +4.0E+00 +1.0E+00 +1.2E+02 +3.0E+01 +2.5E-01";
constexpr char kNode4[] = "    4 +1.1E+01 +2.1E+01 +3.1E+00 +1.71E+01 +5.1E+00 +4.1E+00 +1.1E+00 +0.0E+00 +0.0E+00 +0.0E+00";

}  // namespace

// Starts each test with a loaded climate model and allocated tables. WriteStepTwo then supplies a
// complete, valid step 2, which a test can spoil in one place before it reads the initial
// conditions.
class RestartConditionsTest : public SolverRunTest {
protected:
    // The base set-up comes first, then the model, then its tables: the helpers below index the
    // water states and climate nodes by the loaded counts.
    void SetUp() override {
        SolverRunTest::SetUp();
        ASSERT_EQ(LoadCopy("transient_climate.qnd"), 1);
        AllocateNodalTables();
    }

    // The head file of step 2 and its three companions (the water balance in upper case, as the run
    // writes it), and a start at step 3 from them.
    void WriteStepTwo(const std::string& balance = WaterBalanceFile(kNode6, kNode4)) {
        SolverModelStore& s = Store();
        // A uniform head gives every node a defined value to be written; the tests look at the
        // companions, not at the heads.
        for (std::size_t i = 0; i < s.nodes.Count(); ++i) s.waterStates[i].head = 10.0;
        // The head file is written for the store's current step, so 2 here yields the model.qh02
        // named below.
        s.currentStep = 2;
        // A failed ASSERT leaves this helper only; the calling test would still go on to its next
        // statement.
        ASSERT_EQ(WriteHeadFile(), 1);
        folder.Write("model.qf02", FluxFile());
        folder.Write("model.QEF02", balance);
        folder.Write("model.qcf02", CoverFluxFile());
        s.solveInfo.startStep = 3;
        // The companions are not named anywhere in the store: their names follow from this one by
        // a change of extension, so they must lie beside it with the same step digits.
        s.solveInfo.initialHeadFile = folder.File("model.qh02");
    }

    // Searches by node number, because the climate table holds just the climate nodes and its
    // index says nothing about the number.
    static const ClimateNode& Climate(int node) {
        const SolverModelStore& s = SolverStore();
        for (std::size_t i = 0; i < s.climateNodes.Count(); ++i)
            if (s.climateNodes[i].node == node) return s.climateNodes[i];
        // Static, so that the returned reference outlives the call. ADD_FAILURE does not stop the
        // test: the caller reads this empty node and the test is still marked as failed.
        static ClimateNode none{};
        ADD_FAILURE() << "no climate node " << node;
        return none;
    }
};

TEST_F(RestartConditionsTest, CompanionNamesKeepTheStepDigits) {
    // The cases fit one rule: the two letters after the last dot give way to the new ones and what
    // follows stays, so qhin becomes qfin and QH123 becomes qef123.
    const struct {
        const char* path;
        const char* letters;
        const char* companion;
    } cases[] = {{"/a/m.qh02", "qf", "/a/m.qf02"},     {"/a/m.qh02", "qcf", "/a/m.qcf02"},
                 {"/a/m.QH123", "qef", "/a/m.qef123"}, {"/a/m.qhin", "qf", "/a/m.qfin"},
                 {"/a.b/m.qh", "qf", "/a.b/m.qf"}};
    for (const auto& c : cases) {
        std::string companion;
        ASSERT_TRUE(ChangeResultExtension(c.path, c.letters, companion)) << c.path;
        EXPECT_EQ(companion, c.companion);
    }
    std::string companion;
    // The dot belongs to the folder, not to the file name, so there is no extension to change.
    EXPECT_FALSE(ChangeResultExtension("/a.b/m", "qf", companion));
}

TEST_F(RestartConditionsTest, RestartContinuesTheCumulativeTablesOfTheStepBefore) {
    WriteStepTwo();
    ASSERT_EQ(ReadInitialConditions(InitialConditionFileSet::Head), 1);
    EXPECT_TRUE(Shown().empty());
    SolverModelStore& s = Store();
    // Compared exactly: the value must go from text to table without arithmetic, and the same
    // decimal gives the same double in the file and in this literal.
    EXPECT_EQ(s.fluxResults[0].cumulativeVolume, 2.5e-3);
    const double totals[7] = {1e-3, 2e-4, -3e-5, 4e-4, 5e-5, 6e-4, -7e-6};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(s.waterBalance.values[k], totals[k]);

    // Climate rows go to their nodes by number, whatever their order; node 5 had no row.
    const double node6[7] = {10.0, 20.0, 3.0, 17.0, 5.0, 4.0, 1.0};
    const double node4[7] = {11.0, 21.0, 3.1, 17.1, 5.1, 4.1, 1.1};
    // The seven fluxes fill consecutive slots from kClimateCumulativeBase. The slots from 0 belong
    // to the interval and must stay at zero.
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(Climate(6).surface[kClimateCumulativeBase + k], node6[k]);
        EXPECT_EQ(Climate(4).surface[kClimateCumulativeBase + k], node4[k]);
        EXPECT_EQ(Climate(5).surface[kClimateCumulativeBase + k], 0.0);
        EXPECT_EQ(Climate(6).surface[k], 0.0);  // the interval block is not read
    }
    // The file's 120 is scaled by a thousand, which may differ from 0.12 in the last bits; hence
    // the comparison within a few units of the last place. Surface water is taken over unscaled
    // and compared exactly.
    EXPECT_DOUBLE_EQ(Climate(6).surface[kSnowDepth], 0.12);  // millimetres to metres
    EXPECT_DOUBLE_EQ(Climate(6).surface[kSnowWaterEquivalent], 0.03);
    EXPECT_EQ(Climate(6).surface[kSurfaceWater], 0.25);

    // Cover fluxes: the cumulative liquid, vapour, total and gas columns of the listed nodes.
    const double cover4[4] = {4.1e-3, 4.2e-4, 4.52e-3, 44.0};
    const double cover6[4] = {6.1e-3, 6.2e-4, 6.72e-3, 64.0};
    // The last four columns of a row do not land side by side: slot 6 is passed over and the gas
    // mass goes to slot 7.
    const int slots[4] = {3, 4, 5, 7};
    for (int k = 0; k < 4; ++k) {
        // This table is indexed by node number less one, unlike the climate table: node 4 is at 3,
        // node 6 at 5, and node 5, which has no row, at 4.
        EXPECT_EQ(s.coverFlux[3].values[slots[k]], cover4[k]);
        EXPECT_EQ(s.coverFlux[5].values[slots[k]], cover6[k]);
        EXPECT_EQ(s.coverFlux[4].values[slots[k]], 0.0);
    }
    // The row gave 9 in this column, so a zero shows that the step's own flux was not taken up.
    EXPECT_EQ(s.coverFlux[3].values[0], 0.0);  // the step's fluxes start at zero
}

TEST_F(RestartConditionsTest, ImperialClimateValuesAreTheExactInversesOfTheWritersFactors) {
    // Any thermal-conductivity unit other than J or k gives feet and hours.
    ASSERT_EQ(Load(Variant("transient_climate.qnd", {{"J/s/m/C", "Btu/hr/ft/F"}})), 1);
    // This model comes from Load, not from the set-up's LoadCopy, so the result base is set here
    // to match the names WriteStepTwo uses; the tables are then allocated for the newly loaded
    // model.
    Store().resultBase = folder.File("model");
    AllocateNodalTables();
    // Makes sure that the changed unit took effect; otherwise the figures below would be read as
    // metric and fail for a misleading reason.
    ASSERT_EQ(Store().units.lengthUnit, kFeetLengthUnit);
    // 1 of net radiation is written as 88.055, 1 mm as 1/25.4 in, 1 m of snow as 1000/25.4 in.
    WriteStepTwo(WaterBalanceFile(
        "    6 +8.805500E+01 +3.937008E-02 +0.0E+00 +0.0E+00 +0.0E+00 +0.0E+00 +0.0E+00 +3.937007874015748E+01 "
        "+3.937007874015748E+01 +2.0E+00",
        "    4 +0 +0 +0 +0 +0 +0 +0 +0 +0 +0"));
    ASSERT_EQ(ReadInitialConditions(InitialConditionFileSet::Head), 1);
    const ClimateNode& node = Climate(6);
    EXPECT_NEAR(node.surface[kClimateCumulativeBase], 1.0, 1e-12);
    // 0.03937008 times 25.4 is 1.000000032, which misses 1 by more than the 1e-12 allowed for the
    // values given with more digits.
    EXPECT_NEAR(node.surface[kClimateCumulativeBase + 1], 1.0, 1e-6);  // the file's seven digits
    EXPECT_NEAR(node.surface[kSnowDepth], 1.0, 1e-12);
    EXPECT_NEAR(node.surface[kSnowWaterEquivalent], 1.0, 1e-12);
    // Surface water has no conversion in this case either: 2 in the file stays exactly 2.
    EXPECT_EQ(node.surface[kSurfaceWater], 2.0);
}

TEST_F(RestartConditionsTest, CompanionsOfAnotherMeshOrMissingOnesEndTheStart) {
    // Two kinds of refusal are told apart. A row for a node the model cannot place means another
    // mesh: node 2 exists but has no climate, node 99 lies beyond the six nodes. A text that ends
    // before its section row cannot be read at all.
    const struct {
        const char* what;
        const char* file;
        std::string text;  // empty: the file is removed
        int message;
    } cases[] = {
        {"missing flux file", "model.qf02", "", kFileDoesNotExistMessage},
        {"missing cover-flux file", "model.qcf02", "", kFileDoesNotExistMessage},
        {"climate row of a node that is no climate node", "model.QEF02", WaterBalanceFile(kNode6, "    2 +0 +0 +0 +0 +0 +0 +0 +0 +0 +0"),
         kMeshDiffersMessage},
        {"cover-flux row of a node beyond the mesh", "model.qcf02",
         CoverFluxFile("   99 +0 +0 +0 +1 +1 +1 +1 \r\n"), kMeshDiffersMessage},
        {"flux file without its section", "model.qf02", FluxFile().substr(0, FluxFile().find("Section     1")),
         kCannotReadDataFileMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes the full valid set again, so that the damage of the case before is undone and
        // just one file is wrong.
        WriteStepTwo();
        if (c.text.empty())
            std::remove(folder.File(c.file).c_str());
        else
            folder.Write(c.file, c.text);
        EXPECT_EQ(ReadInitialConditions(InitialConditionFileSet::Head), 0);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_TRUE(IsMessage(Shown()[0], c.message)) << Shown()[0];
        // Messages pile up in the sink; without this the next case would not find exactly one.
        sink->Clear();
    }
}

// A cumulative value that is no number would carry through every later step: the companion is refused
// with its line.
TEST_F(RestartConditionsTest, CompanionValuesThatAreNoNumbersEndTheStart) {
    const std::string flux = FluxFile(), balance = WaterBalanceFile(kNode6, kNode4), cover = CoverFluxFile();
    // The text is taken by value, so the valid original stays intact for the other cases. The
    // piece to replace must occur in it: otherwise find returns npos and replace throws.
    const auto changed = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Covers nan, both infinities and 1e999, which is beyond the range of a double. The crossing
    // case puts one inf in place of three values, so the expected line is shorter as well.
    const struct {
        const char* what;
        const char* file;
        std::string text;
        const char* line;
    } cases[] = {
        {"section volume", "model.qf02", changed(flux, "+2.5000E-03", "nan"),
         "Section     1 :    1.0000E-06    1.0000E-06    0.0000E+00    0.0000E+00   nan"},
        {"crossing total", "model.qf02",
         changed(flux, "     +1.0000E-06   +1.0000E-06   +0.0000E+00", "     inf"),
         "   1        1     inf   +0.0000E+00 "},
        {"balance total", "model.QEF02",
         changed(balance, "+1.000000E-03 +2.000000E-04", "+1.000000E-03 -inf"),
         "+1.000000E-03 -inf -3.000000E-05 +4.000000E-04 +5.000000E-05 +6.000000E-04 -7.000000E-06"},
        {"climate node row", "model.QEF02", WaterBalanceFile(kNode6, "    4 +1 +2 +3 +4 +5 +6 +7 nan +9 +10"),
         "    4 +1 +2 +3 +4 +5 +6 +7 nan +9 +10"},
        {"cover flux", "model.qcf02", changed(cover, "+6.1E-03", "1e999"),
         "    6 +9.0E+00 +9.0E+00 +9.0E+00 1e999 +6.2E-04 +6.72E-03 +6.4E+01 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteStepTwo();
        folder.Write(c.file, c.text);
        EXPECT_EQ(ReadInitialConditions(InitialConditionFileSet::Head), 0);
        ASSERT_EQ(Shown().size(), 1u);
        // The message ends with the offending line as it stands in the file, trailing blank
        // included but without its line ending.
        EXPECT_EQ(Shown()[0], LoadProgramString(kCannotReadDataFileMessage) + c.line);
        sink->Clear();
    }
}

// The folder holds no earlier log, so although the run starts at step 3 there is nothing to
// continue and the heading has to be written.
TEST_F(RestartConditionsTest, RestartFromAnotherProblemStartsItsOwnLogWithItsHeading) {
    SolverModelStore& s = Store();
    ASSERT_EQ(s.analysis.analysisType, 2);
    s.solveInfo.startStep = 3;
    s.currentStep = 3;
    ASSERT_TRUE(AllocateSolverTable(s.waterStatus, s.nodes.Count()));
    // Gives every node a defined status before the convergence check runs.
    for (std::size_t i = 0; i < s.nodes.Count(); ++i) s.waterStatus[i] = EquationStatus::Free;
    ResetConvergenceTest();
    ASSERT_EQ(OpenConvergenceLog(), 1);
    SolverRun().iteration = 1;
    SolverRun().review = 1;
    // Whether the step has converged does not matter here; the check must merely not fail.
    EXPECT_NE(CheckConvergence(ReviewResult::NoneSwitched), ConvergenceCode::Failed);
    // Closed before it is read back, so that the lines below come from a finished file.
    ASSERT_EQ(CloseConvergenceLog(), 1);
    const std::vector<std::string> lines = Lines("model.qncnv");
    // Guards the fixed indices below, which would otherwise reach past the end of a short log.
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], s.title);
    EXPECT_EQ(lines[6], "Convergence information.");
    EXPECT_EQ(lines[7], std::string(kConvergenceRuleLength, '='));
    EXPECT_EQ(lines[8], kConvergenceColumnTitles);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RestartConditionsTest, DefaultNamesOfAStartStepAreTheFilesOfTheStepBefore) {
    SolverModelStore& s = Store();
    s.currentDataFile = folder.File("model.qnd");
    folder.Write("model.qh04", "h");
    // A failed call still leaves its mark: the current step becomes 4 and the head file that was
    // found is entered, while the missing file's name stays empty.
    EXPECT_EQ(SetStartStep(5), 0);  // no material-property file of step 4
    EXPECT_EQ(s.currentStep, 4);
    EXPECT_EQ(s.solveInfo.initialHeadFile, folder.File("model.qh04"));
    EXPECT_TRUE(s.solveInfo.materialPropertyFile.empty());

    folder.Write("model.qm04", "m");
    // A name left over from an earlier choice, for which step 4 has no file; the next call must
    // clear it rather than keep it.
    s.solveInfo.pwpFile = "x.u01";
    EXPECT_EQ(SetStartStep(5), 1);
    EXPECT_EQ(s.solveInfo.materialPropertyFile, folder.File("model.qm04"));
    EXPECT_TRUE(s.solveInfo.pwpFile.empty());

    // The names found for step 4 must not survive: a start at step 7 looks for step 6 and empties
    // what it cannot find.
    EXPECT_EQ(SetStartStep(7), 0);  // nothing of step 6
    EXPECT_TRUE(s.solveInfo.initialHeadFile.empty());
    // Step 1 has no saved step before it, so the call succeeds without any file and sets the
    // current step to 0.
    EXPECT_EQ(SetStartStep(1), 1);
    EXPECT_EQ(s.currentStep, 0);
    EXPECT_TRUE(s.solveInfo.initialHeadFile.empty());
}

TEST_F(RestartConditionsTest, ChosenFileNamesAreCheckedByExtensionStepAndElapsedTime) {
    SolverModelStore& s = Store();
    const std::string data = folder.File("model.qnd");
    // Step 2 of the fixture ends at 172800; the head file written holds that time.
    s.currentStep = 2;
    s.resultBase = folder.File("model");
    ASSERT_EQ(WriteHeadFile(), 1);
    // Carries the right step number but a wrong elapsed time, so that the time is the one thing to
    // object to when it is chosen for step 2.
    folder.Write("model.qh01", std::string(kHeader) + "1   +9.000000E+04  = Step Number, Elapsed time\r\n");
    // Results: 1 accepts the name, -1 rejects the extension, -2 the step and -3 the elapsed time.
    // For the model's own files the step must be the one before the start step: qh02 fails at
    // start step 4, which needs step 3. A start step of -1 lifts that demand. The step is judged
    // before the time, since model.qh04 does not exist and still gives -2.
    const struct {
        std::string chosen;
        const char* tag;
        int startStep;
        int expected;
    } cases[] = {
        {folder.File("other.qhin"), "qh", 1, 1},   // another problem: its extension alone
        {folder.File("other.qh07"), "qh", 3, 1},
        {folder.File("other.qh7"), "qh", 3, -1},   // one digit
        {folder.File("other.qhx1"), "qh", 3, -1},
        {folder.File("other.qm02"), "qh", 3, -1},
        {folder.File("other.QH02"), "qh", 3, 1},
        {folder.File("other.qhIN"), "qh", 1, -1},  // "in" exactly
        {folder.File("partner.u03"), "u", -1, 1},
        {folder.File("model.qhin"), "qh", 1, 1},
        {folder.File("model.qh00"), "qh", 1, 1},
        {folder.File("model.qh04"), "qh", 1, -2},  // a later step at start step 1
        {folder.File("model.qh02"), "qh", 4, -2},
        {folder.File("MODEL.qh02"), "qh", 3, 1},
        {folder.File("model.qh01"), "qh", 2, -3},  // step 1 ends at 86400, not 90000
        {folder.File("model.qh02"), "qh", -1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckInitialConditionFileName(data, c.chosen, c.tag, c.startStep), c.expected)
            << c.chosen << " at start step " << c.startStep;
}

// Compares data files on disk by path. Most tests change one piece of the fixture's text, so the
// expected message can come from that piece alone.
class MeshComparisonTest : public SolverRunTest {
protected:
    std::string original = SolverFixture("transient_climate.qnd");

    // A difference means a result of 0 and exactly one message with this full text. The sink must
    // be empty beforehand, so a test that calls this twice clears it in between.
    void ExpectDifference(const std::string& other, const std::string& shown) {
        EXPECT_EQ(CompareDataFileMeshes(original, other), 0);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0], shown);
    }
};

TEST_F(MeshComparisonTest, SameMeshMatches) {
    // The title is not part of the mesh, so a file that differs in it still matches.
    EXPECT_EQ(CompareDataFileMeshes(original, Variant("transient_climate.qnd", {{"Cover with climate", "Another"}})), 1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(MeshComparisonTest, DifferentNodeCount) {
    // Only the count in the section heading changes; the six node rows stay, so it is the stated
    // count that is compared.
    ExpectDifference(Variant("transient_climate.qnd", {{" NODE           6", " NODE           5"}}),
                     LoadProgramString(kDifferentNodeCountMessage));
}

TEST_F(MeshComparisonTest, DifferentCoordinatesNameTheNode) {
    // Node 5 moves from 10 to 10.001 in its second coordinate, and the message ends with its
    // number.
    ExpectDifference(Variant("transient_climate.qnd", {{"     5  +1.0000e+00  +1.0000e+01", "     5  +1.0000e+00  +1.0001e+01"}}),
                     LoadProgramString(kDifferentCoordinatesMessage) + "5");
}

TEST_F(MeshComparisonTest, DifferentElementCount) {
    ExpectDifference(Variant("transient_climate.qnd", {{" ELEMENT        2", " ELEMENT        1"}}),
                     LoadProgramString(kDifferentElementCountMessage));
}

TEST_F(MeshComparisonTest, DifferentCornerNodesNameTheElement) {
    // Element 2 keeps the same four corners with the last two swapped: their order counts as part
    // of the mesh.
    ExpectDifference(Variant("transient_climate.qnd", {{"     2     6     5     2     3", "     2     6     5     3     2"}}),
                     LoadProgramString(kDifferentCornerNodesMessage) + "2");
}

// A count larger than the file can hold rows for is no reason to make room for them: the file is
// incomplete, and compared as far as it goes.
TEST_F(MeshComparisonTest, CountsBeyondTheFileAreIncompleteSections) {
    // Two thousand million still fits a 32-bit int, so the count is read as a valid number and has
    // to be judged against the size of the file.
    const std::string hugeNodes =
        Variant("transient_climate.qnd", {{" NODE           6", " NODE  2000000000"}});
    const std::string hugeElements =
        Variant("transient_climate.qnd", {{" ELEMENT        2", " ELEMENT 2000000000"}});
    ExpectDifference(hugeNodes, LoadProgramString(kDifferentNodeCountMessage));
    sink->Clear();
    ExpectDifference(hugeElements, LoadProgramString(kDifferentElementCountMessage));
    sink->Clear();
    // As the first file it is incomplete: nothing to compare with.
    for (const std::string& first : {hugeNodes, hugeElements}) {
        // An incomplete first file ends the comparison with 0 and without a message, unlike the
        // same file in second place, where its count is reported as different.
        EXPECT_EQ(CompareDataFileMeshes(first, original), 0);
        EXPECT_TRUE(Shown().empty());
    }
}

TEST_F(MeshComparisonTest, MissingFileOrSectionFails) {
    EXPECT_EQ(CompareDataFileMeshes(original, folder.File("gone.qnd")), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(IsMessage(Shown()[0], 1020));
    sink->Clear();
    // The count agrees with the original's six, so no difference in count is reported; the section
    // then ends after one row and the comparison fails silently.
    folder.Write("short.qnd", " NODE           6\r\n     1  +0.0000e+00  +0.0000e+00\r\n");
    EXPECT_EQ(CompareDataFileMeshes(original, folder.File("short.qnd")), 0);
    EXPECT_TRUE(Shown().empty());
}
