#pragma once
// The windows of the function kinds: the Key In Functions list (3067) that the KeyIn menu opens, the
// function editor it runs on the kind's template (3068, 3084, 3060, 31426) and the Import Functions
// dialog (3066) of its Import... button.

#include <functional>
#include <string>

#include "model/ModelRecords.h"
#include "platform/qt/Dialog.h"

// The procedure of the Key In Functions list, for the kind set by SelectFunctionKind. It ends with 1,
// or 2 when an editor or an import changed the model (the view then repaints).
pellora::DialogProc KeyInFunctionsDialogProc();
// The procedure of the function editor, for the kind and number of the working state. It ends with 1
// when OK stored or deleted the function, 0 when cancelled.
pellora::DialogProc FunctionEditorDialogProc();

// Makes `kind` the current kind with the headings of its point list, as its menu command does.
void SelectFunctionKind(FunctionKind kind);

// The file the import reads; empty: the program's file dialog. Returns "" when the user cancelled.
std::function<std::string(FunctionKind kind)>& FunctionImportChooser();

// Runs the import for the current kind from the list dialog `owner`: the new number of the first
// imported function, or -1 when nothing was imported (cancelled, no such functions, or an error
// reported).
int ImportFunctions(pellora::Dialog& owner, FunctionKind kind);
