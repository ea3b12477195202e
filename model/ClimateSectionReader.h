#pragma once
// Reading the CLIMATE section of a data file: the model data file reader reads the model's data set,
// and the climate import tool reads the data set of another data file with the same code.

#include <string>

#include "framework/DataFileLines.h"
#include "model/ModelRecords.h"

// Whether `line` is the keyword line of a climate data set that the caller wants. A line whose first
// word is not exactly "CLIMATE" gives false and leaves both places as they were. For a keyword line,
// `setNumber` becomes its number (0 when it has none) and `description` its text (empty when it has
// none); true when `wanted` is 0 or equals the set number.
bool ReadClimateHeader(const std::string& line, int wanted, int& setNumber, char (&description)[80]);

// When `line` is a CLIMATE keyword line, reads the data set that follows it into `climate` (header
// values, then the days, whose old block is released first). Returns 1, also when `line` is not a
// climate keyword line (nothing is read then); 0 with the fault recorded when a line is missing or
// unreadable, its day count is then 0.
int ReadClimateData(DataFileLineSource& source, const std::string& line, ClimateDataSet& climate);
