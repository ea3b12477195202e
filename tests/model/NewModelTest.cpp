/*
 * Exercises the life cycle of the one model store that Model() hands out: what NewModel fills in,
 * what it carries over from the model before, which hooks it calls and what FreeModel releases.
 * The tests spoil the store or install callbacks in ModelHooks(), run NewModel, and read the same
 * store back, so references taken before the call are used again after it. NewModel's result is
 * checked as three cases: 1 for success, 0 for lack of memory, and -1 when the page reset fails
 * although the model was built.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "curves/CFuncFredXing.h"
#include "model/ModelStore.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

class NewModelTest : public ModelFixture {};

// Calls no NewModel itself: it reads the model that the fixture has set up.
TEST_F(NewModelTest, GivesTheDefaultsOfAnEmptyModel) {
    const DefineModelStore& m = Model();
    const AnalysisSettings& a = m.analysis;
    const ConvergenceSettings& c = m.convergence;
    const TimeSettings& t = m.time;
    // Everything is widened to double so that integers, flags and floats can share one table and
    // one comparison.
    struct Field {
        const char* name;
        double actual;
        double expected;
    };
    // The f suffix matters where a decimal has no exact binary form: 9.807f widened to double
    // differs from 9.807, so the plain literal would fail the exact comparison. Values such as 1.0
    // or 2.5 are the same in both types.
    const Field fields[] = {
        {"analysisType", double(a.analysisType), 360},
        {"analysisView", double(a.analysisView), 363},
        {"thirdIdentifier", double(a.thirdIdentifier), 367},
        {"sortOrder", double(a.sortOrder), 0},
        {"waterUnitWeight (metres)", a.waterUnitWeight, 9.807f},
        {"density1", a.density1, 1.0},
        {"density2", a.density2, 1.0},
        {"phaseChangeTemperature", a.phaseChangeTemperature, 0.0},
        {"latentHeat (J/s/m/C)", a.latentHeat, 334000000.0},
        {"groundFreezing", double(a.groundFreezing), 0},
        {"gaussRegions", double(a.gaussRegions), 10},
        {"vegetation", double(a.vegetation), 0},
        {"runoff", double(a.runoff), 1},
        {"gasDiffusion", double(a.gasDiffusion), 0},
        {"startStep", double(a.startStep), 0},
        {"maxIterations", double(c.maxIterations), 50},
        {"tolerance", c.tolerance, 0.1f},
        {"maxKChange", c.maxKChange, 1.0},
        {"kChangeRate", c.kChangeRate, 1.1f},
        {"minKChange", c.minKChange, 0.0001f},
        {"solverMaxIterations", double(c.solverMaxIterations), 1000},
        {"solverTolerance", c.solverTolerance, 1e-10f},
        {"maxReviews", double(c.maxReviews), 10},
        {"iterativeSolver", double(c.iterativeSolver), 0},
        {"startTime", t.startTime, 0},
        {"initialIncrement", t.initialIncrement, 1.0},
        {"maxIncrement", t.maxIncrement, 0},
        {"expansionFactor", t.expansionFactor, 1.0},
        {"generateCount", double(t.generateCount), 1},
        {"saveStart", double(t.saveStart), 1},
        {"saveMultiple", double(t.saveMultiple), 1},
        {"adaptive", double(t.adaptive), 0},
        {"maxHeadChange", t.maxHeadChange, 2.5},
        {"adaptiveMethod", double(t.adaptiveMethod), 2},
        {"minIncrement", t.minIncrement, 0.01f},
        {"time steps", double(t.steps.Count()), 0},
        {"materials", double(m.materials.Count()), 1},
        {"material 1 number", double(m.materials[0].number), 1},
        {"material 1 kRatio", m.materials[0].kRatio, 1.0},
        {"nodes", double(m.nodes.Count()), 0},
        {"elements", double(m.elements.Count()), 0},
        {"edges", double(m.edges.Count()), 0},
        {"flux sections", double(m.fluxSections.Count()), 0},
        {"water-table lines", double(m.waterTableLines.Count()), 0},
        {"climate days", double(m.climate.days.Count()), 0},
        {"climate energy source", double(m.climate.energySource), 1},
        {"climate distribution", double(m.climate.distributionPattern), 1},
        {"climate rainfall period", double(m.climate.rainfallPeriod), 1},
        {"climate latitude", m.climate.latitude, 0},
        {"climate offset 1", m.climate.offsets[0], 0},
        {"climate offset 4", m.climate.offsets[3], 0},
        {"climate scale 1", m.climate.scales[0], 100},
        {"climate scale 3", m.climate.scales[2], 100},
        {"pole", double(m.pole.poleCount), 0},
        {"modified", double(m.modified), 0},
    };
    // EXPECT rather than ASSERT, so one run reports every wrong default; the name is needed
    // because all rows fail on this same line.
    for (const Field& f : fields) EXPECT_EQ(f.actual, f.expected) << f.name;

    // Kinds count from 1, so the loop includes kFunctionKindCount and leaves out 0.
    for (int kind = 1; kind <= kFunctionKindCount; ++kind) {
        const FunctionTable& table = m.Functions(static_cast<FunctionKind>(kind));
        EXPECT_EQ(table.Count(), 0u) << "function kind " << kind;
        EXPECT_GE(table.Capacity(), 1u) << "an empty table keeps one record";
    }
    // Count and capacity are separate: these tables hold no records, yet each has storage for
    // exactly one.
    for (std::size_t capacity : {m.nodes.Capacity(), m.elements.Capacity(), m.edges.Capacity(),
                                 m.fluxSections.Capacity(), m.waterTableLines.Capacity(),
                                 m.time.steps.Capacity(), m.climate.days.Capacity()})
        EXPECT_EQ(capacity, 1u);
    // These are C strings, so they are compared by content; EXPECT_EQ would compare addresses.
    EXPECT_STREQ(a.title, "");
    EXPECT_STREQ(a.comments, "");
    EXPECT_EQ(m.dataFileFilter, "*.qnd");
    EXPECT_EQ(m.pageFileExtension, ".qn2");
    EXPECT_TRUE(m.dataFilePath.empty());
}

// The rows vary one input at a time. The first two differ only in unit system, which changes the
// latent heat from 334000000 to 334000 and leaves 9.807 alone; feet and inches share a unit system
// and differ only in unit weight.
TEST_F(NewModelTest, UnitsChooseUnitWeightLatentHeatAndFreezingPoint) {
    struct Case {
        EngineeringUnit unit;
        int unitSystem;
        float unitWeight;
        float latentHeat;
        float phaseChange;
    };
    const Case cases[] = {
        {EngineeringUnit::Metres, kUnitsJoulesMetresSeconds, 9.807f, 334000000.0f, 0.0f},
        {EngineeringUnit::Metres, kUnitsKilojoulesMetresDays, 9.807f, 334000.0f, 0.0f},
        {EngineeringUnit::Millimetres, kUnitsJoulesMetresSeconds, 9.807e-6f, 334000000.0f, 0.0f},
        {EngineeringUnit::Feet, kUnitsBtuFeetHours, 62.4f, 8975.0f, 32.0f},
        {EngineeringUnit::Inches, kUnitsBtuFeetHours, 0.03611f, 8975.0f, 32.0f},
        {EngineeringUnit::Centimetres, kUnitsJoulesMetresSeconds, 0.0f, 334000000.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Both hooks must be in place before NewModel, which takes the units from them. They
        // capture the row by reference, so they may be called only while the cases array of this
        // test exists.
        ModelHooks().engineeringUnit = [&] { return c.unit; };
        ModelHooks().unitSystem = [&] { return c.unitSystem; };
        ASSERT_EQ(NewModel(1, 0), 1);
        const AnalysisSettings& a = Model().analysis;
        EXPECT_EQ(a.waterUnitWeight, c.unitWeight) << "unit " << int(c.unit);
        EXPECT_EQ(a.latentHeat, c.latentHeat) << "unit system " << c.unitSystem;
        EXPECT_EQ(a.phaseChangeTemperature, c.phaseChange) << "unit system " << c.unitSystem;
    }
}

TEST_F(NewModelTest, ReadsTheSolverLaunchFlagsFromTheProfile) {
    // The test keeps its own share of the store, so it can still write values after handing the
    // store over.
    auto profile = std::make_shared<pellora::MemoryProfileStore>();
    pellora::InstallProfileStore(profile);
    // Puts the shared flags back to their initial state, so values set before this test cannot
    // decide the checks below.
    LaunchFlags() = PeerLaunchFlags{};
    ASSERT_EQ(NewModel(1, 0), 1);
    EXPECT_EQ(LaunchFlags().autoStartSolve, 0) << "default when the profile has no value";
    EXPECT_EQ(LaunchFlags().autoExitSolve, 0);
    EXPECT_EQ(LaunchFlags().linkContour, 1);

    // Written only after the first NewModel, so the flags can turn to 1 only if the profile is
    // read again rather than remembered.
    profile->WriteInt("Settings", "AutoStartSolve", 1);
    profile->WriteInt("Settings", "AutoExitSolve", 1);
    ASSERT_EQ(NewModel(1, 0), 1);
    EXPECT_EQ(LaunchFlags().autoStartSolve, 1) << "re-read by every new model";
    EXPECT_EQ(LaunchFlags().autoExitSolve, 1);
}

TEST_F(NewModelTest, StampsTheDateAndTimeOfItsClock) {
    const char* oldTz = std::getenv("TZ");
    // Copied because setenv may invalidate the text getenv returned. From here on oldTz serves
    // only to tell an unset variable from an empty one.
    std::string saved = oldTz ? oldTz : "";
    // The stamp depends on the local time zone, so the zone is fixed to make the expected text the
    // same on every machine; tzset makes the change take effect.
    setenv("TZ", "UTC", 1);
    tzset();
    ModelHooks().clock = [] { return std::time_t{1709647629}; };  // 2024-03-05 14:07:09 UTC
    std::strcpy(Model().analysis.title, "left over");
    ASSERT_EQ(NewModel(1, 0), 1);
    // Two digits each for year, month and day, in that order.
    EXPECT_STREQ(Model().analysis.dateStamp, "24/03/05");
    EXPECT_STREQ(Model().analysis.timeStamp, "14:07:09");
    EXPECT_STREQ(Model().analysis.title, "");
    // A variable that was unset must be removed again, since setting it to an empty text is a
    // different state for later tests.
    if (oldTz) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
}

// Every field gets a value other than its default, so a kept field and a reset field cannot be
// confused: latitude 52.1 must return to 0, while set number 3 must stay.
TEST_F(NewModelTest, KeepsThePreviousClimateDescriptionTemperaturesAndStartDate) {
    DefineModelStore& m = Model();
    ClimateDataSet& climate = m.climate;
    std::strcpy(climate.description, "Saskatoon 1998");
    climate.setNumber = 3;
    climate.maxSnowTemperature = 1.5f;
    climate.minRainTemperature = -0.5f;
    climate.startMonth = 4;
    climate.startDay = 15;
    climate.startYear = 1998;
    climate.latitude = 52.1f;
    climate.energySource = 3;
    climate.scales[1] = 80.0f;
    climate.offsets[0] = 2.0f;
    climate.days.SetCount(30);
    climate.days[29].day = 30;

    ASSERT_EQ(NewModel(1, 0), 1);
    EXPECT_STREQ(climate.description, "Saskatoon 1998");
    EXPECT_EQ(climate.setNumber, 3);
    EXPECT_EQ(climate.maxSnowTemperature, 1.5f);
    EXPECT_EQ(climate.minRainTemperature, -0.5f);
    EXPECT_EQ(climate.startMonth, 4);
    EXPECT_EQ(climate.startDay, 15);
    EXPECT_EQ(climate.startYear, 1998);
    EXPECT_EQ(climate.days.Count(), 0u) << "the days are gone";
    // A capacity of 1 shows that the storage for 30 days was given up, not merely that the count
    // was set to 0.
    EXPECT_EQ(climate.days.Capacity(), 1u);
    EXPECT_EQ(climate.latitude, 0.0f);
    EXPECT_EQ(climate.energySource, 1);
    EXPECT_EQ(climate.scales[1], 100.0f);
    EXPECT_EQ(climate.offsets[0], 0.0f);
}

TEST_F(NewModelTest, CallsTheHooksOfTheStateOthersOwn) {
    // One shared list records the calls of six hooks, so their order can be checked as well as
    // their arguments.
    std::vector<std::string> calls;
    ModelLifecycleHooks& hooks = ModelHooks();
    hooks.resetPageSettings = [&](int saved) {
        calls.push_back("page " + std::to_string(saved));
        // 1 reports success; a 0 here would turn the result of NewModel into -1.
        return 1;
    };
    hooks.resetToolState = [&](int atStartup) { calls.push_back("tools " + std::to_string(atStartup)); };
    hooks.releaseEditorState = [&] { calls.push_back("release editor"); };
    hooks.releaseProjectArchives = [&] { calls.push_back("release archives"); };
    hooks.resetProjectFileReferences = [&] { calls.push_back("project files"); };
    hooks.resetUndoHistory = [&] { calls.push_back("undo"); };
    hooks.materialColour = [](int number) { return 0x020000FFu + static_cast<unsigned>(number); };

    ASSERT_EQ(NewModel(1, 1), 1);
    // Comparing whole vectors also catches a hook called twice or not at all. Editor state and
    // archives are released before page and tool settings are reset.
    const std::vector<std::string> expected = {"release editor", "release archives", "page 1", "tools 0",
                                               "project files", "undo"};
    EXPECT_EQ(calls, expected);
    // The hook adds the material number to its base: 0x020000FF + 1 = 0x02000100.
    EXPECT_EQ(Model().materials[0].colour, 0x02000100u) << "material 1 takes the first default colour";
}

TEST_F(NewModelTest, AFailedPageResetStillBuildsTheModelButIsNoSuccess) {
    ModelHooks().resetPageSettings = [](int) { return 0; };
    // Three nodes from before make it visible that the build went ahead: the count must drop to 0
    // despite the failed reset.
    Model().nodes.SetCount(3);
    int result = NewModel(1, 0);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(NewModelSucceeded(result));
    EXPECT_EQ(Model().nodes.Count(), 0u) << "the model is built all the same";
    EXPECT_EQ(Model().materials.Count(), 1u);
    EXPECT_TRUE(NewModelSucceeded(1));
    EXPECT_FALSE(NewModelSucceeded(0));
}

// Every allocation of a new model may fail: the result is then 0 with a message, never a crash or a
// leak, and the next new model is whole again.
TEST_F(NewModelTest, RunningOutOfMemoryAtAnyAllocationFailsCleanly) {
    int failures = 0;
    // Each pass lets one more allocation succeed before the failure: 0 fails the first, 1 the
    // second, and so on. The loop ends when NewModel finishes before reaching the injected
    // failure, so failures equals the number of allocations it makes.
    for (long successes = 0;; ++successes) {
        // Done before the failure is armed, so that growing the nodes does not use up the
        // allowance meant for NewModel.
        Model().nodes.SetCount(2);
        Sink().Clear();
        InjectAllocationFailure(successes);
        int result = NewModel(1, 0);
        // Disarmed at once, because the recovery below has to allocate normally.
        InjectAllocationFailure(-1);
        if (result == 1) break;
        ++failures;
        EXPECT_EQ(result, 0) << "after " << successes << " allocations";
        EXPECT_FALSE(NewModelSucceeded(result));
        EXPECT_EQ(Sink().Texts(), std::vector<std::string>{"Not enough memory available."});
        // This also repairs the store for the next pass, which starts by using the node table
        // again.
        ASSERT_EQ(NewModel(1, 0), 1) << "a later new model recovers";
        EXPECT_EQ(Model().materials.Count(), 1u);
        EXPECT_EQ(Model().Functions(FunctionKind::RootDepth).Capacity(), 1u);
        // Ends the test if the injected failures never run out; without it the loop would have no
        // bound.
        ASSERT_LT(successes, 100) << "a new model makes a bounded number of allocations";
    }
    // Guards the loop itself: if NewModel bypassed the failing allocator, the first pass would
    // succeed and everything above would go unchecked.
    EXPECT_GE(failures, 14) << "climate days, materials, ten function tables and the rest";
}

// Called directly, the function resets the scalar settings only; emptying the step table is left
// to its caller.
TEST_F(NewModelTest, InitTimeSettingsLeavesTheStepsAlone) {
    TimeSettings& t = Model().time;
    t.steps.SetCount(3);
    t.steps[2].elapsed = 6.0f;
    t.initialIncrement = 7.0f;
    t.adaptive = 1;
    InitTimeSettings(t);
    EXPECT_EQ(t.steps.Count(), 3u);
    EXPECT_EQ(t.steps[2].elapsed, 6.0f);
    EXPECT_EQ(t.initialIncrement, 1.0f);
    EXPECT_EQ(t.adaptive, 0);
}

// FreeModel and the blocks that records own.
class FreeModelTest : public ModelFixture {};

TEST_F(FreeModelTest, ReleasesPointBlocksSegmentsAndCurveModels) {
    // The leak checker of the test build sees any block or curve left behind.
    DefineModelStore& m = Model();
    FunctionTable& water = m.Functions(FunctionKind::WaterContent);
    water.SetCount(2);
    water[0].number = 1;
    // A record owns its block and its curve separately, so this one covers both being present and
    // the next covers a curve alone.
    ASSERT_TRUE(AllocateRecordBlock(water[0].points, 5));
    water[0].pointCount = 5;
    water[0].curveModel = new CFuncFredXing(10.0, 2.0, 1.0);
    water[1].number = 2;  // no point block, but a curve: it must not leak either
    water[1].curveModel = new CFuncFredXing(20.0, 1.5, 0.5);
    m.fluxSections.SetCount(1);
    ASSERT_TRUE(AllocateRecordBlock(m.fluxSections[0].segments, 3));
    m.fluxSections[0].segmentCount = 3;
    m.waterTableLines.SetCount(1);
    // The segment count is not set here, so the release of this block must not depend on it.
    ASSERT_TRUE(AllocateRecordBlock(m.waterTableLines[0].segments, 2));

    EXPECT_EQ(FreeModel(), 1);
    // Unlike an empty new model, whose tables keep room for one record, a released table has no
    // storage at all.
    EXPECT_FALSE(water.IsAllocated());
    EXPECT_FALSE(m.nodes.IsAllocated());
    EXPECT_FALSE(m.edges.IsAllocated());
    EXPECT_FALSE(m.climate.days.IsAllocated());
    EXPECT_EQ(FreeModel(), 1) << "a second release finds nothing left and is harmless";
    // Shows that a released model can be built again, and leaves the store with allocated tables.
    ASSERT_EQ(NewModel(1, 0), 1);
}

// A plain TEST, because the fixture would already have built a model.
TEST(FreeModelBeforeNewModel, ReturnsZeroAndFreesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no model yet
    // The statement runs in a child process whose variables the parent cannot read, so the three
    // results are folded into the exit code: 0 only if FreeModel gave 0 before the first model and
    // 1 after it.
    EXPECT_EXIT(
        {
            int before = FreeModel();
            int first = NewModel(0, 0);
            int after = FreeModel();
            std::exit(before == 0 && first == 1 && after == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
