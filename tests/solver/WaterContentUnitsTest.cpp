// One soil described in metric and in imperial units has one water-content curve: the points the
// solver adds beyond the saturated end lie the same distance out in either system.

#include "curves/WaterContentPoints.h"
#include "solver/MaterialFunctions.h"
#include "solver/SolverWaterContent.h"
#include "solver/StoreTestSupport.h"

using namespace pellora::test;

using WaterContentUnitsTest = SolverStoreTest;

TEST_F(WaterContentUnitsTest, OneSoilHasOneWaterContentCurveInBothUnitSystems) {
    // The fixture's soil in kPa, and the same in psf: pressures times 20.885, m_v divided by it.
    const double psfPerKilopascal = KilopascalInModelUnits(true);
    ASSERT_DOUBLE_EQ(psfPerKilopascal, 20.885);
    const std::string imperial =
        Variant("steady_two_quads.qnd", {{"kJ/day/m/C", "Btu/hr/ft/F"},
                                         {"+4.0000e-01  +1.0000e-03", "+4.0000e-01  +4.7881e-05"},
                                         {"  -1.0000e+02  +2.0000e-01", "  -2.0885e+03  +2.0000e-01"},
                                         {"  -1.0000e+01  +3.5000e-01", "  -2.0885e+02  +3.5000e-01"}});
    struct Soil {
        double theta[8];
        double slope[8];
    } soils[2];
    const double kilopascals[8] = {-300.0, -100.0, -40.0, -10.0, -3.0, -0.5, 0.5, 1.5};
    for (int system = 0; system < 2; ++system) {
        SCOPED_TRACE(system == 0 ? "metric" : "imperial");
        ASSERT_EQ(system == 0 ? LoadFixture("steady_two_quads.qnd") : Load(imperial), 1);
        ASSERT_EQ(PrepareMaterialFunctions(), 1);
        const double unit = system == 0 ? 1.0 : psfPerKilopascal;
        for (int i = 0; i < 8; ++i) {
            const double p = kilopascals[i] * unit;
            ASSERT_EQ(EvaluateWaterContent(1, p, p, WaterContentChoice::First, soils[system].theta[i]), 1);
            // m_w per kPa: the slope of a 0.1 kPa chord.
            const double q = p + 0.1 * unit;
            ASSERT_EQ(EvaluateWaterContentSlope(1, p, q, WaterContentChoice::Mean, soils[system].slope[i]),
                      1);
            soils[system].slope[i] *= unit;
        }
        EXPECT_TRUE(Shown().empty());
    }
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(kilopascals[i]);
        // The imperial file holds m_v to five digits.
        EXPECT_NEAR(soils[1].theta[i], soils[0].theta[i], 1e-5 * soils[0].theta[i]);
        EXPECT_NEAR(soils[1].slope[i], soils[0].slope[i], 1e-4 * soils[0].slope[i]);
    }
}
