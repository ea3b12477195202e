#pragma once
// The gas equation of a run (numerics/EquationsAndUnits.h, 3), solved once after the water and heat of a
// steady analysis have converged and once after every step of a transient one. Per element, with the
// point weight w of the water and heat matrices, D and H from GasProperties.h and the point's state:
//   Kg = sum w D B'B                   diffusion
//   Mg = sum w theta_eq N N'           storage, theta_eq = theta_a + H theta_w   (transient only)
//   Rg = sum w decay theta_eq N N'     first-order decay
// Mg and Rg are lumped on every element, keeping their totals (LumpStorageMatrix). A transient step is
// implicit (backward Euler) over the step's increment dt:
//   (Mg + dt (Kg + Rg)) c = Mg cn + dt Q
// and the steady state is its limit for a long step, decay included:
//   (Kg + Rg) c = Q
// with cn the concentrations at the start of the step and Q the nodal gas fluxes of the Free nodes; a
// Prescribed node holds its concentration. The nodal loads are collected in the gas block of
// NodalFluxTable. Everything is read through the installed views (soil, element mesh, equation,
// assembly, boundary and gas models).

// Records the gas state of every point of the element (gas blocks 0 to 4) and returns its matrices;
// Mg stays 0 outside a transient analysis. 1, or 0 after a message (a point that cannot be read, a
// Jacobian determinant that is not positive, a missing view).
[[nodiscard]] int ComputeGasElementMatrices(long element, double Kg[8][8], double Mg[8][8], double Rg[8][8]);

// Fill the gas block of NodalFluxTable with the step's loads and prescribed concentrations, zero
// GasSystem, add every element that is not of a null material and apply the loads (ApplyGasBoundaryLoads).
// 1, or 0 after a message.
[[nodiscard]] int AssembleSteadyGasEquations();
[[nodiscard]] int AssembleTransientGasEquations();

// The nonzero loads of the Free nodes to the right-hand side, then the concentrations of the Prescribed
// nodes into GasSystem. 1, or 0 after the system's message.
[[nodiscard]] int ApplyGasBoundaryLoads();

// How a gas solve ended.
enum class GasSolveOutcome : int {
    Failed = 0,        // nothing stored (after a message): the run ends
    Solved = 1,        // the concentrations are stored
    NotConverged = 2,  // stored, but the iterative solve used all its iterations (reported)
};

// The gas solve of a step: the current concentrations become the step's start, the boundaries are set
// up, the equations assembled for the analysis type and solved (directly, or iteratively as the run
// says; a broken-down iterative solve is solved again directly). Every node with a gas equation takes
// its solution, any value below 1e-10 (negative ones included) as 0; a node without one 0. An iterative
// solve that ends at its iteration limit is reported in the run's iteration list ("Not converged: ...").
[[nodiscard]] GasSolveOutcome SolveGasTransfer();

// The gas flowing into the nodes of element `element` (index from 0) at the current concentrations:
// (Kg + Rg) c, plus Mg (c - cn) / dt in a transient analysis, per slot (0 for empty slots). Summed over
// the elements this is a Prescribed node's reaction and a Free node's applied flux. 1, or 0 after a
// message.
[[nodiscard]] int ComputeGasElementFluxes(long element, double q[8]);
