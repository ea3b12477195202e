// The rubber band: each step erases the figure at the previous end and draws it at the current one.

#include <gtest/gtest.h>

#include <vector>

#include "drawing/DrawingPalette.h"
#include "drawing/RubberBand.h"
#include "support/XorRecorder.h"

using namespace pellora::test;

namespace {

using pellora::DrawCallKind;

struct Shown {
    DrawCallKind kind;
    std::vector<PagePoint> points;
};

std::vector<Shown> Figures(const XorRecorder& dc) {
    std::vector<Shown> shown;
    for (const pellora::DrawCall& call : dc.Calls()) shown.push_back({call.kind, call.points});
    return shown;
}

bool operator==(const Shown& a, const Shown& b) {
    return a.kind == b.kind && a.points == b.points;
}

TEST(RubberBand, EachShapeFollowsItsEndAndLeavesOnlyTheLastFigure) {
    // Anchor (100, 100), third point (100, 200); the end moves to (130, 140), then to (160, 100).
    struct Case {
        RubberBandShape shape;
        std::vector<Shown> shown;  // after the two steps
    };
    const Case cases[] = {
        {RubberBandShape::Line, {{DrawCallKind::Line, {{100, 100}, {160, 100}}}}},
        {RubberBandShape::Circle, {{DrawCallKind::Ellipse, {{40, 160}, {160, 40}}}}},
        {RubberBandShape::Rectangle, {{DrawCallKind::Rectangle, {{100, 100}, {160, 100}}}}},
        {RubberBandShape::Parallelogram,
         {{DrawCallKind::Polyline, {{100, 100}, {160, 100}, {160, 200}, {100, 200}, {100, 100}}}}},
        // The arc is never erased: both sweeps stay, from the previous end's ray to the current end's.
        {RubberBandShape::Arc,
         {{DrawCallKind::Arc, {{0, 200}, {200, 0}, {100, 100}, {130, 140}}},
          {DrawCallKind::Arc, {{0, 200}, {200, 0}, {130, 140}, {160, 100}}}}},
    };
    for (const Case& c : cases) {
        XorRecorder dc;
        RubberBand band;
        StartRubberBand(band, PagePoint{100, 100});
        band.thirdPoint = PagePoint{100, 200};
        for (PagePoint end : {PagePoint{130, 140}, PagePoint{160, 100}}) {
            MoveRubberBandEnd(band, end);
            DrawRubberBandShape(dc, band, kPenDottedBlack, c.shape, false);
        }
        EXPECT_EQ(Figures(dc), c.shown) << static_cast<int>(c.shape);
        for (const pellora::DrawCall& call : dc.Calls()) {
            EXPECT_EQ(call.pen, DrawingPens[kPenDottedBlack]) << static_cast<int>(c.shape);
            EXPECT_EQ(call.rasterOp, pellora::RasterOp::Invert) << static_cast<int>(c.shape);
        }
        // Back to the anchor: every figure but the arc's is gone.
        MoveRubberBandEnd(band, band.anchor);
        DrawRubberBandShape(dc, band, kPenDottedBlack, c.shape, false);
        if (c.shape != RubberBandShape::Arc) {
            EXPECT_TRUE(dc.Calls().empty()) << static_cast<int>(c.shape);
        }
        // The context's own pen and raster operation are back.
        EXPECT_EQ(dc.CurrentRasterOp(), pellora::RasterOp::Copy);
        EXPECT_EQ(dc.CurrentPen(), pellora::Pen{});
    }
}

TEST(RubberBand, AStepWithAnUnchangedEndDrawsNothingAndAFinalStepStays) {
    XorRecorder dc;
    RubberBand band;
    StartRubberBand(band, PagePoint{0, 0});
    MoveRubberBandEnd(band, PagePoint{50, 50});
    DrawRubberBandShape(dc, band, kPenBlack, RubberBandShape::Line, false);
    const std::size_t shown = dc.Calls().size();
    MoveRubberBandEnd(band, PagePoint{50, 50});  // the pointer did not move
    DrawRubberBandShape(dc, band, kPenBlack, RubberBandShape::Line, false);
    EXPECT_EQ(dc.Calls().size(), shown);
    ASSERT_EQ(shown, 1u);
    // A final step erases the feedback and draws the figure in the pen's own colour.
    MoveRubberBandEnd(band, PagePoint{80, 20});
    DrawRubberBandShape(dc, band, kPenBlack, RubberBandShape::Line, true);
    ASSERT_EQ(dc.Calls().size(), 1u);
    const pellora::DrawCall& solid = dc.Calls().back();
    EXPECT_EQ(solid.rasterOp, pellora::RasterOp::Copy);
    EXPECT_EQ(solid.points, (std::vector<PagePoint>{{0, 0}, {80, 20}}));
}

TEST(RubberBand, TheSelectionFrameMovesWholeOrByTheDraggedHandle) {
    struct Case {
        int handle;
        SelectionFrameRect after;  // the frame (0, 0)-(100, 50) after the end moves by (10, -5)
    };
    const Case cases[] = {
        {-1, {10, -5, 110, 45}},  // moved whole
        {0, {10, -5, 100, 50}},   // lower left corner to the end
        {6, {0, 0, 100, -5}},     // the top edge only
        {4, {0, 0, 10, 50}},      // the right edge only
    };
    for (const Case& c : cases) {
        XorRecorder dc;
        RubberBand band;
        band.frame = SelectionFrameRect{0, 0, 100, 50};
        band.handle = c.handle;
        band.previousEnd = PagePoint{0, 0};
        band.currentEnd = PagePoint{10, -5};
        DrawRubberBandShape(dc, band, kPenDottedBlack, RubberBandShape::SelectionFrame, false);
        EXPECT_EQ(band.frame.left, c.after.left) << c.handle;
        EXPECT_EQ(band.frame.bottom, c.after.bottom) << c.handle;
        EXPECT_EQ(band.frame.right, c.after.right) << c.handle;
        EXPECT_EQ(band.frame.top, c.after.top) << c.handle;
        // The old frame (drawn once, so toggled on here) and the new one.
        EXPECT_EQ(dc.Calls().size(), 2u) << c.handle;
    }
    // A move of less than a device pixel is no move.
    pellora::test::XorRecorder coarse;
    RubberBand band;
    band.frame = SelectionFrameRect{0, 0, 100, 50};
    band.previousEnd = PagePoint{0, 0};
    band.currentEnd = PagePoint{0, 0};
    pellora::RecordingDeviceContext halfPixel(0.1);
    band.currentEnd = PagePoint{3, 0};
    DrawRubberBandShape(halfPixel, band, kPenDottedBlack, RubberBandShape::SelectionFrame, false);
    EXPECT_TRUE(halfPixel.Calls().empty());
    EXPECT_EQ(band.frame.left, 0);
}

}  // namespace
