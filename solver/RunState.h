#pragma once
// The run values of the solver beside its model store: the flags the user interface sets and the
// calculation thread polls, the counters of the drivers and the open convergence log. One run exists
// at a time; while the computing flag is set the counters belong to the calculation thread.

#include <atomic>
#include <string>
#include <thread>

#include "framework/InitialConditionFiles.h"

// Whether the iterations of a pass go on.
enum class HaltState : int {
    Iterate = 0,         // iterate on
    SearchFinished = 1,  // the phase-change search has found nothing more to mark
    EndPass = 2,         // stop iterating this pass
};

struct SolverRunState {
    std::atomic<int> halt{0};   // Halt Iteration was asked for
    HaltState haltState = HaltState::Iterate;
    int iteration = 0;          // iteration of the current review pass, from 1
    int review = 0;             // review pass, from 1
    std::atomic<int> saveStep{0};  // the current step writes its result files (Halt Iteration reads it)
    int convergenceLog = -1;    // open descriptor of the convergence log
    int convergenceLogNew = 0;  // the log was created new; its heading is still to be written
    int convergenceData = 0;    // the log holds rows (the Graph button's logic)
    InitialConditionFileSet initialFiles = InitialConditionFileSet::None;
    std::string lockFilePath;
    std::thread thread;
    std::atomic<bool> threadRunning{false};  // from its creation until it has posted its finish
    // The run's files could not be put back into the project archive (they stay in its shared folder):
    // a batch run must not end as a success then.
    std::atomic<bool> archiveUpdateFailed{false};
};

SolverRunState& SolverRun();

// The computing flag (the store's): 1 while a run is in progress. Stop clears it from the user
// interface; the thread polls it. Polled on the calculation thread while the run is paused, it waits
// there until the run is resumed or stopped, so a pause never stops the thread while it holds a lock
// or waits for a window.
bool IsComputing();
void SetComputing(bool computing);

// Called first on the calculation thread: its polls of the computing flag honour a pause.
void MarkCalculationThread();

// Pauses the calculation thread at its next poll of the computing flag, or lets it go on.
void SetRunPaused(bool paused);
bool IsRunPaused();

// The iteration and step counters as the numerics read them (the soil model's run state), copied from
// the run state and the store.
void PublishRunCounters();
