#include "drawing/SegmentPicking.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <variant>

#include "drawing/PageSettings.h"
#include "drawing/SegmentDrawing.h"
#include "drawing/SegmentStore.h"
#include "drawing/TextMeasure.h"

namespace {

using pellora::PageRect;

constexpr int kLineReach = 10;  // page units around a line item's box
constexpr int kItemTextWeight = 400;

bool OwnAxes() {
    return ThePageSettings().axes.owner == ObjectOwner::Define;
}

// A point of an item in view coordinates; false for a graph value outside the axes' ranges.
bool ToView(const DisplaySegment& s, float x, float y, PagePoint& p) {
    if (s.coordinateMode == SegmentCoordinateMode::GraphValues) {
        float dx = x, dy = y;
        if (!AxisToDrawing(x, y, dx, dy)) return false;
        x = dx;
        y = dy;
    }
    p = TheSegmentStore().toPage(x, y, 1);
    return true;
}

// A text item's point (X, Y) and its measured width, height and reach back.
struct MeasuredText {
    PagePoint at{0, 0};
    int w = 0, h = 0, o = 0;
    bool horizontal = true;
};
MeasuredText Measure(pellora::DeviceContext& measuring, PagePoint at, const SegmentText& t) {
    MeasuredText m;
    m.at = at;
    m.horizontal = t.angle == 0.0f;
    const pellora::LogFont before = SelectSegmentFont(measuring, t.size, t.angle, kItemTextWeight, 1);
    TextExtent e;
    m.o = MeasureMultilineText(measuring, t.text.data(), e, static_cast<int>(-10.0f * t.angle));
    measuring.SelectFont(before);
    m.w = e.cx;
    m.h = e.cy;
    return m;
}

// Visits every item of the qualifying segments, newest first, with its view data; stops when the
// visitor returns true and gives that segment's id, else -1.
int VisitAxesItems(
    pellora::DeviceContext& measuring,
    const std::function<bool(const SegmentLine*, PagePoint a, PagePoint b, const MeasuredText*)>& visit) {
    const SegmentStore& store = TheSegmentStore();
    if (store.count == 0 || !OwnAxes()) return -1;
    for (int id = std::min(store.count, static_cast<int>(store.segments.size()) - 1); id >= 1; --id) {
        const DisplaySegment& s = store.segments[static_cast<std::size_t>(id)];
        if (s.id != id || !s.visible || s.ownerKey != kPageAxesOwnerKey || s.items.empty()) continue;
        for (const SegmentItem& item : s.items) {
            if (const auto* line = std::get_if<SegmentLine>(&item)) {
                PagePoint a{0, 0}, b{0, 0};
                if (!ToView(s, line->x1, line->y1, a) || !ToView(s, line->x2, line->y2, b)) continue;
                if (visit(line, a, b, nullptr)) return id;
            } else if (const auto* text = std::get_if<SegmentText>(&item)) {
                PagePoint at{0, 0};
                if (!ToView(s, text->x, text->y, at)) continue;
                const MeasuredText m = Measure(measuring, at, *text);
                if (visit(nullptr, at, at, &m)) return id;
            }
        }
    }
    return -1;
}

// A measured text's box: to the right of and above its point when horizontal, to the right of and
// below it when turned.
PageRect TextBox(const MeasuredText& m) {
    if (m.horizontal) return PageRect{m.at.x, m.at.y + m.h, m.at.x + m.w - m.o, m.at.y};
    return PageRect{m.at.x, m.at.y, m.at.x + m.w, m.at.y - m.h - m.o};
}

}  // namespace

int FindSegmentTextAt(double x, double y, pellora::DeviceContext& measuring) {
    const PagePoint p = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
    return VisitAxesItems(
        measuring, [&](const SegmentLine* line, PagePoint a, PagePoint b, const MeasuredText* m) {
            if (line) {
                return std::min(a.x, b.x) - kLineReach < p.x && p.x < std::max(a.x, b.x) + kLineReach &&
                       std::min(a.y, b.y) - kLineReach < p.y && p.y < std::max(a.y, b.y) + kLineReach;
            }
            const PageRect r = TextBox(*m);
            return std::min(r.left, r.right) <= p.x && p.x <= std::max(r.left, r.right) &&
                   std::min(r.top, r.bottom) <= p.y && p.y <= std::max(r.top, r.bottom);
        });
}

void DrawSegmentTextHighlight(pellora::DeviceContext& dc, pellora::DeviceContext& measuring, int a, int b) {
    VisitAxesItems(measuring, [&](const SegmentLine* line, PagePoint p, PagePoint q, const MeasuredText* m) {
        PagePoint c{std::min(p.x, q.x), std::min(p.y, q.y)};
        if (!line) c = m->horizontal ? m->at : PagePoint{m->at.x + m->w, m->at.y - m->h - m->o};
        dc.Rectangle(PageRect{c.x - a - 2, c.y + b + 2, c.x + a + 2, c.y - b - 2});
        return false;
    });
}
