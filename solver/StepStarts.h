#pragma once
// Where the iterations of a time step start. From the heads the last step ended with, a step whose
// wetting front crosses a row of nodes or more (a fine mesh, or a fast front) spends its first Newton
// iteration carrying the front only part of the way: the nodes it reaches are placed along their water
// content (WettingStep.h) short of where the step leaves them, and the second iteration still moves them
// by metres of head, so that such steps take four iterations where a coarser mesh takes three. A front
// moving at a steady pace adds about as much water to a node in one step as in the last, so each free
// node that wetted over the last step starts the next where its water content has gone on by that gain
// (in proportion to the steps' increments, at most the whole of it, never past saturation). Where the front
// comes up to a node, though, its gain grows from step to step, and a node it has passed gains less each
// step: a node that wetted over each of the last three steps goes on at the pace its gains set
// (CWettingStep::ContinuedAtPace). Only the start moves: each step is converged by the same measure to
// the same tolerance as before.
//
// Only a run of fixed steps without climate does so, and only at nodes without a hydraulic condition, a
// modifier or a boundary review: the boundary set-up and the review of a step read the heads it starts
// from there.

#include <vector>

class CWettingStep;

class CStepStarts {
public:
    explicit CStepStarts(const CWettingStep& wetting) : wetting_(wetting) {}

    // At the end of a step, before its heads become the previous step's: notes the heads the step
    // started from, beside those of the two steps before it (false, and nothing noted, without the
    // memory for them).
    bool NoteStepEnd();
    // At the start of table step `step` (from 1), before its first iteration: moves each eligible node
    // that wetted over the last step on along its water content, after a step noted at its end.
    void StartStep(int step);

private:
    static constexpr int kSteps = 3;

    const CWettingStep& wetting_;
    // Each node's head at the start of the last step ([0]) and of the two before it, and the steps
    // noted at their ends (0 for none).
    std::vector<double> starts_[kSteps];
    int noted_[kSteps] = {};
    int started_ = 0;  // the step last started, whose start is not moved again
};
