/*
 * Finds the sketch object under a model point and gives boxes around circles and arcs. The pickers
 * turn stored model coordinates into whole page units, compare there so that the tolerance stays
 * the same on screen at any zoom, and turn the chosen page point back into model units. Circles
 * and arcs share one two-phase search, and arcs add a test of the sweep. Text picking converts
 * with scroll flag 0, the rest with 1; both directions of a conversion must use the same flag.
 */
#include "drawing/SketchPicking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SegmentFoot.h"
#include "drawing/SketchObjects.h"
#include "drawing/TextMeasure.h"

namespace {

using pellora::PageRect;

constexpr double kDegreesPerRadian = 57.29577951308232;

// Number 0 marks a free slot whose old coordinates may remain, so it must be skipped before any
// geometry is looked at.
bool Picks(ObjectOwner owner, int number, ObjectOwner own) {
    return number > 0 && owner == own;
}

// The view point as a model point.
void ViewToWorld(PagePoint p, double& x, double& y) {
    PageToWorld(p.x, p.y, x, y, 1);
}

// The picked outline point of a circle through `e` around `c` nearest to `p`, and how far `p` lies off
// the outline (page units); false when the circle has no radius on the page.
struct OutlinePick {
    int off = 0;
    PagePoint at{0, 0};
};
// Scales the vector from the centre to the click to the radius. With c (0, 0), e (100, 0) and p
// (30, 40), r is 100 and d is 50, so off is 50 and the point is (60, 80).
OutlinePick PickOutline(PagePoint c, PagePoint e, PagePoint p) {
    const int r =
        static_cast<int>(std::hypot(static_cast<double>(e.x - c.x), static_cast<double>(e.y - c.y)));
    const int d =
        static_cast<int>(std::hypot(static_cast<double>(p.x - c.x), static_cast<double>(p.y - c.y)));
    OutlinePick pick;
    pick.off = std::abs(d - r);
    // A click on the centre has no direction and would divide by zero, so the centre itself is
    // given. The product is taken in 64 bits because an offset times a radius can exceed an int.
    pick.at = d == 0 ? c
                     : PagePoint{c.x + static_cast<int>(static_cast<long long>(p.x - c.x) * r / d),
                                 c.y + static_cast<int>(static_cast<long long>(p.y - c.y) * r / d)};
    return pick;
}

// Whether the direction of `p` from `c` lies on the counter-clockwise sweep from `a` to `b`.
bool OnSweep(PagePoint c, PagePoint a, PagePoint b, PagePoint p) {
    if (a == b) return true;
    const double a1 = LineAngle(c.x, c.y, a.x, a.y);
    double a2 = LineAngle(c.x, c.y, b.x, b.y);
    double angle = LineAngle(c.x, c.y, p.x, p.y);
    // Angles below the start are lifted a full turn so that a sweep across 0 degrees stays one
    // interval. From 300 to 60 degrees the end becomes 420; a click at 10 becomes 370 and lies
    // inside, one at 200 becomes 560 and lies outside.
    if (a2 < a1) a2 += 360.0;
    if (angle < a1) angle += 360.0;
    return a1 <= angle && angle <= a2;
}

// The two phases shared by circles and arcs, whose records hold the centre (cx, cy) and, as the
// members `ex`, `ey`, a point of the outline (model units); `eligible(record, c, p)` tells whether
// the click `p` may pick it by its outline. The index picked, -1 for none.
template <class Record, class OnOutline>
int PickRound(const std::vector<Record>& objects, ObjectOwner own, double& x, double& y, float Record::*ex,
              float Record::*ey, OnOutline eligible) {
    const PageMapping& m = ThePageSettings().mapping;
    const int radius = m.pickRadius;
    int found = -1;
    PagePoint at{0, 0};
    const double h = m.horizontalScale, v = m.verticalScale;
    // Both scales are divisors below; when either is not positive the centre phase is skipped and
    // only outlines are tried.
    if (h > 0.0 && v > 0.0) {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        ViewToWorld(PagePoint{0, 0}, x0, y0);
        ViewToWorld(PagePoint{radius, 0}, x1, y1);
        // Subtracting two converted points cancels the page origin and scroll offset, leaving just
        // the length of the pick radius.
        const double reach = (x1 - x0) / h;
        double best = reach;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (!Picks(objects[i].owner, objects[i].number, own)) continue;
            const double cx = objects[i].cx, cy = objects[i].cy;
            const double d = std::hypot((x - cx) / h, (y - cy) / v);
            if (d < best) {
                best = d;
                found = static_cast<int>(i);
                at = WorldToPage(static_cast<float>(cx), static_cast<float>(cy), 1);
            }
        }
    }
    // Outlines are tried only when no centre was hit, so a centre within reach wins even over an
    // outline that passes closer to the click.
    if (found < 0) {
        const PagePoint p = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
        int best = radius;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (!Picks(objects[i].owner, objects[i].number, own)) continue;
            const PagePoint c = WorldToPage(objects[i].cx, objects[i].cy, 1);
            const OutlinePick pick = PickOutline(c, WorldToPage(objects[i].*ex, objects[i].*ey, 1), p);
            // Eligibility is tested before best is lowered, so an arc whose missing part passes
            // near the click cannot shut out a farther object that is really there. At equal
            // distance the earlier record stays.
            if (pick.off < best && eligible(objects[i], c, p)) {
                best = pick.off;
                found = static_cast<int>(i);
                at = pick.at;
            }
        }
    }
    // The point moves only on a hit, and it comes back from whole page units, so it can differ
    // slightly from the stored centre.
    if (found >= 0) ViewToWorld(at, x, y);
    return found;
}

PageRect SquareAround(float cx, float cy, float ex, float ey) {
    const PagePoint c = WorldToPage(cx, cy, 1), e = WorldToPage(ex, ey, 1);
    const int r =
        static_cast<int>(std::hypot(static_cast<double>(e.x - c.x), static_cast<double>(e.y - c.y)));
    return PageRect{c.x - r, c.y + r, c.x + r, c.y - r};
}

ModelBox WorldBoxOf(const PageRect& r) {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    PageToWorld(r.left, r.bottom, x1, y1, 1);
    PageToWorld(r.right, r.top, x2, y2, 1);
    // Taking the minimum and maximum keeps the box ordered whichever way the page axes run against
    // the model's.
    return ModelBox{static_cast<float>(std::min(x1, x2)), static_cast<float>(std::min(y1, y2)),
                    static_cast<float>(std::max(x1, x2)), static_cast<float>(std::max(y1, y2))};
}

}  // namespace

double LineAngle(int ax, int ay, int bx, int by) {
    // Vertical and zero-length directions are settled here, before atan2. Other negative results
    // gain a full turn: from (0, 0) to (1, -1) gives -45, returned as 315.
    if (ax == bx) return by < ay ? 270.0 : 90.0;
    double angle = std::atan2(static_cast<double>(by - ay), static_cast<double>(bx - ax)) * kDegreesPerRadian;
    if (angle < 0.0) angle += 360.0;
    return angle;
}

int FindSketchTextAt(double x, double y, pellora::DeviceContext& measuring, ObjectOwner own) {
    std::vector<SketchText>& texts = TheSketchObjects().texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SketchText& t = texts[i];
        if (!Picks(t.owner, t.number, own)) continue;
        // The height depends on the zoom, so the stored font is refreshed before measuring; this
        // writes to the shared record.
        t.font.height = SketchTextHeight(t.size);
        const pellora::LogFont before = measuring.SelectFont(t.font);
        TextExtent e;
        const int overhang = MeasureMultilineText(measuring, t.DisplayText(), e, t.font.orientation);
        // The earlier font goes back at once, so the context leaves each pass as it came.
        measuring.SelectFont(before);
        const PagePoint a = WorldToPage(t.x, t.y, 0);
        // The overhang is taken off along the reading direction. With the point at (100, 200),
        // extent 50 by 20 and overhang 3, the corner is (147, 220) for level text and (50, 217)
        // for turned text.
        const PagePoint corner = t.font.orientation != 0 ? PagePoint{a.x - e.cx, a.y + e.cy - overhang}
                                                         : PagePoint{a.x + e.cx - overhang, a.y + e.cy};
        double cx = 0.0, cy = 0.0;
        PageToWorld(corner.x, corner.y, cx, cy, 0);
        const float x0 = std::min(t.x, static_cast<float>(cx)), x1 = std::max(t.x, static_cast<float>(cx));
        const float y0 = std::min(t.y, static_cast<float>(cy)), y1 = std::max(t.y, static_cast<float>(cy));
        // The click is narrowed to float like the corners, so that a point on an edge compares
        // equal.
        const auto px = static_cast<float>(x), py = static_cast<float>(y);
        if (x0 <= px && px <= x1 && y0 <= py && py <= y1) return static_cast<int>(i);
    }
    return -1;
}

int FindSketchLineAt(double& x, double& y, ObjectOwner own) {
    const std::vector<SketchLine>& lines = TheSketchObjects().lines;
    const PagePoint p = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
    int found = -1;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    PagePoint foot{0, 0};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SketchLine& l = lines[i];
        if (!Picks(l.owner, l.number, own)) continue;
        const PagePoint a = WorldToPage(l.x1, l.y1, 1), b = WorldToPage(l.x2, l.y2, 1);
        PagePoint f{0, 0};
        std::int64_t d2 = 0;
        // A line without a usable foot is passed over, so a click beyond its ends does not pick
        // it. Thickness plays no part.
        if (!FootOnSegment(p, a, b, f, d2)) continue;
        if (d2 < best) {
            best = d2;
            found = static_cast<int>(i);
            foot = f;
        }
    }
    const std::int64_t radius = ThePageSettings().mapping.pickRadius;
    // Squared distances avoid a root and rounding. The limit is inclusive, unlike the outline test
    // for circles: with a radius of 5, 25 is accepted and 26 is not.
    if (found < 0 || best > radius * radius) return -1;
    ViewToWorld(foot, x, y);
    // The result is a record number, so the first line gives 1, while the text, circle and arc
    // searches return positions from 0.
    return found + 1;
}

int FindSketchCircleAt(double& x, double& y, ObjectOwner own) {
    return PickRound(TheSketchObjects().circles, own, x, y, &SketchCircle::px, &SketchCircle::py,
                     [](const SketchCircle&, PagePoint, PagePoint) { return true; });
}

int FindSketchArcAt(double& x, double& y, ObjectOwner own) {
    return PickRound(TheSketchObjects().arcs, own, x, y, &SketchArc::x1, &SketchArc::y1,
                     [](const SketchArc& a, PagePoint c, PagePoint p) {
                         // The ends are converted with the same flag as the centre and the click,
                         // since the angles compare only within one coordinate system.
                         return OnSweep(c, WorldToPage(a.x1, a.y1, 1), WorldToPage(a.x2, a.y2, 1), p);
                     });
}

PageRect SketchCirclePageRect(std::size_t circleIndex) {
    // The index is used as given, so it must be a valid position in the table, not a record
    // number.
    const SketchCircle& c = TheSketchObjects().circles[circleIndex];
    return SquareAround(c.cx, c.cy, c.px, c.py);
}

PageRect SketchArcPageRect(std::size_t arcIndex) {
    const SketchArc& a = TheSketchObjects().arcs[arcIndex];
    return SquareAround(a.cx, a.cy, a.x1, a.y1);
}

ModelBox SketchCircleWorldRect(std::size_t circleIndex) {
    // The box passes through whole page units, so its model size varies slightly with the zoom.
    return WorldBoxOf(SketchCirclePageRect(circleIndex));
}

ModelBox SketchArcWorldRect(std::size_t arcIndex) {
    return WorldBoxOf(SketchArcPageRect(arcIndex));
}
