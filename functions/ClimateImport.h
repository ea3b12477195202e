#pragma once
// Import of a climate data set from another data file into the set the Climate Data dialog edits. The
// dialog asks for the file, lists its sets, and the chosen one replaces the model's set and the
// dialog's working copy; the dialog's Cancel still puts back the set it opened on.

#include <string>
#include <vector>

#include "functions/ClimateEditor.h"

struct ClimateSetChoice {
    int number = 0;  // the set number of its CLIMATE line (0 when the line has none)
    std::string name;  // its description, or "(not named)"
};

// The CLIMATE sets of a data file, in number order; a number found twice is offered once, with its
// first description; a negative number is not offered. False after a message when the file cannot be
// opened or read, or holds no CLIMATE line ("No climate data found.").
bool ListClimateSets(const std::string& path, std::vector<ClimateSetChoice>& sets);

// The choice as the list shows it: "3 - Saskatoon 1998".
std::string ClimateSetChoiceText(const ClimateSetChoice& choice);

// Reads the set numbered `number` (0: the first set) of the file into the editor's model set, then
// reloads the editor from it. A set the reader refuses (after its message), or a file without that
// set, leaves the model and the editor as they were. True when the set was read.
bool ImportClimateSet(const std::string& path, int number, ClimateEditor& editor);
