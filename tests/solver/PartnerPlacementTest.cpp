// The solver's window beside its stress partner's on a 1024-pixel screen, 400 pixels wide.

#include <gtest/gtest.h>

#include "solver/PartnerPlacement.h"

namespace {

// Feeds partner rectangles to PlaceBesidePartner and compares the returned position and push. The
// window's y is the partner's top. For the partner at 312 to 712, both sides offer 312 pixels, so
// the window takes 1024 - 400 = 624 and the 400-pixel partner moves to 624 - 400 = 224. A
// 900-pixel partner goes to 0 with the window at 900, partly off the screen.
TEST(PartnerPlacementTest, TheWindowGoesOnTheRoomierSideAndThePartnerMovesOnlyWhenThatSideIsTooNarrow) {
    struct Case {
        const char* what;
        ScreenRect partner;
        PartnerPlacement expected;
    } cases[] = {
        {"on the right half, room on its left", {600, 40, 1000, 500}, {200, 40, false, 0}},
        {"more room on the left, too little: pushed right", {350, 40, 750, 500}, {0, 40, true, 400}},
        {"on the left, room on its right", {0, 10, 400, 300}, {400, 10, false, 0}},
        {"equal room on both sides: the right side", {312, 10, 712, 300}, {624, 10, true, 224}},
        {"more room on the right, too little: pushed left", {100, 10, 700, 300}, {624, 10, true, 24}},
        {"too wide for both: at the left edge", {50, 10, 950, 300}, {900, 10, true, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PartnerPlacement got = PlaceBesidePartner(1024, 400, c.partner);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.movePartner, c.expected.movePartner);
        // The partner's new left edge counts only when it is to move; the 0 in the other rows is a
        // filler.
        if (c.expected.movePartner) {
            EXPECT_EQ(got.partnerLeft, c.expected.partnerLeft);
        }
    }
}

}  // namespace
