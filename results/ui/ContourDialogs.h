#pragma once
// The results program's dialogs in one list: each dialog the program opens by its template id, with the
// procedure that drives it. What a dialog's Help opens when its procedure leaves Help to the host is
// the help id of its template. A new dialog is its template in resources/contour/*dialogs.json, its
// procedure's file in this folder and one row of the list in ContourDialogs.cpp.

// Puts every dialog of the list into DialogProcTable. Called once at start-up.
void InstallContourDialogProcedures();
