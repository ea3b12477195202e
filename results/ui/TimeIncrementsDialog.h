#pragma once
// The View Time Increments dialog: the saved steps of the open data file that can be viewed, moved
// between the available list and the list of steps to view. With one step only, or on a reload (which
// takes the last step), it chooses without being shown. OK builds the chosen steps, which resets the
// results model; the caller then opens the problem.

// Runs the dialog on the data file of the results model. `preselectLoadedSteps` starts the steps to
// view with the steps loaded now. 1 when steps were chosen, 0 when cancelled or when the data file
// has no step to show (after its message).
int RunTimeIncrementsDialog(bool preselectLoadedSteps);

// The captions of the two lists.
constexpr int kIncrementsAvailableText = 1140;
constexpr int kIncrementsToViewText = 1141;
// The lists' one tab stop, dialog units.
constexpr int kTimeIncrementsTabStop = 28;
