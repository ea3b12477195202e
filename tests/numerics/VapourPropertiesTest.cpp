// Saturation vapour pressure and vapour diffusion, against published reference formulas.

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/properties/VapourProperties.h"

namespace {

// Buck (1981): saturation vapour pressure (kPa) over water and over ice.
double BuckOverWater(double T) { return 0.61121 * std::exp((18.678 - T / 234.5) * (T / (257.14 + T))); }
double BuckOverIce(double T) { return 0.61115 * std::exp((23.036 - T / 333.7) * (T / (279.82 + T))); }

double Saturation(double T) {
    double e = 0.0;
    EXPECT_EQ(LoweSaturationVapourPressure(T, e), 1);
    return e;
}

double Diffusivity(double T, double theta, double thetaS) {
    double d = 0.0;
    EXPECT_EQ(VapourDiffusivity(T, theta, thetaS, d), 1);
    return d;
}

}  // namespace

TEST(VapourProperties, SaturationPressureIsExactAtZeroAndFollowsReferenceCurves) {
    EXPECT_EQ(Saturation(0.0), 0.6108);
    EXPECT_NEAR(Saturation(20.0), 2.34, 0.005);
    struct Case {
        double T;
        double reference;
        double relativeTolerance;
    };
    // Over water Lowe's polynomial agrees with Buck to a few parts in a thousand; the exponential form
    // below 0 C is a coarser fit of the ice curve (within six percent down to -25 C).
    const Case cases[] = {
        {0.5, BuckOverWater(0.5), 0.003},   {5.0, BuckOverWater(5.0), 0.003},  {20.0, BuckOverWater(20.0), 0.003},
        {35.0, BuckOverWater(35.0), 0.003}, {50.0, BuckOverWater(50.0), 0.003}, {-0.5, BuckOverIce(-0.5), 0.06},
        {-10.0, BuckOverIce(-10.0), 0.06},  {-25.0, BuckOverIce(-25.0), 0.06},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.T);
        EXPECT_NEAR(Saturation(c.T), c.reference, c.relativeTolerance * c.reference);
    }
    // Just above 0 C the polynomial continues from 0.6108 kPa.
    EXPECT_NEAR(Saturation(1e-9), 0.6108, 0.001);
}

TEST(VapourProperties, DiffusivityScalesWithAbsoluteTemperatureAndAirPorosity) {
    // Dry soil (air porosity 1): D = D0 x 0.0021674 / (T + 273.3), with D0 = 2.29e-5 at 0 C growing with
    // (T_K / 273.15)^1.75 (Kimball et al., 1976).
    auto airDiffusivity = [](double T) { return Diffusivity(T, 0.0, 1.0) * (T + 273.3) / 0.0021674; };
    EXPECT_NEAR(airDiffusivity(0.0), 2.29e-5, 1e-18);
    for (double T : {5.0, 20.0, 40.0}) {
        SCOPED_TRACE(T);
        double expected = 2.29e-5 * std::pow((T + 273.15) / 273.15, 1.75);
        EXPECT_NEAR(airDiffusivity(T), expected, 2e-4 * expected);
    }
    // Never below 2.29e-5, also below 0 C.
    for (double T : {-1.0, -20.0, -60.0, -400.0}) EXPECT_GE(airDiffusivity(T), 2.29e-5 * (1 - 1e-12)) << T;

    // The air-filled porosity enters with the power 1.667.
    EXPECT_NEAR(Diffusivity(20.0, 0.1, 0.4) / Diffusivity(20.0, 0.3, 0.4), std::pow(3.0, 1.667), 1e-9);
}

TEST(VapourProperties, SaturatedSoilKeepsASmallestDiffusivity) {
    for (double theta : {0.4, 0.45, 1.0}) {
        double d = Diffusivity(10.0, theta, 0.4);
        EXPECT_EQ(d, 1e-30) << theta;
    }
    EXPECT_GT(Diffusivity(10.0, 0.39999, 0.4), 1e-30);
}
