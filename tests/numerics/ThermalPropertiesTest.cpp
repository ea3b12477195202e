// Thermal conductivity and heat capacity with ice, and the materials check the data-file reader runs.

#include <gtest/gtest.h>

#include "numerics/properties/SoilMaterialCheck.h"
#include "numerics/properties/ThermalProperties.h"
#include "support/TestSoilModel.h"

using namespace pellora::test;

namespace {

// Everything sits under number 1 in each table, so any other function number is missing from this
// model.
class ThermalPropertiesTest : public SoilModelTest {
protected:
    void SetUp() override {
        SoilModelTest::SetUp();
        // lambda: 0.5 at theta 0 and 2.5 at theta 0.5 with flat ends (no slopes are fitted for it);
        // C: 2e6 at theta 0 and 3e6 at theta 0.5.
        model.thermalConductivity[1] = {{0.0, 0.5, 0.0}, {0.5, 2.5, 0.0}};
        model.heatCapacity[1] = {{0.0, 2.0e6, 0.0}, {0.5, 3.0e6, 0.0}};
        // The 0.4 is the saturated water content that the ice terms below count on; a change here
        // must be carried into thetaS and the written-out 0.85.
        model.waterContent[1] = LinearWaterContent(0.4, 2000.0);
        model.conductivity[1] = ConstantFunction(-6.0);
        model.materials[1] = SoilMaterial{1, 1, 1.0, 0.0, 1, 1};
    }
};

// The Hermite curve with zero end slopes between two points.
double FlatEndCurve(double y0, double y1, double t) { return y0 + (y1 - y0) * (3 * t * t - 2 * t * t * t); }

}  // namespace

// Half-way between the points, at theta 0.25, t is 0.5 and the curve gives 1.5 and 2.5e6. At theta
// 0.1, t is 0.2 and the weight 3 x 0.04 - 2 x 0.008 = 0.104 gives 0.708 and 2.104e6. That row also
// passes a negative ice content, which must add nothing.
TEST_F(ThermalPropertiesTest, WithoutIceTheFunctionsAlone) {
    struct Case {
        double theta;
        double ice;
        double lambda;
        double capacity;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.5, 2.0e6},
        {0.5, 0.0, 2.5, 3.0e6},
        {0.25, 0.0, FlatEndCurve(0.5, 2.5, 0.5), FlatEndCurve(2.0e6, 3.0e6, 0.5)},
        {0.1, -0.3, FlatEndCurve(0.5, 2.5, 0.2), FlatEndCurve(2.0e6, 3.0e6, 0.2)},
        {-0.2, 0.0, 0.5, 2.0e6},  // beyond the points: the end values
        {0.9, 0.0, 2.5, 3.0e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theta);
        EXPECT_NEAR(EvaluateThermalConductivity(1, c.theta, c.ice), c.lambda, 1e-12);
        // The capacities are of the order of 1e6, so this absolute tolerance is about as strict,
        // relative to the value, as the one for the conductivity.
        EXPECT_NEAR(EvaluateHeatCapacity(1, c.theta, c.ice), c.capacity, 1e-6);
    }
}

TEST_F(ThermalPropertiesTest, IceTermsByUnitSystem) {
    struct Case {
        const char* unitText;
        double waterConductivity, iceConductivity, iceHeatCapacity, density;
    };
    const Case cases[] = {
        {"J/sec/m/C", 0.605, 2.23, 2094.0, 1900.0},
        {"kJ/days/m/C", 52.272, 192.67, 2.094, 1900.0},
        {"Btu/hr/ft/F", 0.35, 1.29, 0.5, 120.0},
        {"", 0.35, 1.29, 0.5, 120.0},
    };
    const double thetaS = 0.4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitText);
        // The evaluators take no unit argument, so the choice has to reach them through the
        // settings of the installed model.
        model.settings.unitSystem = UnitSystemFromUnitText(c.unitText);
        ThermalIceConstants k = ThermalConstantsFor(model.settings.unitSystem);
        // Compared exactly, because the constants are set for each system and not converted: 2.23
        // x 86.4 would be 192.672, not 192.67.
        EXPECT_EQ(k.waterConductivity, c.waterConductivity);
        EXPECT_EQ(k.iceConductivity, c.iceConductivity);
        EXPECT_EQ(k.iceHeatCapacity, c.iceHeatCapacity);
        EXPECT_EQ(k.density, c.density);
        // Pores full of water and ice (theta + thetaI = thetaS): the ice term is thetaI (l_ice - 1.09 l_w).
        const double theta = 0.1, ice = 0.3;
        // The divisor used for partly filled pores is 0.1 + 0.3 + 1 - 0.4 = 1 here, so it drops
        // out. In the first system the result is 0.708 + 0.3 x (2.23 - 1.09 x 0.605), about 1.179.
        EXPECT_NEAR(EvaluateThermalConductivity(1, theta, ice),
                    FlatEndCurve(0.5, 2.5, 0.2) + ice * (c.iceConductivity - 1.09 * c.waterConductivity), 1e-9);
        // Partly filled pores: the ice term over theta + thetaI + 1 - thetaS.
        EXPECT_NEAR(EvaluateThermalConductivity(1, 0.05, 0.2),
                    FlatEndCurve(0.5, 2.5, 0.1) + 0.2 * (c.iceConductivity - 1.09 * c.waterConductivity) / 0.85, 1e-9);
        // In the first system the ice adds 2094 x 1900 x 1.09 x 0.3 / (2.7 x 0.6), about 8.03e5,
        // to the curve's 2.104e6. The divisor goes to 0 as thetaS nears 1.
        EXPECT_NEAR(EvaluateHeatCapacity(1, theta, ice),
                    FlatEndCurve(2.0e6, 3.0e6, 0.2) + c.iceHeatCapacity * c.density * 1.09 * ice / (2.7 * (1 - thetaS)),
                    1e-6);
    }
    // Per day instead of per second: the conductivities 86.4 times larger (192.67 for 2.23), c_ice / 1000.
    ThermalIceConstants perSecond = ThermalConstantsFor(AnalysisUnitSystem::JoulesSecondMetre);
    ThermalIceConstants perDay = ThermalConstantsFor(AnalysisUnitSystem::KilojoulesDayMetre);
    EXPECT_NEAR(perDay.waterConductivity / perSecond.waterConductivity, 86.4, 1e-12);
    // The tolerance is wider than for water because 192.67 is rounded: 192.67 / 2.23 is about
    // 86.3991, while 52.272 / 0.605 gives 86.4.
    EXPECT_NEAR(perDay.iceConductivity / perSecond.iceConductivity, 86.4, 0.001);
    EXPECT_NEAR(perDay.iceHeatCapacity / perSecond.iceHeatCapacity, 0.001, 1e-15);
}

TEST_F(ThermalPropertiesTest, MaterialsCheckRefusesMissingFunctionsAndFullPores) {
    // The unchanged model must pass without a message first, so that each refusal below can only
    // come from the one change its case makes.
    EXPECT_EQ(CheckSoilMaterials(), 1);
    EXPECT_EQ(sink->Count(), 0u);

    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // model to change as its argument.
        void (*spoil)(CTestSoilModel&);
        const char* text;
    };
    // A content of exactly 1 is refused as well as one above it, since the limit itself would make
    // the heat capacity's divisor 0. The other cases name function numbers that the fixture never
    // fills.
    const Case cases[] = {
        {"saturated water content 1", [](CTestSoilModel& m) { m.waterContent[1].header.saturatedWaterContent = 1.0; },
         "The saturated water content of Vol. Water Content Function 1 is 1; it must be below 1.\n"
         "Verify data file with PELLORA DEFINE."},
        {"saturated water content above 1",
         [](CTestSoilModel& m) { m.waterContent[1].header.saturatedWaterContent = 1.2; },
         "The saturated water content of Vol. Water Content Function 1 is 1.2; it must be below 1.\n"
         "Verify data file with PELLORA DEFINE."},
        {"missing water-content function", [](CTestSoilModel& m) { m.materials[1].waterContentFunction = 4; },
         "Material 1 refers to volumetric water content function 4, which is not in the model.\n"
         "Verify data file with PELLORA DEFINE."},
        {"missing heat-capacity function", [](CTestSoilModel& m) { m.materials[1].heatCapacityFunction = 2; },
         "Material 1 refers to volumetric specific heat function 2, which is not in the model.\n"
         "Verify data file with PELLORA DEFINE."},
        {"missing conductivity function", [](CTestSoilModel& m) { m.materials[1].conductivityFunction = 3; },
         "Material 1 refers to hydraulic conductivity function 3, which is not in the model.\n"
         "Verify data file with PELLORA DEFINE."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes a fresh copy, so that one fault does not carry over into the next
        // case.
        CTestSoilModel spoilt = model;
        c.spoil(spoilt);
        // The texts are compared as a whole list below, so messages of the case before must be
        // gone.
        sink->Clear();
        InstallSoilModel(&spoilt);
        EXPECT_EQ(CheckSoilMaterials(), 0);
        // The copy ends with this pass of the loop, so the fixture's model has to be installed
        // again before then.
        InstallSoilModel(&model);
        // Equality with a list of one also proves that a single fault is reported once and brings
        // no further messages.
        EXPECT_EQ(sink->Texts(), std::vector<std::string>{c.text});
    }
}
