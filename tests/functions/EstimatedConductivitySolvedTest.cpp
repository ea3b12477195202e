// A conductivity function estimated from the water-content function of the dry loam, given to the solver
// in place of the loam's own Mualem curve: the probe's corner takes in nearly the same water.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "functions/ConductivityEstimation.h"
#include "solver/DryLoamModels.h"
#include "solver/HeadFileRows.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

namespace {

class EstimatedConductivitySolvedTest : public SolverRunTest {
protected:
    // The probe on 49 nodes a side, cut to the corner the water reaches, for the 900 s of the benchmark.
    static DataFileModel Probe() {
        return DryLoamSection(49, false, DryLoam::kSteps, DryLoam::kIncrement, 0.75, 0.25);
    }
    // The probe with the loam's curves followed out to 10^5 m of suction, where the loam holds no more
    // than a tenth of a percent of its range above theta_r.
    static DataFileModel ProbeWithCurvesToTheResidual() {
        DataFileModel probe = Probe();
        DataFileModel loam;
        AddVanGenuchtenMaterial(loam, DryLoam::kSoil, "Loam K (Mualem)", "Loam (van Genuchten)", 1e5, 400);
        probe.conductivity[0] = loam.conductivity[0];
        probe.waterContent[0] = loam.waterContent[0];
        return probe;
    }
    // The cumulative infiltration of the last step of `m`, solved as `name`; every step converges.
    double Infiltration(const std::string& name, const DataFileModel& m) {
        EXPECT_TRUE(RunDataFile(name + ".qnd", DataFileText(m))) << log;
        EXPECT_EQ(log.find("Not converged"), std::string::npos) << name;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".QEF%02d", static_cast<int>(m.steps.size()));
        std::vector<double> totals = BalanceTotals(folder.Read(name + suffix));
        EXPECT_EQ(totals.size(), 7u);
        return totals.size() == 7u ? totals[2] : 0.0;
    }
    // The infiltration of `probe` solved with the van Genuchten estimate from its own water-content
    // function in place of its conductivity, 60 rows over the pressures of that function; -1 when the
    // estimate is refused. `offMualem`: the largest difference of log10 K from the loam's Mualem curve
    // over the rows below the wettest, which has Ks; `offInRun` the same over the suctions of the run.
    double EstimatedInfiltration(const DataFileModel& probe, double& offMualem, double& offInRun) {
        std::vector<CurvePoint> waterContent;
        for (const auto& [p, value] : probe.waterContent[0].points)
            waterContent.push_back({static_cast<float>(p), static_cast<float>(value), 0.0f});
        std::vector<CurvePoint> output(60);
        ConductivityEstimateInput in;
        in.saturatedConductivity = static_cast<float>(DryLoam::kKs);
        in.minimumPressure = waterContent.front().x;
        in.maximumPressure = 0.0f;
        in.pointCount = static_cast<int>(output.size());
        in.output = output.data();
        in.waterContent = waterContent.data();
        in.waterContentCount = static_cast<int>(waterContent.size());
        in.method = ConductivityEstimationMethod::VanGenuchten;
        if (EstimateConductivityFunction(in) != 1) return -1.0;
        offMualem = offInRun = 0.0;
        for (std::size_t i = 0; i + 1 < output.size(); ++i) {
            const double head = output[i].x / DryLoam::kGammaW;
            const double off = std::fabs(std::log10(output[i].y / DryLoam::Conductivity(head)));
            offMualem = std::max(offMualem, off);
            if (head >= DryLoam::kInitialHead) offInRun = std::max(offInRun, off);
        }
        DataFileModel estimated = probe;
        estimated.conductivity[0].points.clear();
        for (const CurvePoint& p : output) estimated.conductivity[0].points.push_back({p.x, p.y});
        estimated.conductivity[0].points.push_back({0.0, DryLoam::kKs});
        return Infiltration("estimated", estimated);
    }
};

}  // namespace

// Van Genuchten's estimate takes theta_r as the driest water content of the curve it is given. Followed
// out to the loam's residual water, the loam's curve gives m 0.372 instead of 0.375 and alpha 1 % high:
// log10 K stays within 0.02 of Mualem's over the suctions of the run (up to 10 m) and within 0.08 out to
// 10^5 m, and the section takes in 1.4 % less water than with the loam's own Mualem curve. The longer
// curves change nothing in the run itself: the loam is never drier than 10 m of suction.
TEST_F(EstimatedConductivitySolvedTest,
       ProbeWithCurvesToTheResidualTakesInItsWaterWithTheEstimatedConductivity) {
    const DataFileModel probe = ProbeWithCurvesToTheResidual();
    const double expected = Infiltration("mualem", probe);
    ASSERT_GT(expected, 0.0);
    EXPECT_NEAR(Infiltration("probe", Probe()), expected, 1e-3 * expected);
    double offMualem = 1.0, offInRun = 1.0;
    const double estimated = EstimatedInfiltration(probe, offMualem, offInRun);
    std::printf(
        "estimate from the curve to the residual: log10 K within %.4f of Mualem's (%.4f to 10 m), "
        "infiltration %+.2f %%\n",
        offMualem, offInRun, 100.0 * (estimated / expected - 1.0));
    EXPECT_NEAR(estimated, expected, 0.05 * expected);
    EXPECT_LT(offInRun, 0.025);
    EXPECT_LT(offMualem, 0.1);
}

// The probe's own curves end at 30 m of suction, where the loam still holds 6 % of its range of water
// above theta_r: half way up that curve lies wetter than the half way van Genuchten's approximation of m
// means, m comes out 0.397 instead of 0.375, and the section takes in 5.7 % more water. A fault in the
// estimate moves it far more (the integration methods of Fredlund and Xing and of Green and Corey give
// -39 % and +19 % on this soil; pinning Ks to the wettest row, a hundredth of a kPa below saturation where
// Mualem's conductivity is 0.93 Ks, gives +9.2 %).
TEST_F(EstimatedConductivitySolvedTest, ProbeWithTheEstimateFromItsCurveCutAt30MetresTakesInTheLoamsWater) {
    const DataFileModel probe = Probe();
    const double expected = Infiltration("mualem", probe);
    ASSERT_GT(expected, 0.0);
    double offMualem = 1.0, offInRun = 1.0;
    const double estimated = EstimatedInfiltration(probe, offMualem, offInRun);
    std::printf(
        "estimate from the curve cut at 30 m: log10 K within %.4f of Mualem's (%.4f to 10 m), infiltration "
        "%+.2f %%\n",
        offMualem, offInRun, 100.0 * (estimated / expected - 1.0));
    EXPECT_NEAR(estimated, expected, 0.07 * expected);
}
