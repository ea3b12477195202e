#pragma once
// The run values of the solver beside its model store: the flags the user interface sets and the
// calculation thread polls, the counters of the drivers, the run's equation systems, what the transient
// driver and the convergence test keep between their calls, and the open convergence log. One run exists
// at a time; while the computing flag is set these belong to the calculation thread.

#include <atomic>
#include <string>
#include <thread>

#include "framework/InitialConditionFiles.h"
#include "numerics/properties/SoilModel.h"

class CSparseSystem;

// Whether the iterations of a pass go on.
enum class HaltState : int {
    Iterate = 0,         // iterate on
    SearchFinished = 1,  // the phase-change search has found nothing more to mark
    EndPass = 2,         // stop iterating this pass
};

// The step values AdaptTimeStep reads beside the time-step table; the transient driver keeps them.
struct AdaptiveStepValues {
    double target = 0.0;         // the elapsed time the table step ends at
    double scheduled = 0.0;      // the table's increment of the step
    int subStepsDone = 0;        // sub-steps of the step done so far
    int averageIterations = 0;   // per sub-step, for the iteration-count method
    int lastIterationCount = 0;  // iterations of the last sub-step
};

// What the convergence test keeps between its calls.
struct ConvergenceMemory {
    double previousResidual = 0.0;
    double residual = 0.0;
    double oldest = 0.0, previous = 0.0, last = 0.0;  // the last three measures
    int trend = 0;                                    // 1 the residual falls, 2 it does not
    int step = -1;                                    // the step of the previous call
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
    // The run's equation systems: the calculation thread's while it runs, null otherwise.
    CSparseSystem* waterHeatSystem = nullptr;
    CSparseSystem* gasSystem = nullptr;
    AdaptiveStepValues adaptiveStep;
    ConvergenceMemory convergenceMemory;
    // The counters as the numerics read them (the soil model's run state), published by the drivers at
    // fixed points of an iteration (PublishRunCounters), and the run values the numerics update.
    SoilRunState soil;
    std::string lockFilePath;
    std::thread thread;
    std::atomic<bool> threadRunning{false};  // from its creation until it has posted its finish
    // The run's files could not be put back into the project archive (they stay in its shared folder):
    // a batch run must not end as a success then.
    std::atomic<bool> archiveUpdateFailed{false};
    // The last review pass ran out of iterations before the convergence test was met (set by the
    // convergence test at the end of every pass); the steps whose final pass did so are counted by
    // NoteStepConvergence, and a batch run that wrote its results ends with kBatchNotConverged then.
    bool lastPassRanOut = false;
    // The last iteration placed a wetting node along its water content rather than at the linear step
    // (WettingStep.h): it solved no system as it stands, and does not end its pass.
    bool wettingStepPlaced = false;
    std::atomic<int> stepsNotConverged{0};
    std::atomic<int> firstStepNotConverged{0};
    // The last boundary review still switched nodes when no review was left, so the step's seepage faces
    // had not settled; such steps are counted by NoteStepConvergence too, with the same outcome.
    bool lastReviewsRanOut = false;
    std::atomic<int> stepsUnsettled{0};
    std::atomic<int> firstStepUnsettled{0};
    // The steps whose gas solve reached its iteration limit before its tolerance: the step goes on with
    // the gas values the solve reached, and a batch run that wrote its results ends with
    // kBatchNotConverged, as for a pass that ran out of iterations.
    std::atomic<int> gasStepsNotConverged{0};
    std::atomic<int> firstGasStepNotConverged{0};
    // Whether a transient run takes the elements whose nodes did not move since its last iteration as
    // they were (numerics/assembly/ElementReuse.h); off only to compare with evaluating every element.
    // The elements the last transient run so took.
    bool reuseUnchangedElements = true;
    long reusedElements = 0;
    // Whether a transient run of fixed steps starts each step with its wetting fronts carried on
    // (StepStarts.h); off only to compare with starting from where the last step ended.
    bool continueWettingFronts = true;
};

// The exit codes of a batch run (/x).
inline constexpr int kBatchResultsWritten = 0;  // the run ended, converged, and its results are in place
inline constexpr int kBatchFailed = 1;          // it could not start, failed, was stopped, or its results
                                                // could not be put back into the project archive
inline constexpr int kBatchNotConverged = 2;    // it wrote its results, but a step did not converge (its
                                                // water and heat or its gas) or its reviews ran out
                                                // before its seepage faces settled

// Called by the drivers when a step (or sub-step) is done: counts it when its final pass ran out of
// iterations, and when its last review still switched nodes.
void NoteStepConvergence(int step);
// Called when the gas solve of a step reached its iteration limit: counts the step.
void NoteGasStepNotConverged(int step);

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

// Publishes the iteration and step counters to the numerics: copies them from the run state and the store
// into `soil`. The drivers publish before every assembly and before the fluxes of a step; between those
// points the numerics see the counters as last published.
void PublishRunCounters();
