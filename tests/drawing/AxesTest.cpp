// Axes: round increments, decimals and multipliers, and the sides built into display segments,
// their numbers measured by the fixed-pitch context that stands in for the view's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "drawing/Axes.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

TEST(ChooseAxisIncrement, PicksTheRoundIncrementThatWidensTheRangeLeast) {
    struct Case {
        double low, high;
        int least, most, integersOnly;
        int result;
        double newLow, newHigh, increment;
        int count;
    };
    const Case cases[] = {
        // Candidates 10, 20 and 5: 10 and 5 both widen to 0..50, and the earlier is kept.
        {3.2, 47.9, 2, 19, 0, 1, 0.0, 50.0, 10.0, 5},
        // Candidates 1, 2 and 5: 1 widens least.
        {-1.7, 12.3, 2, 19, 0, 1, -2.0, 13.0, 1.0, 15},
        {0.0, 0.05, 2, 19, 0, 1, 0.0, 0.05, 0.01, 5},
        {0.0, 0.5, 2, 19, 1, 1, 0.0, 1.0, 1.0, 1},
        {0.0, 1.6, 2, 5, 0, 1, 0.0, 2.0, 0.5, 4},
        {5.0, 5.0, 2, 19, 0, -1, 0.0, 0.0, 0.0, 0},
        {6.0, 5.0, 2, 19, 0, -1, 0.0, 0.0, 0.0, 0},
        {0.0, 5.0, 5, 5, 0, -1, 0.0, 0.0, 0.0, 0},
        {0.0, 5.0, 0, 5, 0, -1, 0.0, 0.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        int count = -7;
        double low = 0.0, high = 0.0, increment = -7.0;
        EXPECT_EQ(
            ChooseAxisIncrement(count, c.least, c.most, c.low, c.high, low, high, increment, c.integersOnly),
            c.result)
            << c.low << ".." << c.high;
        EXPECT_EQ(count, c.count) << c.low << ".." << c.high;
        EXPECT_DOUBLE_EQ(increment, c.increment) << c.low << ".." << c.high;
        if (c.result == 1) {
            EXPECT_NEAR(low, c.newLow, 1e-12) << c.low << ".." << c.high;
            EXPECT_NEAR(high, c.newHigh, 1e-12) << c.low << ".." << c.high;
        }
    }
}

// Ends whose quotient by the increment is beyond an int (a range edited far from zero, or one too
// narrow for its values) are rounded out in a few steps, not one increment at a time from the int limit.
TEST(ChooseAxisIncrement, RoundsEndsFarFromZeroForTheirIncrement) {
    struct Case {
        double low, high;
        int integersOnly;
        double newLow, newHigh, increment;
        int count;
    };
    const Case cases[] = {
        {1e15 + 0.5, 1e15 + 9.5, 0, 1e15, 1e15 + 10.0, 1.0, 10},
        {-1e15 - 9.5, -1e15 - 0.5, 0, -1e15 - 10.0, -1e15, 1.0, 10},
        {1e11 + 3.0, 1e11 + 97.0, 0, 1e11, 1e11 + 100.0, 10.0, 10},
        {1e15, 1e15 + 0.5, 1, 1e15, 1e15 + 1.0, 1.0, 1},
        // The increment is finer than the spacing of doubles there: the ends stay.
        {1e20, 1e20 + 16384.0, 0, 1e20, 1e20 + 16384.0, 1000.0, 16},
    };
    for (const Case& c : cases) {
        int count = -7;
        double low = 0.0, high = 0.0, increment = -7.0;
        ASSERT_EQ(ChooseAxisIncrement(count, 2, 19, c.low, c.high, low, high, increment, c.integersOnly), 1)
            << c.low << ".." << c.high;
        EXPECT_EQ(low, c.newLow) << c.low << ".." << c.high;
        EXPECT_EQ(high, c.newHigh) << c.low << ".." << c.high;
        EXPECT_EQ(increment, c.increment) << c.low << ".." << c.high;
        EXPECT_EQ(count, c.count) << c.low << ".." << c.high;
    }
    // One step of a double wide: the increment is far below it and the ends are kept.
    int count = 0;
    double low = 0.0, high = 0.0, increment = 0.0;
    const double top = std::nextafter(1.0, 2.0);
    ASSERT_EQ(ChooseAxisIncrement(count, 2, 19, 1.0, top, low, high, increment, 0), 1);
    EXPECT_EQ(low, 1.0);
    EXPECT_EQ(high, top);
    EXPECT_GT(increment, 0.0);
}

TEST(AxisNumbers, DecimalsAndMultipliers) {
    const std::pair<double, int> decimals[] = {{2.5, 1},    {10.0, 0},  {0.125, 3},
                                               {0.0001, 3}, {-0.06, 2}, {1e-7, 0}};
    for (auto [value, expected] : decimals) EXPECT_EQ(SignificantDecimals(value, 3), expected) << value;
    const std::pair<double, double> multipliers[] = {{2500.0, 1000.0}, {999.0, 1.0},   {1000.0, 1000.0},
                                                     {1.0, 1.0},       {0.002, 0.001}, {0.5, 0.001},
                                                     {0.0, 1.0},       {2.5e7, 1e6}};
    for (auto [magnitude, expected] : multipliers)
        EXPECT_DOUBLE_EQ(AxisMultiplier(magnitude), expected) << magnitude;
    double b = 0.0;
    LinearValue(-2.0, b, 0.5, 6);
    EXPECT_EQ(b, 1.0);
}

class AxesBuild : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        ASSERT_EQ(UpdatePageMapping(), 1);
    }
    void TearDown() override {
        DeleteAllSegments();
        ResetAxisSideSegments();
        PageFixture::TearDown();
    }

    // The segments of a side of the page's axes: 0 left, 1 right, 2 top, 3 bottom.
    static const AxisSideSegments& Side(int slot) {
        return ActiveSideSegments()[1][static_cast<std::size_t>(slot)];
    }
    static const DisplaySegment& Segment(int id) {
        return TheSegmentStore().segments[static_cast<std::size_t>(id)];
    }
    static std::vector<std::string> Texts(int id) {
        std::vector<std::string> texts;
        if (id <= 0) return texts;
        for (const SegmentItem& item : Segment(id).items)
            texts.push_back(std::get<SegmentText>(item).text.data());
        return texts;
    }
    static AxesDisplay& Axes() { return ThePageSettings().axes; }
    static void SetAxes(double x0, double x1, int countX, double y0, double y1, int countY) {
        AxesDisplay& a = Axes();
        a.xMinimum = x0;
        a.xMaximum = x1;
        a.incrementCountX = countX;
        a.yMinimum = y0;
        a.yMaximum = y1;
        a.incrementCountY = countY;
    }
};

TEST_F(AxesBuild, LargeValuesAreShownDividedAndTheTitleSaysBy) {
    Axes().titleX = "Distance";
    Axes().titleY = "Elevation";
    SetAxes(0.0, 2500.0, 5, -10.0, 30.0, 4);
    int redraws = 0;
    ThePageHooks().invalidateView = [&] { ++redraws; };
    RebuildAxes();
    EXPECT_EQ(redraws, 1);
    // The built-in axes show the left and the bottom side.
    EXPECT_EQ(Texts(Side(3).numbers), (std::vector<std::string>{"0.0", "0.5", "1.0", "1.5", "2.0", "2.5"}));
    EXPECT_EQ(Texts(Side(3).title), std::vector<std::string>{"Distance (x  1000)"});
    EXPECT_EQ(Texts(Side(0).numbers), (std::vector<std::string>{"-10", "0", "10", "20", "30"}));
    EXPECT_EQ(Texts(Side(0).title), std::vector<std::string>{"Elevation"});
    // The bottom numbers lie below the axis, the left ones to its left, the title beyond them.
    const SegmentBox ticks = Segment(Side(3).ticks).box, numbers = Segment(Side(3).numbers).box;
    EXPECT_LT(numbers.yMaximum, ticks.yMinimum + 1e-3f);
    const SegmentText& title = std::get<SegmentText>(Segment(Side(3).title).items[0]);
    EXPECT_LT(title.y + title.size, numbers.yMinimum + 1e-3f);
    EXPECT_LT(Segment(Side(0).numbers).box.xMaximum, Segment(Side(0).ticks).box.xMinimum + 1e-3f);
    const SegmentText& titleY = std::get<SegmentText>(Segment(Side(0).title).items[0]);
    EXPECT_EQ(titleY.angle, 90.0f);
    // Ticks point into the box: eleven lines (axis pieces and ticks) above the bottom edge.
    for (const SegmentItem& item : Segment(Side(3).ticks).items) {
        const SegmentLine& l = std::get<SegmentLine>(item);
        EXPECT_GE(std::min(l.y1, l.y2), -10.0f);
    }
    // Hidden sides build nothing.
    for (int slot : {1, 2}) {
        EXPECT_EQ(Side(slot).parent, -1);
        EXPECT_EQ(Side(slot).numbers, -1);
    }
}

TEST_F(AxesBuild, WithoutNumbersTheTitleSitsBelowTheTicks) {
    Axes().titleX = "Distance";
    Axes().numbers = 0;
    SetAxes(0.0, 50.0, 5, 0.0, 30.0, 3);
    RebuildAxes();
    EXPECT_EQ(Side(3).numbers, -1);
    EXPECT_EQ(Side(0).numbers, -1);
    ASSERT_NE(Side(3).title, -1);
    const SegmentText& title = std::get<SegmentText>(Segment(Side(3).title).items[0]);
    EXPECT_LT(title.y + title.size, Segment(Side(3).ticks).box.yMinimum + 1e-3f);
    EXPECT_GT(title.y + title.size, Segment(Side(3).ticks).box.yMinimum - 2.0f * title.size);
}

TEST_F(AxesBuild, NumbersOnlyAsFarApartAsTheirWidthAndNeverMinusZero) {
    // Twenty increments of a tenth of a metre: the numbers (0.7 m high) would touch.
    SetAxes(0.0, 2.0, 20, -0.3, 0.3, 6);
    RebuildAxes();
    const std::vector<std::string> bottom = Texts(Side(3).numbers);
    EXPECT_GT(bottom.size(), 1u);
    EXPECT_LT(bottom.size(), 21u);
    EXPECT_EQ(bottom.front(), "0.0");
    EXPECT_EQ(bottom[1], "1.1");
    // In a small font a side passes through 0 in steps of 0.1, which do not add up to 0 exactly.
    ThePageSettings().font.axesSize = 1.0f;
    SetAxes(0.0, 2.0, 2, -1.0, 1.0, 20);
    RebuildAxes();
    const std::vector<std::string> left = Texts(Side(0).numbers);
    EXPECT_EQ(left.size(), 21u);
    EXPECT_NE(std::find(left.begin(), left.end(), "0.0"), left.end());
    EXPECT_EQ(std::find(left.begin(), left.end(), "-0.0"), left.end());
}

TEST_F(AxesBuild, AReversedAxisDrawsItsZeroLineWhereTheValuesTurnNegative) {
    InitSegmentStore();
    AxisSideLayout layout;
    layout.side = AxisSide::Bottom;
    layout.start = 5.0;
    layout.end = -5.0;
    layout.tickMode = AxisTickMode::ByIncrement;
    layout.direction = 1;
    layout.increment = 2.0;
    layout.tickLow = -5.0;
    layout.tickHigh = 5.0;
    layout.numberLow = -5.0;
    layout.numberHigh = 5.0;
    layout.numberSize = 0.5;
    AxisSideSegments ids;
    // The box is 10 wide: one unit of value per unit of drawing; value 0 lies at x = 5.
    EXPECT_GE(BuildHorizontalAxisSide(0.0, 0.0, 10.0, 4.0, layout, ids, 0.2, 1), 0);
    ASSERT_NE(ids.ticks, -1);
    int zeroLines = 0;
    for (const SegmentItem& item : Segment(ids.ticks).items) {
        const SegmentLine& l = std::get<SegmentLine>(item);
        if (l.x1 == 5.0f && l.x2 == 5.0f && l.y1 == 4.0f && l.y2 == 0.0f) ++zeroLines;
    }
    EXPECT_EQ(zeroLines, 1);
    EXPECT_EQ(Texts(ids.numbers), (std::vector<std::string>{"5", "3", "1", "-1", "-3", "-5"}));

    // Layouts that are not valid build nothing.
    for (auto spoil : std::vector<std::function<void(AxisSideLayout&)>>{
             [](AxisSideLayout& s) { s.end = s.start; }, [](AxisSideLayout& s) { s.increment = 0.0; },
             [](AxisSideLayout& s) { s.tickHigh = s.tickLow; },
             [](AxisSideLayout& s) { s.tickMode = AxisTickMode::ByCount; },  // a count of 0
             [](AxisSideLayout& s) { s.increment = 1e-9; },                  // more ticks than a page shows
         }) {
        AxisSideLayout bad = layout;
        spoil(bad);
        AxisSideSegments none;
        EXPECT_EQ(BuildHorizontalAxisSide(0.0, 0.0, 10.0, 4.0, bad, none, 0.2, 1), -1);
        EXPECT_EQ(none.parent, -1);
    }
}

TEST_F(AxesBuild, ADraggedBoxIsRoundedToWholeIncrements) {
    SetAxes(47.9, 3.2, 0, 12.3, -1.7, 0);  // dragged from the top right
    SetAxesBox(Axes());
    EXPECT_EQ(Axes().xMinimum, 0.0);
    EXPECT_EQ(Axes().xMaximum, 50.0);
    EXPECT_EQ(Axes().incrementCountX, 5);
    EXPECT_EQ(Axes().yMinimum, -2.0);
    EXPECT_EQ(Axes().yMaximum, 13.0);
    EXPECT_EQ(Axes().incrementCountY, 15);
    EXPECT_NE(Side(3).ticks, -1);
    // A range shorter than 0.8 cm on paper (1 m at 1:200 is 0.5 cm) is stretched to it first.
    SetAxes(0.0, 1.0, 0, 0.0, 10.0, 0);
    SetAxesBox(Axes());
    EXPECT_EQ(Axes().xMaximum, 2.0);
    EXPECT_EQ(Axes().incrementCountX, 4);
}

}  // namespace
