#pragma once
// The model data file (".qnd"): the keyword text file that the definition program writes and all
// three programs read. Sections always come all of them and in one order, FILEINFO to CLIMATE, each
// line in a fixed printf layout; numbered tables write their count on the keyword line and one line
// per record whose number is not 0, so a section may hold fewer records than its count.

#include <string>

// The format version this program writes: the program's version text (string 1001, "5.20") as a
// float.
float DataFileFormatVersion();

// The product tag of the FILEINFO section (string 1571, "PELLORA").
std::string DataFileProductTag();

// Writes the whole model to the open file through WriteLine. Returns 1; 0 as soon as a line cannot
// be written (the line writer has shown its message) and the rest of the file is not written; 0
// after "Cannot access memory handle." when there is no model. It does not flush: the caller sends
// "clearbuf" and closes the file. The model changes in one way only: a steady-state analysis has its
// time-step count set to 0.
int WriteModelDataFile(int file);
