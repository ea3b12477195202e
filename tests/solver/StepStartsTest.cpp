// Each step of a run of fixed steps starts with its wetting front carried on: fewer iterations where the
// front crosses rows of nodes in a step, and the same answer to the iterations' tolerance.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "solver/DryLoamModels.h"
#include "solver/HeadFileRows.h"
#include "solver/RunState.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

namespace {

struct Outcome {
    int iterations = 0;
    std::vector<double> totals;  // the water balance of the last step
    std::vector<double> heads;   // of every node at the last step
};

class StepStartsTest : public SolverRunTest {
protected:
    void TearDown() override {
        SolverRun().continueWettingFronts = true;
        SolverRunTest::TearDown();
    }

    Outcome Run(const std::string& name, const DataFileModel& m, bool continuing) {
        SolverRun().continueWettingFronts = continuing;
        Outcome out;
        EXPECT_TRUE(RunDataFile(name + ".qnd", DataFileText(m))) << log;
        EXPECT_EQ(log.find("Not converged"), std::string::npos) << name;
        for (const std::string& line : Lines(name + ".qncnv")) {
            std::istringstream row(line);
            int step = 0, iterations = 0;
            double elapsed = 0.0;
            if (row >> step >> elapsed >> iterations) out.iterations += iterations;
        }
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%02d", static_cast<int>(m.steps.size()));
        out.totals = BalanceTotals(folder.Read(name + ".QEF" + suffix));
        out.heads = HeadsOf(folder.Read(name + ".qh" + suffix));
        return out;
    }
};

}  // namespace

// The loam column on elements of 5 and 2.5 mm, converged to the benchmark's 1e-3 m of head. Started from
// where the last step ended, and started with the front carried on, every step converges; carried on, the
// run takes fewer iterations (59 against 89, 80 against 99), and takes in and stores the same water with
// the same heads, to the last printed digits.
TEST_F(StepStartsTest, AColumnTakesFewerIterationsToTheSameAnswer) {
    for (double mm : {5.0, 2.5}) {
        SCOPED_TRACE(mm);
        DataFileModel m = DryLoamColumn(mm, false, 20);
        m.tolerance = 1e-3;
        m.maxIterations = 50;
        const Outcome from = Run("from", m, false);
        const Outcome carried = Run("carried", m, true);
        EXPECT_LT(carried.iterations, from.iterations);
        ASSERT_EQ(from.totals.size(), 7u);
        ASSERT_EQ(carried.totals.size(), 7u);
        const double infiltration = from.totals[2];
        ASSERT_GT(infiltration, 0.0);
        EXPECT_NEAR(carried.totals[2], infiltration, 1e-6 * infiltration);
        EXPECT_NEAR(carried.totals[5], carried.totals[2], 1e-6 * infiltration);  // all of it stored
        ASSERT_FALSE(from.heads.empty());
        ASSERT_EQ(carried.heads.size(), from.heads.size());
        for (std::size_t i = 0; i < from.heads.size(); ++i)
            EXPECT_NEAR(carried.heads[i], from.heads[i], 1e-5) << "node " << i + 1;
    }
}
