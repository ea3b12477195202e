#pragma once
// The liquid conductance of an element in a time-stepping analysis, built between its node pairs. With
// S = sum w B' A B the element's conductances at unit conductivity (A the anisotropy tensor for K = 1,
// w the point weight with the radius of the axisymmetric view), the conductance between nodes i and j is
//   C_ij = k_ij S_ij (i != j),   C_ii = -sum_{j != i} C_ij,
// k_ij a mean of K of the element's material between the two nodes' current pressures. The liquid flux
// into node i is then sum_j C_ij (h_j - h_i), gravity included (a column at rest stays at rest), and with
// a uniform K it is the Galerkin matrix K S itself (the rows of S sum to zero).
//   Kirchhoff   k_ij = (Phi(p_j) - Phi(p_i)) / (p_j - p_i), Phi the integral of K over p: exact for steady
//               capillary flow between the two nodes, so a front entering dry soil moves at the rate its
//               pressures say even across coarse elements (numerics/EquationsAndUnits.h).
//   Arithmetic  k_ij = (K(p_i) + K(p_j)) / 2.
//   Points      no pairs: K at the integration points, interpolated from the nodal K.

#include "numerics/assembly/ElementMatrices.h"
#include "numerics/points/SoilPoint.h"

enum class ConductivityMean { Kirchhoff, Arithmetic, Points };

// The mean the time-stepping runs take (Kirchhoff unless set otherwise, for measurements).
void SetConductivityMean(ConductivityMean mean);
[[nodiscard]] ConductivityMean CurrentConductivityMean();

// While one lives on a thread, the model's functions are taken as unchanged: the conductivity tables
// compare a function's rows with their own once per pass instead of at every element.
class ConductivityPass {
public:
    ConductivityPass();
    ~ConductivityPass();
    ConductivityPass(const ConductivityPass&) = delete;
    ConductivityPass& operator=(const ConductivityPass&) = delete;
};

// S += w B' A B over the slots that hold a node.
void AddUnitConductances(double S[8][8], const double B[2][8], const double A[2][2], double w,
                         const bool hasNode[8]);

// The pair conductances C of the element `point` belongs to (its material, its nodes' current pressures
// and elevations; a plan view takes a suction as 0) from its unit conductances S, into `C`; with
// `derivatives`, the change of the liquid flux C (p / gamma_w + y) with each nodal pressure through the
// k_ij: conduction for the p / gamma_w part, gravity for the y part. 1, or 0 after a message when the
// material's conductivity function is missing.
[[nodiscard]] int BuildPairConductances(const double S[8][8], const SoilPoint& point, ConductivityMean mean,
                                        double C[8][8], ConductivityDerivatives* derivatives);
