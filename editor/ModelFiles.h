#pragma once
// Moving the definition program's model between its tables and the project's files: the data file
// with its page file (model.qnd with model.qn2) and the results program's settings file (model.qn3),
// loose in a folder or as members of a compressed project.

#include <string>

// The page file of a data file for reading: the path with its last character replaced by the last
// character of ".qn2" (model.qnd gives model.qn2). Empty for an empty path.
std::string PageFilePathToRead(const std::string& dataFile);
// Replaces everything after the last "." of `path` by `extension` (given with or without its dot).
// Returns 1; 0 with `path` unchanged when it has no "." after its first character.
int ReplaceExtension(std::string& path, const std::string& extension);
// The page file of a data file for writing: the extension replaced by ".qn2", or appended to a path
// without one.
std::string PageFilePathToWrite(const std::string& dataFile);

// Reads the file of the model's current path with the reader of `importKind` (ModelFileInput.h): the
// page file first (a missing one shows "Cannot read DEFINE QN2 file..." once and the model gets the
// default layout fitted to its nodes), the results program's sketch objects, then the data file. An
// older file than version 5.0 is offered the conversion to a compressed project. Returns 1; 0 when the
// data file could not be opened or read (after its message; the model is then reset, the path kept);
// -1 when the reset or the default layout failed.
int OpenModelFile(int importKind);

// The import kind of a sibling product's data file chosen with Import's filter entry `filter` (counted
// from 1): the first two entries read as kind 2, the third as 3, the fourth as 5; 2 for any other.
int ImportKindOfFilter(int filter);

// Whether a model can be saved as `path`: a data file or a project archive of this program. A name of
// one of its other files (the page file, the results program's settings, a result file) or of another
// product's would have the page file written over the data file, or read back under another name.
bool IsModelFileName(const std::string& path);

// Writes the data file and then the page file of the model's current path, each whole or not at all,
// each put back into its compressed project. Returns 1; 0 after the message of the first failure (the
// files not yet replaced are as they were).
int WriteModelFiles();

// The question before a model with changes is replaced: "Save current changes: " and the file's name
// or "(untitled)". 2 for Yes, 1 for No, 0 for Cancel.
int AskSaveChanges();
