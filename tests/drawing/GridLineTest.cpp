/*
 * Checks the text line that holds two grid flags and two spacings, in both directions.
 * ScanGridLine fills a GridSettings and returns a fault code, and GridLineText writes the settings
 * out; the second test feeds the written line back to the reader.
 */
#include "drawing/GridLine.h"

#include <gtest/gtest.h>

TEST(GridLine, ReadsTheFourValuesOrLeavesTheGridAsItWas) {
    const struct {
        const char* line;
        DataFileFault fault;
        int display, snap;
        float spacingX, spacingY;
    } cases[] = {
        {"1 0 2.5 0.5", DataFileFault::None, 1, 0, 2.5f, 0.5f},
        {"  0   1 +1.0000e+01 +2.0000e-01", DataFileFault::None, 0, 1, 10.0f, 0.2f},
        {"1 1 0 5", DataFileFault::None, 1, 1, 1.0f, 1.0f},  // nothing to snap to: both become 1
        {"1 1 3", DataFileFault::BadValue, 7, 7, 7.0f, 7.0f},
        {"1 1 x 3", DataFileFault::BadValue, 7, 7, 7.0f, 7.0f},
        {"1 1 inf 3", DataFileFault::OutOfRange, 7, 7, 7.0f, 7.0f},
        {"1 1 3 nan", DataFileFault::OutOfRange, 7, 7, 7.0f, 7.0f},
    };
    for (const auto& c : cases) {
        // Sevens mark the untouched state: after a refused line the four fields must still hold 7,
        // even where the leading values were readable.
        GridSettings grid{7, 7, 7.0f, 7.0f};
        EXPECT_EQ(ScanGridLine(c.line, grid), c.fault) << c.line;
        EXPECT_EQ(grid.display, c.display) << c.line;
        EXPECT_EQ(grid.snap, c.snap) << c.line;
        EXPECT_FLOAT_EQ(grid.spacingX, c.spacingX) << c.line;
        EXPECT_FLOAT_EQ(grid.spacingY, c.spacingY) << c.line;
    }
}

TEST(GridLine, TheWrittenLineReadsBack) {
    // Both spacings are exact in binary and in five significant digits, so the floats can be
    // compared without a tolerance.
    const GridSettings written{1, 0, 0.125f, 250.0f};
    EXPECT_EQ(GridLineText(written), "  1   0  +1.2500e-01  +2.5000e+02");
    GridSettings read;
    ASSERT_EQ(ScanGridLine(GridLineText(written), read), DataFileFault::None);
    EXPECT_EQ(read.display, 1);
    EXPECT_EQ(read.snap, 0);
    EXPECT_EQ(read.spacingX, 0.125f);
    EXPECT_EQ(read.spacingY, 250.0f);
}
