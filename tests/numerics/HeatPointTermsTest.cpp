// Heat capacity with phase change and the ice bookkeeping of integration points, driven step by step the
// way the transient driver does: the water storage and heat storage of every point in each iteration, the
// phase-change search after each converged iteration, markers cleared at the start of each step.
//
// The soil: saturated (pressure 0), theta_s = 0.4, unfrozen water content falling linearly with the
// freezing suction 1110 |T| kPa from 0.4 at 0 C to 0 at 2000 kPa (-1.8018 C), so at -1 C the unfrozen
// water is 0.4 (1 - 1110 / 2000) = 0.178 and below -1.8018 C nothing is left unfrozen.

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/points/HeatPointTerms.h"
#include "numerics/points/WaterPointTerms.h"
#include "numerics/properties/PhaseChangeSearch.h"
#include "support/TestSoilModel.h"

using namespace pellora::test;

namespace {

constexpr double kThetaS = 0.4;
constexpr double kLatentHeat = 3.34e8;  // J per m3 of water
constexpr double kSensible = 2.0e6;     // heat-capacity function, J/m3/C

// The ice term of the heat capacity (J/m3/C units).
double IceCapacity(double ice) { return 2094.0 * 1900.0 * 1.09 * ice / (2.7 * (1.0 - kThetaS)); }

double Unfrozen(double T) {
    if (T >= 0.0) return kThetaS;
    double suction = 1110.0 * -T;
    return suction >= 2000.0 ? 0.0 : kThetaS * (1.0 - suction / 2000.0);
}

class HeatStorageTest : public SoilModelTest {
protected:
    void SetUp() override {
        SoilModelTest::SetUp();
        model.conductivity[1] = StraightFunction(-100000.0, -15.0, 0.0, -5.0);
        model.waterContent[1] = LinearWaterContent(kThetaS, 2000.0);
        model.thermalConductivity[1] = {{0.0, 0.5, 0.0}, {0.4, 2.1, 0.0}};
        model.heatCapacity[1] = ConstantFunction(kSensible);
        model.materials[1] = SoilMaterial{1, 1, 1.0, 0.0, 1, 1};
        model.settings.analysisType = AnalysisType::Transient;
        model.settings.latentHeatOfWater = kLatentHeat;
        model.settings.includeGroundFreezing = true;
        model.settings.gaussRegionsPerIteration = 100;
        element = model.AddSquare(1, 4);
        AllocateTables();
        model.SetPressureHeads(0.0, 0.0);
    }

    // The start of a time step from temperature `before`.
    void BeginStep(double before) {
        ClearPhaseChangeTables();
        model.run.phaseChangeSearchState = PhaseChangeSearchState::Searching;
        model.run.phaseChangeReported = false;
        model.run.iterationNumber = 0;
        model.run.currentStepNumber++;
        previous = before;
    }
    // One iteration ending at temperature `now`: C of point 0, after every point has been evaluated.
    double Iterate(double now, bool search = true) {
        model.run.iterationNumber++;
        model.SetTemperatures(now, previous);
        double C = 0.0;
        for (int i = 3; i >= 0; --i) {
            double N[8];
            ShapeAtPoint(N, model.elements[0], i);
            EXPECT_GT(EvaluateWaterStorage(N, element, i), 0.0);
            C = EvaluateHeatStorage(N, element, i);
        }
        if (search) {
            EXPECT_EQ(SearchPhaseChange(), 1);
        }
        return C;
    }
    double Ice() { return Heat(element, 2, 0); }

    long element = 0;
    double previous = 0.0;
};

}  // namespace

TEST_F(HeatStorageTest, AboveFreezingTheFunctionAloneAndNoIce) {
    for (AnalysisType type : {AnalysisType::Transient, AnalysisType::SteadyState}) {
        model.settings.analysisType = type;
        BeginStep(5.0);
        EXPECT_NEAR(Iterate(3.0), kSensible, 1e-6);
        EXPECT_NEAR(Heat(element, 4, 0), 4.0, 1e-12);
        EXPECT_NEAR(Iterate(2.0), kSensible, 1e-6);
        EXPECT_EQ(Ice(), 0.0);
        EXPECT_NEAR(Heat(element, 4, 0), 3.5, 1e-12);
    }
}

TEST_F(HeatStorageTest, LatentHeatOfAFreezingPointEqualsTheHeatOfTheIceItForms) {
    // Step 1: +1 C to -1 C. The first iteration comes before the point is marked; the search marks it.
    BeginStep(1.0);
    EXPECT_NEAR(Iterate(-1.0), kSensible, 1e-6);
    EXPECT_EQ(model.tables.phaseChangeMarker[0], PhaseChangeMarker::Frozen);
    double C = 0.0;
    for (int k = 0; k < 3; ++k) C = Iterate(-1.0);
    const double formed = 1.09 * (kThetaS - Unfrozen(-1.0));
    EXPECT_NEAR(Ice(), formed, 1e-14);
    // Heat released over the step by the latent term: (C - sensible) x (Tp - Tc) = Lf x ice / 1.09.
    EXPECT_NEAR((C - kSensible) * (1.0 - -1.0), kLatentHeat * Ice() / 1.09, 1e-6);

    // Step 2: -1 C to -3 C, no crossing: the latent term waits for the search to complete; the ice
    // present adds its own heat capacity.
    BeginStep(-1.0);
    EXPECT_NEAR(Iterate(-3.0), kSensible + IceCapacity(formed), 1e-6);
    EXPECT_EQ(model.run.phaseChangeSearchState, PhaseChangeSearchState::Completed);
    for (int k = 0; k < 3; ++k) C = Iterate(-3.0);
    // Fully frozen: ice 1.09 times the water content; the latent term carries the heat of the last
    // 0.178 of water over the 2 C of the step.
    EXPECT_NEAR(Ice(), 1.09 * kThetaS, 1e-14);
    EXPECT_NEAR(C, kSensible + IceCapacity(1.09 * kThetaS) + kLatentHeat * Unfrozen(-1.0) / 2.0, 1e-6);

    // Further iterations and steps at -3 C keep the ice.
    for (int step = 0; step < 3; ++step) {
        BeginStep(-3.0);
        for (int k = 0; k < 4; ++k) Iterate(-3.0);
        EXPECT_NEAR(Ice(), 1.09 * kThetaS, 1e-14) << step;
    }
    // "Phase change search completed." once per step.
    EXPECT_EQ(model.lines, std::vector<std::string>(5, "Phase change search completed."));

    // Thawing -3 C to +1 C: all the ice melts and the latent term takes up its heat.
    BeginStep(-3.0);
    Iterate(1.0);
    EXPECT_EQ(model.tables.phaseChangeMarker[0], PhaseChangeMarker::Thawed);
    for (int k = 0; k < 3; ++k) C = Iterate(1.0);
    EXPECT_EQ(Ice(), 0.0);
    EXPECT_NEAR((C - kSensible) * 4.0, kLatentHeat * 1.09 * kThetaS / 1.09, 1e-6);
    // Gas blocks: all pores open to water again.
    EXPECT_NEAR(Gas(element, 0, 0), kThetaS, 1e-15);
}

// A point whose latent heat holds it above freezing: the slope of the overshoot stays, the point keeps the
// ice that heat has made, and its iterations settle instead of swinging between frozen and not.
TEST_F(HeatStorageTest, AnOvershootThatEndsAboveFreezingKeepsTheIceItsLatentHeatMade) {
    BeginStep(1.0);
    Iterate(-3.0);  // first iteration overshoots far below freezing; the search marks the point
    double C = Iterate(-3.0);
    EXPECT_GT(C, 10.0 * kSensible);
    EXPECT_GT(Ice(), 0.4);
    EXPECT_EQ(model.run.phaseChangeSearchState, PhaseChangeSearchState::Completed);
    const double slope = kThetaS / 4.0;  // all the water over the 4 C of the overshoot
    for (int k = 0; k < 3; ++k) {
        C = Iterate(0.5);  // the step ends above freezing
        EXPECT_NEAR(C, kSensible + kLatentHeat * slope, 1e-6 * C) << k;
        EXPECT_NEAR(Ice(), 1.09 * slope * 0.5, 1e-14) << k;
        EXPECT_NEAR((C - kSensible) * (1.0 - 0.5), kLatentHeat * Ice() / 1.09, 1e-6 * C) << k;
    }
    // Back above freezing after the search completed: the Frozen marker is cleared.
    EXPECT_EQ(model.tables.phaseChangeMarker[0], PhaseChangeMarker::None);

    // Next step the point freezes only the water still liquid.
    const double partial = Ice();
    BeginStep(0.5);
    Iterate(-1.0);
    for (int k = 0; k < 3; ++k) C = Iterate(-1.0);
    EXPECT_NEAR(Ice(), 1.09 * (kThetaS - Unfrozen(-1.0)), 1e-14);
    // The step started above 0 C: no ice term in the capacity.
    EXPECT_NEAR((C - kSensible) * 1.5, kLatentHeat * (Ice() - partial) / 1.09, 1e-6 * C);

    // Warming above freezing melts it all and takes the heat back.
    BeginStep(-1.0);
    Iterate(2.0);
    for (int k = 0; k < 3; ++k) C = Iterate(2.0);
    EXPECT_EQ(Ice(), 0.0);
}

TEST_F(HeatStorageTest, SmallTemperatureChangesUseTheChordSoTheEnergyStillBalances) {
    // The unfrozen water falls by 0.222 per degree between 0 and -1.8 C, for a change of 0.4 % of the
    // temperature as for a large one.
    for (double now : {-0.502, -0.50000001, -0.9}) {
        SCOPED_TRACE(now);
        BeginStep(-0.5);
        const double start = 1.09 * (kThetaS - Unfrozen(-0.5));
        for (int i = 0; i < 4; ++i) {
            Heat(element, 1, i) = 0.0;
            Heat(element, 2, i) = start;
        }
        Iterate(now);  // completes the search (no crossing)
        const double C = Iterate(now);
        EXPECT_NEAR(Ice() - start, 1.09 * (Unfrozen(-0.5) - Unfrozen(now)), 1e-15);
        EXPECT_NEAR(C, kSensible + IceCapacity(Ice()) + kLatentHeat * 0.4 * 1110.0 / 2000.0, 1e-6 * C);
    }
}

TEST_F(HeatStorageTest, IceNeverExceedsTheWaterThePointHolds) {
    // A point with more ice than its water allows (restart data) is cut to 1.09 theta_t, the ice of all
    // its water (the water-content function leaves none unfrozen at the maximum suction).
    BeginStep(-0.5);
    for (int i = 0; i < 4; ++i) Heat(element, 2, i) = 0.45;
    Iterate(-0.5);
    EXPECT_NEAR(Ice(), 1.09 * kThetaS, 1e-14);
    // And the next iteration starts from what is left, not from a taken-back change.
    Iterate(-0.5);
    EXPECT_NEAR(Ice(), 1.09 * kThetaS, 1e-14);
}

TEST_F(HeatStorageTest, SteadyStateAddsNoIceAndNoLatentTerm) {
    model.settings.analysisType = AnalysisType::SteadyState;
    BeginStep(1.0);
    EXPECT_NEAR(Iterate(-3.0, false), kSensible, 1e-6);
    EXPECT_EQ(Ice(), 0.0);
}

TEST_F(HeatStorageTest, MissingWaterContentFunction) {
    model.materials[1].waterContentFunction = 0;
    double N[8];
    ShapeAtPoint(N, model.elements[0], 0);
    EXPECT_EQ(EvaluateHeatStorage(N, element, 0), -1.0);
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{
                                 "Active element with no Vol. Water Content Function.\nVerify data file with PELLORA DEFINE."});
}

TEST_F(HeatStorageTest, ThermalConductivityAtTheMeanWaterContentWithIce) {
    double N[8], lambda[2][2];
    ShapeAtPoint(N, model.elements[0], 0);
    ASSERT_EQ(EvaluateGaussThermalConductivity(lambda, N, element, 0), 1);
    EXPECT_NEAR(lambda[0][0], 2.1, 1e-12);  // saturated: the function's last value
    EXPECT_EQ(lambda[0][1], 0.0);
    EXPECT_EQ(lambda[1][1], lambda[0][0]);
    Heat(element, 2, 0) = 0.2;
    ASSERT_EQ(EvaluateGaussThermalConductivity(lambda, N, element, 0), 1);
    EXPECT_NEAR(lambda[0][0], 2.1 + 0.2 * (2.23 - 1.09 * 0.605) / (0.4 + 0.2 + 1.0 - 0.4), 1e-12);

    // First iteration of a restart: the stored conductivity when there is one, else evaluated (not 0).
    model.settings.initialConditionSource = 2;
    model.run.iterationNumber = 1;
    model.run.currentStepNumber = model.run.startStepNumber;
    Heat(element, 2, 0) = 0.0;
    ASSERT_EQ(EvaluateGaussThermalConductivity(lambda, N, element, 0), 1);
    EXPECT_NEAR(lambda[0][0], 2.1, 1e-12);
    Heat(element, 0, 0) = 1.7;
    ASSERT_EQ(EvaluateGaussThermalConductivity(lambda, N, element, 0), 1);
    EXPECT_EQ(lambda[0][0], 1.7);
}
