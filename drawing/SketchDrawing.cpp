/*
 * Draws the sketch texts, lines, circles and arcs on a device, measures them and writes them to
 * DXF. Drawing maps model points to page units, skips what lies outside the clip rectangle and
 * greys contour objects while the modify tool is active. Texts need a measuring context, since
 * their boxes depend on the font; their stored font height is recomputed from size and zoom before
 * each measurement. The extents and DXF paths both go through TextAnnotationWorldRect, which turns
 * the measured page box back into model units. All paths use the same owner test, so hidden
 * contour objects are left out everywhere.
 */
#include "drawing/SketchDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "drawing/DrawingPalette.h"
#include "drawing/DrawingState.h"
#include "drawing/PageHooks.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "drawing/TextMeasure.h"

namespace {

using pellora::DeviceContext;
using pellora::PageRect;

constexpr double kPageUnitsPerPoint = 254.0 / 72.0;  // 3.5277777777777777
constexpr double kArrowLengthPerZoom = 30.0;
constexpr int kShortestArrow = 15;
constexpr int kLongestArrow = 50;
constexpr float kArrowHalfAngle = 20.0f;
constexpr double kDxfTextHeightFactor = 0.75;  // of the line pitch
constexpr double kDxfMarkFactor = 0.005;       // of the page height: the centre cross and arrowheads

// Whether the box [x0, x1] x [y0, y1] (either order) meets the clip rectangle.
bool Meets(const PageRect& clip, int x0, int y0, int x1, int y1) {
    // The sides are sorted first because a page rectangle may have top above or below bottom. The
    // comparison includes the edges, so touching counts as meeting.
    const int cl = std::min(clip.left, clip.right), cr = std::max(clip.left, clip.right);
    const int cb = std::min(clip.top, clip.bottom), ct = std::max(clip.top, clip.bottom);
    return std::min(x0, x1) <= cr && std::max(x0, x1) >= cl && std::min(y0, y1) <= ct &&
           std::max(y0, y1) >= cb;
}

bool ContainsPoint(const PageRect& clip, PagePoint p) {
    return Meets(clip, p.x, p.y, p.x, p.y);
}

bool IsShown(ObjectOwner owner) {
    return owner == ObjectOwner::Define || ThePageSettings().view[ViewOption::ContourSketchObjects] != 0;
}

bool IsGreyed(ObjectOwner owner) {
    // The hook may be unset, so it is tested before it is called.
    const auto& active = ThePageHooks().modifyObjectsActive;
    return owner == ObjectOwner::Contour && active && active();
}

// Held within +-INT_MAX: a text size or zoom edited by hand can give heights no int holds.
int Truncated(double v) {
    // NaN has to be caught on its own, since clamp would let it through to the int conversion.
    // Anything beyond the limits is held at them, as converting it would be undefined.
    constexpr double kLimit = std::numeric_limits<int>::max();
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

double Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

// The radius of a circle through q around c, truncated to page units.
int PageRadius(PagePoint c, PagePoint q) {
    return Truncated(
        std::hypot(static_cast<double>(std::abs(q.x - c.x)), static_cast<double>(std::abs(q.y - c.y))));
}

void DrawTexts(DeviceContext& dc, DeviceContext& measuring, const PageRect& clip, int scroll) {
    for (SketchText& t : TheSketchObjects().texts) {
        if (t.number == 0 || !IsShown(t.owner)) continue;
        const std::string text = t.DisplayText();
        const PagePoint p = WorldToPage(t.x, t.y, scroll);
        // The height is written back into the record, which is why the loop takes texts by
        // non-const reference. A height of 0 is skipped before any font is selected.
        t.font.height = SketchTextHeight(t.size);
        if (t.font.height == 0) continue;
        pellora::LogFont font = t.font;
        const pellora::LogFont measuringBefore = measuring.SelectFont(font);
        // Only the font for drawing gets the turned sign; the measurement below still uses the
        // record's own orientation.
        if (TheDrawingState().textEscapementSign != 1 && HasAbcWidths(measuring)) {
            font.escapement *= TheDrawingState().textEscapementSign;
            font.orientation *= TheDrawingState().textEscapementSign;
        }
        const pellora::LogFont before = dc.SelectFont(font);
        TextExtent e;
        const int r = MeasureMultilineText(measuring, text, e, t.font.orientation);
        const int lineHeight = measuring.GetTextMetrics().height;
        dc.SetTextAlign(pellora::kTextAlignLeft | pellora::kTextAlignBottom);
        dc.SetTextColour(IsGreyed(t.owner) ? kGreyTextColour : kWindowTextColour);
        const bool horizontal = t.font.orientation == 0;
        // The horizontal box rises from the text's point. The vertical one lies to the left of the
        // point and runs upwards, with r taken off y instead of x.
        const bool visible = horizontal ? Meets(clip, p.x - r, p.y, p.x - r + e.cx, p.y + e.cy)
                                        : Meets(clip, p.x - e.cx, p.y - r, p.x, p.y - r + e.cy);
        // An extent of 0 gives no usable box, so such a text is drawn without the clip test.
        if (visible || e.cx == 0 || e.cy == 0) {
            const std::vector<std::string> lines = SplitTextLines(text);
            const int n = static_cast<int>(lines.size());
            // The last line sits at the text's point. With three lines of height 20 and an extent
            // of 60, horizontal lines start 40, 20 and 0 above it, and vertical lines stand 40, 20
            // and 0 to its left.
            for (int i = 0; i < n; ++i) {
                // Lines start at the text's point; the box starts r before it, where a first
                // character that reaches back has its ink.
                if (horizontal)
                    dc.TextOut(p.x, p.y + e.cy - (i + 1) * lineHeight, lines[static_cast<std::size_t>(i)]);
                else
                    dc.TextOut(p.x - (n - 1 - i) * lineHeight, p.y, lines[static_cast<std::size_t>(i)]);
            }
        }
        measuring.SelectFont(measuringBefore);
        dc.SelectFont(before);
    }
}

}  // namespace

// A size of 12 points at zoom 1 gives 42.33, truncated to 42. The sign of the size is kept, and a
// small size can truncate to 0, which callers treat as nothing to draw or measure.
int SketchTextHeight(float size) {
    return Truncated(size * ThePageSettings().mapping.zoom * kPageUnitsPerPoint);
}

void DrawSketchObjects(DeviceContext& dc, const PageRect& clip, int scroll, int lineWidth) {
    const Pen textPen{PenStyle::Solid, lineWidth, kWindowTextColour};
    const Pen greyThin{PenStyle::Solid, 1, kGreyTextColour};
    const Pen greyThick{PenStyle::Solid, lineWidth, kGreyTextColour};
    const Pen blackThin = DrawingPens[kPenBlack];

    std::unique_ptr<DeviceContext> metafileMeasuring;
    // For a metafile the texts are measured on the view's context instead of the output. The
    // pointer lives to the end of the function because `measuring` refers to its object.
    if (TheDrawingState().toMetafile) metafileMeasuring = ViewMeasuringContext();
    DeviceContext& measuring = metafileMeasuring ? *metafileMeasuring : dc;
    const pellora::RasterOp op = dc.SetRasterOp(pellora::RasterOp::Copy);
    const Brush brushBefore = dc.SelectBrush(kHollowBrush);
    const Pen penBefore = dc.SelectPen(blackThin);
    const pellora::ColourRef textColourBefore = dc.TextColour();
    const unsigned alignBefore = dc.TextAlign();

    // Texts come first, so lines, circles and arcs are drawn over them.
    DrawTexts(dc, measuring, clip, scroll);

    SketchObjects& objects = TheSketchObjects();
    for (const SketchLine& l : objects.lines) {
        if (l.number == 0 || !IsShown(l.owner)) continue;
        const PagePoint p1 = WorldToPage(l.x1, l.y1, scroll), p2 = WorldToPage(l.x2, l.y2, scroll);
        // The box is widened by one unit on each side. This is a test of the bounding box only, so
        // a slanting line that passes a corner of the clip rectangle is still drawn.
        const bool visible = ContainsPoint(clip, p1) || ContainsPoint(clip, p2) ||
                             Meets(clip, std::min(p1.x, p2.x) - 1, std::min(p1.y, p2.y) - 1,
                                   std::max(p1.x, p2.x) + 1, std::max(p1.y, p2.y) + 1);
        if (!visible) continue;
        const bool grey = IsGreyed(l.owner);
        const bool thick = l.thickness == 2;
        dc.SelectPen(grey ? (thick ? greyThick : greyThin) : (thick ? textPen : blackThin));
        // The brush fills the arrowheads, which are polygons, in the colour of the line.
        dc.SelectBrush(SolidBrush(grey ? kGreyTextColour : DrawingColourTable[kColourBlack]));
        dc.MoveTo(p1.x, p1.y);
        dc.LineTo(p2.x, p2.y);
        // DrawArrowHead puts the tip at its second point, so the ends are swapped for the arrow at
        // end 1.
        if (l.arrowEnd2) DrawArrowHead(dc, p1.x, p1.y, p2.x, p2.y);
        if (l.arrowEnd1) DrawArrowHead(dc, p2.x, p2.y, p1.x, p1.y);
    }

    // The line loop leaves a solid brush selected, which would fill the circles.
    dc.SelectBrush(kHollowBrush);
    const pellora::ColourRef red = DrawingColourTable[kColourRed];
    for (const SketchCircle& c : objects.circles) {
        if (c.number == 0 || !IsShown(c.owner)) continue;
        const PagePoint centre = WorldToPage(c.cx, c.cy, scroll), q = WorldToPage(c.px, c.py, scroll);
        // The radius is taken in page units between the mapped points, and the same value serves
        // for the clip test and the ellipse.
        const int r = PageRadius(centre, q);
        if (!Meets(clip, centre.x - r, centre.y - r, centre.x + r, centre.y + r)) continue;
        dc.SelectPen(IsGreyed(c.owner) ? greyThin : blackThin);
        dc.Ellipse(PageRect{centre.x - r, centre.y + r, centre.x + r, centre.y - r});
        dc.SetPixel(centre.x, centre.y, red);
    }
    for (const SketchArc& a : objects.arcs) {
        if (a.number == 0 || !IsShown(a.owner)) continue;
        const PagePoint centre = WorldToPage(a.cx, a.cy, scroll);
        const PagePoint p1 = WorldToPage(a.x1, a.y1, scroll), p2 = WorldToPage(a.x2, a.y2, scroll);
        // The first point alone sets the radius; the second is only passed on as the arc's end.
        const int r = PageRadius(centre, p1);
        if (!Meets(clip, centre.x - r, centre.y - r, centre.x + r, centre.y + r)) continue;
        dc.SelectPen(IsGreyed(a.owner) ? greyThin : blackThin);
        dc.Arc(PageRect{centre.x - r, centre.y + r, centre.x + r, centre.y - r}, p1, p2);
        dc.SetPixel(centre.x, centre.y, red);
    }

    dc.SetTextAlign(alignBefore);
    dc.SetTextColour(textColourBefore);
    dc.SelectPen(penBefore);
    dc.SelectBrush(brushBefore);
    dc.SetRasterOp(op);
}

// The angle is in degrees, counter-clockwise where y grows upwards. Offsets are truncated towards
// zero, so points to both sides of the centre stay symmetrical.
PagePoint PolarPoint(int x, int y, float angle, int distance) {
    const double radians = angle * std::numbers::pi / 180.0;
    return PagePoint{x + Truncated(distance * std::cos(radians)),
                     y + Truncated(distance * std::sin(radians))};
}

void DrawArrowHead(DeviceContext& dc, int x1, int y1, int x2, int y2) {
    // The head is built from the direction that leads from the tip back along the line. A line
    // from (0, 0) to (100, 0) has back 180, so at length 30 the other corners lie at 160 and 200
    // degrees, at (72, 10) and (72, -10).
    const double dx = x2 - x1, dy = y2 - y1;
    double back;
    if (std::fabs(dx) < 0.0001) {
        // A line pointing up has its tail at 270 degrees. A line of no length also comes here and
        // gets 90, so its head points down.
        back = dy > 0.0 ? 270.0 : 90.0;
    } else {
        // atan2 gives -180 to 180, so adding 180 gives 0 to 360, and 360 itself is brought back to
        // 0.
        back = Degrees(std::atan2(dy, dx)) + 180.0;
        if (back >= 360.0) back -= 360.0;
        if (back < 0.0) back += 360.0;
    }
    // Zoom 1 gives a length of 30; zoom 2 would give 60 and is held at 50.
    int length = Truncated(ThePageSettings().mapping.zoom * kArrowLengthPerZoom);
    length = std::clamp(length, kShortestArrow, kLongestArrow);
    // Taking the half angle off or adding it can leave the circle by less than one turn: 10 - 20
    // becomes 350.
    auto wrap = [](double a) { return static_cast<float>(a < 0.0 ? a + 360.0 : a >= 360.0 ? a - 360.0 : a); };
    dc.Polygon({PagePoint{x2, y2}, PolarPoint(x2, y2, wrap(back - kArrowHalfAngle), length),
                PolarPoint(x2, y2, wrap(back + kArrowHalfAngle), length)});
}

// Builds the thickness from `width` thin lines, each one device pixel beside the last. The shift
// is made in device units and mapped back, since a step of one logical unit need not be one pixel.
void DrawThickLine(DeviceContext& dc, DeviceContext& measuring, int x1, int y1, int x2, int y2, int width) {
    const pellora::DevicePoint d1 = measuring.LogicalToDevice(PagePoint{x1, y1});
    const pellora::DevicePoint d2 = measuring.LogicalToDevice(PagePoint{x2, y2});
    // Flat lines are stacked vertically and steep ones side by side; a line at exactly 45 degrees
    // counts as steep.
    const bool flat = std::abs(y1 - y2) < std::abs(x1 - x2);
    // Width 3 uses shifts -1, 0 and 1, width 4 uses -2 to 1. A width of 0 draws nothing.
    for (int i = 0, shift = -(width / 2); i < width; ++i, ++shift) {
        pellora::DevicePoint a = d1, b = d2;
        (flat ? a.y : a.x) += shift;
        (flat ? b.y : b.x) += shift;
        const PagePoint pa = measuring.DeviceToLogical(a), pb = measuring.DeviceToLogical(b);
        dc.MoveTo(pa.x, pa.y);
        dc.LineTo(pb.x, pb.y);
    }
    // The loop ends on a shifted copy, so the current position is set to the true end point for a
    // line that continues from there.
    dc.MoveTo(x2, y2);
}

// Also refreshes the font height stored in the record, which TextAnnotationWorldRect reads
// afterwards. A height of 0 gives an empty rectangle at the text's point.
PageRect TextAnnotationPageRect(std::size_t textIndex, DeviceContext& measuring) {
    SketchText& t = TheSketchObjects().texts[textIndex];
    const PagePoint a = WorldToPage(t.x, t.y, 1);
    t.font.height = SketchTextHeight(t.size);
    if (t.font.height == 0) return PageRect{a.x, a.y, a.x, a.y};
    const pellora::LogFont before = measuring.SelectFont(t.font);
    TextExtent e;
    MeasureMultilineText(measuring, t.DisplayText(), e, t.font.orientation);
    measuring.SelectFont(before);
    // Text with a turned orientation extends to the left of its point, other text to the right;
    // both extend upwards.
    if (t.font.orientation != 0) return PageRect{a.x - e.cx, a.y + e.cy, a.x, a.y};
    return PageRect{a.x, a.y + e.cy, a.x + e.cx, a.y};
}

bool TextAnnotationWorldRect(std::size_t textIndex, DeviceContext& measuring, ModelBox& box) {
    // This call must come before the height test below, because it brings the record's font height
    // up to date with the zoom.
    const PageRect r = TextAnnotationPageRect(textIndex, measuring);
    const SketchText& t = TheSketchObjects().texts[textIndex];
    // The box is set to the text's point first, so it is usable even when the result is false.
    box = ModelBox{t.x, t.y, t.x, t.y};
    if (t.font.height == 0) return false;
    // Only the corner opposite the text's point is mapped back. The point itself comes from the
    // record, which spares it the rounding to page units.
    const int farX = t.font.orientation != 0 ? r.left : r.right;
    double x = 0.0, y = 0.0;
    PageToWorld(farX, r.top, x, y, 1);
    box = ModelBox{std::min(t.x, static_cast<float>(x)), std::min(t.y, static_cast<float>(y)),
                   std::max(t.x, static_cast<float>(x)), std::max(t.y, static_cast<float>(y))};
    return true;
}

// Widens the caller's box, ordered x minimum, y minimum, x maximum, y maximum, so the caller has
// to fill it beforehand. The result is 1 if anything was taken in and 0 otherwise, not a count.
int GetTextObjectsExtents(DeviceContext& measuring, float box[4]) {
    int added = 0;
    auto take = [&](double x, double y) {
        box[0] = std::min(box[0], static_cast<float>(x));
        box[1] = std::min(box[1], static_cast<float>(y));
        box[2] = std::max(box[2], static_cast<float>(x));
        box[3] = std::max(box[3], static_cast<float>(y));
        added = 1;
    };
    auto takeCircle = [&](double cx, double cy, double r) {
        take(cx - r, cy - r);
        take(cx + r, cy + r);
    };
    SketchObjects& objects = TheSketchObjects();
    for (std::size_t i = 0; i < objects.texts.size(); ++i) {
        if (objects.texts[i].number == 0 || !IsShown(objects.texts[i].owner)) continue;
        ModelBox b;
        // The result can be ignored: a text without height still contributes its point.
        TextAnnotationWorldRect(i, measuring, b);
        take(b.xMinimum, b.yMinimum);
        take(b.xMaximum, b.yMaximum);
    }
    for (const SketchLine& l : objects.lines) {
        if (l.number == 0 || !IsShown(l.owner)) continue;
        take(l.x1, l.y1);
        take(l.x2, l.y2);
    }
    for (const SketchCircle& c : objects.circles)
        if (c.number != 0 && IsShown(c.owner)) takeCircle(c.cx, c.cy, std::hypot(c.px - c.cx, c.py - c.cy));
    // An arc counts with its full circle, so the extents may be larger than the part that is
    // drawn.
    for (const SketchArc& a : objects.arcs)
        if (a.number != 0 && IsShown(a.owner)) takeCircle(a.cx, a.cy, std::hypot(a.x1 - a.cx, a.y1 - a.cy));
    return added;
}

void WriteSketchObjectsDxf(DxfOutput* out, DeviceContext& measuring) {
    if (!out) return;
    const PageMapping& m = ThePageSettings().mapping;
    // All marks scale with the page: for a page 200 model units high s is 1, so the centre cross
    // reaches 0.5 each way and arrowheads are given the size 2.
    const double s = kDxfMarkFactor * (m.yMaximum - m.yMinimum);
    const int red = NearestDxfColour(255, 0, 0);
    SketchObjects& objects = TheSketchObjects();
    for (std::size_t i = 0; i < objects.texts.size(); ++i) {
        const SketchText& t = objects.texts[i];
        if (t.number == 0 || !IsShown(t.owner)) continue;
        const std::vector<std::string> lines = SplitTextLines(t.DisplayText());
        ModelBox box;
        TextAnnotationWorldRect(i, measuring, box);
        const int n = static_cast<int>(lines.size());
        const bool horizontal = t.font.orientation == 0;
        // The pitch is the box's extent across the lines divided by their number. A horizontal
        // text of three lines in a box 6 high has pitch 2, its lines stand 4, 2 and 0 above the
        // point, and the letters are 1.5 high.
        const double pitch = (horizontal ? box.yMaximum - box.yMinimum : box.xMaximum - box.xMinimum) / n;
        for (int k = 0; k < n; ++k) {
            // The lines are placed as in DrawTexts, with the last one at the text's point.
            const double x = horizontal ? t.x : t.x - (n - 1 - k) * pitch;
            const double y = horizontal ? t.y + (n - 1 - k) * pitch : t.y;
            // Orientation is held in tenths of a degree, and the absolute value makes 900 and -900
            // both come out as 90.
            WriteDxfText(out, lines[static_cast<std::size_t>(k)], 0, x, y, kDxfTextHeightFactor * pitch,
                         std::abs(t.font.orientation / 10), 0, 0);
        }
    }
    auto centreCross = [&](double cx, double cy) {
        WriteDxfLine(out, red, cx, cy + s / 2.0, cx, cy - s / 2.0);
        WriteDxfLine(out, red, cx - s / 2.0, cy, cx + s / 2.0, cy);
    };
    for (const SketchLine& l : objects.lines) {
        if (l.number == 0 || !IsShown(l.owner)) continue;
        WriteDxfLine(out, 0, l.x1, l.y1, l.x2, l.y2);
        // As on the screen, the tail goes before the tip.
        if (l.arrowEnd2) WriteDxfArrowHead(out, 0, 0, l.x1, l.y1, l.x2, l.y2, 2.0 * s);
        if (l.arrowEnd1) WriteDxfArrowHead(out, 0, 0, l.x2, l.y2, l.x1, l.y1, 2.0 * s);
    }
    for (const SketchCircle& c : objects.circles) {
        if (c.number == 0 || !IsShown(c.owner)) continue;
        WriteDxfCircle(out, 0, c.cx, c.cy, std::hypot(c.px - c.cx, c.py - c.cy));
        centreCross(c.cx, c.cy);
    }
    for (const SketchArc& a : objects.arcs) {
        if (a.number == 0 || !IsShown(a.owner)) continue;
        // The radius comes from the first point, as in the drawing, and the second point gives
        // only the end angle. Both angles are in degrees from -180 to 180.
        WriteDxfArc(out, 0, a.cx, a.cy, std::hypot(a.x1 - a.cx, a.y1 - a.cy),
                    Degrees(std::atan2(a.y1 - a.cy, a.x1 - a.cx)),
                    Degrees(std::atan2(a.y2 - a.cy, a.x2 - a.cx)));
        centreCross(a.cx, a.cy);
    }
}
