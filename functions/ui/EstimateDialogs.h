#pragma once
// The estimate dialogs of the function editor's Estimate... button for the thermal conductivity
// (31423, Johansen), specific heat (31424, de Vries) and leaf area index (31425) functions.

#include "functions/FunctionEditorForm.h"
#include "model/ModelRecords.h"
#include "platform/qt/Dialog.h"

// Whether the editor's Estimate... opens a dialog for `kind` (this file's or HydraulicEstimateDialogs.h').
bool HasEstimateDialog(FunctionKind kind);

// Runs the estimate dialog of the edited kind over the editor `owner`, whose controls `form` holds.
// The leaf area index one needs climate days (61292 "Climate data must be specified to continue."
// otherwise). 1 when an estimate replaced the working points, else 0.
int RunEstimateDialog(pellora::Dialog& owner, FunctionEditorForm& form);
