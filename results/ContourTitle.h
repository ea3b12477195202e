#pragma once
// The texts of the results program's window: its title (with the mark of a solution older than its
// data file) and the step pane of its status bar.

#include <string>

// "PELLORA CONTOUR - " and the file name of `path` (never its folder), or "(untitled)" when empty.
std::string ContourWindowTitle(const std::string& path);

// The title as the frame shows it: when the data file can be found (also inside its project archive)
// a blank follows, and "(Solution out-of-date)" unless a result file is newer than the data file.
std::string FramedContourTitle(const std::string& title, const std::string& dataFile);

// Whether a file of the project named like the data file, other than the data, page and settings
// files, was written after the data file. False also when the data file cannot be found.
bool ResultNewerThanDataFile(const std::string& dataFile);
// Whether the data file can be found, loose or in its project archive.
bool DataFileFound(const std::string& dataFile);

// The step pane: "Step: (none)" without an open problem or chosen step; otherwise "Step: " and the
// first chosen step ("(init)" for the initial conditions), with "...N" for the last one when several
// are chosen; "Steady-State" for an open steady-state problem.
std::string StepPaneText();

// String ids of the texts.
enum ContourTitleString : int {
    kUntitledText = 1064,
    kSteadyStatePaneText = 1488,
    kOutOfDateText = 10045,
    kContourTitleText = 61234,
};
