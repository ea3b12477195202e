#pragma once
// Whole-model changes that either happen completely or not at all. A file read fills the model table
// by table; when it fails half way, the model must be the one it was before, never half of each.

#include <functional>

#include "model/ModelStore.h"

// A deep copy of `source` in `copy`: the tables and every block their records own (function points
// and curves, segments of flux sections and water-table lines). False when memory runs out; `copy`
// then owns no block.
bool DuplicateModelStore(const DefineModelStore& source, DefineModelStore& copy);

// Sets the model aside, runs `change` on it, and keeps the result only when `change` returns 1; any
// other result, or memory that runs out inside `change` (after "Not enough memory available."), puts
// the model back exactly as it was (the blocks `change` made are released).
// Returns the result of `change`, or 0 after "Not enough memory available." when the model could not
// be set aside (nothing then ran).
int ChangeModelAtomically(const std::function<int()>& change);
