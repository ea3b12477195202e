#pragma once
// Whether a result file was written for a given step: the elapsed time on its step line against the
// step's. The solver uses it for the steps a run may start from and for a chosen initial-condition
// file; the results program for the steps it can show.

#include <string>

// 1 when the fifth line of the file at `path` holds, after its first integer, a number (read as " %*d
// %f") equal to `expected` within the common tolerance 2^-16 (CompareWithTolerance); 0 when the file
// has fewer than five lines, that number cannot be read, or it differs; -1 when the file cannot be
// opened as a project file. Shows no message: callers say what a mismatch means to them. The file is
// read through a line reader state of its own, released before the return.
int CheckDataFileVersion(const std::string& path, double expected);
