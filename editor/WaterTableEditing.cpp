#include "editor/WaterTableEditing.h"

#include "editor/PolylineDrawing.h"
#include "editor/PolylinePicking.h"

namespace {

constexpr std::int32_t kEditedLine = 1;
constexpr float kDefaultMaxNegativeHead = 1.0f;

// Line 1's record, allocated (not counted) when the table has none.
WaterTableLine* FirstRecord() {
    WaterTableLineTable& table = Model().waterTableLines;
    if (!ReserveRecords(table, 1)) {
        ShowStringMessage(0, kStringNotEnoughMemory);
        return nullptr;
    }
    return &table[0];
}

}  // namespace

PolylineDrawState& WaterTableDrawing() {
    static PolylineDrawState state;
    return state;
}

// Returns -1 when the record cannot be allocated. With no line in the table, the default of 1.0 is
// also written to the record, so the value returned is the value stored.
float OpenWaterTableMaxNegativeHead() {
    const bool noLine = Model().waterTableLines.Count() == 0;
    WaterTableLine* line = FirstRecord();
    if (!line) return -1.0f;
    if (noLine) line->maxNegativePressureHead = kDefaultMaxNegativeHead;
    return line->maxNegativePressureHead;
}

// Returns 0 only when the record cannot be allocated; an unchanged value gives 1 without recording
// an edit.
int SetWaterTableMaxNegativeHead(float value) {
    WaterTableLine* line = FirstRecord();
    if (!line) return 0;
    const bool changed = line->maxNegativePressureHead != value;
    line->maxNegativePressureHead = value;
    // The head of a line in the model is an edit of it; before the first segment it only waits there.
    if (changed && Model().waterTableLines.Count() > 0) RecordPolylineEdit();
    return 1;
}

bool BeginWaterTableDrawing(pellora::PagePoint& anchor) {
    WaterTableDrawing().line = kEditedLine;
    return BeginPolylineDrawing(Model().waterTableLines, WaterTableDrawing(), anchor);
}

int AddWaterTablePoint(double x, double y, pellora::PagePoint& at) {
    return ClickPolylineInView(Model().waterTableLines, WaterTableDrawing(), x, y, at);
}

std::vector<PointRow> WaterTablePointRows() {
    return PolylinePointRows(Model().waterTableLines, kEditedLine);
}

int StoreWaterTable(float maxNegativeHead, const std::vector<PointRow>& rows) {
    WaterTableLineTable& table = Model().waterTableLines;
    if (!StorePolylinePoints(table, kEditedLine, rows)) return 0;
    // Written only after the points were stored, and skipped for an empty list.
    if (!rows.empty()) table[0].maxNegativePressureHead = maxNegativeHead;
    RecordPolylineEdit();
    return 1;
}

int FindNearestWaterTableSegment(double& x, double& y, int& line, int& segment) {
    return FindNearestPolylineSegment(Model().waterTableLines, x, y, line, segment);
}

ModelBox GetWaterTableWorldRect(std::size_t line) {
    return PolylineWorldRect(Model().waterTableLines, line);
}
