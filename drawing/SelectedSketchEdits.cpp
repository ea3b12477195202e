/*
 * Moves, resizes and deletes the selected sketch objects, pictures and axes in the shared sketch
 * tables and page settings. For a resize, SelectionScaleOf first turns the frames before and after
 * the drag into one map in model units, and ScaleSelectedSketchObjects then applies it to each
 * kind of object in its own way. Objects of another owner and free slots are passed over. Axes
 * need a copy of their state from before the change, since AdjustAxesRanges compares old and new
 * bounds.
 */
#include "drawing/SelectedSketchEdits.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "drawing/Axes.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"

namespace {

constexpr ObjectOwner kOwn = ObjectOwner::Define;

// A record numbered 0 is a free slot that still sits in its table, so each loop over a table has
// to ask this before it looks at `selected`.
template <class Record>
bool Used(const Record& r) {
    return r.number > 0 && r.owner == kOwn;
}

bool PictureTakesPart(const PictureNode& p) {
    return p.kind != PictureKind::ObjectsLayer && p.owner == kOwn && p.placed;
}

// The model length of a view distance along x (y).
double ModelLengthX(int d) {
    // Two points are mapped and subtracted, so the page's offset drops out. The sign is kept: a
    // negative distance gives a negative length.
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    PageToWorld(0, 0, x0, y0, 1);
    PageToWorld(d, 0, x1, y1, 1);
    return x1 - x0;
}
double ModelLengthY(int d) {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    PageToWorld(0, 0, x0, y0, 1);
    PageToWorld(0, d, x1, y1, 1);
    return y1 - y0;
}

// One direction of a resize: factor, shift, the fixed view coordinate, which side stayed and how far
// the other moved, from the frame's sides (low, high) before and after.
struct AxisMap {
    double factor = 1.0;
    double shift = 0.0;
    int fixed = 0;
    bool lowStayed = true;
    int moved = 0;
};
AxisMap MapAxis(int low, int high, int frameLow, int frameHigh, double (*modelLength)(int)) {
    AxisMap a;
    // Comparing the low sides finds the side that stayed; if neither moved, the low one counts as
    // fixed, with factor 1 and nothing moved.
    a.lowStayed = low == frameLow;
    a.fixed = a.lowStayed ? low : high;
    a.moved = a.lowStayed ? frameHigh - high : frameLow - low;
    // A frame without extent has no ratio, and dividing would be by zero, so the dragged distance
    // becomes a shift. Otherwise 100 to 300 dragged to 100 to 400 gives factor 1.5 and moved 100;
    // dragging the high side to 50 gives -0.25.
    if (high == low)
        a.shift = modelLength(a.moved);
    else
        a.factor = static_cast<double>(frameHigh - frameLow) / (high - low);
    return a;
}

// The axes' factor along one direction: they follow the dragged frame side by its view distance, about
// their own bound on the side that stayed.
double AxesFactor(int p, int q, bool lowStayed, int frameMove, double frameFactor) {
    // Axes whose bounds fall on one view unit would divide by zero, so they take the frame's
    // factor.
    if (p == q) return frameFactor;
    // With bounds at 120 and 280, moving the high side by 40 gives 200 / 160 = 1.25. Moving the
    // low side by -40 gives -200 / -160, again 1.25.
    return lowStayed ? (q - p + frameMove) / static_cast<double>(q - p)
                     : (p - q + frameMove) / static_cast<double>(p - q);
}

// Free slots between used records stay, so the records behind them keep their index.
template <class Record>
void CutTrailingFreeSlots(std::vector<Record>& table) {
    while (!table.empty() && table.back().number == 0) table.pop_back();
}

}  // namespace

SelectionScale SelectionScaleOf(const SelectionFrameRect& before, const SelectionFrameRect& after) {
    const AxisMap ax = MapAxis(before.left, before.right, after.left, after.right, ModelLengthX);
    const AxisMap ay = MapAxis(before.bottom, before.top, after.bottom, after.top, ModelLengthY);
    SelectionScale s;
    s.sx = ax.factor;
    s.sy = ay.factor;
    s.tx = ax.shift;
    s.ty = ay.shift;
    // The fixed point is turned into model units here, because the map works on model coordinates
    // while MapAxis compares view coordinates.
    PageToWorld(ax.fixed, ay.fixed, s.fx, s.fy, 1);
    s.leftStayed = ax.lowStayed;
    s.bottomStayed = ay.lowStayed;
    s.movedX = ax.moved;
    s.movedY = ay.moved;
    return s;
}

void MoveSelectedSketchObjects(double dx, double dy) {
    // Sketch records hold floats and the axes take the distance as it came, in double.
    const auto fx = static_cast<float>(dx), fy = static_cast<float>(dy);
    SketchObjects& o = TheSketchObjects();
    for (SketchLine& l : o.lines) {
        if (!Used(l) || !l.selected) continue;
        l.x1 += fx, l.y1 += fy, l.x2 += fx, l.y2 += fy;
    }
    for (SketchText& t : o.texts) {
        if (!Used(t) || !t.selected) continue;
        t.x += fx, t.y += fy;
    }
    for (SketchCircle& c : o.circles) {
        if (!Used(c) || !c.selected) continue;
        // The point on the circle moves with the centre, which keeps the radius.
        c.cx += fx, c.cy += fy, c.px += fx, c.py += fy;
    }
    for (SketchArc& a : o.arcs) {
        if (!Used(a) || !a.selected) continue;
        a.cx += fx, a.cy += fy, a.x1 += fx, a.y1 += fy, a.x2 += fx, a.y2 += fy;
    }
    for (PictureNode& p : o.pictures) {
        if (!PictureTakesPart(p) || !p.selected) continue;
        p.x1 += fx, p.y1 += fy, p.x2 += fx, p.y2 += fy;
    }
    AxesDisplay& axes = ThePageSettings().axes;
    if (axes.selected && axes.owner == kOwn) {
        // The old bounds must be copied before they are changed, as AdjustAxesRanges takes both.
        const AxesDisplay before = axes;
        axes.xMinimum += dx;
        axes.xMaximum += dx;
        axes.yMinimum += dy;
        axes.yMaximum += dy;
        AdjustAxesRanges(axes, before, 1);
    }
}

void ScaleSelectedSketchObjects(const SelectionScale& s) {
    auto mapX = [&](double x) { return static_cast<float>(s.MapX(x)); };
    auto mapY = [&](double y) { return static_cast<float>(s.MapY(y)); };
    // Circles and arcs keep their shape: their radius takes the smaller factor.
    const double k = std::min(s.sx, s.sy);
    // The first point gives the radius, and all points keep their direction from the centre. With
    // factors 2 and 1.5 a radius of 4 becomes 6. A negative smaller factor carries the points
    // through to the other side of the centre.
    auto mapRound = [&](float& cx, float& cy, std::initializer_list<std::pair<float*, float*>> points) {
        // The old centre is saved because cx and cy are overwritten before the points, which are
        // measured from it, are mapped.
        const float ox = cx, oy = cy;
        cx = mapX(ox);
        cy = mapY(oy);
        const double r = std::hypot(*points.begin()->first - ox, *points.begin()->second - oy);
        // With a radius of 0 the points only follow the centre.
        const double scale = r > 0.0 ? k : 1.0;
        for (auto [px, py] : points) {
            *px = static_cast<float>(cx + scale * (*px - ox));
            *py = static_cast<float>(cy + scale * (*py - oy));
        }
    };
    SketchObjects& o = TheSketchObjects();
    for (SketchLine& l : o.lines) {
        if (!Used(l) || !l.selected) continue;
        l.x1 = mapX(l.x1), l.y1 = mapY(l.y1), l.x2 = mapX(l.x2), l.y2 = mapY(l.y2);
    }
    for (SketchText& x : o.texts) {
        if (!Used(x) || !x.selected) continue;
        x.x = mapX(x.x), x.y = mapY(x.y);
        // A mirrored text keeps its kind of size (negative: character height).
        x.size = static_cast<float>(x.size * std::fabs(s.sy));
    }
    for (SketchCircle& c : o.circles)
        if (Used(c) && c.selected) mapRound(c.cx, c.cy, {{&c.px, &c.py}});
    for (SketchArc& a : o.arcs)
        if (Used(a) && a.selected) mapRound(a.cx, a.cy, {{&a.x1, &a.y1}, {&a.x2, &a.y2}});
    for (PictureNode& p : o.pictures) {
        if (!PictureTakesPart(p) || !p.selected) continue;
        p.x1 = mapX(p.x1), p.y1 = mapY(p.y1), p.x2 = mapX(p.x2), p.y2 = mapY(p.y2);
    }
    AxesDisplay& axes = ThePageSettings().axes;
    if (axes.selected && axes.owner == kOwn) {
        const AxesDisplay before = axes;
        // The factors come from where the axes stand in the view now, so this has to happen before
        // the bounds change.
        const PagePoint low =
            WorldToPage(static_cast<float>(axes.xMinimum), static_cast<float>(axes.yMinimum), 1);
        const PagePoint high =
            WorldToPage(static_cast<float>(axes.xMaximum), static_cast<float>(axes.yMaximum), 1);
        const double ex = AxesFactor(low.x, high.x, s.leftStayed, s.movedX, s.sx);
        const double ey = AxesFactor(low.y, high.y, s.bottomStayed, s.movedY, s.sy);
        // The axes scale about their own bound, not the frame's fixed point. Bounds 0 and 10 with
        // the left side fixed and a factor of 1.25 become 0 and 12.5.
        const double fixedX = s.leftStayed ? axes.xMinimum : axes.xMaximum;
        const double fixedY = s.bottomStayed ? axes.yMinimum : axes.yMaximum;
        auto axisX = [&](double x) { return s.tx + ex * x + (1.0 - ex) * fixedX; };
        auto axisY = [&](double y) { return s.ty + ey * y + (1.0 - ey) * fixedY; };
        axes.xMinimum = axisX(before.xMinimum);
        axes.xMaximum = axisX(before.xMaximum);
        axes.yMinimum = axisY(before.yMinimum);
        axes.yMaximum = axisY(before.yMaximum);
        AdjustAxesRanges(axes, before, 2);
    }
}

void DeleteSelectedSketchObjects() {
    SketchObjects& o = TheSketchObjects();
    std::erase_if(o.pictures, [](const PictureNode& p) { return PictureTakesPart(p) && p.selected; });
    // Overwriting a record with a default one frees its slot in place; only then can the free
    // slots at the end be cut.
    auto clear = [](auto& table) {
        for (auto& r : table)
            if (Used(r) && r.selected) r = std::remove_reference_t<decltype(r)>{};
        CutTrailingFreeSlots(table);
    };
    clear(o.lines);
    clear(o.texts);
    clear(o.circles);
    clear(o.arcs);
    AxesDisplay& axes = ThePageSettings().axes;
    if (axes.selected && axes.owner == kOwn) ResetAxes(axes);
}
