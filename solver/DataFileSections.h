#pragma once
// The section readers of the solver's data-file reader. Each is entered with the section's keyword line
// as the line read last, consumes the section's lines and returns true, or false after its message.

#include "solver/DataFileInput.h"

bool ReadTitleSection(CSolverDataInput& in);
bool ReadAnalysisSection(CSolverDataInput& in);
bool ReadConvergeSection(CSolverDataInput& in);
bool ReadRunoffSection(CSolverDataInput& in);
bool ReadTimeSection(CSolverDataInput& in);
bool ReadMaterialSection(CSolverDataInput& in);

bool ReadKFunctionSection(CSolverDataInput& in);
bool ReadSFunctionSection(CSolverDataInput& in);
bool ReadTKFunctionSection(CSolverDataInput& in);
bool ReadTSFunctionSection(CSolverDataInput& in);
bool ReadLAIFunctionSection(CSolverDataInput& in);
bool ReadRDFunctionSection(CSolverDataInput& in);
bool ReadPMLFunctionSection(CSolverDataInput& in);
bool ReadMFunctionSection(CSolverDataInput& in);
bool ReadBFunctionSection(CSolverDataInput& in);
bool SkipGFunctionSection(CSolverDataInput& in);

bool ReadNodeSection(CSolverDataInput& in);
bool ReadElementSection(CSolverDataInput& in);
bool ReadPoleSection(CSolverDataInput& in);
bool ReadFluxSection(CSolverDataInput& in);
bool ReadDensitySection(CSolverDataInput& in);
bool ReadWaterTableSection(CSolverDataInput& in);
bool ReadEdgeBoundarySection(CSolverDataInput& in);
bool ReadSolveInfoSection(CSolverDataInput& in);
bool ReadClimateSection(CSolverDataInput& in);
bool ReadThermosyphonSection(CSolverDataInput& in);
bool ReadPipeSurfaceSection(CSolverDataInput& in);

// The count of a keyword line "KEYWORD count": false after "Cannot read Data file" when it is missing,
// negative, or more records of `bytesPerRecord` than the file can hold.
bool ReadSectionCount(CSolverDataInput& in, int& count, long long bytesPerRecord = 2);
// The count of numbered materials or functions: false after "Cannot read Data file" when it is missing,
// negative or above 255 (the numbers the model can give them).
bool ReadNumberedSectionCount(CSolverDataInput& in, int& count);
