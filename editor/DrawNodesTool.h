#pragma once
// The Draw Nodes tool without a window: a click puts a node at the (snapped) model point unless one is
// there already, and each node added is one undo point.

// A click of the tool at the model point: the index of the node there, found or added (an added node
// marks the model modified and records an undo point); -1 after "Not enough memory available." when
// the node table cannot grow (nothing changes).
long DrawNodeClick(double x, double y);
