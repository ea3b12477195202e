// Snapping to the grid: the nearest grid line with ties going down, never onto or past the page's edge,
// and a result rounded to 6 significant digits, free of the float spacing's binary noise.

#include <gtest/gtest.h>

#include "drawing/GridSnap.h"
#include "drawing/PageDefaults.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"

namespace {

// The built-in page shows x -5 .. 48.34 and y -5 .. 35.64 metres.
PageSettings BuiltInPage() {
    PageSettings s = BuiltInPageSettings();
    EXPECT_EQ(UpdatePageMapping(s), 1);
    return s;
}

TEST(GridSnap, PointGoesToTheNearestGridLineInsideThePage) {
    struct Case {
        const char* what;
        float spacingX, spacingY;
        double x, y;
        double expectedX, expectedY;
    } cases[] = {
        {"nearest line", 1.0f, 1.0f, 2.6, 7.3, 3.0, 7.0},
        {"a tie goes down", 1.0f, 1.0f, 2.5, 7.5, 2.0, 7.0},
        {"a negative tie goes down", 1.0f, 2.0f, -2.5, -3.0, -3.0, -4.0},
        {"exactly on a line", 0.5f, 0.5f, 4.5, -1.5, 4.5, -1.5},
        {"past the right and top edges one line in", 5.0f, 4.0f, 48.3, 35.0, 45.0, 32.0},
        {"onto the left and bottom edges one line in", 5.0f, 5.0f, -4.9, -4.0, 0.0, 0.0},
        {"a float spacing leaves no binary noise", 0.1f, 0.3f, 0.31, 1.19, 0.3, 1.2},
        {"no spacing leaves the coordinate", 0.0f, -1.0f, 2.37, 7.41, 2.37, 7.41},
    };
    const PageSettings page = BuiltInPage();
    for (const Case& c : cases) {
        GridSettings grid;
        grid.snap = 1;
        grid.spacingX = c.spacingX;
        grid.spacingY = c.spacingY;
        double x = 0, y = 0;
        SnapPointToGrid(grid, page.mapping, c.x, c.y, x, y);
        EXPECT_DOUBLE_EQ(x, c.expectedX) << c.what;
        EXPECT_DOUBLE_EQ(y, c.expectedY) << c.what;
    }
}

TEST(GridSnap, SnappingOffOrAnUnmappedPageLimitNothing) {
    GridSettings grid;
    grid.spacingX = 1.0f;
    grid.spacingY = 1.0f;
    double x = 0, y = 0;
    SnapPointToGrid(grid, BuiltInPage().mapping, 2.6, 99.4, x, y);
    EXPECT_EQ(x, 2.6);
    EXPECT_EQ(y, 99.4);

    grid.snap = 1;
    SnapPointToGrid(grid, PageMapping{}, 2.6, 99.4, x, y);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 99.0);
}

}  // namespace
