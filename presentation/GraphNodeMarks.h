#pragma once
// The nodes chosen for a graph (or shown by the node information) carry the graph-selected flag and a
// mark drawn around them on the view. The marks are XOR frames: drawing one twice removes it, so the
// flag always says whether the mark is on show. The view installs the drawing; without it only the
// flags change. Also the node filter of the graph tool and the picks on the stored page positions.

#include <functional>

#include "drawing/PageMapping.h"

// Draws (or, drawn again, removes) the mark of the 0-based node.
void InstallGraphNodeMarkDrawer(std::function<void(int node)> drawer);

// The mark of an occupied node; a negative index or an empty record does nothing.
void DrawGraphNodeMark(int node);
// Removes every mark and clears every flag.
void ClearGraphNodeMarks();
// Clears the marks, then flags and marks every existing node of the graph's item list.
void RedrawGraphNodeMarks();
// Flags and marks a node that is not flagged yet; false when it was flagged already.
bool SelectGraphNode(int node);

// Which nodes the graph tool may pick, by their cover code: bits 1 mesh nodes (code 0), 2 cover nodes
// (above 0, 99 too), 4 cover-detail nodes (below 0), 8 ground-surface nodes (99); 256 none; 0 no
// filter (the tool is not in use).
enum GraphNodeFilterBits : int {
    kFilterMeshNodes = 1,
    kFilterCoverNodes = 2,
    kFilterCoverDetail = 4,
    kFilterSurfaceNodes = 8,
    kFilterNone = 256,
};
int& GraphNodeFilter();
// Whether the node passes the filter: without one, when nodes are shown and it is no cover-detail node
// unless those are shown; with one, when a set bit matches its code.
bool NodePassesGraphFilter(int coverCode);

// The nearest occupied node that passes the filter to the model point, by its stored page position,
// strictly within the pick radius of `mapping`; the first in table order on equal distances. -1 when
// none.
int FindNearestContourNode(const PageMapping& mapping, double x, double y);

// Flags and marks every occupied, unflagged node that passes the filter whose page position lies in the
// rectangle of two page points (edges included). The number flagged.
int SelectGraphNodesInRectangle(PagePoint a, PagePoint b);

// Flags as on-page scratch every occupied node within the model box of the two points grown by the
// coincidence tolerances whose vertical distance to the line through them is within the y tolerance
// (any node of the box when the points share their x). The count.
int MarkNodesNearLine(const PageMapping& mapping, float ax, float ay, float bx, float by);
// Selects and marks every node MarkNodesNearLine flagged (whatever the filter); the number selected.
int SelectNodesNearLine(const PageMapping& mapping, float ax, float ay, float bx, float by);
