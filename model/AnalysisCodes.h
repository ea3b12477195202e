#pragma once
// The analysis type and view as the data file's ANALYSIS line codes them (type 1 steady state,
// 2 transient, 3 consolidation, 4 density-dependent; view 1 two-dimensional, 2 axisymmetric, 3 plan),
// one table for the reader and the writer so that a saved file reads back the same.

#include <cstdint>

#include "model/ModelRecords.h"

int CodeOfAnalysisType(std::int32_t id);
// An unknown code is density-dependent, as the last type.
std::int32_t AnalysisTypeOfCode(int code);

int CodeOfAnalysisView(std::int32_t id);
// An unknown code is the plan view, as the last view.
std::int32_t AnalysisViewOfCode(int code);
