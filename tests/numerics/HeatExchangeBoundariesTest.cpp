// Heat fluxes of thermosyphons and convective pipes: when a thermosyphon works, its coefficient in each
// unit system, and the exchange length of a convective node.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "numerics/boundary/HeatExchangeBoundaries.h"

namespace {

SoilSettings Metric(double latentHeat = 3.34e8, int timeUnit = 3) {
    SoilSettings s;
    s.unitSystem = AnalysisUnitSystem::JoulesSecondMetre;
    s.latentHeatOfWater = latentHeat;
    s.timeUnitCode = timeUnit;
    return s;
}

// Works at -2 C and colder, not while node and air are within 0.5 degrees; 10 W/K over a divisor of 2.
ThermosyphonDevice Syphon(int variable = 0, double area = 0.0) {
    return ThermosyphonDevice{7, 2.0, -2.0, 0.5, 10.0, area, variable};
}

}  // namespace

TEST(HeatExchangeBoundaries, ThermosyphonWorksOnlyInAirColdEnoughAndAcrossTheMinimumDifference) {
    struct Case {
        const char* name;
        double node, air, flux;
    };
    const Case cases[] = {
        {"air at the activation temperature", 1.0, -2.0, -10.0 * 3.0 / 2.0},
        {"air a degree warmer", 1.0, -1.0, 0.0},
        {"air much colder", 1.0, -20.0, -10.0 * 21.0 / 2.0},
        {"difference exactly the minimum", -1.5, -2.0, -10.0 * 0.5 / 2.0},
        {"difference below the minimum", -1.6, -2.0, 0.0},
        {"node colder than the air gains heat", -5.0, -2.0, 10.0 * 3.0 / 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(ThermosyphonFlux(Syphon(), c.node, c.air, 4.0, Metric()), c.flux);
    }
    ThermosyphonDevice none = Syphon();
    none.heatRateDivisor = 0.0;
    EXPECT_EQ(ThermosyphonFlux(none, 1.0, -10.0, 4.0, Metric()), 0.0);
}

// The radiator's coefficient (4 v^0.62 + 2.54) W/m2/K times its area, in the energy and time units of the
// model: joules told by a latent heat above 5e5, kilojoules up to it, kilocalories up to 1e5; per day when
// the time unit is the day; Btu/hr/F in the imperial system, whose area is in square feet.
TEST(HeatExchangeBoundaries, RadiatorCoefficientFollowsTheWindAndTheModelsUnits) {
    const double A = 3.0, v = 5.0, dT = 10.0;  // node 8 C in air at -2 C
    const double perWatt = (4.0 * std::pow(v, 0.62) + 2.54) * A * dT / 2.0;
    struct Case {
        const char* name;
        SoilSettings settings;
        double wind, factor;
    };
    SoilSettings imperial;
    imperial.unitSystem = AnalysisUnitSystem::BtuHrftF;
    const Case cases[] = {
        {"joules per second", Metric(3.34e8), v, 1.0},
        {"kilojoules per day", Metric(334000.0, 1), v, 0.001 * 86400.0},
        {"latent heat of exactly 5e5", Metric(5e5), v, 0.001},
        {"latent heat of exactly 1e5", Metric(1e5), v, 0.0002388},
        {"calm air", Metric(), 0.0, 2.54 * A * dT / 2.0 / perWatt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ThermosyphonFlux(Syphon(1, A), 8.0, -2.0, c.wind, c.settings), -perWatt * c.factor,
                    1e-12 * perWatt * c.factor);
    }
    // Imperial: the air (C in the climate data) meets the node in F: -2 C is 28.4 F, so a device that
    // works at 28.41 F and colder works, and one that works at 28.39 F does not.
    ThermosyphonDevice feet = Syphon(1, A / 0.09290304);
    feet.activationAirTemperature = 28.41;
    const double nodeF = 28.4 + 18.0;
    EXPECT_NEAR(ThermosyphonFlux(feet, nodeF, -2.0, v, imperial), -perWatt * 1.8956 * 1.8, 1e-9 * perWatt);
    feet.activationAirTemperature = 28.39;
    EXPECT_EQ(ThermosyphonFlux(feet, nodeF, -2.0, v, imperial), 0.0);
}

TEST(HeatExchangeBoundaries, ConvectiveNodeExchangesOverItsPerimeterOrItsEdge) {
    const PipeSurfaceDevice pipe{3, 0.2, 5.0, 4.0};
    EXPECT_DOUBLE_EQ(ConvectiveFlux(pipe, 10.0, 0.7, false), -0.2 * std::numbers::pi * 6.0 * 5.0);
    EXPECT_DOUBLE_EQ(ConvectiveFlux(pipe, 10.0, 0.7, true), -0.7 * 6.0 * 5.0);
    EXPECT_DOUBLE_EQ(ConvectiveFlux(pipe, 1.0, 0.7, true), 0.7 * 3.0 * 5.0);
}
