// Scaling a picture by two reference points: the clicks that give A and B, and the stretch and shift
// that bring both points to the coordinates typed for them.

#include "drawing/PictureReferencePoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

using PictureReferencePointsTest = PageFixture;

TEST_F(PictureReferencePointsTest, TwoClicksGiveAThenBAndBInLineWithAIsPickedAgain) {
    PageSettings& s = ThePageSettings();
    ASSERT_EQ(UpdatePageMapping(s), 1);
    ClearReferencePoints();
    EXPECT_EQ(PictureReferencePointClick(1.0, 2.0, s.mapping), 1);
    EXPECT_EQ(ThePictureReferencePoints().count, 1);
    // On A's row or column of page units: refused, B still wanted.
    const float tiny = 1e-4f;
    EXPECT_EQ(PictureReferencePointClick(5.0, 2.0 + tiny, s.mapping), 1);
    EXPECT_EQ(PictureReferencePointClick(1.0, 7.0, s.mapping), 1);
    EXPECT_EQ(ThePictureReferencePoints().count, 1);
    EXPECT_EQ(Sink().Texts().size(), 2u);
    EXPECT_EQ(Sink().Texts()[0],
              "Reference points cannot aligned with each other.\nPlease define point B again.");
    EXPECT_EQ(PictureReferencePointClick(3.0, 4.0, s.mapping), 0);
    const PictureReferencePoints& p = ThePictureReferencePoints();
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.ax, 1.0);
    EXPECT_EQ(p.by, 4.0);
    // A third click changes nothing.
    EXPECT_EQ(PictureReferencePointClick(5.0, 6.0, s.mapping), 1);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.bx, 3.0);
    ClearReferencePoints();
    EXPECT_EQ(ThePictureReferencePoints().count, 0);
}

TEST(PictureReferencePoints, ScalingBringsBothPointsWhereTheyAreTyped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        PictureReferencePoints from;
        double tax, tay, tbx, tby;
        bool scaled;
        float x1, y1, x2, y2;
    } cases[] = {
        // A picture from (0, 0) to (10, 5) whose points (2, 1) and (6, 3) are to lie at (0, 0) and (2, 1):
        // half the size, moved so that A lands on the origin.
        {"half size", {2, 2.0, 1.0, 6.0, 3.0}, 0.0, 0.0, 2.0, 1.0, true, -1.0f, -0.5f, 4.0f, 2.0f},
        {"moved only", {2, 0.0, 0.0, 10.0, 5.0}, 1.0, 1.0, 11.0, 6.0, true, 1.0f, 1.0f, 11.0f, 6.0f},
        {"turned over in x", {2, 0.0, 0.0, 10.0, 5.0}, 10.0, 0.0, 0.0, 5.0, true, 10.0f, 0.0f, 0.0f, 5.0f},
        {"A and B level", {2, 0.0, 1.0, 10.0, 1.0}, 0.0, 0.0, 5.0, 5.0, false, 0, 0, 10, 5},
        {"A and B plumb", {2, 3.0, 0.0, 3.0, 5.0}, 0.0, 0.0, 5.0, 5.0, false, 0, 0, 10, 5},
        {"typed level", {2, 0.0, 0.0, 10.0, 5.0}, 0.0, 1.0, 5.0, 1.0, false, 0, 0, 10, 5},
        {"typed plumb", {2, 0.0, 0.0, 10.0, 5.0}, 2.0, 0.0, 2.0, 5.0, false, 0, 0, 10, 5},
        {"only A given", {1, 0.0, 0.0, 10.0, 5.0}, 0.0, 0.0, 5.0, 5.0, false, 0, 0, 10, 5},
        {"not a number typed", {2, 0.0, 0.0, 10.0, 5.0}, nan, 0.0, 5.0, 5.0, false, 0, 0, 10, 5},
        {"beyond a float", {2, 0.0, 0.0, 1e-30, 5.0}, 0.0, 0.0, 1e30, 5.0, false, 0, 0, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureNode node;
        node.x1 = 0.0f, node.y1 = 0.0f, node.x2 = 10.0f, node.y2 = 5.0f;
        EXPECT_EQ(ScalePictureToPoints(node, c.from, c.tax, c.tay, c.tbx, c.tby), c.scaled);
        EXPECT_FLOAT_EQ(node.x1, c.x1);
        EXPECT_FLOAT_EQ(node.y1, c.y1);
        EXPECT_FLOAT_EQ(node.x2, c.x2);
        EXPECT_FLOAT_EQ(node.y2, c.y2);
    }
}

}  // namespace
