#pragma once
// Cleaning the element table after nodes were removed or renumbered.

// Removes every element that names a missing node among its first three corners (or a missing fourth
// corner) and clears its side rows; a reference to a missing mid-side node becomes 0. The table then
// ends with its last used record, and the infinite-element pole follows when elements went. Returns 1;
// 0 after "Not enough memory available." with the model as it was.
int RebuildEdgeReferences();
