#pragma once
// The steps of picking an element side by its two corner nodes with the boundary-condition tool: the
// first corner starts a pair, the second completes it, and a click off the corners either tries the
// side under the cursor (before a pair is started) or cancels the pair.

struct SidePickState {
    int stage;   // 1 waiting for the first corner, 2 for the second, 0 cleared (after a refused pick)
    long first;  // node numbers, 0 none
    long second;
};

enum class SidePickAction {
    PairStarted,  // the dialog waits (disabled) for the second corner
    ApplyPair,    // select the nodes along first-second and apply the conditions to their sides
    SameNode,     // the second corner was the first again: nothing is applied
    TrySide,      // not on a corner before a pair: pick the nearest side, or start a box
    Cancelled,    // not on a corner during a pair: the pair is dropped
};

struct SidePickStep {
    SidePickAction action;
    long first;
    long second;
};

// One click; `cornerNode` is the number of the nearest node when it is an element corner, else 0.
// Every step but PairStarted leaves the state at stage 1 without nodes.
SidePickStep StepSidePick(SidePickState& state, long cornerNode);

// The state after a pick that was refused (an invalid field): neither stage, no nodes.
void ClearSidePick(SidePickState& state);
