#pragma once
// Runoff routing: after a step, the runoff of the climate nodes runs along the ground surface (the climate
// nodes in node order) to where it can pond, and the nodes under each pond receive it in the next step.
// The surface is cut into catchments at its peaks. Each catchment collects its own runoff and whatever
// spills into it from the catchment on its left; the water ponds in its lowest part up to the level whose
// cross-section holds it, and the part that rises above the lower of the catchment's two rims spills over
// that rim, half over each when the rims are equally high. Water spilling right runs on into the next
// catchment; water spilling left lands on the rim node; water spilling over an end of the profile
// leaves it. A completely flat surface keeps its runoff as an even depth over its length.

#include <vector>

#include "numerics/vegetation/VegetationModel.h"

// The volumes (per unit thickness) that left the surface over its two ends.
struct RunoffOutflow {
    double left = 0.0;
    double right = 0.0;
};

// Routes the step's runoff of `nodes` (in node order; a node's volume is its positive runoff in mm times
// its contributing length, as metres or feet), adding each node's share to its IncomingSurfaceWater
// (which the water balance clears first) and setting PondingHead to the level over its catchment; then
// every node's SurfaceWater takes its IncomingSurfaceWater. With fewer than two nodes nothing is routed.
// What is routed plus what leaves is the runoff volume.
RunoffOutflow RouteRunoffProfile(std::vector<RunoffNode>& nodes, bool imperial);

// RouteRunoffProfile on the installed model's climate nodes. 1, or 0 after a message when a view is
// missing or a climate node cannot be read or written.
int RouteRunoff();
