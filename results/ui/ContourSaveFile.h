#pragma once
// Save and Save As of the results program, its side of the program link, and the new-results watch.
//   Save writes the settings member of the open project (into its archive when it has one).
//   Save As lets the user choose another target: a compressed project (".qnz") receives the
//   project's files, with the solution (filter entry 1) or without it (entry 2), and the program
//   then works on that project's data file; a plain data-file name (entry 3) copies nothing and only
//   the settings file is written there.
//   The link answers the model-definition program's unsaved-changes query and its news that it has
//   saved, reopens a path received as copy-data, and follows a new file and the end of the program.
//   Unlinked, the program offers once to show new results when a run of the solver has ended.

#include <functional>
#include <string>

#include "platform/core/LinkMessage.h"
#include "results/ui/ContourHooks.h"

// Replaces the file dialog (tests); an empty chooser puts the dialog back.
void InstallSaveAsChooser(SaveAsChooser chooser);

// Bit 0 of the flags of SaveContourFile: Save As.
constexpr int kSaveAsFlag = 1;

// Saves the settings; with Save As, or with no problem open, the user chooses the target first. 1
// when the settings were written: the changes are then saved and the save time taken. 0 when the
// dialog was cancelled, the target refused or the project could not be copied, or when the write
// failed after its message ("Cannot open file.", "Cannot write to disk."): the changes then stay
// unsaved and the program stays on the file it had.
int SaveContourFileWithFlags(int flags);

// Reads the sketch objects of both settings files of `dataFile` again: the own file's as this
// program's, then the page file's as the model-definition program's (or the page file alone). A file
// that cannot be read shows "Error reading sketch data from file" with its path. 1; 0 when the path
// is no project file of the family.
int ContourReloadSketchObjects(const std::string& dataFile);

// When unlinked and watching, with no run holding the lock, and the convergence log's time changed:
// asks whether to show the new results. No stops the watch until the next reopen; Yes saves changes
// (after asking), ends the tool and posts the reopen. 1 when the reopen was started.
int CheckForNewResults();

// The reply to a link message, 0 for one this program does not take.
long long ContourDispatchLinkMessage(const pellora::LinkMessage& message);

// Installs Save, Save Default Settings, the solution time and the new-results check in the command
// and view hooks.
void InstallContourSaving();
