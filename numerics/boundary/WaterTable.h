#pragma once
// The elevation of the initial water table at a given x, for the initial conditions of a run.

// The elevation at x, linear between the WATERTABLE points and constant beyond the first and the last.
// 1, or 0 after message 1083 when there are no points or x lies in no interval.
[[nodiscard]] int InterpolateWaterTable(double x, double& elevation);
