#pragma once
// The water stored at the nodes of one element in a time-stepping analysis, lumped by nodes: each node
// slot holds a share V of the element's volume (the diagonal of sum w N N', scaled to keep its total) and
// the water content of the element's material at that node's own pressure. The storage of a step is then
// sum V (theta(p) - theta(pn)) over the nodes: it conserves mass whatever the shape of the water-content
// curve, and a node that wets stores what its water content says, not what a point between a wet and a
// dry node would.

#include "numerics/properties/SoilModel.h"

struct ElementPointShare;

// One element's nodal storage; slots without a node hold 0.
struct NodalWaterStorage {
    double volume[8];         // V of each slot (over the element's thickness, times the radius in the
                              // axisymmetric view)
    double theta[8];          // theta at the node's current pressure
    double previousTheta[8];  // theta at its pressure at the previous time step
    double slope[8];          // d theta / d p at the current pressure, at least the smallest storage slope
    double pressure[8];       // the current pressure
};

// Element `element` (index from 0) from the nodes' current and previous-step heads. 1, or 0 after a
// message when the element, its nodes or its geometry cannot be read or its material has no
// water-content function (message 1156).
[[nodiscard]] int ComputeNodalWaterStorage(long element, NodalWaterStorage& storage);

// The sums the volumes come from, gathered by a pass over the element's points that opens them anyway.
struct LumpedVolumeSums {
    double diagonal[8] = {};  // sum w N_k N_k
    double total = 0.0;       // sum w (sum N)^2
    void Add(const double N[8], double w);
};

// The storage of element `element` from the sums of all its points, as ComputeNodalWaterStorage gives
// it; `settings` are the model's, and `share`, when given, what the pass over its points read of it.
// 1, or 0 after the same messages.
[[nodiscard]] int FinishNodalWaterStorage(long element, const LumpedVolumeSums& sums,
                                          const SoilSettings& settings, NodalWaterStorage& storage,
                                          const ElementPointShare* share = nullptr);
