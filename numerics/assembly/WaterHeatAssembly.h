#pragma once
// Assembly of the coupled water and heat equations of one non-linear iteration into WaterHeatSystem.
// The equations, their unknowns, the time scheme and the units: numerics/EquationsAndUnits.h.
// Unknowns are the pore-water pressure and the temperature of every node that has equations. For every
// active element (its material has a conductivity function) the water and heat element matrices are
// joined into a 16 x 16 coupled matrix, rows and columns 0-7 the pressures of slots 1-8 and 8-15 their
// temperatures:
//   [ Kw     Vh ]   steady:    water  Kw p + Vh T = Q - Gw y
//   [ Lv Vw  Kh ]              heat   Lv Vw p + Kh T = Qh
// and scattered into the sparse matrix through the nodes' equation numbers. The nodal loads are
// collected in the water and heat blocks of NodalFluxTable: a Free node's boundary flux plus the element
// loads, a Prescribed node's prescribed head or temperature.
//
// Both read everything through the installed views (CSoilModel, CElementMesh, CEquationModel,
// CAssemblyModel) and the equation model's WaterHeatSystem.

// Fills NodalFluxTable, zeroes WaterHeatSystem, adds every active element and its gravity loads, then
// applies the loads and prescribed values (ApplyBoundaryConditions). 1, or 0 when the run was stopped, a
// view or the system is missing, an element matrix failed, or the boundary conditions could not be
// applied (each after its own message, except the stop).
[[nodiscard]] int AssembleSteadyEquations();

// The implicit step of a transient analysis over the current step's increment dt with the weight theta
// of its end (1 on the first step, else TimeWeightingFactor):
//   (dt theta Kw + Sw / gamma_w) p + dt theta Vh T
//       = (Sw / gamma_w - dt (1 - theta) Kw) pn - dt (1 - theta) Vh Tn - dt Gw y + dt Q
//   dt theta Lv Vw p + (dt theta Kh + Sh) T = (Sh - dt (1 - theta) Kh) Tn - dt (1 - theta) Lv Vw pn + dt Qh
// pn and Tn being the pressures and temperatures at the previous time step and Q, Qh the boundary fluxes
// weighted between the previous and the current step. The water storage matrix is lumped on elements
// without mid-side nodes, the heat storage matrix on every element. Leaves the loads in NodalFluxTable:
// the caller applies them with ApplyBoundaryConditions. 1, or 0 as the steady form.
[[nodiscard]] int AssembleTransientEquations();

// Lumps an 8 x 8 storage matrix onto its diagonal keeping its total: every diagonal entry is scaled by
// (sum of all entries) / (sum of the diagonal), or set to 0 when that sum is 1e-20 or less in magnitude,
// and every other entry becomes 0.
void LumpStorageMatrix(double S[8][8]);

// Lumps an 8 x 8 storage matrix onto its diagonal by rows: each diagonal entry becomes the sum of its
// row, every other entry 0. Each integration point's capacity then reaches the nodes in the shares its
// temperature is interpolated from, so the heat the lumped matrix stores over a step is the sum of the
// points' capacities times their own temperature changes, however much the capacity differs between
// the points (latent heat at a point that freezes). Only for elements whose shape functions are never
// negative (no mid-side node), where no row sum can be negative.
void LumpStorageMatrixByRows(double S[8][8]);
