#pragma once
// The texts of the read-only review lists of boundary conditions: one row per node with its hydraulic
// condition, and one row per element side and kind of edge condition.

#include <array>
#include <string>
#include <vector>

#include "model/ModelRecords.h"

// Only a density-dependent analysis shows the Concentration column of the node list.
bool ReviewShowsConcentration(std::int32_t analysisType);

// #, Type, Action, Fn. #, Mod. Fn. #, Review and Concentration. Action, Fn. # and Mod. Fn. # read "---"
// for a unit flux outside plan view (its value lives on the sides); Action also with a function. The
// concentration is empty unless the analysis shows it, and "---" for types that carry none.
using NodeReviewRow = std::array<std::string, 7>;
NodeReviewRow NodeReviewTexts(const DefineNode& node, std::int32_t analysisType, bool planView);

// One tab-separated row per side with a hydraulic edge condition, in table order, then one per side
// with a gas edge condition: nodes, elements, flux, function and modifier.
std::vector<std::string> EdgeReviewRows(const EdgeTable& edges);
