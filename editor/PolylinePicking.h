#pragma once
// The segment of a table of numbered polylines (flux sections, water-table lines) nearest to a point:
// only segments whose perpendicular foot from the point lies on them count, and only within 20 page
// units; of equal distances the earlier segment wins. Also the box a polyline's segments span.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "drawing/PageMapping.h"
#include "drawing/SegmentFoot.h"
#include "drawing/SketchDrawing.h"
#include "platform/core/RecordTable.h"

// 1 with the 0-based record and segment and (x, y) moved onto the foot; 0 when none is near; -1 for
// an empty table. The indices are -1 unless 1 is returned.
template <class Record>
int FindNearestPolylineSegment(const pellora::RecordTable<Record>& table, double& x, double& y, int& line,
                               int& segment) {
    constexpr std::int64_t kPickReach = 20;
    line = segment = -1;
    if (table.Count() == 0) return -1;
    const pellora::PagePoint p = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    pellora::PagePoint foot{0, 0};
    for (std::size_t r = 0; r < table.Count(); ++r) {
        const Record& record = table[r];
        if (record.number == 0 || !record.segments) continue;
        for (std::int32_t i = 0; i < record.segmentCount; ++i) {
            const auto& g = record.segments[static_cast<std::size_t>(i)];
            pellora::PagePoint f{0, 0};
            std::int64_t d2 = 0;
            if (!FootOnSegment(p, WorldToPage(g.x1, g.y1, 1), WorldToPage(g.x2, g.y2, 1), f, d2)) continue;
            if (d2 < best) {
                best = d2;
                line = static_cast<int>(r);
                segment = i;
                foot = f;
            }
        }
    }
    if (line < 0 || best > kPickReach * kPickReach) {
        line = segment = -1;
        return 0;
    }
    PageToWorld(foot.x, foot.y, x, y, 1);
    return 1;
}

// The box of both ends of every segment of record `index` (0-based), model units; empty (all 0) for an
// index outside the table or a record without segments.
template <class Record>
ModelBox PolylineWorldRect(const pellora::RecordTable<Record>& table, std::size_t index) {
    ModelBox box;
    if (index >= table.Count()) return box;
    const Record& r = table[index];
    if (!r.segments || r.segmentCount < 1) return box;
    box = {r.segments[0].x1, r.segments[0].y1, r.segments[0].x1, r.segments[0].y1};
    for (std::int32_t i = 0; i < r.segmentCount; ++i) {
        const auto& g = r.segments[static_cast<std::size_t>(i)];
        box.xMinimum = std::min({box.xMinimum, g.x1, g.x2});
        box.yMinimum = std::min({box.yMinimum, g.y1, g.y2});
        box.xMaximum = std::max({box.xMaximum, g.x1, g.x2});
        box.yMaximum = std::max({box.yMaximum, g.y1, g.y2});
    }
    return box;
}
