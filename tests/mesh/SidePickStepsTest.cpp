// Picking a side by its two corners: the sequence of clicks and what each one asks the tool to do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/SidePickSteps.h"

// Feeds scripted clicks through StepSidePick one at a time on a single SidePickState, so what a
// click does depends on the stage the click before it left. The actions of all clicks are
// compared, but the node pair only of the last step. The final stage must be 2 when that last
// click started a pair and 1 otherwise, so a finished, dropped or cancelled pair never leaves the
// tool waiting for a second corner.
TEST(SidePickStepsTest, ClickSequencesStartApplyOrDropAPair) {
    using A = SidePickAction;
    struct Case {
        const char* what;
        bool clearedFirst;
        std::vector<long> clicks;  // corner node numbers, 0 off the corners
        std::vector<A> actions;
        long first, second;  // the nodes of the last step
    };
    const Case cases[] = {
        {"two corners apply their side", false, {3, 7}, {A::PairStarted, A::ApplyPair}, 3, 7},
        {"the same corner twice applies nothing", false, {3, 3}, {A::PairStarted, A::SameNode}, 3, 3},
        {"off the corners first tries a side", false, {0}, {A::TrySide}, 0, 0},
        {"off the corners during a pair cancels it", false, {3, 0}, {A::PairStarted, A::Cancelled}, 3, 0},
        {"after a pair the next corner starts anew",
         false,
         {3, 7, 9},
         {A::PairStarted, A::ApplyPair, A::PairStarted},
         9,
         0},
        {"a cleared state cancels off the corners", true, {0, 0}, {A::Cancelled, A::TrySide}, 0, 0},
        {"a cleared state starts a pair on a corner", true, {5, 6}, {A::PairStarted, A::ApplyPair}, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SidePickState state{1, 0, 0};
        // Clearing changes the meaning of the next click only: a first 0 then gives Cancelled,
        // where the fresh state gives TrySide, and a second 0 gives TrySide again.
        if (c.clearedFirst) ClearSidePick(state);
        SidePickStep step{};
        std::vector<A> actions;
        for (long node : c.clicks) {
            step = StepSidePick(state, node);
            actions.push_back(step.action);
        }
        EXPECT_EQ(actions, c.actions);
        EXPECT_EQ(step.first, c.first);
        EXPECT_EQ(step.second, c.second);
        EXPECT_EQ(state.stage, step.action == A::PairStarted ? 2 : 1);
    }
}
