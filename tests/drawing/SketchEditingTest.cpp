// Picking and placing sketch texts and dragging out the axes box: a text is found by its box as drawn
// (measured by the fixed-pitch context that stands in for the view's), only when it is this program's
// own; a new text takes the first free slot; the axes box gets round ranges from any two corners.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/Axes.h"
#include "drawing/AxesSketch.h"
#include "drawing/DrawingState.h"
#include "drawing/PageMapping.h"
#include "drawing/SketchPicking.h"
#include "drawing/SketchTextEditing.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

// Both the page state and the axes sketch are shared by the whole program. The sketch's stage is
// reset before each test, because a first corner left over from an earlier one would turn the next
// click into a second corner.
class SketchEditing : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        ASSERT_EQ(UpdatePageMapping(), 1);
        TheAxesSketch() = AxesSketchState{};
    }
    static SketchObjects& Objects() { return TheSketchObjects(); }
    // The text stands at (1, 2), the same point that Near measures from, so the two must be
    // changed together. Escapement and orientation get the same value, which turns the characters
    // along with the line.
    static SketchText Text(int number, ObjectOwner owner, int orientation = 0) {
        SketchText t;
        t.owner = owner;
        t.number = number;
        t.x = 1.0f;
        t.y = 2.0f;
        t.size = 10.0f;
        t.font.escapement = t.font.orientation = orientation;
        t.text = "Abcd";
        return t;
    }
    // The model point `dx`, `dy` page units from the text's point (1, 2).
    static void Near(int dx, int dy, double& x, double& y) {
        // The offset is added in page units and the sum turned back into model coordinates, which
        // the search expects. The distances in the cases thus stay the same whatever the scale of
        // the page.
        const PagePoint p = WorldToPage(1.0f, 2.0f, 1);
        PageToWorld(p.x + dx, p.y + dy, x, y, 1);
    }
};

// A number of 0 marks a free slot. In {1, 0, 3, 0} the first one is index 1, so the count stays 4
// and the text gets the number 2, its index plus one. In {1, 2} none is free, so the table grows
// to 3.
TEST_F(SketchEditing, ANewTextTakesTheFirstFreeSlotBeforeTheTableGrows) {
    struct Case {
        std::vector<int> numbers;  // of the texts held before
        std::size_t index;
        std::size_t count;  // texts held after
    };
    const Case cases[] = {
        {{}, 0, 1},
        {{1, 2}, 2, 3},
        {{1, 0, 3, 0}, 1, 4},
        {{0}, 0, 1},
    };
    for (const Case& c : cases) {
        Objects().texts.clear();
        for (int number : c.numbers) {
            SketchText t = Text(number, ObjectOwner::Define);
            // Free slots also get an old text here, so that the check below can tell a cleared
            // slot from one that was merely renumbered.
            t.text = "old";
            Objects().texts.push_back(t);
        }
        const std::size_t index = TakeFreeTextSlot(Objects());
        EXPECT_EQ(index, c.index) << c.numbers.size();
        ASSERT_EQ(Objects().texts.size(), c.count);
        EXPECT_EQ(Objects().texts[index].number, static_cast<int>(index) + 1);
        EXPECT_TRUE(Objects().texts[index].text.empty()) << "a reused slot starts empty";
    }
}

// The result is an index into the whole table, or -1 for none. In the last case all three texts
// lie on the same spot: the other program's at index 0 is passed over but still counted, so the
// answer is 1.
TEST_F(SketchEditing, OnlyOwnTextsInUseAreFoundWithinTheirBoxAsDrawn) {
    struct Case {
        const char* what;
        std::vector<SketchText> texts;
        int dx, dy;
        int found;
    };
    const SketchText own = Text(1, ObjectOwner::Define);
    // With this turn the box lies to the left of the text's point and above it, so the offsets
    // that hit and miss change sides compared with the horizontal text.
    const SketchText vertical = Text(1, ObjectOwner::Define, -900);
    const SketchText other = Text(1, ObjectOwner::Contour);
    SketchText freed = own;
    freed.number = 0;
    SketchText second = own;
    second.number = 2;
    const Case cases[] = {
        {"inside its box", {own}, 5, 5, 0},
        {"on its point", {own}, 0, 0, 0},
        {"left of a horizontal text", {own}, -5, 5, -1},
        {"below it", {own}, 5, -5, -1},
        {"left of a vertical text", {vertical}, -5, 5, 0},
        {"right of a vertical text", {vertical}, 5, 5, -1},
        {"the other program's text", {other}, 5, 5, -1},
        {"a free slot", {freed}, 5, 5, -1},
        {"the first of two in table order", {other, own, second}, 5, 5, 1},
    };
    for (const Case& c : cases) {
        Objects().texts = c.texts;
        double x = 0.0, y = 0.0;
        Near(c.dx, c.dy, x, y);
        // The context that measures the view is passed in, because the box depends on the width of
        // the characters in the text's font.
        EXPECT_EQ(FindSketchTextAt(x, y, *ViewMeasuringContext(), ObjectOwner::Define), c.found) << c.what;
    }
}

// Each axis is sorted by itself and then widened outwards to round values: -3.2 to 1.4 becomes -4
// to 2, and 4.7 down to -0.6 becomes -1 to 5. The third case starts from the upper left, where
// only one of the two coordinates has to be swapped.
TEST_F(SketchEditing, TheAxesBoxIsDraggedFromEitherCornerAndGetsRoundRanges) {
    struct Case {
        double x1, y1, x2, y2;
        double xMinimum, xMaximum, yMinimum, yMaximum;
    };
    const Case cases[] = {
        {0.13, 0.07, 2.9, 1.95, 0.0, 3.0, 0.0, 2.0},
        {2.9, 1.95, 0.13, 0.07, 0.0, 3.0, 0.0, 2.0},  // from the upper-right corner
        {-3.2, 4.7, 1.4, -0.6, -4.0, 2.0, -1.0, 5.0},
    };
    for (const Case& c : cases) {
        AxesDisplay axes;
        // Each case must begin at the first corner, whatever stage the case before it left.
        TheAxesSketch() = AxesSketchState{};
        EXPECT_EQ(SketchAxesClick(axes, c.x1, c.y1), kAxesFirstCorner);
        // Stage 2 means that the first corner is held and the next click completes the box.
        EXPECT_EQ(TheAxesSketch().stage, 2);
        EXPECT_EQ(SketchAxesClick(axes, c.x2, c.y2), kAxesBoxSet);
        EXPECT_NEAR(axes.xMinimum, c.xMinimum, 1e-9) << c.x1;
        EXPECT_NEAR(axes.xMaximum, c.xMaximum, 1e-9) << c.x1;
        EXPECT_NEAR(axes.yMinimum, c.yMinimum, 1e-9) << c.x1;
        EXPECT_NEAR(axes.yMaximum, c.yMaximum, 1e-9) << c.x1;
        EXPECT_GE(axes.incrementCountX, 2);
        EXPECT_GE(axes.incrementCountY, 2);
    }
}

TEST_F(SketchEditing, AClickWithoutADragWaitsForANewFirstCornerAndALineGetsAnExtent) {
    AxesDisplay axes;
    EXPECT_EQ(SketchAxesClick(axes, 1.0, 1.0), kAxesFirstCorner);
    EXPECT_EQ(SketchAxesClick(axes, 1.0, 1.0), kAxesCornerRepeated);
    // The repeated click discards the held corner as well, so the next click at the same place
    // counts as a first corner again and not as another repeat.
    EXPECT_EQ(TheAxesSketch().stage, 1);
    EXPECT_EQ(axes.incrementCountX, 0) << "the box is left alone";
    // A drag along a horizontal line still gives a box one page unit high, then rounded.
    EXPECT_EQ(SketchAxesClick(axes, 1.0, 1.0), kAxesFirstCorner);
    EXPECT_EQ(SketchAxesClick(axes, 4.0, 1.0), kAxesBoxSet);
    // Both ranges must be more than a single value, even though the two clicks share the same y.
    EXPECT_LT(axes.yMinimum, axes.yMaximum);
    EXPECT_LT(axes.xMinimum, axes.xMaximum);
    // Rounding may widen the range but never cut it, so the dragged 1 to 4 has to stay inside.
    EXPECT_LE(axes.xMinimum, 1.0);
    EXPECT_GE(axes.xMaximum, 4.0);
}

}  // namespace
