#pragma once
// The transient driver: every step of the time-step table after the current one is solved by
// nonlinear iterations inside boundary-review passes, then its fluxes, storage and water balance are
// taken and, on a saved step, its result files written. With adaptive stepping (a maximum change other
// than 100 %) a table step is reached in sub-steps: a trial iteration chooses the increment
// (AdaptTimeStep), and a sub-step that uses up its iterations without converging is repeated with
// half the increment, down to the minimum applied increment.

// 1 when the last step is done; 0 on failure (after the message) or Stop.
[[nodiscard]] int RunTransientAnalysis();

// One solve of the iteration: heads and temperatures from the solution, a suction beyond two thirds of
// the unit system's maximum held there. 1, or 0 after a message.
class CWettingStep;
// `wetting`, when given, places the nodes that wet from dry soil in Newton's iterations (WettingStep.h).
[[nodiscard]] int SolveTransientIteration(const CWettingStep* wetting = nullptr);

// Rewrites the current step's increment for the sub-step about to be solved, from the step values the
// driver keeps in the run state (SolverRun().adaptiveStep). Returns 0.
int AdaptTimeStep();

// The copies of the water node states and the climate nodes a sub-step can go back to. 1, or 0 after
// "Insufficient available memory.".
[[nodiscard]] int SaveStepState();
[[nodiscard]] int RestoreStepState();
