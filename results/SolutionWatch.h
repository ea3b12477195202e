#pragma once
// The results program's watch on the solver's files of the open problem: the convergence log, whose
// time changes when a run ends, and the lock file a run holds while it goes on. Both are looked for
// beside the data file or in the directory of its project archive.

#include <string>

// The convergence log (".qncnv") and the run's lock file (".lkv") of a data file: everything from its
// last '.' replaced.
std::string ConvergenceFileOf(const std::string& dataFile);
std::string RunLockFileOf(const std::string& dataFile);

// Whether a run of the solver holds the data file's lock. A lock file that nobody holds (left by a run
// that was killed) is no run.
bool SolverRunHolds(const std::string& dataFile);

// Reads the modification time of the open problem's convergence log; when it differs from the time
// remembered, remembers it and returns 1. 0 when no problem is open, the log cannot be examined or its
// time is unchanged.
int RememberSolutionTime();

// Forgets the remembered time (a new problem).
void ForgetSolutionTime();
