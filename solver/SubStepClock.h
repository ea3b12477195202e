#pragma once
// The time of the sub-steps of one table step. A step of the time-step table ends at its target elapsed
// time; with adaptive stepping it is reached in sub-steps, each being the step row's increment ending at
// the row's elapsed time. The clock moves the row from one sub-step to the next and owns the rule every
// move keeps: no sub-step ends past the step's end. Each move cuts with the arithmetic the results were
// made with; the ways differ in their last digits, so they stay apart.

#include "solver/RunState.h"
#include "solver/SolverRecords.h"

class CSubStepClock {
public:
    // The clock of the step in `row`; the row's increment and elapsed time now become the step's
    // scheduled increment and target in `values`.
    CSubStepClock(SolverTimeStep& row, AdaptiveStepValues& values);

    SolverTimeStep& Row() { return row_; }
    // Whether the current sub-step ends at the step's end.
    bool AtStepEnd() const { return row_.elapsedTime == values_.target; }

    // The first sub-step of the step: `increment` from `start`, cut to end at the step's end.
    void Begin(double start, double increment);
    // The sub-step solved again from its start with half the increment `lastUsed`, at least `minimum`,
    // cut to end at the step's end.
    void Halve(double lastUsed, double minimum);
    // The sub-step after a finished one: `lastUsed` again; one that would pass the step's end ends there,
    // and `lastUsed` becomes its increment.
    void Advance(double& lastUsed);
    // Lets `choose` rewrite the increment of the current sub-step, seeing the sub-step's start as the
    // row's elapsed time; the elapsed time then follows the new increment.
    template <class Choose>
    void RechooseIncrement(Choose choose) {
        row_.elapsedTime -= row_.increment;
        choose();
        row_.elapsedTime += row_.increment;
    }
    // The step's scheduled increment back in the row (the result files of a saved step show it).
    void RestoreScheduledIncrement() { row_.increment = values_.scheduled; }

    // `increment` from `elapsed`, cut so that it ends no later than `target` (AdaptTimeStep's last rule).
    static double ClipIncrement(double elapsed, double increment, double target);

private:
    SolverTimeStep& row_;
    AdaptiveStepValues& values_;
};
