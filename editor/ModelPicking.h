#pragma once
// Turning a click of the definition program's view into a node, an element or an element side of the
// model, and the rectangles of node labels that tools repaint. Closeness is measured on the zoomed
// page against the page mapping's pick radius (ThePageSettings().mapping), comparing the click with
// the node positions cached by the last drawing of the model (DefineNode::pagePosition, view
// coordinates), so a pick feels the same at every zoom. Pickers that find something move the mouse
// cursor onto it through the installed cursor mover. Nothing here shows a message.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "model/ModelRecords.h"
#include "platform/core/DeviceContext.h"

// Bits of NodeCategoryFilter: the cover codes of the nodes each one lets through.
enum NodeCategoryBit : int {
    kNodeCategoryPlain = 1,        // code 0
    kNodeCategoryCoverBase = 2,    // codes above 0 (the surface code 99 among them)
    kNodeCategoryCoverDetail = 4,  // codes below 0
    kNodeCategorySurface = 8,      // code 99
};
constexpr int kAllNodeCategories = 15;

// The node kinds that are drawn and picked whatever the view options say; 0 follows the view
// options. The Initial Conditions tool sets every bit while its dialog is open; a new model clears it.
int& NodeCategoryFilter();

// Whether a node of `coverCode` is drawn with its symbols and picked: with the filter 0 when the Nodes
// view option is on and the code is not negative or the CoverDetail option is on; otherwise when a bit
// of the filter lets its code through.
bool NodePassesCategoryFilter(std::int32_t coverCode);

// Whether picks take only ground-surface nodes and sides: the boundary-condition tool on element sides
// with the climate data set in its template.
bool PicksSurfaceOnly();

// Moves the mouse cursor onto a point of the view (view coordinates). The view installs it; without
// one nothing moves.
void InstallPickCursorMover(std::function<void(pellora::PagePoint viewPoint)> mover);
void MovePickCursor(pellora::PagePoint viewPoint);

// The 0-based index of the nearest node that qualifies (NodePassesCategoryFilter, and a surface node
// when PicksSurfaceOnly) strictly within the pick radius of (x, y), model units; of equally near
// nodes the earlier in the table. -1 when none.
int FindNearestNode(double x, double y);

// The 0-based index of the last element (number set, Elements view option on, no cover-detail mark or
// the CoverDetail option on) whose corner outline holds (x, y), sides and corners included: where
// elements overlap or meet, the one drawn last. The point is first rounded to 6 significant digits.
// -1 when none.
int FindElementAt(double x, double y);

// 1 when (x, y) lies inside the corners of element `number` (1-based), on a side or a corner included;
// 0 outside, and for an element whose corners are not all in the node table.
int PointInElement(float x, float y, std::int32_t number);

// Which side of the line a -> b the point p lies on: -1 to the left (counter-clockwise), 1 to the
// right, 0 on the line.
int PointSide(float ax, float ay, float bx, float by, float px, float py);

// The mean of an element's corner nodes (two when its third corner is 0, three for a triangle); (0, 0)
// for an element or a corner outside the tables.
void ElementCentroid(std::int32_t number, float& x, float& y);

// Moves (x, y) to the nearest grid point inside the page (drawing/GridSnap.h, whether or not snapping
// is on) and, with `moveCursor`, the cursor onto it.
void SnapToGrid(double& x, double& y, int moveCursor);

// The side of the model's edge table nearest to (x, y) (mesh/EdgePicking.h), surface sides only when
// PicksSurfaceOnly; on success the cursor moves onto the foot. Results as there.
int FindNearestEdge(double& x, double& y, std::size_t* row);

// Device rectangles (of the view's measuring context) to repaint for a node and its number label:
// its cached position widened by the node marker and the label's extent and 10 units more. Empty
// (all 0) for a node number outside the table.
pellora::PageRect NodeLabelRect(std::int32_t number);
// The box of several nodes' positions united with each one's label rectangle. Empty (all 0) when no
// listed number is a node of the table.
pellora::PageRect NodeLabelsRect(const std::int32_t* numbers, std::size_t count);
