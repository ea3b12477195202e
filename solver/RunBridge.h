#pragma once
// How the calculation thread reaches the solver's windows: only through two UI bridges, one to the
// run-control dialog and one to the main window, with the numbers those windows act on. Lines are
// sent (the thread waits until the window has taken them); the end of the run is posted, and after it
// the thread sends nothing more.
//
//   run dialog   ResetLists 212, AppendIterationLine 256 (text), AppendStepLine 259 (text),
//                AppendBalanceLine 260 (text), and RunProgressTimer 209 with the interval in ms as the
//                value: start the dialog's progress timer
//   main window  "CalcThreadMsg": the code as the command (Finished 100 with the result as the value,
//                RedrawGraph 101)
//
// The dialog takes the state of its Halt Iteration button from the halt flag, which the drivers clear
// at the start of every review pass.
//
// Without an installed bridge the messages go nowhere (the posted finish included); a caller that
// waits for the end of a run installs a main-window bridge first.

#include <string>

#include "platform/core/UiBridge.h"

// Commands of the run-control dialog.
enum RunDialogCommand : int {
    kGraphCommand = 182,
    kStartCommand = 189,
    kStopCommand = 206,
    kHaltIterationCommand = 207,
    kRunProgressTimer = 209,  // a timer id: the thread asks the dialog to start it
    kFlushListsCommand = 211,
    kResetListsCommand = 212,
    kAppendIterationLineCommand = 256,
    kStopIconCommand = 257,
    kAppendStepLineCommand = 259,
    kAppendBalanceLineCommand = 260,
};

// Codes of "CalcThreadMsg".
enum CalcThreadCode : int {
    kCalcThreadFinished = 100,
    kCalcThreadRedrawGraph = 101,
};

// Installs the bridges (nullptr removes one) and returns the one replaced.
pellora::UiBridge* InstallRunDialogBridge(pellora::UiBridge* bridge);
pellora::UiBridge* InstallMainWindowBridge(pellora::UiBridge* bridge);

// Sends one command (with its text) to the run dialog and waits until it is handled.
void SendRunDialog(int command, long long value = 0, const std::string& text = {});
// Queues one command for the run dialog.
void PostRunDialog(int command, long long value = 0);
// Sends a line to the iteration list.
void SendIterationLine(const std::string& text);
// Sends "CalcThreadMsg" RedrawGraph to the main window and waits for the redraw.
void SendRedrawGraph();
// Posts "CalcThreadMsg" Finished with the run's result to the main window.
void PostRunFinished(int result);
