#pragma once
// The definition program's own settings in the profile section "Settings": the undo depth, read at
// start-up with the undo manager's built-in depth as the default and written back at exit.

#include <string>

// The undo depth the profile holds, or `builtIn` when it holds none.
int ReadUndoDepth(int builtIn);
void WriteUndoDepth(int depth);

// A depth typed into the Options dialog: the new depth when `text` is a whole number of 0 or more,
// else `pending` unchanged.
int ParseUndoDepth(const std::string& text, int pending);

// Writes the solver's options "AutoStartSolve" and "AutoExitSolve" (0 or 1) into "Settings".
void WriteSolveOptions(bool autoStart, bool autoExit);
