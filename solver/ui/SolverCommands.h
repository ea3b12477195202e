#pragma once
// The commands of the solver's main window: File New, Open Data File, Start Time, Open Initial
// Conditions, Exit, the help commands, and those posted by code (the exit request, the read of a path
// the link handed over). Their handlers are listed in SolverTables.cpp.

#include <string>

// Makes `path` the current data file as Open Data File does: the program reset as by File New, the
// file read, refused when its analysis is run by a partner. 1, or 0 after the message that says why.
// During a run the file is held, with the link's requests, until the run ends, and 0 is returned.
int OpenChosenDataFile(const std::string& path);
