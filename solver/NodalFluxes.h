#pragma once
// The flows at the nodes after a step: the element matrices of the final state multiplied by the nodal
// pressures, elevations and temperatures give each node's water flux (positive into the domain) in the
// NodalFluxTable and its liquid, vapour and total flux in the step fields of NodeCoverFlux; the
// storage change of the whole mesh over a step goes to the water balance; and values given at the
// integration points are averaged to the nodes.

// Recomputes the nodal fluxes: pass 0 over the elements that hold a boundary node, then one pass per
// cover layer. The fluxes stay at prescribed-head nodes, at nodes with an applied flux and at cover
// nodes. A steady-state analysis writes no water flux: with `asComputed` false (the result writers)
// every water flux of a steady run is cleared at the end; the boundary review asks for the fluxes as
// computed, since it decides on them. 1, or 0 when an element matrix fails (after its message).
[[nodiscard]] int ComputeNodalFluxes(bool asComputed = false);

// Adds the change of stored water over the step (summed over the active elements) to the storage term
// of the water balance; 0 in a steady-state analysis. 1, or 0 when an element matrix fails (nothing is
// added then).
[[nodiscard]] int AccumulateStorageChange();

// One value per integration point (`pointValues`, point k of element e at the element's water offset
// plus k) extrapolated to the nodes of each active element and averaged over the elements: the result
// goes to `nodeValues` (one per node); nodes that no active element reaches keep their value. 1, or 0
// after "Insufficient available memory.".
[[nodiscard]] int AverageGaussValuesToNodes(const double* pointValues, double* nodeValues);
