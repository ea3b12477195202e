// Steady flow through the whole road: a data file, the calculation thread, the head file read back,
// compared with closed-form solutions.

#include <cmath>
#include <sstream>

#include "framework/TextScan.h"
#include "solver/DataFileText.h"
#include "solver/HeadFileRows.h"
#include "solver/HeadlessRun.h"
#include "solver/RunTestSupport.h"
#include "support/DataFileColumns.h"

using namespace pellora::test;

namespace {

constexpr double kGammaW = 9.807;
constexpr double kKs = 1e-5;  // m/s
// K falls two decades over ten metres of suction: K = Ks exp(alpha psi), alpha = ln(100) / 10 per metre.
constexpr double kSuctionSpan = 10.0;
const double kAlpha = std::log(100.0) / kSuctionSpan;

// A material with an exponential conductivity (log10 K linear in the pressure), a water content and
// constant thermal properties.
void AddGardnerMaterial(DataFileModel& m) {
    m.materials.push_back({1, 1, 1, 1});
    m.conductivity.push_back({"Gardner K", {{-kSuctionSpan * kGammaW, kKs / 100.0}, {0.0, kKs}}, kKs, 0.0});
    m.waterContent.push_back({"Silt", {{-100.0, 0.2}, {-10.0, 0.35}, {0.0, 0.4}}, 0.4, 1e-5});
    m.thermalConductivity.push_back({"Thermal K", {}, 2.0, 0.0});
    m.heatCapacity.push_back({"Heat capacity", {}, 2.0e6, 0.0});
}

}  // namespace

class SteadyPhysicsTest : public SolverRunTest {
protected:
    // Runs the model and returns its heads read back from the head file.
    std::vector<double> Run(const DataFileModel& model, const std::string& name) {
        EXPECT_TRUE(RunDataFile(name + ".qnd", DataFileText(model))) << log;
        EXPECT_EQ(log.find("Not converged"), std::string::npos) << log;
        return HeadsOf(folder.Read(name + ".qh00"));
    }
};

// Gardner (1958): steady vertical flow through a soil with K = Ks exp(alpha psi) above a water table at
// z = 0, with a uniform infiltration Q (negative: evaporation), has the pressure head
//   psi(z) = ln(Q / Ks + (1 - Q / Ks) exp(-alpha z)) / alpha.
// A column one metre wide and five high, water table at its base, the flux applied at its top.
TEST_F(SteadyPhysicsTest, UnsaturatedColumnMatchesGardnersSolution) {
    const double height = 5.0;
    for (double Q : {1e-6, -5e-7}) {
        double previousError = 0.0;
        for (int rows : {10, 20, 40}) {
            SCOPED_TRACE("Q = " + std::to_string(Q) + ", rows = " + std::to_string(rows));
            DataFileModel m;
            m.title = "Gardner column";
            m.maxIterations = 200;
            m.tolerance = 1e-9;
            AddGardnerMaterial(m);
            pellora::test::AddColumnOverWaterTable(m, pellora::test::EvenLevels(height, rows), 1.0, Q);
            const std::vector<double> heads = Run(m, "gardner");
            ASSERT_EQ(heads.size(), m.nodes.size());
            double error = 0.0;
            for (std::size_t i = 0; i < heads.size(); ++i) {
                const double z = m.nodes[i].y;
                const double psi = std::log(Q / kKs + (1.0 - Q / kKs) * std::exp(-kAlpha * z)) / kAlpha;
                error = std::max(error, std::fabs(heads[i] - (z + psi)));
            }
            // Second order: each halving of the rows quarters the error.
            if (previousError > 0.0) {
                EXPECT_LT(error, 0.3 * previousError);
            }
            if (rows == 40) {
                EXPECT_LT(error, 1e-3);
            }
            previousError = error;
        }
    }
}

// Thiem: steady confined radial flow between two heads, h(r) = h1 + (h2 - h1) ln(r / r1) / ln(r2 / r1),
// in an axisymmetric section one metre high from r = 1 to r = 11 m.
TEST_F(SteadyPhysicsTest, RadialFlowMatchesThiem) {
    const double r1 = 1.0, r2 = 11.0, h1 = 10.0, h2 = 12.0;
    double previousError = 0.0;
    for (int columns : {10, 20, 40}) {
        SCOPED_TRACE("columns = " + std::to_string(columns));
        DataFileModel m;
        m.title = "Thiem";
        m.analysisView = 2;
        AddGardnerMaterial(m);
        for (int i = 0; i <= columns; ++i) {
            const double r = AsWritten(r1 + (r2 - r1) * i / columns);
            const int bottom = m.AddNode(r, 0.0), top = m.AddNode(r, 1.0);
            for (int n : {bottom, top}) {
                if (i == 0 || i == columns) {
                    m.Node(n).hydraulicType = 1;
                    m.Node(n).hydraulicValue = i == 0 ? h1 : h2;
                    m.Node(n).thermalType = 1;
                    m.Node(n).thermalValue = 10.0;
                }
            }
            if (i > 0) m.AddElement({bottom - 2, bottom, top, top - 2});
        }
        const std::vector<double> heads = Run(m, "thiem");
        ASSERT_EQ(heads.size(), m.nodes.size());
        double error = 0.0;
        for (std::size_t i = 0; i < heads.size(); ++i) {
            const double r = m.nodes[i].x;
            error = std::max(error,
                             std::fabs(heads[i] - (h1 + (h2 - h1) * std::log(r / r1) / std::log(r2 / r1))));
        }
        if (previousError > 0.0) {
            EXPECT_LT(error, 0.3 * previousError);  // second order
        }
        if (columns == 40) {
            EXPECT_LT(error, 2e-3);
        }
        previousError = error;
    }
}
