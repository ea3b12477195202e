#pragma once
// The steady-state driver: nonlinear iterations (assemble, solve, heads back, convergence test) inside
// boundary-review passes that may switch reviewed nodes between head and flux, then the final
// integration-point state and the result files of step 0 (material properties, then heads).

// 1 when the results were written; 0 on failure (after its message) or when the run was stopped. A failure
// while the two files are written removes both, so that they never come from different runs.
[[nodiscard]] int RunSteadyAnalysis();
