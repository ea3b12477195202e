// The rules of the Zoom and Grid dialogs: the preset buttons of a percentage, the grid square on paper
// and its size on paper.

#include <gtest/gtest.h>

#include <limits>

#include "drawing/PageMapping.h"
#include "drawing/ZoomGridRules.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

TEST(ZoomGridRules, APercentagePicksItsPresetOnlyWhenItIsOneExactly) {
    struct Case {
        double typed;
        const char* shown;  // as the edit shows it once left
        int preset;
    };
    const Case cases[] = {
        {125.0, "125", -1}, {150.0, "150", 2},    {149.6, "150", 2},
        {50.0, " 50", 0},   {200.4, "200", 3},    {100.5, "100", 1},  // %3.0f rounds the half to even
        {7.0, "  7", -1},   {1000.0, "1000", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatZoomPercent(c.typed), c.shown) << c.typed;
        EXPECT_EQ(ZoomPresetOfPercent(RoundZoomPercent(c.typed)), c.preset) << c.typed;
    }
    // A zoom read from a file is not rounded first: 1.25 shows no preset.
    EXPECT_EQ(ZoomPresetOfPercent(1.25f * 100.0), -1);
}

TEST(ZoomGridRules, TheGridSpacingFollowsTheScalesBothWays) {
    struct Case {
        float horizontal, vertical;
        double x, y;
    };
    const Case cases[] = {{200.0f, 100.0f, 2.0, 1.0},
                          {200.0f, 100.0f, 6.0, 3.0},
                          {100.0f, 250.0f, 0.4, 1.0},
                          {500.0f, 500.0f, 1.5, 1.5}};
    for (const Case& c : cases) {
        EngineeringScale scale;
        scale.horizontalScale = c.horizontal;
        scale.verticalScale = c.vertical;
        EXPECT_NEAR(GridSpacingYOfX(scale, c.x), c.y, 1e-6) << c.horizontal << ":" << c.vertical;
        EXPECT_NEAR(GridSpacingXOfY(scale, c.y), c.x, 1e-6) << c.horizontal << ":" << c.vertical;
    }
}

class GridOnPaper : public PageFixture {};

TEST_F(GridOnPaper, ASpacingTypedIntoTheGridBarShowsAndSnapsTheGrid) {
    PageSettings& s = ThePageSettings();
    s.scale.horizontalScale = 200.0f;
    s.scale.verticalScale = 100.0f;
    s.grid = GridSettings{0, 0, 1.0f, 0.5f};
    struct Case {
        bool isX;
        double value;
        bool changed;
        float x, y;
    };
    const Case cases[] = {
        {true, 2.0, true, 2.0f, 1.0f}, {false, 3.0, true, 6.0f, 3.0f}, {true, 6.0, false, 6.0f, 3.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(SetGridSpacingFromBar(s, c.isX, c.value), c.changed) << c.value;
        EXPECT_FLOAT_EQ(s.grid.spacingX, c.x) << c.value;
        EXPECT_FLOAT_EQ(s.grid.spacingY, c.y) << c.value;
        EXPECT_EQ(s.grid.display, 1);
        EXPECT_EQ(s.grid.snap, 1);
    }
}

// The grid bar passes whatever number its text reads as; the page file reads back only finite spacings.
TEST_F(GridOnPaper, ASpacingTheGridCannotHoldLeavesTheGridAsItWas) {
    PageSettings& s = ThePageSettings();
    s.scale.horizontalScale = 200.0f;
    s.scale.verticalScale = 100.0f;
    const struct {
        bool isX;
        double value;
    } cases[] = {
        {true, 1e39},
        {true, std::numeric_limits<double>::infinity()},
        {true, std::numeric_limits<double>::quiet_NaN()},
        {true, 0.0},
        {true, -2.0},
        {false, 1e-50},  // no float above 0
        {false, 3e38},   // x, at twice y, is past the float range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.isX ? "x " : "y ") << c.value);
        s.grid = GridSettings{0, 0, 1.0f, 0.5f};
        EXPECT_FALSE(SetGridSpacingFromBar(s, c.isX, c.value));
        EXPECT_EQ(s.grid.spacingX, 1.0f);
        EXPECT_EQ(s.grid.spacingY, 0.5f);
        EXPECT_EQ(s.grid.display, 0);
        EXPECT_EQ(s.grid.snap, 0);
    }
    EXPECT_TRUE(SetGridSpacingFromBar(s, true, 1e38));
    EXPECT_FLOAT_EQ(s.grid.spacingX, 1e38f);
    EXPECT_FLOAT_EQ(s.grid.spacingY, 5e37f);
}

TEST_F(GridOnPaper, TheSpacingOnPaperIsInThePagesUnit) {
    struct Case {
        EngineeringUnit paper;
        float zoom;
        const char* x;  // 6 m across at 1:200 is 3 cm of paper at zoom 1
        const char* y;  // 3 m up at 1:100 is 3 cm too
    };
    const Case cases[] = {
        {EngineeringUnit::Millimetres, 1.0f, "30", "30"},
        {EngineeringUnit::Inches, 1.0f, "1.1811", "1.1811"},
        {EngineeringUnit::Millimetres, 2.0f, "60", "60"},  // the zoomed page
    };
    for (const Case& c : cases) {
        PageSettings& s = ThePageSettings();
        s.page.unit = c.paper;
        s.scale.horizontalScale = 200.0f;
        s.scale.verticalScale = 100.0f;
        s.mapping.zoom = c.zoom;
        ASSERT_EQ(UpdatePageMapping(), 1);
        double x = 6.0, y = 3.0;
        GridSpacingOnPaper(s, x, y);
        EXPECT_EQ(FormatGridSpacing(x), c.x) << static_cast<int>(c.paper) << " " << c.zoom;
        EXPECT_EQ(FormatGridSpacing(y), c.y) << static_cast<int>(c.paper) << " " << c.zoom;
    }
}

}  // namespace
