/*
 * Holds the single run state and lets other threads stop or pause the calculation thread. That
 * thread polls IsComputing, which blocks on a condition variable while paused; SetComputing and
 * SetRunPaused change their flags under one mutex, then wake it. The Note functions tally steps
 * that did not converge.
 */
#include "solver/RunState.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "solver/SolverModelStore.h"

SolverRunState& SolverRun() {
    static SolverRunState run;
    return run;
}

namespace {

std::mutex g_pauseMutex;
std::condition_variable g_pauseChanged;
// Written under g_pauseMutex; read without it first, so that a poll of a run that is not paused (once per
// element of an assembly) takes no lock.
std::atomic<bool> g_paused = false;
thread_local bool t_calculationThread = false;

bool ComputingFlag() {
    return std::atomic_ref<int>(SolverStore().computing).load() != 0;
}

}  // namespace

bool IsComputing() {
    if (t_calculationThread && g_paused.load()) {
        std::unique_lock<std::mutex> lock(g_pauseMutex);
        // A stop ends the wait even with g_paused still set; the read below then returns false.
        g_pauseChanged.wait(lock, [] { return !g_paused || !ComputingFlag(); });
    }
    return ComputingFlag();
}

void SetComputing(bool computing) {
    {
        std::lock_guard<std::mutex> lock(g_pauseMutex);
        // Stored under the pause mutex so the change cannot fall between the waiter's test and its
        // sleep, which would lose the wake-up.
        std::atomic_ref<int>(SolverStore().computing).store(computing ? 1 : 0);
    }
    g_pauseChanged.notify_all();
}

void MarkCalculationThread() {
    t_calculationThread = true;
}

void SetRunPaused(bool paused) {
    {
        std::lock_guard<std::mutex> lock(g_pauseMutex);
        g_paused = paused;
    }
    g_pauseChanged.notify_all();
}

bool IsRunPaused() {
    std::lock_guard<std::mutex> lock(g_pauseMutex);
    return g_paused;
}

void PublishRunCounters() {
    const SolverModelStore& store = SolverStore();
    SolverRunState& run = SolverRun();
    run.soil.currentStepNumber = store.currentStep;
    run.soil.startStepNumber = store.solveInfo.startStep;
    run.soil.iterationNumber = run.iteration;
}

void NoteStepConvergence(int step) {
    SolverRunState& run = SolverRun();
    // The old count 0 marks the first such step: steps 3 and 5 give a count of 2 and a first step
    // of 3.
    if (run.lastPassRanOut && run.stepsNotConverged++ == 0) run.firstStepNotConverged = step;
    if (run.lastReviewsRanOut && run.stepsUnsettled++ == 0) run.firstStepUnsettled = step;
}

void NoteGasStepNotConverged(int step) {
    SolverRunState& run = SolverRun();
    if (run.gasStepsNotConverged++ == 0) run.firstGasStepNotConverged = step;
}
