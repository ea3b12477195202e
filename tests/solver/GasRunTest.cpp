// Gas transfer through the whole solver (the data file, the drivers, the result files read back) on a
// cover of uniform water content: steady water flowing down at unit gradient, a constant conductivity, so
// every point holds the same pressure. Against one-dimensional diffusion with decay (Carslaw and Jaeger
// 1959): radon through the cover in a steady analysis (the sinh profile and its exhalation), oxygen into
// it in a transient one (the erfc profile); and the run's refusals and reports.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "framework/TextScan.h"
#include "solver/DataFileText.h"
#include "solver/HeadFileRows.h"
#include "solver/HeadlessRun.h"
#include "solver/RunMessages.h"
#include "solver/RunTestSupport.h"
#include "support/DataFileColumns.h"

using namespace pellora::test;

namespace {

constexpr double kGammaW = 9.807;
constexpr double kK = 1e-7;  // m/s at every pressure
constexpr double kWidth = 0.2;
constexpr double kPressureHead = -1.0;  // m, everywhere in the cover
constexpr double kTemperature = 10.0;
constexpr double kRadonHalfLife = 3.8235 / 365.0;  // years

// A cover `height` high: its base held at the pressure head kPressureHead, water entering its top at the
// conductivity (so the pressure is the same everywhere), 10 degrees throughout; `gas(node, level, top)`
// gives each node its gas condition.
template <class Gas>
DataFileModel Cover(int rows, double height, int species, Gas gas) {
    DataFileModel m;
    m.title = "Gas cover";
    m.maxIterations = 30;
    m.tolerance = 1e-8;
    m.gas = species;
    m.materials.push_back({1, 1, 1, 1, species == 2 ? kRadonHalfLife : 0.0});
    m.conductivity.push_back({"K", {{-1000.0, kK}, {0.0, kK}}, kK, 0.0});
    m.waterContent.push_back({"Cover water content",
                              {{-1000.0, 0.05}, {-100.0, 0.1}, {-30.0, 0.2}, {-10.0, 0.3}, {0.0, 0.4}},
                              0.4,
                              1e-6});
    m.thermalConductivity.push_back({"Thermal K", {}, 1.5, 0.0});
    m.heatCapacity.push_back({"Heat capacity", {}, 2.4e6, 0.0});
    AddColumn(m, EvenLevels(height, rows), kWidth, [&](DataFileNode& node, int j) {
        if (j == 0) {
            node.hydraulicType = 1;
            node.hydraulicValue = kPressureHead;  // a head at y = 0
        }
        if (j == rows) {
            node.hydraulicType = 2;
            node.hydraulicValue = kK * kWidth / 2.0;
        }
        if (j == 0 || j == rows) {
            node.thermalType = 1;
            node.thermalValue = kTemperature;
        }
        node.thermalInitial = 1;
        node.initialTemperature = kTemperature;
        gas(node, j, j == rows);
    });
    return m;
}

// One row of a material-property file: pressure, conductivity, slope, water content, ice, vapour pressure,
// diffusion coefficient of the first point.
std::vector<double> FirstMaterialRow(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    for (int row = 1; std::getline(in, line); ++row) {
        int element = 0, point = 0;
        std::vector<double> v(7, 0.0);
        if (row > 8 && ScanText(line.c_str(), "%d %d %lf %lf %lf %lf %lf %lf %lf", &element, &point, &v[0],
                                &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]) == 9)
            return v;
    }
    return {};
}

double Henry(double celsius) {
    return 0.025 * std::pow(10.0, -763.6 * (0.0033557 - 1.0 / (celsius + 273.3)));
}

double RadonPartition(double T) {
    return 5e-8 * std::pow(T, 4) - 1e-5 * std::pow(T, 3) + 0.0007 * T * T - 0.0256 * T + 0.5483;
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

// A steady analysis of radon from waste under the cover: the base held at c0, the surface at 0. The
// cover's water content, read back from the material-property file, gives D, H and theta_eq by hand; the
// steady state keeps the decay, so the head file holds the sinh profile and its surface nodes the
// exhalation D c0 / (l sinh(L / l)) per unit area (the straight line would let out about twice as much
// here). The water state of the gas is the cover's own, not a mean with the run's start at zero pressure.
TEST_F(GasRunTest, SteadyRadonThroughACoverFollowsTheSinhProfileAndItsExhalation) {
    const double height = 1.5, c0 = 1e5;
    const int rows = 30;
    const DataFileModel m = Cover(rows, height, 2, [&](DataFileNode& node, int j, bool top) {
        if (j == 0 || top) {
            node.gasType = 1;
            node.gasValue = top ? 0.0 : c0;
        }
    });
    ASSERT_TRUE(Solve("radon", m));
    const std::vector<double> point = FirstMaterialRow(folder.Read("radon.qm00"));
    ASSERT_EQ(point.size(), 7u);
    const double P = 0.4, thetaW = point[3], S = thetaW / P;
    ASSERT_LT(thetaW, 0.35) << "the cover is unsaturated";
    ASSERT_NEAR(point[0], kPressureHead * kGammaW, 1e-6);
    const double D = 1.1e-5 * P * std::exp(-6.0 * S * P - 6.0 * std::pow(S, 14.0 * P));
    EXPECT_NEAR(point[6], D, 1e-6 * D) << "OxDiffCoeff";
    const double decay = std::log(2.0) / (AsWritten(kRadonHalfLife) * 31536000.0);
    const double equivalent = (P - thetaW) + RadonPartition(kTemperature) * thetaW;
    const double l = std::sqrt(D / (decay * equivalent));

    const std::string heads = folder.Read("radon.qh00");
    const std::vector<double> c = HeadFileColumn(heads, 5), flux = HeadFileColumn(heads, 6);
    ASSERT_EQ(c.size(), m.nodes.size());
    double worst = 0.0, exhaled = 0.0;
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        const double y = m.nodes[i].y;
        worst = std::max(worst, std::fabs(c[i] - c0 * std::sinh((height - y) / l) / std::sinh(height / l)));
        if (y == height) exhaled -= flux[i];
    }
    const double exhalation = D * c0 / (l * std::sinh(height / l));
    std::printf("radon cover: L / l = %.3f, profile error %.2e of c0, exhalation %.6e against %.6e per m2\n",
                height / l, worst / c0, exhaled / kWidth, exhalation);
    EXPECT_GT(height / l, 2.0);
    EXPECT_LT(worst / c0, 2e-3);
    EXPECT_NEAR(exhaled / kWidth / exhalation, 1.0, 3e-3);
    // What enters from the waste is what leaves at the surface plus what decays on the way: less.
    double entered = 0.0;
    for (std::size_t i = 0; i < m.nodes.size(); ++i)
        if (m.nodes[i].y == 0.0) entered += flux[i];
    EXPECT_NEAR(entered / kWidth, exhalation * std::cosh(height / l), 3e-3 * entered / kWidth);
}

// Oxygen into the cover from its surface, held at the atmosphere's 280 from t = 0, in a transient run from
// the cover's steady state without gas: the erfc profile of D / theta_eq, D taken without a storage
// factor below saturation.
TEST_F(GasRunTest, TransientOxygenIntoAnUnsaturatedCoverFollowsTheErfcProfile) {
    const double height = 1.0, c0 = 280.0;
    const int rows = 40;
    DataFileModel initial = Cover(rows, height, 0, [](DataFileNode&, int, bool) {});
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
    const double H = Henry(kTemperature);
    const double D = H * 2.2e-9 * S * S * std::pow(P * S, 2 * root(P * S)) +
                     1.8e-5 * (1 - S) * (1 - S) * std::pow(P * (1 - S), 2 * root(P * (1 - S)));
    const double alpha = D / ((P - thetaW) + H * thetaW);
    const double end = 0.1 * 0.1 / alpha;  // the front reaches some 0.3 m

    DataFileModel m = Cover(rows, height, 1, [&](DataFileNode& node, int, bool top) {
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

// An iterative gas solve that runs out of iterations keeps its values, reports the step as not converged
// in the run's lines and in the convergence log, and the run goes on to its end.
TEST_F(GasRunTest, GasSolveOutOfIterationsIsReportedAndTheRunGoesOn) {
    DataFileModel initial = Cover(10, 1.0, 0, [](DataFileNode&, int, bool) {});
    ASSERT_TRUE(Solve("initial", initial));
    DataFileModel m = Cover(10, 1.0, 1, [](DataFileNode& node, int, bool top) {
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
    ASSERT_TRUE(RunDataFile("oxygen.qnd", DataFileText(m))) << log;
    EXPECT_NE(log.find("Gas equations: iterative solver reached max iterations of 1;"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Not converged: the gas equations of step 2."), std::string::npos) << log;
    EXPECT_NE(folder.Read("oxygen.qncnv").find("Not converged: the gas equations of this step."),
              std::string::npos);
    EXPECT_FALSE(folder.Read("oxygen.qh02").empty());
}

// Gas properties that are negative or no numbers are refused when the run starts, naming the material; a
// run without gas leaves a negative half-life alone.
TEST_F(GasRunTest, NegativeOrNotANumberHalfLifeIsRefusedWithTheMaterialNumber) {
    auto with = [](int species, double halfLife) {
        DataFileModel m = Cover(2, 1.0, species, [](DataFileNode& node, int, bool top) {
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
