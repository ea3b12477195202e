// The radiation estimate of a day, against the worked examples and formulas of Allen et al. (1998),
// computed here from the standard constants.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "numerics/climate/AirVapourPressure.h"
#include "numerics/climate/SolarRadiation.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Extraterrestrial radiation (MJ/m2/day) on day J at a latitude, with the solar constant 0.0820 MJ/m2/min
// (Allen et al. 1998, eqs. 21 to 25): the declination's amplitude 0.409 rad and the inverse relative
// distance's 0.033 unless given.
double Extraterrestrial(double latitude, int J, double declination = 0.409, double distance = 0.033) {
    const double dr = 1.0 + distance * std::cos(2.0 * kPi * J / 365.0);
    const double delta = declination * std::sin(2.0 * kPi * J / 365.0 - 1.39);
    const double phi = latitude * kPi / 180.0;
    const double ws = std::acos(-std::tan(phi) * std::tan(delta));
    return 24.0 * 60.0 / kPi * 0.0820 * dr *
           (ws * std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::sin(ws));
}

// Clear-sky radiation 2 m above sea level (eq. 37).
double ClearSky(double latitude, int J) {
    return (0.75 + 2e-5 * 2.0) * Extraterrestrial(latitude, J);
}

struct Terms {
    double longWave, clearSky;
};
Terms Estimate(int day, double latitude, double tx, double tn, double hx, double hn) {
    Terms t{};
    EstimateNetRadiationTerms(day, latitude, tx, tn, hx, hn, t.longWave, t.clearSky);
    return t;
}

}  // namespace

TEST(SolarRadiation, ClearSkyRadiationMatchesTheStandardSolarGeometry) {
    // Example 8 of Allen et al. (1998): 20 S on 3 September (day 246), Ra = 32.2 MJ/m2/day.
    EXPECT_NEAR(Estimate(246, -20.0, 20, 10, 80, 40).clearSky / 0.75004, 32.2, 0.05);

    // Everywhere within the held latitudes. The model's declination amplitude (0.408 rad against
    // 0.409) and distance factor (0.0333 against 0.033) move the result by up to 0.07 MJ/m2/day, a sixth
    // of a percent of the summer maximum; with those two numbers the solar geometry agrees to rounding.
    for (double latitude : {-65.0, -45.0, -20.0, 0.0, 13.7, 35.0, 52.0, 65.0}) {
        for (int day : {1, 46, 81, 135, 172, 213, 246, 300, 355}) {
            SCOPED_TRACE(testing::Message() << latitude << " deg, day " << day);
            const double clearSky = Estimate(day, latitude, 20, 10, 80, 40).clearSky;
            EXPECT_NEAR(clearSky, ClearSky(latitude, day), 0.075);
            const double sameOrbit = 0.75004 * Extraterrestrial(latitude, day, 0.408, 0.0333);
            EXPECT_NEAR(clearSky, sameOrbit, 1e-12 * std::fabs(sameOrbit) + 1e-14);
        }
    }
    // Sunrise to sunset at the equinox on the equator: Ra = 24 x 60 / pi x Gsc x dr.
    const double dr = 1.0 + 0.0333 * std::cos(2.0 * kPi * 81 / 365.0);
    const double equator =
        0.75004 * 24.0 * 60.0 / kPi * 0.0820 * dr * std::cos(0.408 * std::sin(2.0 * kPi * 81 / 365.0 - 1.39));
    EXPECT_NEAR(Estimate(81, 0.0, 20, 10, 80, 40).clearSky, equator, 1e-12 * equator);
    // The clear-sky radiation does not depend on the day's weather.
    EXPECT_EQ(Estimate(172, 45.0, 30, 15, 90, 20).clearSky, Estimate(172, 45.0, -5, -20, 100, 95).clearSky);
}

TEST(SolarRadiation, NetLongWaveRadiationFollowsTheStefanBoltzmannForm) {
    // Example 11 of Allen et al. (1998): Tmax 25.1 C and Tmin 19.1 C give sigma T^4 of 38.7 and 35.8
    // MJ/m2/day; an actual vapour pressure of 2.1 kPa gives the emissivity factor 0.137. Here the
    // humidities are chosen to give that vapour pressure at the mean temperature, and the cloudiness
    // factor comes from the temperature range: 0.3375 sqrt(6) - 0.35.
    const double tx = 25.1, tn = 19.1;
    const double es = 0.611 * std::exp(17.27 * 22.1 / (22.1 + 237.3));
    const double meanHumidity = 2.1 / es * 100.0;
    const double cloudiness = 0.3375 * std::sqrt(6.0) - 0.35;
    const Terms t = Estimate(196, 13.73, tx, tn, meanHumidity + 10.0, meanHumidity - 10.0);
    EXPECT_NEAR(t.longWave, (38.7 + 35.8) / 2.0 * 0.137 * cloudiness, 0.01 * t.longWave);

    // Moister air radiates back more and the net loss falls; a wider range of the day means clearer skies.
    const Terms dry = Estimate(196, 13.73, tx, tn, 40, 20), moist = Estimate(196, 13.73, tx, tn, 95, 80);
    EXPECT_GT(dry.longWave, moist.longWave);
    EXPECT_GT(Estimate(196, 13.73, 30, 10, 60, 40).longWave, Estimate(196, 13.73, 22, 18, 60, 40).longWave);
}

TEST(SolarRadiation, AirSaturationVapourPressureOverWaterAndIce) {
    // Tetens' form above 0 C: 2.339 kPa at 20 C, 4.246 at 30 C (Allen et al. 1998, table 2.3 rounds to
    // 2.338 and 4.243); 0.611 at 0 C; below it a fit of the ice curve, within 3 % of Buck (1981) at -10 C.
    EXPECT_NEAR(AirSaturationVapourPressure(20.0), 2.338, 0.002);
    EXPECT_NEAR(AirSaturationVapourPressure(30.0), 4.243, 0.005);
    EXPECT_EQ(AirSaturationVapourPressure(0.0), 0.611);
    EXPECT_NEAR(AirSaturationVapourPressure(-10.0), 0.2599, 0.03 * 0.2599);
    EXPECT_LT(AirSaturationVapourPressure(-20.0), AirSaturationVapourPressure(-10.0));
}
