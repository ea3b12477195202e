#pragma once
// Making flux sections: the number chosen for drawing, one segment per click in the Draw Flux
// Sections mode, and the point list of the key-in dialog. Works on the process-wide model; every
// finished edit marks the model modified and records an undo step.

#include <cstdint>
#include <vector>

#include "editor/PointListRows.h"
#include "editor/PolylineTables.h"
#include "platform/core/DeviceContext.h"

// The highest section number the dialogs take: the table holds a record for every number below the
// highest one, so an unbounded number would claim memory for records nobody uses.
constexpr int kMaxFluxSectionNumber = 9999;
bool IsFluxSectionNumberAllowed(long number);

// The drawing state of the Draw Flux Sections mode (section 1 until one is chosen).
PolylineDrawState& FluxSectionDrawing();

// The numbers of the sections in use, ascending.
std::vector<int> UsedFluxSectionNumbers();

// Makes `section` the one drawn. When it has segments the drawing continues from its last point and
// `anchor` gets that point's view position: true then.
bool ChooseFluxSectionToDraw(std::int32_t section, pellora::PagePoint& anchor);

// One click of the Draw Flux Sections mode at (x, y), snapped to the grid when snapping is on; `at`
// gets the view position of the point taken. 1 when taken; 0 when memory ran out (message 1869), with
// nothing added.
int FluxSectionClick(double x, double y, pellora::PagePoint& at);

// The points of section `section` for the key-in list.
std::vector<PointRow> FluxSectionPointRows(std::int32_t section);

// OK of the key-in list: the rows become the section's points (none removes the section). 0 when
// memory ran out (message 1869), with the section as it was.
int StoreFluxSectionPoints(std::int32_t section, const std::vector<PointRow>& rows);
