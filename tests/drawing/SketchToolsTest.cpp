// The clicks of the Sketch Lines, Circles and Arcs tools: a line chain shares its points and takes the
// style of the moment, new objects reuse freed slots, circles and arcs start afresh after each one,
// an arc's last click is a direction only, and the rubber band follows each stage.

#include <gtest/gtest.h>

#include <vector>

#include "drawing/SketchTools.h"

namespace {

// A click whose grid point differs from where it was, so that each rule shows which one it took.
SketchClick Click(double x, double y) {
    return SketchClick{SketchPoint{x + 0.3, y + 0.2}, SketchPoint{x, y}};
}

TEST(SketchTools, ALineChainSharesItsPointsAndTakesTheStyleOfEachClick) {
    SketchObjects objects;
    SketchToolClicks tool;
    SketchLineStyle style;
    EXPECT_EQ(SketchLineClick(tool, style, objects, Click(0, 0)), SketchClickResult::PointTaken);
    EXPECT_TRUE(objects.lines.empty());
    EXPECT_EQ(SketchLineClick(tool, style, objects, Click(4, 0)), SketchClickResult::ObjectAdded);
    style = SketchLineStyle{2, 1, 0};
    EXPECT_EQ(SketchLineClick(tool, style, objects, Click(4, 3)), SketchClickResult::ObjectAdded);
    ASSERT_EQ(objects.lines.size(), 2u);
    const SketchLine& a = objects.lines[0];
    const SketchLine& b = objects.lines[1];
    EXPECT_EQ((std::vector<float>{a.x1, a.y1, a.x2, a.y2}), (std::vector<float>{0, 0, 4, 0}));
    EXPECT_EQ((std::vector<float>{b.x1, b.y1, b.x2, b.y2}), (std::vector<float>{4, 0, 4, 3}));
    EXPECT_EQ(a.thickness, 1);
    EXPECT_EQ(a.arrowEnd2, 0);
    EXPECT_EQ(b.thickness, 2);
    EXPECT_EQ(b.arrowEnd2, 1);
    EXPECT_EQ(b.arrowEnd1, 0);
    for (const SketchLine& line : objects.lines) {
        EXPECT_EQ(line.owner, ObjectOwner::Define);
        EXPECT_EQ(line.flag, 1);
    }
    EXPECT_EQ(a.number, 1);
    EXPECT_EQ(b.number, 2);
    EXPECT_EQ(tool.lineClicks, 2);
}

TEST(SketchTools, ANewObjectTakesTheFirstFreeSlotAndItsNumber) {
    SketchObjects objects;
    objects.lines.resize(3);
    objects.circles.resize(2);
    objects.arcs.resize(1);
    objects.lines[0].number = 1;
    objects.lines[2].number = 3;
    objects.circles[0].number = 0;
    objects.circles[1].number = 2;
    objects.arcs[0].number = 1;
    SketchToolClicks tool;
    SketchLineClick(tool, SketchLineStyle{}, objects, Click(0, 0));
    SketchLineClick(tool, SketchLineStyle{}, objects, Click(1, 1));
    SketchCircleClick(tool, objects, Click(0, 0));
    SketchCircleClick(tool, objects, Click(1, 0));
    for (int k = 0; k < 3; ++k) SketchArcClick(tool, objects, Click(k, 1));
    ASSERT_EQ(objects.lines.size(), 3u);
    EXPECT_EQ(objects.lines[1].number, 2);
    EXPECT_EQ(objects.lines[1].x2, 1.0f);
    ASSERT_EQ(objects.circles.size(), 2u);
    EXPECT_EQ(objects.circles[0].number, 1);
    EXPECT_EQ(objects.circles[0].px, 1.0f);
    ASSERT_EQ(objects.arcs.size(), 2u);
    EXPECT_EQ(objects.arcs[1].number, 2);
}

TEST(SketchTools, CirclesAndArcsStartAfreshAndAnArcsLastClickIsNotSnapped) {
    SketchObjects objects;
    SketchToolClicks tool;
    // Two identical clicks: a circle of radius 0, stored like any other.
    EXPECT_EQ(SketchCircleClick(tool, objects, Click(2, 2)), SketchClickResult::PointTaken);
    EXPECT_EQ(SketchCircleClick(tool, objects, Click(2, 2)), SketchClickResult::ObjectAdded);
    EXPECT_EQ(tool.circleClicks, 0);
    ASSERT_EQ(objects.circles.size(), 1u);
    const SketchCircle& c = objects.circles[0];
    EXPECT_EQ((std::vector<float>{c.cx, c.cy, c.px, c.py}), (std::vector<float>{2, 2, 2, 2}));
    // The next two clicks make a second circle.
    SketchCircleClick(tool, objects, Click(5, 5));
    SketchCircleClick(tool, objects, Click(6, 5));
    EXPECT_EQ(objects.circles.size(), 2u);

    EXPECT_EQ(SketchArcClick(tool, objects, Click(0, 0)), SketchClickResult::PointTaken);
    EXPECT_EQ(SketchArcClick(tool, objects, Click(2, 0)), SketchClickResult::PointTaken);
    EXPECT_EQ(SketchArcClick(tool, objects, Click(0, 2)), SketchClickResult::ObjectAdded);
    EXPECT_EQ(tool.arcClicks, 0);
    ASSERT_EQ(objects.arcs.size(), 1u);
    const SketchArc& a = objects.arcs[0];
    // Centre and first end on the grid; the direction where the pointer was.
    EXPECT_EQ((std::vector<float>{a.cx, a.cy, a.x1, a.y1}), (std::vector<float>{0, 0, 2, 0}));
    EXPECT_FLOAT_EQ(a.x2, 0.3f);
    EXPECT_FLOAT_EQ(a.y2, 2.2f);
    for (int k = 0; k < 3; ++k) SketchArcClick(tool, objects, Click(k, k));
    EXPECT_EQ(objects.arcs.size(), 2u);
}

TEST(SketchTools, TheRubberBandFollowsEachStage) {
    SketchToolClicks tool;
    tool.current = SketchPoint{1, 1};
    tool.centre = SketchPoint{2, 2};
    tool.arcCentre = SketchPoint{3, 3};
    tool.arcFirst = SketchPoint{4, 3};
    const SketchClick pointer = Click(7, 8);
    struct Case {
        SketchTool kind;
        int clicks;
        SketchBand::Kind band;
        SketchPoint from, to;
    } cases[] = {{SketchTool::Lines, 0, SketchBand::None, {}, {}},
                 {SketchTool::Lines, 1, SketchBand::Line, {1, 1}, {7, 8}},
                 {SketchTool::Lines, 2, SketchBand::Line, {1, 1}, {7, 8}},
                 {SketchTool::Circles, 0, SketchBand::None, {}, {}},
                 {SketchTool::Circles, 1, SketchBand::Circle, {2, 2}, {7, 8}},
                 {SketchTool::Arcs, 0, SketchBand::None, {}, {}},
                 {SketchTool::Arcs, 1, SketchBand::Circle, {3, 3}, {7, 8}},
                 {SketchTool::Arcs, 2, SketchBand::Arc, {3, 3}, {4, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.clicks);
        tool.lineClicks = tool.circleClicks = tool.arcClicks = c.clicks;
        const SketchBand band = SketchToolBand(tool, c.kind, pointer);
        EXPECT_EQ(band.kind, c.band);
        if (c.band == SketchBand::None) continue;
        EXPECT_EQ(band.from.x, c.from.x);
        EXPECT_EQ(band.from.y, c.from.y);
        EXPECT_EQ(band.to.x, c.to.x);
        EXPECT_EQ(band.to.y, c.to.y);
        // The arc's direction is the pointer itself, not its grid point.
        if (c.band == SketchBand::Arc) {
            EXPECT_DOUBLE_EQ(band.towards.x, 7.3);
            EXPECT_DOUBLE_EQ(band.towards.y, 8.2);
        }
    }
}

}  // namespace
