/*
 * Draws the stored segments of one owner key, writes them as DXF entities and gathers their
 * extents. DrawSegments chooses pen, brush and text colour per segment and hands it to DrawItems,
 * which takes points through ToDrawing and the store's toPage to the device context.
 * WriteSegmentsDxf stops at ToDrawing, so its output is in drawing coordinates. Marker sizes rest
 * on a memory that outlives the calls, which DrawSegments primes before the first marker unless a
 * metafile is being rendered.
 */
#include "drawing/SegmentDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drawing/DrawingPalette.h"
#include "drawing/DrawingState.h"
#include "drawing/PageHooks.h"
#include "drawing/PageSettings.h"

namespace {

using pellora::DeviceContext;
using pellora::PageRect;

constexpr int kItemTextWeight = 400;
constexpr int kLastSolidPen = 4;              // pens above this are dotted or dashed
constexpr double kDxfTextHeightFactor = 0.5;  // of a text item's size

// The device size measured for one marker half-size, reused so that markers of that half-size come
// out equal.
struct MarkerSizeMemory {
    int halfSize = 0;  // 0: none measured
    int width = 0;
    int height = 0;
};
MarkerSizeMemory& Memory() {
    // One instance serves all calls, so a size measured in one drawing pass stays until a reset or
    // another half-size replaces it.
    static MarkerSizeMemory memory;
    return memory;
}

// A point of a segment's item in drawing coordinates; false for a graph value outside the ranges.
bool ToDrawing(const DisplaySegment& s, float& x, float& y) {
    if (s.coordinateMode != SegmentCoordinateMode::GraphValues) return true;
    // The result goes to temporaries first, so x and y keep their values when the mapping fails.
    float dx = x, dy = y;
    if (!AxisToDrawing(x, y, dx, dy)) return false;
    x = dx;
    y = dy;
    return true;
}

// Maps a point on to page units with the given scroll. On false, `p` is left as it was and callers
// drop the item.
bool ToPage(const DisplaySegment& s, float x, float y, int scroll, PagePoint& p) {
    if (!ToDrawing(s, x, y)) return false;
    p = TheSegmentStore().toPage(x, y, scroll);
    return true;
}

// A radius of an item in drawing coordinates: a graph segment scales it as its axis does.
float RadiusToDrawing(const DisplaySegment& s, float r, bool alongX) {
    // Outside graph mode the radius is already in drawing coordinates.
    if (s.coordinateMode != SegmentCoordinateMode::GraphValues) return r;
    const AxisMapping& m = TheAxisMapping();
    const float values =
        alongX ? std::fabs(m.xRightValue - m.xLeftValue) : std::fabs(m.yTopValue - m.yBottomValue);
    const float extent = alongX ? std::fabs(m.right - m.left) : std::fabs(m.top - m.bottom);
    // If 10 axis values span 200 drawing units, a radius of 2 becomes 2 * 200 / 10 = 40. An axis
    // without a value range gives 0 instead of a division by zero.
    return values == 0.0f ? 0.0f : r * extent / values;
}

void DrawMarker(DeviceContext& dc, PagePoint p, MarkerShape shape, int s, bool equalise) {
    PageRect box{p.x - s, p.y + s, p.x + s, p.y - s};
    // A circle is drawn from its own box further down, so adjusting this one would have no effect
    // on it.
    if (shape != MarkerShape::Circle && equalise) FixMarkerDeviceSize(dc, box, s, false);
    switch (shape) {
        case MarkerShape::FilledSquare:
            dc.Rectangle(box);
            break;
        case MarkerShape::Triangle:
            dc.Polygon({{p.x, box.top}, {box.right, box.bottom}, {box.left, box.bottom}});
            break;
        case MarkerShape::HollowSquare:
            // Drawn as lines instead of a Rectangle call, because the selected brush would fill
            // the inside.
            dc.MoveTo(box.left, box.top);
            dc.LineTo(box.right, box.top);
            dc.LineTo(box.right, box.bottom);
            dc.LineTo(box.left, box.bottom);
            dc.LineTo(box.left, box.top);
            break;
        case MarkerShape::Diamond:
            // The corners mix the adjusted box with the unadjusted centre, so the points stay on
            // the centre's axes.
            dc.Polygon({{p.x, box.top}, {box.right, p.y}, {p.x, box.bottom}, {box.left, p.y}});
            break;
        case MarkerShape::Circle:
            dc.Ellipse(PageRect{p.x - s, p.y - s, p.x + s, p.y + s});
            break;
        case MarkerShape::Cross:
            dc.MoveTo(box.left, box.top);
            dc.LineTo(box.right, box.bottom);
            dc.MoveTo(box.left, box.bottom);
            dc.LineTo(box.right, box.top);
            break;
        default:
            return;
    }
    // Leaves the current position at the marker's centre; an unlisted shape returns before this.
    dc.MoveTo(p.x, p.y);
}

// Draws a segment's items in stored order with the pen, brush and text colour the caller has
// selected. An item with a point that cannot be mapped is skipped and the rest go on.
void DrawItems(DeviceContext& dc, const DisplaySegment& s, int markerHalfSize, int scroll) {
    // Equalising works by device pixels, and DrawSegments primes the size memory under this same
    // condition, so the two tests must stay alike.
    const bool equalise = !TheDrawingState().metafileRendering;
    for (const SegmentItem& item : s.items) {
        PagePoint a{}, b{};
        if (const auto* m = std::get_if<SegmentMarker>(&item)) {
            if (ToPage(s, m->x, m->y, scroll, a)) DrawMarker(dc, a, m->shape, markerHalfSize, equalise);
        } else if (const auto* l = std::get_if<SegmentLine>(&item)) {
            // A line with either end outside the axis ranges is left out whole, not cut at the
            // range.
            if (!ToPage(s, l->x1, l->y1, scroll, a) || !ToPage(s, l->x2, l->y2, scroll, b)) continue;
            dc.MoveTo(a.x, a.y);
            dc.LineTo(b.x, b.y);
        } else if (const auto* t = std::get_if<SegmentText>(&item)) {
            if (!ToPage(s, t->x, t->y, scroll, a)) continue;
            // The earlier font is kept and selected again after the text, so a text's size and
            // angle do not carry over to the next item.
            const pellora::LogFont before = SelectSegmentFont(dc, t->size, t->angle, kItemTextWeight, scroll);
            dc.TextOut(a.x, a.y, t->text.data());
            dc.SelectFont(before);
        } else if (const auto* e = std::get_if<SegmentEllipse>(&item)) {
            float cx = e->cx, cy = e->cy;
            if (!ToDrawing(s, cx, cy)) continue;
            // The two radii are scaled separately because the axes may differ in scale, so a
            // circle in graph values can be drawn as an ellipse.
            const float rx = RadiusToDrawing(s, e->radiusX, true), ry = RadiusToDrawing(s, e->radiusY, false);
            a = TheSegmentStore().toPage(cx - rx, cy - ry, scroll);
            b = TheSegmentStore().toPage(cx + rx, cy + ry, scroll);
            // `a` is the lower left corner and `b` the upper right, while the rectangle wants
            // left, top, right, bottom.
            dc.Ellipse(PageRect{a.x, b.y, b.x, a.y});
        } else if (const auto* arc = std::get_if<SegmentArc>(&item)) {
            float cx = arc->cx, cy = arc->cy;
            PagePoint start{}, end{};
            // Centre, start and end must all be mappable, otherwise the arc is skipped.
            if (!ToDrawing(s, cx, cy) || !ToPage(s, arc->startX, arc->startY, scroll, start) ||
                !ToPage(s, arc->endX, arc->endY, scroll, end))
                continue;
            const float rx = RadiusToDrawing(s, arc->radiusX, true),
                        ry = RadiusToDrawing(s, arc->radiusY, false);
            a = TheSegmentStore().toPage(cx - rx, cy - ry, scroll);
            b = TheSegmentStore().toPage(cx + rx, cy + ry, scroll);
            dc.Arc(PageRect{a.x, b.y, b.x, a.y}, start, end);
        }
    }
}

// The box a segment is drawn in, in drawing coordinates.
SegmentBox DrawnBox(const DisplaySegment& s) {
    // Only a graph segment needs its two corners mapped; in other modes the stored box already is
    // in drawing coordinates.
    if (s.coordinateMode != SegmentCoordinateMode::GraphValues) return s.box;
    SegmentBox box = s.box;
    AxisToDrawing(s.box.xMinimum, s.box.yMinimum, box.xMinimum, box.yMinimum);
    AxisToDrawing(s.box.xMaximum, s.box.yMaximum, box.xMaximum, box.yMaximum);
    return box;
}

// Returns whether the axes are to be left out and reports through `grey` whether to grey them.
// Both can be true only for the page axes key while the axes belong to the contour program;
// segments of other keys are neither hidden nor greyed.
bool AxesHiddenOrGrey(int ownerKey, bool& grey) {
    const PageSettings& settings = ThePageSettings();
    const bool foreign = ownerKey == kPageAxesOwnerKey && settings.axes.owner == ObjectOwner::Contour;
    const auto& active = ThePageHooks().modifyObjectsActive;
    // The hook may be unset, so it is tested before it is called; unset means not grey.
    grey = foreign && active && active();
    return foreign && settings.view[ViewOption::ContourSketchObjects] == 0;
}

}  // namespace

// Gives markers of one half-size the same size in device pixels. Rounding to pixels can make equal
// logical boxes differ by a pixel depending on where they lie, so the first box is measured and
// later ones are stretched or shrunk to match. `reset` forgets the measurement, so that this box
// is measured anew.
void FixMarkerDeviceSize(DeviceContext& dc, PageRect& box, int halfSize, bool reset) {
    MarkerSizeMemory& memory = Memory();
    if (reset) memory.halfSize = 0;
    pellora::DevicePoint a = dc.LogicalToDevice(PagePoint{box.left, box.top});
    pellora::DevicePoint b = dc.LogicalToDevice(PagePoint{box.right, box.bottom});
    // The smaller device coordinate stays and the larger one is set from it: with a remembered
    // width of 7, a box from 100 to 106 becomes 100 to 107. Choosing by comparison works whichever
    // way the device axis runs.
    if (halfSize == memory.halfSize) {
        (a.x < b.x ? b.x : a.x) = std::min(a.x, b.x) + memory.width;
        (a.y < b.y ? b.y : a.y) = std::min(a.y, b.y) + memory.height;
    } else {
        memory.halfSize = halfSize;
        memory.width = std::abs(b.x - a.x);
        memory.height = std::abs(b.y - a.y);
    }
    const PagePoint la = dc.DeviceToLogical(a), lb = dc.DeviceToLogical(b);
    // Each corner keeps its role through the conversion, so the box returns in logical units with
    // left and top from the first corner.
    box = PageRect{la.x, la.y, lb.x, lb.y};
}

// Paints the visible segments of one owner whose boxes meet `clip`, then puts the context's pen,
// brush, text colour and text alignment back. A colour mode below 2 draws in the default colour;
// from 2 on, the segment's own pen and colour are used.
void DrawSegments(DeviceContext& dc, int ownerKey, const SegmentBox& clip, int markerHalfSize, int colourMode,
                  int scroll) {
    const SegmentStore& store = TheSegmentStore();
    if (store.count == 0) return;
    bool grey = false;
    // Hidden axes leave before anything is selected, so there is nothing to restore.
    if (AxesHiddenOrGrey(ownerKey, grey)) return;

    // The other program's axes are greyed whole while they cannot be picked.
    Pen defaultPen = DrawingPens[kPenBlack];
    Brush defaultBrush = DrawingBrushes[kColourBlack];
    pellora::ColourRef defaultText = DrawingColourTable[kColourBlack];
    if (grey) {
        defaultPen.colour = kGreyTextColour;
        defaultBrush = SolidBrush(kGreyTextColour);
        defaultText = kGreyTextColour;
    }
    const Pen penBefore = dc.SelectPen(defaultPen);
    const Brush brushBefore = dc.SelectBrush(defaultBrush);
    const pellora::ColourRef textBefore = dc.SetTextColour(defaultText);
    const unsigned alignBefore = dc.TextAlign();
    if (!TheDrawingState().metafileRendering) {
        // Priming with a box around the origin makes the size independent of which marker is drawn
        // first. Top and bottom are swapped here, which does no harm because the size is taken as
        // an absolute difference.
        PageRect primer{-markerHalfSize, -markerHalfSize, markerHalfSize, markerHalfSize};
        FixMarkerDeviceSize(dc, primer, markerHalfSize, true);
    }

    // Counting down paints low ids last, so segment 1 lies over segment 2 where they overlap.
    for (int id = store.count; id >= 1; --id) {
        const DisplaySegment& s = store.segments[static_cast<std::size_t>(id)];
        // Ids match their slots from 1 on; a slot holding another id is not in use for this one
        // and is passed over.
        if (s.id != id || !s.visible || s.ownerKey != ownerKey) continue;
        const SegmentBox box = DrawnBox(s);
        if (!ExtentsOverlap(box, clip)) continue;
        Pen pen = defaultPen;
        Brush brush = defaultBrush;
        pellora::ColourRef text = defaultText;
        if (colourMode < 2) {
            // Without colours, a pen above the last solid one still shows as the dotted black
            // pen's style, so it can be told from solid lines.
            if (s.pen > kLastSolidPen) pen.style = DrawingPens[kPenDottedBlack].style;
        } else if (s.pen >= 0 && s.pen < kDrawingPenCount) {
            // Brush and text share the segment's colour index, while the pen comes from its own
            // number.
            const int slot = SegmentColourIndex(id);
            pen = DrawingPens[static_cast<std::size_t>(s.pen)];
            brush = DrawingBrushes[static_cast<std::size_t>(slot)];
            text = DrawingColourTable[static_cast<std::size_t>(slot)];
            if (grey) {
                // The segment's colours have just replaced the defaults, so grey must be applied
                // again; the pen's style is kept.
                pen.colour = brush.colour = text = kGreyTextColour;
            }
        }
        dc.SelectPen(pen);
        dc.SelectBrush(brush);
        dc.SetTextColour(text);
        DrawItems(dc, s, markerHalfSize, scroll);
        // The frame follows the items, so it lies on top of them, and it uses the segment's pen.
        if (s.frame) {
            const PagePoint a = store.toPage(box.xMinimum, box.yMinimum, scroll);
            const PagePoint b = store.toPage(box.xMaximum, box.yMaximum, scroll);
            dc.MoveTo(a.x, a.y);
            dc.LineTo(b.x, a.y);
            dc.LineTo(b.x, b.y);
            dc.LineTo(a.x, b.y);
            dc.LineTo(a.x, a.y);
        }
    }
    dc.SetTextAlign(alignBefore);
    dc.SetTextColour(textBefore);
    dc.SelectBrush(brushBefore);
    dc.SelectPen(penBefore);
}

// Writes the visible segments of one owner in the same descending order as the view, without
// clipping. `d` is half a marker's size in drawing units; a null `out` or an empty store writes
// nothing.
void WriteSegmentsDxf(DxfOutput* out, int ownerKey, double d) {
    const SegmentStore& store = TheSegmentStore();
    if (!out || store.count == 0) return;
    for (int id = store.count; id >= 1; --id) {
        const DisplaySegment& s = store.segments[static_cast<std::size_t>(id)];
        if (s.id != id || !s.visible || s.ownerKey != ownerKey) continue;
        const int slot = SegmentColourIndex(id);
        // An invalid pen number falls back to pen 0, so the lookup below stays in range.
        const int pen = s.pen >= 0 && s.pen < kDrawingPenCount ? s.pen : 0;
        const int fill = DxfColourOfBrush(DrawingBrushes[static_cast<std::size_t>(slot)]);
        const int outline = DxfColourOfPen(DrawingPens[static_cast<std::size_t>(pen)]);
        const int textColour = DxfColourOfRgb(DrawingColourTable[static_cast<std::size_t>(slot)]);
        for (const SegmentItem& item : s.items) {
            if (const auto* m = std::get_if<SegmentMarker>(&item)) {
                float x = m->x, y = m->y;
                if (!ToDrawing(s, x, y)) continue;
                switch (m->shape) {
                    case MarkerShape::FilledSquare:
                        // The corners go round the square from the lower left, with x and y in
                        // parallel lists.
                        WriteDxfSolid(out, outline, fill, {x - d, x + d, x + d, x - d},
                                      {y - d, y - d, y + d, y + d});
                        break;
                    case MarkerShape::Triangle:
                        WriteDxfPolyline(out, outline, {x, x + d, x - d}, {y + d, y - d, y - d}, true);
                        break;
                    case MarkerShape::HollowSquare:
                        WriteDxfPolyline(out, outline, {x - d, x + d, x + d, x - d},
                                         {y - d, y - d, y + d, y + d}, true);
                        break;
                    case MarkerShape::Diamond:
                        WriteDxfPolyline(out, outline, {x - d, x, x + d, x}, {y, y - d, y, y + d}, true);
                        break;
                    case MarkerShape::Circle:
                        WriteDxfCircle(out, outline, x, y, d);
                        break;
                    case MarkerShape::Cross:
                        WriteDxfLine(out, outline, x - d, y, x + d, y);
                        WriteDxfLine(out, outline, x, y - d, x, y + d);
                        break;
                    default:
                        break;
                }
            } else if (const auto* l = std::get_if<SegmentLine>(&item)) {
                float x1 = l->x1, y1 = l->y1, x2 = l->x2, y2 = l->y2;
                // As in the view, a line needs both ends mapped.
                if (ToDrawing(s, x1, y1) && ToDrawing(s, x2, y2)) WriteDxfLine(out, outline, x1, y1, x2, y2);
            } else if (const auto* t = std::get_if<SegmentText>(&item)) {
                float x = t->x, y = t->y;
                // A vertical text hangs from its reference point as the view draws it: its end there (right)
                // and its glyphs beside it (top), not rising from it.
                const bool vertical = t->angle != 0.0f;
                // A text of size 4 is written 2 high. Angle 0 passes 0 for both alignments; other
                // angles pass 2 and 3.
                if (ToDrawing(s, x, y))
                    WriteDxfText(out, t->text.data(), textColour, x, y, kDxfTextHeightFactor * t->size,
                                 t->angle, vertical ? 2 : 0, vertical ? 3 : 0);
            } else if (const auto* e = std::get_if<SegmentEllipse>(&item)) {
                float cx = e->cx, cy = e->cy;
                // An ellipse goes out as an octagon sized by its x radius.
                if (ToDrawing(s, cx, cy))
                    WriteDxfOctagon(out, outline, fill, cx, cy, RadiusToDrawing(s, e->radiusX, true));
            } else if (const auto* a = std::get_if<SegmentArc>(&item)) {
                float cx = a->cx, cy = a->cy, sx = a->startX, sy = a->startY, ex = a->endX, ey = a->endY;
                // The angles below are taken from mapped points, because axes of unequal scale
                // change the direction of a ray.
                if (!ToDrawing(s, cx, cy) || !ToDrawing(s, sx, sy) || !ToDrawing(s, ex, ey)) continue;
                constexpr double kDegreesPerRadian = 57.29577951308232;
                // atan2 gives -180 to 180 degrees: a start straight above the centre gives 90, one
                // straight below gives -90.
                WriteDxfArc(out, outline, cx, cy, RadiusToDrawing(s, a->radiusX, true),
                            std::atan2(sy - cy, sx - cx) * kDegreesPerRadian,
                            std::atan2(ey - cy, ex - cx) * kDegreesPerRadian);
            }
        }
    }
}

// Widens `box`, ordered as x minimum, y minimum, x maximum, y maximum, to take in the owner's
// visible segments. The caller must fill it beforehand, since the old values take part in the
// comparison. Returns 1 when a segment was taken in and 0 when none was, in which case the box is
// unchanged.
int GetSegmentsExtents(int ownerKey, float box[4]) {
    const SegmentStore& store = TheSegmentStore();
    int added = 0;
    // Both limits apply, so a count beyond the vector's end cannot index past it.
    for (int id = 1; id <= store.count && id < static_cast<int>(store.segments.size()); ++id) {
        const DisplaySegment& s = store.segments[static_cast<std::size_t>(id)];
        // An empty box is skipped, so it neither widens the result nor sets the return value.
        if (s.id != id || !s.visible || s.ownerKey != ownerKey || IsEmptyExtents(s.box)) continue;
        SegmentBox b;
        // The normalised copy goes into `b`, and the stored box stays as it is.
        NormaliseExtents(b, s.box);
        box[0] = std::min(box[0], b.xMinimum);
        box[1] = std::min(box[1], b.yMinimum);
        box[2] = std::max(box[2], b.xMaximum);
        box[3] = std::max(box[3], b.yMaximum);
        added = 1;
    }
    return added;
}
