// The proposed contour values of a data range and the precision limit of the colours per interval.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "presentation/ContourRange.h"
#include "presentation/PresentationTestSupport.h"
#include "results/ResultQuantities.h"

using namespace pellora::test;

namespace {

TEST(ContourRange, ProposesNiceIncrementsOfTwoFiveOrTenTimesAPowerOfTen) {
    struct Case {
        float minimum, maximum;
        float start, increment;
        int contours;
    } cases[] = {
        {0.0f, 10.0f, 0.0f, 1.0f, 11},     // a power of ten: 0.2 and 0.5 give too many intervals
        {0.0f, 7.0f, 0.0f, 0.5f, 15},      // 14 intervals of 0.5
        {-3.3f, 7.1f, -4.0f, 2.0f, 7},     // 6 intervals of 2 from -4
        {8.0f, 10.0f, 8.0f, 0.2f, 11},     // the heads of the linear field
        {0.013f, 0.0171f, 0.013f, 0.0005f, 10},  // 21 intervals of 0.0002 would be too many
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.minimum << " .. " << c.maximum);
        float start = -1.0f, increment = -1.0f;
        std::int32_t contours = -1, colours = 1;
        SuggestContourValues(c.minimum, c.maximum, start, increment, contours, colours);
        EXPECT_NEAR(start, c.start, 1e-6f * (1.0f + std::fabs(c.start)));
        EXPECT_NEAR(increment, c.increment, 1e-6f * c.increment);
        EXPECT_EQ(contours, c.contours);
        EXPECT_EQ(colours, 1);
    }
}

TEST(ContourRange, ProposesNoContoursForAnEmptyOrUnresolvableRange) {
    struct Case {
        float minimum, maximum;
    } cases[] = {
        {5.0f, 5.0f},                // a single value
        {1000000.0f, 1000001.0f},    // every increment is below what the values can tell apart
        {7.0f, 3.0f},                // reversed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.minimum << " .. " << c.maximum);
        float start = -1.0f, increment = -1.0f;
        std::int32_t contours = -1, colours = 4;
        SuggestContourValues(c.minimum, c.maximum, start, increment, contours, colours);
        EXPECT_EQ(start, c.minimum);
        EXPECT_EQ(increment, 0.0f);
        EXPECT_EQ(contours, 0);
        EXPECT_EQ(colours, 4);  // left as it was
    }
}

TEST(ContourRange, LowersTheColoursPerIntervalToWhatTheValuesResolve) {
    // Start 0, increment 1e-5, end 1e-4: k = floor(1e-5 / (1e-4 * 2^-16)) = 6553, so 10 stays.
    float start = 0.0f, increment = 0.0f;
    std::int32_t contours = 0, colours = 10;
    SuggestContourValues(0.0f, 1e-4f, start, increment, contours, colours);
    EXPECT_NEAR(increment, 1e-5f, 1e-11f);
    EXPECT_EQ(colours, 10);
    // Values near 1000 with an increment of 0.02: floor(0.02 / (1000.2 * 2^-16)) = 1 colour per interval.
    colours = 500;
    SuggestContourValues(1000.0f, 1000.2f, start, increment, contours, colours);
    EXPECT_NEAR(increment, 0.02f, 1e-6f);
    EXPECT_GE(contours, 11);  // 1000.2 is not exact in single precision
    EXPECT_EQ(colours, 1);
    EXPECT_TRUE(ContourValuesArePrecise(1000.0f, 0.02f, 10, 1));
    EXPECT_FALSE(ContourValuesArePrecise(1000.0f, 0.02f, 10, 2));
}

class ContourRangeSearch : public ContourModelTest {};

// Values beyond 1e30, up to the float limit the result readers give for larger ones, are still a range.
TEST_F(ContourRangeSearch, FindsTheRangeOfValuesBeyondTenToTheThirty) {
    constexpr float F = std::numeric_limits<float>::max();
    constexpr auto kTotalHead = static_cast<std::int32_t>(ResultParameterCode::TotalHead);
    UnitSquare(0, 0);
    ResultsModel& m = TheResultsModel();
    const struct {
        float top, bottom;
        float minimum, maximum;
    } cases[] = {
        {F, F, F, F},
        {F, F / 2, F / 2, F},
        {-F, -F / 2, -F, -F / 2},
        {2e30f, 1e30f, 1e30f, 2e30f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.top << " over " << c.bottom);
        for (std::size_t i = 0; i < 4; ++i) m.nodes[i].totalHead = i < 2 ? c.top : c.bottom;
        float minimum = 7.0f, maximum = 7.0f;
        EXPECT_EQ(ComputeContourRange(kTotalHead, minimum, maximum), 1);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
    }
}

TEST(ContourRange, PrecisionStepIsTheLargerMagnitudeOverTwoToTheSixteenth) {
    EXPECT_EQ(ContourPrecisionStep(-65536.0f, 3.0f), 1.0f);
    EXPECT_EQ(ContourPrecisionStep(0.0f, 0.0f), 0.0f);
}

}  // namespace
