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
//
// Threads: the bridges are owned by shared pointers, and a sender holds its own reference for the
// length of a send, so a window that replaces or drops its bridge meanwhile never leaves the thread
// with a bridge that is gone. No lock is held across a send: a send runs the window's handler, and a
// handler may run an event loop (a message box), in which anything else may want that lock. Redraw
// requests of the graph are merged: the thread asks without waiting, and however often it asks before
// the window has drawn, the window draws once (the chart is built under the graph mutex and painted
// after it is released).

#include <memory>
#include <string>

#include "platform/core/UiBridge.h"
#include "resources/solve/SolveIds.h"

// Commands of the run-control dialog.
enum RunDialogCommand : int {
    kGraphCommand = IDC_GRAPH,
    kStartCommand = IDC_START,
    kStopCommand = IDC_STOP,
    kHaltIterationCommand = IDC_HALT_ITERATION,
    kRunProgressTimer = ID_RUN_PROGRESS_TIMER,  // a timer id: the thread asks the dialog to start it
    kFlushListsCommand = ID_FLUSH_LISTS,
    kResetListsCommand = ID_RESET_LISTS,
    kAppendIterationLineCommand = ID_APPEND_ITERATION_LINE,
    kStopIconCommand = ID_STOP_ICON,
    kAppendStepLineCommand = ID_APPEND_STEP_LINE,
    kAppendBalanceLineCommand = ID_APPEND_BALANCE_LINE,
};

// Codes of "CalcThreadMsg".
enum CalcThreadCode : int {
    kCalcThreadFinished = 100,
    kCalcThreadRedrawGraph = 101,
};

// Installs the bridges (nullptr removes one) and returns the one replaced.
std::shared_ptr<pellora::UiBridge> InstallRunDialogBridge(std::shared_ptr<pellora::UiBridge> bridge);
std::shared_ptr<pellora::UiBridge> InstallMainWindowBridge(std::shared_ptr<pellora::UiBridge> bridge);
// A bridge its owner keeps alive for as long as it is installed (a headless run's own, a test's), as the
// shared pointer the installers take.
std::shared_ptr<pellora::UiBridge> BorrowedBridge(pellora::UiBridge& bridge);

// Sends one command (with its text) to the run dialog and waits until it is handled.
void SendRunDialog(int command, long long value = 0, const std::string& text = {});
// Queues one command for the run dialog.
void PostRunDialog(int command, long long value = 0);
// Sends a line to the iteration list.
void SendIterationLine(const std::string& text);
// Asks the main window to redraw the graph: posts "CalcThreadMsg" RedrawGraph unless a request is
// already waiting, and returns at once.
void RequestGraphRedraw();
// The main window takes the waiting request before it draws, so that a request made while it draws
// brings one more redraw. True when one was waiting.
bool TakeGraphRedrawRequest();
// Posts "CalcThreadMsg" Finished with the run's result to the main window.
void PostRunFinished(int result);
