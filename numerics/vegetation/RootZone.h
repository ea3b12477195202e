#pragma once
// The root zone below a climate node, found from the mesh geometry: whatever the node numbering, the
// roots take water from the nodes under the climate node, one per elevation, each for the stretch of the
// root depth around it.

#include <vector>

#include "numerics/vegetation/VegetationFunctions.h"

// A node of the column below a climate node.
struct ColumnNode {
    int node;  // index from 0
    double y;
};

// The nodes below climate node `node` (index from 0) nearest to its vertical line, from the top down:
// among the nodes with equations that lie lower and whose x is within `halfWidth` of the climate node's,
// one per elevation, the one nearest to the line. 1, or 0 after a message when a view is missing or a
// node cannot be read.
int FindRootColumn(int node, double halfWidth, std::vector<ColumnNode>& column);

// A node of the root zone with the stretch of it that the node stands for, as depths below the climate
// node.
struct RootZoneNode {
    int node;  // index from 0
    double top;
    double bottom;
};

// The nodes of a column (from the top down) that lie strictly between the climate node's elevation
// `surfaceY` and the root depth `rootLength` below it, with their stretches: they meet half-way between
// neighbouring nodes, the first starts at the surface and the last ends at the root depth, so together
// they cover the whole root zone once.
std::vector<RootZoneNode> RootZoneStretches(double surfaceY, const std::vector<ColumnNode>& column,
                                            double rootLength);

// The water that the stretch [top, bottom] of a root zone of length `rootLength` takes up out of the
// potential transpiration PT (same sign as PT): the integral over the stretch of the uptake density,
// PT / L for the rectangular distribution and 2 PT / L (1 - depth / L) for the triangular one. The shares
// of stretches that cover the root zone add up to PT. 0 for a root length that is not above 0.
double ComputeRootUptakeShare(double top, double bottom, double potentialTranspiration, double rootLength,
                              RootDistribution distribution);
