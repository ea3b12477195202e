#pragma once
// The starting time step of a transient analysis: a run may continue from the heads an earlier run
// saved for the step before it. This is the logic behind the step list of the Analysis Settings: which
// steps can be chosen, and the adjustments made when a model is opened or its analysis changes.

#include <functional>
#include <string>
#include <vector>

#include "model/ModelRecords.h"

// After a data file older than version 5 has been read: 0 for a steady-state analysis, 1 for any
// other.
void ResetStartStep(AnalysisSettings& analysis);

// A transient analysis whose starting step is 0 starts at step 1.
void FixDefaultStartStep(AnalysisSettings& analysis);

// Whether the head-result file of `step` of the data file exists (project archives included).
bool IsStepAvailable(const std::string& dataFilePath, int step);
// The same for the model's data file.
bool IsStepAvailable(int step);

// Makes `step` the starting step. Any step but 1 needs the results of the step before it: without
// them nothing changes and the result is false.
bool SetStartStep(AnalysisSettings& analysis, int step, const std::function<bool(int)>& isStepAvailable);

// One step the list offers: a start from the initial conditions (step 1), or after a step whose
// results were saved and are still there. Increment and elapsed time are those of the step's row; a
// start after the last row shows the last increment and the elapsed time one increment later.
struct StartStepItem {
    int step;
    float increment;
    float elapsed;
    std::string text;  // "%2.2d%20.4E %20.4E"
};

std::string FormatStartStepItem(int step, float increment, float elapsed);

// The steps offered for the time-step rows `steps`, given the steps the data file saves
// (`savedSteps`) and whether a step's results are there. An empty list of rows offers step 1 alone,
// with increment and elapsed time 0.
std::vector<StartStepItem> OfferedStartSteps(const TimeStepTable& steps, const std::vector<int>& savedSteps,
                                             const std::function<bool(int)>& isStepAvailable);

// The item to select for the starting step: the one of that step, else the first; -1 for no items.
int SelectedStartStepIndex(const std::vector<StartStepItem>& items, int startStep);
