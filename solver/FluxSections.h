#pragma once
// Flux sections cut through the mesh at the start of a run: per section, the elements it crosses with
// the points where it enters (A) and leaves (B) each of them, and the element's nodes on either side of
// the line from A to B, from which the flows across the section are summed after each step.

#include "shapes/PlaneGeometry.h"

// Builds the crossings of every flux section. A section through an element corner meets two edges at
// that one point; the repeated point is not taken for the exit, the search goes on for a second,
// distinct point. An element the section only touches at a corner gets a crossing of zero length
// (A = B) with that corner on the left and the element's other nodes on the side the element lies on:
// the flow from a node on the section into the elements right of it crosses the section too, so a
// section drawn through nodes carries the same flow as one through element interiors. 1, or 0 after
// "Insufficient available memory.".
[[nodiscard]] int BuildFluxSections();

// The flows of the step across every section: for each crossing of an active element, the element's
// conductivity, thermal vapour and gravity terms from the nodes on one side to those on the other, and
// the storage change between them; then the section sums and the cumulative volume. 1, or 0 when an
// element matrix fails (after its message).
[[nodiscard]] int ComputeFluxSectionFluxes();

// Writes the flux file of the current step (".qf"). 1, or 0 after its message.
[[nodiscard]] int WriteFluxFile();
