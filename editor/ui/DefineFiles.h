#pragma once
// The definition program's file commands: New Problem, Open, Import, a recent file, the command line's
// file, Save and Save As. A failed open puts the previous model and path back; a failed save keeps the model
// marked as changed; a cancelled file dialog changes nothing.

#include <string>

#include "editor/ui/DefineApplication.h"

// The file dialogs of Open and Save As: the chosen path, or "" when cancelled. Tests replace them.
void InstallDefineFileChoosers(DefineFileChoosers choosers);

// Gives the project-file services the program's wait cursor, beep, recent-file lists and Save As.
void InstallDefineProjectFileUi();

// Asks whether to save the changes and saves on Yes. 0 when the user cancels or the save fails.
int SaveIfModified();
// Saves the model under its path, or under a chosen one (`saveAs`, or an untitled model). 1 when saved;
// 0 when cancelled, refused or failed (after its message; the model then stays marked as changed).
int SaveModel(bool saveAs);
// Opens `path` (empty: asks with the Open dialog). A file that cannot be opened leaves the previous
// model and path as they were. Recent-file entries whose file is gone are dropped from the list.
void OpenModelPath(const std::string& path, bool recent);
// Import Data File: asks for a sibling product's data file and reads its mesh as an untitled model,
// the reader following the chosen filter entry. A file that cannot be read leaves the previous model.
void ImportModelPath();
// Replaces the model with an empty one, after asking about unsaved changes.
void NewProblem();
// File New: asks about unsaved changes, then offers the New dialog: the user's default settings, the
// original settings, or a template, which is opened as an untitled model.
void NewFromDialog();
