#pragma once
// Which of the three programs this process is, and the windows its shared routines report to. The
// programs share their framework code but number their string-table texts independently, so a
// shared routine that shows a message picks the id of the running program.

#include "platform/core/MessageSink.h"

enum class PelloraProgram { Define = 1, Solve = 2, Contour = 3 };

// Set once at start-up (installing a program's string table sets it too); Define until then.
void SetRunningProgram(PelloraProgram program);
PelloraProgram RunningProgram();

// Picks the id of the running program from the three programs' ids of one text.
int ProgramStringId(int defineId, int solveId, int contourId);

// The main window (the frame of Pellora1 and Pellora3, the main window of Pellora2) and the view
// window (the model view, the results view, or again the solver's main window). 0 = none yet.
void SetMainWindowOwner(pellora::OwnerId owner);
pellora::OwnerId MainWindowOwner();
void SetViewWindowOwner(pellora::OwnerId owner);
pellora::OwnerId ViewWindowOwner();
