// The result files of a saved transient step beside the head file: velocities, flux sections, cover-layer
// fluxes, the water balance, and the initial-head file with its companions.

#include "framework/FileExists.h"
#include "solver/BalanceFiles.h"
#include "solver/ClimateNodeFields.h"
#include "solver/FluxSections.h"
#include "solver/InitialHeadFile.h"
#include "solver/ResultFiles.h"
#include "solver/RunState.h"
#include "solver/RunTestSupport.h"
#include "solver/VelocityFile.h"

using namespace pellora::test;

// Checks the text of the result files that the writers make for one step. The fixture loads a
// small model, gives it three time steps and stands it at the last, so the files of a saved step
// end in 03. A test then fills the store's tables by hand, calls one writer, which returns 1 on
// success, and compares the lines it reads back from the test's folder. The initial-head tests
// change the run's start instead, and look at which files exist afterwards as well as at their
// text.
class StepResultFilesTest : public SolverRunTest {
protected:
    void SetUp() override {
        SolverRunTest::SetUp();
        ASSERT_EQ(LoadCopy("steady_two_quads.qnd"), 1);
        AllocateNodalTables();
        SolverModelStore& s = Store();
        ASSERT_TRUE(AllocateSolverTable(s.timeSteps, 3));
        // The steps end at 0.5, 1.0 and 1.5. Steps count from 1, so step 3 is entry 2 of the table
        // and its elapsed time is 1.5.
        for (std::size_t i = 0; i < 3; ++i) s.timeSteps[i] = SolverTimeStep{0.5, 0.5 * (i + 1), 1};
        s.currentStep = 3;
    }
    // The crossings are raw arrays made with new[], so the flux results are released while their
    // table is still there.
    void TearDown() override {
        ReleaseFluxResults(Store().fluxResults);
        SolverRunTest::TearDown();
    }
};

TEST_F(StepResultFilesTest, VelocityFileTotalsLiquidAndVapourPerPoint) {
    SolverModelStore& s = Store();
    ASSERT_TRUE(AllocateSolverTable(s.velocities, 2));
    // Entries 0 and 1 are the liquid velocity and 4 and 5 the vapour; 2 and 3 go unchanged to the
    // last two columns. The totals are summed on writing: X is 1.5e-6 + 1e-9 = 1.501e-6, Y is
    // -2.0e-5 - 3e-9 = -2.0003e-5.
    s.velocities[0] = GaussVelocity{1, 1, {1.5e-6, -2.0e-5, 0.25, -1.0, 1e-9, -3e-9, 0, 0, 0, 0}};
    s.velocities[1] = GaussVelocity{2, 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    ASSERT_EQ(WriteVelocityFile(), 1);
    std::vector<std::string> lines = Lines("model.qv03");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[4], "3   +1.500000E+00  = Step Number, Elapsed time");
    EXPECT_EQ(lines[6].size(), 129u);
    EXPECT_EQ(lines[6].substr(0, 24), "Elem# Pnt#    TotVel X  ");
    // The rule is as wide as a row, 10 characters of element and point and eight fields of 15; the
    // title line is one shorter.
    EXPECT_EQ(lines[7], std::string(130, '='));
    EXPECT_EQ(lines[8],
              "    1    1  +1.501000E-06  -2.000300E-05  +1.500000E-06  -2.000000E-05  +1.000000E-09  -3.000000E-09  +2.500000E-01  -1.000000E+00");
    EXPECT_EQ(lines[9],
              "    2    4  +0.000000E+00  +0.000000E+00  +0.000000E+00  +0.000000E+00  +0.000000E+00  +0.000000E+00  +0.000000E+00  +0.000000E+00");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(StepResultFilesTest, FluxFileShowsTheSizeOfANegativeTotalAndSignedCrossings) {
    SolverModelStore& s = Store();
    ReleaseFluxResults(s.fluxResults);  // the fixture's own sections
    ASSERT_TRUE(AllocateSolverTable(s.fluxResults, 2));
    FluxSectionResult& first = s.fluxResults[0];
    first.crossingCount = 2;
    first.crossings = new FluxSectionCrossing[2]();
    first.crossings[0].element = 1;
    first.crossings[0].flow = -2.0e-6;
    first.crossings[0].storage = 5.0e-7;
    first.crossings[1].element = 2;
    first.crossings[1].flow = -1.0e-6;
    // The total is flow plus storage, -3.0e-6 + 5.0e-7 = -2.5e-6. As it is negative, the summary
    // row turns the signs of all its figures: 2.5e-6, 3.0e-6, -5.0e-7 and a volume of +1.25.
    first.flow = -3.0e-6;
    first.storage = 5.0e-7;
    first.cumulativeVolume = -1.25;
    // This section has an array but leaves crossingCount alone, so it gets a summary row of zeros
    // and no row in the element table.
    s.fluxResults[1].crossings = new FluxSectionCrossing[1]();
    ASSERT_EQ(WriteFluxFile(), 1);
    std::vector<std::string> lines = Lines("model.qf03");
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[5], "  ");
    EXPECT_EQ(lines[6], "Flux Summary Data:   Total       Seepage       Storage       Gravity    CumulativeVolume");
    EXPECT_EQ(lines[7], std::string(88, '='));
    EXPECT_EQ(lines[9], "Section     1 :    2.5000E-06    3.0000E-06   -5.0000E-07    0.0000E+00   +1.2500E+00");
    EXPECT_EQ(lines[11], "Section     2 :    0.0000E+00    0.0000E+00    0.0000E+00    0.0000E+00   +0.0000E+00");
    EXPECT_EQ(lines[13], "Section  Element     Total       Seepage       Storage       Gravity");
    EXPECT_EQ(lines[14], std::string(71, '='));
    // Crossing rows keep their signs: -2.0e-6 + 5.0e-7 is shown as -1.5e-6.
    EXPECT_EQ(lines[15], "   1        1     -1.5000E-06   -2.0000E-06   +5.0000E-07   +0.0000E+00 ");
    EXPECT_EQ(lines[16], "   1        2     -1.0000E-06   -1.0000E-06   +0.0000E+00   +0.0000E+00 ");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(StepResultFilesTest, CoverFluxFileSumsLayersAndListsCoverAndClimateNodes) {
    SolverModelStore& s = Store();
    // Codes from the loaded model would add rows, so all six nodes start unmarked; nodes 3 and 4
    // stay so and are not listed.
    for (std::size_t i = 0; i < 6; ++i) s.nodes[i].coverLayerCode = s.nodes[i].thermalType = 0;
    s.coverLayerCount = 1;
    s.nodes[0].coverLayerCode = 1;
    s.nodes[1].coverLayerCode = 1;
    s.nodes[4].coverLayerCode = kGroundSurfaceCoverCode;
    s.nodes[4].thermalType = kClimateNodeThermalType;  // listed once
    s.nodes[5].thermalType = kClimateNodeThermalType;
    // Entry v of node i + 1 is (i + 1)(v + 1) / 1000, so a figure in the file tells where it came
    // from: node 1's row ends with entry 7, 0.008, and passes over entry 6.
    for (std::size_t i = 0; i < 6; ++i)
        for (int v = 0; v < 8; ++v) s.coverFlux[i].values[v] = (i + 1) * (v + 1) * 1e-3;
    // The layer row sums its totals afresh, 0.003 + 0.006 = 0.009 and 0.012 + 0.015 = 0.027; the
    // stored entries 2 and 5 would give 99.006 and 0.018.
    s.coverFlux[0].values[2] = 99.0;  // the node rows keep the stored total
    ASSERT_EQ(WriteCoverFluxFile(), 1);
    std::vector<std::string> lines = Lines("model.qcf03");
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[5], "   ");
    EXPECT_EQ(lines[6], "CUMULATIVE COVER LAYER VOLUMETRIC FLUXES");
    EXPECT_EQ(lines[7].size(), 124u);
    EXPECT_EQ(lines[8], std::string(125, '='));
    // Nodes 1 and 2: liquid 0.003, vapour 0.006, cumulative 0.012 and 0.015, gas 0.024.
    EXPECT_EQ(lines[9],
              "Layer     1 base:  +3.000000E-03  +6.000000E-03  +9.000000E-03  +1.200000E-02  +1.500000E-02"
              "  +2.700000E-02  +2.400000E-02 ");
    // Node 5 alone makes up this row, again with fresh totals: 0.020 + 0.025 = 0.045, where its
    // stored entry 5 is 0.030.
    EXPECT_EQ(lines[10],
              "Ground Surface 0:  +5.000000E-03  +1.000000E-02  +1.500000E-02  +2.000000E-02  +2.500000E-02"
              "  +4.500000E-02  +4.000000E-02");
    EXPECT_EQ(lines[12].size(), 112u);
    EXPECT_EQ(lines[13], std::string(112, '='));
    EXPECT_EQ(lines[14],
              "    1  +1.000000E-03  +2.000000E-03  +9.900000E+01  +4.000000E-03  +5.000000E-03  +6.000000E-03"
              "  +8.000000E-03 ");
    EXPECT_EQ(lines[15].substr(0, 5), "    2");
    EXPECT_EQ(lines[16].substr(0, 5), "    5");
    EXPECT_EQ(lines[17].substr(0, 5), "    6");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(StepResultFilesTest, WaterBalanceFileListsEveryClimateNodeAndClosesTheInterval) {
    SolverModelStore& s = Store();
    ASSERT_TRUE(AllocateSolverTable(s.climateNodes, 2));
    s.climateNodes[0].node = 5;
    s.climateNodes[1].node = 6;
    s.nodes[4].thermalType = kClimateNodeThermalType;
    s.nodes[5].thermalType = 8;  // switched for the step: still written, rows are matched by node number
    // Node 5 starts with 100 already cumulated, so that adding an interval can be told from
    // overwriting.
    for (int q = 0; q < kClimateIntervalCount; ++q) {
        s.climateNodes[0].surface[q] = q + 1.0;
        s.climateNodes[1].surface[q] = 10.0 * (q + 1);
        s.climateNodes[0].surface[kClimateCumulativeBase + q] = 100.0;
    }
    // Snow depth is stored in metres and shown in millimetres, 0.25 as 250; surface water is shown
    // as stored.
    s.climateNodes[0].surface[kSnowDepth] = 0.25;
    s.climateNodes[0].surface[kSurfaceWater] = 0.5;
    for (int t = 0; t < 7; ++t) s.waterBalance.values[t] = t - 3.0;
    ASSERT_EQ(WriteWaterBalanceFile(), 1);
    std::vector<std::string> lines = Lines("model.QEF03");
    ASSERT_EQ(lines.size(), 22u);
    // The elapsed time has five decimals here, against six in the velocity file.
    EXPECT_EQ(lines[4], "3   +1.50000E+00  = Step Number, Elapsed time");
    EXPECT_EQ(lines[5], "    ");
    EXPECT_EQ(lines[6], "WATER BALANCE DATA: CUMULATIVE VOLUMES FOR ENTIRE MESH");
    EXPECT_EQ(lines[7].size(), 101u);
    EXPECT_EQ(lines[9],
              " -3.000000E+00  -2.000000E+00  -1.000000E+00  +0.000000E+00  +1.000000E+00  +2.000000E+00  +3.000000E+00");
    EXPECT_EQ(lines[11], "INTERVAL DATA FLUXES (mm or inches): COVER NODES");
    EXPECT_EQ(lines[12].size(), 153u);
    EXPECT_EQ(lines[13], std::string(155, '='));
    EXPECT_EQ(lines[14],
              "    5  +1.000000E+00  +2.000000E+00  +3.000000E+00  +4.000000E+00  +5.000000E+00  +6.000000E+00"
              "  +7.000000E+00  +2.500000E+02  +0.000000E+00  +5.000000E-01");
    EXPECT_EQ(lines[15].substr(0, 20), "    6  +1.000000E+01");
    EXPECT_EQ(lines[17], "CUMULATIVE DATA FLUXES (mm or inches): COVER NODES");
    // Node 5 shows the 100 it carried in plus 1 of this interval; node 6 had nothing cumulated and
    // shows its 10.
    EXPECT_EQ(lines[20].substr(0, 20), "    5  +1.010000E+02");
    EXPECT_EQ(lines[21].substr(0, 20), "    6  +1.000000E+01");
    // Writing changes the store: the interval values are added to the cumulative ones and then
    // cleared, so that a second write does not count the interval twice. Entry 13 held 10 * 14 =
    // 140.
    for (int q = 0; q < kClimateIntervalCount; ++q) EXPECT_EQ(s.climateNodes[1].surface[q], 0.0);
    EXPECT_EQ(s.climateNodes[1].surface[kClimateCumulativeBase + 13], 140.0);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(StepResultFilesTest, ImperialClimateRowsShowInches) {
    SolverModelStore& s = Store();
    s.units.lengthUnit = kFeetLengthUnit;
    ASSERT_TRUE(AllocateSolverTable(s.climateNodes, 1));
    s.climateNodes[0].node = 1;
    // Each quantity has its own conversion: precipitation goes from millimetres, 25.4 / 25.4 = 1,
    // snow depth from metres, 0.0254 / 0.0254 = 1, and surface water stays 2. Net radiation is no
    // length, and its 1.0 becomes 88.055.
    s.climateNodes[0].surface[kIntervalNetRadiation] = 1.0;
    s.climateNodes[0].surface[kIntervalPrecipitation] = 25.4;
    s.climateNodes[0].surface[kSnowDepth] = 0.0254;
    s.climateNodes[0].surface[kSurfaceWater] = 2.0;
    ASSERT_EQ(WriteWaterBalanceFile(), 1);
    std::vector<std::string> lines = Lines("model.QEF03");
    EXPECT_EQ(lines[14],
              "    1  +8.805500E+01  +1.000000E+00  +0.000000E+00  +0.000000E+00  +0.000000E+00  +0.000000E+00"
              "  +0.000000E+00  +1.000000E+00  +0.000000E+00  +2.000000E+00");
}

TEST_F(StepResultFilesTest, InitialHeadFileReplacesStaleCompanionsAndCopiesTheInitialRunsOwn) {
    SolverModelStore& s = Store();
    s.currentStep = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        s.waterStates[i].head = 10.0 + i;
        s.heatStates[i].temperature = -1.5;
    }
    folder.Write("model.qmin", "stale\r\n");
    folder.Write("model.qfin", "stale\r\n");
    folder.Write("early.qm04", "earlier run\r\n");
    // The companions are found through the head file's name: early.qh04 leads to early.qm04, which
    // is copied to model.qmin. No early.qh04 is made here, as the heads written come from the
    // store.
    s.solveInfo.initialHeadFile = folder.File("early.qh04");
    SolverRun().initialFiles = InitialConditionFileSet::Head;
    ASSERT_EQ(WriteInitialHeadFile(), 1);
    // The setting lives in the run state and not in the model store, so it is put back once the
    // call is done.
    SolverRun().initialFiles = InitialConditionFileSet::None;
    std::vector<std::string> lines = Lines("model.qhin");
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[6], "Node#    Head           Flux(Q)        Sum_Volume");
    EXPECT_EQ(lines[7], std::string(50, '='));
    // The fourth number, which has no title above it, is the node's temperature.
    EXPECT_EQ(lines[8], "    1  +1.000000E+01  +0.000000E+00  +0.000000E+00  -1.500000E+00");
    EXPECT_EQ(folder.Read("model.qmin"), "earlier run\r\n");
    // There is no early.qf04 to copy, so the stale file is removed rather than left beside the new
    // heads.
    EXPECT_FALSE(FileExists(folder.File("model.qfin")));
    EXPECT_FALSE(FileExists(folder.File("model.qvin")));
}

TEST_F(StepResultFilesTest, OwnHeadFilesAreRecognisedByThePathWithoutItsExtension) {
    const struct {
        const char* data;
        const char* head;
        bool own;
    } cases[] = {
        {"/w/dam.qnd", "/w/dam.qh05", true},
        {"/w/DAM.qnd", "/w/dam.QH05", true},
        {"/w/v1.2/dam.qnd", "/w/v1.2/dam.qh05", true},
        {"/w/v1.2/dam.qnd", "/w/v1.2/other.qh05", false},  // equal up to the first '.', yet another file
        {"/w/dam.qnd", "/w/dam2.qh05", false},
        {"/w/dam.qnd", "\\w\\dam.qh05", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsOwnHeadFile(c.data, c.head), c.own) << c.data << " " << c.head;
}

TEST_F(StepResultFilesTest, RestartFromItsOwnHeadFileWritesNoInitialFile) {
    SolverModelStore& s = Store();
    // Starting at step 6 from model.qh05 carries on from this model's own step 5. The call still
    // returns 1, though it makes no file.
    s.solveInfo.startStep = 6;
    s.solveInfo.initialHeadFile = folder.File("model.qh05");
    ASSERT_EQ(WriteInitialHeadFile(), 1);
    EXPECT_FALSE(FileExists(folder.File("model.qhin")));
}
