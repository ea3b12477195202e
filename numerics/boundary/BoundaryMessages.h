#pragma once
// String ids (solver string table) of the boundary routines.

// "Cannot compute Applied Flux for q Boundary."
constexpr int kAppliedFluxMessage = 1028;
// "Steady-state analysis cannot have boundary function."
constexpr int kSteadyBoundaryFunctionMessage = 1029;
// "Error in computing Initial Condition from Water Table"
constexpr int kWaterTableMessage = 1083;
// "Insufficient available memory."
constexpr int kBoundaryOutOfMemoryMessage = 1138;
// "The boundary conditions of the run are not ready."
constexpr int kBoundaryModelMissingMessage = 9701;
// "Boundary Function %d is not in the model.\nVerify data file with PELLORA DEFINE."
constexpr int kMissingBoundaryFunctionMessage = 9702;
// "Modifier Function %d is not in the model.\nVerify data file with PELLORA DEFINE."
constexpr int kMissingModifierFunctionMessage = 9703;
// "Node %ld is not in the model."
constexpr int kBoundaryMissingNodeMessage = 9704;
// "Flux boundary edge %ld (nodes %d and %d) belongs to no element of the model.\nVerify data file with ..."
constexpr int kEdgeWithoutElementMessage = 9705;
// "Time step %d is not in the model."
constexpr int kMissingTimeStepMessage = 9706;
// "Node %ld has a %s boundary condition, which this solver cannot apply."
constexpr int kUnavailableBoundaryMessage = 9707;
