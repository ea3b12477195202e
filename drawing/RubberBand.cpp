/*
 * Keeps the points of a rubber band and draws its feedback steps. A tool sets the points with
 * StartRubberBand, then pairs MoveRubberBandEnd with DrawRubberBandShape; the pairing matters
 * because erasing relies on the previous end being the one last drawn. DrawRubberBandFigure holds
 * the geometry and is used for both erasing and drawing. The selection frame differs: its position
 * lives in the band and is changed between the two drawings.
 */
#include "drawing/RubberBand.h"

#include <algorithm>
#include <cmath>

#include "drawing/DrawingPalette.h"
#include "platform/core/Assert.h"

namespace {

int Distance(PagePoint a, PagePoint b) {
    // Subtracting in double avoids integer overflow for points far apart.
    return static_cast<int>(std::lround(std::hypot(double(a.x) - b.x, double(a.y) - b.y)));
}

PageRect CircleBox(PagePoint centre, int radius) {
    return PageRect{centre.x - radius, centre.y + radius, centre.x + radius, centre.y - radius};
}

}  // namespace

void StartRubberBand(RubberBand& band, PagePoint p) {
    // With the ends on the anchor, the first step of a line, circle or box has nothing to erase.
    band.anchor = band.previousEnd = band.currentEnd = band.thirdPoint = p;
}

void MoveRubberBandEnd(RubberBand& band, PagePoint p) {
    band.previousEnd = band.currentEnd;
    band.currentEnd = p;
}

void DrawRubberBandFigure(pellora::DeviceContext& dc, const RubberBand& band, RubberBandShape shape,
                          PagePoint end) {
    const PagePoint a = band.anchor;
    switch (shape) {
        case RubberBandShape::Line:
            if (end != a) {
                dc.MoveTo(a.x, a.y);
                dc.LineTo(end.x, end.y);
            }
            break;
        case RubberBandShape::Circle:
            if (const int r = Distance(a, end); r > 0) dc.Ellipse(CircleBox(a, r));
            break;
        case RubberBandShape::Arc:
            // The arc ignores `end` and takes both rays from the band, with its radius fixed by
            // the third point.
            if (const int r = Distance(a, band.thirdPoint); r > 0)
                dc.Arc(CircleBox(a, r), band.previousEnd, band.currentEnd);
            break;
        case RubberBandShape::Parallelogram: {
            const PagePoint t = band.thirdPoint;
            // Anchor (0, 0), end (10, 0) and third point (3, 5) put the fourth corner at (13, 5).
            if (end != a) dc.Polyline({a, end, PagePoint{t.x + end.x - a.x, t.y + end.y - a.y}, t, a});
            break;
        }
        case RubberBandShape::Rectangle:
            if (end.x != a.x || end.y != a.y)
                dc.Rectangle(PageRect{std::min(a.x, end.x), std::max(a.y, end.y), std::max(a.x, end.x),
                                      std::min(a.y, end.y)});
            break;
        case RubberBandShape::SelectionFrame:
            dc.Rectangle(FrameOutline(band.frame));
            break;
    }
}

void DrawRubberBandShape(pellora::DeviceContext& dc, RubberBand& band, int pen, RubberBandShape shape,
                         bool final) {
    PELLORA_ASSERT(pen >= 0 && pen < kDrawingPenCount, "a rubber band drawn with a pen that is not made");
    const bool moved = band.currentEnd != band.previousEnd;
    if (!final) {
        // Returning here leaves both the picture and the stored frame as they were, so they still
        // agree.
        if (shape == RubberBandShape::SelectionFrame && moved &&
            dc.LogicalToDevice(band.currentEnd) == dc.LogicalToDevice(band.previousEnd))
            return;
        if (shape != RubberBandShape::Arc && shape != RubberBandShape::SelectionFrame && !moved) return;
    }
    const Pen oldPen = dc.SelectPen(DrawingPens[pen]);
    const Brush oldBrush = dc.SelectBrush(kHollowBrush);
    // Inverting the same pixels twice restores them, so the erase needs the same figure and pen as
    // the drawing before it.
    const pellora::RasterOp oldOp = dc.SetRasterOp(pellora::RasterOp::Invert);
    const pellora::BackgroundMode oldBackground = dc.Background();
    // For the frame this draws the stored rectangle, so it must come before the frame is moved
    // below.
    if (shape != RubberBandShape::Arc) DrawRubberBandFigure(dc, band, shape, band.previousEnd);
    if (final) {
        dc.SetBackgroundMode(pellora::BackgroundMode::Opaque);
        dc.SetRasterOp(pellora::RasterOp::Copy);
    }
    if (shape != RubberBandShape::SelectionFrame) {
        DrawRubberBandFigure(dc, band, shape, band.currentEnd);
    } else if (moved) {
        // A handle of 0 or more resizes towards the current end; a negative one shifts all four
        // edges by the last step, so the size stays the same.
        if (band.handle >= 0) {
            MoveFrameEdges(band.frame, band.handle, band.currentEnd);
        } else {
            const int dx = band.currentEnd.x - band.previousEnd.x,
                      dy = band.currentEnd.y - band.previousEnd.y;
            band.frame.left += dx;
            band.frame.right += dx;
            band.frame.bottom += dy;
            band.frame.top += dy;
        }
        DrawRubberBandFigure(dc, band, shape, band.currentEnd);
    }
    dc.SetBackgroundMode(oldBackground);
    dc.SetRasterOp(oldOp);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}
