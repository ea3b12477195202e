#pragma once
// How far the sub-steps of adaptive time stepping must move a run's elapsed time. A run reaches its end
// in at most kMostSubSteps sub-steps of its least increment: the start refuses a minimum increment below
// that, and a step whose sub-steps stay below it many times in a row (an increment lost in rounding, say)
// ends the run instead of logging sub-steps for ever while it holds the model.

// The sub-steps a run may take to reach its end at its least increment. At this count an increment is
// still a millionth of a millionth of the run, far above the rounding of the elapsed time.
inline constexpr double kMostSubSteps = 1e12;
// Sub-steps in a row that may move the elapsed time less than the least increment.
inline constexpr int kMostStalledSubSteps = 1000;

// The least increment of a run that ends at the elapsed time `runEnd`.
double LeastIncrement(double runEnd);

// Watches the sub-steps of one table step.
class CSubStepProgress {
public:
    explicit CSubStepProgress(double runEnd) : least_(LeastIncrement(runEnd)) {}

    // Notes a sub-step that ran from `start` to `end`; false once kMostStalledSubSteps sub-steps in a row
    // moved the elapsed time less than the least increment. The first of them started at FirstStall().
    bool Advanced(double start, double end);
    double FirstStall() const { return stallStart_; }

private:
    double least_;
    int stalled_ = 0;
    double stallStart_ = 0.0;
};
