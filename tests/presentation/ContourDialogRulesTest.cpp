// The enable rules of the Draw Contours dialog, its long-computation threshold and its field checks.

#include <gtest/gtest.h>

#include "presentation/ContourDialogRules.h"

namespace {

TEST(ContourDialogRules, ControlsFollowTheRangeTheCountTheMethodAndTheShading) {
    struct Case {
        float minimum, maximum;
        int contours, method;
        bool shading;
        ContourControlStates expected;  // rangeOk, count, start, increment, start colour, end colour, shading
    };
    const Case cases[] = {
        // Every value equal: nothing but the parameter.
        {5.0f, 5.0f, 10, 0, true, {false, false, false, false, false, false, false}},
        {0.0f, 10.0f, 0, 0, true, {true, true, false, false, false, false, false}},
        {0.0f, 10.0f, 1, 0, true, {true, true, true, false, false, false, false}},
        // Two contours: the start colour, not yet the end colour.
        {0.0f, 10.0f, 2, 0, true, {true, true, true, true, true, false, true}},
        {0.0f, 10.0f, 3, 0, true, {true, true, true, true, true, true, true}},
        {0.0f, 10.0f, 3, 2, true, {true, true, true, true, true, true, true}},
        // The full rainbows have no end colour.
        {0.0f, 10.0f, 3, 3, true, {true, true, true, true, true, false, true}},
        {0.0f, 10.0f, 3, 4, true, {true, true, true, true, true, false, true}},
        // Shading not shown: no shading control.
        {0.0f, 10.0f, 11, 0, false, {true, true, true, true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.minimum << ".." << c.maximum << " N " << c.contours << " method "
                                          << c.method << " shading " << c.shading);
        const ContourControlStates s = ContourControlsFor(c.minimum, c.maximum, c.contours, c.method, c.shading);
        EXPECT_EQ(s.rangeOk, c.expected.rangeOk);
        EXPECT_EQ(s.count, c.expected.count);
        EXPECT_EQ(s.startValue, c.expected.startValue);
        EXPECT_EQ(s.increment, c.expected.increment);
        EXPECT_EQ(s.startColour, c.expected.startColour);
        EXPECT_EQ(s.endColour, c.expected.endColour);
        EXPECT_EQ(s.shading, c.expected.shading);
    }
    EXPECT_DOUBLE_EQ(EndingContourValue(8.0f, 0.5f, 5), 10.0);
}

TEST(ContourDialogRules, TheWarningComesAtTwoThousandShadesOrThirtyFiveMillionPieces) {
    EXPECT_TRUE(ContourWorkIsSmall(20, 99, 10));
    EXPECT_FALSE(ContourWorkIsSmall(20, 100, 10));
    EXPECT_TRUE(ContourWorkIsSmall(10, 1, 3499999));
    EXPECT_FALSE(ContourWorkIsSmall(10, 1, 3500000));
}

}  // namespace
