#pragma once
// Opening a problem: the page file, the mesh of the data file, the head file of every chosen step, the
// vectors and fluxes of a single chosen step and every result file of the last chosen step. The caller
// has set the data-file path and built the chosen steps (BuildResultSteps), which resets the model.

// Opens the problem of the model's data-file path and chosen steps. 1 when it is open. On a failure,
// after its message, the model is reset keeping the data-file path and the chosen steps, and the
// result is 0, or -1 when the reset itself reports -1:
//   no step is chosen ("At least one time increment must be selected.", nothing reset);
//   the data file cannot be opened ("Cannot open file.") or read ("Cannot read file.  Line:" with the
//   file and line); a head file of a chosen step cannot be opened or read; the velocity or flux file of
//   a single chosen step cannot be read; the last step's result files cannot be read.
// A page file that is missing or cannot be read is reported ("Cannot read DEFINE QN2 file...") and the
// page is laid out from the mesh instead.
int OpenResults();

// Reads the head file of every chosen step in table order (the nodes then hold the last step's heads).
// 1, or the result of the model reset after the message.
int LoadHeadFilesForSteps();

// With exactly one chosen step, reads its element arrows (velocity file) and flux-section totals (flux
// file) when those files exist, and says so in vectorsLoaded and fluxesLoaded. 1, or the result of the
// model reset after the message.
int LoadSingleStepVectors();

// Puts the flux labels kept in the settings file on their segments (with flux sections, and at most
// one chosen step), then empties the list.
void ApplySavedFluxLabels();
