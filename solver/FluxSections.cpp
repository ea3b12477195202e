#include "solver/FluxSections.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "shapes/PlaneGeometry.h"
#include "solver/SolverModelStore.h"

namespace {

struct Hit {
    double x, y;
    int segment;  // from 1
};

// Appends a crossing to the section's block, which grows by one zero record. False when there is no
// memory.
bool AppendCrossing(FluxSectionResult& result, const FluxSectionCrossing& crossing) {
    FluxSectionCrossing* grown = new (std::nothrow) FluxSectionCrossing[result.crossingCount + 1]();
    if (grown == nullptr) return false;
    std::copy(result.crossings, result.crossings + result.crossingCount, grown);
    grown[result.crossingCount] = crossing;
    delete[] result.crossings;
    result.crossings = grown;
    ++result.crossingCount;
    return true;
}

double Distance(double xa, double ya, double xb, double yb) {
    return std::hypot(xa - xb, ya - yb);
}

// +1 when (x, y) lies right of the line through (ax, ay) in direction (dx, dy), -1 when left, 0 when on
// it (nearer than the coincidence tolerance, so that a node placed on the line is not split off by the
// rounding of its coordinates).
int SideOfLine(double x, double y, double ax, double ay, double dx, double dy) {
    const double side = (x - ax) * dy - (y - ay) * dx;
    if (std::fabs(side) <= kCoincidenceTolerance * std::hypot(dx, dy)) return 0;
    return side > 0.0 ? 1 : -1;
}

// Where a section touches an element only at one corner: that point and the directions in which the
// section arrives there and leaves, which differ where the polyline turns at the corner.
struct Touch {
    double x, y;
    double ux, uy, vx, vy;
};

Touch TouchAt(const SolverFluxSection& section, const Hit& hit) {
    const int n = section.segmentCount;
    const SolverFluxSegment& seg = section.segments[hit.segment - 1];
    Touch t{hit.x, hit.y, seg.x2 - seg.x1, seg.y2 - seg.y1, seg.x2 - seg.x1, seg.y2 - seg.y1};
    // The neighbours wrap round, for a closed polyline.
    const SolverFluxSegment& next = section.segments[hit.segment % n];
    const SolverFluxSegment& previous = section.segments[(hit.segment - 2 + n) % n];
    if (n > 1 && PointsCoincide(hit.x, hit.y, seg.x2, seg.y2) &&
        PointsCoincide(hit.x, hit.y, next.x1, next.y1)) {
        t.vx = next.x2 - next.x1;
        t.vy = next.y2 - next.y1;
    } else if (n > 1 && PointsCoincide(hit.x, hit.y, seg.x1, seg.y1) &&
               PointsCoincide(hit.x, hit.y, previous.x2, previous.y2)) {
        t.ux = previous.x2 - previous.x1;
        t.uy = previous.y2 - previous.y1;
    }
    return t;
}

// The side of the section a point lies on near a touch: at a left turn the right side is the wider
// angle, right of either direction; at a right turn it is the narrower one, right of both.
int SideOfTouch(const Touch& t, double x, double y) {
    const int in = SideOfLine(x, y, t.x, t.y, t.ux, t.uy), out = SideOfLine(x, y, t.x, t.y, t.vx, t.vy);
    if (in == out) return in;
    const double turn = t.ux * t.vy - t.uy * t.vx;
    if (turn > 0.0) return in > 0 || out > 0 ? 1 : (in < 0 && out < 0 ? -1 : 0);
    if (turn < 0.0) return in < 0 || out < 0 ? -1 : (in > 0 && out > 0 ? 1 : 0);
    return in;
}

}  // namespace

int BuildFluxSections() {
    SolverModelStore& store = SolverStore();
    const std::size_t sections = std::min(store.fluxSections.Count(), store.fluxResults.Count());
    for (std::size_t s = 0; s < store.fluxResults.Count(); ++s) store.fluxResults[s].crossingCount = 0;
    if (sections == 0) return 1;

    auto nodeXY = [&store](std::int32_t number, double& x, double& y) {
        if (number < 1 || static_cast<std::size_t>(number) > store.nodes.Count()) return false;
        x = store.nodes[static_cast<std::size_t>(number - 1)].x;
        y = store.nodes[static_cast<std::size_t>(number - 1)].y;
        return true;
    };

    for (std::size_t e = 0; e < store.elements.Count(); ++e) {
        const SolverElement& element = store.elements[e];
        const int corners = element.nodes[3] > 0 ? 4 : 3;
        double cx[4] = {}, cy[4] = {};
        bool complete = true;
        for (int k = 0; k < corners; ++k) complete = complete && nodeXY(element.nodes[k], cx[k], cy[k]);
        if (!complete) continue;
        const double minX = *std::min_element(cx, cx + corners), maxX = *std::max_element(cx, cx + corners);
        const double minY = *std::min_element(cy, cy + corners), maxY = *std::max_element(cy, cy + corners);

        for (std::size_t s = 0; s < sections; ++s) {
            const SolverFluxSection& section = store.fluxSections[s];
            if (section.segments == nullptr) continue;
            Hit hits[2];
            int hitCount = 0;
            for (int g = 0; g < section.segmentCount && hitCount < 2; ++g) {
                const SolverFluxSegment& seg = section.segments[g];
                if (maxX < std::min(seg.x1, seg.x2) || minX > std::max(seg.x1, seg.x2) ||
                    maxY < std::min(seg.y1, seg.y2) || minY > std::max(seg.y1, seg.y2))
                    continue;
                for (int k = 0; k < corners && hitCount < 2; ++k) {
                    const int next = (k + 1) % corners;
                    double x = 0.0, y = 0.0;
                    if (!IntersectSegments(seg.x1, seg.y1, seg.x2, seg.y2, cx[k], cy[k], cx[next], cy[next],
                                           x, y))
                        continue;
                    // A corner met again through its second edge is the same point, not the exit.
                    if (hitCount == 1 && PointsCoincide(x, y, hits[0].x, hits[0].y)) continue;
                    hits[hitCount++] = Hit{x, y, g + 1};
                }
            }
            if (hitCount == 1) {
                // Met at one point only: where that point is a corner and the element lies on one side,
                // the section runs past the element and the flow between the corner and the element's
                // other nodes crosses it there. A point inside an edge is where the section ends.
                int corner = -1;
                for (int k = 0; k < corners; ++k)
                    if (PointsCoincide(hits[0].x, hits[0].y, cx[k], cy[k])) corner = k;
                if (corner < 0) continue;
                const Touch touch = TouchAt(section, hits[0]);
                bool right = false, left = false;
                for (int k = 0; k < corners; ++k) {
                    const int side = SideOfTouch(touch, cx[k], cy[k]);
                    right = right || side > 0;
                    left = left || side < 0;
                }
                if (right && left) continue;  // the section enters the element here and ends inside
                FluxSectionCrossing crossing{};
                crossing.element = static_cast<std::int32_t>(e + 1);
                crossing.ax = crossing.bx = cx[corner];
                crossing.ay = crossing.by = cy[corner];
                for (int k = 0; k < 8; ++k) {
                    double x = 0.0, y = 0.0;
                    if (!nodeXY(element.nodes[k], x, y)) continue;
                    const bool onRight = k != corner && SideOfTouch(touch, x, y) > 0;
                    (onRight ? crossing.rightNodes : crossing.leftNodes)[k] = element.nodes[k];
                }
                if (!AppendCrossing(store.fluxResults[s], crossing)) return ShowSolverMemoryMessage();
                continue;
            }
            if (hitCount < 2) continue;

            const Hit* a = &hits[0];
            const Hit* b = &hits[1];
            if (hits[0].segment == hits[1].segment) {
                const SolverFluxSegment& seg = section.segments[hits[0].segment - 1];
                if (Distance(hits[1].x, hits[1].y, seg.x1, seg.y1) <=
                    Distance(hits[0].x, hits[0].y, seg.x1, seg.y1))
                    std::swap(a, b);
            } else if (hits[0].segment == 1 && hits[1].segment == section.segmentCount &&
                       section.segmentCount > 2) {
                std::swap(a, b);
            }
            FluxSectionCrossing crossing{};
            crossing.element = static_cast<std::int32_t>(e + 1);
            crossing.ax = a->x;
            crossing.ay = a->y;
            crossing.bx = b->x;
            crossing.by = b->y;
            if (!AppendCrossing(store.fluxResults[s], crossing)) return ShowSolverMemoryMessage();
        }
    }

    for (std::size_t s = 0; s < sections; ++s) {
        FluxSectionResult& result = store.fluxResults[s];
        for (int c = 0; c < result.crossingCount; ++c) {
            FluxSectionCrossing& crossing = result.crossings[c];
            if (PointsCoincide(crossing.ax, crossing.ay, crossing.bx, crossing.by)) continue;  // a touch
            const SolverElement& element = store.elements[static_cast<std::size_t>(crossing.element - 1)];
            for (int k = 0; k < 8; ++k) {
                double x = 0.0, y = 0.0;
                if (!nodeXY(element.nodes[k], x, y)) continue;
                const int side = SideOfLine(x, y, crossing.ax, crossing.ay, crossing.bx - crossing.ax,
                                            crossing.by - crossing.ay);
                (side > 0 ? crossing.rightNodes : crossing.leftNodes)[k] = element.nodes[k];
            }
        }
    }
    return 1;
}
