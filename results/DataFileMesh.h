#pragma once
// The mesh of the model data file as the results program reads it: the version, title and stamps, the
// materials with their colours, the nodes with their boundary data, the elements, the pole of the
// infinite elements, the flux sections and the edge boundary data, after which the side table is
// built. Sections are recognised wherever they stand; one that comes again replaces what it gave.

#include <string>

#include "framework/DataFileLines.h"

// Reads the open data file through `lines` (the caller resets the line reader afterwards) into the
// results model. Returns 1 at the end of the file. Returns 0 when a line is missing or malformed, a
// count or number is out of range (a count larger than the file could hold, more than 255 materials, a
// byte field beyond 255, an element with other than 1, 3, 4 or 9 integration points), a row number
// exceeds its section's count, or an element names a node the
// NODE section does not hold: the fault is recorded in `lines` for the caller's message (the last
// case shows its own message naming `path`), and the model is left as it was.
int ReadDataFileMesh(DataFileLineSource& lines, const std::string& path);
