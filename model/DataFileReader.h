#pragma once
// Reading the model data file (".qnd") into the definition program's model: the files of the current
// format version and of every older one, with defaults for what older files lack. The function and
// climate sections are read by the shared section readers (FunctionSectionReader.h,
// ClimateSectionReader.h).

// Reads the whole open data file through the program's line reader state (the caller resets it before
// and sends "clearbuf" after) into the model, which NewModel has reset. Sections may come in any order;
// a section the file lacks leaves the model's value, a section that comes twice replaces the first,
// and lines of unknown sections are passed over.
//
// Returns 1 on success. On failure it returns 0 after one message that names the line and says what
// was wrong with it ("Cannot read file.  Line:" ...), and the model is exactly as it was before the
// call: a copy of it is kept aside while the file is read and put back when the read fails. The units
// of the page settings and the initial-conditions reference change only on success (through the model
// hooks).
int ReadModelDataFile(int file);

// The format version of the data file read last with success (5.20 for the current format).
float LastReadFileVersion();

// Record numbers of the numbered tables (nodes, elements, flux sections, water-table lines) above this
// are refused as corrupt.
constexpr int kMaxDataFileRecords = 10000000;
