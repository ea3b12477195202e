#pragma once
// The element matrices of the water equation (in pore-water pressure) and of the heat equation (in
// temperature), integrated over the element's integration points. Each matrix is 8 x 8, row and column k
// belonging to node slot k + 1; rows and columns of empty slots stay 0. Per point, with the weight
// w = detJ x wr x ws x (thickness, times the radius of the point in the axisymmetric view):
//   Kw = sum w B' (K / gamma_w + Dv) B    conductivity          Kh = sum w B' (lambda + Lv Dt) B  conduction
//   Sw = sum w R N N'                     storage (time steps)  Sh = sum w C N N'   storage (Transient only)
//   Vw = sum w B' Dv B                    vapour                Vh = sum w B' Dt B  thermal vapour
//   Gw = sum w B' K B                     gravity, with the same K
// In a time-stepping analysis the liquid part of Kw and Gw is built between node pairs instead, Gw = C and
// Kw = C / gamma_w + Vw, C_ij = k_ij S_ij with the pair's mean of K (numerics/assembly/PairConductance.h),
// unless a point of the element holds ice, reads K from a file or lies under an infiltrating climate node.
// The point terms come from numerics/points and record the points' state as they are evaluated. The
// equations these matrices discretise and the units of every term: numerics/EquationsAndUnits.h.

// Element `element` (index from 0). Every output is zeroed first. 1 on success; 0 after a message when the
// element, its nodes or its thickness cannot be read, its rule is not 1, 3, 4 or 9 points, the Jacobian
// determinant at a point is not positive (the area message with the element's number), or a point term
// fails. An element with no integration points gives zero matrices and 1.
// How the liquid flux terms of the water rows change with the nodal pressures through K (the Newton part
// of the conductivity), at the nodes' current pressures p and elevations y:
//   conduction[i][j] = sum w B_i' (K / k) (B p) / gamma_w dk/dp_j
//   gravity[i][j]    = sum w B_i' (K / k) (B y) dk/dp_j
// k being K before anisotropy; 0 where K is held (limited, frozen, read from a file or steady). Between
// node pairs: conduction[i][j] = sum_l S_il dk_il/dp_j (p_l - p_i) / gamma_w, gravity with y for p / gamma_w.
struct ConductivityDerivatives {
    double conduction[8][8];
    double gravity[8][8];
};

[[nodiscard]] int ComputeWaterElementMatrices(long element, double Kw[8][8], double Sw[8][8], double Vw[8][8],
                                              double Gw[8][8],
                                              ConductivityDerivatives* derivatives = nullptr);
// Without `heatRows` (every heat equation of the element is prescribed, so nothing reads its heat rows)
// Kh and Sh stay zero and the thermal conductivity is not evaluated; Vh, which the water rows take, and
// the point state are as always.
[[nodiscard]] int ComputeHeatElementMatrices(long element, double Kh[8][8], double Sh[8][8], double Vh[8][8],
                                             bool heatRows = true);
// Both sets in one pass over the element's points, each point opened once: the matrices of the two calls
// above, in less time; with `storage`, also the element's nodal water storage from the same pass
// (numerics/assembly/NodalWaterStorage.h). `reusable`, when given, stays true only when every point took
// K from its nodes' pressures and holds no ice: the matrices then follow from the nodes' state alone.
// Sw may be null where the caller takes the storage by nodes instead.
struct NodalWaterStorage;
[[nodiscard]] int ComputeWaterHeatElementMatrices(long element, double Kw[8][8], double Sw[8][8],
                                                  double Vw[8][8], double Gw[8][8],
                                                  ConductivityDerivatives* derivatives, double Kh[8][8],
                                                  double Sh[8][8], double Vh[8][8], bool heatRows = true,
                                                  NodalWaterStorage* storage = nullptr,
                                                  bool* reusable = nullptr);
