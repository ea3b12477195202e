// The water balance of a step routes the runoff of ponded climate nodes to the next step's surface water
// when the data file asks for it.

#include <cmath>

#include "solver/ClimateNodeFields.h"
#include "solver/StoreTestSupport.h"
#include "solver/WaterBalance.h"

using namespace pellora::test;

class RunoffBalanceTest : public SolverStoreTest {
protected:
    // Three ponded climate nodes in a V that rises by 2 over 10 on each side, 10 mm of rain on each in a
    // step that lets none of it in.
    void SetUp() override {
        SolverStoreTest::SetUp();
        SolverModelStore& s = Store();
        const double xy[3][2] = {{0.0, 2.0}, {10.0, 0.0}, {20.0, 2.0}};
        const double lengths[3] = {5.0, 10.0, 5.0};
        ASSERT_TRUE(AllocateSolverTable(s.nodes, 3) && AllocateSolverTable(s.waterStates, 3) &&
                    AllocateSolverTable(s.heatStates, 3) && AllocateSolverTable(s.waterStatus, 3) &&
                    AllocateSolverTable(s.nodalFlux, 9) && AllocateSolverTable(s.coverFlux, 3) &&
                    AllocateSolverTable(s.climateNodes, 3) && AllocateSolverTable(s.timeSteps, 1));
        for (std::size_t i = 0; i < 3; ++i) {
            s.nodes[i].x = xy[i][0];
            s.nodes[i].y = xy[i][1];
            s.nodes[i].thermalType = kClimateNodeThermalType;
            s.waterStatus[i] = EquationStatus::Prescribed;
            s.climateNodes[i].node = static_cast<std::int32_t>(i + 1);
            s.climateNodes[i].surface[kContributingLength] = lengths[i];
            s.climateNodes[i].surface[kStepPrecipitation] = 10.0;
        }
        s.climateNodeCount = 3;
        s.timeSteps[0] = SolverTimeStep{86400.0, 86400.0, 1};
        s.currentStep = 1;
        s.units.lengthUnit = kMetresLengthUnit;
        s.units.timeUnit = kSecondsTimeUnit;
    }
    double Field(std::size_t climate, int field) { return Store().climateNodes[climate].surface[field]; }
};

TEST_F(RunoffBalanceTest, RunoffReachesThePondOnlyWithTheRunoffOption) {
    ASSERT_EQ(ComputeWaterBalance(), 1);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(Field(k, kSurfaceWater), 0.0);

    Store().runoff = 1;
    ASSERT_EQ(ComputeWaterBalance(), 1);
    const double volume = 10.0 * 0.001 * (5.0 + 10.0 + 5.0);
    EXPECT_EQ(Field(0, kSurfaceWater), 0.0);
    EXPECT_NEAR(Field(1, kSurfaceWater), volume, 1e-15);
    EXPECT_EQ(Field(2, kSurfaceWater), 0.0);
    // Standing in the V: A(d) = 5 d^2.
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(Field(k, kPondingHead), std::sqrt(volume / 5.0), 1e-3);
    EXPECT_TRUE(Shown().empty());
}
