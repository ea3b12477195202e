#pragma once
// The definition program's dialogs in one place: each dialog the program opens by its template id with
// the function that makes its procedure. A new dialog is its template in resources/define/*dialogs.json,
// its procedure's file in this folder (or the shared one in framework/ui) and its row in DefineTables.cpp.

#include "platform/qt/Dialog.h"

// Puts every dialog of the list into the table below. Called once at start-up.
void InstallDefineDialogProcedures();
// The procedure of a listed dialog; a dialog missing from the list is a wiring fault (nullptr).
const pellora::DialogProc* DefineDialogProcedure(int templateId);
// Runs a listed dialog modally over the main window; its end code (0 when it could not be made).
int RunDefineModalDialog(int templateId, long long initParam = 0);
