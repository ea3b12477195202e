#pragma once
// The question before the results program drops unsaved settings (New, Open, Time Increments, a
// reload, closing), and the seam to the settings-file writer that answers Yes.

#include "results/ui/ContourHooks.h"

// "Save current changes: " and the open file's name ("(untitled)" when none), with Yes, No and Cancel.
// 2 for Yes, 1 for No, 0 for Cancel.
int ContourAskSaveChanges();

// Asks, and on Yes saves the settings. 0 when the user cancels or the save fails, else 1. The caller
// tests whether there are unsaved changes.
int SaveIfModified();

// Writes the settings file of the open problem (Save): 1 when saved. Installed by the settings-file
// code; without it Save is a wiring fault.
void InstallContourFileSaver(ContourFileSaver saver);
int SaveContourFile();

// The string ids of the question.
constexpr int kSaveChangesQuestion = 1065;
constexpr int kContourCaptionText = 1033;
