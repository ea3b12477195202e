#pragma once
// Sorting and renumbering of the mesh. Before a model is verified and solved its nodes and elements
// take a geometric numbering without gaps: elements that refer to missing nodes go, nodes and elements
// are sorted along the chosen direction and renumbered, coincident nodes are merged, the edge table is
// re-sorted and the empty slots removed. The mesh generators call the single steps.
//
// Vertical order sorts by x and then y (columns), horizontal by y and then x (rows), ascending.
// Every step reports through the progress lines (model/VerifyProgress.h; `dialog` may be null) and
// returns 1, or 0 after "Not enough memory available." with the tables as they were (or when a stop
// was noticed).

#include "model/VerifyProgress.h"

// The whole sequence; the steps done before a failure or a stop stay done. With fewer than two nodes
// only "Sorting completed." and a blank line are reported. Returns 0 on a failure or a stop.
int SortModel(VerifyListener* dialog, int vertical);

// SortNodes, then "Sorting elements..." (with a dialog) and SortElements.
int SortNodesAndElements(VerifyListener* dialog, int vertical);

// Sorts and renumbers the nodes (empty slots last); element slots and edge rows follow.
int SortNodes(VerifyListener* dialog, int vertical);

// Sorts and renumbers the elements by the centre of their corners' bounding box and then by the mean
// of their corners (empty slots last); edge rows follow and the edge table is re-sorted.
int SortElements(VerifyListener* dialog, int vertical);

// Merges every node into an earlier one that lies within the coincidence tolerances in x and y
// (model/NodeSearch.h); element slots and edge rows then name the kept node. A node left alone is
// never within the tolerances of a kept one. The kept slot takes the record of the merged node when
// that one carries a boundary condition, a climate data set or a gas condition, unless the kept node
// is an edge-condition node (a side's flux is kept on its edge row) and the view is not Plan. The
// table is neither renumbered nor shrunk: the merged slots are empty. Expects vertical order: the scan
// from a node ends at the first node further than the x tolerance.
int MergeCoincidentNodes(VerifyListener* dialog);

// Remove the empty slots; the remaining records keep their order and are renumbered 1, 2, ...;
// references follow and a reference to an empty slot becomes 0. Every reference is renumbered
// before the table shrinks.
int CompactNodeTable(VerifyListener* dialog);
int CompactElementTable(VerifyListener* dialog);
