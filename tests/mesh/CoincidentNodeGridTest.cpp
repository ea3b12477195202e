/*
 * Checks the lookup of coinciding nodes: points are added to a grid under their index, and Find
 * returns the lowest index that matches, or -1 when none does. Each case builds its own grid, so
 * no points carry over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mesh/CoincidentNodeGrid.h"

namespace {

struct Point {
    float x, y;
};

// The earliest point within the tolerances (bounds included) is found, wherever the cell boundaries
// fall between the two points.
TEST(CoincidentNodeGridTest, FindsTheEarliestPointWithinTheTolerances) {
    struct Case {
        const char* name;
        float tolerance;
        std::vector<Point> added;
        Point at;
        long found;
    } cases[] = {
        {"exactly at the tolerance", 0.5f, {{0, 0}}, {0.5f, -0.5f}, 0},
        {"just beyond it in x only", 0.5f, {{0, 0}}, {0.51f, 0}, -1},
        {"just beyond it in y only", 0.5f, {{0, 0}}, {0, -0.51f}, -1},
        {"across a cell boundary", 0.5f, {{0.49f, 0.49f}}, {0.51f, 0.51f}, 0},
        {"in the neighbouring cell", 0.5f, {{1.05f, 0}}, {0.6f, 0}, 0},
        {"the earliest of several", 0.5f, {{9, 9}, {0.2f, 0}, {0, 0}, {0.1f, 0.1f}}, {0.1f, 0}, 1},
        {"the earliest, found in a later cell", 0.5f, {{-0.1f, 0}, {0.1f, 0}}, {0.05f, 0}, 0},
        {"a tolerance of 0: the same point", 0, {{1, 2}, {1, 2.0000002f}}, {1, 2.0000002f}, 1},
        {"a tolerance of 0: zero of either sign", 0, {{-0.0f, 3}}, {0.0f, 3}, 0},
        {"far out in units of the tolerance", 1e-30f, {{1e20f, -1e20f}}, {1e20f, -1e20f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoincidentNodeGrid grid(c.tolerance, c.tolerance);
        for (std::size_t i = 0; i < c.added.size(); ++i)
            grid.Add(static_cast<long>(i), c.added[i].x, c.added[i].y);
        // Tolerances apply to x and y separately, not to the distance: (0.5, -0.5) is about 0.71
        // from the origin and is still found with 0.5. In the last case 1e20 / 1e-30 is 1e50,
        // beyond the range of a float.
        EXPECT_EQ(grid.Find(c.at.x, c.at.y), c.found);
    }
}

}  // namespace
