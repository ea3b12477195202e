#pragma once
// A run that starts at a later step of its own continues the cumulative tables of the step before:
// the flux-section volumes, the water-balance totals with the climate nodes' cumulative quantities,
// and the cumulative cover-layer fluxes, read from the result files of that step.

#include <string>

#include "framework/ResultFileNames.h"

// Reads the flux-section, water-balance and cover-flux companions of the head file `headFile`.
// 1, or 0 after "File does not exist.", "Cannot open Data file.", "Cannot read Data file, check
// line:" with the line, or (a node or climate node the model does not have) "Initial Conditions mesh
// is not the same as the Data file mesh.".
int ReadRestartTables(const std::string& headFile);
