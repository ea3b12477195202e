#pragma once
// A run of the solver: StartAnalysis (user-interface thread) re-reads the data file, refuses what the
// run cannot have, takes the run lock (StepFiles.h) before it writes or deletes anything, prepares the
// run and starts the calculation thread; the thread builds the equation systems, keeps the convergence
// log, runs the driver of the analysis type, cleans up on every exit (the project archive written back,
// then the run lock let go) and posts "CalcThreadMsg" Finished with its result; FinishAnalysis
// (user-interface thread, after the thread has been waited for) returns the solver to its idle state.

#include "resources/solve/SolveIds.h"

// The commands that start a run: the Start button (which alone checks the saved steps), the stress
// partner's coupled start and the transport partner's start.
inline constexpr int kStartButtonCommand = IDC_START;
inline constexpr int kCoupledStartCommand = 801;
inline constexpr int kTransportStartCommand = 102;

// 1 when the calculation thread runs; 0 after the message of the step that failed, after which the
// caller calls FinishAnalysis(0). Refused before anything is written: an archive whose name could not
// be written back (9818), values no soil or run can have (CheckRunValues), a transient restart that
// names no initial-condition file and has no head file of its own step before (4026), an earlier run
// whose mesh is not this one (CompareDataFileMeshes), a model that another program is running (9816).
int StartAnalysis(int command);

// The work tables of a run, zero-filled: the integration-point offsets and states, NodeCoverFlux,
// GaussVelocity, the NodalFluxTable and the transient nodal table. 1, or 0 after its message.
int AllocateRunWorkTables();

// The body of the calculation thread: the driver's result (1 success, 0 failure or Stop), also posted
// as the finish message's value.
int CalculationThread();

// Waits for the calculation thread to end (after its finish message).
void WaitForCalculationThread();

// Clears the computing flag, lets the run lock go, updates the windows and frees the model until the
// next start.
void FinishAnalysis(int result);
