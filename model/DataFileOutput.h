#pragma once
// Saving the model data file: the whole file or none of it.

#include <string>

// Writes the model to the data file `path`, through the project files: a data file of a compressed
// project is written in the archive's shared directory and then put back into the archive. The new
// file replaces the old one only when every line is on disk. Returns 1; 0 after a message when the
// file cannot be created ("Cannot open file." and the system's text), a line cannot be written (the
// line writer's "Cannot write to disk." or "Not enough memory available."), or the finished file
// cannot be put in place; the previous file is then as it was. When the archive cannot take the new
// member ("Cannot open file." and the archive's reason), 0 too: the new file stays in the archive's
// directory, which the archive layer keeps until it is written back.
int SaveModelDataFile(const std::string& path);
