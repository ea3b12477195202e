// Gas transfer through the whole solver (the data file, the drivers, the result files read back) on a
// cover of uniform water content (ExampleModels.h: water drains through it at unit gradient, so every
// point holds the same pressure): oxygen into it in a transient run against the erfc profile of
// one-dimensional diffusion (Carslaw and Jaeger 1959); the run's report of a gas solve that did not
// converge; the refusal of bad gas properties. Radon through the same cover in a steady run is the
// radon-cover example (ExamplesTest.cpp).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "framework/TextScan.h"
#include "solver/DataFileText.h"
#include "solver/ExampleModels.h"
#include "solver/HeadFileRows.h"
#include "solver/HeadlessRun.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

namespace {

constexpr double kWidth = 0.2;

double Henry(double celsius) {
    return 0.025 * std::pow(10.0, -763.6 * (0.0033557 - 1.0 / (celsius + 273.3)));
}

}  // namespace

class GasRunTest : public SolverRunTest {
protected:
    // Runs a model that must succeed; the log must report no unconverged loop.
    bool Solve(const std::string& name, const DataFileModel& m) {
        const bool solved = RunDataFile(name + ".qnd", DataFileText(m));
        EXPECT_EQ(log.find("Not converged"), std::string::npos) << name << "\n" << log;
        if (!solved) ADD_FAILURE() << name << " failed\n" << log;
        return solved;
    }
    // Runs a model that is to be refused; the message boxes it showed.
    std::vector<std::string> Refused(const DataFileModel& m) {
        folder.Write("refused.qnd", DataFileText(m));
        std::ostringstream lines;
        CHeadlessRunBridge bridge(lines);
        EXPECT_EQ(RunDataFileHeadless(folder.File("refused.qnd"), bridge), 0);
        std::vector<std::string> shown = Shown();
        sink->Clear();
        return shown;
    }
};

// Oxygen into the cover from its surface, held at the atmosphere's 280 from t = 0, in a transient run from
// the cover's steady state without gas: the erfc profile of D / theta_eq, D taken without a storage
// factor below saturation.
TEST_F(GasRunTest, TransientOxygenIntoAnUnsaturatedCoverFollowsTheErfcProfile) {
    const double height = 1.0, c0 = 280.0;
    const int rows = 40;
    DataFileModel initial = DrainedCover(rows, height, kWidth, 0, 0.0, [](DataFileNode&, int, bool) {});
    ASSERT_TRUE(Solve("initial", initial));
    const std::vector<double> point = FirstMaterialRow(folder.Read("initial.qm00"));
    ASSERT_EQ(point.size(), 7u);
    const double P = 0.4, thetaW = point[3], S = thetaW / P;
    // D by hand, with the tortuosity exponents of f^(2x) + (1 - f)^x = 1 by bisection.
    auto root = [](double f) {
        double lo = 0.0, hi = 1.0;
        for (int k = 0; k < 100; ++k) {
            const double x = 0.5 * (lo + hi);
            (std::pow(f, 2 * x) + std::pow(1 - f, x) - 1 > 0 ? lo : hi) = x;
        }
        return 0.5 * (lo + hi);
    };
    const double H = Henry(kCoverTemperature);
    const double D = H * 2.2e-9 * S * S * std::pow(P * S, 2 * root(P * S)) +
                     1.8e-5 * (1 - S) * (1 - S) * std::pow(P * (1 - S), 2 * root(P * (1 - S)));
    const double alpha = D / ((P - thetaW) + H * thetaW);
    const double end = 0.1 * 0.1 / alpha;  // the front reaches some 0.3 m

    DataFileModel m = DrainedCover(rows, height, kWidth, 1, 0.0, [&](DataFileNode& node, int, bool top) {
        if (top) {
            node.gasType = 1;
            node.gasValue = c0;
        }
    });
    m.analysisType = 2;
    const int steps = 40;
    for (int s = 1; s <= steps; ++s) m.steps.push_back({end / steps, end * s / steps, s % 10 == 0 ? 1 : 0});
    m.startStep = 1;
    m.earlierRun = folder.File("initial.qnd");
    m.earlierStep = 0;
    ASSERT_TRUE(Solve("oxygen", m));
    double worst = 0.0;
    for (int saved = 10; saved <= steps; saved += 10) {
        char name[32];
        std::snprintf(name, sizeof name, "oxygen.qh%02d", saved);
        const std::vector<double> c = HeadFileColumn(folder.Read(name), 5);
        ASSERT_EQ(c.size(), m.nodes.size()) << name;
        const double t = end * saved / steps;
        for (std::size_t i = 0; i < m.nodes.size(); ++i) {
            const double z = height - m.nodes[i].y;
            worst = std::max(worst, std::fabs(c[i] - c0 * std::erfc(z / (2 * std::sqrt(alpha * t)))) / c0);
        }
    }
    const std::vector<double> last = FirstMaterialRow(folder.Read("oxygen.qm40"));
    ASSERT_EQ(last.size(), 7u);
    EXPECT_NEAR(last[6], D, 1e-3 * D) << "OxDiffCoeff";
    std::printf(
        "oxygen cover: theta_w %.4f, D %.4e m2/s, theta_eq %.4f; largest erfc difference %.2e of c0\n",
        thetaW, D, (P - thetaW) + H * thetaW, worst);
    EXPECT_LT(worst, 0.02);
}

// The gas that crosses the base of a cover layer is counted for the cover-flux file: oxygen held at 280 at
// the top of the cover and at 0 at its base, run to its steady state (a straight line); over the last
// step the gas mass through the base of the upper half, a layer of its own, grows by the steady flux
// D 280 / L per unit area (leaving the layer: negative).
TEST_F(GasRunTest, CoverLayerFileCountsTheGasThroughTheLayerBase) {
    const double height = 1.0, c0 = 280.0;
    const int rows = 20;
    DataFileModel initial = DrainedCover(rows, height, kWidth, 0, 0.0, [](DataFileNode&, int, bool) {});
    ASSERT_TRUE(Solve("initial", initial));
    DataFileModel m = DrainedCover(rows, height, kWidth, 1, 0.0, [&](DataFileNode& node, int j, bool top) {
        if (j == 0 || top) {
            node.gasType = 1;
            node.gasValue = top ? c0 : 0.0;
        }
        if (j == rows / 2) node.coverCode = 1;
    });
    for (std::size_t e = rows / 2; e < m.elements.size(); ++e) m.elements[e].coverLayer = 1;
    m.analysisType = 2;
    double elapsed = 0.0, increment = 1000.0;
    for (int step = 1; step <= 14; ++step, increment *= 2.0)
        m.steps.push_back({increment, elapsed += increment, 1});
    m.startStep = 1;
    m.earlierRun = folder.File("initial.qnd");
    m.earlierStep = 0;
    ASSERT_TRUE(Solve("layers", m));

    auto layerGas = [&](int step) {
        char name[32];
        std::snprintf(name, sizeof name, "layers.qcf%02d", step);
        std::istringstream in(folder.Read(name));
        std::string line;
        while (std::getline(in, line)) {
            int layer = 0;
            double v[7] = {};
            if (ScanText(line.c_str(), "Layer %d base: %lf %lf %lf %lf %lf %lf %lf", &layer, &v[0], &v[1],
                         &v[2], &v[3], &v[4], &v[5], &v[6]) == 8 &&
                layer == 1)
                return v[6];
        }
        ADD_FAILURE() << "no layer row in " << name;
        return 0.0;
    };
    const double D = FirstMaterialRow(folder.Read("layers.qm14"))[6];
    const double last = m.steps.back().increment;
    const double flux = (layerGas(14) - layerGas(13)) / last;
    EXPECT_NEAR(flux / (-D * c0 / height * kWidth), 1.0, 1e-3);
}

// An iterative gas solve that runs out of iterations keeps its values, reports the step as not converged
// in the run's lines and in the convergence log, and the run goes on to its end.
TEST_F(GasRunTest, GasSolveOutOfIterationsIsReportedAndTheRunGoesOn) {
    DataFileModel initial = DrainedCover(10, 1.0, kWidth, 0, 0.0, [](DataFileNode&, int, bool) {});
    ASSERT_TRUE(Solve("initial", initial));
    DataFileModel m = DrainedCover(10, 1.0, kWidth, 1, 0.0, [](DataFileNode& node, int, bool top) {
        if (top) {
            node.gasType = 1;
            node.gasValue = 280.0;
        }
    });
    m.analysisType = 2;
    m.steps = {{600.0, 600.0, 1}, {600.0, 1200.0, 1}};
    m.startStep = 1;
    m.earlierRun = folder.File("initial.qnd");
    m.earlierStep = 0;
    m.iterativeSolver = 1;
    m.solverMaxIterations = 1;
    // Beyond rounding: on a column the preconditioner is the exact factorisation, one iteration solves it.
    m.solverTolerance = 1e-30;
    ASSERT_TRUE(RunDataFile("oxygen.qnd", DataFileText(m))) << log;
    EXPECT_NE(log.find("Gas equations: iterative solver reached max iterations of 1;"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Not converged: the gas equations of step 2."), std::string::npos) << log;
    EXPECT_NE(folder.Read("oxygen.qncnv").find("Not converged: the gas equations of this step."),
              std::string::npos);
    EXPECT_FALSE(folder.Read("oxygen.qh02").empty());
    // Counted with the first such step, so that a batch run does not end as one that converged.
    EXPECT_EQ(SolverRun().firstGasStepNotConverged.load(), 1);
    EXPECT_EQ(SolverRun().gasStepsNotConverged.load(), 2);
}

// Gas properties that are negative or no numbers are refused when the run starts, naming the material; a
// run without gas leaves a negative half-life alone.
TEST_F(GasRunTest, NegativeOrNotANumberHalfLifeIsRefusedWithTheMaterialNumber) {
    auto with = [](int species, double halfLife) {
        DataFileModel m =
            DrainedCover(2, 1.0, kWidth, species, kRadonHalfLifeYears, [](DataFileNode& node, int, bool top) {
                if (top) node.gasType = 1;
            });
        m.materials.push_back(m.materials[0]);
        m.materials[1].halfLife = halfLife;
        return m;
    };
    for (const double halfLife : {-2.0, std::nan("")}) {
        SCOPED_TRACE(halfLife);
        const std::vector<std::string> shown = Refused(with(2, halfLife));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find("Material 2 has a gas half-life of"), std::string::npos) << shown[0];
        EXPECT_TRUE(folder.Read("refused.qh00").empty());
    }
    EXPECT_TRUE(Solve("nogas", with(0, -2.0)));
}
