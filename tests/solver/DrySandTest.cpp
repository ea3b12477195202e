// Infiltration into a dry coarse sand, where the nonlinear iteration is what costs: K falls by decades
// within a node's reach of the front, and Newton's linearisation of it can throw nodes far from the answer.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "solver/DryLoamModels.h"
#include "solver/HeadFileRows.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

namespace {

// Carsel and Parrish's (1988) class mean of sand.
constexpr VanGenuchtenSoil kCoarseSand{0.43, 0.045, 14.5, 2.68, 8.25e-5};
constexpr int kSteps = 10;

// The dry section of 13 nodes a side in the sand, 10 steps of 15 s, converging to `tolerance` (m of
// head) in at most `iterations` a step.
DataFileModel DrySandSection(bool iterative, double tolerance, int iterations) {
    DataFileModel m = DryLoamSection(13, iterative, kSteps);
    m.materials.clear();
    m.conductivity.clear();
    m.waterContent.clear();
    m.thermalConductivity.clear();
    m.heatCapacity.clear();
    AddVanGenuchtenMaterial(m, kCoarseSand, "Sand K (Mualem)", "Sand (van Genuchten)");
    m.tolerance = tolerance;
    m.maxIterations = iterations;
    return m;
}

class DrySandTest : public SolverRunTest {
protected:
    // The iterations of each step from the convergence log's rows.
    std::vector<int> StepIterations(const std::string& name) {
        std::vector<int> counts;
        for (const std::string& line : Lines(name + ".qncnv")) {
            std::istringstream row(line);
            int step = 0, iterations = 0;
            double elapsed = 0.0;
            if (row >> step >> elapsed >> iterations) counts.push_back(iterations);
        }
        return counts;
    }
};

}  // namespace

// At the tolerance of the benchmark probe (1e-3 m, 50 iterations) every step converges, in a few
// iterations each, as in loam; the section takes in the water of a run converged a thousand times closer,
// and stores all of it. Newton's steps that overshot, kept and left to Picard's iterations to undo, ended
// the probe's run with water flowing out of the section; taken back, they left the front to Picard's
// iterations (43 here); placed along the nodes' water content, they carry it (29), and with each step
// started where the last one's gain of water content carries the front, in 23.
TEST_F(DrySandTest, EveryStepConvergesInAFewIterationsToTheConvergedAnswer) {
    for (bool iterative : {false, true}) {
        SCOPED_TRACE(iterative ? "iterative" : "direct");
        ASSERT_TRUE(RunDataFile("close.qnd", DataFileText(DrySandSection(iterative, 1e-6, 200)))) << log;
        ASSERT_TRUE(RunDataFile("probe.qnd", DataFileText(DrySandSection(iterative, 1e-3, 50)))) << log;
        EXPECT_EQ(log.find("Not converged"), std::string::npos);
        const std::vector<int> counts = StepIterations("probe");
        ASSERT_EQ(counts.size(), static_cast<std::size_t>(kSteps));
        int total = 0;
        for (int count : counts) total += count;
        EXPECT_LE(total, 7 * kSteps / 2);

        const std::vector<double> close = BalanceTotals(folder.Read("close.QEF10"));
        const std::vector<double> probe = BalanceTotals(folder.Read("probe.QEF10"));
        ASSERT_EQ(close.size(), 7u);
        ASSERT_EQ(probe.size(), 7u);
        const double infiltration = probe[2];
        ASSERT_GT(infiltration, 0.0);
        EXPECT_NEAR(infiltration, close[2], 1e-3 * close[2]);
        // All of it stored, to the printed digits and the iteration's tolerance.
        EXPECT_NEAR(probe[5], infiltration, 1e-6 * infiltration);
        EXPECT_LT(std::fabs(probe[6]), 1e-6 * infiltration);
    }
}
