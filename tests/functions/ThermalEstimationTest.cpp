// Thermal conductivity, volumetric specific heat and leaf area index estimates, checked against hand
// calculations of the Johansen and de Vries formulas and of the seasonal curves.

#include <cmath>
#include <vector>

#include "functions/EstimationMessages.h"
#include "functions/EstimationTestSupport.h"
#include "functions/ThermalEstimation.h"

using namespace pellora::test;

namespace {

// Runs the thermal and leaf area estimators on small inputs and compares the rows they write with
// values worked out by hand. The caller owns the output rows: Thermal() stores a pointer into the
// given vector and its size, so the vector must outlive the input and must not reallocate before
// the estimate runs. Its default soil has porosity 0.4 and water contents from 0 to 0.4, and tests
// overwrite single fields to reach other cases. An estimator returns 1 on success, or 0 together
// with a message when it refuses the input.
ThermalEstimateInput Thermal(std::vector<CurvePoint>& output, ThermalEstimationMethod method, float mineral,
                             int unitSystem = kUnitsJoulesMetresSeconds) {
    ThermalEstimateInput in;
    in.porosity = 0.4f;
    in.minimumContent = 0.0f;
    in.maximumContent = 0.4f;
    in.pointCount = static_cast<int>(output.size());
    in.output = output.data();
    in.mineralValue = mineral;
    in.method = method;
    in.unitSystem = unitSystem;
    return in;
}

}  // namespace

TEST_F(EstimationTest, JohansenConductivityMatchesHandCalculation) {
    // n = 0.4, minerals 3.0 W/m/C: dry density 1620, k_sat = 3^0.6 * 0.57^0.4 = 1.54391,
    // k_dry = (0.137*1620 + 64.7) / (2700 - 0.947*1620) = 0.24586; Ke = 0.85 log10(theta/n) + 1.
    std::vector<CurvePoint> out(5);
    ASSERT_EQ(EstimateThermalProperty(Thermal(out, ThermalEstimationMethod::Johansen, 3.0f)), 1);
    // Row 0 has no logarithm to use, so it continues the line through rows 1 and 2: 2 * 0.87963 -
    // 1.21177 = 0.54749. At theta = 0.1, Ke = 0.85 * log10(0.25) + 1 = 0.48825, which gives
    // 0.24586 + 0.48825 * (1.54391 - 0.24586) = 0.87963.
    const struct {
        double theta, k;
    } expected[] = {{0.0, 0.54749}, {0.1, 0.87963}, {0.2, 1.21177}, {0.3, 1.40606}, {0.4, 1.54391}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(out[i].x, expected[i].theta, 1e-6) << i;
        EXPECT_NEAR(out[i].y, expected[i].k, 2e-5) << i;
    }
    // The dry conductivity the curve is drawn from, read back out of the rows at theta = 0.2 and n.
    const double kersten = 0.85 * std::log10(0.2 / 0.4) + 1.0;
    // Solves k = k_dry + Ke * (k_sat - k_dry) for k_dry. The last row serves as k_sat, because Ke
    // is 1 where theta equals the porosity.
    EXPECT_NEAR((out[2].y - kersten * out[4].y) / (1.0 - kersten), 0.24586, 5e-5);
    EXPECT_TRUE(TakeShown().empty());
}

TEST_F(EstimationTest, JohansenConductivityNeverFallsBelowThatOfDrySoil) {
    // Same soil: below theta = 0.066 n the Kersten number would be negative, and the line from rows 1
    // and 2 to theta = 0 would fall below k_dry (to -0.199 with 20 points).
    const double dry = 0.24586;
    // More points put the first rows closer to theta = 0. With 5 points the plain formula stays
    // above the dry value; with 10 only the extended row 0 would drop below it; with 20 row 1 lies
    // at 0.053 n, where Ke itself is already negative.
    for (int points : {5, 10, 20, 40, 200}) {
        std::vector<CurvePoint> out(static_cast<std::size_t>(points));
        ASSERT_EQ(EstimateThermalProperty(Thermal(out, ThermalEstimationMethod::Johansen, 3.0f)), 1);
        for (int i = 0; i < points; ++i) {
            // The slack covers the rounding of the dry value to five decimals. The next check lets
            // neighbouring rows be equal but not fall.
            EXPECT_GE(out[i].y, dry - 5e-5) << points << " points, row " << i;
            if (i > 0) EXPECT_GE(out[i].y, out[i - 1].y) << points << " points, row " << i;
        }
        EXPECT_NEAR(out[static_cast<std::size_t>(points - 1)].y, 1.54391, 2e-5) << points;
    }
}

TEST_F(EstimationTest, ThermalEstimatesConvertTheMineralValueAndTheResultByUnitSystem) {
    // The same soil in the other unit systems: the mineral value typed in that system gives the SI result
    // converted back into it.
    const struct {
        // Johansen uses one factor both ways: 3.0 / 0.011574 is about 259.2 typed in, and results
        // grow by 1 / 0.011574 = 86.40055. De Vries needs two separate factors, since the mineral
        // value is a heat capacity per mass and the result is one per volume.
        ThermalEstimationMethod method;
        int unitSystem;
        float mineral;
        double resultPerSi;
    } cases[] = {
        {ThermalEstimationMethod::Johansen, kUnitsKilojoulesMetresDays, 3.0f / 0.011574f, 86.40055296353897},
        {ThermalEstimationMethod::Johansen, kUnitsBtuFeetHours, 3.0f / 1.7307f, 1.0 / 1.7307},
        {ThermalEstimationMethod::DeVries, kUnitsKilojoulesMetresDays, 0.8f, 0.001},
        {ThermalEstimationMethod::DeVries, kUnitsBtuFeetHours, 800.0f / 4187.0f, 1.4910662764049198e-05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "method " << static_cast<int>(c.method) << " units " << c.unitSystem);
        std::vector<CurvePoint> si(5), other(5);
        ASSERT_EQ(EstimateThermalProperty(
                      Thermal(si, c.method, c.method == ThermalEstimationMethod::Johansen ? 3.0f : 800.0f)),
                  1);
        ASSERT_EQ(EstimateThermalProperty(Thermal(other, c.method, c.mineral, c.unitSystem)), 1);
        // The tolerance is relative because the results differ by orders of magnitude between
        // methods and unit systems.
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_NEAR(other[i].y, si[i].y * c.resultPerSi, 1e-5 * other[i].y) << i;
    }
}

TEST_F(EstimationTest, DeVriesHeatCapacityIsThatOfTheSolidsPlusTheWater) {
    // 1620 kg/m3 of solids at 800 J/kg/C, and 4.184e6 J/m3/C per unit of water content.
    std::vector<CurvePoint> out(5);
    ThermalEstimateInput in = Thermal(out, ThermalEstimationMethod::DeVries, 800.0f);
    in.maximumContent = 0.3f;
    // Shrinking a vector does not reallocate it, so in.output stays valid, but pointCount was
    // copied earlier and must be set again. Four rows from 0 to 0.3 then lie 0.1 apart.
    out.resize(4);
    in.pointCount = 4;
    ASSERT_EQ(EstimateThermalProperty(in), 1);
    // 1620 * 800 = 1296000 for the dry solids, then 0.1 * 4.184e6 = 418400 more for each row.
    const double expected[] = {1296000.0, 1714400.0, 2132800.0, 2551200.0};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(out[i].y, expected[i], 0.5) << i;
}

TEST_F(EstimationTest, ThermalEstimateRefusesUnusableInput) {
    // Each case breaks one rule and keeps the other values usable, so the expected message can
    // have only one cause. Porosity must lie strictly between 0 and 1.
    const struct {
        const char* what;
        int points;
        float porosity, minimum, maximum, mineral;
        int message;
    } cases[] = {
        {"two points", 2, 0.4f, 0.0f, 0.4f, 3.0f, kTooFewEstimatePointsMessage},
        {"porosity 0", 5, 0.0f, 0.0f, 0.4f, 3.0f, kSaturatedContentRangeMessage},
        {"porosity 1", 5, 1.0f, 0.0f, 0.4f, 3.0f, kSaturatedContentRangeMessage},
        {"porosity above 1", 5, 1.5f, 0.0f, 0.4f, 3.0f, kSaturatedContentRangeMessage},
        {"mineral 0", 5, 0.4f, 0.0f, 0.4f, 0.0f, kNotAPositiveNumberMessage},
        {"negative minimum", 5, 0.4f, -0.1f, 0.4f, 3.0f, kNegativeWaterContentMessage},
        {"maximum = minimum", 5, 0.4f, 0.2f, 0.2f, 3.0f, kMaximumNotAboveMinimumMessage},
    };
    const ThermalEstimationMethod methods[] = {ThermalEstimationMethod::Johansen,
                                               ThermalEstimationMethod::DeVries};
    for (const auto& c : cases) {
        for (ThermalEstimationMethod method : methods) {
            SCOPED_TRACE(testing::Message() << c.what << ", method " << static_cast<int>(method));
            // The -7 marks rows as unwritten; a refusal must come before the first row is stored.
            std::vector<CurvePoint> out(static_cast<std::size_t>(c.points), CurvePoint{-7.0f, -7.0f, 0.0f});
            ThermalEstimateInput in = Thermal(out, method, c.mineral);
            in.porosity = c.porosity;
            in.minimumContent = c.minimum;
            in.maximumContent = c.maximum;
            EXPECT_EQ(EstimateThermalProperty(in), 0);
            ExpectOnlyMessage(c.message);
            EXPECT_EQ(out[0].y, -7.0f) << "the rows are left as they were";
        }
    }
}

TEST_F(EstimationTest, ThermalEstimateRefusesARangeNarrowerThanAFloatStep) {
    // 0.3 and 0.30000007 are two floats apart: four rows between them cannot all differ in water content,
    // and Johansen's row 0 would be continued through two rows at one x (0 / 0).
    for (ThermalEstimationMethod method :
         {ThermalEstimationMethod::Johansen, ThermalEstimationMethod::DeVries}) {
        SCOPED_TRACE(static_cast<int>(method));
        std::vector<CurvePoint> out(4);
        ThermalEstimateInput in = Thermal(out, method, 3.0f);
        in.minimumContent = 0.3f;
        // The maximum is still above the minimum here, so comparing the two is not enough. The
        // range holds three distinct floats, the two ends and one between, for four rows.
        in.maximumContent = 0.30000007f;
        EXPECT_EQ(EstimateThermalProperty(in), 0);
        ExpectOnlyMessage(kMaximumNotAboveMinimumMessage);
    }
}

TEST_F(EstimationTest, LeafAreaIndexFollowsTheSeasonalCurveEachYear) {
    // The season runs from day 100 to day 200. Day 125 is a quarter of the way through and gives
    // 0.7786, and day 490 = 365 + 125 must repeat it in the second year. The curve does not taper
    // to zero: day 199 still has 0.3498, and day 200 is already outside.
    const struct {
        float days;
        float day;
        double expected;
    } cases[] = {
        {365, 0, 0.0},      {365, 99, 0.0},     {365, 100, 0.0}, {365, 125, 0.7786}, {365, 150, 0.99},
        {365, 199, 0.3498}, {365, 200, 0.0},    {365, 365, 0.0}, {730, 465, 0.0},    {730, 490, 0.7786},
        {730, 515, 0.99},   {730, 564, 0.3498}, {730, 565, 0.0}, {730, 730, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.days << " days, day " << c.day);
        // One row more than the number of days makes the spacing one day, so the row index equals
        // the day number.
        std::vector<CurvePoint> out(static_cast<std::size_t>(c.days) + 1);
        LeafAreaIndexEstimateInput in{
            static_cast<int>(out.size()), out.data(), 100.0f, c.days, 200.0f, GrassQuality::Poor};
        ASSERT_EQ(GenerateLeafAreaIndexPoints(in), 1);
        const CurvePoint& p = out[static_cast<std::size_t>(c.day)];
        EXPECT_FLOAT_EQ(p.x, c.day);
        EXPECT_NEAR(p.y, c.expected, 1e-5);
        EXPECT_FLOAT_EQ(out.back().x, c.days);
    }
}

TEST_F(EstimationTest, LeafAreaIndexQualitiesAndAnEmptySeason) {
    // Days 0 ... 100 in steps of 10, season 0 to 100: the points fall on the table's fractions.
    const struct {
        GrassQuality quality;
        float lastDay;
        double atFifth, atHalf, atNineTenths;
    } cases[] = {
        {GrassQuality::Poor, 100, 0.6072, 0.99, 0.6468},
        {GrassQuality::Good, 100, 1.2328, 2.01, 1.3132},
        {GrassQuality::Excellent, 100, 1.84, 3.0, 1.96},
        {GrassQuality::Excellent, 0, 0.0, 0.0, 0.0},  // first day = last day: no season
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "quality " << static_cast<int>(c.quality) << " last " << c.lastDay);
        std::vector<CurvePoint> out(11);
        LeafAreaIndexEstimateInput in{11, out.data(), 0.0f, 100.0f, c.lastDay, c.quality};
        ASSERT_EQ(GenerateLeafAreaIndexPoints(in), 1);
        // Rows 2, 5 and 9 are days 20, 50 and 90. With an empty season the call must still succeed
        // and give zeros, although the season's length is 0.
        EXPECT_NEAR(out[2].y, c.atFifth, 1e-5);
        EXPECT_NEAR(out[5].y, c.atHalf, 1e-5);
        EXPECT_NEAR(out[9].y, c.atNineTenths, 1e-5);
        EXPECT_EQ(out[10].y, 0.0f) << "the last day lies outside the season";
    }
}

TEST_F(EstimationTest, LeafAreaIndexEstimateRefusesOnePointAndAReversedSeason) {
    const struct {
        int points;
        float first, last;
        int message;
    } cases[] = {{1, 100, 200, kTooFewLeafAreaPointsMessage},
                 {0, 100, 200, kTooFewLeafAreaPointsMessage},
                 {366, 201, 200, kLastDayMessage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        // The extra row gives out.data() real storage even when the count passed in is 0.
        std::vector<CurvePoint> out(static_cast<std::size_t>(c.points) + 1);
        LeafAreaIndexEstimateInput in{c.points, out.data(), c.first, 365.0f, c.last, GrassQuality::Good};
        EXPECT_EQ(GenerateLeafAreaIndexPoints(in), 0);
        ExpectOnlyMessage(c.message);
    }
}
