// A conductivity function estimated from the water-content curve of the dry loam, given to the solver in
// place of the loam's own Mualem curve: the probe's corner takes in nearly the same water.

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
    // The infiltration of `reference` solved with the van Genuchten estimate from `waterContent` in
    // place of its conductivity, over the pressures of its water-content function; -1 when the
    // estimate is refused.
    double EstimatedInfiltration(const DataFileModel& reference, std::vector<CurvePoint> waterContent) {
        std::vector<CurvePoint> output(60);
        ConductivityEstimateInput in;
        in.saturatedConductivity = static_cast<float>(DryLoam::kKs);
        in.minimumPressure = static_cast<float>(reference.waterContent[0].points.front().first);
        in.maximumPressure = 0.0f;
        in.pointCount = static_cast<int>(output.size());
        in.output = output.data();
        in.waterContent = waterContent.data();
        in.waterContentCount = static_cast<int>(waterContent.size());
        in.method = ConductivityEstimationMethod::VanGenuchten;
        if (EstimateConductivityFunction(in) != 1) return -1.0;
        DataFileModel estimated = reference;
        estimated.conductivity[0].points.clear();
        for (const CurvePoint& p : output) estimated.conductivity[0].points.push_back({p.x, p.y});
        estimated.conductivity[0].points.push_back({0.0, DryLoam::kKs});
        return Infiltration("estimated", estimated);
    }
};

}  // namespace

// The probe on 49 nodes a side, cut to the corner the water reaches, for the 900 s of the benchmark. The
// van Genuchten estimate takes m and alpha from the slope half way up the loam's water-content curve,
// whose dry end lies at 30 m of suction, not at theta_r, and by van Genuchten's approximation of m; the
// conductivity it gives lets the section take in 9.2 % more water than the loam's own Mualem curve. The
// test holds it within 10 %: a fault in the estimate moves it far more (the integration methods of
// Fredlund and Xing and of Green and Corey give -39 % and +19 % on this soil).
TEST_F(EstimatedConductivitySolvedTest, ProbeWithTheEstimatedConductivityTakesInTheLoamsWater) {
    DataFileModel reference = DryLoamSection(49, false, DryLoam::kSteps, DryLoam::kIncrement, 0.75, 0.25);
    const double expected = Infiltration("mualem", reference);
    ASSERT_GT(expected, 0.0);

    const DataFileFunction& theta = reference.waterContent[0];
    std::vector<CurvePoint> waterContent;
    for (const auto& [p, value] : theta.points)
        waterContent.push_back({static_cast<float>(p), static_cast<float>(value), 0.0f});
    const double infiltration = EstimatedInfiltration(reference, waterContent);
    EXPECT_NEAR(infiltration, expected, 0.10 * expected);
}

// The same probe with the conductivity estimated from the loam's water-content curve followed out to
// where it holds no more than its residual water (10^5 m of suction, a tenth of a percent of its range
// above theta_r): half way up that curve is half way between theta_s and theta_r, as van Genuchten's
// approximation of m assumes, and the section takes in 3.3 % more water than with the loam's own
// curve (the search's 1 % tolerance and the approximation). The 9.2 % above comes from the curve that
// ends at 30 m, still 6 % of its range above theta_r: half way up it lies wetter than the half way
// the approximation means, and m comes out 0.397 instead of the loam's 0.375.
TEST_F(EstimatedConductivitySolvedTest, ProbeWithAnEstimateFromTheWholeWaterContentCurveIsWithinFivePercent) {
    DataFileModel reference = DryLoamSection(49, false, DryLoam::kSteps, DryLoam::kIncrement, 0.75, 0.25);
    const double expected = Infiltration("mualem", reference);
    ASSERT_GT(expected, 0.0);

    std::vector<CurvePoint> waterContent;
    const int points = 360;
    for (int i = points - 1; i >= 0; --i) {
        const double head = -std::pow(10.0, -4.0 + 9.0 * i / (points - 1));
        waterContent.push_back({static_cast<float>(head * DryLoam::kGammaW),
                                static_cast<float>(DryLoam::WaterContent(head)), 0.0f});
    }
    waterContent.push_back({0.0f, static_cast<float>(DryLoam::kThetaS), 0.0f});
    EXPECT_NEAR(EstimatedInfiltration(reference, waterContent), expected, 0.05 * expected);
}
