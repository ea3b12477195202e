#pragma once
// When each command of the solver's main window may be chosen. The states hold nothing of their own:
// they are worked out again from the run state and the loaded model whenever the menu is refreshed.

// What the command states depend on.
struct SolverCommandFacts {
    bool computing = false;  // a run computes
    bool loaded = false;     // a data file is loaded
    bool coupled = false;    // its analysis is run by a partner (consolidation, density-dependent)
    bool steady = false;     // its analysis is steady-state
};

// The facts of the program now.
SolverCommandFacts GatherSolverCommandFacts();

// Whether the command may be chosen; commands without a rule always may.
bool IsSolverCommandEnabled(int id, const SolverCommandFacts& facts);
