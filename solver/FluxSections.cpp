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
            const SolverElement& element = store.elements[static_cast<std::size_t>(crossing.element - 1)];
            for (int k = 0; k < 8; ++k) {
                double x = 0.0, y = 0.0;
                if (!nodeXY(element.nodes[k], x, y)) continue;
                const double side = (x - crossing.ax) * (crossing.by - crossing.ay) -
                                    (y - crossing.ay) * (crossing.bx - crossing.ax);
                (side > 0.0 ? crossing.rightNodes : crossing.leftNodes)[k] = element.nodes[k];
            }
        }
    }
    return 1;
}
