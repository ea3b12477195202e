#pragma once
// The state a run starts from, loaded before the calculation thread starts.

#include "framework/InitialConditionFiles.h"

// Fills the heads (with their previous-step and previous-iteration copies) and the previous values of
// the temperatures and concentrations for the initial-condition files of the run. Without files a
// transient run outside the plan view starts from the initial water table when the data file has one
// (the pressure head limited to the table's largest suction), every other run from zero pressure at
// every node. 1, or 0 after a message.
int ReadInitialConditions(InitialConditionFileSet files);
