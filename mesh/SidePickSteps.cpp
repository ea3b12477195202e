/*
 * Advances a two-click pick held entirely in the caller's state, so that each click is judged by
 * the stage the click before it left.
 */
#include "mesh/SidePickSteps.h"

namespace {

SidePickStep Finish(SidePickState& state, SidePickAction action) {
    // The corners are copied out before the state is reset; in the other order the caller would
    // receive zeros.
    const SidePickStep step{action, state.first, state.second};
    state = SidePickState{1, 0, 0};
    return step;
}

}  // namespace

SidePickStep StepSidePick(SidePickState& state, long cornerNode) {
    if (cornerNode != 0) {
        // Stage 0 starts a pair just as stage 1 does, so a corner click works straight after
        // ClearSidePick.
        if (state.stage != 2) {
            state = SidePickState{2, cornerNode, 0};
            return {SidePickAction::PairStarted, cornerNode, 0};
        }
        state.second = cornerNode;
        return Finish(state,
                      state.second != state.first ? SidePickAction::ApplyPair : SidePickAction::SameNode);
    }
    if (state.stage == 1) return Finish(state, SidePickAction::TrySide);
    return Finish(state, SidePickAction::Cancelled);
}

void ClearSidePick(SidePickState& state) {
    state = SidePickState{0, 0, 0};
}
