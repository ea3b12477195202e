#pragma once
// The run-control dialog: the running log of a run in three lists, the data and initial-condition
// files, the start step, the running icon and the Start, Stop, Halt Iteration and Graph buttons. Two
// layouts: 103 with the time-step list (adaptive time stepping) and 110 without it.

#include <string>

#include "platform/core/UiBridge.h"
#include "platform/qt/Dialog.h"
#include "resources/solve/SolveIds.h"

inline constexpr int kRunTemplateWithSteps = IDD_RUN_WITH_STEPS;
inline constexpr int kRunTemplate = IDD_RUN;

// Dialog commands beyond those of the calculation thread (solver/RunBridge.h).
enum RunDialogFileCommand : int {
    kDataFileOpenedCommand = ID_DATA_FILE_OPENED,
    kClearDataFileCommand = ID_CLEAR_DATA_FILE,
    kClearHeadFileCommand = ID_CLEAR_HEAD_FILE,
    kClearThirdFileCommand = ID_CLEAR_THIRD_FILE,
    kClearStartStepCommand = ID_CLEAR_START_STEP,
    kCoupledStartDialogCommand = ID_COUPLED_START_DIALOG,
};

long long RunDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);

// Creates the dialog from `templateId` in the main window and installs its bridge for the
// calculation thread.
pellora::Dialog* CreateRunDialog(int templateId);
// Sizes the main window around the run dialog.
void FitRunDialog();
// Re-creates the dialog in the other layout when the data file just read needs it. 1 when re-created.
int SwitchRunDialogTemplate();
void UpdateRunButtons();
// Reads the convergence log for a graph window when no run is in progress (the model store is read
// again for it, and freed when the window closes), and greys the window's Update until Graph Options has
// drawn from it. 1, or 0 after a message (the run state is then ended).
class CConvergenceGraphWindow;
int ReadLogForIdleGraph(CConvergenceGraphWindow& window);
// Whether the current data file has a convergence log beside it now (after an open and after a run).
void RefreshConvergenceLogAvailable();
void ShowRunFileNames();
// The file name with its extension; "(none)" for an empty path.
std::string FormatFileTitle(const std::string& path);

// Commands to the run dialog from the user-interface thread.
long long SendRunDialogCommand(int command, long long lParam = 0, const std::string& text = {});
void PostRunDialogCommand(int command, long long lParam = 0);
