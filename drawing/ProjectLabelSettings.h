#pragma once
// What the settings page of a project label edits: one row per item of the label, with the item's
// title (a custom string of the whole project) and whether this label includes it, and the separator
// between titles and values (a custom string too). The page works on a copy of these and applies it
// when its dialog is confirmed: titles and separator for every label of the project, the choice of
// items for the label it edits.

#include <string>
#include <vector>

#include "drawing/DynText.h"

// The longest title or separator the page takes, in characters.
constexpr std::size_t kProjectLabelTitleLength = 274;

struct ProjectLabelRow {
    unsigned labelId = 0;  // the string id of the item's title
    std::string title;     // the working title
    bool include = false;
};

struct ProjectLabelSettings {
    std::vector<ProjectLabelRow> rows;
    std::string separator;
};

// The rows of every item with their current titles and the label's choice, and the current separator.
ProjectLabelSettings ReadProjectLabelSettings(const CDynTextProjID& label);

// The row's fixed name: the title's string-table text, whatever title is working.
std::string ProjectLabelRowName(const ProjectLabelRow& row);

// Every working title and the separator back to their string-table texts.
void ResetProjectLabelTitles(ProjectLabelSettings& settings);

// Stores the titles that differ from the current ones and the separator as custom strings (a text
// equal to the string-table text removes the override), each cut to kProjectLabelTitleLength
// characters without splitting one, and the included rows into the label's item mask, keeping the
// mask's bits above the rows. Returns whether a title or the separator changed (every label on the
// page then shows it).
bool ApplyProjectLabelSettings(const ProjectLabelSettings& settings, CDynTextProjID& label);
