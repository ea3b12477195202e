// The snow pack of a climate node: water and energy balances of its steps, melt by the latent heat of
// fusion, the layering of new snow, density and depth, and the searches for its temperatures.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numerics/climate/RootSearchLog.h"
#include "numerics/climate/SnowBase.h"
#include "numerics/climate/SnowDensity.h"
#include "numerics/climate/SnowPack.h"
#include "numerics/climate/SnowSurfaceBalance.h"
#include "numerics/properties/VapourProperties.h"

namespace {

constexpr double kLatentHeat = 3.337e8;  // J per m3 of water
constexpr double kIceHeat = 2.1e6;       // J per m3 of water equivalent per K

// A pack of the given ice and liquid in each layer (metres of water) and layer temperatures.
SnowPackState Pack(double surfaceIce, double lowerIce, double surfaceLiquid, double lowerLiquid,
                   double surfaceTemperature, double lowerTemperature, double depth = 0.0,
                   double density = 0.0) {
    SnowPackState p{};
    p.snowWaterEquivalent = surfaceIce + lowerIce + surfaceLiquid + lowerLiquid;
    p.surfaceLayerLiquid = surfaceLiquid;
    p.lowerPackLiquid = lowerLiquid;
    p.surfaceLayerTemperature = surfaceTemperature;
    p.lowerPackTemperature = lowerTemperature;
    p.snowDepth = depth;
    p.snowDensity = density;
    return p;
}

double Ice(const SnowPackState& p) {
    return p.snowWaterEquivalent - p.surfaceLayerLiquid - p.lowerPackLiquid;
}

// The heat content of the pack's ice: the surface layer holds up to 0.125 m, the lower pack the rest.
double IceHeat(const SnowPackState& p) {
    const double ice = Ice(p), surface = std::min(ice, 0.125);
    return surface * p.surfaceLayerTemperature * kIceHeat +
           (ice - surface) * p.lowerPackTemperature * kIceHeat;
}

struct Weather {
    double airTemperature = -5.0;
    double netRadiation = 0.0;
    double rain = 0.0, snowfall = 0.0;
    double windSpeed = 0.0;
    double humidity = 70.0;
    double ground = 0.0;
    double days = 1.0;

    SnowStepWeather Step() const {
        SnowStepWeather w{};
        w.rain = rain;
        w.snowfall = snowfall;
        w.airTemperature = airTemperature;
        w.stepDays = days;
        w.relativeHumidity = humidity;
        w.netRadiation = netRadiation;
        LoweSaturationVapourPressure(airTemperature, w.saturationVapourPressure);
        w.windSpeed = windSpeed;
        w.groundTemperature = ground;
        w.roughness = 0.02;
        return w;
    }
};

const SnowSearchReport kNoReport{nullptr, 1, 1};

}  // namespace

TEST(SnowPack, RainSnowfallAndMeltKeepTheWaterBalance) {
    struct Case {
        const char* what;
        SnowPackState pack;
        Weather weather;
    };
    auto weather = [](double Ta, double Rn, double rain, double snow, double wind, double rh) {
        Weather w;
        w.airTemperature = Ta, w.netRadiation = Rn, w.rain = rain, w.snowfall = snow, w.windSpeed = wind,
        w.humidity = rh;
        return w;
    };
    const Case cases[] = {
        {"first snowfall on bare ground", Pack(0, 0, 0, 0, 0, 0), weather(-3, -20, 0, 0.02, 2, 80)},
        {"snowfall overfilling the surface layer", Pack(0.1, 0.05, 0, 0, -6, -3, 0.6, 250),
         weather(-8, -30, 0, 0.15, 1, 85)},
        {"rain on a cold thin pack", Pack(0.04, 0, 0, 0, -4, 0, 0.2, 200), weather(1, 10, 0.01, 0, 2, 95)},
        {"melt of a thin pack", Pack(0.05, 0, 0.001, 0, 0, 0, 0.2, 300), weather(6, 150, 0, 0, 3, 60)},
        {"melt and rain on a thick pack", Pack(0.125, 0.3, 0.002, 0.005, 0, -2, 1.5, 300),
         weather(4, 100, 0.02, 0, 4, 90)},
        {"clear cold night over a thick pack", Pack(0.125, 0.2, 0.001, 0.004, -1, -5, 1.2, 280),
         weather(-15, -60, 0, 0, 3, 50)},
        {"mixed rain and snow", Pack(0.08, 0, 0, 0, -1, 0, 0.4, 200), weather(0.5, 20, 0.004, 0.006, 1, 100)},
        {"a melt larger than the pack", Pack(0.01, 0, 0.0002, 0, 0, 0, 0.05, 200),
         weather(8, 400, 0.005, 0, 2, 70)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnowPackState p = c.pack;
        const SnowStepWeather w = c.weather.Step();
        const double before = p.snowWaterEquivalent;
        ComputeSnowPack(p, w, kNoReport);
        // Water in = water stored + water out, to rounding.
        const double balance = w.rain + w.snowfall - (p.snowWaterEquivalent - before) - p.snowOutflow;
        EXPECT_NEAR(balance, 0.0, 1e-15);
        EXPECT_NEAR(p.snowMassBalanceError, 0.0, 1e-15);
        // A sound pack: no negative water, no layer above 0 C, liquid within the holding capacity.
        EXPECT_GE(p.snowOutflow, 0.0);
        EXPECT_GE(p.surfaceLayerLiquid, 0.0);
        EXPECT_GE(p.lowerPackLiquid, 0.0);
        EXPECT_GE(Ice(p), -1e-15);
        EXPECT_LE(p.surfaceLayerTemperature, 0.0);
        EXPECT_LE(p.lowerPackTemperature, 0.0);
        EXPECT_LE(p.lowerPackLiquid, 0.035 * Ice(p) + 1e-15);
        EXPECT_EQ(p.snowVapourFlux, 0.0);
    }
}

TEST(SnowPack, AnIsothermalPackAtZeroMeltsTheEnergyOverTheLatentHeat) {
    // A pack at 0 C under air at 0 C and no wind: the only energy is the net radiation, and E J/m2 melt
    // E / 3.337e8 m of ice. The melt water beyond the holding capacity leaves the pack.
    struct Case {
        double surfaceIce, lowerIce;
        double energy;  // J/m2 over the day
    };
    const Case cases[] = {{0.1, 0.0, 1e6}, {0.1, 0.0, 8.64e6}, {0.125, 0.3, 2e7}, {0.125, 0.02, 2e7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.surfaceIce + c.lowerIce << " m of ice, " << c.energy << " J/m2");
        SnowPackState p = Pack(c.surfaceIce, c.lowerIce, 0, 0, 0, 0, 1.0, 300);
        Weather w;
        w.airTemperature = 0.0;
        w.humidity = 100.0;
        w.netRadiation = c.energy / 86400.0;
        const double iceBefore = Ice(p);
        ComputeSnowPack(p, w.Step(), kNoReport);
        EXPECT_NEAR(iceBefore - Ice(p), c.energy / kLatentHeat, 1e-12);
        EXPECT_EQ(p.surfaceLayerTemperature, 0.0);
        EXPECT_EQ(p.energyResidual, 0.0);
        EXPECT_NEAR(p.surfaceLayerLiquid + p.lowerPackLiquid + p.snowOutflow, c.energy / kLatentHeat, 1e-12);
    }

    // More energy than the ice can take: the pack empties, every drop leaves it, both layers at 0 C.
    SnowPackState p = Pack(0.02, 0.0, 0.0005, 0.0, 0.0, 0.0, 0.1, 200);
    Weather w;
    w.airTemperature = 0.0;
    w.netRadiation = 1.5 * 0.02 * kLatentHeat / 86400.0;
    ComputeSnowPack(p, w.Step(), kNoReport);
    EXPECT_EQ(p.snowWaterEquivalent, 0.0);
    EXPECT_NEAR(p.snowOutflow, 0.0205, 1e-15);
    EXPECT_EQ(p.surfaceLayerTemperature, 0.0);
    EXPECT_EQ(p.lowerPackTemperature, 0.0);
}

TEST(SnowPack, SnowfallThatFillsTheSurfaceLayerStaysInItAndAMillimetreMoreOverflows) {
    // A surface layer of 0.0625 m at -10 C under new snow at -2 C. Exactly filling it, all the snow stays
    // at the top and no lower pack forms; a millimetre more pushes a millimetre of the old, colder snow down.
    Weather w;
    w.airTemperature = -2.0;
    w.snowfall = 0.0625;
    SnowPackState fill = Pack(0.0625, 0, 0, 0, -10, 0);
    ComputeSnowPack(fill, w.Step(), kNoReport);
    EXPECT_EQ(Ice(fill), 0.125);
    EXPECT_EQ(fill.lowerPackTemperature, 0.0);

    w.snowfall = 0.0635;
    SnowPackState over = Pack(0.0625, 0, 0, 0, -10, 0);
    ComputeSnowPack(over, w.Step(), kNoReport);
    EXPECT_NEAR(Ice(over), 0.126, 1e-15);
    EXPECT_NEAR(over.lowerPackTemperature, -10.0, 1e-9);
    EXPECT_NEAR(over.snowMassBalanceError, 0.0, 1e-15);
}

TEST(SnowPack, RefreezingInTheLowerPackConservesEnergy) {
    // 2 mm of liquid in a lower pack of 0.2 m at -10 C under a surface layer that stays at -5 C: the cold
    // content (4.2 MJ/m2) freezes all of it, and its latent heat (0.667 MJ/m2) warms the enlarged pack.
    SnowPackState p = Pack(0.125, 0.2, 0, 0.002, -5, -10);
    Weather w;
    w.airTemperature = -20.0;
    const double heatBefore = IceHeat(p);
    ComputeSnowPack(p, w.Step(), kNoReport);
    EXPECT_NEAR(p.surfaceLayerTemperature, -5.0, 1e-6);
    EXPECT_EQ(p.lowerPackLiquid, 0.0);
    EXPECT_NEAR(IceHeat(p), heatBefore + 0.002 * kLatentHeat, 1.0);
    EXPECT_NEAR(p.lowerPackTemperature, (-4.2e6 + 0.002 * kLatentHeat) / (0.202 * kIceHeat), 1e-6);

    // A cold content too small for the liquid: the pack reaches 0 C and freezes what the cold allows.
    SnowPackState warm = Pack(0.125, 0.2, 0, 0.004, -5, -0.5);
    ComputeSnowPack(warm, w.Step(), kNoReport);
    EXPECT_EQ(warm.lowerPackTemperature, 0.0);
    const double frozen = 0.2 * 0.5 * kIceHeat / kLatentHeat;
    EXPECT_NEAR(Ice(warm), 0.325 + frozen - 0.0, 1e-12);
    EXPECT_NEAR(warm.snowMassBalanceError, 0.0, 1e-15);
}

TEST(SnowPack, AFrozenSurfaceLayerGainsTheRadiationAndTheGroundHeatOfTheStep) {
    // No wind, no rain, no liquid: the surface layer's heat changes by the net radiation and the heat
    // conducted up from the ground through the pack, G = (Tg - Ts) 0.121 / D. The balance
    // Rn + G(Ts) = (Ts - T0) Is 2.1e6 / s is linear in Ts and solved here directly.
    struct Case {
        const char* what;
        double radiation;  // W/m2
        double depth;      // m; no ground heat below 0.0001
        double start;      // deg C
    };
    const Case cases[] = {
        {"a cooling night", -5.0, 0.5, -2.0},
        {"a cold night beyond the first bracket", -20.0, 0.5, -2.0},
        {"a sunny day on a cold layer", 3.0, 0.5, -8.0},
        {"a layer too thin for ground heat", -5.0, 0.0, -2.0},
    };
    const double ice = 0.1, seconds = 86400.0, ground = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnowPackState p = Pack(ice, 0, 0, 0, c.start, 0, c.depth, 200);
        Weather w;
        w.airTemperature = -30.0;  // below the surface: the layer keeps the temperature found
        w.netRadiation = c.radiation;
        w.ground = ground;
        const double conductance = c.depth > 0.0001 ? 0.121 / c.depth : 0.0;
        const double capacity = ice * kIceHeat / seconds;
        const double expected =
            (c.radiation + conductance * ground + capacity * c.start) / (conductance + capacity);
        ComputeSnowPack(p, w.Step(), kNoReport);
        EXPECT_NEAR(p.surfaceLayerTemperature, expected, 1e-6);
        const double gained = c.radiation + conductance * (ground - p.surfaceLayerTemperature);
        EXPECT_NEAR(p.surfaceLayerHeat - ice * c.start * kIceHeat, gained * seconds, 1e-6 * seconds);
        EXPECT_NEAR(p.groundHeatFlux, conductance * (ground - p.surfaceLayerTemperature), 1e-9);
        EXPECT_NEAR(p.energyResidual, 0.0, 1e-5);
        EXPECT_NEAR(p.snowMassBalanceError, 0.0, 1e-15);
    }
}

TEST(SnowPack, TheSurfaceLayerIsNeverWarmerThanZero) {
    // Air above freezing over a surface that loses heat: the search finds a surface far below the air,
    // and the layer, held no lower than the air, stays at 0 C rather than taking the air's 3 C.
    SnowPackState p = Pack(0.05, 0, 0, 0, -2, 0);
    Weather w;
    w.airTemperature = 3.0;
    w.netRadiation = -30.0;
    ComputeSnowPack(p, w.Step(), kNoReport);
    EXPECT_EQ(p.surfaceLayerTemperature, 0.0);
    EXPECT_LE(p.surfaceLayerHeat, 0.0);
}

TEST(SnowPack, AMeltingSurfaceLayerEndsTheStepWithoutColdContent) {
    // A thin pack at -2 C in the sun: the surface reaches 0 C and melts, and the heat content it keeps
    // for the next step is that of a layer at 0 C, not the cold content it started with.
    SnowPackState p = Pack(0.05, 0, 0, 0, -2, 0);
    Weather w;
    w.airTemperature = 5.0;
    w.netRadiation = 300.0;
    ComputeSnowPack(p, w.Step(), kNoReport);
    EXPECT_EQ(p.energyResidual, 0.0);
    EXPECT_EQ(p.surfaceLayerTemperature, 0.0);
    EXPECT_EQ(p.surfaceLayerHeat, 0.0);
    EXPECT_GT(p.snowOutflow, 0.0);
}

TEST(SnowPack, AFailedSurfaceSearchIsReportedOncePerStepAndTheAirTemperatureIsUsed) {
    // A loss of 10 kW/m2 that no surface temperature within reach balances.
    std::vector<std::string> lines;
    CRootSearchLog log([&](const std::string& line) { lines.push_back(line); });
    Weather w;
    w.airTemperature = -7.0;
    w.netRadiation = -1e4;
    for (int step : {5, 5, 6}) {
        SnowPackState p = Pack(0.05, 0, 0, 0, -2, 0);
        ComputeSnowPack(p, w.Step(), SnowSearchReport{&log, step, 31});
        EXPECT_EQ(p.surfaceLayerTemperature, -7.0);
        EXPECT_NEAR(p.snowMassBalanceError, 0.0, 1e-15);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Node 31: no snow surface temperature found between ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("; the air temperature, at most 0 C, is used."), std::string::npos);
}

TEST(SnowSurfaceBalance, WithoutWindTheTurbulentFluxesVanish) {
    struct Case {
        double Ts, Ta, humidity;
    };
    const Case cases[] = {{-10, 5, 40}, {0, -15, 90}, {-3, -3, 100}, {0, 8, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Ts << " under " << c.Ta);
        Weather w;
        w.airTemperature = c.Ta;
        w.humidity = c.humidity;
        w.windSpeed = 0.0;
        SnowPackState p = Pack(0.1, 0, 0, 0, -2, 0, 0.5, 200);
        SnowSurfaceEnergyBalance(c.Ts, w.Step(), 0.1, -2.0, p);
        EXPECT_NEAR(p.sensibleHeatFlux, 0.0, 1e-15);
        EXPECT_NEAR(p.latentHeatFlux, 0.0, 1e-12);
        EXPECT_NEAR(p.snowVapourFlux, 0.0, 1e-20);
    }
    EXPECT_EQ(SnowAerodynamicResistance(0.02, 0.0, 0.0, false), 1e20);

    // With wind, a surface warmer than the air loses sensible heat; a gain above 5 W/m2 is left out.
    Weather windy;
    windy.windSpeed = 3.0;
    windy.airTemperature = -10.0;
    SnowPackState p = Pack(0.1, 0, 0, 0, -2, 0);
    SnowSurfaceEnergyBalance(-2.0, windy.Step(), 0.1, -2.0, p);
    EXPECT_LT(p.sensibleHeatFlux, -5.0);
    windy.airTemperature = 0.3;
    SnowSurfaceEnergyBalance(0.0, windy.Step(), 0.1, 0.0, p);
    EXPECT_GT(p.sensibleHeatFlux, 0.0);
    EXPECT_LT(p.sensibleHeatFlux, 5.0);
    windy.airTemperature = 10.0;
    SnowSurfaceEnergyBalance(0.0, windy.Step(), 0.1, 0.0, p);
    EXPECT_EQ(p.sensibleHeatFlux, 0.0);
    // Latent heat: frost on a melting surface under saturated warm air would bring more than 5 W/m2 and
    // is left out; sublimation from a cold surface into dry air is a loss and counts.
    windy.humidity = 100.0;
    SnowSurfaceEnergyBalance(0.0, windy.Step(), 0.1, 0.0, p);
    EXPECT_GT(p.snowVapourFlux, 0.0);
    EXPECT_EQ(p.latentHeatFlux, 0.0);
    windy.airTemperature = -10.0;
    windy.humidity = 40.0;
    SnowSurfaceEnergyBalance(-2.0, windy.Step(), 0.1, -2.0, p);
    EXPECT_LT(p.latentHeatFlux, 0.0);
    EXPECT_NEAR(p.latentHeatFlux, p.snowVapourFlux * (677.0 + 0.07 * 2.0) * 4186.8 * 1000.0,
                1e-12 * std::fabs(p.latentHeatFlux));
}

TEST(SnowSurfaceBalance, TheResistanceOfNeutralAirDoesNotDependOnTheWindSpeed) {
    // 2 m above a surface of roughness z0: ln((2 + z0)/z0) ln(2/z0) / 0.4^2, divided by the stability
    // factor; the wind enters through the Richardson number and the calm case only.
    const double neutral = std::log(2.02 / 0.02) * std::log(2.0 / 0.02) / (0.4 * 0.4);
    for (double u : {0.1, 1.0, 3.0, 20.0})
        EXPECT_NEAR(SnowAerodynamicResistance(0.02, u, 0.0, false), neutral, 1e-12 * neutral) << u;
    // Stable air (a surface colder than the air) resists more, unstable air less.
    EXPECT_NEAR(SnowAerodynamicResistance(0.02, 3.0, -0.2, true), neutral / (0.8 * 0.8), 1e-9);
    EXPECT_NEAR(SnowAerodynamicResistance(0.02, 3.0, -5.0, true), neutral / (0.2 * 0.2), 1e-9);
    EXPECT_NEAR(SnowAerodynamicResistance(0.02, 3.0, 0.5, false), neutral / std::pow(1.5, 0.75), 1e-9);
}

TEST(SnowDensity, NewSnowOldSnowAndTheDensityLimit) {
    struct Case {
        const char* what;
        double depth, density, snowfall, previousWater;
        double expectedDepth, expectedDensity;
    };
    // Settling of a 0.5 m pack of 0.1 m under 0.01 m of new snow: (0.1 d)^0.35 (S d / W0) inches, d the
    // depth in inches, which the new snow's own 0.1 m at 100 kg/m3 more than makes up for.
    const double d = 0.5 / 0.0254;
    const double settled = 0.5 - std::pow(0.1 * d, 0.35) * (0.01 * d / 0.1) * 0.0254 + 0.1;
    const Case cases[] = {
        {"snow on bare ground", 0.0, 0.0, 0.02, 0.0, 0.2, 100.0},
        {"no snowfall", 0.1, 0.0, 0.0, 0.03, 0.1, 300.0},
        {"a pack denser than the limit keeps its depth", 0.1, 0.0, 0.0, 0.06, 0.1, 450.0},
        {"snow on a pack", 0.5, 200.0, 0.01, 0.1, settled, 0.11 * 1000.0 / settled},
        // The settling formula would take more than the thin old pack has: it settles by 90 %.
        {"heavy snow on a thin pack", 0.01, 100.0, 0.05, 0.001, 0.001 + 0.5, 0.051 * 1000.0 / 0.501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnowPackState p{};
        p.snowDepth = c.depth;
        p.snowDensity = c.density;
        UpdateSnowDensity(p, c.snowfall, c.previousWater);
        EXPECT_NEAR(p.snowDepth, c.expectedDepth, 1e-12);
        EXPECT_NEAR(p.snowDensity, c.expectedDensity, 1e-9);
    }
}

TEST(SnowBase, TheBaseLiesBetweenTheSnowAndTheGround) {
    SnowPackState p = Pack(0.125, 0.075, 0, 0, -10, -6, 0.6, 333);
    Weather w;
    w.ground = 2.0;
    std::vector<std::string> lines;
    CRootSearchLog log([&](const std::string& line) { lines.push_back(line); });
    const double base = SnowBaseTemperature(2.0, w.Step(), p, SnowSearchReport{&log, 1, 7});
    EXPECT_GT(base, -10.0);
    EXPECT_LT(base, 2.0);
    EXPECT_NEAR(SnowBaseHeatBalance(base, w.Step(), p), 0.0, 1e-6);
    // Conducted down from the surface layer = conducted into the ground + the pack's storage.
    EXPECT_NEAR(p.snowConduction, p.groundHeatFlux + p.surfaceLayerStorageFlux, 1e-6);
    EXPECT_TRUE(lines.empty());

    // A surface layer at an absurd -300 C puts the base beyond every widened bracket: reported, -9999.
    p.surfaceLayerTemperature = -300.0;
    EXPECT_EQ(SnowBaseTemperature(2.0, w.Step(), p, SnowSearchReport{&log, 1, 7}), -9999.0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Node 7: no snow base temperature found", 0), 0u) << lines[0];
}
