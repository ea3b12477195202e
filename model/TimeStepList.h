#pragma once
// The rows of the time-step list that the Time page of the Analysis Settings edits: "number TAB
// increment TAB elapsed time TAB save text".

#include <string>
#include <vector>

// Renumbers the rows from `startRow` on and recomputes their elapsed times from their increments:
// after the row before it (its number and elapsed time), or from number 1 and `startTime` for row 0.
// Nothing happens for a negative start row or an empty list.
void RenumberTimeSteps(std::vector<std::string>& rows, int startRow, float startTime);

// One row as the list shows it.
std::string FormatTimeStepRow(int number, float increment, float elapsed, const std::string& saveText);
