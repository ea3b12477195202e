#pragma once
// Reading the function sections of a data file (KFUNCTION ... RDFUNCTION). The model data file reader
// reads all ten; the function import tools read one section of another data file with the same code.

#include "framework/DataFileLines.h"
#include "model/ModelRecords.h"

// The keyword of a kind's section ("KFUNCTION" ... "RDFUNCTION"); the reader recognises a section by
// its first nine characters.
const char* FunctionSectionKeyword(FunctionKind kind);
constexpr std::size_t kFunctionKeywordLength = 9;

// Reads the function records of one section, from the line after its keyword line up to the record
// whose number equals `count`, into `table` (record n at index n - 1; the table holds `count` records
// when the section is complete). `version` is the file's format version. Each record's old points and
// curve are released before it is replaced. Returns 1; 0 with the fault recorded in `source` when a
// line is missing or unreadable, or a number lies outside 1..count.
int ReadFunctionSection(DataFileLineSource& source, FunctionKind kind, FunctionTable& table, int count,
                        float version);

// Replaces the points of `curve` by `curve.pointCount` lines "x y" (a block of at least one point).
// Returns 1; 0 with the fault recorded, or after "Not enough memory available." (the curve then has
// no points).
int ReadFunctionPoints(DataFileLineSource& source, FunctionCurve& curve);

// Whether each header of a kind's section is followed by a description line in a file of `version`
// (the hydraulic functions gained theirs in version 3).
bool FunctionSectionHasDescriptions(FunctionKind kind, float version);

// Releases a function's points and closed-form curve.
void ReleaseFunctionBlocks(FunctionCurve& curve);
