// The gas properties of a point against the formulas worked by hand: the oxygen Henry constant, the
// tortuosity exponents against a bisection of their equation, and the diffusion and partition
// coefficients of oxygen and radon across saturation, dry soil, ice-filled pores and the unit systems.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GasFixture.h"
#include "numerics/gas/GasProperties.h"

using namespace pellora::test;

namespace {

GasSettings Gas(GasSpeciesCode species) {
    GasSettings g;
    g.species = species;
    g.diffusionInWater = kTestOxygenInWater;
    g.diffusionInAir = kTestOxygenInAir;
    g.referenceHenry = kTestReferenceHenry;
    return g;
}

}  // namespace

TEST(GasPropertiesTest, OxygenHenryConstantAtZeroAndTwentyFiveDegrees) {
    const GasSettings oxygen = Gas(GasSpeciesCode::Oxygen);
    const auto H = [&](double T) {
        return GasPartitionCoefficient(oxygen, AnalysisUnitSystem::JoulesSecondMetre, T, true);
    };
    EXPECT_NEAR(H(0.0), 0.0426, 5e-5);
    EXPECT_NEAR(H(25.0), 0.0249, 1e-4);
    EXPECT_DOUBLE_EQ(H(0.0), Henry(0.0));
    // Below freezing the constant of 0 C.
    EXPECT_DOUBLE_EQ(H(-12.0), H(0.0));
    // 77 F is 25.0008 C with the imperial conversion's digits.
    EXPECT_DOUBLE_EQ(GasPartitionCoefficient(oxygen, AnalysisUnitSystem::BtuHrftF, 77.0, true),
                     Henry(45 * 0.5556));
}

TEST(GasPropertiesTest, TortuosityExponentsSolveTheirEquationToTheTolerance) {
    const struct {
        double P, S;
    } cases[] = {{0.4, 0.5},  {0.35, 0.1},   {0.5, 0.9},   {0.05, 0.3},
                 {0.6, 0.02}, {0.45, 0.999}, {0.45, 1e-6}, {0.3, 0.9999999}};
    for (const auto& c : cases) {
        SCOPED_TRACE("P " + std::to_string(c.P) + " S " + std::to_string(c.S));
        // Within the solve's tolerance of the root, also where one kind of pore is nearly absent (a
        // plain secant from x = 0 and x = 1 stops at once near 1 there).
        EXPECT_NEAR(SolveWaterTortuosityExponent(c.P, c.S), TortuosityRoot(c.P * c.S), 1e-4);
        EXPECT_NEAR(SolveAirTortuosityExponent(c.P, c.S), TortuosityRoot(c.P * (1.0 - c.S)), 1e-4);
    }
    // No water-filled pores: f = 0 makes x = 1 a root at once.
    EXPECT_EQ(SolveWaterTortuosityExponent(0.4, 0.0), 1.0);
}

TEST(GasPropertiesTest, DiffusionCoefficientsAcrossSaturationDrySoilAndIce) {
    const GasSettings oxygen = Gas(GasSpeciesCode::Oxygen), radon = Gas(GasSpeciesCode::Radon);
    constexpr auto SI = AnalysisUnitSystem::JoulesSecondMetre;
    const struct {
        const char* name;
        GasSettings gas;
        AnalysisUnitSystem units;
        GasPointState state;  // P, theta_a, T, theta_w
        double expected;
        double tolerance = 1e-12;  // relative; 1e-3 where the tortuosity exponents enter (their 1e-4)
    } cases[] = {
        // Saturated: the water path alone, H Dw P^1.13.
        {"oxygen saturated", oxygen, SI, {0.4, 0.0, 25.0, 0.4}, OxygenSaturated(0.4, 25.0)},
        // Dry: the air path alone, Da P^(2 xa).
        {"oxygen dry",
         oxygen,
         SI,
         {0.35, 0.35, 10.0, 0.0},
         1.8e-5 * std::pow(0.35, 2.0 * TortuosityRoot(0.35)),
         1e-3},
        {"oxygen half saturated", oxygen, SI, {0.4, 0.2, 10.0, 0.2}, OxygenUnsaturated(0.4, 0.2, 10.0), 1e-3},
        {"oxygen below freezing uses 0 C",
         oxygen,
         SI,
         {0.4, 0.1, -8.0, 0.3},
         OxygenUnsaturated(0.4, 0.3, 0.0),
         1e-3},
        {"radon dry", radon, SI, {0.4, 0.4, 10.0, 0.0}, 1.1e-5 * 0.4},
        {"radon moist",
         radon,
         SI,
         {0.4, 0.16, 10.0, 0.24},
         1.1e-5 * 0.4 * std::exp(-6.0 * 0.6 * 0.4 - 6.0 * std::pow(0.6, 14.0 * 0.4))},
        // Pores all filled with ice leave no path.
        {"oxygen all ice", oxygen, SI, {0.0, 0.0, -5.0, 0.0}, 0.0},
        {"radon all ice", radon, SI, {0.0, 0.0, -5.0, 0.0}, 0.0},
        {"oxygen all ice with water", oxygen, SI, {0.0, 0.0, -5.0, 0.05}, 0.0},
        // Units: m2/day, and ft2/hr with 50 F taken as 10.0008 C.
        {"radon dry per day",
         radon,
         AnalysisUnitSystem::KilojoulesDayMetre,
         {0.4, 0.4, 10.0, 0.0},
         1.1e-5 * 0.4 * 86400},
        {"oxygen saturated imperial",
         oxygen,
         AnalysisUnitSystem::BtuHrftF,
         {0.4, 0.0, 50.0, 0.4},
         OxygenSaturated(0.4, 10.0008) * 38750.077},
        {"no gas", Gas(GasSpeciesCode::None), SI, {0.4, 0.2, 10.0, 0.2}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double D = GasDiffusionCoefficient(c.gas, c.units, c.state);
        EXPECT_TRUE(std::isfinite(D));
        EXPECT_NEAR(D, c.expected, c.tolerance * std::fabs(c.expected));
    }
}

// Just below saturation D joins the saturated value, up to the two tortuosity forms (P^(2 xw) against
// P^1.13): it does not fall by the storage coefficient theta_a + H theta_w (some seventy times here).
TEST(GasPropertiesTest, OxygenDiffusionIsContinuousAtSaturation) {
    const GasSettings oxygen = Gas(GasSpeciesCode::Oxygen);
    const double P = 0.4;
    const double saturated =
        GasDiffusionCoefficient(oxygen, AnalysisUnitSystem::JoulesSecondMetre, {P, 0.0, 10.0, P});
    const double below =
        GasDiffusionCoefficient(oxygen, AnalysisUnitSystem::JoulesSecondMetre, {P, 1e-5, 10.0, P - 1e-5});
    const double forms = std::pow(P, 2.0 * TortuosityRoot(P)) / std::pow(P, 1.13);
    EXPECT_NEAR(below / saturated, forms, 0.01);
    EXPECT_GT(below / saturated, 0.5);
}

TEST(GasPropertiesTest, PartitionCoefficients) {
    constexpr auto SI = AnalysisUnitSystem::JoulesSecondMetre;
    const GasSettings radon = Gas(GasSpeciesCode::Radon);
    // 5e-8 T^4 - 1e-5 T^3 + 0.0007 T^2 - 0.0256 T + 0.5483 at 10 C.
    EXPECT_NEAR(GasPartitionCoefficient(radon, SI, 10.0, true), 0.0005 - 0.01 + 0.07 - 0.256 + 0.5483, 1e-12);
    EXPECT_DOUBLE_EQ(GasPartitionCoefficient(radon, SI, -3.0, true), 0.5483);
    // The quartic up to 60 C; above, where it would turn negative (about 63 to 101 C), its 60 C value.
    const double at60 = 5e-8 * 12960000.0 - 1e-5 * 216000.0 + 0.0007 * 3600.0 - 0.0256 * 60.0 + 0.5483;
    const struct {
        double T, expected;
    } radonCases[] = {{20.0, 0.008 - 0.08 + 0.28 - 0.512 + 0.5483},
                      {60.0, at60},
                      {65.0, at60},
                      {80.0, at60},
                      {100.0, at60}};
    for (const auto& c : radonCases) {
        SCOPED_TRACE("radon at " + std::to_string(c.T) + " C");
        const double H = GasPartitionCoefficient(radon, SI, c.T, true);
        EXPECT_NEAR(H, c.expected, 1e-12);
        EXPECT_GT(H, 0.0);
    }
    // A material without a water-content function holds no water: its storage is the air alone.
    EXPECT_EQ(GasPartitionCoefficient(radon, SI, 10.0, false), 0.0);
    EXPECT_EQ(GasPartitionCoefficient(Gas(GasSpeciesCode::Oxygen), SI, 10.0, false), 0.0);
}
