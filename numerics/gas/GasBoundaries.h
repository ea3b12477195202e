#pragma once
// The gas boundary conditions of a step. Every node with a gas equation is Prescribed (a concentration)
// or Free (a nodal flux, or nothing); the value in force for the step is the node's boundary function
// times its modifier when it has a function, else the value it carries from step to step (the data
// file's to begin with). A unit flux on element edges (or, in the plan view, on the nodes themselves)
// becomes nodal fluxes with the shares of the edge's shape functions (EdgeFluxes.h).

// Finds the mid-side node of every gas edge; once when a run starts. 1, or 0 after a message when an
// edge belongs to no element.
[[nodiscard]] int MatchGasEdgeBoundaries();

// Every node's gas edge load for the step: in the plan view a unit-flux node's unit flux (its boundary
// function's value when it has one) times the area it represents; otherwise each gas edge's unit flux
// (its function's value when it has one, without modifier) shared among its nodes. 1, or 0 after a
// message.
[[nodiscard]] int ComputeGasEdgeLoads();

// The value of boundary function `function` at the current time; `node` (from 1) is not used. 1, or 0
// after a message.
[[nodiscard]] int EvaluateGasBoundaryFunction(long node, int function, double& value);

// The edge loads, then each node's gas status and value in force: Concentration nodes Prescribed,
// every other node with a gas equation Free (a total flux, a unit-flux node's edge load, or no load);
// modifiers are taken at the node's concentration at the start of the step. The carried value of the
// concentration and total-flux nodes becomes the value in force. 1, or 0 after a message (after
// "Cannot compute Applied Flux for q Boundary." when the edge loads failed).
[[nodiscard]] int SetUpGasBoundaries();
