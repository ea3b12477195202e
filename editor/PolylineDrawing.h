#pragma once
// The view side of drawing a numbered polyline by clicks (flux sections, the water table): the
// click snapped to the grid, the segment recorded as an edit, and a drawing that continues from the
// polyline's last vertex.

#include "drawing/GridSnap.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/PolylineTables.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"

// Marks the model modified and records an undo step.
inline void RecordPolylineEdit() {
    SetModelModified();
    (void)TheUndoRedo().Commit(0);
}

// Continues `state`'s polyline from its last vertex when it has segments: true then, with `anchor` the
// vertex's view position.
template <class Record>
bool BeginPolylineDrawing(const pellora::RecordTable<Record>& table, PolylineDrawState& state,
                          pellora::PagePoint& anchor) {
    if (!ContinuePolyline(table, state)) return false;
    anchor = WorldToPage(state.currentX, state.currentY, 1);
    return true;
}

// One click at (x, y), snapped to the grid when snapping is on; `at` gets the view position of the
// point taken. 1 when taken (a new segment is an edit with its undo step); 0 when memory ran out.
template <class Record>
int ClickPolylineInView(pellora::RecordTable<Record>& table, PolylineDrawState& state, double x, double y,
                        pellora::PagePoint& at) {
    const GridSettings& grid = ThePageSettings().grid;
    if (grid.snap) SnapPointToGrid(grid, x, y, x, y);
    at = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
    bool added = false;
    if (!ClickPolylinePoint(table, state, x, y, added)) return 0;
    if (added) RecordPolylineEdit();
    return 1;
}
