// Evaporation of a climate surface: the potential rate of the Penman form, the actual rate of a soil
// surface as it dries, the share plants take over, the surface temperature and the slope factor of the
// precipitation.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "numerics/climate/ClimateSurface.h"
#include "numerics/climate/SurfaceEvaporation.h"
#include "numerics/vegetation/VegetationFunctions.h"

namespace {

constexpr double kPerDay = 86400.0;
constexpr EnergyDataSource kPenman = EnergyDataSource::UserNetRadiation;
constexpr EnergyDataSource kGiven = EnergyDataSource::UserPotentialEvaporation;

// A day of 20 C, 50 % and 3 m/s under 140 W/m2: about 5 mm of potential evaporation.
PenmanTerms Day(double humidity = 50.0, double radiation = 140.0) {
    return MakePenmanTerms(20.0, humidity, 3.0, radiation);
}

}  // namespace

// Written out from Penman (1948) with the wind function of Wilson et al. (1994).
TEST(SurfaceEvaporation, PotentialEvaporationIsPenmansForTheWeather) {
    for (double T : {-5.0, 0.5, 20.0, 35.0}) {
        SCOPED_TRACE(T);
        const double RH = 40.0, u = 2.0, Rn = 100.0;
        const double es = T > 0.0 ? 0.611 * std::exp(17.27 * T / (T + 237.3))
                                  : 0.001 * std::exp(28.916 - 6140.4 / (T + 273.16));
        const double gamma = 0.064567273 + 6.41212e-05 * T;
        const double delta = 0.1 * std::pow(0.00815 * T + 0.8912, 7);
        const double E = (delta * Rn * 0.03485 + gamma * 2.6252 * (1 + 0.54 * u) * es * (1 - RH / 100)) /
                         (delta + gamma);  // mm/day
        EXPECT_NEAR(PotentialEvaporation(MakePenmanTerms(T, RH, u, Rn), kPenman) * kPerDay, -E, 1e-12 * E);
    }
    // A given potential evaporation arrives as its equivalent radiation per second of the day.
    const double given = 4.0 * 28.694404591104735 / kPerDay;
    EXPECT_NEAR(PotentialEvaporation(Day(50.0, given), kGiven) * kPerDay, -4.0, 1e-12);
}

TEST(SurfaceEvaporation, ActualEvaporationFollowsTheDrynessOfTheSurface) {
    const PenmanTerms day = Day();
    const double Ep = PotentialEvaporation(day, kPenman);
    const PenmanTerms given = Day(50.0, 4.0 * 28.694404591104735 / kPerDay);
    const double Eg = PotentialEvaporation(given, kGiven);
    struct Case {
        const char* name;
        EnergyDataSource source;
        double surfaceHumidity, low, high;  // the share of the potential rate
    };
    const Case cases[] = {
        {"saturated surface", kPenman, 100.0, 1.0, 1.0},
        {"drying surface", kPenman, 90.0, 0.05, 0.95},
        {"dry surface below the air's humidity", kPenman, 30.0, 0.0, 0.0},
        {"saturated surface, given potential", kGiven, 100.0, 1.0, 1.0},
        {"drying surface, given potential", kGiven, 80.0, 0.05, 0.95},
        {"surface as humid as the air, given potential", kGiven, 50.0, 1.0, 1.0},
        {"air wetter than the surface, given potential", kGiven, 45.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool penman = c.source == kPenman;
        const double potential = penman ? Ep : Eg;
        const double AE =
            ActualEvaporation(penman ? day : given, potential, c.surfaceHumidity, 20.0, c.source);
        EXPECT_GE(AE / potential, c.low - 1e-12);
        EXPECT_LE(AE / potential, c.high + 1e-12);
        EXPECT_LE(AE, 0.0);
    }
    // A surface much colder than the air: the air's vapour, as a humidity at the surface's temperature,
    // passes 100 % (60 % at 20 degrees is about 150 % at 6), where the given potential's share would divide
    // by zero and then turn back towards the potential. Such air gives the surface water rather than take
    // it, so nothing evaporates.
    const PenmanTerms humid = Day(60.0, 4.0 * 28.694404591104735 / kPerDay);
    for (double Ts : {6.0, 0.0, -10.0}) {
        SCOPED_TRACE(Ts);
        EXPECT_EQ(ActualEvaporation(humid, PotentialEvaporation(humid, kGiven), 99.99, Ts, kGiven), 0.0);
    }
    // At night, with no radiation, air wetter than the surface takes nothing from it.
    EXPECT_EQ(
        ActualEvaporation(Day(60.0, 0.0), PotentialEvaporation(Day(60.0, 0.0), kPenman), 55.0, 20.0, kPenman),
        0.0);
}

TEST(SurfaceEvaporation, SurfaceHumidityFallsWithSuction) {
    EXPECT_EQ(SurfaceRelativeHumidity(0.0, 20.0), 100.0);
    EXPECT_EQ(SurfaceRelativeHumidity(-5.0, 20.0), 100.0);  // ponded
    // Kelvin's law: RH = exp(-psi M / (rho R T)) with M / (rho R) = 0.0021674 K/kPa.
    EXPECT_NEAR(SurfaceRelativeHumidity(3000.0, 20.0), 100.0 * std::exp(-3000.0 * 0.0021674 / 293.3), 1e-12);
    EXPECT_LT(SurfaceRelativeHumidity(1e5, 20.0), 50.0);
}

// The soil keeps what the plants leave of the potential evaporation: together they evaporate it all.
TEST(SurfaceEvaporation, LeafAreaIndexSplitsThePotentialEvaporationBetweenSoilAndPlants) {
    const double Ep = PotentialEvaporation(Day(), kPenman);
    for (double lai : {0.0, 0.05, 0.1, 0.5, 1.0, 2.0, 2.7, 3.5}) {
        SCOPED_TRACE(lai);
        const double soil = SoilEvaporationShare(lai) * Ep, plants = TranspirationFraction(lai) * Ep;
        EXPECT_NEAR(soil + plants, Ep, 1e-15);
        EXPECT_LE(soil, 0.0);
        EXPECT_LE(plants, 0.0);
    }
    EXPECT_EQ(SoilEvaporationShare(0.05), 1.0);
    EXPECT_EQ(SoilEvaporationShare(3.0), 0.0);
    EXPECT_NEAR(SoilEvaporationShare(2.7), 1.0 - (0.7 * std::sqrt(2.7) - 0.21), 1e-15);
}

// The radiation and the evaporation meet in mm a day: a surface that evaporates all the radiation stays
// at the air's temperature; one that evaporates nothing warms by Qn / (gamma f(u)).
TEST(SurfaceEvaporation, BareSurfaceTemperatureWeighsRadiationAgainstEvaporation) {
    const PenmanTerms day = Day();
    const double takesAll = -day.radiationTerm / kPerDay;  // mm/s
    EXPECT_NEAR(BareSurfaceTemperature(day, takesAll), 20.0, 1e-12);
    EXPECT_NEAR(BareSurfaceTemperature(day, 0.0),
                20.0 + day.radiationTerm / (day.psychrometric * day.windFunction), 1e-12);
    const double half = BareSurfaceTemperature(day, takesAll / 2);
    EXPECT_GT(half, 20.5);
    EXPECT_LT(half, BareSurfaceTemperature(day, 0.0));
    // Never cooler than the air.
    EXPECT_EQ(BareSurfaceTemperature(day, 3.0 * takesAll), 20.0);
}

// The rain per unit length of a sloping surface is the cosine of its slope, taken between the node's
// neighbours along the surface whatever the order of the table.
TEST(SurfaceEvaporation, PrecipitationFallsOnTheSlopeBetweenTheGeometricNeighbours) {
    const double c45 = std::cos(std::numbers::pi / 4);
    struct Case {
        const char* name;
        double x, y;
        std::vector<double> xs, ys;
        double factor;
    };
    const Case cases[] = {
        {"a single node", 0.0, 0.0, {0.0}, {0.0}, 1.0},
        {"no node at all", 3.0, 1.0, {}, {}, 1.0},
        {"flat surface", 1.0, 0.0, {0.0, 1.0, 2.0}, {0.0, 0.0, 0.0}, 1.0},
        {"first node: itself and its right neighbour", 0.0, 0.0, {0.0, 1.0, 5.0}, {0.0, 1.0, 1.0}, c45},
        {"last node: its left neighbour and itself", 5.0, 1.0, {0.0, 4.0, 5.0}, {0.0, 0.0, 1.0}, c45},
        {"neighbours out of table order", 1.0, 5.0, {2.0, 9.0, 0.0, 1.0}, {2.0, 0.0, 0.0, 5.0}, c45},
        {"a node straight above is no neighbour", 1.0, 0.0, {1.0, 1.0, 2.0}, {0.0, 3.0, 1.0}, c45},
        {"two nodes of the same x", 1.0, 0.0, {1.0, 1.0}, {0.0, 2.0}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(
            PrecipitationSlopeFactor(c.x, c.y, c.xs.data(), c.ys.data(), static_cast<int>(c.xs.size())),
            c.factor, 1e-15);
    }
}
