/*
 * Keeps the selection of the model view: which objects are selected, the frame around them and the
 * marks that show them. The selected flags sit in the objects, while TheSelection holds the frame,
 * the drag and the node chain. Marks and handles are drawn by inverting, so a second drawing
 * erases the first; a change therefore erases with the old flags, sets the new ones and draws
 * again. ComputeSelectionExtents follows to bring the frame in line. Hit testing finds the object
 * that a press then selects or drags.
 */
#include "editor/DefineSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "drawing/DrawingState.h"
#include "drawing/GridSnap.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/Pictures.h"
#include "drawing/SegmentDrawing.h"
#include "drawing/SegmentFoot.h"
#include "drawing/SegmentPicking.h"
#include "drawing/SelectionFeedback.h"
#include "drawing/SketchObjects.h"
#include "drawing/SketchPicking.h"
#include "editor/DefineSelectionObjects.h"
#include "editor/FluxSectionPicking.h"
#include "editor/InteractionMode.h"
#include "editor/ModelPicking.h"
#include "editor/PoleSymbol.h"
#include "mesh/BoundaryConditionApply.h"
#include "model/ModelStore.h"

namespace {

using pellora::DeviceContext;
using K = SelectionCategory;

// A box that still has this value as its x minimum has taken in nothing.
constexpr float kLargestFloat = 3.4028235e38f;
constexpr float kSegmentsStart = 1e30f;
constexpr int kMarkMargin = 2;
constexpr std::int64_t kWaterTablePickReach = 20;  // view units from a water-table segment

bool Has(int categories, K kind) {
    return (categories & static_cast<int>(kind)) != 0;
}

bool Shown(ViewOption option) {
    return ThePageSettings().view[option] != 0;
}

bool ElementsShown() {
    return Shown(ViewOption::Elements) || Shown(ViewOption::CoverDetail);
}

// The last argument has to be the same as in the PageToWorld call of FindWaterTableAt, which
// converts such a point back.
PagePoint ToView(double x, double y) {
    return WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
}

// Draws on the feedback surface with the raster operation NOT and the given brush.
template <class Figure>
void DrawXor(pellora::Brush brush, Figure&& figure) {
    // The hook is tested first, so that without one a null surface is passed on instead of an
    // empty hook being called.
    const auto& source = TheDefineSelectionHooks().feedback;
    DrawInverted(source ? source() : nullptr, brush, figure);
}

const pellora::Brush kHollow{pellora::BrushStyle::Hollow};
const pellora::Brush kSolid{};

// View y grows upwards, so the top of the rectangle is the larger y. A half-size of 3 with the
// margin of 2 gives a square 10 units wide.
void Square(DeviceContext& dc, PagePoint c, int half) {
    const int s = half + kMarkMargin;
    dc.Rectangle(PageRect{c.x - s, c.y + s, c.x + s, c.y - s});
}

// The number must lie between 1 and the table's count; the callers check it. The position is the
// stored one, not a fresh conversion, so it is only as current as the last update of the node
// positions.
PagePoint NodeView(std::int32_t number) {
    const DefineNode& n = Model().nodes[static_cast<std::size_t>(number - 1)];
    return PagePoint{n.pagePosition[0], n.pagePosition[1]};
}

// The element's outline through its corners and the mid-side nodes between them.
std::vector<PagePoint> ElementOutline(const DefineElement& e) {
    std::vector<PagePoint> points;
    const std::size_t count = Model().nodes.Count();
    auto valid = [&](std::int32_t n) { return n > 0 && static_cast<std::size_t>(n) <= count; };
    // The loop ends at the first corner that is unset or out of range, so a triangle gives three
    // corners. With corners 1, 2, 3 and node 5 between the first two, the outline runs 1, 5, 2, 3.
    for (int k = 0; k < 4 && valid(e.nodes[k]); ++k) {
        points.push_back(NodeView(e.nodes[k]));
        if (valid(e.nodes[k + 4])) points.push_back(NodeView(e.nodes[k + 4]));
    }
    return points;
}

// The mark of one object with the context's pen and raster operation; `half` is the marker half-size.
void DrawMark(DeviceContext& dc, K kind, std::size_t i, int half) {
    const DefineModelStore& m = Model();
    const SketchObjects& o = TheSketchObjects();
    // Hollow suits most kinds; the others choose their own brush below. The brush found here goes
    // back at the end, so a case must leave with break and not with return.
    const pellora::Brush before = dc.SelectBrush(kHollow);
    auto square = [&](double x, double y) { Square(dc, ToView(x, y), half); };
    switch (kind) {
        case K::Node:
            dc.SelectBrush(kSolid);
            Square(dc, PagePoint{m.nodes[i].pagePosition[0], m.nodes[i].pagePosition[1]}, half);
            break;
        case K::Element: {
            dc.SelectBrush(
                pellora::Brush{pellora::BrushStyle::Hatched, 0, pellora::HatchStyle::BackwardDiagonal});
            // Without a pen only the hatching is drawn. An edge shared by two selected elements
            // would otherwise be inverted twice and disappear.
            const pellora::Pen pen = dc.SelectPen(pellora::Pen{pellora::PenStyle::Null});
            const std::vector<PagePoint> outline = ElementOutline(m.elements[i]);
            if (outline.size() >= 2) dc.Polygon(outline);
            dc.SelectPen(pen);
            break;
        }
        case K::SketchLine:
            // A line is marked at its middle: from (2, 4) to (6, 10) the square sits at (4, 7).
            square((o.lines[i].x1 + o.lines[i].x2) * 0.5, (o.lines[i].y1 + o.lines[i].y2) * 0.5);
            break;
        case K::SketchText:
            square(o.texts[i].x, o.texts[i].y);
            break;
        case K::SketchCircle:
            square(o.circles[i].px, o.circles[i].py);
            break;
        case K::SketchArc:
            square(o.arcs[i].x1, o.arcs[i].y1);
            break;
        case K::Picture:
            square(o.pictures[i].x1, o.pictures[i].y2);
            break;
        case K::FluxSection:
            ForEachVertex(m.fluxSections[i], square);
            break;
        case K::WaterTableLine:
            ForEachVertex(m.waterTableLines[i], square);
            break;
        // The axes have no marker of their own; their texts are highlighted instead, which needs a
        // context to measure them.
        case K::Axes: {
            std::unique_ptr<DeviceContext> measuring = ViewMeasuringContext();
            if (measuring) DrawSegmentTextHighlight(dc, *measuring, half, half);
            break;
        }
        case K::InfiniteElementPole: {
            PageRect r{};
            // There may be no pole to mark, in which case nothing is drawn.
            if (!GetPoleDeviceRect(r)) break;
            dc.SelectBrush(kSolid);
            dc.Rectangle(PageRect{r.left - kMarkMargin, r.top + kMarkMargin, r.right + kMarkMargin,
                                  r.bottom - kMarkMargin});
            break;
        }
    }
    dc.SelectBrush(before);
}

// Draws from the flags as they are now, so erasing works only before they change.
void DrawMarks(DeviceContext& dc, int half) {
    ForEachSelectedObject([&](K kind, std::size_t i) { DrawMark(dc, kind, i, half); });
}

// Inverts a single mark. This suits an object whose flag has just changed, since the marks of the
// others stay on the view untouched.
void DrawOneMarkNow(K kind, std::size_t i) {
    DrawXor(kHollow, [&](DeviceContext& dc) { DrawMark(dc, kind, i, SelectionMarkerHalfSize(dc)); });
}

// The two corners may come in either order, as each side is compared with both.
void Grow(float b[4], float x0, float y0, float x1, float y1) {
    b[0] = std::min({b[0], x0, x1});
    b[1] = std::min({b[1], y0, y1});
    b[2] = std::max({b[2], x0, x1});
    b[3] = std::max({b[3], y0, y1});
}

// Whether a view point lies in the box, its right and top edges excluded.
bool Inside(const PageRect& r, PagePoint p) {
    return r.left <= p.x && p.x < r.right && r.bottom <= p.y && p.y < r.top;
}

// Two opposite corners are enough for an upright rectangle. One that fills the box exactly is not
// inside, because its top and right edges lie on the excluded ones.
bool RectInside(const PageRect& box, const PageRect& r) {
    return Inside(box, PagePoint{r.left, r.top}) && Inside(box, PagePoint{r.right, r.bottom});
}

PageRect ViewRectOf(const ModelBox& b) {
    const PagePoint low = ToView(b.xMinimum, b.yMinimum), high = ToView(b.xMaximum, b.yMaximum);
    return PageRect{low.x, high.y, high.x, low.y};
}

// The index of the water-table line with a segment whose foot lies within 20 view units of the
// point; the point moves onto the foot. -1 when none.
int FindWaterTableAt(double& x, double& y) {
    const WaterTableLineTable& table = Model().waterTableLines;
    const PagePoint p = ToView(x, y);
    // Starts at the largest value, so the first segment with a foot is accepted whatever its
    // distance.
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    int found = -1;
    PagePoint foot{0, 0};
    for (std::size_t s = 0; s < table.Count(); ++s) {
        const WaterTableLine& line = table[s];
        if (!InUse(line)) continue;
        for (std::int32_t i = 0; i < line.segmentCount; ++i) {
            const WaterTableSegment& g = line.segments[i];
            PagePoint f{0, 0};
            std::int64_t d2 = 0;
            // A segment without a foot for this point is passed over. At equal distance the
            // earlier segment stays, because a later one has to be strictly nearer.
            if (!FootOnSegment(p, ToView(g.x1, g.y1), ToView(g.x2, g.y2), f, d2) || d2 >= best) continue;
            best = d2;
            found = static_cast<int>(s);
            foot = f;
        }
    }
    // Both sides are squared distances: the limit is 400, and a foot exactly 20 units away still
    // counts. On failure x and y keep their values.
    if (found < 0 || best > kWaterTablePickReach * kWaterTablePickReach) return -1;
    PageToWorld(foot.x, foot.y, x, y, 1);
    return found;
}

// The reference point of a grabbed object that lands on the grid during a drag; false for the kinds
// without one.
bool GrabReference(K kind, int i, double cx, double cy, double& rx, double& ry) {
    const SketchObjects& o = TheSketchObjects();
    const auto u = static_cast<std::size_t>(i);
    auto nearer = [&](float x1, float y1, float x2, float y2) {
        // Nearness is the sum of the x and y distances, not the straight line. From (0, 0) the end
        // (5, 1) with 6 beats (3, 4) with 7, although the latter is nearer in a straight line. On
        // a tie the second end is taken.
        const bool first = std::fabs(x1 - cx) + std::fabs(y1 - cy) < std::fabs(x2 - cx) + std::fabs(y2 - cy);
        rx = first ? x1 : x2;
        ry = first ? y1 : y2;
    };
    auto nearestSegmentEnd = [&](const auto& row) {
        double best = std::numeric_limits<double>::max();
        for (std::int32_t k = 0; k < row.segmentCount; ++k) {
            const auto& g = row.segments[k];
            for (auto [x, y] : {std::pair{g.x1, g.y1}, std::pair{g.x2, g.y2}}) {
                const double d = std::fabs(x - cx) + std::fabs(y - cy);
                // Equal distances replace the earlier find, so where several ends tie the last one
                // wins.
                if (d <= best) best = d, rx = x, ry = y;
            }
        }
    };
    switch (kind) {
        case K::SketchLine:
            nearer(o.lines[u].x1, o.lines[u].y1, o.lines[u].x2, o.lines[u].y2);
            return true;
        case K::SketchText:
            rx = o.texts[u].x, ry = o.texts[u].y;
            return true;
        case K::SketchCircle:
            rx = o.circles[u].cx, ry = o.circles[u].cy;
            return true;
        case K::SketchArc:
            rx = o.arcs[u].cx, ry = o.arcs[u].cy;
            return true;
        case K::FluxSection:
            nearestSegmentEnd(Model().fluxSections[u]);
            return true;
        case K::WaterTableLine:
            nearestSegmentEnd(Model().waterTableLines[u]);
            return true;
        case K::Element: {
            const DefineElement& e = Model().elements[u];
            double best = std::numeric_limits<double>::max();
            // Looks at the corners up to the first unset one. A number without an existing node is
            // passed over, and an element with no corner left reports that it has no reference
            // point.
            for (int k = 0; k < 4 && e.nodes[k] > 0; ++k) {
                const DefineNode* corner = ExistingNode(Model().nodes, e.nodes[k]);
                if (corner == nullptr) continue;
                const DefineNode& n = *corner;
                const double d = std::fabs(n.x - cx) + std::fabs(n.y - cy);
                if (d < best) best = d, rx = n.x, ry = n.y;
            }
            return best < std::numeric_limits<double>::max();
        }
        // Nodes, axes and the pole end here and get no correction. Pictures do too, but
        // HitTestSelectable handles them before it asks.
        default:
            return false;
    }
}

void Snap(double x, double y, double& sx, double& sy) {
    SnapPointToGrid(ThePageSettings().grid, x, y, sx, sy);
}

}  // namespace

// The one state that the whole program shares, created at the first call.
SelectionState& TheSelection() {
    static SelectionState state;
    return state;
}

DefineSelectionHooks& TheDefineSelectionHooks() {
    static DefineSelectionHooks hooks;
    return hooks;
}

int SetSelection(int categories, int select, int redraw) {
    // Erases the present marks. This has to come before any flag changes, because the marks are
    // drawn from the flags and the old set could not be repeated afterwards.
    if (redraw) DrawSelectionHighlight();
    DefineModelStore& m = Model();
    SketchObjects& o = TheSketchObjects();
    bool changed = false;
    // Selecting needs the category to be shown, while deselecting works on hidden objects too, so
    // that nothing stays selected out of sight. A select value other than 0 or 1 changes nothing.
    auto apply = [&](auto& byte, bool shown) {
        if (select == 1 && shown && !byte) {
            byte = 1;
            changed = true;
        } else if (select == 0 && byte) {
            byte = 0;
            changed = true;
        }
    };
    if (Has(categories, K::Node))
        for (DefineNode& n : m.nodes)
            if (n.number > 0) apply(n.selected, Shown(ViewOption::Nodes));
    if (Has(categories, K::Element))
        for (DefineElement& e : m.elements)
            if (e.number > 0) apply(e.selected, ElementsShown());
    // Any one of the sketch bits acts on all four sketch kinds.
    if ((categories & kSketchSelectionCategories) != 0) {
        const bool shown = Shown(ViewOption::SketchObjects);
        for (SketchLine& r : o.lines)
            if (OwnInUse(r)) apply(r.selected, shown);
        for (SketchText& r : o.texts)
            if (OwnInUse(r)) apply(r.selected, shown);
        for (SketchCircle& r : o.circles)
            if (OwnInUse(r)) apply(r.selected, shown);
        for (SketchArc& r : o.arcs)
            if (OwnInUse(r)) apply(r.selected, shown);
    }
    // Flux sections and water-table lines keep their selected flag in the field named spare.
    if (Has(categories, K::FluxSection))
        for (FluxSection& f : m.fluxSections)
            if (InUse(f)) apply(f.spare, Shown(ViewOption::FluxSections));
    if (Has(categories, K::WaterTableLine))
        for (WaterTableLine& w : m.waterTableLines)
            if (InUse(w)) apply(w.spare, Shown(ViewOption::InitialWaterTable));
    if (Has(categories, K::Picture))
        for (PictureNode& p : o.pictures)
            if (PictureTakesPart(p)) apply(p.selected, Shown(ViewOption::Pictures));
    // One flag stands for the axes as a whole, and it is touched only when they are the program's
    // own.
    if (Has(categories, K::Axes) && AxesAreOwn())
        apply(ThePageSettings().axes.selected, Shown(ViewOption::Axes) && AnyAxisSide());
    if (Has(categories, K::InfiniteElementPole)) {
        // A flag left over from a pole that has gone would select the next pole placed.
        if (!PoleExists())
            PoleSelectedFlag() = 0;
        else
            apply(PoleSelectedFlag(), Shown(ViewOption::InfiniteSymbols));
    }
    // The frame is worked out again only after a real change.
    if (changed) ComputeSelectionExtents(redraw);
    if (redraw && select == 1) DrawSelectionHighlight();
    // Gives back the redraw argument, which says nothing about whether a flag changed.
    return redraw;
}

int ClearSelection(int redraw) {
    return SetSelection(kAllSelectionCategories, 0, redraw);
}

int SelectAll(int redraw) {
    return SetSelection(kAllSelectionCategories, 1, redraw);
}

int SelectSingleObject(SelectionCategory kind, int index, int exclusive) {
    if (index < 0 || !IsSelectable(kind, static_cast<std::size_t>(index))) return 0;
    // An object already selected ends the call before anything is cleared, even with exclusive
    // set, so pressing on one of several selected objects keeps them all.
    if (IsSelected(kind, static_cast<std::size_t>(index))) return 0;
    // Must come before the flag is set, or the new object would be cleared along with the rest.
    if (exclusive) ClearSelection(1);
    SetSelected(kind, static_cast<std::size_t>(index), 1);
    // The clearing has already erased the old marks, so one new mark completes the picture.
    DrawOneMarkNow(kind, static_cast<std::size_t>(index));
    ComputeSelectionExtents(1);
    return 1;
}

int ComputeSelectionExtents(int redraw) {
    SelectionState& s = TheSelection();
    // Erases the old handles while the state still holds the corners they were drawn with.
    if (redraw && s.frameShown) DrawSelectionFrameNow();
    float b[4] = {kLargestFloat, kLargestFloat, -kLargestFloat, -kLargestFloat};
    std::unique_ptr<DeviceContext> measuring;
    ForEachSelectedObject([&](K kind, std::size_t i) {
        ModelBox r;
        if (kind == K::SketchText) {
            // The context is made when the first selected text turns up and is then shared, since
            // the extent of a text depends on its font.
            if (!measuring) measuring = ViewMeasuringContext();
            // Leaves only this object's turn: a text that cannot be measured adds nothing to the
            // frame, and the others still count.
            if (!measuring || !TextAnnotationWorldRect(i, *measuring, r)) return;
        } else if (kind == K::Axes) {
            // The box handed over is widened in place, so it starts inside out.
            float a[4] = {kSegmentsStart, kSegmentsStart, -kSegmentsStart, -kSegmentsStart};
            if (!GetSegmentsExtents(kPageAxesOwnerKey, a)) return;
            r = ModelBox{a[0], a[1], a[2], a[3]};
        } else {
            r = SelectedObjectBox(kind, i);
        }
        // A box whose minimum lies above its maximum is empty and is left out.
        if (r.xMinimum <= r.xMaximum) Grow(b, r.xMinimum, r.yMinimum, r.xMaximum, r.yMaximum);
    });
    // Nothing selected gave a box. Only the frame's flag is cleared; the old corners stay behind
    // and have no meaning while it is 0.
    if (b[0] == kLargestFloat) {
        s.frameShown = 0;
        return 1;
    }
    s.x1 = b[0], s.y1 = b[1], s.x2 = b[2], s.y2 = b[3];
    s.frameShown = 1;
    // The handles may have moved, so one grabbed earlier no longer counts.
    s.grabbedHandle = -1;
    const PagePoint low = ToView(s.x1, s.y1), high = ToView(s.x2, s.y2);
    s.frame = SelectionFrameRect{low.x, low.y, high.x, high.y};
    if (redraw) DrawSelectionFrameNow();
    return 1;
}

// Adds the objects that lie wholly inside the dragged box. Objects selected before stay selected,
// and a hidden category takes no part unless a node category filter brings the nodes in.
int SelectInBox(double x, double y, int redraw) {
    SelectionState& s = TheSelection();
    if (redraw) DrawSelectionHighlight();
    // A release on the view point of the press is a click, not a box. The second drawing puts back
    // the marks just erased.
    if (ToView(x, y) == s.click) {
        if (redraw) DrawSelectionHighlight();
        return 1;
    }
    s.boxEndX = x;
    s.boxEndY = y;
    // Sorting the corners lets the user drag in any direction: from x 8 to x 2 the range is 2 to
    // 8.
    const float x0 = static_cast<float>(std::min(s.dragStartX, x)),
                x1 = static_cast<float>(std::max(s.dragStartX, x));
    const float y0 = static_cast<float>(std::min(s.dragStartY, y)),
                y1 = static_cast<float>(std::max(s.dragStartY, y));
    const PagePoint low = ToView(x0, y0), high = ToView(x1, y1);
    // The same box in view units, for objects compared by their view position. Those tests leave
    // out the top and right edges, while the tests in model units include all four.
    const PageRect box{low.x, high.y, high.x, low.y};
    DefineModelStore& m = Model();
    SketchObjects& o = TheSketchObjects();
    bool any = false;
    auto take = [&](auto& byte, bool inside) {
        if (inside && !byte) {
            byte = 1;
            any = true;
        }
    };
    if (Shown(ViewOption::Pictures))
        for (PictureNode& p : o.pictures)
            if (PictureTakesPart(p))
                take(p.selected, std::min(p.x1, p.x2) >= x0 && std::max(p.x1, p.x2) <= x1 &&
                                     std::min(p.y1, p.y2) >= y0 && std::max(p.y1, p.y2) <= y1);
    // An active category filter makes nodes selectable even when they are not shown.
    if (Shown(ViewOption::Nodes) || NodeCategoryFilter() != 0)
        for (DefineNode& n : m.nodes)
            if (n.number > 0 && NodePassesCategoryFilter(n.coverLayer))
                take(n.selected, n.x >= x0 && n.x <= x1 && n.y >= y0 && n.y <= y1);
    if (Shown(ViewOption::Elements)) {
        const std::size_t count = m.nodes.Count();
        for (DefineElement& e : m.elements) {
            // Elements with a value in reserved take part only while the cover detail is shown.
            if (e.number <= 0 || (e.reserved != 0 && !Shown(ViewOption::CoverDetail))) continue;
            // Starts false when the first corner is unset, so an element without nodes is not
            // taken. The corners decide; mid-side nodes are not looked at.
            bool inside = e.nodes[0] > 0;
            for (int k = 0; k < 4 && e.nodes[k] > 0 && inside; ++k)
                inside = static_cast<std::size_t>(e.nodes[k]) <= count && Inside(box, NodeView(e.nodes[k]));
            take(e.selected, inside);
        }
    }
    if (Shown(ViewOption::SketchObjects)) {
        for (SketchLine& l : o.lines)
            if (OwnInUse(l))
                take(l.selected, Inside(box, ToView(l.x1, l.y1)) && Inside(box, ToView(l.x2, l.y2)));
        // Without a context the texts are left out, while the other sketch objects are still
        // tested.
        std::unique_ptr<DeviceContext> measuring = ViewMeasuringContext();
        for (std::size_t i = 0; i < o.texts.size(); ++i)
            if (OwnInUse(o.texts[i]) && measuring)
                take(o.texts[i].selected, RectInside(box, TextAnnotationPageRect(i, *measuring)));
        for (std::size_t i = 0; i < o.circles.size(); ++i)
            if (OwnInUse(o.circles[i])) take(o.circles[i].selected, RectInside(box, SketchCirclePageRect(i)));
        for (std::size_t i = 0; i < o.arcs.size(); ++i)
            if (OwnInUse(o.arcs[i])) take(o.arcs[i].selected, RectInside(box, SketchArcPageRect(i)));
    }
    if (Shown(ViewOption::FluxSections))
        for (std::size_t i = 0; i < m.fluxSections.Count(); ++i)
            if (InUse(m.fluxSections[i]))
                take(m.fluxSections[i].spare, RectInside(box, FluxSectionPageRect(i + 1)));
    if (Shown(ViewOption::InitialWaterTable))
        for (std::size_t i = 0; i < m.waterTableLines.Count(); ++i)
            if (InUse(m.waterTableLines[i]))
                take(m.waterTableLines[i].spare,
                     RectInside(box, ViewRectOf(SelectedObjectBox(K::WaterTableLine, i))));
    if (Shown(ViewOption::Axes) && AnyAxisSide() && AxesAreOwn()) {
        // The axes are taken as a whole, so all of their segments have to fit in the box.
        float a[4] = {kSegmentsStart, kSegmentsStart, -kSegmentsStart, -kSegmentsStart};
        if (GetSegmentsExtents(kPageAxesOwnerKey, a))
            take(ThePageSettings().axes.selected, a[0] >= x0 && a[1] >= y0 && a[2] <= x1 && a[3] <= y1);
    }
    if (Shown(ViewOption::InfiniteSymbols)) {
        PageRect pole{};
        if (GetPoleDeviceRect(pole)) take(PoleSelectedFlag(), RectInside(box, pole));
    }
    if (any) ComputeSelectionExtents(redraw);
    // Second half of the pair begun at the top: the marks appear again, now with the new objects
    // among them.
    if (redraw) DrawSelectionHighlight();
    return 1;
}

// Finds the object under a point and moves x and y to what the pick functions return. dx and dy
// are the extra shift that brings a grabbed object onto the grid; they stay 0 when snapping is off
// or the kind has no reference point.
int HitTestSelectable(double& x, double& y, double& dx, double& dy, SelectionCategory& kind) {
    // Kept because the searches below may move x and y, and the grid correction needs the place
    // actually pressed.
    const double cx = x, cy = y;
    dx = dy = 0.0;
    int found = -1;
    auto hit = [&](K k, int index) {
        kind = k;
        found = index;
        return true;
    };
    // The order of the tests is the priority. Nodes come first and elements last, since an element
    // covers an area and would otherwise hide whatever lies on it. The function is called on the
    // spot so that the first hit can leave the whole chain.
    [&] {
        if (Shown(ViewOption::Nodes) || NodeCategoryFilter() != 0) {
            const int node = FindNearestNode(x, y);
            if (node >= 0) {
                const DefineNode& n = Model().nodes[static_cast<std::size_t>(node)];
                x = n.x, y = n.y;
                return hit(K::Node, node);
            }
        }
        if (Shown(ViewOption::SketchObjects)) {
            // This search counts lines from 1 and its result is reduced by one; the searches after
            // it count from 0 and use a negative value for no hit.
            if (const int line = FindSketchLineAt(x, y); line > 0) return hit(K::SketchLine, line - 1);
            std::unique_ptr<DeviceContext> measuring = ViewMeasuringContext();
            if (measuring)
                if (const int text = FindSketchTextAt(x, y, *measuring); text >= 0)
                    return hit(K::SketchText, text);
            if (const int circle = FindSketchCircleAt(x, y); circle >= 0) return hit(K::SketchCircle, circle);
            if (const int arc = FindSketchArcAt(x, y); arc >= 0) return hit(K::SketchArc, arc);
        }
        if (Shown(ViewOption::FluxSections)) {
            int section = -1, segment = -1;
            if (FindFluxSectionAt(x, y, section, segment) == 1) return hit(K::FluxSection, section);
        }
        if (Shown(ViewOption::InitialWaterTable))
            if (const int line = FindWaterTableAt(x, y); line >= 0) return hit(K::WaterTableLine, line);
        if (Shown(ViewOption::Axes) && AxesAreOwn()) {
            std::unique_ptr<DeviceContext> measuring = ViewMeasuringContext();
            if (measuring && FindSegmentTextAt(x, y, *measuring) >= 0) return hit(K::Axes, 0);
        }
        if (Shown(ViewOption::Pictures))
            if (const int picture = FindPictureAt(TheSketchObjects(), x, y); picture >= 0)
                return hit(K::Picture, picture);
        if (Shown(ViewOption::InfiniteSymbols) && SnapCursorToPole(x, y))
            return hit(K::InfiniteElementPole, 0);
        if (ElementsShown())
            if (const int element = FindElementAt(x, y); element >= 0) return hit(K::Element, element);
        return false;
    }();
    if (found < 0 || !ThePageSettings().grid.snap) return found;
    double sx = 0.0, sy = 0.0;
    Snap(cx, cy, sx, sy);
    double rx = 0.0, ry = 0.0;
    if (kind == K::Picture) {
        // A picture is corrected by the distance from the cursor to its grid point: with a grid of
        // 1 and the cursor at 2.3, dx is 0.3.
        dx = cx - sx;
        dy = cy - sy;
    } else if (GrabReference(kind, found, cx, cy, rx, ry)) {
        // First moves the reference point as the snapped cursor would, then measures what it still
        // lacks to a grid point. With a grid of 1, the cursor at 2.3 and the reference at 5.4, the
        // move of -0.3 gives 5.1, the nearest grid point is 5 and dx is -0.1.
        const double ex = rx + (sx - cx), ey = ry + (sy - cy);
        double gx = 0.0, gy = 0.0;
        Snap(ex, ey, gx, gy);
        dx = gx - ex;
        dy = gy - ey;
    }
    return found;
}

int HitSelectionHandleAt(double x, double y) {
    const SelectionState& s = TheSelection();
    if (!s.frameShown) return -1;
    // Converted from the model corners at each call, so the test follows the present zoom and not
    // the stored view frame.
    const PagePoint low = ToView(s.x1, s.y1), high = ToView(s.x2, s.y2);
    return HitSelectionHandle(SelectionFrameRect{low.x, low.y, high.x, high.y}, ToView(x, y));
}

// The first press starts a chain at its node; each later one selects the nodes along the line from
// the previous node to this one. The node is a table index from 0 and must be valid, as it is used
// unchecked.
void ExtendNodeChain(int node, double, double, int keys) {
    SelectionState& s = TheSelection();
    DefineNode& n = Model().nodes[static_cast<std::size_t>(node)];
    const PagePoint at{n.pagePosition[0], n.pagePosition[1]};
    if (s.chainActive) {
        s.buttonDown = 0;
        // The same node again changes nothing, the selection included.
        if (at == s.anchor) return;
    }
    // Without Ctrl the earlier selection goes at each press, in the middle of a chain too. With
    // Ctrl the stretches add up.
    if (!(keys & kControlKeyFlag)) ClearSelection(1);
    if (!s.chainActive) {
        s.anchor = s.previous = s.current = s.click = at;
        s.chainActive = 1;
        s.dragStartX = n.x;
        s.dragStartY = n.y;
        // Not exclusive, because the Ctrl key has already decided above whether the rest is
        // cleared.
        SelectSingleObject(K::Node, node, 0);
        return;
    }
    s.boxEndX = n.x;
    s.boxEndY = n.y;
    const NodePickFilter filter{NodeCategoryFilter(), Shown(ViewOption::Nodes),
                                Shown(ViewOption::CoverDetail)};
    // The nodes found come back marked in workMark, which the loop below turns into selected
    // flags.
    SelectNodesAlongLine(static_cast<float>(s.dragStartX), static_cast<float>(s.dragStartY), n.x, n.y,
                         filter);
    // Erases the marks before the flags change; the matching call after the loop draws the
    // enlarged set.
    DrawSelectionHighlight();
    bool any = false;
    for (DefineNode& r : Model().nodes) {
        if (r.number <= 0 || !r.workMark) continue;
        r.selected = 1;
        r.workMark = 0;  // the pick byte is only borrowed
        any = true;
    }
    DrawSelectionHighlight();
    if (any) ComputeSelectionExtents(1);
    // The next stretch begins where this one ended: pressing A, B and C selects along A to B and
    // then along B to C.
    s.dragStartX = n.x;
    s.dragStartY = n.y;
    s.anchor = s.previous = s.current = s.click = at;
}

// Puts the marks on a view that is being painted anew, where no earlier marks have to be erased.
// The context's raster operation, pen and brush are given back at the end, since the rest of the
// painting goes on with them.
void DrawSelectionOverlay(DeviceContext& dc, int markerHalfSize) {
    const SelectionState& s = TheSelection();
    if (!s.frameShown) return;
    const pellora::RasterOp op = dc.SetRasterOp(pellora::RasterOp::Invert);
    const pellora::Pen pen = dc.SelectPen(pellora::Pen{});
    const pellora::Brush brush = dc.SelectBrush(kHollow);
    DrawMarks(dc, markerHalfSize);
    // Handles are for moving and sizing, so other modes show the marks without them.
    if (CurrentInteractionMode() == InteractionMode::ModifyObjects) {
        dc.SelectBrush(kSolid);
        const PagePoint low = ToView(s.x1, s.y1), high = ToView(s.x2, s.y2);
        DrawSelectionHandles(dc, SelectionFrameRect{low.x, low.y, high.x, high.y});
    }
    dc.SelectBrush(brush);
    dc.SelectPen(pen);
    dc.SetRasterOp(op);
}

// Switches the marks on or off and keeps no record of which. Calls have to come in pairs around a
// change, with the same flags and zoom for drawing and erasing.
void DrawSelectionHighlight() {
    DrawXor(kHollow, [](DeviceContext& dc) { DrawMarks(dc, SelectionMarkerHalfSize(dc)); });
}

// Switches the handles in the same way. Corners changed between drawing and erasing would leave
// the old handles on the view, so ComputeSelectionExtents calls this before it stores new ones.
void DrawSelectionFrameNow() {
    const SelectionState& s = TheSelection();
    if (!s.frameShown) return;
    DrawXor(kSolid, [&](DeviceContext& dc) {
        const PagePoint low = ToView(s.x1, s.y1), high = ToView(s.x2, s.y2);
        DrawSelectionHandles(dc, SelectionFrameRect{low.x, low.y, high.x, high.y});
    });
}
