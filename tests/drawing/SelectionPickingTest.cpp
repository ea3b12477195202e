// Picking sketch objects and the axes under a point, the handles of the selection frame, and the axes
// put back on whole increments after they were moved or resized. Points are given in view units of the
// built-in page and turned into model points, so that the pick radius (20 units) is what the cases
// measure against. Texts are measured by the fixed-pitch context that stands in for the view's.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "drawing/Axes.h"
#include "drawing/DrawingState.h"
#include "drawing/SegmentPicking.h"
#include "drawing/SegmentStore.h"
#include "drawing/SelectionFrame.h"
#include "drawing/SketchObjects.h"
#include "drawing/SketchPicking.h"
#include "platform/core/RecordingDeviceContext.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

constexpr ObjectOwner kOwn = ObjectOwner::Define;
constexpr ObjectOwner kOther = ObjectOwner::Contour;

class SelectionPicking : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        ASSERT_EQ(UpdatePageMapping(), 1);
        ThePageSettings().mapping.pickRadius = 20;
        ResetSketchObjects(Objects());
        DeleteAllSegments();
    }
    void TearDown() override {
        ResetSketchObjects(Objects());
        DeleteAllSegments();
        PageFixture::TearDown();
    }
    static SketchObjects& Objects() { return TheSketchObjects(); }
    // The model point of a view point.
    static void World(int px, int py, double& x, double& y) { PageToWorld(px, py, x, y, 1); }
    static float Wx(int px, int py) {
        double x = 0, y = 0;
        World(px, py, x, y);
        return static_cast<float>(x);
    }
    static float Wy(int px, int py) {
        double x = 0, y = 0;
        World(px, py, x, y);
        return static_cast<float>(y);
    }
    // Records whose points are given in view units.
    static SketchLine Line(int number, PagePoint a, PagePoint b, ObjectOwner owner = kOwn) {
        SketchLine l;
        l.owner = owner;
        l.number = number;
        l.x1 = Wx(a.x, a.y), l.y1 = Wy(a.x, a.y), l.x2 = Wx(b.x, b.y), l.y2 = Wy(b.x, b.y);
        return l;
    }
    static SketchCircle Circle(int number, PagePoint c, int r, ObjectOwner owner = kOwn) {
        SketchCircle s;
        s.owner = owner;
        s.number = number;
        s.cx = Wx(c.x, c.y), s.cy = Wy(c.x, c.y), s.px = Wx(c.x + r, c.y), s.py = Wy(c.x + r, c.y);
        return s;
    }
    // An arc of radius r from the direction `from` to `to` (degrees, counter-clockwise).
    static SketchArc Arc(int number, PagePoint c, int r, double from, double to) {
        SketchArc a;
        a.number = number;
        const double f = from * M_PI / 180.0, t = to * M_PI / 180.0;
        a.cx = Wx(c.x, c.y), a.cy = Wy(c.x, c.y);
        const int x1 = c.x + static_cast<int>(std::lround(r * std::cos(f))),
                  y1 = c.y + static_cast<int>(std::lround(r * std::sin(f)));
        const int x2 = c.x + static_cast<int>(std::lround(r * std::cos(t))),
                  y2 = c.y + static_cast<int>(std::lround(r * std::sin(t)));
        a.x1 = Wx(x1, y1), a.y1 = Wy(x1, y1), a.x2 = Wx(x2, y2), a.y2 = Wy(x2, y2);
        return a;
    }
    static PagePoint View(double x, double y) {
        return WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
    }
};

TEST(LineAngle, DirectionsRunCounterClockwiseFromEastAndAVerticalLineIsUpOrDown) {
    struct Case {
        int bx, by;
        double angle;
    } cases[] = {{10, 0, 0.0},    {10, 10, 45.0},   {0, 10, 90.0}, {-10, 0, 180.0},
                 {0, -10, 270.0}, {10, -10, 315.0}, {0, 0, 90.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(LineAngle(0, 0, c.bx, c.by), c.angle, 1e-9) << c.bx << "," << c.by;
}

TEST_F(SelectionPicking, ALineIsPickedByItsFootWithinThePickRadiusAndThePointMovesOntoIt) {
    const PagePoint o = View(0.0, 0.0);
    SketchObjects& s = Objects();
    s.lines.push_back(Line(1, {o.x + 100, o.y + 100}, {o.x + 300, o.y + 100}));          // horizontal
    s.lines.push_back(Line(2, {o.x + 500, o.y + 100}, {o.x + 500, o.y + 300}));          // vertical
    s.lines.push_back(Line(3, {o.x + 100, o.y + 400}, {o.x + 300, o.y + 400}, kOther));  // not ours
    s.lines.push_back(Line(0, {o.x + 100, o.y + 600}, {o.x + 300, o.y + 600}));          // a free slot
    s.lines.push_back(Line(5, {o.x + 100, o.y + 800}, {o.x + 300, o.y + 1000}));         // diagonal
    struct Case {
        int px, py;
        int found;
        int fx, fy;  // the foot the point moves to
    } cases[] = {
        {200, 115, 1, 200, 100}, {200, 120, 1, 200, 100}, {200, 121, -1, 0, 0},  // at the radius, not beyond
        {320, 100, -1, 0, 0},  // beyond the end: no foot on it
        {510, 200, 2, 500, 200}, {200, 400, -1, 0, 0},    {200, 600, -1, 0, 0},
        {210, 890, 5, 200, 900},  // the foot of a 45-degree line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
        double x = 0, y = 0;
        World(o.x + c.px, o.y + c.py, x, y);
        const double x0 = x, y0 = y;
        EXPECT_EQ(FindSketchLineAt(x, y, kOwn), c.found);
        const PagePoint moved = View(x, y);
        if (c.found > 0) {
            EXPECT_NEAR(moved.x, o.x + c.fx, 1);
            EXPECT_NEAR(moved.y, o.y + c.fy, 1);
        } else {
            EXPECT_EQ(x, x0);
            EXPECT_EQ(y, y0);
        }
    }
}

TEST_F(SelectionPicking, CirclesAndArcsArePickedByTheirCentreFirstThenByTheirOutlineOnTheSweep) {
    const PagePoint o = View(0.0, 0.0);
    SketchObjects& s = Objects();
    s.circles.push_back(Circle(1, {o.x + 500, o.y + 500}, 100));
    s.circles.push_back(Circle(2, {o.x + 1500, o.y + 500}, 100, kOther));
    s.arcs.push_back(Arc(1, {o.x + 500, o.y + 1500}, 100, 0.0, 90.0));    // the upper right quarter
    s.arcs.push_back(Arc(2, {o.x + 1500, o.y + 1500}, 100, 90.0, 90.0));  // ends that coincide: a full circle
    struct Case {
        bool arc;
        int px, py;
        int found;
        int mx, my;  // where the point moves
    } cases[] = {
        {false, 510, 505, 0, 500, 500},   // near the centre: the centre
        {false, 610, 500, 0, 600, 500},   // on the outline: onto it
        {false, 500, 419, 0, 500, 400},   // 19 inside the outline
        {false, 500, 380, -1, 0, 0},      // 20 off the outline: not strictly within the radius
        {false, 1610, 500, -1, 0, 0},     // the other program's circle
        {true, 570, 1570, 0, 571, 1571},  // on the sweep
        {true, 430, 1430, -1, 0, 0},      // on the circle, off the sweep
        {true, 1430, 1430, 1, 1429, 1429},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
        double x = 0, y = 0;
        World(o.x + c.px, o.y + c.py, x, y);
        EXPECT_EQ(c.arc ? FindSketchArcAt(x, y, kOwn) : FindSketchCircleAt(x, y, kOwn), c.found);
        if (c.found < 0) continue;
        const PagePoint moved = View(x, y);
        EXPECT_NEAR(moved.x, o.x + c.mx, 1);
        EXPECT_NEAR(moved.y, o.y + c.my, 1);
    }
}

TEST_F(SelectionPicking, ATextIsPickedInsideItsWholeBoxAndATurnedOneReachesLeft) {
    SketchObjects& s = Objects();
    SketchText plain;
    plain.number = 1;
    plain.size = 10.0f;
    plain.text = "ABCD\r\nEF";
    SketchText turned = plain;
    turned.number = 2;
    turned.font.escapement = turned.font.orientation = 900;
    SketchText foreign = plain;
    foreign.number = 3;
    foreign.owner = kOther;
    const PagePoint o = View(0.0, 0.0);
    plain.x = Wx(o.x + 100, o.y + 100), plain.y = Wy(o.x + 100, o.y + 100);
    turned.x = Wx(o.x + 1000, o.y + 100), turned.y = Wy(o.x + 1000, o.y + 100);
    foreign.x = Wx(o.x + 2000, o.y + 100), foreign.y = Wy(o.x + 2000, o.y + 100);
    s.texts = {plain, turned, foreign};
    std::unique_ptr<pellora::DeviceContext> measuring = ViewMeasuringContext();
    const pellora::PageRect r = TextAnnotationPageRect(0, *measuring);
    const pellora::PageRect t = TextAnnotationPageRect(1, *measuring);
    ASSERT_GT(r.right - r.left, 0);
    ASSERT_GT(r.top - r.bottom, 0);
    EXPECT_EQ(t.right, o.x + 1000);  // the turned text lies to the left of its point
    EXPECT_LT(t.left, o.x + 1000);
    struct Case {
        int px, py;
        int found;
    } cases[] = {
        {r.left + 1, r.bottom + 1, 0}, {r.right - 1, r.top - 1, 0},   {r.right + 3, r.bottom + 1, -1},
        {r.left + 1, r.top + 3, -1},   {t.left + 1, t.bottom + 1, 1}, {o.x + 1001, o.y + 101, -1},
        {o.x + 2001, o.y + 101, -1},
    };
    for (const Case& c : cases) {
        double x = 0, y = 0;
        World(c.px, c.py, x, y);
        EXPECT_EQ(FindSketchTextAt(x, y, *measuring, kOwn), c.found) << c.px << "," << c.py;
    }
}

TEST_F(SelectionPicking, TheAxesArePickedByTheirTextsAndLinesOnlyWhileTheyAreOurs) {
    InitSegmentStore();
    const PagePoint o = View(0.0, 0.0);
    const int lines = CreateSegment(static_cast<int>(SegmentKind::Lines), SegmentCoordinateMode::Drawing, 4);
    ASSERT_EQ(ReopenSegment(lines), 1);
    AddSegmentLine(Wx(o.x + 100, o.y + 100), Wy(o.x + 100, o.y + 100), Wx(o.x + 500, o.y + 100),
                   Wy(o.x + 500, o.y + 100));
    UpdateSegmentExtents(SegmentBox{}, 1, 0.0f);
    CloseSegment(lines);
    const int texts = CreateSegment(static_cast<int>(SegmentKind::Text), SegmentCoordinateMode::Drawing, 4);
    ASSERT_EQ(ReopenSegment(texts), 1);
    AddSegmentText(Wx(o.x + 100, o.y + 300), Wy(o.x + 100, o.y + 300), 0.0f,
                   static_cast<float>(Wy(0, 40) - Wy(0, 0)), 400, "Depth");
    UpdateSegmentExtents(SegmentBox{}, 1, 0.0f);
    CloseSegment(texts);
    std::unique_ptr<pellora::DeviceContext> measuring = ViewMeasuringContext();
    struct Case {
        int px, py;
        ObjectOwner owner;
        int found;
    } cases[] = {
        {300, 109, kOwn, lines}, {300, 110, kOwn, -1},   {91, 100, kOwn, lines}, {90, 100, kOwn, -1},
        {110, 310, kOwn, texts}, {300, 109, kOther, -1}, {110, 310, kOther, -1}, {900, 900, kOwn, -1},
    };
    for (const Case& c : cases) {
        ThePageSettings().axes.owner = c.owner;
        double x = 0, y = 0;
        World(o.x + c.px, o.y + c.py, x, y);
        EXPECT_EQ(FindSegmentTextAt(x, y, *measuring), c.found) << c.px << "," << c.py;
    }
    // The marks: one square round each item, a line's at its lower-left end.
    ThePageSettings().axes.owner = kOwn;
    pellora::RecordingDeviceContext marks;
    DrawSegmentTextHighlight(marks, *measuring, 5, 5);
    ASSERT_EQ(marks.Calls().size(), 2u);
    EXPECT_EQ(marks.Calls()[1].points,
              (std::vector<PagePoint>{{o.x + 100 - 7, o.y + 100 + 7}, {o.x + 100 + 7, o.y + 100 - 7}}));
}

TEST(SelectionFrame, HandlesSitOutsideTheFrameAndAreHitStrictlyWithinTenUnits) {
    const SelectionFrameRect f{100, 200, 300, 400};
    const PagePoint expected[] = {{80, 180},  {200, 180}, {320, 180}, {80, 300},
                                  {320, 300}, {80, 420},  {200, 420}, {320, 420}};
    for (int h = 0; h < kSelectionHandleCount; ++h) {
        EXPECT_EQ(SelectionHandlePoint(f, h), expected[h]) << h;
        EXPECT_EQ(HitSelectionHandle(f, PagePoint{expected[h].x + 9, expected[h].y - 9}), h);
        EXPECT_EQ(HitSelectionHandle(f, PagePoint{expected[h].x + 10, expected[h].y}), -1);
    }
    EXPECT_EQ(HitSelectionHandle(f, PagePoint{200, 300}), -1);
    // The first in order wins where two overlap (a frame of no size).
    EXPECT_EQ(HitSelectionHandle(SelectionFrameRect{0, 0, 0, 0}, PagePoint{-20, -20}), 0);
}

TEST(SelectionFrame, EachHandleMovesItsOwnEdgesAndMayPassTheOppositeOne) {
    struct Case {
        int handle;
        SelectionFrameRect after;
        HandleCursor cursor;
    } cases[] = {
        {0, {50, 50, 300, 400}, HandleCursor::SizeNeSw}, {1, {100, 50, 300, 400}, HandleCursor::SizeNs},
        {2, {100, 50, 50, 400}, HandleCursor::SizeNwSe}, {3, {50, 200, 300, 400}, HandleCursor::SizeWe},
        {4, {100, 200, 50, 400}, HandleCursor::SizeWe},  {5, {50, 200, 300, 50}, HandleCursor::SizeNwSe},
        {6, {100, 200, 300, 50}, HandleCursor::SizeNs},  {7, {100, 200, 50, 50}, HandleCursor::SizeNeSw},
    };
    for (const Case& c : cases) {
        SelectionFrameRect f{100, 200, 300, 400};
        MoveFrameEdges(f, c.handle, PagePoint{50, 50});
        EXPECT_EQ(f.left, c.after.left) << c.handle;
        EXPECT_EQ(f.bottom, c.after.bottom) << c.handle;
        EXPECT_EQ(f.right, c.after.right) << c.handle;
        EXPECT_EQ(f.top, c.after.top) << c.handle;
        EXPECT_EQ(SelectionHandleCursor(c.handle), c.cursor) << c.handle;
    }
}

TEST_F(SelectionPicking, MovedOrResizedAxesGoBackOnWholeIncrements) {
    struct Case {
        int mode;
        double xMin, xMax;  // after the edit, before the adjustment
        double xMinAfter, xMaxAfter;
        int countAfter;
    } cases[] = {
        {1, 0.7, 10.7, 0.0, 10.0, 5},    // the minimum goes to 0, so the maximum is rounded down
        {1, 1.2, 11.2, 2.0, 12.0, 5},    // to 2, so rounded up
        {1, -2.0, 8.0, -2.0, 8.0, 5},    // on whole increments already
        {2, 0.0, 15.3, 0.0, 14.0, 7},    // the maximum moved: rounded down, the count follows
        {2, -3.1, 10.0, -2.0, 10.0, 6},  // the minimum moved: rounded up
        {2, 10.0, 0.0, 0.0, 10.0, 5},    // mirrored: put back in order
        {0, 10.0, 0.0, 0.0, 10.0, 5},    // only ordered
        // Stretched past what a page file holds (1500 increments of 2, then 5e9): a saved page would not
        // open again, and 5e9 is no int.
        {2, 0.0, 3000.0, 0.0, 3000.0, 1000},
        {2, 0.0, 1e10, 0.0, 1e10, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + ": " + std::to_string(c.xMin) + " .. " +
                     std::to_string(c.xMax));
        AxesDisplay before;
        before.xMinimum = 0.0, before.xMaximum = 10.0, before.incrementCountX = 5;
        before.yMinimum = 0.0, before.yMaximum = 4.0, before.incrementCountY = 4;
        AxesDisplay axes = before;
        axes.xMinimum = c.xMin;
        axes.xMaximum = c.xMax;
        AdjustAxesRanges(axes, before, c.mode);
        EXPECT_NEAR(axes.xMinimum, c.xMinAfter, 1e-9);
        EXPECT_NEAR(axes.xMaximum, c.xMaxAfter, 1e-9);
        EXPECT_EQ(axes.incrementCountX, c.countAfter);
        EXPECT_EQ(axes.yMinimum, 0.0);
        EXPECT_EQ(axes.yMaximum, 4.0);
    }
}

}  // namespace

// An arc's outline holds its ends, its centre and the circle's extreme points it passes, going
// counter-clockwise from the first end to the second; view coordinates, y upwards, radius 1000.
TEST(ArcOutlineTest, TheOutlineReachesOnlyTheExtremesTheArcPasses) {
    const PagePoint c{0, 0};
    auto at = [](double degrees, double radius = 1000.0) {
        const double a = degrees * 3.14159265358979323846 / 180.0;
        return PagePoint{static_cast<int>(std::lround(radius * std::cos(a))),
                         static_cast<int>(std::lround(radius * std::sin(a)))};
    };
    const pellora::PageRect circle{-1000, 1000, 1000, -1000};
    const struct {
        const char* what;
        PagePoint a, b;
        pellora::PageRect expected;  // left, top, right, bottom
    } cases[] = {
        {"ends that coincide: the whole circle", {600, 800}, {600, 800}, circle},
        {"a second end on the first once moved onto the circle", {600, 800}, {300, 400},
         {-1000, 1000, 1000, -1000}},
        {"10 to 80 degrees stays in its quadrant", at(10), at(80), {0, at(80).y, at(10).x, 0}},
        {"80 to 100 degrees passes the top", at(80), at(100), {at(100).x, 1000, at(80).x, 0}},
        {"53 back to 37 degrees goes once round", {600, 800}, {800, 600}, circle},
        {"170 to 10 degrees passes left, bottom and right", at(170), at(10), {-1000, at(170).y, 1000, -1000}},
        {"a second end inside the circle is moved out onto it", at(80), at(100, 500),
         {at(100).x, 1000, at(80).x, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const pellora::PageRect r = ArcOutline(c, k.a, k.b);
        EXPECT_EQ(r.left, k.expected.left);
        EXPECT_EQ(r.top, k.expected.top);
        EXPECT_EQ(r.right, k.expected.right);
        EXPECT_EQ(r.bottom, k.expected.bottom);
    }
}
