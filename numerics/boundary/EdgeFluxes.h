#pragma once
// Unit fluxes on element edges turned into nodal fluxes. Each edge spreads its flux over its end nodes and
// its mid-side node with the consistent weights of a linear or quadratic edge (times the radius in the
// axisymmetric view); in the plan view a node's unit flux is multiplied by the area it represents
// (ContributingAreas.h). The edge matching, which finds each edge's mid-side node, runs once per run;
// the distributions at the start of every step's boundary set-up.

#include <cstddef>

#include "numerics/boundary/BoundaryModel.h"

// The weights of an edge's first end node, second end node and mid-side node.
struct EdgeWeights {
    double first;
    double second;
    double midside;
};

// For an edge of length L on an element of thickness t with end nodes at x = r1 and r2 (radii in the
// axisymmetric view): L t / 2 each without a mid-side node and L t / 6, L t / 6, 4 L t / 6 with one; in the
// axisymmetric view L t (2 r1 + r2) / 6 and L t (r1 + 2 r2) / 6, or L t r1 / 6, L t r2 / 6 and
// L t (r1 + r2) / 3 with a mid-side node.
EdgeWeights ComputeEdgeWeights(AnalysisView view, double length, double thickness, double r1, double r2,
                               bool hasMidside);

// The weights of edge `index` of a list over `nodeCount` nodes, from its element's thickness and its end
// nodes' coordinates; false after a message when a node or the element is missing.
[[nodiscard]] bool EdgeWeightsOf(const SoilSettings& settings, long index, const BoundaryEdge& edge,
                                 std::size_t nodeCount, EdgeWeights& weights);

// Collects EdgeFlux, EdgeShare and (outside the plan view) ContributingLength of every node from the water
// edges, or in the plan view EdgeFlux = unit flux x contributing area for the unit-flux nodes; then copies
// each climate node's ContributingLength into its ClimateNode. 1, or 0 after a message.
[[nodiscard]] int DistributeWaterEdgeFluxes();

// The same for ThermalEdgeFlux from the thermal edges (the plan view from the thermal unit-flux nodes).
[[nodiscard]] int DistributeThermalEdgeFluxes();

// Finds the mid-side node of every edge of a list from the element it belongs to: the mid-side slot of
// the side whose corners are the edge's end nodes, in either order; 0 for a linear side or when the first
// end node is no corner of the element. 1, or 0 after a message when an edge belongs to no element.
[[nodiscard]] int MatchEdgeList(EdgeList list);

// MatchEdgeList for the water edges; runs once at the start of a run.
[[nodiscard]] int MatchEdgeBoundaries();
