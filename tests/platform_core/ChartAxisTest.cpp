/*
 * Checks the path from a requested scale and raw values to a drawn axis, and separately the
 * placing of a chart on a page. ComputeChartAxis turns a ChartScale, a logarithmic flag and the
 * data into a ChartAxis; ticks, labels and fractions are then derived from that axis alone, so
 * some tests build one by hand. Unusable input (NaN, infinity, empty or reversed ranges,
 * non-positive values on a logarithmic axis) is expected to give a usable axis, a NaN fraction or
 * an empty rectangle.
 */
#include "platform/core/chart/ChartAxis.h"
#include "platform/core/chart/ChartPageFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace pellora;

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
}  // namespace

// Linear ends are whole multiples of the tick step: 0.3 to 9.7 gives 0..10 in 5 steps of 2, and
// -4.2 to 7.5 gives -6..8 in 7 steps of 2. Logarithmic ends are whole decades with one division
// each: 3e-7 to 2e-3 widens to 1e-7..1e-2, which is 5. A single value or no data must still give a
// range of non-zero width.
TEST(ChartAxis, AutomaticScalesEncloseTheDataOnRoundTicks) {
    struct Case {
        const char* what;
        std::vector<double> values;
        bool logarithmic;
        double minimum, maximum;
        int divisions;
    } cases[] = {
        {"linear", {0.3, 9.7, 4.0}, false, 0.0, 10.0, 5},
        {"negative and positive", {-4.2, 7.5}, false, -6.0, 8.0, 7},
        {"tiny residuals", {3.1e-7, 1.2e-5}, false, 0.0, 1.2e-5, 6},
        {"one value", {5.0}, false, 4.4, 5.6, 6},
        {"only zero", {0.0, 0.0}, false, -1.0, 1.0, 4},
        {"non-finite ignored", {kNaN, 2.0, kInf, 8.0}, false, 2.0, 8.0, 6},
        {"no data", {}, false, 0.0, 1.0, 5},
        {"log decades", {3e-7, 2e-3}, true, 1e-7, 1e-2, 5},
        {"log of one decade value", {1e-4}, true, 1e-4, 1e-3, 1},
        {"log ignores zero and negatives", {0.0, -5.0, 20.0, 350.0}, true, 10.0, 1000.0, 2},
        {"log with nothing positive", {0.0, -1.0}, true, 1.0, 10.0, 1},
    };
    for (const Case& c : cases) {
        ChartAxis axis = ComputeChartAxis(ChartScale::Automatic(), c.logarithmic, c.values);
        // The tolerance scales with the expected end, so 1.2e-5 is checked as strictly as 1000.
        // The added 1e-15 is for the minima expected at 0, where a relative tolerance alone would
        // be zero.
        EXPECT_NEAR(axis.minimum, c.minimum, std::fabs(c.minimum) * 1e-9 + 1e-15) << c.what;
        EXPECT_NEAR(axis.maximum, c.maximum, std::fabs(c.maximum) * 1e-9) << c.what;
        EXPECT_EQ(axis.divisions, c.divisions) << c.what;
        EXPECT_EQ(axis.logarithmic, c.logarithmic) << c.what;
        for (double v : c.values)
            if (std::isfinite(v) && (!c.logarithmic || v > 0.0)) {
                // These comparisons have no tolerance. In the tiny residuals case the largest
                // value, 1.2e-5, is itself the top of the axis, so an end rounded even slightly
                // inward would leave a point outside.
                EXPECT_LE(axis.minimum, v) << c.what;
                EXPECT_GE(axis.maximum, v) << c.what;
            }
    }
}

TEST(ChartAxis, FixedScaleIsKeptAndUnusableOnesAreGuarded) {
    const std::vector<double> data = {0.5, 2.5};
    // A fixed scale from -5 to 10 in steps of 1 is told 15 divisions and keeps them.
    ChartAxis fixed = ComputeChartAxis(ChartScale::Fixed(-5.0, 10.0, 15), false, data);
    EXPECT_EQ(fixed.minimum, -5.0);
    EXPECT_EQ(fixed.maximum, 10.0);
    EXPECT_EQ(fixed.divisions, 15);

    // Two points on a fixed 0..3 scale with 3 divisions: ticks on the whole iteration numbers.
    ChartAxis iterations = ComputeChartAxis(ChartScale::Fixed(0.0, 3.0, 3), false, data);
    EXPECT_EQ(ChartAxisTicks(iterations), (std::vector<double>{0.0, 1.0, 2.0, 3.0}));

    // A range the axis cannot use falls back to the automatic scale of the data.
    ChartAxis automatic = ComputeChartAxis(ChartScale::Automatic(), false, data);
    // An empty range, a reversed one, a NaN end and an infinite end. The results are compared
    // exactly because the fallback has to be the same calculation as the automatic scale.
    for (ChartScale bad : {ChartScale::Fixed(10.0, 10.0, 4), ChartScale::Fixed(10.0, -5.0, 4),
                           ChartScale::Fixed(kNaN, 3.0, 3), ChartScale::Fixed(0.0, kInf, 3)}) {
        ChartAxis axis = ComputeChartAxis(bad, false, data);
        EXPECT_EQ(axis.minimum, automatic.minimum);
        EXPECT_EQ(axis.maximum, automatic.maximum);
    }
    // 0 to 100 is a good linear range but has no logarithm at its lower end, so whether a fixed
    // scale is usable depends on the kind of axis.
    ChartAxis logBad = ComputeChartAxis(ChartScale::Fixed(0.0, 100.0, 2), true, data);
    EXPECT_GT(logBad.minimum, 0.0) << "a logarithmic axis never starts at 0";

    // Divisions of 0 (an increment of 0 upstream) or absurd counts are chosen within the fixed range.
    for (int divisions : {0, -3, kChartMaxDivisions + 1}) {
        // Only the division count is replaced here; the caller's range stays exactly as given,
        // unlike the unusable ranges above.
        ChartAxis axis = ComputeChartAxis(ChartScale::Fixed(-5.0, 10.0, divisions), false, data);
        EXPECT_EQ(axis.minimum, -5.0);
        EXPECT_EQ(axis.maximum, 10.0);
        EXPECT_GE(axis.divisions, 1);
        EXPECT_LE(axis.divisions, 20);
    }
    // 1e-6 to 1e-1 spans five decades, so a count of 0 becomes one division per decade.
    ChartAxis logFixed = ComputeChartAxis(ChartScale::Fixed(1e-6, 1e-1, 0), true, data);
    EXPECT_EQ(logFixed.divisions, 5);
}

TEST(ChartAxis, TicksFractionsAndLabels) {
    ChartAxis linear{-0.3, 0.3, 6, false};
    std::vector<double> ticks = ChartAxisTicks(linear);
    ASSERT_EQ(ticks.size(), 7u);
    // Six divisions give seven ticks, and index 3 is the middle one. Tenths are not exact in
    // binary, so stepping up from -0.3 can miss zero by a tiny remainder. The label check below
    // also rules out a minus sign, which this comparison cannot see because -0.0 equals 0.0.
    EXPECT_EQ(ticks[3], 0.0) << "zero is exactly zero, not a rounding remainder";
    EXPECT_EQ(FormatChartAxisLabel(linear, ticks[3]), "0.0");
    EXPECT_EQ(FormatChartAxisLabel(linear, ticks[0]), "-0.3");
    EXPECT_DOUBLE_EQ(ChartAxisFraction(linear, 0.0), 0.5);
    EXPECT_DOUBLE_EQ(ChartAxisFraction(linear, 0.6), 1.5) << "values beyond the axis map outside 0..1";

    // The format follows the axis as well as the value: steps of 0.25 need two decimals, a very
    // small or large range switches to exponents, and zero stays a plain "0" even there.
    struct Label {
        ChartAxis axis;
        double value;
        const char* text;
    } labels[] = {
        {{0.0, 10.0, 5, false}, 4.0, "4"},          {{0.0, 1.0, 4, false}, 0.25, "0.25"},
        {{0.0, 1.4e-5, 7, false}, 6e-6, "6.0E-06"}, {{0.0, 1.4e-5, 7, false}, 0.0, "0"},
        {{0.0, 2e6, 4, false}, 5e5, "5.0E+05"},     {{1e-7, 1e-2, 5, true}, 1e-4, "1E-04"},
        {{1e-3, 1e4, 7, true}, 1e-3, "0.001"},      {{1e-3, 1e4, 7, true}, 1000.0, "1000"},
    };
    for (const Label& l : labels) EXPECT_EQ(FormatChartAxisLabel(l.axis, l.value), l.text) << l.value;

    ChartAxis decades{1e-7, 1e-2, 5, true};
    std::vector<double> logTicks = ChartAxisTicks(decades);
    ASSERT_EQ(logTicks.size(), 6u);
    EXPECT_NEAR(logTicks[2], 1e-5, 1e-18);
    // The fraction is taken between logarithms: (-5 + 7) / (-2 + 7) = 0.4.
    EXPECT_NEAR(ChartAxisFraction(decades, 1e-5), 0.4, 1e-12);
    EXPECT_TRUE(std::isnan(ChartAxisFraction(decades, 0.0))) << "zero has no place on a log axis";
    EXPECT_TRUE(std::isnan(ChartAxisFraction(linear, kNaN)));

    // Ranges near the largest doubles still map without overflowing.
    ChartAxis huge{-1e308, 1e308, 2, false};
    // The width of this axis, 2e308, is beyond the largest double, so a plain (value - minimum) /
    // (maximum - minimum) would divide by infinity and give 0.
    EXPECT_DOUBLE_EQ(ChartAxisFraction(huge, 0.0), 0.5);
}

// The smaller of the two page-to-chart ratios sets the size and the spare room is split evenly.
// For 400x300 on 800x1000 the ratios are 2 and 3.33, so the chart becomes 800x600 and starts (1000
// - 600) / 2 = 200 from the top.
TEST(ChartPageFit, KeepsTheChartShapeAndCentresIt) {
    struct Case {
        double w, h, W, H;
        ChartPageRect expected;
    } cases[] = {
        // Portrait page, landscape chart: the width limits.
        {400, 300, 800, 1000, {0, 200, 800, 800}},
        // Wide page: the height limits.
        {400, 300, 1000, 500, {500.0 - 1000.0 / 3.0, 0, 500.0 + 1000.0 / 3.0, 500}},
        // Same shape: fills the page.
        {400, 300, 1200, 900, {0, 0, 1200, 900}},
        // A chart without a size fills the page; a page without one gets nothing.
        {0, 0, 1000, 500, {0, 0, 1000, 500}},
        {400, 300, 0, 500, {0, 0, 0, 0}},
        {400, 300, kNaN, 500, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ChartPageRect r = FitChartToPage(c.w, c.h, c.W, c.H);
        EXPECT_NEAR(r.left, c.expected.left, 1e-9) << c.w << "x" << c.h << " on " << c.W << "x" << c.H;
        EXPECT_NEAR(r.top, c.expected.top, 1e-9);
        EXPECT_NEAR(r.right, c.expected.right, 1e-9);
        EXPECT_NEAR(r.bottom, c.expected.bottom, 1e-9);
        // The shape can only be compared when both have a size; the guard skips the chart of 0x0
        // and the empty rectangles, where the division would be 0 by 0.
        if (c.w > 0 && r.Width() > 0) {
            EXPECT_NEAR(r.Width() / r.Height(), c.w / c.h, 1e-12);
        }
    }
}
