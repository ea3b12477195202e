#pragma once
// Geometry built on the mesh once it is read: the table of element sides with their edge boundary
// conditions, element centres, the outlines of the integration regions of each element, the
// extrapolation of integration-point values to the nodes, and three primitives of plane geometry on
// elements. Everything works on the results model; elements are given by their 1-based position in
// the element table, nodes by their number.

#include <cstddef>

#include "platform/core/RecordTable.h"
#include "results/ResultsRecords.h"

// Adds every side of every element to the side table: a new side gets its first element, a side met
// again gets the smaller and the larger of its element1 and the new element (so a side met a third
// time drops its element2). With `fromNodes`, outside a plan view, a new side whose two end nodes have
// the hydraulic type 3 or 5 (unit flux) takes their condition (ContourInitEdgeBoundaryFromNodes), and
// afterwards every node of those types keeps only its type: its value, function and modifier live on
// the sides. A side from a node to itself, and a side that names a node the node table does not hold,
// is no side. Returns 1 when a side was met that already had two elements, else 0; -1 after "Cannot
// access memory handle." when the table cannot grow (table and nodes are then as they were).
int ContourAddElementEdges(int fromNodes);

// Looks for the side of two nodes (either order) in rows sorted by (node1, node2): 1 with its index;
// 0 with the index at which it would have to be inserted.
int ContourFindEdge(long nodeA, long nodeB, const ContourEdge* rows, std::size_t count, std::size_t& index);

// Inserts `row` at `index` (the end for a larger index) and counts it. 1; 0 after "Cannot access memory
// handle." when the table cannot grow, the table then as it was.
int ContourInsertEdge(pellora::RecordTable<ContourEdge>& table, const ContourEdge& row, std::size_t index);

// The hydraulic edge condition of a new side from its end nodes: the mean of their boundary values,
// the function and modifier of `first`, flag 1.
void ContourInitEdgeBoundaryFromNodes(ContourEdge& row, const ContourNode& first, const ContourNode& second);

// The mean of the element's corners (four, three when corner 4 is empty, two when corner 3 is empty as
// well). (0, 0) for a position outside the element table or an element without corners.
void ComputeElementCentre(long element, float& x, float& y);

// Rebuilds the integration-region outlines and marks, one record per element. 1; 0 after "Not enough
// memory available." (the old tables are then kept).
int BuildGaussRegionOutlines();

// The integration point (from 1) of region `region` (from 1) of an element; 0 when the element has
// fewer points than the region number, another point count, or is not in the table.
int RegionToIntegrationPoint(long element, int region);

// The values at the eight node slots of a triangle with 1 or 3 integration points from the values at
// its points (ExtrapolateTrianglePointValues); zeros for other elements and positions.
void ExtrapolatePointValuesToNodes(long element, const double* pointValues, double nodeValues[8]);

// Natural coordinates (r, s) of the point (x, y) in a triangle (type 3) or quadrilateral (type 4) whose
// corners are given as (x, y) pairs. Returns 1; 0 when the point has no such coordinates: a
// quadrilateral whose equation has no real root, or a corner arrangement without area (whose division
// would give no number).
int LocalCoordinatesInElement(double& r, double& s, double x, double y, const double* corners, int type);

// 1 when (x, y) lies inside or on the boundary of the triangle (type 3) or quadrilateral (type 4) whose
// corners, counter-clockwise, are given as (x, y) pairs; else 0.
int PointInElement(float x, float y, const float* corners, int type);
