#pragma once
// Making the initial water table (always line 1): its maximum negative pressure head, one vertex per
// click in the Draw Water Table mode, the vertex list of the key-in dialog, and the pick and outline
// of its segments. Works on the process-wide model; every finished edit marks the model modified and
// records an undo step.

#include <vector>

#include "drawing/SketchDrawing.h"
#include "editor/PointListRows.h"
#include "editor/PolylineTables.h"
#include "platform/core/DeviceContext.h"

// The drawing state of the Draw Water Table mode.
PolylineDrawState& WaterTableDrawing();

// The maximum negative pressure head the dialogs open with: line 1's, made 1 first when the table
// holds no line. -1 when memory ran out (message 1869).
float OpenWaterTableMaxNegativeHead();

// Stores line 1's maximum negative pressure head (>= 0). 0 when memory ran out (message 1869).
int SetWaterTableMaxNegativeHead(float value);

// Starts a drawing of line 1. When it has segments the drawing continues from its last vertex and
// `anchor` gets that vertex's view position: true then.
bool BeginWaterTableDrawing(pellora::PagePoint& anchor);

// One click of the Draw Water Table mode at (x, y), snapped to the grid when snapping is on; `at` gets
// the view position of the point taken. 1 when taken; 0 when memory ran out (message 1869), with
// nothing added.
int AddWaterTablePoint(double x, double y, pellora::PagePoint& at);

// The vertices of line 1 for the key-in list.
std::vector<PointRow> WaterTablePointRows();

// OK of the key-in list: the head and the rows become line 1 (no rows remove it). 0 when memory ran
// out (message 1869), with line 1 as it was.
int StoreWaterTable(float maxNegativeHead, const std::vector<PointRow>& rows);

// The water-table segment nearest to (x, y) within 20 view units whose perpendicular foot lies on it:
// 1 with the 0-based line and segment and (x, y) moved onto the foot; 0 when none is near; -1 when the
// table is empty.
int FindNearestWaterTableSegment(double& x, double& y, int& line, int& segment);

// The box of every segment end of line `line` (0-based), model units; empty (all 0) when the line has
// no segments.
ModelBox GetWaterTableWorldRect(std::size_t line);
