#pragma once
// What the Verify/Sort command and the SOLVE command do with the model before it is solved; the
// dialog that shows the lines is window code.

#include "model/VerifyProgress.h"

// The dialog's Verify/Sort button: sorts the model vertically (the model's sort order becomes
// vertical), then verifies it unless sorting failed or was stopped, marks the model modified and
// records the result as one undo step. Returns the result of the verification, 0 when sorting failed
// or a stop was noticed; VerifyErrorCount holds the errors found.
int RunVerifySort(VerifyListener* dialog);

// The SOLVE command's check: sorts and verifies without a dialog. A model that had no unsaved
// changes before and is unchanged afterwards is left unmodified, so that checking alone never asks
// for a save. Returns 1 when the model may be solved; 0 after "Failed to verify problem. Use
// Tools->Verify to see details." when verification failed or found errors.
int SortAndVerifyForSolve();
