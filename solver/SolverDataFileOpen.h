#pragma once
// Opening the data file the solver reads.

#include <string>

// Opens the data file at `path` (looked up ignoring case) for reading: a descriptor to close with
// close(), or -1.
int OpenSolverDataFile(const std::string& path);
