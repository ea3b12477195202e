#pragma once
// Picking an element side of the model's edge table with the mouse: the side whose perpendicular
// foot, in view coordinates, lies nearest to the point and within the pick radius.

#include <cstddef>

// Looks for the side nearest to the model point (x, y). Only sides whose perpendicular foot lies
// between their two end nodes count; of two equally near sides the earlier row wins. With
// `surfaceOnly` only sides whose two nodes are both ground-surface nodes (cover code 99) count.
// Returns 1 with the row in `row` and (x, y) moved onto the foot; 0 when no side is within the pick
// radius (x, y unchanged); -1 when the table is empty. Nothing is shown. Moving the cursor onto the
// foot is the caller's.
int FindNearestEdge(double& x, double& y, std::size_t* row, bool surfaceOnly);
