#pragma once
// The model half of the Key In Nodes dialog: nodes typed by number and coordinates into a private copy
// of the node table, which OK puts in place of the model's.

#include <cstdint>

#include "mesh/KeyInCopy.h"
#include "model/ModelRecords.h"

using NodeKeyInCopy = KeyInCopy<DefineNode>;

// Stores a node in the copy: a new number gets a record (the copy grows, empty slots between), a used
// or earlier deleted number keeps its other fields (boundary conditions and the rest). 1; 0 after
// "Not enough memory available." or, for a number above kMaxKeyInNumber, its message (copy unchanged).
int StoreKeyedNode(NodeKeyInCopy& copy, std::int32_t number, float x, float y, float z);

// Puts the copy in place of the node table, drops the elements that lost a corner (their sides and,
// with them, the pole follow), marks the model modified and records an undo point. 1; 0 after "Not
// enough memory available." with the model as it was.
int CommitKeyedNodes(const NodeKeyInCopy& copy);
