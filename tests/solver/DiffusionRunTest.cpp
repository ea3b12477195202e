// Saturated confined flow and heat conduction through the whole road (an earlier steady run for the
// initial state, the data file, the calculation thread, the head file of the last step read back)
// against the series solution of a finite column after a step change at one end.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "solver/DataFileText.h"
#include "solver/HeadFileRows.h"
#include "solver/HeadlessRun.h"
#include "solver/RunTestSupport.h"
#include "support/ColumnSeries.h"
#include "support/DataFileColumns.h"

using namespace pellora::test;

namespace {

constexpr double kGammaW = 9.807;
constexpr double kLength = 1.0;  // m
constexpr double kKs = 1e-5;     // m/s
constexpr double kMv = 1e-5;     // per kPa
constexpr double kThermalConductivity = 2.0, kHeatCapacity = 2.0e6;

enum class Held { Head, Temperature };

// A horizontal strip kLength long and 0.1 m high of `columns` elements, saturated, its left end held at
// a head of `value` m (both nodes, so that the strip stays in hydrostatic equilibrium across its
// height), or at a temperature of `value` degrees; its right end is closed to what diffuses. The other
// field is held at 0 at both ends. The pressures stay within the linear part of the water-content curve.
DataFileModel Strip(int columns, Held held, double value) {
    DataFileModel m;
    m.title = "Diffusion strip";
    m.maxIterations = 20;
    m.tolerance = 1e-9;
    m.materials.push_back({1, 1, 1, 1});
    m.conductivity.push_back({"K", {{-100.0, kKs}, {0.0, kKs}, {100.0, kKs}}, kKs, 0.0});
    // Linear in the pressure: its slope, the storage, is m_v exactly.
    m.waterContent.push_back(
        {"Confined", {{-100.0, 0.4 - 100.0 * kMv}, {0.0, 0.4}, {100.0, 0.4 + 100.0 * kMv}}, 0.4, kMv});
    m.thermalConductivity.push_back({"Thermal K", {}, kThermalConductivity, 0.0});
    m.heatCapacity.push_back({"Heat capacity", {}, kHeatCapacity, 0.0});
    pellora::test::AddStrip(m, columns, kLength, 0.1, [&](DataFileNode& node, int i) {
        if (i == 0 || (held == Held::Temperature && i == columns)) {
            node.hydraulicType = 1;
            node.hydraulicValue = held == Held::Head ? value : 0.0;
        }
        if (i == 0 || (held == Held::Head && i == columns)) {
            node.thermalType = 1;
            node.thermalValue = held == Held::Temperature ? value : 0.0;
        }
    });
    return m;
}

}  // namespace

class DiffusionRunTest : public SolverRunTest {
protected:
    // Runs the strip from its steady state with 0 at the held end (an earlier steady run), the held end
    // at `jump` from t = 0, in `steps` equal steps to `end`, saving the last; returns the column of its
    // head file (1 heads, 4 temperatures), empty when a run failed.
    std::vector<double> Run(Held held, double jump, int steps, double end, int column) {
        if (!RunFile("initial", DataFileText(Strip(kColumns, held, 0.0)))) return {};
        DataFileModel m = Strip(kColumns, held, jump);
        m.analysisType = 2;
        for (int s = 1; s <= steps; ++s)
            m.steps.push_back({end / steps, end * s / steps, s == steps ? 1 : 0});
        m.startStep = 1;
        m.earlierRun = folder.File("initial.qnd");
        m.earlierStep = 0;
        if (!RunFile("strip", DataFileText(m))) return {};
        nodes = m.nodes;
        char name[32];
        std::snprintf(name, sizeof name, "strip.qh%02d", steps);
        return HeadFileColumn(folder.Read(name), column);
    }

    bool RunFile(const std::string& name, const std::string& text) {
        const bool solved = RunDataFile(name + ".qnd", text);
        EXPECT_EQ(log.find("Not converged"), std::string::npos) << name;
        if (!solved) ADD_FAILURE() << name << " failed\n" << log;
        return solved;
    }

    // The largest difference from `jump` x the series, over `jump`, with x measured from the held end.
    double RelativeError(const std::vector<double>& values, double jump, double t, double c) const {
        double worst = 0.0;
        EXPECT_EQ(values.size(), nodes.size());
        for (std::size_t i = 0; i < std::min(values.size(), nodes.size()); ++i)
            worst =
                std::max(worst, std::fabs(values[i] - jump * HeldEndColumnSeries(nodes[i].x, t, c, kLength)));
        return worst / jump;
    }

    static constexpr int kColumns = 40;
    std::vector<DataFileNode> nodes;
};

// Saturated confined flow: the pressure diffuses with c = K / (m_v gamma_w). On a fine strip the error
// is that of the implicit steps, and it halves with the step.
TEST_F(DiffusionRunTest, ConfinedFlowFollowsTheSeriesAtFirstOrderInTheStep) {
    const double c = kKs / (kMv * kGammaW);
    const double end = 1.0;  // s, c t / L^2 about 0.1
    std::vector<double> errors;
    for (int steps : {8, 16, 32}) {
        const std::vector<double> heads = Run(Held::Head, 1.0, steps, end, 1);
        ASSERT_FALSE(heads.empty()) << steps << " steps";
        errors.push_back(RelativeError(heads, 1.0, end, c));
    }
    EXPECT_LT(errors.back(), 0.01);
    for (std::size_t k = 1; k < errors.size(); ++k) {
        EXPECT_GT(errors[k - 1] / errors[k], 1.6) << "halving the step from " << k;
        EXPECT_LT(errors[k - 1] / errors[k], 2.4) << "halving the step from " << k;
    }
}

// Heat conduction in the saturated strip: the temperature diffuses with alpha = lambda / C.
TEST_F(DiffusionRunTest, HeatConductionFollowsTheSeries) {
    const double alpha = kThermalConductivity / kHeatCapacity;
    const double end = 0.1 * kLength * kLength / alpha;
    const std::vector<double> temperatures = Run(Held::Temperature, 10.0, 50, end, 4);
    ASSERT_FALSE(temperatures.empty());
    EXPECT_LT(RelativeError(temperatures, 10.0, end, alpha), 0.006);
}
