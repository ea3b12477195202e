// Infiltration into dry loam (pressure head -10 m) through the whole run: a column against a fully
// implicit reference converged in space and time, and a small vertical section solved directly and
// iteratively with every temperature held.

#include <cmath>
#include <string>
#include <vector>

#include "solver/DryLoamModels.h"
#include "solver/HeadFileRows.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

namespace {

// The column's cumulative infiltration at 900 s by the reference, m3 per m.
constexpr double kColumnReference = 1.60e-4;

class DryInfiltrationTest : public SolverRunTest {
protected:
    // Runs `m` as `name` and returns the water-balance totals of its last step; every step converges.
    std::vector<double> Totals(const std::string& name, const DataFileModel& m) {
        EXPECT_TRUE(RunDataFile(name + ".qnd", DataFileText(m))) << log;
        EXPECT_EQ(log.find("Not converged"), std::string::npos) << name;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".QEF%02d", static_cast<int>(m.steps.size()));
        return BalanceTotals(folder.Read(name + suffix));
    }
};

}  // namespace

// A front entering dry soil crosses ordinary elements: with elements of 10 and 5 mm the column takes in
// the reference's water to within half a per cent, closer on the finer mesh, and the water balance
// closes; so does a column of elements whose sides zigzag across the flow. K interpolated from the
// nodes to the points took in 15 % and 6.5 % too much (18.5 % and 8.3 % on the zigzag); K at the
// points' pressures of the step's mean took in less than a third of it.
TEST_F(DryInfiltrationTest, ColumnTakesInTheReferencesWaterOnCoarseElements) {
    struct Mesh {
        const char* name;
        DataFileModel (*model)(double, bool, int, double);
        double widthPerMm;  // the column's width over the reference's 0.01 m per mm of element; 0: the same
    };
    const Mesh meshes[] = {{"column", DryLoamColumn, 0.0}, {"zigzag", DryLoamZigzagColumn, 0.4}};
    for (const Mesh& mesh : meshes) {
        std::vector<double> errors;
        for (double height : {10.0, 5.0}) {
            SCOPED_TRACE(std::string(mesh.name) + " " + std::to_string(height));
            const std::vector<double> totals =
                Totals(mesh.name, mesh.model(height, false, DryLoam::kSteps, DryLoam::kIncrement));
            ASSERT_EQ(totals.size(), 7u);
            const double infiltration = totals[2];
            EXPECT_NEAR(totals[5], infiltration, 1e-9 * infiltration);  // all of it stored
            EXPECT_LT(std::fabs(totals[6]), 1e-9 * infiltration);
            const double width = mesh.widthPerMm > 0.0 ? mesh.widthPerMm * height : 1.0;
            errors.push_back(infiltration / (kColumnReference * width) - 1.0);
        }
        SCOPED_TRACE(mesh.name);
        EXPECT_LT(std::fabs(errors[0]), 0.006);
        EXPECT_LT(std::fabs(errors[1]), 0.003);
        EXPECT_LT(std::fabs(errors[1]), std::fabs(errors[0]));
    }
}

// Every temperature held: the heat rows' values dwarf the water loads, yet the iterative solve stops on
// the free equations and gives the direct solve's infiltration; the balance closes either way.
TEST_F(DryInfiltrationTest, IterativeSolveGivesTheDirectAnswerWithTheHeatHeld) {
    const std::vector<double> direct = Totals("direct", DryLoamSection(9, false, 4));
    const std::vector<double> iterative = Totals("iterative", DryLoamSection(9, true, 4));
    ASSERT_EQ(direct.size(), 7u);
    ASSERT_EQ(iterative.size(), 7u);
    ASSERT_GT(direct[2], 1e-4);
    EXPECT_NEAR(iterative[2], direct[2], 1e-6 * direct[2]);
    EXPECT_LT(std::fabs(direct[6]), 1e-9 * direct[2]);
    EXPECT_LT(std::fabs(iterative[6]), 1e-6 * direct[2]);
    EXPECT_EQ(log.find("Iterative solver reached max iterations"), std::string::npos);
}
