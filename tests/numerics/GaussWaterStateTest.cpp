// Recomputing the water state of every integration point after a steady-state run and in the
// transport-coupled run.

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/points/GaussWaterState.h"
#include "support/TestSoilModel.h"

using namespace pellora::test;

namespace {

class GaussWaterStateTest : public SoilModelTest {
protected:
    void SetUp() override {
        SoilModelTest::SetUp();
        model.conductivity[1] = StraightFunction(-100000.0, -15.0, 0.0, -5.0);  // log10 K = -5 + p / 10000
        model.waterContent[1] = LinearWaterContent(0.4, 2000.0);
        model.waterContent[2] = LinearWaterContent(0.3, 2000.0, 1e-3);  // m_v above its slope
        model.materials[1] = SoilMaterial{1, 1, 1.0, 30.0, 0, 0};
        model.materials[2] = SoilMaterial{0, 1, 1.0, 0.0, 0, 0};  // null material
        model.materials[3] = SoilMaterial{1, 2, 1.0, 0.0, 0, 0};
        model.materials[4] = SoilMaterial{1, 0, 1.0, 0.0, 0, 0};  // no water-content function
        active = model.AddSquare(1, 4);
        inactive = model.AddSquare(2, 9);
        stiff = model.AddSquare(3, 1);
        AllocateTables();
    }
    long active = 0, inactive = 0, stiff = 0;
};

}  // namespace

TEST_F(GaussWaterStateTest, UpdateRecomputesWaterContentFromThePressureOfEachPoint) {
    const double pressures[] = {-500.0, -1000.0, -3000.0, 0.0};
    for (int i = 0; i < 4; ++i) Water(active, 1, i) = pressures[i];
    Water(stiff, 1, 0) = -200.0;
    for (int i = 0; i < 9; ++i) Water(inactive, 1, i) = -100.0;
    ASSERT_EQ(UpdateGaussWaterContent(), 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        double theta = std::max(0.0, 0.4 * (1 + pressures[i] / 2000.0));
        EXPECT_NEAR(Water(active, 2, i), theta, 1e-12);
        EXPECT_GE(Water(active, 3, i), 1e-25);
    }
    EXPECT_NEAR(Water(active, 3, 0), 0.4 / 2000.0, 1e-15);
    // m_w never below m_v when m_v > 0.
    EXPECT_NEAR(Water(stiff, 2, 0), 0.3 * (1 - 200.0 / 2000.0), 1e-12);
    EXPECT_EQ(Water(stiff, 3, 0), 1e-3);
    // Inactive elements keep their share of the table at 0.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Water(inactive, 2, i), 0.0);
        EXPECT_EQ(Water(inactive, 3, i), 0.0);
    }
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(GaussWaterStateTest, RefreshTakesKAndWaterContentAtTheCurrentPressure) {
    const double gw = model.settings.unitWeightOfWater;
    model.settings.analysisType = AnalysisType::DensityDependent;
    model.SetPressureHeads(-1000.0 / gw, -1400.0 / gw);
    for (int i = 0; i < 9; ++i) Water(inactive, 0, i) = 5.0;  // stale values are cleared
    ASSERT_EQ(RefreshGaussWaterState(), 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Water(active, 1, i), -1000.0, 1e-9);
        // No anisotropy, limiting or frozen-soil reduction: 10^(-5 - 0.1).
        EXPECT_NEAR(Water(active, 0, i), std::pow(10.0, -5.1), 1e-15);
        EXPECT_NEAR(Water(active, 2, i), 0.4 * (1 - 1000.0 / 2000.0), 1e-12);
        EXPECT_NEAR(Water(active, 3, i), 0.4 / 2000.0, 1e-15);
    }
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Water(inactive, 0, i), 0.0);
        EXPECT_EQ(Water(inactive, 1, i), 0.0);
    }
    // The plan view treats a negative pressure as 0.
    model.settings.analysisView = AnalysisView::Plan;
    for (SoilNode& n : model.nodes) n.z = n.y;
    ASSERT_EQ(RefreshGaussWaterState(), 1);
    EXPECT_EQ(Water(active, 1, 0), 0.0);
    EXPECT_NEAR(Water(active, 0, 0), 1e-5, 1e-17);
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(GaussWaterStateTest, AnActiveElementWithoutWaterContentFunctionStopsTheRefreshWithOneMessage) {
    // Three such elements with 9 points each: one message, not 27 boxes.
    for (int k = 0; k < 3; ++k) model.AddSquare(4, 9);
    AllocateTables();
    EXPECT_EQ(RefreshGaussWaterState(), 0);
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{
                                 "Active element with no Vol. Water Content Function.\nVerify data file with PELLORA DEFINE."});
    // The steady-state update passes over such an element.
    sink->Clear();
    EXPECT_EQ(UpdateGaussWaterContent(), 1);
    EXPECT_EQ(sink->Count(), 0u);
}
