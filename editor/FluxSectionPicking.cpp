/*
 * Computes the box around a flux section and finds the segment nearest to a point. Margin and pick
 * distance are applied after WorldToPage, so they are fixed in page units rather than model units.
 * The box functions take a 1-based section, while FindFluxSectionAt gives a 0-based one, so an
 * index it returns needs 1 added before it is passed to them.
 */
#include "editor/FluxSectionPicking.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "drawing/PageMapping.h"
#include "drawing/SegmentFoot.h"
#include "model/ModelStore.h"

namespace {

constexpr int kOutlineMargin = 25;       // page units around the view outline
constexpr std::int64_t kPickReach = 20;  // page units from the segment

}  // namespace

ModelBox FluxSectionWorldRect(std::size_t section) {
    ModelBox box;
    const FluxSectionTable& table = Model().fluxSections;
    if (section < 1 || section > table.Count()) return box;
    const FluxSection& s = table[section - 1];
    if (!s.segments || s.segmentCount < 1) return box;
    return SegmentRowWorldRect(s);
}

pellora::PageRect FluxSectionPageRect(std::size_t section) {
    const ModelBox box = FluxSectionWorldRect(section);
    const PagePoint a = WorldToPage(box.xMinimum, box.yMinimum, 1);
    const PagePoint b = WorldToPage(box.xMaximum, box.yMaximum, 1);
    // The order is left, top, right, bottom with top the larger y. Corners at (100, 50) and (300,
    // 250) give 75, 275, 325, 25.
    return {std::min(a.x, b.x) - kOutlineMargin, std::max(a.y, b.y) + kOutlineMargin,
            std::max(a.x, b.x) + kOutlineMargin, std::min(a.y, b.y) - kOutlineMargin};
}

int FindFluxSectionAt(double& x, double& y, int& section, int& segment) {
    section = segment = -1;
    const FluxSectionTable& table = Model().fluxSections;
    if (table.Count() == 0) return -1;
    const PagePoint p = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    PagePoint foot{0, 0};
    for (std::size_t s = 0; s < table.Count(); ++s) {
        const FluxSection& fs = table[s];
        if (fs.number == 0 || !fs.segments) continue;
        for (std::int32_t i = 0; i < fs.segmentCount; ++i) {
            const FluxSegment& g = fs.segments[i];
            PagePoint f{0, 0};
            std::int64_t d2 = 0;
            if (!FootOnSegment(p, WorldToPage(g.x1, g.y1, 1), WorldToPage(g.x2, g.y2, 1), f, d2)) continue;
            // The strict comparison keeps the earlier segment when two are equally near.
            if (d2 < best) {
                best = d2;
                section = static_cast<int>(s);
                segment = i;
                foot = f;
            }
        }
    }
    // Distances stay squared, so no root is needed: the limit is 20 * 20 = 400, and a foot exactly
    // 20 units away is still taken.
    if (section < 0 || best > kPickReach * kPickReach) {
        section = segment = -1;
        return 0;
    }
    // The caller's point is written only here, so a miss leaves x and y as they were.
    PageToWorld(foot.x, foot.y, x, y, 1);
    return 1;
}
