#pragma once
// Estimate... of the function editor for conductivity and water-content functions: the dialogs
// "Estimate Hydraulic Conductivity Function" (3063) and "Estimate Vol. Water Content Function" (3103).
// The estimate itself and what the editor keeps of it are in functions/EditorEstimates.h.

#include "functions/FunctionEditorForm.h"
#include "platform/qt/Dialog.h"

// Runs the estimate dialog of the edited function's kind over the editor `owner`. 1 when an estimate
// replaced the working points, 0 when cancelled, refused, or the kind has no dialog here (-1).
int RunHydraulicEstimateDialog(pellora::Dialog& owner, FunctionEditorForm& form);
