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
[[nodiscard]] int SolveTransientIteration();

// Rewrites the current step's increment for the sub-step about to be solved. Returns 0.
int AdaptTimeStep();

// The copies of the water node states and the climate nodes a sub-step can go back to. 1, or 0 after
// "Insufficient available memory.".
[[nodiscard]] int SaveStepState();
[[nodiscard]] int RestoreStepState();

// The step values AdaptTimeStep reads beside the table; the driver keeps them.
struct AdaptiveStepValues {
    double target = 0.0;             // the elapsed time the table step ends at
    double scheduled = 0.0;          // the table's increment of the step
    int subStepsDone = 0;            // sub-steps of the step done so far
    int averageIterations = 0;       // per sub-step, for the iteration-count method
    int lastIterationCount = 0;      // iterations of the last sub-step
};
AdaptiveStepValues& TransientStepValues();
