#pragma once
// The results program's dialogs and tool commands in one place: each dialog the program opens by its
// template id with the procedure that drives it, and each tool command with its tool, cursor, the view
// item it needs and its modeless dialog. What a dialog's Help opens when its procedure leaves Help to
// the host is the help id of its template; what state a command's menu item and button show is the
// headless rule of results/ContourCommandStates.h. A new dialog is its template in
// resources/contour/*dialogs.json, its procedure's file in this folder and its row in ContourTables.cpp.

#include <map>

#include "platform/qt/Dialog.h"
#include "results/ContourToolMode.h"
#include "results/ui/ContourView.h"

// The procedures of the dialogs the program opens, by template id, filled from the list. A dialog
// missing from it is a wiring fault.
std::map<int, pellora::DialogProc>& DialogProcTable();
// Puts every dialog of the list into DialogProcTable. Called once at start-up.
void InstallContourDialogProcedures();
// The procedure of a listed dialog; a dialog missing from the list or from the resources is a wiring
// fault (nullptr).
const pellora::DialogProc* ContourDialogProcedure(int templateId);
// Runs a listed dialog modally over `owner` with `initParam` at its Init: its end code; -1 when it
// cannot be made or is not listed.
int RunContourDialog(int templateId, QWidget* owner, long long initParam = 0);

// A tool command: the tool, its cursor, the view item it needs, its modeless dialog and whether idle
// processing runs after the tool has ended.
struct ContourToolCommand {
    int id;
    ContourTool mode;
    ContourCursor cursor;
    int viewFlag;  // -1: none
    int dialog;    // 0: none
    bool idle;
};

// The row of tool command `id`; nullptr for a command that starts no tool.
const ContourToolCommand* FindContourToolCommand(int id);
