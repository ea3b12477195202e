// The example models: the files in examples/ are the models built here, and they run to convergence.
// PELLORA_WRITE_EXAMPLES=1 in the environment writes the files anew.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "framework/TextScan.h"
#include "solver/ExampleModels.h"
#include "solver/HeadFileRows.h"
#include "solver/HeadlessRun.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

namespace {

// The nodes a run's lines report as switched to a head (kind 'H') or to a flux ('Q').
std::set<int> Switched(const std::string& lines, char kind) {
    std::set<int> nodes;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        int node = 0;
        char to = 0;
        if (ScanText(line.c_str(), " Node %d adjusted to %c", &node, &to) == 2 && to == kind)
            nodes.insert(node);
    }
    return nodes;
}

// Heads of the head file, by node.
std::vector<double> Heads(const std::string& text) {
    std::vector<double> heads;
    std::istringstream in(text);
    std::string line;
    for (int row = 1; std::getline(in, line); ++row) {
        int node = 0;
        double head = 0.0;
        if (row > 8 && ScanText(line.c_str(), "%d %lf", &node, &head) == 2) heads.push_back(head);
    }
    return heads;
}

}  // namespace

class ExamplesTest : public SolverRunTest {
protected:
    // Checks (or writes) the example file and runs a copy of it; returns the run's lines.
    std::string RunExample(const DataFileModel& model, const std::string& name) {
        const std::string path = std::string(PELLORA_EXAMPLES) + "/" + name;
        const std::string text = DataFileText(model);
        if (std::getenv("PELLORA_WRITE_EXAMPLES") != nullptr) std::ofstream(path, std::ios::binary) << text;
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), text)
            << name << " is not the model built here";
        folder.Write(name, text);
        std::ostringstream lines;
        CHeadlessRunBridge bridge(lines);
        EXPECT_EQ(RunDataFileHeadless(folder.File(name), bridge), 1) << lines.str();
        EXPECT_TRUE(Shown().empty());
        EXPECT_EQ(lines.str().find("Not converged"), std::string::npos) << lines.str();
        return lines.str();
    }
};

TEST_F(ExamplesTest, EmbankmentSeepageFaceSettles) {
    const DataFileModel model = EmbankmentModel();
    const std::string lines = RunExample(model, "embankment.qnd");
    // The first pass fills the embankment to the reservoir level, so the whole lower face seeps; the
    // nodes above the true exit point take water in and are switched back to no flow.
    const std::set<int> toHead = Switched(lines, 'H'), toFlux = Switched(lines, 'Q');
    ASSERT_FALSE(toHead.empty());
    ASSERT_FALSE(toFlux.empty());
    for (int node : toFlux) EXPECT_TRUE(toHead.count(node)) << node;
    EXPECT_LT(toFlux.size(), toHead.size());
    // Settled: the last review switched nothing, so the run ends with an iteration line.
    std::string last = lines.substr(lines.rfind('\n', lines.size() - 2) + 1);
    EXPECT_NE(last.find('\t'), std::string::npos) << last;

    // On the face the seepage nodes hold zero pressure; above them the soil is unsaturated.
    const std::vector<double> heads = Heads(folder.Read("embankment.qh00"));
    ASSERT_EQ(heads.size(), model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const DataFileNode& node = model.nodes[i];
        if (!node.review) continue;
        const int number = static_cast<int>(i + 1);
        const bool seeping = toHead.count(number) && !toFlux.count(number);
        if (seeping)
            EXPECT_NEAR(heads[i], node.y, 1e-9) << number;
        else
            EXPECT_LE(heads[i], node.y + 1e-6) << number;
    }
}

TEST_F(ExamplesTest, UnsaturatedColumnRunsToConvergence) {
    const DataFileModel model = UnsaturatedColumnModel();
    RunExample(model, "unsaturated-column.qnd");
    const std::vector<double> heads = Heads(folder.Read("unsaturated-column.qh00"));
    ASSERT_EQ(heads.size(), model.nodes.size());
    // Water moves down: the head grows with height, and above the water table the pressure is negative.
    for (std::size_t i = 2; i < heads.size(); ++i) {
        EXPECT_GT(heads[i], heads[i - 2]) << i + 1;
        if (model.nodes[i].y > 2.0) {
            EXPECT_LT(heads[i], model.nodes[i].y) << i + 1;
        }
    }
}

// After ten days the column stands at equilibrium over the water table, and the water it lost is what
// the soil's water-content curve gives up between saturation and that equilibrium.
TEST_F(ExamplesTest, DrainingColumnReachesEquilibriumAndLosesTheWaterItsCurveReleases) {
    const DataFileModel model = DrainingColumnModel();
    RunExample(model, "draining-column.qnd");
    const std::string last = "draining-column.qh15";
    const std::vector<double> heads = Heads(folder.Read(last));
    ASSERT_EQ(heads.size(), model.nodes.size());
    for (std::size_t i = 0; i < heads.size(); ++i) EXPECT_NEAR(heads[i], 0.0, 2e-3) << i + 1;

    const double released = DrainingColumnReleasedWater();

    // Boundary fluxes and storage change of the balance file (volumes since the start).
    std::istringstream in(folder.Read("draining-column.QEF15"));
    std::string line;
    double v[7] = {};
    for (int row = 0; row < 10 && std::getline(in, line); ++row) {
    }
    ASSERT_EQ(ScanText(line.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                       &v[6]),
              7)
        << line;
    EXPECT_NEAR(-v[5], released, 0.003 * released);  // the storage lost (measured within 0.05 %)
    EXPECT_NEAR(v[2], v[5], 1e-6 * std::fabs(v[5]));  // all of it left through the base
}

// Radon from the tailings through the cover in a steady analysis. The cover's water content, read back from
// the material-property file, gives the radon D (Rogers and Nielson 1991), H and theta_eq by hand; the
// steady state keeps the decay, so the head file holds the profile c0 sinh((L - y) / l) / sinh(L / l) and
// the surface nodes the exhalation D c0 / (l sinh(L / l)) per unit area (Carslaw and Jaeger 1959), about a
// quarter of what the bare tailings would exhale (D c0 / l) and half of what the straight line of a cover
// without decay would let out. The gas the tailings give off is the exhalation plus what decays in the
// cover: D c0 cosh(L / l) / (l sinh(L / l)).
TEST_F(ExamplesTest, RadonCoverExhalesWhatItsSinhProfileGives) {
    const DataFileModel model = RadonCoverModel();
    RunExample(model, "radon-cover.qnd");
    const std::vector<double> point = FirstMaterialRow(folder.Read("radon-cover.qm00"));
    ASSERT_EQ(point.size(), 7u);
    const double P = 0.4, thetaW = point[3], S = thetaW / P, T = kCoverTemperature;
    ASSERT_NEAR(point[0], kCoverPressureHead * model.unitWeight, 1e-6) << "the cover's pressure";
    const double D = 1.1e-5 * P * std::exp(-6.0 * S * P - 6.0 * std::pow(S, 14.0 * P));
    EXPECT_NEAR(point[6], D, 1e-6 * D) << "OxDiffCoeff";
    const double H = 5e-8 * std::pow(T, 4) - 1e-5 * std::pow(T, 3) + 0.0007 * T * T - 0.0256 * T + 0.5483;
    const double decay = std::log(2.0) / (AsWritten(kRadonHalfLifeYears) * 31536000.0);
    const double l = std::sqrt(D / (decay * ((P - thetaW) + H * thetaW)));

    const std::string heads = folder.Read("radon-cover.qh00");
    const std::vector<double> c = HeadFileColumn(heads, 5), flux = HeadFileColumn(heads, 6);
    ASSERT_EQ(c.size(), model.nodes.size());
    const double height = 1.5, width = 1.0, c0 = kTailingsRadon;
    double worst = 0.0, exhaled = 0.0, released = 0.0;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const double y = model.nodes[i].y;
        worst = std::max(worst, std::fabs(c[i] - c0 * std::sinh((height - y) / l) / std::sinh(height / l)));
        if (y == height) exhaled -= flux[i] / width;
        if (y == 0.0) released += flux[i] / width;
    }
    const double exhalation = D * c0 / (l * std::sinh(height / l));
    std::printf(
        "radon cover: theta_w %.4f, D %.4e m2/s, L / l %.3f; profile within %.2e of c0, exhalation "
        "%.5e Bq/m2/s against %.5e\n",
        thetaW, D, height / l, worst / c0, exhaled, exhalation);
    EXPECT_LT(worst / c0, 2e-3);
    EXPECT_NEAR(exhaled / exhalation, 1.0, 3e-3);
    EXPECT_NEAR(released / (exhalation * std::cosh(height / l)), 1.0, 3e-3);
    EXPECT_LT(exhaled, 0.3 * D * c0 / l);
}

// A year of climate on the soil cover: the water balance closes at every step, the year's balance error is
// small against its precipitation, the snow of the winter lies and melts, and the grass transpires in
// summer.
TEST_F(ExamplesTest, SoilCoverYearKeepsItsWaterBalance) {
    const DataFileModel model = SoilCoverYearModel();
    const std::string lines = RunExample(model, "soil-cover-year.qnd");
    double precipitation = 0.0;
    for (const DataFileClimate::Day& d : model.climate.days) precipitation += d.precipitation;
    const double toMillimetres = 1000.0 / kCoverWidth;
    // The balance error of every step, the lines the run sends to its balance list (one number each).
    std::istringstream in(lines);
    std::string line;
    int steps = 0;
    double worst = 0.0;
    while (std::getline(in, line)) {
        double error = 0.0;
        char rest = 0;
        if (line.find('\t') != std::string::npos || ScanText(line.c_str(), "%lf %c", &error, &rest) != 1)
            continue;
        ++steps;
        worst = std::max(worst, std::fabs(error) * toMillimetres);
    }
    EXPECT_EQ(steps, kCoverYearDays);
    EXPECT_LT(worst, 1e-4 * precipitation);

    double snow = 0.0, transpiration = 0.0;
    std::vector<double> totals;
    for (int day : {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365}) {
        char name[32];
        std::snprintf(name, sizeof name, "soil-cover-year.QEF%02d", day);
        const std::string text = folder.Read(name);
        totals = BalanceTotals(text);
        ASSERT_EQ(totals.size(), 7u) << name;
        EXPECT_LT(std::fabs(totals[6]) * toMillimetres, 1e-4 * precipitation) << name;
        for (const ClimateBalanceRow& r : ClimateBalanceRows(text, false)) {
            snow = std::max(snow, r.v[8]);
            transpiration += r.transpiration();
        }
    }
    std::printf(
        "soil cover year: %.1f mm of precipitation, %.1f mm reached the soil, runoff %.1f mm, evaporation "
        "%.1f "
        "mm, transpiration %.1f mm, storage change %.1f mm, balance error %.3g mm (%.2g of the "
        "precipitation); "
        "most snow %.0f mm of water at a month's end\n",
        precipitation, totals[0] * toMillimetres, totals[1] * toMillimetres, totals[3] * toMillimetres,
        totals[4] * toMillimetres, totals[5] * toMillimetres, totals[6] * toMillimetres,
        totals[6] * toMillimetres / precipitation, snow);
    EXPECT_LT(std::fabs(totals[6] * toMillimetres), 1e-4 * precipitation);
    EXPECT_GT(snow, 20.0);
    EXPECT_LT(transpiration / 2, -10.0);
}
