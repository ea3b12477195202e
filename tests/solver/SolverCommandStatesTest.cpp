/*
 * Checks which menu commands the solver offers in five situations, by asking
 * IsSolverCommandEnabled about a command id and a set of facts and comparing the answer with a
 * table. The facts are plain values, so no window, store or run is needed.
 */
#include "solver/SolverCommandStates.h"

#include <gtest/gtest.h>

#include "resources/solve/SolveIds.h"

namespace {

// Each menu command across the states of the run: idle with nothing loaded, a transient, a steady and
// a coupled model loaded, and a transient run computing.
TEST(SolverCommandStates, MenuCommandsFollowTheRunAndTheLoadedAnalysis) {
    // The flags are positional, so their order must follow the struct. Here the first is set only
    // while computing, the second wherever a model is loaded, the third only for the coupled model
    // and the fourth only for the steady one.
    const SolverCommandFacts empty{false, false, false, false};
    const SolverCommandFacts transient{false, true, false, false};
    const SolverCommandFacts steady{false, true, false, true};
    const SolverCommandFacts coupled{false, true, true, false};
    const SolverCommandFacts computing{true, true, false, false};
    struct Case {
        const char* name;
        int id;
        bool empty, transient, steady, coupled, computing;
    } cases[] = {
        {"New", IDM_NEW, false, true, true, false, false},
        {"Open Data File", IDM_OPEN_DATA_FILE, true, true, true, false, false},
        {"Start Time", IDM_START_TIME, false, true, false, false, false},
        {"Open Initial Conditions", IDM_OPEN_INITIAL_CONDITIONS, false, true, false, true, false},
        {"Exit", IDM_EXIT, true, true, true, false, false},
        {"Help Topics", IDM_HELP_TOPICS, true, true, true, true, true},
        {"Using Help", IDM_USING_HELP, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        // The five checks below do not stop the loop, so the command's name is what tells which
        // row a failure belongs to.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSolverCommandEnabled(c.id, empty), c.empty);
        EXPECT_EQ(IsSolverCommandEnabled(c.id, transient), c.transient);
        EXPECT_EQ(IsSolverCommandEnabled(c.id, steady), c.steady);
        EXPECT_EQ(IsSolverCommandEnabled(c.id, coupled), c.coupled);
        EXPECT_EQ(IsSolverCommandEnabled(c.id, computing), c.computing);
    }
}

}  // namespace
