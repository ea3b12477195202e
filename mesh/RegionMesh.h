#pragma once
// The region mesh generator: fills a region of three or four corner nodes with nodes and elements in
// one of the mesh patterns and appends them, with their sides, to the model's node, element and edge
// tables. Every mesh point becomes a new node, corners and side points included; FinishRegionMesh then
// joins the new mesh to the model. The generator remembers the table counts it started from, so that
// a preview can be taken back.
//
// Everything works on the process-wide model (Model()) on the user-interface thread.

#include <cstdint>

#include "mesh/RegionMeshSettings.h"

// Appends the mesh of `settings`. Returns 1 when it was appended; 0 when nothing was added, after a
// message: "...elements in the generated mesh would be too small..." (a side's step below the
// coincidence tolerances or the relative tolerance 2^-16), a region that is not convex, an opening
// with a radius of 0 or less or that does not lie inside the region with its liner, a region so
// distorted that an element would have two corners within the coincidence tolerances or no area (or an
// opening pattern's corners would not join into its nodes), parallel interior lines, or "Not enough
// memory available."; an opening pattern with no rings of elements makes nothing and says nothing. The
// tables are then back at their counts from before the call.
[[nodiscard]] int GenerateRegionMesh(const RegionMeshSettings& settings);

// Takes the last generation back: the three tables return to the counts (and records) they had when
// it started or when the counts were last saved.
void RollBackRegionMesh();

// Remembers the current table counts as the ones RollBackRegionMesh returns to.
void SaveRegionMeshCounts();

// Takes the last generation back together with the four corner nodes picked for the region, which sit
// just below the saved node count.
void DiscardRegionMesh();

// The number of elements `settings` make; 0 for a pattern with no layout on that many corners or a
// three-corner region whose larger count is not a multiple of the smaller.
std::int64_t CountRegionElements(const RegionMeshSettings& settings);

// Rounds x and y of every node from the saved node count on to six significant digits.
void RoundNewNodeCoordinates();

// Joins the last generated mesh to the model: rounds its coordinates, merges every node that lies
// within the coincidence tolerances of another (a corner node, a node of the model or of this mesh),
// numbers nodes and elements anew along the model's sort direction without gaps, and sorts and merges
// the edge table, so that a side shared with the model becomes one row with both elements. Returns 1;
// 0 after a message when memory runs out, the edge table cannot be sorted, a new element would have
// a side from a node to itself or hold a node twice, or a node would be a corner of one new element and
// a mid-side node of another; the tables are then restored and the generated mesh with its corner
// nodes discarded as by DiscardRegionMesh.
[[nodiscard]] int FinishRegionMesh();
