#pragma once
// Finding a node at a point of the model. Two nodes are the same point when they lie within the
// coincidence tolerances in both x and y; the page mapping sets the tolerances from the page's extents
// whenever it is recomputed, and sorting, verification and the mesh tools read them.

#include <cstddef>

#include "framework/Rounding.h"  // CoincidenceTolerance

// Coincidence tolerances in model units (x, y). Zero until a page mapping sets them.
struct CoincidenceTolerances {
    float x;
    float y;
};
CoincidenceTolerances& PageCoincidenceTolerances();

// Sets the tolerances from the page's extents in model units.
void SetCoincidenceTolerances(double xMinimum, double xMaximum, double yMinimum, double yMaximum);

// The first used node with index in [first, end) that lies within the tolerances of (x, y), bounds
// included; -1 when there is none.
long FindCoincidentNode(long first, long end, double x, double y);

// The 0-based index of the node at exactly (x, y) in single precision; when there is none, a new node
// there, in the first empty slot or at the end (the model is then marked modified). -1 after "Not
// enough memory available." when the table cannot grow; the nodes stay as they were.
long FindOrAddNode(double x, double y);
