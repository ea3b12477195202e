// Growing the page to hold a placed or scaled picture: a rectangle past one edge shifts the page
// unless the drawing needs more room, past both edges enlarges it, and a rectangle on the page or a
// drawing of nothing leaves the page alone.

#include "drawing/PageGrowth.h"

#include <gtest/gtest.h>

#include "drawing/PageMapping.h"

namespace {

// A 200 x 100 mm page at 1 : 100 in metres: the model rectangle 0 .. 20 by 0 .. 10.
PageSettings Page() {
    PageSettings s;
    s.page.unit = EngineeringUnit::Millimetres;
    s.page.width = 200.0;
    s.page.height = 100.0;
    s.scale.unit = EngineeringUnit::Metres;
    s.scale.horizontalScale = s.scale.verticalScale = 100.0f;
    EXPECT_EQ(UpdatePageMapping(s), 1);
    return s;
}

TEST(PageGrowth, ThePageShiftsOrGrowsToHoldWhatLeftIt) {
    struct Case {
        const char* name;
        float rect[4];
        float drawing[4];
        int changed;
        double width, height, originX, originY;  // millimetres
    } cases[] = {
        {"on the page", {1, 1, 19, 9}, {1, 1, 19, 9}, 0, 200, 100, 0, 0},
        {"3 m past the right edge: shifted", {4, 2, 23, 8}, {4, 2, 22, 8}, 1, 200, 100, -30, 0},
        {"the drawing needs more room", {4, 2, 23, 8}, {4, 2, 23, 8}, 1, 207.6, 100, -30, 0},
        {"past both sides: enlarged", {-2, 1, 22, 2}, {-2, 1, 22, 2}, 1, 259.2, 100, 29.6, 0},
        {"past the top, the drawing kept", {1, 1, 5, 12}, {1, 1, 5, 12}, 1, 200, 118.8, 0, -5.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageSettings s = Page();
        s.mapping.scrollX = 17;
        EXPECT_EQ(GrowPageToFit(s, c.rect, c.drawing), c.changed);
        EXPECT_NEAR(s.page.width, c.width, 1e-3);
        EXPECT_NEAR(s.page.height, c.height, 1e-3);
        EXPECT_NEAR(s.page.originX, c.originX, 1e-3);
        EXPECT_NEAR(s.page.originY, c.originY, 1e-3);
        // The page holds the rectangle now; the view keeps its scroll position.
        EXPECT_LE(s.mapping.xMinimum, c.rect[0] + 1e-4f);
        EXPECT_GE(s.mapping.xMaximum, c.rect[2] - 1e-4f);
        EXPECT_GE(s.mapping.yMaximum, c.rect[3] - 1e-4f);
        EXPECT_EQ(s.mapping.scrollX, 17);
    }
}

TEST(PageGrowth, NothingDrawnChangesNothing) {
    PageSettings s = Page();
    const float rect[4] = {-5, -5, 30, 30};
    EXPECT_EQ(GrowPageToFit(s, rect, nullptr), 0);
    EXPECT_EQ(s.page.width, 200.0);
    EXPECT_EQ(s.page.originX, 0.0);
    EXPECT_FLOAT_EQ(s.mapping.xMaximum, 20.0f);
}

}  // namespace
