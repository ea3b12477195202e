#pragma once
// Starting the solver or the results program for the current data file, or bringing the one started
// earlier to the front. The program is found by its bare file name on the search path; it learns the
// main frame's endpoint from its command line and announces itself there.

#include <string>
#include <vector>

#include "platform/core/MessageSink.h"

// String ids of the program file names and of the failure text in the model-definition program's table.
enum LaunchString : int {
    IDS_CANNOT_FIND = 1502,      // "Cannot find "
    IDS_SOLVER_PROGRAM = 1503,   // the solver's file name
    IDS_CONTOUR_PROGRAM = 1504,  // the results program's file name
};
// The file names the loaded names are compared with (exactly, case included).
inline constexpr const char kSolverProgramName[] = "Pellora2";
inline constexpr const char kContourProgramName[] = "Pellora3";

// The launcher's settings. Every new model reads them from the profile (section "Settings", values
// "AutoStartSolve" and "AutoExitSolve"), so a change made in the profile counts from the next new model.
struct PeerLaunchFlags {
    int autoStartSolve;  // the solver starts solving at once, and solves again when brought forward
    int autoExitSolve;   // the solver exits when its run has ended
    int linkContour;     // the results program is always linked
};
PeerLaunchFlags& LaunchFlags();

// The arguments a peer is started with, its file name first: the data-file path (a path that carries
// its own enclosing quotes is passed without them; an empty path as an empty argument); for the
// solver then 0 (no partner), the main frame's endpoint, "/s" when the path is not empty and
// automatic start is on, "/x" when automatic exit is on; for the results program the main frame's
// endpoint.
std::vector<std::string> PeerCommandLine(const std::string& programName, const std::string& dataFilePath,
                                         pellora::OwnerId mainWindow, bool autoStart, bool autoExit);

// Starts the program whose file name is string `programNameId` with `dataFilePath`. When the solver or
// the results program started earlier still runs, it is brought to the front instead (the solver is
// also asked to solve again when automatic start is on). True when a program was started or brought
// forward; false, after "Cannot find " and the name, when it could not be started.
bool LaunchPeerProgram(int programNameId, const std::string& dataFilePath);

// Whether the solver or the results program (by its string id) started here still runs.
bool IsPeerProgramRunning(int programNameId);
