// The water-equation terms at integration points: conductivity with its limiter, anisotropy and the
// frozen-soil substitution, vapour coefficients and water storage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "curves/WaterContent.h"
#include "numerics/points/SoilPoint.h"
#include "numerics/points/WaterPointTerms.h"
#include "numerics/properties/VapourProperties.h"
#include "support/TestSoilModel.h"

using namespace pellora::test;

namespace {

class WaterPointTermsTest : public SoilModelTest {
protected:
    void SetUp() override {
        SoilModelTest::SetUp();
        // log10 K = -5 + p / 10000 from p = -100000 to 0, constant beyond.
        model.conductivity[1] = StraightFunction(-100000.0, -15.0, 0.0, -5.0);
        model.waterContent[1] = LinearWaterContent(0.4, 2000.0);
        model.thermalConductivity[1] = ConstantFunction(1.5);
        model.heatCapacity[1] = ConstantFunction(2.0e6);
        model.materials[1] = SoilMaterial{1, 1, 1.0, 0.0, 1, 1};
        element = model.AddSquare(1, 4);
        AllocateTables();
    }
    static double LogK(double p) { return -5.0 + std::clamp(p, -100000.0, 0.0) / 10000.0; }
    void PointN(double N[8], int i = 0) { ShapeAtPoint(N, model.elements[0], i); }

    long element = 0;
};

}  // namespace

TEST_F(WaterPointTermsTest, LogConductivityLimiterBetweenIterations) {
    struct Case {
        int iteration;
        double allowed;   // AllowedLogConductivityChange before the call
        double previous;  // PreviousLogConductivity
        double pressureHead;
        double expected;  // log10 K used and kept
    };
    const double gw = model.settings.unitWeightOfWater;
    const Case cases[] = {
        {3, 1.0, -5.0, -25000.0 / gw, -6.0},   // -7.5 limited to previous - delta
        {1, 1.0, -5.0, -25000.0 / gw, -7.5},   // the first iteration is not limited
        {2, 1.0, -7.0, -25000.0 / gw, -7.5},   // within the limit
        {2, 0.5, -9.0, -25000.0 / gw, -8.5},   // limited from above
        {4, 0.25, -5.0, -5000.0 / gw, -5.25},  // a reduced limit
    };
    model.settings.analysisType = AnalysisType::SteadyState;
    model.settings.maximumLogConductivityChange = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iteration);
        model.SetPressureHeads(c.pressureHead, c.pressureHead);
        model.run.iterationNumber = c.iteration;
        model.run.allowedLogConductivityChange = c.allowed;
        model.tables.previousLogConductivity[1] = c.previous;
        double N[8], K[2][2];
        PointN(N, 1);
        ASSERT_EQ(EvaluateGaussConductivity(K, N, element, 1), 1);
        EXPECT_NEAR(std::log10(K[0][0]), c.expected, 1e-9);
        EXPECT_NEAR(model.tables.previousLogConductivity[1], c.expected, 1e-9);
        EXPECT_NEAR(Water(element, 0, 1), K[0][0], 1e-20);
        EXPECT_NEAR(Water(element, 1, 1), c.pressureHead * gw, 1e-9);
    }
    // The first iteration restarts the limit at the Maximum Change.
    EXPECT_EQ(model.run.allowedLogConductivityChange, 0.25);
    model.run.iterationNumber = 1;
    double N[8], K[2][2];
    PointN(N);
    ASSERT_EQ(EvaluateGaussConductivity(K, N, element, 0), 1);
    EXPECT_EQ(model.run.allowedLogConductivityChange, 1.0);
}

TEST_F(WaterPointTermsTest, AnisotropicTensorKeepsTraceAndDeterminantAtAnyAngle) {
    const double kx = 3e-6, ky = 4e-7;
    for (double angle : {1.0, 17.0, 30.0, 45.0, 60.0, 90.0, 137.5, 180.0, 271.0, -60.0, -359.0}) {
        SCOPED_TRACE(angle);
        double K[2][2];
        RotateConductivity(K, kx, ky, angle);
        EXPECT_NEAR(K[0][0] + K[1][1], kx + ky, 1e-20);
        EXPECT_NEAR(K[0][0] * K[1][1] - K[0][1] * K[1][0], kx * ky, 1e-24);
        EXPECT_EQ(K[0][1], K[1][0]);
        // The principal direction of Kx lies at the angle: K (cos a, sin a) = kx (cos a, sin a).
        double a = angle * M_PI / 180.0;
        EXPECT_NEAR(K[0][0] * std::cos(a) + K[0][1] * std::sin(a), kx * std::cos(a), 1e-11);
        EXPECT_NEAR(K[1][0] * std::cos(a) + K[1][1] * std::sin(a), kx * std::sin(a), 1e-11);
    }
    double K[2][2];
    RotateConductivity(K, 1.0, 0.5, 45.0);
    EXPECT_NEAR(K[0][0], 0.75, 1e-6);
    EXPECT_NEAR(K[0][1], 0.25, 1e-6);
    EXPECT_NEAR(K[1][1], 0.75, 1e-6);
    // Less than a whole degree is no anisotropy angle.
    RotateConductivity(K, 1.0, 0.5, 0.9);
    EXPECT_EQ(K[0][0], 1.0);
    EXPECT_EQ(K[0][1], 0.0);
    EXPECT_EQ(K[1][1], 0.5);

    // Through the material: ratio and angle of the material, the scalar K recorded before anisotropy.
    model.materials[1].conductivityRatio = 0.5;
    model.materials[1].anisotropyAngle = 45.0;
    model.SetPressureHeads(0.0, 0.0);
    double N[8];
    PointN(N);
    ASSERT_EQ(EvaluateGaussConductivity(K, N, element, 0), 1);
    EXPECT_NEAR(K[0][0], 0.75e-5, 1e-11);
    EXPECT_NEAR(K[0][1], 0.25e-5, 1e-11);
    EXPECT_NEAR(Water(element, 0, 0), 1e-5, 1e-17);
}

TEST_F(WaterPointTermsTest, FrozenPointTakesKAtTheFreezingSuction) {
    struct Case {
        AnalysisUnitSystem units;
        double freezingTemperature;
        double meanTemperature;  // heat block 4
        double suctionRate;
    };
    const Case cases[] = {
        {AnalysisUnitSystem::JoulesSecondMetre, 0.0, -2.0, 1110.0},
        {AnalysisUnitSystem::KilojoulesDayMetre, 0.0, -2.0, 1110.0},
        // 1110 kPa per C in psf per F: the same frozen soil in either system.
        {AnalysisUnitSystem::BtuHrftF, 32.0, 28.0, 1110.0 * 20.885 / 1.8},
        {AnalysisUnitSystem::JoulesSecondMetre, -0.5, -0.75, 1110.0},
    };
    model.settings.analysisType = AnalysisType::Transient;
    model.run.iterationNumber = 5;
    model.run.allowedLogConductivityChange = 0.1;
    for (const Case& c : cases) {
        model.settings.unitSystem = c.units;
        model.settings.phaseChangeTemperature = c.freezingTemperature;
        model.SetPressureHeads(-100.0 / model.settings.unitWeightOfWater, -100.0 / model.settings.unitWeightOfWater);
        model.tables.previousLogConductivity[0] = LogK(-100.0);
        Heat(element, 2, 0) = 0.2;  // ice
        Heat(element, 4, 0) = c.meanTemperature;
        double N[8], K[2][2];
        PointN(N);
        ASSERT_EQ(EvaluateGaussConductivity(K, N, element, 0), 1);
        const double suction = -c.suctionRate * (c.freezingTemperature - c.meanTemperature);
        // Beyond the limit of 0.1 from the previous value, and not kept as the previous log10 K.
        EXPECT_NEAR(std::log10(K[0][0]), LogK(suction), 1e-9);
        EXPECT_NEAR(model.tables.previousLogConductivity[0], LogK(-100.0), 1e-12);
        // Without ice the same point keeps the unfrozen K.
        Heat(element, 2, 0) = 0.0;
        ASSERT_EQ(EvaluateGaussConductivity(K, N, element, 0), 1);
        EXPECT_NEAR(std::log10(K[0][0]), LogK(-100.0), 1e-9);
    }
}

TEST_F(WaterPointTermsTest, PressureUsedForKByAnalysisAndView) {
    const double gw = model.settings.unitWeightOfWater;
    struct Case {
        AnalysisType type;
        AnalysisView view;
        double headNow, headBefore;
        double pressure;  // expected
    };
    const Case cases[] = {
        {AnalysisType::SteadyState, AnalysisView::TwoDimensional, -10.0, -30.0, -10.0 * gw},
        {AnalysisType::Transient, AnalysisView::TwoDimensional, -10.0, -30.0, -10.0 * gw},
        {AnalysisType::DensityDependent, AnalysisView::Axisymmetric, -10.0, -30.0, -10.0 * gw},
        {AnalysisType::Transient, AnalysisView::Plan, -10.0, -30.0, 0.0},
        {AnalysisType::SteadyState, AnalysisView::Plan, 2.0, -30.0, 2.0 * gw},
    };
    model.run.iterationNumber = 1;
    for (const Case& c : cases) {
        model.settings.analysisType = c.type;
        model.settings.analysisView = c.view;
        for (SoilNode& n : model.nodes) n.z = n.y;  // the plan view's elevation
        model.SetPressureHeads(c.headNow, c.headBefore);
        double N[8], K[2][2];
        PointN(N);
        ASSERT_EQ(EvaluateGaussConductivity(K, N, element, 0), 1);
        EXPECT_NEAR(Water(element, 1, 0), c.pressure, 1e-9);
        EXPECT_NEAR(std::log10(K[0][0]), LogK(c.pressure), 1e-9);
        // Evaluated as a steady state would: the current pressure as well.
        ASSERT_EQ(EvaluateGaussConductivityAs(K, N, element, 0, AnalysisType::SteadyState), 1);
        double current = c.view == AnalysisView::Plan && c.headNow < 0 ? 0.0 : c.headNow * gw;
        EXPECT_NEAR(Water(element, 1, 0), current, 1e-9);
    }
}

// Between a wet and a dry node: a time step interpolates K from the nodes' own K, sum N_i K(p_i), so
// that a point near the wet nodes conducts; a steady analysis takes K at the interpolated pressure, far
// drier. The time step records dK/dp_i = N_i K_i ln 10 dlog10K/dp for Newton's linearisation and is not
// held by the change limit, which the steady analysis still applies.
TEST_F(WaterPointTermsTest, TimeStepsInterpolateKFromTheNodesBetweenAWetAndADryNode) {
    const double gw = model.settings.unitWeightOfWater;
    const double wet = -1000.0, dry = -90000.0;  // kPa, inside the curve
    for (SoilNode& n : model.nodes) {
        const double p = n.y > 0.5 ? wet : dry;  // the top pair is wet
        n.head = n.previousHead = n.y + p / gw;
    }
    model.settings.maximumLogConductivityChange = 0.5;
    model.run.iterationNumber = 3;
    model.run.allowedLogConductivityChange = 0.5;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        double N[8], K[2][2];
        PointN(N, i);
        double expected = 0.0, pressure = 0.0;
        for (int k = 0; k < 4; ++k) {
            const double p = model.nodes[static_cast<std::size_t>(k)].y > 0.5 ? wet : dry;
            expected += N[k] * std::pow(10.0, LogK(p));
            pressure += N[k] * p;
        }
        model.tables.previousLogConductivity[static_cast<std::size_t>(i)] = -12.0;  // far from both
        model.settings.analysisType = AnalysisType::Transient;
        SoilPoint point;
        ASSERT_EQ(OpenSoilPoint(point, N, element, i), 1);
        ASSERT_EQ(EvaluateGaussConductivity(K, point), 1);
        EXPECT_NEAR(K[0][0], expected, 1e-12 * expected);
        EXPECT_NEAR(Water(element, 1, i), pressure, 1e-9);
        for (int k = 0; k < 4; ++k) {
            const bool wetNode = model.nodes[static_cast<std::size_t>(k)].y > 0.5;
            const double nodeK = std::pow(10.0, LogK(wetNode ? wet : dry));
            EXPECT_NEAR(point.conductivitySlope[k], N[k] * nodeK * std::log(10.0) / 10000.0, 1e-12 * nodeK)
                << k;
        }
        // A steady state: K at the interpolated pressure, limited to 0.5 from the previous -12.
        model.settings.analysisType = AnalysisType::SteadyState;
        model.tables.previousLogConductivity[static_cast<std::size_t>(i)] = LogK(pressure) + 0.1;
        ASSERT_EQ(EvaluateGaussConductivity(K, N, element, i), 1);
        EXPECT_NEAR(std::log10(K[0][0]), LogK(pressure), 1e-9);
        EXPECT_LT(K[0][0], 0.1 * expected);
        model.tables.previousLogConductivity[static_cast<std::size_t>(i)] = -12.0;
        ASSERT_EQ(EvaluateGaussConductivity(K, N, element, i), 1);
        EXPECT_NEAR(std::log10(K[0][0]), std::clamp(LogK(pressure), -12.5, -11.5), 1e-9);
    }
}

TEST_F(WaterPointTermsTest, InfiltratingSurfaceElementInterpolatesKTowardsSaturation) {
    // Top cover layer with a climate node taking in water: K linear in p between p = 0 and the previous
    // pressure, at the current pressure, in every analysis type.
    model.settings.coverLayerCount = 0;
    model.settings.analysisType = AnalysisType::SteadyState;
    model.conductivity[1] = {{-3000.0, -9.0, 0.0}, {0.0, -5.0, 0.0}};  // flat-ended cubic in p
    model.nodes[0].thermalType = kClimateThermalType;
    model.nodes[0].hydraulicStepValue = 1e-7;
    const double gw = model.settings.unitWeightOfWater;
    double N[8], K[2][2];
    PointN(N);
    // k0 = -5 at p = 0, k1 = -9 at p = -3000: on the line between them, and at saturation once the step
    // has brought the point above zero pressure (never beyond it).
    const struct {
        double pressure, logK;
    } cases[] = {{-1000.0, -5.0 - 4.0 / 3.0}, {0.0, -5.0}, {1000.0, -5.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressure);
        model.SetPressureHeads(c.pressure / gw, -3000.0 / gw);
        ASSERT_EQ(EvaluateGaussConductivity(K, N, element, 0), 1);
        EXPECT_NEAR(std::log10(K[0][0]), c.logK, 1e-9);
        EXPECT_NEAR(Water(element, 1, 0), c.pressure, 1e-9);
    }
    model.SetPressureHeads(-1000.0 / gw, -3000.0 / gw);

    // A node whose water status is prescribed, or a node taking out water, leaves K to the function.
    model.nodes[0].waterFree = false;
    ASSERT_EQ(EvaluateGaussConductivity(K, N, element, 0), 1);
    const double t = 2.0 / 3.0;  // -1000 on the flat-ended cubic from -3000 to 0
    EXPECT_NEAR(std::log10(K[0][0]), -9.0 + 4.0 * (3 * t * t - 2 * t * t * t), 1e-9);
}

TEST_F(WaterPointTermsTest, RestartTakesKFromTheFileAndEvaluatesWhereTheFileGaveNone) {
    model.settings.initialConditionSource = 2;
    model.run.iterationNumber = 1;
    model.run.currentStepNumber = 3;
    model.run.startStepNumber = 3;
    model.SetPressureHeads(0.0, 0.0);
    Water(element, 0, 0) = 2.5e-8;
    double N[8], K[2][2];
    PointN(N);
    ASSERT_EQ(EvaluateGaussConductivity(K, N, element, 0), 1);
    EXPECT_NEAR(K[0][0], 2.5e-8, 1e-20);
    // A point the file left at 0 is evaluated instead of taking K = 0.
    Water(element, 0, 1) = 0.0;
    PointN(N, 1);
    ASSERT_EQ(EvaluateGaussConductivity(K, N, element, 1), 1);
    EXPECT_NEAR(K[0][0], 1e-5, 1e-17);
    // After the first iteration the function again.
    model.run.iterationNumber = 2;
    PointN(N);
    ASSERT_EQ(EvaluateGaussConductivity(K, N, element, 0), 1);
    EXPECT_GT(K[0][0], 2.5e-8);
}

TEST_F(WaterPointTermsTest, VapourTermsFollowKelvinsLawAndVanishAtSaturation) {
    model.settings.analysisType = AnalysisType::SteadyState;
    const double gw = model.settings.unitWeightOfWater;
    const double T = 15.0;
    model.SetTemperatures(T, T);
    double N[8], Dv[2][2];
    PointN(N);

    // Saturated: relative humidity 1, and the vapour term at its floor.
    model.SetPressureHeads(1.0, 1.0);
    ASSERT_EQ(EvaluateWaterGaussTerms(Dv, N, element, 0), 1);
    double es = 0.0;
    LoweSaturationVapourPressure(T, es);
    EXPECT_NEAR(Water(element, 4, 0), es, 1e-12);
    EXPECT_GT(Dv[0][0], 0.0);
    EXPECT_LT(Dv[0][0], 1e-30);
    EXPECT_EQ(Dv[0][1], 0.0);
    EXPECT_EQ(Dv[0][0], Dv[1][1]);

    // Unsaturated: humidity from Kelvin's equation hr = exp(psi Mw / (rho_w R T)).
    const double p = -1500.0;  // kPa
    model.SetPressureHeads(p / gw, p / gw);
    ASSERT_EQ(EvaluateWaterGaussTerms(Dv, N, element, 0), 1);
    const double kelvin = std::exp(p * 1000.0 * 0.018015 / (1000.0 * 8.314462 * (T + 273.15)));
    EXPECT_NEAR(Water(element, 4, 0) / es, kelvin, 2e-4);
    // Dv = D x pv x Mw / (R T): the change of vapour density with pressure, d rho_v / dp = rho_v Mw / (rho_w R T).
    double theta = 0.4 * (1 - 1500.0 / 2000.0);
    double D = 0.0;
    VapourDiffusivity(T, theta, 0.4, D);
    EXPECT_NEAR(Dv[0][0], D * Water(element, 4, 0) * 0.002167 / (T + 273.3), 1e-25);
    // Steady state records the gas state.
    EXPECT_NEAR(Gas(element, 0, 0), 0.4, 1e-15);
    EXPECT_NEAR(Gas(element, 3, 0), theta, 1e-12);
    EXPECT_NEAR(Gas(element, 1, 0), 0.4 - theta, 1e-12);
    EXPECT_NEAR(Gas(element, 2, 0), T, 1e-12);

    // A model in days: per day instead of per second.
    double perSecond = Dv[0][0];
    model.settings.timeUnitCode = 1;
    ASSERT_EQ(EvaluateWaterGaussTerms(Dv, N, element, 0), 1);
    EXPECT_NEAR(Dv[0][0], perSecond * 86400.0, perSecond * 1e-12);
}

// One soil state given in metric and in imperial units moves the same vapour: Dv takes a gradient of
// pressure and Dt one of temperature to a water flux, so each converts with the units of its gradient.
TEST_F(WaterPointTermsTest, VapourTermsMoveTheSameWaterInEitherUnitSystem) {
    constexpr double kFoot = 0.3048;           // m
    constexpr double kPsf = 0.047880259;       // kPa
    constexpr double kHour = 3600.0;           // s
    constexpr double kFahrenheit = 1.0 / 1.8;  // C
    struct State {
        const char* name;
        AnalysisType type;
        double pressure;     // kPa
        double temperature;  // C
    };
    const State states[] = {{"dry, steady", AnalysisType::SteadyState, -1500.0, 15.0},
                            {"moist, transient", AnalysisType::Transient, -40.0, 4.0},
                            {"saturated, steady", AnalysisType::SteadyState, 5.0, 25.0}};
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        model.settings.analysisType = state.type;
        double N[8];
        PointN(N);
        double Dv[2][2][2], Dt[2][2][2];
        for (int imperial = 0; imperial < 2; ++imperial) {
            model.settings.unitSystem =
                imperial ? AnalysisUnitSystem::BtuHrftF : AnalysisUnitSystem::JoulesSecondMetre;
            model.settings.unitWeightOfWater = imperial ? 62.4 : 9.807;
            model.waterContent[1] =
                LinearWaterContent(0.4, imperial ? 2000.0 / kPsf : 2000.0);  // dry at 2000 kPa
            const double p = imperial ? state.pressure / kPsf : state.pressure;
            const double T = imperial ? 32.0 + state.temperature / kFahrenheit : state.temperature;
            model.SetPressureHeads(p / model.settings.unitWeightOfWater,
                                   p / model.settings.unitWeightOfWater);
            model.SetTemperatures(T, T);
            ASSERT_EQ(EvaluateWaterGaussTerms(Dv[imperial], N, element, 0), 1);
            ASSERT_EQ(EvaluateHeatGaussTerms(Dt[imperial], N, element, 0), 1);
        }
        // ft2 / (h psf) and ft2 / (h F) back to m2 / (s kPa) and m2 / (s C).
        const double isothermal = Dv[1][0][0] * kFoot * kFoot / kHour / kPsf;
        const double thermal = Dt[1][0][0] * kFoot * kFoot / kHour / kFahrenheit;
        EXPECT_NEAR(isothermal / Dv[0][0][0], 1.0, 1e-5);
        EXPECT_NEAR(thermal / Dt[0][0][0], 1.0, 1e-5);
    }
}

TEST_F(WaterPointTermsTest, TemperatureOfTheVapourTermsByAnalysisType) {
    model.SetPressureHeads(1.0, 1.0);  // saturated: the vapour pressure is the saturation pressure
    model.SetTemperatures(20.0, 10.0);
    struct Case {
        AnalysisType type;
        double temperature;
    };
    const Case cases[] = {{AnalysisType::Transient, 15.0},
                          {AnalysisType::DensityDependent, 20.0},
                          {AnalysisType::SteadyState, 20.0}};
    for (const Case& c : cases) {
        model.settings.analysisType = c.type;
        double N[8], Dv[2][2], Dt[2][2];
        PointN(N);
        ASSERT_EQ(EvaluateWaterGaussTerms(Dv, N, element, 0), 1);
        ASSERT_EQ(EvaluateHeatGaussTerms(Dt, N, element, 0), 1);
        double es = 0.0;
        LoweSaturationVapourPressure(c.temperature, es);
        EXPECT_NEAR(Water(element, 4, 0), es, 1e-12);
        // Saturated soil: the thermal vapour term is the floor diffusivity times the density slope.
        double D = 0.0;
        VapourDiffusivity(c.temperature, 0.4, 0.4, D);
        EXPECT_NEAR(Dt[0][0], D * 0.1 * std::pow(0.00815 * c.temperature + 0.8912, 7), 1e-40);
    }
}

TEST_F(WaterPointTermsTest, WaterStorageAndMissingWaterContentFunction) {
    model.settings.analysisType = AnalysisType::Transient;
    const double gw = model.settings.unitWeightOfWater;
    model.SetPressureHeads(-500.0 / gw, -700.0 / gw);
    double N[8];
    PointN(N);
    // theta = 0.4 (1 + p / 2000) at the mean pressure, m_w = 0.4 / 2000.
    EXPECT_NEAR(EvaluateWaterStorage(N, element, 0), gw * 0.4 / 2000.0, 1e-12);
    EXPECT_NEAR(Water(element, 2, 0), 0.4 * (1 - 600.0 / 2000.0), 1e-12);
    EXPECT_NEAR(Water(element, 3, 0), 0.4 / 2000.0, 1e-15);

    model.materials[1].waterContentFunction = 0;
    EXPECT_EQ(EvaluateWaterStorage(N, element, 0), -1.0);
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{
                                 "Active element with no Vol. Water Content Function.\nVerify data file with PELLORA DEFINE."});
}

TEST_F(WaterPointTermsTest, BadReferencesFailWithAMessage) {
    double N[8], K[2][2];
    PointN(N);
    struct Case {
        const char* what;
        void (*spoil)(CTestSoilModel&);
        const char* text;
    };
    const Case cases[] = {
        {"material", [](CTestSoilModel& m) { m.elements[0].material = 7; },
         "Element #1 refers to material 7, which is not in the model."},
        {"node", [](CTestSoilModel& m) { m.elements[0].nodes[2] = 40; },
         "Element #1 refers to node 40, which is not in the model."},
        {"tables", [](CTestSoilModel& m) { m.tables.water.Free(); },
         "The integration-point tables of the run are not ready."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestSoilModel spoilt = model;
        c.spoil(spoilt);
        sink->Clear();
        InstallSoilModel(&spoilt);
        EXPECT_EQ(EvaluateGaussConductivity(K, N, element, 0), 0);
        InstallSoilModel(&model);
        EXPECT_EQ(sink->Texts(), std::vector<std::string>{c.text});
    }
    sink->Clear();
    EXPECT_EQ(EvaluateGaussConductivity(K, N, 5, 0), 0);
    EXPECT_EQ(EvaluateGaussConductivity(K, N, element, 4), 0);
    EXPECT_EQ(sink->Count(), 2u);
}

// The points of an element opened in turn share what they read of it, the conductivities of its nodes and
// the water contents they ask for again: every term must be what the point gives opened alone, to the
// last bit, and a water content or slope what the curve gives evaluated afresh. Nodes wet and dry, above
// the function's last point and in the tail below its first, some unchanged since the last step; a square
// with and without an infiltrating climate node, a second square after it with the same share, and a
// triangle with mid-side nodes, whose empty fourth slot puts the nodes' order apart from the slots'.
TEST_F(WaterPointTermsTest, PointsOpenedInTurnGiveWhatEachGivesOpenedAlone) {
    model.conductivity[1] = {{-3000.0, -9.0, 0.0}, {-500.0, -6.5, 0.002}, {0.0, -5.0, 0.0}};
    TestWaterContentFunction points = LinearWaterContent(0.4, 2000.0, 1e-6);
    points.points = {{-2000.0, 0.05, 5e-5}, {-500.0, 0.2, 2e-4}, {0.0, 0.4, 4e-4}};
    TestWaterContentFunction closedForm = points;
    closedForm.points.clear();
    closedForm.header.curveFit = 1;
    closedForm.header.fredlundXingA = 50.0;
    closedForm.header.fredlundXingN = 1.5;
    closedForm.header.fredlundXingM = 0.8;
    closedForm.header.slopeSwitchSuction = 2.0;
    const long second = model.AddSquare(1, 4);
    int t[6];
    for (int& n : t) n = model.AddNode(0.5);
    const long triangle = model.AddElement({t[0], t[1], t[2], 0, t[3], t[4], t[5]}, 1, 3);
    AllocateTables();
    const double pressureHeads[14][2] = {{0.3, -0.1},   {-20.0, -25.0}, {-150.0, -150.0}, {-400.0, -300.0},
                                         {0.0, 0.05},   {-60.0, -2.0},  {-5.0, -5.0},     {-250.0, -260.0},
                                         {-1.0, -40.0}, {-90.0, -90.0}, {0.2, 0.1},       {-300.0, -10.0},
                                         {-7.0, -7.5},  {-35.0, -30.0}};
    for (std::size_t k = 0; k < model.nodes.size(); ++k) {
        SoilNode& n = model.nodes[k];
        n.z = n.y;
        n.head = n.y + pressureHeads[k][0];
        n.previousHead = n.y + pressureHeads[k][1];
        n.temperature = 5.0 + static_cast<double>(k);
        n.previousTemperature = 4.0;
    }
    model.run.iterationNumber = 1;

    struct Terms {
        double K[2][2], Dv[2][2], slope[8], storage, theta[3], thetaSlope[3];
        bool fromNodes;
    };
    const WaterContentChoice choices[3] = {WaterContentChoice::First, WaterContentChoice::Second,
                                           WaterContentChoice::Mean};
    auto termsOf = [&](SoilPoint& point) {
        Terms t{};
        EXPECT_EQ(EvaluateGaussConductivity(t.K, point), 1);
        EXPECT_EQ(EvaluateWaterGaussTerms(t.Dv, point), 1);
        t.storage = EvaluateWaterStorage(point);
        std::copy(std::begin(point.conductivitySlope), std::end(point.conductivitySlope), t.slope);
        t.fromNodes = point.conductivityFromNodes;
        for (int c = 0; c < 3; ++c) {
            t.theta[c] = PointWaterContent(point, point.pp, point.pc, choices[c]);
            t.thetaSlope[c] = PointWaterContentSlope(point, point.pp, point.pc, choices[c]);
            double theta = 0.0, slope = 0.0;
            EvaluateWaterContent(point.waterContent, model.settings.maximumSuction, point.pp, point.pc,
                                 choices[c], theta);
            EvaluateWaterContentSlope(point.waterContent, model.settings.maximumSuction, point.pp, point.pc,
                                      choices[c], slope);
            EXPECT_EQ(t.theta[c], theta) << c;
            EXPECT_EQ(t.thetaSlope[c], slope) << c;
        }
        return t;
    };
    auto expectSame = [](const Terms& a, const Terms& b) {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                EXPECT_EQ(a.K[r][c], b.K[r][c]);
                EXPECT_EQ(a.Dv[r][c], b.Dv[r][c]);
            }
        for (int k = 0; k < 8; ++k) EXPECT_EQ(a.slope[k], b.slope[k]) << k;
        EXPECT_EQ(a.storage, b.storage);
        EXPECT_EQ(a.fromNodes, b.fromNodes);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(a.theta[c], b.theta[c]) << c;
            EXPECT_EQ(a.thetaSlope[c], b.thetaSlope[c]) << c;
        }
    };

    struct Case {
        const char* what;
        AnalysisType type;
        AnalysisView view;
        const TestWaterContentFunction* waterContent;
    };
    const Case cases[] = {
        {"transient", AnalysisType::Transient, AnalysisView::TwoDimensional, &points},
        {"plan view", AnalysisType::Transient, AnalysisView::Plan, &points},
        {"steady", AnalysisType::SteadyState, AnalysisView::TwoDimensional, &points},
        {"closed form", AnalysisType::Transient, AnalysisView::TwoDimensional, &closedForm},
    };
    for (const Case& c : cases)
        for (bool infiltrating : {false, true}) {
            model.settings.analysisType = c.type;
            model.settings.analysisView = c.view;
            model.waterContent[1] = *c.waterContent;
            model.nodes[0].thermalType = infiltrating ? kClimateThermalType : 0;
            model.nodes[0].hydraulicStepValue = infiltrating ? 1e-7 : 0.0;
            ElementPointShare share;
            for (long e : {element, second, triangle}) {
                const bool infiltratingElement = infiltrating && e == element;
                const int count = model.elements[static_cast<std::size_t>(e)].pointCount;
                for (int i = 0; i < count; ++i) {
                    SCOPED_TRACE(testing::Message() << c.what << ", infiltrating " << infiltrating
                                                    << ", element " << e << ", point " << i);
                    double N[8];
                    ShapeAtPoint(N, model.elements[static_cast<std::size_t>(e)], i);
                    SoilPoint alone, inTurn;
                    ASSERT_EQ(OpenSoilPoint(alone, N, e, i), 1);
                    const Terms a = termsOf(alone);
                    ASSERT_EQ(OpenElementSoilPoint(inTurn, N, e, i, nullptr, share), 1);
                    EXPECT_EQ(inTurn.share, &share);
                    EXPECT_EQ(inTurn.pc, alone.pc);
                    EXPECT_EQ(inTurn.pp, alone.pp);
                    EXPECT_EQ(inTurn.sequence, alone.sequence);
                    expectSame(termsOf(inTurn), a);
                    const bool timeStepping = c.type != AnalysisType::SteadyState;
                    EXPECT_EQ(a.fromNodes, timeStepping && !infiltratingElement);
                    // The shared values were taken, not passed by.
                    EXPECT_EQ(share.nodeConductivitiesKnown, timeStepping && !infiltratingElement);
                    EXPECT_EQ(share.infiltrating, infiltratingElement ? 1 : 0);
                }
            }
        }
    EXPECT_TRUE(sink->Texts().empty());

    // A point the element's rule does not hold is refused when the share opens it as when it is opened
    // alone.
    ElementPointShare share;
    SoilPoint point;
    double N[8];
    ShapeAtPoint(N, model.elements[0], 0);
    ASSERT_EQ(OpenElementSoilPoint(point, N, element, 0, nullptr, share), 1);
    EXPECT_EQ(OpenElementSoilPoint(point, N, element, 4, nullptr, share), 0);
    EXPECT_EQ(sink->Texts(),
              std::vector<std::string>{"The integration-point tables of the run are not ready."});
}
