#pragma once
// The root uptake of the plants on a vegetated climate node, part of the per-step thermal set-up of a
// climate node: the plants transpire a share of the step's potential evaporation that grows with their
// leaf area index, and take that water out of the nodes of the root zone below the node, each giving the
// part its stretch of the root zone holds, limited by how dry that node is. A node that takes up water
// becomes a flux node (hydraulic type TotalFlux, thermal type RootUptake) for the rest of the run; the
// hydraulic set-up of each later step clears its flux before this routine gives it the new one.

#include <map>
#include <utility>
#include <vector>

#include "numerics/vegetation/RootZone.h"

// The fields of the climate node that the root uptake reads and writes. Depths of water in millimetres
// per step, negative for a loss.
struct ClimateTranspiration {
    double stepPotentialEvaporation;  // read
    double stepEvaporation;           // read
    double stepTranspiration;         // written: the water the plants took up in the step
    double cumulativeTranspiration;   // the step's transpiration is added
    double contributingLength;        // boundary length the climate node stands for
    double coverThickness;            // depth of the cover below the node; 0 for a model without cover
};

// What the root uptake keeps over a run: the column of nodes below each climate node (the mesh does not
// change during a run) and whether the run has already said that a vegetated node has no root depth.
// Made when a run starts and dropped when it ends.
class CRootUptakeRun {
public:
    // The column below climate node `node`, found on first use. Null after a message.
    const std::vector<ColumnNode>* Column(int node, double halfWidth);
    // True the first time only.
    bool FirstNodeWithoutRoots() { return !std::exchange(toldNoRoots_, true); }

private:
    std::map<int, std::vector<ColumnNode>> columns_;
    bool toldNoRoots_ = false;
};

// Sets up the root uptake below climate node `node` (index from 0) for the step of `increment` on
// climate day `day`. Without the vegetation option or a leaf-area-index function the node transpires
// nothing and its cumulative transpiration is set to 0. Otherwise:
// - the potential transpiration PT is the share of the potential evaporation that the leaf area index
//   gives (no more than the potential evaporation, never a gain);
// - the root depth is that of the day, no deeper than the cover where the model has one; a node that
//   would transpire but has no root depth takes up nothing, and the run says so once;
// - each root-zone node gives its share of PT times the plant moisture limit at its pressure, no more
//   than the potential evaporation leaves after the evaporation and the uptake so far; the share
//   becomes the node's nodal flux (per unit of contributing length and time);
// - a node that takes part in the boundary review or has a boundary condition of its own gives
//   nothing, and its share is not counted;
// - the step's transpiration is added to the cumulative one.
// 1, or 0 after a message when a view is missing or a node cannot be read or written.
int SetUpRootUptake(int node, int day, double increment, ClimateTranspiration& climate, CRootUptakeRun& run);
