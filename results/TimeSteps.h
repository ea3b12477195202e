#pragma once
// The steps of a solved problem that can be viewed: the analysis and its time steps from the data
// file, the saved steps whose head files exist and still belong to the data file's time sequence (the
// entries of the View Time Increments lists), and the table of steps chosen for viewing.

#include <string>
#include <vector>

#include "results/ResultsRecords.h"

// Reads the analysis kind, the geometry, the unit weight of water and the time steps of the current
// data file into the model (a data file of analysis type 3 or another type has no time steps). 1; 0
// after "Cannot open file." or "Cannot read file.  Line:" with the file and the line, the model then as
// it was.
int ReadTimeStepList();

// The texts of the list entries: the steady state, the initial conditions, and a saved step with its
// elapsed time. Sorted as text they stand in the order initial conditions, steady state, 1, 2, ...
std::string SteadyStateEntry();
std::string InitialStepEntry();
std::string StepEntry(int step, float elapsedTime);

// The entries of every step that can be viewed, sorted. A steady state lists step 0 when its head file
// exists; otherwise the initial conditions when their head file exists, then each saved step whose head
// file holds that step's elapsed time (CheckDataFileVersion). A step whose head file holds another
// time is left out, and one warning names the first such step. Returns 1 with at least one entry; 0
// after "Steady-state head file (.h00) not found." or, with no entry, "Cannot open head file.".
int ListAvailableSteps(std::vector<std::string>& entries);

// The choice the View Time Increments dialog makes without being shown: with one entry it is taken,
// and with several and `automatic` (a reload) the last one. Returns 1 when the steps were built
// (BuildResultSteps), with `closedByItself` telling whether a single entry was taken; 0 when the
// dialog must be shown; -1 when building the steps failed.
int ChooseStepsWithoutDialog(const std::vector<std::string>& available, bool automatic, bool& closedByItself);

// Resets the model (keeping the data-file path) and builds the steps to view from the entries, in
// their order. 1; 0 after "At least one time increment must be selected." for no entry, or when the
// model reset fails.
int BuildResultSteps(const std::vector<std::string>& entries);

// The start of the available entry of a step that is in the table (for pre-selecting the steps that
// were viewed): the initial-conditions entry, or the step number as the entries write it.
std::string StepEntryPrefix(const ResultStep& step);

// The data file's path without its extension (the whole path when it has none): the start of every
// result file's name.
std::string ResultBase(const std::string& dataFilePath);
