// Ground freezing through the whole road: a saturated column whose surface is held below the
// phase-change temperature from t = 0 freezes downwards, and its front follows the two-phase solution
// of Neumann (Carslaw and Jaeger 1959, section 11.2).

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "framework/TextScan.h"
#include "solver/DataFileText.h"
#include "solver/HeadlessRun.h"
#include "solver/RunTestSupport.h"
#include "support/DataFileColumns.h"

using namespace pellora::test;

namespace {

constexpr double kDay = 86400.0;
constexpr char kSearchCompleted[] = "Phase change search completed.";
constexpr double kSurface = -10.0, kInitial = 5.0;  // deg C; the phase-change temperature is 0
constexpr double kDepth = 2.0, kWidth = 0.1;        // m; the cold does not reach the bottom in the run
constexpr double kFineDepth = 0.6;                  // the front stays in the finely meshed top

// Pore water freezes between 0 and -0.05 C: the unfrozen water content follows the water-content
// function at the freezing suction of 1110 kPa per degree below 0, and this one falls from theta_s at
// 0 kPa to its residual value at -55.5 kPa. Against the 15 C of the problem the freezing is sharp, as
// Neumann assumes, while the curve stays smooth and monotone.
constexpr double kSaturated = 0.4, kResidual = 0.05, kFullyFrozenPressure = -55.5;
// Constant thermal functions: every property is then uniform within each phase.
constexpr double kConductivity = 1.5, kHeatCapacity = 2.5e6;  // W/m/C, J/m3/C
constexpr double kLatentHeat = 3.34e8;                        // J per m3 of water

// Frozen soil keeps its water-content argument (the pore pressure, held here) and gains the ice terms
// of the thermal properties for the ice content theta_i = 1.09 (theta_s - theta_r), with the constants
// of the SI unit system (water and ice conductivity 0.605 and 2.23, ice 2094 J/kg/C at 1900 kg/m3).
constexpr double kIce = 1.09 * (kSaturated - kResidual);
const double kFrozenConductivity =
    kConductivity + kIce * (2.23 - 1.09 * 0.605) / (kSaturated + kIce + 1.0 - kSaturated);
const double kFrozenHeatCapacity = kHeatCapacity + 2094.0 * 1900.0 * 1.09 * kIce / (2.7 * (1.0 - kSaturated));
// The latent heat is carried by the water that freezes, per unit volume of soil.
constexpr double kVolumetricLatentHeat = kLatentHeat * (kSaturated - kResidual);

// The root lambda of Neumann's equation, X(t) = 2 lambda sqrt(alpha_f t), by bisection: the left side
// falls from +infinity at 0 and the right side rises, so the root is single.
double NeumannRoot() {
    const double af = kFrozenConductivity / kFrozenHeatCapacity, au = kConductivity / kHeatCapacity;
    const double nu = std::sqrt(af / au);
    const double cold = 0.0 - kSurface, warm = kInitial - 0.0;
    auto f = [&](double l) {
        return std::exp(-l * l) / std::erf(l) -
               kConductivity * std::sqrt(af) * warm / (kFrozenConductivity * std::sqrt(au) * cold) *
                   std::exp(-nu * nu * l * l) / std::erfc(nu * l) -
               l * kVolumetricLatentHeat * std::sqrt(M_PI) / (kFrozenHeatCapacity * cold);
    };
    double low = 1e-9, high = 5.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (low + high);
        (f(mid) > 0.0 ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

double NeumannFront(double t) {
    return 2.0 * NeumannRoot() * std::sqrt(kFrozenConductivity / kFrozenHeatCapacity * t);
}

// Element heights: h over the top metre, 5 h below it.
std::vector<double> Levels(double h) {
    std::vector<double> depths{0.0};
    const int fine = static_cast<int>(std::lround(kFineDepth / h));
    const int coarse = static_cast<int>(std::lround((kDepth - kFineDepth) / (5.0 * h)));
    for (int i = 1; i <= fine; ++i) depths.push_back(kFineDepth * i / fine);
    for (int i = 1; i <= coarse; ++i) depths.push_back(kFineDepth + (kDepth - kFineDepth) * i / coarse);
    return depths;
}

// The column, 3 m deep, its surface at y = 3 m. The heads are held hydrostatic with the water table
// 1 m above the surface, so the soil stays saturated and still and only heat moves. The surface nodes
// are held at -10 C from the first step, the bottom nodes at the initial 5 C.
DataFileModel FreezingColumn(double h, double dt, const std::vector<double>& savedDays) {
    DataFileModel m;
    m.title = "Freezing column";
    m.analysisType = 2;
    m.groundFreezing = 1;
    m.phaseChangeTemperature = 0.0;
    m.latentHeat = kLatentHeat;
    m.phaseChangePoints = 1000;
    m.maxIterations = 100;
    m.tolerance = 1e-3;  // C, the change of the temperatures between iterations
    m.materials.push_back({1, 1, 1, 1});
    m.conductivity.push_back({"K", {}, 1e-6, 0.0});
    m.waterContent.push_back(
        {"Freezing",
         {{-1e6, kResidual}, {-1e4, kResidual}, {kFullyFrozenPressure, kResidual}, {0.0, kSaturated}},
         kSaturated,
         1e-7});
    m.thermalConductivity.push_back({"Thermal K", {}, kConductivity, 0.0});
    m.heatCapacity.push_back({"Heat capacity", {}, kHeatCapacity, 0.0});

    const std::vector<double> depths = Levels(h);
    std::vector<double> levels;
    for (double depth : depths) levels.push_back(kDepth - depth);
    const int last = static_cast<int>(levels.size()) - 1;
    pellora::test::AddColumn(m, levels, kWidth, [last](DataFileNode& node, int j) {
        node.hydraulicType = 1;
        node.hydraulicValue = kDepth + 1.0;
        node.thermalInitial = 1;
        node.initialTemperature = kInitial;
        if (j == 0 || j == last) {
            node.thermalType = 1;
            node.thermalValue = j == 0 ? kSurface : kInitial;
        }
    });

    const int steps = static_cast<int>(std::lround(savedDays.back() * kDay / dt));
    for (int i = 1; i <= steps; ++i) {
        bool save = false;
        for (double day : savedDays) save = save || std::lround(day * kDay / dt) == i;
        m.steps.push_back({dt, i * dt, save ? 1 : 0});
    }
    return m;
}

}  // namespace

class FreezingFrontTest : public SolverRunTest {
protected:
    // Runs the model; false when the run failed.
    bool Run(const DataFileModel& model, const std::string& name) {
        return RunDataFile(name + ".qnd", DataFileText(model));
    }

    // The depth of the 0 C isotherm down the left side of the column in a head file, interpolated
    // between the nodes on either side of it; -1 when the file has no such crossing.
    double FrontDepth(const DataFileModel& m, const std::string& file) {
        std::vector<double> temperature(m.nodes.size(), NAN);
        for (const std::string& line : Lines(file)) {
            int node = 0;
            double head = 0.0, flux = 0.0, volume = 0.0, t = 0.0;
            if (ScanText(line.c_str(), "%d %lf %lf %lf %lf", &node, &head, &flux, &volume, &t) == 5 &&
                node >= 1 && static_cast<std::size_t>(node) <= temperature.size())
                temperature[static_cast<std::size_t>(node - 1)] = t;
        }
        // Left nodes are the odd numbers, from the surface down.
        for (std::size_t i = 2; i < m.nodes.size(); i += 2) {
            const double above = temperature[i - 2], below = temperature[i];
            if (std::isnan(above) || std::isnan(below)) return -1.0;
            if (above < 0.0 && below >= 0.0) {
                const double ya = m.nodes[i - 2].y, yb = m.nodes[i].y;
                return kDepth - (ya + (yb - ya) * (0.0 - above) / (below - above));
            }
        }
        return -1.0;
    }

    // The mean front error over the saved days, each checked against a few per cent of the front plus
    // half an element: linear interpolation across the kink of the profile at the front places it up to
    // about a third of an element too deep. Every step has to converge.
    double FrontError(double h, double dt, const std::string& name) {
        const std::vector<double> days{1.0, 2.0, 4.0};
        const DataFileModel m = FreezingColumn(h, dt, days);
        EXPECT_TRUE(Run(m, name)) << log;
        EXPECT_EQ(log.find("Not converged"), std::string::npos) << name;
        // Every step completes its phase-change search and says so once.
        std::size_t completions = 0;
        for (std::size_t at = log.find(kSearchCompleted); at != std::string::npos;
             at = log.find(kSearchCompleted, at + 1))
            ++completions;
        EXPECT_EQ(completions, m.steps.size()) << name;
        double sum = 0.0;
        for (double day : days) {
            const int step = static_cast<int>(std::lround(day * kDay / dt));
            char file[64];
            std::snprintf(file, sizeof file, "%s.qh%02d", name.c_str(), step);
            const double front = FrontDepth(m, file);
            const double expected = NeumannFront(day * kDay);
            EXPECT_NEAR(front, expected, 0.03 * expected + 0.5 * h) << name << ", day " << day;
            sum += std::fabs(front - expected);
        }
        return sum / static_cast<double>(days.size());
    }
};

// Halving the elements and quartering the step (the time error is of first order, the front's of the
// order of the element) at least halves the error.
TEST_F(FreezingFrontTest, FrontFollowsNeumannAndConvergesUnderRefinement) {
    const double coarse = FrontError(0.1, 2.0 * 3600.0, "coarse");
    const double fine = FrontError(0.05, 0.5 * 3600.0, "fine");
    EXPECT_LT(fine, 0.5 * coarse);
}
