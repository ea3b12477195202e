// Whole runs with a climate surface, and with convective nodes: a column under rain takes in what it can
// and the rest runs off, the water-balance file closes at every step, the potential evaporation of a day
// is what the Penman form gives for its weather, a convective end settles where conduction and exchange
// balance; models whose surface boundaries cannot work are refused before anything is written.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "solver/ExampleModels.h"
#include "solver/HeadFileRows.h"
#include "solver/RunTestSupport.h"
#include "solver/SolverMessages.h"
#include "support/DataFileColumns.h"

using namespace pellora::test;

namespace {

constexpr double kDay = 86400.0;

// A day of constant weather: the temperature, humidity, wind and energy value the same all day.
DataFileClimate::Day SteadyDay(double temperature, double humidity, double wind, double rain, double energy) {
    return {temperature, temperature, humidity, humidity, wind, rain, energy};
}

// A column of sandy loam 1 m high and 0.5 m wide over the water table (head `baseHead` at its base, 10
// degrees held there) whose two top nodes are climate nodes on a surface edge, 10 degrees throughout at
// the start; the day's weather spread evenly (a pattern of constant averages, rain all day). Its base lies
// at `base`, its top rises by `rise` from left to right. `days` of climate, steps of `increment` up to the
// last day, all saved.
DataFileModel ClimateColumn(const std::vector<DataFileClimate::Day>& days, double increment,
                            double rise = 0.0, double baseHead = 0.0, double base = 0.0) {
    DataFileModel m;
    m.title = "Climate column";
    m.analysisType = 2;
    m.maxIterations = 50;
    m.tolerance = 1e-7;
    AddSandyLoam(m, {-1000.0, -200.0, -100.0, -50.0, -30.0, -20.0, -15.0, -10.0, -7.5, -5.0, -4.0, -3.0, -2.0,
                     -1.0, -0.5, 0.0});
    const int rows = 10;
    std::vector<double> levels = EvenLevels(1.0, rows);
    for (double& y : levels) y += base;
    AddColumn(m, levels, 0.5, [&](DataFileNode& node, int j) {
        if (j == 0) {
            node.hydraulicType = 1;
            node.hydraulicValue = baseHead;
            node.thermalType = 1;
            node.thermalValue = 10.0;
        }
        if (j == rows) {
            node.climate = 1;
            if (node.x > 0.0) node.y += rise;
        }
        node.thermalInitial = 1;
        node.initialTemperature = 10.0;
    });
    const int top = static_cast<int>(m.nodes.size());
    m.edges.push_back({top - 1, top, static_cast<int>(m.elements.size()), 0.0});
    m.climate.energySource = 3;  // the potential evaporation of the day
    m.climate.pattern = 2;
    m.climate.rainfallPeriod = 1;
    m.climate.maximumSnowTemperature = -2.0;
    m.climate.minimumRainTemperature = -4.0;
    m.climate.days = days;
    double elapsed = 0.0;
    while (elapsed < days.size() * kDay - 1.0) m.steps.push_back({increment, elapsed += increment, 1});
    return m;
}

// The step files' name.
std::string StepFile(const std::string& base, const char* extension, int step) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%s%02d", base.c_str(), extension, step);
    return name;
}

double Sum(const std::vector<ClimateBalanceRow>& rows, double (ClimateBalanceRow::*value)() const) {
    double total = 0.0;
    for (const ClimateBalanceRow& r : rows) total += (r.*value)();
    return total;
}

}  // namespace

class ClimateRunTest : public SolverRunTest {
protected:
    // Solves `m` as `name` from the hydrostatic state of its steady run; true when both runs succeeded.
    bool RunFromRest(const std::string& name, DataFileModel m) {
        DataFileModel rest = m;
        rest.analysisType = 1;
        rest.steps.clear();
        if (!RunDataFile(name + "_rest.qnd", DataFileText(rest))) {
            ADD_FAILURE() << "steady run failed\n" << log;
            return false;
        }
        m.earlierRun = folder.File(name + "_rest.qnd");
        m.earlierStep = 0;
        m.startStep = 1;
        const bool solved = RunDataFile(name + ".qnd", DataFileText(m));
        EXPECT_EQ(log.find("Not converged"), std::string::npos) << log;
        return solved;
    }

    // Every saved step's water-balance file closes: its balance error is below `share` of the
    // precipitation so far (and of 1e-6 of a cubic metre per metre).
    void ExpectBalanceClosesEveryStep(const std::string& name, int steps, double share) {
        for (int n = 1; n <= steps; ++n) {
            const std::vector<double> t = BalanceTotals(folder.Read(StepFile(name, ".QEF", n)));
            ASSERT_EQ(t.size(), 7u) << "step " << n;
            EXPECT_LE(std::fabs(t[6]), std::max(share * std::fabs(t[0]), 1e-9)) << "step " << n;
        }
    }
};

// 100 mm a day is a fifth of the loam's saturated conductivity: all of it goes in, none runs off.
TEST_F(ClimateRunTest, RainBelowTheSaturatedConductivityAllInfiltrates) {
    DataFileModel m = ClimateColumn(
        {SteadyDay(15.0, 60.0, 0.0, 100.0, 0.0), SteadyDay(15.0, 60.0, 0.0, 100.0, 0.0)}, kDay / 4);
    m.runoff = 1;
    ASSERT_TRUE(RunFromRest("gentle", m));
    ExpectBalanceClosesEveryStep("gentle", 8, 1e-4);
    double rain = 0.0, runoff = 0.0, infiltration = 0.0;
    for (int n = 1; n <= 8; ++n) {
        const std::vector<ClimateBalanceRow> rows =
            ClimateBalanceRows(folder.Read(StepFile("gentle", ".QEF", n)), false);
        ASSERT_EQ(rows.size(), 2u);
        rain += Sum(rows, &ClimateBalanceRow::precipitation);
        runoff += Sum(rows, &ClimateBalanceRow::runoff);
        infiltration += Sum(rows, &ClimateBalanceRow::infiltration);
    }
    // Two nodes, each 100 mm a day for two days.
    EXPECT_NEAR(rain, 2 * 2 * 100.0, 1e-3);
    EXPECT_EQ(runoff, 0.0);
    EXPECT_NEAR(infiltration, rain, 1e-3);
    // The cumulative rows are the running sums of the interval rows.
    const std::vector<ClimateBalanceRow> total = ClimateBalanceRows(folder.Read("gentle.QEF08"), true);
    EXPECT_NEAR(Sum(total, &ClimateBalanceRow::precipitation), rain, 1e-3);
    EXPECT_NEAR(Sum(total, &ClimateBalanceRow::infiltration), infiltration, 1e-3);
}

// 2 m a day is four and a half times the saturated conductivity: the surface ponds, takes in what the
// saturated column passes (about Ks at unit gradient once it has filled) and the rest runs off the left
// end of the surface, which falls that way.
TEST_F(ClimateRunTest, RainAboveTheInfiltrationCapacityPondsAndRunsOff) {
    DataFileModel m = ClimateColumn(
        {SteadyDay(15.0, 60.0, 0.0, 2000.0, 0.0), SteadyDay(15.0, 60.0, 0.0, 2000.0, 0.0)}, kDay / 4, 0.01);
    m.runoff = 1;
    ASSERT_TRUE(RunFromRest("storm", m));
    ExpectBalanceClosesEveryStep("storm", 8, 1e-4);
    EXPECT_NE(log.find("adjusted"), std::string::npos) << "no node was held at the surface\n" << log;
    const std::vector<ClimateBalanceRow> last = ClimateBalanceRows(folder.Read("storm.QEF08"), false);
    ASSERT_EQ(last.size(), 2u);
    const double rain = Sum(last, &ClimateBalanceRow::precipitation);
    const double runoff = Sum(last, &ClimateBalanceRow::runoff);
    const double infiltration = Sum(last, &ClimateBalanceRow::infiltration);
    EXPECT_GT(runoff, 0.5 * rain);
    EXPECT_NEAR(runoff + infiltration, rain, 1e-6 * rain);
    // Per node a quarter of a day at about Ks (the nodes share the column's width).
    const double ks = SandyLoam::ks * 1000.0 * kDay / 4;
    std::printf("storm: last step rain %.2f mm, infiltration %.2f mm, runoff %.2f mm; Ks x dt %.2f mm\n",
                rain, infiltration, runoff, ks);
    EXPECT_GT(infiltration / 2, 0.8 * ks);
    EXPECT_LT(infiltration / 2, 1.5 * ks);
}

// The surface of a column whose top lies 1 m below the datum ponds under a storm; with only one climate
// node no catchment gives it a pond level, so it stands at its own elevation, not at 0 (1 m under water):
// it takes in just what the same column 2 m higher up takes in, whose surface lies above the datum.
TEST_F(ClimateRunTest, APondedSurfaceWithoutAPondLevelStandsAtItsOwnElevation) {
    auto column = [](double base) {
        DataFileModel m =
            ClimateColumn({SteadyDay(15.0, 60.0, 0.0, 2000.0, 0.0), SteadyDay(15.0, 60.0, 0.0, 2000.0, 0.0)},
                          kDay / 4, 0.0, base, base);
        m.runoff = 1;
        m.Node(static_cast<int>(m.nodes.size())).climate =
            0;  // the right top node is closed: one climate node
        return m;
    };
    const DataFileModel sunken = column(-2.0);
    ASSERT_TRUE(RunFromRest("sunken", sunken));
    ASSERT_TRUE(RunFromRest("raised", column(0.0)));
    ExpectBalanceClosesEveryStep("sunken", 8, 1e-4);
    const std::vector<double> heads = HeadsOf(folder.Read("sunken.qh08"));
    ASSERT_EQ(heads.size(), sunken.nodes.size());
    EXPECT_NEAR(heads[sunken.nodes.size() - 2], -1.0, 1e-9) << "the climate node's head";
    for (int n = 1; n <= 8; ++n) {
        const std::vector<ClimateBalanceRow> low =
            ClimateBalanceRows(folder.Read(StepFile("sunken", ".QEF", n)), false);
        const std::vector<ClimateBalanceRow> high =
            ClimateBalanceRows(folder.Read(StepFile("raised", ".QEF", n)), false);
        ASSERT_EQ(low.size(), 1u);
        ASSERT_EQ(high.size(), 1u);
        EXPECT_GT(low[0].runoff(), 0.0) << "step " << n;
        EXPECT_NEAR(low[0].infiltration(), high[0].infiltration(), 1e-4 * high[0].infiltration())
            << "step " << n;
    }
}

// Precipitation at exactly the maximum snow temperature (-2 C here) falls as rain; at exactly the minimum
// rain temperature (-4 C) as snow, which lies on the ground as its water equivalent.
TEST_F(ClimateRunTest, PrecipitationSplitsIntoRainAndSnowAtTheDataSetsLimits) {
    struct Case {
        double temperature, rain;  // mm of the day's 10
    };
    for (const Case& c : {Case{-2.0, 10.0}, Case{-4.0, 0.0}, Case{-3.0, 5.0}}) {
        SCOPED_TRACE(c.temperature);
        ASSERT_TRUE(RunFromRest("split", ClimateColumn({SteadyDay(c.temperature, 60.0, 0.0, 10.0, 0.0)}, kDay)));
        for (const ClimateBalanceRow& r : ClimateBalanceRows(folder.Read("split.QEF01"), false)) {
            const double reaching = r.precipitation(), lying = r.v[8];
            EXPECT_NEAR(reaching + lying, 10.0, 1e-6) << "node " << r.node;
            if (c.rain == 10.0 || c.rain == 0.0) {
                EXPECT_NEAR(reaching, c.rain, 1e-9) << "node " << r.node;
            } else {
                // Rain on fresh snow soaks into the pack, up to its holding capacity, before any leaves it.
                EXPECT_LE(reaching, c.rain) << "node " << r.node;
                EXPECT_GE(lying, 10.0 - c.rain) << "node " << r.node;
            }
        }
    }
}

// The energy of a day given as net radiation or as the potential evaporation it is equivalent to melts the
// same snow: 60 mm fall at -10 degrees, and the next day at 1 degree melts part of them by radiation.
TEST_F(ClimateRunTest, SnowMeltsAlikeUnderNetRadiationAndItsEquivalentPotentialEvaporation) {
    const double radiation = 6.0;                                 // MJ/m2 a day
    const double evaporation = radiation * 1e6 / kDay * 0.03485;  // mm a day
    std::vector<double> lying, reaching;
    for (int source : {2, 3}) {
        SCOPED_TRACE(source);
        const double energy = source == 2 ? radiation : evaporation;
        DataFileModel m = ClimateColumn(
            {SteadyDay(-10.0, 60.0, 0.0, 60.0, energy), SteadyDay(1.0, 60.0, 0.0, 0.0, energy)}, kDay);
        m.climate.energySource = source;
        ASSERT_TRUE(RunFromRest("melt", m));
        const std::vector<ClimateBalanceRow> rows = ClimateBalanceRows(folder.Read("melt.QEF02"), false);
        ASSERT_FALSE(rows.empty());
        lying.push_back(rows.front().v[8]);
        reaching.push_back(rows.front().precipitation());
    }
    EXPECT_GT(reaching[0], 1.0) << "the day melts snow";
    EXPECT_GT(lying[0], 1.0) << "and leaves some";
    EXPECT_NEAR(reaching[1], reaching[0], 1e-4 * reaching[0]);
    EXPECT_NEAR(lying[1], lying[0], 1e-4 * lying[0]);
}

// 10 mm of snow at -10 degrees lay a pack, then two days of 1 mm fall on it: whatever the step, the water
// that lies and the water that reached the soil make the 12 mm, also with ten-minute steps, each of whose
// 1/144 mm is too little to count as snow.
TEST_F(ClimateRunTest, LightSnowfallOnAPackKeepsItsWaterWhateverTheStepLength) {
    const std::vector<DataFileClimate::Day> days = {SteadyDay(-10.0, 60.0, 0.0, 10.0, 0.0),
                                                    SteadyDay(-10.0, 60.0, 0.0, 1.0, 0.0),
                                                    SteadyDay(-10.0, 60.0, 0.0, 1.0, 0.0)};
    for (int stepsPerDay : {1, 8, 144}) {
        SCOPED_TRACE(std::to_string(stepsPerDay) + " steps a day");
        DataFileModel m = ClimateColumn(days, kDay / stepsPerDay);
        for (std::size_t n = 0; n + 1 < m.steps.size(); ++n) m.steps[n].save = 0;
        ASSERT_TRUE(RunFromRest("flurries", m));
        const int last = static_cast<int>(m.steps.size());
        const std::vector<ClimateBalanceRow> rows =
            ClimateBalanceRows(folder.Read(StepFile("flurries", ".QEF", last)), true);
        ASSERT_EQ(rows.size(), 2u);
        for (const ClimateBalanceRow& r : rows) {
            EXPECT_GT(r.v[8], 1.0) << "node " << r.node << ": the pack stays";
            EXPECT_NEAR(r.v[8] + r.precipitation(), 12.0, 1e-4) << "node " << r.node;
        }
    }
}

// Saved steps 2, 3 and 5 of five days of 10, 20, 30, 40 and 50 mm: the interval rows hold the days since
// the last saved step, the cumulative rows their running sum.
TEST_F(ClimateRunTest, IntervalRowsHoldTheStepsSinceTheLastSavedOneAndCumulativeRowsTheirSum) {
    std::vector<DataFileClimate::Day> days;
    for (double rain : {10.0, 20.0, 30.0, 40.0, 50.0}) days.push_back(SteadyDay(15.0, 60.0, 0.0, rain, 0.0));
    DataFileModel m = ClimateColumn(days, kDay);
    for (int n : {1, 4}) m.steps[static_cast<std::size_t>(n - 1)].save = 0;
    ASSERT_TRUE(RunFromRest("saved", m));
    struct Case {
        int step;
        double interval, cumulative;
    };
    for (const Case& c : {Case{2, 30.0, 30.0}, Case{3, 30.0, 60.0}, Case{5, 90.0, 150.0}}) {
        const std::string text = folder.Read(StepFile("saved", ".QEF", c.step));
        for (const ClimateBalanceRow& r : ClimateBalanceRows(text, false))
            EXPECT_NEAR(r.precipitation(), c.interval, 1e-6) << "step " << c.step << " node " << r.node;
        for (const ClimateBalanceRow& r : ClimateBalanceRows(text, true))
            EXPECT_NEAR(r.precipitation(), c.cumulative, 1e-6) << "step " << c.step << " node " << r.node;
    }
}

// Penman (1948) in the form of Wilson et al. (1994), written out here: E = (Delta Qn + gamma f(u) (es -
// ea)) / (Delta + gamma) in mm a day, with Qn the net radiation as evaporation (0.03485 mm/day per W/m2),
// f(u) = 2.6252 (1 + 0.54 u), gamma = 0.0646 kPa/C at 20 C and Delta the slope of the saturation curve.
TEST_F(ClimateRunTest, PotentialEvaporationOfADayIsPenmansForItsWeather) {
    const double T = 20.0, RH = 50.0, wind = 3.0, netRadiation = 12.0;  // MJ/m2/day
    DataFileModel m = ClimateColumn({SteadyDay(T, RH, wind, 0.0, netRadiation)}, kDay, 0.0, 1.0);
    m.climate.energySource = 2;  // the net radiation of the day
    ASSERT_TRUE(RunFromRest("sunny", m));
    const double es = 0.611 * std::exp(17.27 * T / (T + 237.3)), ea = es * RH / 100.0;
    const double gamma = 0.064567273 + 6.41212e-05 * T;
    const double delta = 0.1 * std::pow(0.00815 * T + 0.8912, 7);
    const double Qn = netRadiation * 1e6 / kDay * 0.03485;
    const double f = 2.6252 * (1.0 + 0.54 * wind);
    const double E = (delta * Qn + gamma * f * (es - ea)) / (delta + gamma);
    const std::vector<ClimateBalanceRow> rows = ClimateBalanceRows(folder.Read("sunny.QEF01"), false);
    ASSERT_EQ(rows.size(), 2u);
    std::printf("sunny day: potential evaporation %.4f mm against %.4f\n", -rows[0].potentialEvaporation(),
                E);
    for (const ClimateBalanceRow& r : rows) {
        EXPECT_NEAR(r.potentialEvaporation(), -E, 1e-5 * E);
        // The water table at the surface keeps it wet: it evaporates at the potential rate.
        EXPECT_NEAR(r.evaporation(), r.potentialEvaporation(), 1e-3 * E);
    }
    ExpectBalanceClosesEveryStep("sunny", 1, 1e-4);
}

// The same day over grass of leaf area index 1 rooted 0.3 m deep in wet soil: the plants transpire 0.7 x
// sqrt(1) - 0.21 = 0.49 of the potential evaporation, the soil evaporates the rest.
TEST_F(ClimateRunTest, GrassSharesThePotentialEvaporationWithTheSoilByItsLeafAreaIndex) {
    DataFileModel m = ClimateColumn({SteadyDay(20.0, 50.0, 3.0, 0.0, 12.0)}, kDay, 0.0, 1.0);
    m.climate.energySource = 2;
    m.vegetation = 1;
    m.leafAreaIndex.push_back({"Grass", {{0.0, 1.0}, {10.0, 1.0}}, 0.0, 0.0});
    m.rootDepth.push_back({"Roots", {{0.0, -0.3}, {10.0, -0.3}}, 0.0, 0.0});
    m.plantMoistureLimit.push_back({"Wet", {{-1000.0, 1.0}, {0.0, 1.0}}, 0.0, 0.0});
    for (DataFileNode& node : m.nodes)
        if (node.climate == 1) node.laiFunction = node.rootDepthFunction = node.pmlFunction = 1;
    ASSERT_TRUE(RunFromRest("grass", m));
    const std::vector<ClimateBalanceRow> rows = ClimateBalanceRows(folder.Read("grass.QEF01"), false);
    ASSERT_EQ(rows.size(), 2u);
    for (const ClimateBalanceRow& r : rows) {
        const double E = r.potentialEvaporation();
        EXPECT_LT(E, -1.0);
        EXPECT_NEAR(r.transpiration(), 0.49 * E, 1e-6 * -E);
        EXPECT_NEAR(r.evaporation(), 0.51 * E, 1e-3 * -E);
        EXPECT_NEAR(r.evaporation() + r.transpiration(), E, 1e-3 * -E);
    }
    ExpectBalanceClosesEveryStep("grass", 1, 1e-4);
}

// The same balance in the imperial units (feet, hours, degrees Fahrenheit, inches in the water-balance
// file): a column 3 ft high under half an inch of rain a day and a tenth of an inch of potential
// evaporation.
TEST_F(ClimateRunTest, ImperialClimateColumnKeepsItsBalance) {
    DataFileModel m;
    m.title = "Imperial climate column";
    m.analysisType = 2;
    m.unitText = "Btu/hr/ft/F";
    m.unitWeight = 62.4;
    m.latentHeat = 8986.0;
    m.tolerance = 1e-7;
    m.materials.push_back({1, 1, 1, 1});
    m.conductivity.push_back({"K", {{-2000.0, 1e-4}, {-200.0, 5e-3}, {0.0, 5e-2}}, 5e-2, 0.0});
    m.waterContent.push_back({"Water content", {{-2000.0, 0.1}, {-200.0, 0.3}, {0.0, 0.4}}, 0.4, 1e-6});
    m.thermalConductivity.push_back({"Thermal K", {}, 1.0, 0.0});
    m.heatCapacity.push_back({"Heat capacity", {}, 30.0, 0.0});
    const int rows = 10;
    AddColumn(m, EvenLevels(3.0, rows), 1.5, [&](DataFileNode& node, int j) {
        if (j == 0) {
            node.hydraulicType = 1;
            node.thermalType = 1;
            node.thermalValue = 50.0;
        }
        if (j == rows) node.climate = 1;
        node.thermalInitial = 1;
        node.initialTemperature = 50.0;
    });
    const int top = static_cast<int>(m.nodes.size());
    m.edges.push_back({top - 1, top, static_cast<int>(m.elements.size()), 0.0});
    m.climate.energySource = 3;
    m.climate.pattern = 2;
    m.climate.maximumSnowTemperature = 32.0;
    m.climate.minimumRainTemperature = 30.0;
    m.climate.days = {SteadyDay(59.0, 60.0, 2.0, 0.5, 0.1), SteadyDay(59.0, 60.0, 2.0, 0.5, 0.1)};
    for (int n = 1; n <= 8; ++n) m.steps.push_back({6.0, 6.0 * n, 1});
    ASSERT_TRUE(RunFromRest("imperial", m));
    ExpectBalanceClosesEveryStep("imperial", 8, 1e-5);
    const std::vector<ClimateBalanceRow> total = ClimateBalanceRows(folder.Read("imperial.QEF08"), true);
    ASSERT_EQ(total.size(), 2u);
    for (const ClimateBalanceRow& r : total) {
        EXPECT_NEAR(r.precipitation(), 1.0, 1e-6);  // inches over the two days
        EXPECT_NEAR(r.potentialEvaporation(), -0.2, 1e-6);
        EXPECT_NEAR(r.infiltration(), r.precipitation() + r.evaporation(), 1e-6);
    }
}

// A column 1 m high and 0.2 m wide held at 20 C at its base, at 20 C throughout at the start, whose two
// top nodes are of thermal type `type`; steps of 4e4 s to 1e7 s, the last saved. Its water stands still.
constexpr double kExchangeConductivity = 2.0, kExchangeWidth = 0.2;
DataFileModel ExchangeColumn(int type) {
    DataFileModel m;
    m.title = "Heat exchange column";
    m.analysisType = 2;
    m.tolerance = 1e-9;
    m.materials.push_back({1, 1, 1, 1});
    m.conductivity.push_back({"K", {{-100.0, 1e-6}, {0.0, 1e-6}}, 1e-6, 0.0});
    m.waterContent.push_back({"Water content", {{-100.0, 0.39}, {0.0, 0.4}}, 0.4, 1e-6});
    m.thermalConductivity.push_back({"Thermal K", {}, kExchangeConductivity, 0.0});
    m.heatCapacity.push_back({"Heat capacity", {}, 2.0e6, 0.0});
    const int rows = 10;
    AddColumn(m, EvenLevels(1.0, rows), kExchangeWidth, [&](DataFileNode& node, int j) {
        node.hydraulicType = j == 0 ? 1 : 0;
        if (j == 0) {
            node.thermalType = 1;
            node.thermalValue = 20.0;
        }
        if (j == rows) node.thermalType = type;
        node.thermalInitial = 1;
        node.initialTemperature = 20.0;
    });
    double elapsed = 0.0;
    for (int n = 1; n <= 250; ++n) m.steps.push_back({4e4, elapsed += 4e4, n == 250 ? 1 : 0});
    return m;
}

// The largest departure of the temperatures of `heads` (a head file) from a linear profile from 20 C at
// the base to `top` at the top of the exchange column.
double DepartureFromLinear(const DataFileModel& m, const std::string& heads, double top) {
    const std::vector<double> temperatures = HeadFileColumn(heads, 4);
    EXPECT_EQ(temperatures.size(), m.nodes.size());
    double worst = 0.0;
    for (std::size_t i = 0; i < std::min(temperatures.size(), m.nodes.size()); ++i)
        worst = std::max(worst, std::fabs(temperatures[i] - (20.0 + (top - 20.0) * m.nodes[i].y)));
    return worst;
}

// Steady conduction up the column to two convective top nodes that lose heat to air at 0 C through pipes
// of 0.1 m diameter: with k w / H = 2 b h the top settles half-way, at 10 C, and the profile is linear.
TEST_F(ClimateRunTest, ConvectiveEndSettlesWhereConductionAndExchangeBalance) {
    DataFileModel m = ExchangeColumn(6);
    const double diameter = 0.1, perimeter = diameter * std::numbers::pi;
    const double h = kExchangeConductivity * kExchangeWidth / 2.0 / perimeter;
    const int top = static_cast<int>(m.nodes.size());
    for (int node : {top - 1, top}) m.pipeSurfaces.push_back({node, diameter, h, 0.0});
    ASSERT_TRUE(RunDataFile("convective.qnd", DataFileText(m)));
    const double worst = DepartureFromLinear(m, folder.Read("convective.qh250"), 10.0);
    std::printf("convective column: largest departure from the linear profile %.2e C\n", worst);
    EXPECT_LT(worst, 1e-3);
}

// The same column with thermosyphons on top, each bound to its node by the number its record begins with
// (a record for node 1, which is none, comes first): in air of 0 C at their activation temperature they
// draw the top down to 10 C as the pipes do; in air a degree above it they do nothing and the column
// stays at 20 C.
TEST_F(ClimateRunTest, ThermosyphonsWorkInColdEnoughAirAndSettleLikeAConvectiveEnd) {
    for (double activation : {0.0, -1.0}) {
        SCOPED_TRACE(activation);
        DataFileModel m = ExchangeColumn(5);
        const int top = static_cast<int>(m.nodes.size());
        const double coefficient = kExchangeConductivity * kExchangeWidth / 2.0;  // W/K over a divisor of 2
        m.thermosyphons.push_back({1, 1.0, activation, 0.5, 1000.0, 0.0, 0});
        for (int node : {top, top - 1})
            m.thermosyphons.push_back({node, 2.0, activation, 0.5, 2.0 * coefficient, 0.0, 0});
        m.climate.pattern = 2;
        m.climate.days.assign(120, SteadyDay(0.0, 60.0, 2.0, 0.0, 0.0));
        ASSERT_TRUE(RunDataFile("syphon.qnd", DataFileText(m)));
        const double expected = activation == 0.0 ? 10.0 : 20.0;
        EXPECT_LT(DepartureFromLinear(m, folder.Read("syphon.qh250"), expected), 1e-3);
    }
}

TEST_F(ClimateRunTest, ModelsWhoseSurfaceCannotWorkAreRefusedBeforeAnythingIsWritten) {
    const std::vector<DataFileClimate::Day> twoDays = {SteadyDay(15.0, 60.0, 0.0, 10.0, 1.0),
                                                       SteadyDay(15.0, 60.0, 0.0, 10.0, 1.0)};
    DataFileModel noDays = ClimateColumn(twoDays, kDay);
    noDays.climate.days.clear();
    DataFileModel shortData = ClimateColumn(twoDays, kDay);
    shortData.steps.push_back({kDay, 3 * kDay, 1});
    DataFileModel noRecord = ClimateColumn(twoDays, kDay);
    noRecord.Node(1).thermalType = 5;  // a thermosyphon at the base
    noRecord.thermosyphons.push_back({2, 1.0, 0.0, 0.5, 5.0, 0.0, 0});
    DataFileModel noPipe = ClimateColumn(twoDays, kDay);
    noPipe.Node(2).thermalType = 6;
    DataFileModel noDivisor = ClimateColumn(twoDays, kDay);
    noDivisor.Node(1).thermalType = 5;
    noDivisor.thermosyphons.push_back({1, 0.0, 0.0, 0.5, 5.0, 0.0, 0});
    const std::string withClimate = DataFileText(ClimateColumn(twoDays, kDay));
    struct Case {
        const char* name;
        std::string text;
        int message;
        const char* shows;
    };
    const Case cases[] = {
        {"climate nodes without a climate section", withClimate.substr(0, withClimate.find(" CLIMATE")),
         kClimateWithoutDaysMessage, "no days"},
        {"climate nodes without climate days", DataFileText(noDays), kClimateWithoutDaysMessage, "no days"},
        {"steps past the last climate day", DataFileText(shortData), kClimateDaysTooFewMessage,
         "reach day 3"},
        {"a thermosyphon without its record", DataFileText(noRecord), kDeviceWithoutRecordMessage,
         "Node 1 is a thermosyphon"},
        {"a convective node without its record", DataFileText(noPipe), kDeviceWithoutRecordMessage,
         "Node 2 is a convective"},
        {"a heat-rate divisor of 0", DataFileText(noDivisor), kThermosyphonDivisorMessage,
         "node 1 has a heat-rate divisor of 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink->Clear();
        folder.Write("model.qh01", "a step of the last run\r\n");
        folder.Write("model.qnd", c.text);
        std::ostringstream lines;
        CHeadlessRunBridge bridge(lines);
        EXPECT_EQ(RunDataFileHeadless(folder.File("model.qnd"), bridge), 0);
        const std::vector<std::string> shown = Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(IsMessage(shown[0], c.message)) << shown[0];
        EXPECT_NE(shown[0].find(c.shows), std::string::npos) << shown[0];
        EXPECT_EQ(folder.Read("model.qh01"), "a step of the last run\r\n");
        EXPECT_FALSE(std::filesystem::exists(folder.File("model.qhin")));
        EXPECT_FALSE(std::filesystem::exists(folder.File("model.QEF01")));
    }
}
