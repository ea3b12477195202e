#pragma once
// Before a run with vegetation: every vegetated climate node names a leaf-area-index, a root-depth and a
// plant-moisture-limiting function that the data file holds, with their points in ascending order of day
// (or pressure), and with no negative leaf area index or limiting factor.

// 1, or 0 after the message naming the first node or function that fails.
int CheckVegetationFunctions();
