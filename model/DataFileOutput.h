#pragma once
// Saving the model data file: the whole file or none of it.

#include <string>

#include "framework/ReplacementFile.h"

// Creates the file that will take the place of the project file `path` when it is complete. Project
// files are plain files in their folder here, found ignoring case (an existing "Dam.QND" is replaced
// by a save to "dam.qnd"); members of a compressed project are written in the archive's shared
// directory by the archive-aware opening, which takes this over. False with errno set.
bool OpenProjectFileOutput(const std::string& path, CReplacementFile& output);

// Writes the model to the data file `path`: the new file replaces the old one only when every line
// is on disk. Returns 1; 0 after a message when the file cannot be created ("Cannot open file." and
// the system's text), a line cannot be written (the line writer's "Cannot write to disk." or "Not
// enough memory available."), or the finished file cannot be put in place; the previous file is then
// as it was.
int SaveModelDataFile(const std::string& path);
