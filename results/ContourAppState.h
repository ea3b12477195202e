#pragma once
// What the results program knows beside its model: the open data file, whether another program of the
// suite started it, and the flags that live for one command (an open, a reload) or until the next
// Time Increments choice.

#include <string>

struct ContourAppState {
    std::string currentFileName;        // CurrentFileName: the open data file; empty when none
    long long launcherWindow = 0;       // LauncherWindow: the launching program's link endpoint; 0 on its own
    bool openInProgress = false;        // from the start of Open or a recent file to its end
    bool reloadInProgress = false;      // while command 230 reopens the file
    bool pendingReload = false;         // a reload's message was held back in the background
    std::string pendingReloadFile;      // the file of that reload, opened again at the next activation
    bool watchSolution = false;         // the new-results watch is on
    bool preselectLoadedSteps = false;  // the Time Increments dialog starts with the loaded steps chosen
    bool stepsClosedByItself = false;   // the last Time Increments choice found a single step only
};

ContourAppState& ContourApp();

// The position of the file name in `path` (after the last '/' or '\'), 0 when there is no folder.
int FileNamePosition(const std::string& path);
