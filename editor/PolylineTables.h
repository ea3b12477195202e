#pragma once
// Numbered polylines held as segment blocks (flux sections and water-table lines): record n of the
// table is polyline n, free records are zero, and segment k + 1 starts where segment k ends. The
// drawing tools and the key-in dialogs of both share these edits. Each returns false when memory runs
// out (after message 1869 "Not enough memory available."), leaving the table as it was unless it says
// otherwise.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/PointListRows.h"
#include "framework/MessageBox.h"
#include "model/ModelStrings.h"
#include "model/TableMemory.h"
#include "platform/core/RecordTable.h"

namespace polyline_detail {
inline bool OutOfMemory() {
    ShowStringMessage(0, kStringNotEnoughMemory);
    return false;
}
}  // namespace polyline_detail

// Makes room for record `number` (zero-filled records in between) and counts it.
template <class Record>
bool ReservePolyline(pellora::RecordTable<Record>& table, std::int32_t number) {
    const auto needed = static_cast<std::size_t>(number);
    if (needed <= table.Count()) return true;
    if (!ReserveRecords(table, needed)) return polyline_detail::OutOfMemory();
    table.SetCount(needed);
    return true;
}

// Appends the segment (x1, y1) - (x2, y2) to polyline `number`, creating it when needed. All memory is
// taken before anything changes.
template <class Record>
bool AppendPolylineSegment(pellora::RecordTable<Record>& table, std::int32_t number, float x1, float y1,
                           float x2, float y2) {
    const auto index = static_cast<std::size_t>(number - 1);
    const bool present = index < table.Count() && table[index].segments && table[index].segmentCount > 0;
    if (present) {
        Record& line = table[index];
        if (!ResizeRecordBlock(line.segments, static_cast<std::size_t>(line.segmentCount) + 1))
            return polyline_detail::OutOfMemory();
    } else {
        decltype(Record{}.segments) block{};
        if (!AllocateRecordBlock(block, 1)) return polyline_detail::OutOfMemory();
        if (!ReservePolyline(table, number)) {
            FreeRecordBlock(block);
            return false;
        }
        FreeRecordBlock(table[index].segments);
        table[index].segments = block;
        table[index].segmentCount = 0;
    }
    Record& line = table[index];
    line.number = number;
    line.segments[static_cast<std::size_t>(line.segmentCount)] = {x1, y1, x2, y2};
    ++line.segmentCount;
    return true;
}

// The vertices of polyline `number` as rows numbered from 1; none for a free or missing record or a
// polyline without segments.
template <class Record>
std::vector<PointRow> PolylinePointRows(const pellora::RecordTable<Record>& table, std::int32_t number) {
    std::vector<PointRow> rows;
    if (number < 1 || static_cast<std::size_t>(number) > table.Count()) return rows;
    const Record& line = table[static_cast<std::size_t>(number - 1)];
    if (line.number == 0 || !line.segments || line.segmentCount < 1) return rows;
    for (std::int32_t k = 0; k < line.segmentCount; ++k)
        rows.push_back({k + 1, line.segments[static_cast<std::size_t>(k)].x1,
                        line.segments[static_cast<std::size_t>(k)].y1});
    const auto& last = line.segments[static_cast<std::size_t>(line.segmentCount - 1)];
    rows.push_back({line.segmentCount + 1, last.x2, last.y2});
    return rows;
}

// Drops the free records at the end of the table (one record stays allocated).
template <class Record>
void TrimFreePolylines(pellora::RecordTable<Record>& table) {
    std::size_t count = table.Count();
    while (count > 0 && table[count - 1].number == 0) --count;
    table.SetCount(count);
    table.ResizeAtLeastOne(count);
}

// Replaces the vertices of polyline `number` by the rows, joined in their order. One row leaves the
// polyline numbered without segments; no rows free it (and trailing free records go). The new block
// is taken before the old one goes, so a failure leaves the polyline as it was.
template <class Record>
bool StorePolylinePoints(pellora::RecordTable<Record>& table, std::int32_t number,
                         const std::vector<PointRow>& rows) {
    if (rows.empty()) {
        if (number < 1 || static_cast<std::size_t>(number) > table.Count()) return true;
        Record& line = table[static_cast<std::size_t>(number - 1)];
        FreeRecordBlock(line.segments);
        line.number = 0;
        line.segmentCount = 0;
        TrimFreePolylines(table);
        return true;
    }
    decltype(Record{}.segments) block{};
    if (!AllocateRecordBlock(block, rows.size())) return polyline_detail::OutOfMemory();
    if (!ReservePolyline(table, number)) {
        FreeRecordBlock(block);
        return false;
    }
    for (std::size_t k = 0; k + 1 < rows.size(); ++k)
        block[k] = {static_cast<float>(rows[k].x), static_cast<float>(rows[k].y),
                    static_cast<float>(rows[k + 1].x), static_cast<float>(rows[k + 1].y)};
    Record& line = table[static_cast<std::size_t>(number - 1)];
    FreeRecordBlock(line.segments);
    line.segments = block;
    line.number = number;
    line.segmentCount = static_cast<std::int32_t>(rows.size() - 1);
    return true;
}

// The drawing of one polyline by clicks: the first click fixes the start, each later one adds the
// segment from the previous point.
struct PolylineDrawState {
    std::int32_t line = 1;  // the polyline being drawn
    int clicks = 0;         // 0 no point yet, 1 a start point, 2 later
    bool fromTable = false;  // the start point is the polyline's last vertex, not a click
    float previousX = 0, previousY = 0, currentX = 0, currentY = 0;
};

// Continues the drawing from the last vertex of its polyline when it has segments: true then, with
// one click counted.
template <class Record>
bool ContinuePolyline(const pellora::RecordTable<Record>& table, PolylineDrawState& state) {
    state.clicks = 0;
    const std::vector<PointRow> rows = PolylinePointRows(table, state.line);
    if (rows.empty()) return false;
    state.previousX = state.currentX = static_cast<float>(rows.back().x);
    state.previousY = state.currentY = static_cast<float>(rows.back().y);
    state.clicks = 1;
    state.fromTable = true;
    return true;
}

// One click at (x, y): the start point, or a new segment appended to the table. False when memory ran
// out; the click then adds nothing.
template <class Record>
bool ClickPolylinePoint(pellora::RecordTable<Record>& table, PolylineDrawState& state, double x, double y,
                        bool& segmentAdded) {
    segmentAdded = false;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (state.clicks == 2 || (state.clicks == 1 && state.fromTable)) {
        // An undo or redo since the last click, or since the drawing took up the polyline's last vertex,
        // may have changed the polyline: the drawing goes on from its last vertex as it now stands, or
        // starts again where it has none left.
        const std::vector<PointRow> rows = PolylinePointRows(table, state.line);
        if (rows.empty())
            state.clicks = 0;
        else if (static_cast<float>(rows.back().x) != state.currentX ||
                 static_cast<float>(rows.back().y) != state.currentY)
            ContinuePolyline(table, state);
    }
    if (state.clicks == 0) {
        state.previousX = state.currentX = fx;
        state.previousY = state.currentY = fy;
        state.clicks = 1;
        state.fromTable = false;
        return true;
    }
    if (!AppendPolylineSegment(table, state.line, state.currentX, state.currentY, fx, fy)) return false;
    state.previousX = state.currentX;
    state.previousY = state.currentY;
    state.currentX = fx;
    state.currentY = fy;
    state.clicks = 2;
    segmentAdded = true;
    return true;
}
