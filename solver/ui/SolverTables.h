#pragma once
// The solver program's dialogs and commands in one place: each dialog it opens by its template id
// with the function that makes its procedure, and each command of the main window with its handler
// and whether its menu shows it. What a command's menu item shows is the headless rule of
// solver/SolverCommandStates.h; what a dialog's Help opens is SolverHelp's topic of its template. A
// new dialog is its template in resources/solve/*dialogs.json, its procedure's file in this folder and
// its row in SolverTables.cpp.

#include <QWidget>

#include "platform/qt/Dialog.h"

// A fresh procedure of dialog `templateId`: each dialog made keeps its own state. A dialog missing
// from the list is a wiring fault (an empty procedure).
pellora::DialogProc SolverDialogProcedure(int templateId);
// Dialog `templateId` over `owner`, made with its procedure and sent Init, not yet shown; nullptr when
// it cannot be made.
pellora::Dialog* CreateSolverDialog(int templateId, QWidget* owner, pellora::DialogMode mode);
// Runs dialog `templateId` modally over `owner`: its end code, -1 when it cannot be made.
int RunSolverModalDialog(int templateId, QWidget* owner);

// A command of the main window: its handler (the answer to a sender) and whether the menu offers it.
struct SolverCommandRow {
    int id;
    long long (*handler)(long long lParam);
    bool menu;
};

// The row of command `id`; nullptr for a command the main window does not know.
const SolverCommandRow* FindSolverCommand(int id);
// Every row, for the menu to add its commands.
const SolverCommandRow* SolverCommandsBegin();
const SolverCommandRow* SolverCommandsEnd();
