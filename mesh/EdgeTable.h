#pragma once
// The element edge table: every side of every element once, with the one or two elements that own it
// and the boundary conditions that act along sides (hydraulic and gas unit flux). Rows are sorted by
// (node1, node2) with node1 < node2; element1 is the smaller owner, element2 is 0 on the outer
// boundary. Nodes on a side with an edge condition keep only a type mark (hydraulic UnitFlux or
// UnitFluxHeadAtElevation, gas UnitFlux); value, function and modifier live in the row. In plan view
// there are no edge conditions.
//
// Every operation works on the process-wide model (Model()). Node and element numbers are 1-based.

#include <cstddef>
#include <cstdint>

#include "framework/MessageBox.h"
#include "model/ModelRecords.h"

// Adds the sides of `elements` (the whole element table when null) to the edge table. `reset` starts
// from an empty table; `fromNodes` gives a new side the hydraulic edge condition of its two end nodes
// when both carry an edge condition, then clears the values those nodes kept (not in plan view).
// Returns 0; 1 when some side already had two elements (the third replaces the second: the caller
// decides); -1 after a message when an element refers to a missing node, has a side whose two ends
// are one node, or memory runs out. On -1 the table and the nodes are as they were.
int AddElementEdges(int reset, int fromNodes, const DefineElement* elements = nullptr, std::size_t count = 0);
// The same for the whole element table as a model is read, passing by the elements AddElementEdges would
// refuse: the sides of the others, and the conditions read onto them, are kept (sorting later removes
// the elements passed by). -1 after a message naming the first element passed by, or when memory runs
// out (the table is then as it was); otherwise as AddElementEdges.
int AddSoundElementEdges(int reset, int fromNodes);

// Looks for the side of two nodes (either order) in sorted rows. 1 with its row index; 0 with the
// index where it would be inserted.
int FindEdge(long nodeA, long nodeB, const DefineEdge* rows, std::size_t count, std::size_t* index);
// The same in the model's edge table.
int FindEdge(long nodeA, long nodeB, std::size_t* index);

// Inserts `row` at `index` and counts it. 1; 0 after a message when the table cannot grow (the table
// is then unchanged).
int InsertEdge(EdgeTable& table, const DefineEdge& row, std::size_t index);

// Puts every row in normal form: node1 < node2, element1 < element2, a lone element in element1.
int NormaliseEdges();

// Normalises, sorts by (node1, node2) keeping the order of equal rows, and merges rows of the same
// side. Returns the number of elements deleted as duplicates, or -1 after a message when memory runs
// out (the table is then unchanged).
int SortEdgeTable();

// Merges adjacent rows of the same side of the sorted table: the first row keeps its own conditions
// and takes those it lacks from the others; a side left with more than two elements keeps the two
// lowest distinct ones and the rest are deleted from the model. Returns the number of elements
// deleted, -1 when memory runs out.
int MergeDuplicateEdges();

// Orders element numbers: those whose corners differ from every earlier one first (in list order),
// then the ones repeating an earlier element's corners. `ordered` receives `count` numbers and
// `distinctCount` the number of the first kind. 1; 0 when memory runs out.
int FindDuplicateElements(const std::int32_t* elements, std::size_t count, std::int32_t* ordered,
                          std::size_t* distinctCount);

// True when the two elements have the same four corner slots as a multiset.
bool SameNodeSet(const DefineElement& a, const DefineElement& b);

// Removes elements (0-based indexes into the element table) from the rows of their sides, deleting
// rows left without an element. The element records are not changed. 1; 0 on failure.
int DetachElementFromEdges(std::size_t elementIndex);
int DetachElementsFromEdges(const std::size_t* elementIndexes, std::size_t count);

// Deletes rows by index (duplicates and indexes beyond the count are ignored), keeping the order of
// the others. 1.
int DeleteEdges(const std::size_t* rowIndexes, std::size_t count);

// Ascending order of two ints given by address, for qsort and bsearch.
int CompareInts(const void* a, const void* b);

// Rebuilds the table from the elements and puts the edge conditions back on the sides that still
// exist. A node marked UnitFlux or UnitFluxHeadAtElevation that lies on no restored side loses that
// type. Returns the result of AddElementEdges; on -1 the old table and every node are kept.
int RebuildEdgeTable(OwnerId owner);

// Removes a node's hydraulic boundary condition: its type, function, modifier, review flag and values.
void ClearHydraulicBoundary(DefineNode& node);

// Brings node marks and edge rows into step (nothing in plan view): a node whose mark no side confirms
// flips between UnitFlux and UnitFluxHeadAtElevation, and loses its hydraulic condition when none of
// its sides carries one; the end and mid-side nodes of every side with a hydraulic edge condition get
// the side's type. Returns 1.
int SyncEdgeBoundariesToNodes();

// True when a side with a hydraulic edge condition ends at `node`.
bool IsNodeOnBoundaryEdge(long node);

// Fills the hydraulic part of a new row from its end nodes: the mean of their values, the first
// node's function and modifier.
DefineEdge& InitEdgeBoundaryFromNodes(DefineEdge& row, const DefineNode& first, const DefineNode& second);

// A node marked as lying on a side with an edge condition.
bool IsEdgeBoundaryNode(const DefineNode& node);
