#pragma once
// The water stored at the nodes of one element in a time-stepping analysis, in mass-conservative form:
// the storage of a step is what the water contents give, now against the previous step, not a slope
// times a pressure change, so it conserves mass whatever the shape of the water-content curve.
//
// An element without mid-side nodes lumps it by nodes: each node slot holds a share V of the element's
// volume (the diagonal of sum w N N', scaled to keep its total) and the water content of the element's
// material at that node's own pressure, so that a node that wets stores what its water content says, not
// what a point between a wet and a dry node would. An element with a mid-side node keeps it consistent
// instead: lumping its matrix this way makes the heads of a quadratic element oscillate across it.

#include "numerics/properties/SoilModel.h"
#include "shapes/GaussPoints.h"

struct ElementPointShare;

// One element's nodal storage; slots without a node hold 0. Volumes are over the element's thickness,
// times the radius in the axisymmetric view.
struct NodalWaterStorage {
    double pressure[8];  // the current pressure of each slot
    // Lumped by nodes (an element without mid-side nodes):
    double volume[8];         // V of each slot
    double theta[8];          // theta at the node's current pressure
    double previousTheta[8];  // theta at its pressure at the previous time step
    double slope[8];          // d theta / d p at the current pressure, at least the smallest storage slope
    // Consistent (an element with a mid-side node), over the points at the pressures they interpolate:
    bool consistent;
    double water[8];          // sum w N_i theta(p)
    double previousWater[8];  // sum w N_i theta(pn)
    double capacity[8][8];    // sum w N_i N_j C(p), C at least the smallest storage slope
};

// What slot k stored over the step: V (theta - theta n), or its consistent share.
double StoredOverStep(const NodalWaterStorage& storage, int k);
// The step's storage in row r of the water equations, linearised at the current pressures p*:
// sum_c Capacity(r, c) p - (the water at p* - the water at pn). Capacity joins the matrix and Load the
// right-hand side: Capacity p* - water(p*) + water(pn).
double StorageCapacity(const NodalWaterStorage& storage, int r, int c);
double StorageLoad(const NodalWaterStorage& storage, int r);

// Element `element` (index from 0) from the nodes' current and previous-step heads. 1, or 0 after a
// message when the element, its nodes or its geometry cannot be read or its material has no
// water-content function (message 1156).
[[nodiscard]] int ComputeNodalWaterStorage(long element, NodalWaterStorage& storage);

// The sums the volumes come from, gathered by a pass over the element's points that opens them anyway,
// and the points themselves for a consistent storage.
struct LumpedVolumeSums {
    double diagonal[8] = {};  // sum w N_k N_k
    double total = 0.0;       // sum w (sum N)^2
    double N[kMaxGaussPoints][8];  // of the first `points` points, as they came
    double w[kMaxGaussPoints];
    int points = 0;
    void Add(const double N[8], double w);
};

// The storage of element `element` from the sums of all its points, as ComputeNodalWaterStorage gives
// it; `settings` are the model's, and `share`, when given, what the pass over its points read of it.
// 1, or 0 after the same messages.
[[nodiscard]] int FinishNodalWaterStorage(long element, const LumpedVolumeSums& sums,
                                          const SoilSettings& settings, NodalWaterStorage& storage,
                                          const ElementPointShare* share = nullptr);
