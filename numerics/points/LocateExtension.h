#pragma once
// Finding the extension of a data-file name, which the solver replaces to name the files of a run.

// position = the index just after the last '.' of the file name (the folders of a path do not count),
// length = the length of the whole name; 1. Without a '.' in the file name: "Invalid Data File Name."
// and 0, the position then meaningless. Both separators, '/' and '\', end a folder name.
int LocateExtension(const char* name, int& position, int& length);
