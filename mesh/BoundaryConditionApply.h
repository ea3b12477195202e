#pragma once
// Selecting nodes for the boundary-condition tool and writing its set of conditions into the selected
// nodes or the element sides between them. A selected node is one whose pick byte (workMark) is set.
// Every operation works on the process-wide model.

#include <cstdint>

#include "mesh/BoundaryConditionTemplate.h"

// Which nodes a selection may take, by their cover code: with category 0 a node passes when the view
// shows nodes and its code is >= 0, or when the view shows cover detail; otherwise bit 1 takes code 0,
// bit 8 code 99, bit 2 codes > 0 and bit 4 codes < 0.
struct NodePickFilter {
    int category;
    bool showNodes;
    bool coverDetail;
};
bool PassesNodePickFilter(const DefineNode& node, const NodePickFilter& filter);

// Selects the nodes within the coincidence tolerances of the line from (x1, y1) to (x2, y2): inside the
// line's box grown by the tolerances and, unless the line is vertical, within the y tolerance of the
// line measured vertically. Clears the pick byte of every other node. Returns how many it took.
long SelectNodesAlongLine(float x1, float y1, float x2, float y2, const NodePickFilter& filter);

// Selects the nodes in the box (bounds included); with `surfaceOnly` only ground-surface nodes (cover
// code 99), as side picking with a climate data set wants. Returns how many it took.
long SelectNodesInBox(float x1, float y1, float x2, float y2, const NodePickFilter& filter, bool surfaceOnly);

// True when node number index + 1 is a corner of some element; false for an index outside the table.
bool IsElementCornerNode(long index);

// What an application changed, for the view to redraw: the page positions of the nodes it wrote or
// examined, grown by the margin of the node symbols.
struct BoundaryApplyResult {
    bool written;
    std::int32_t left, top, right, bottom;  // page units; valid when written
};

// Writes the set into every selected node of an element, once per element. Sides at a selected corner
// lose their edge conditions, and a neighbouring node that only carried the mark of such a side loses
// its hydraulic condition. A mid-side node whose two unselected corners both carry edge conditions is
// left alone. Marks the model modified when it wrote; the caller records the undo step.
BoundaryApplyResult ApplyNodeBoundaryConditions(const BoundaryConditionTemplate& bc);

// Gives every side whose two corners are selected the set's unit fluxes (elements without a material,
// or whose material has no conductivity function, are skipped), writes the set into the side's nodes
// and clears every pick byte. A side missing from the edge table is skipped. Marks the model modified
// when it wrote; no undo step is recorded.
BoundaryApplyResult ApplyEdgeBoundaryConditions(const BoundaryConditionTemplate& bc);
