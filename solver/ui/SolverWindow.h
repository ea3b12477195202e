#pragma once
// The solver program's main window: a small caption-and-menu window filled by the run-control dialog.
// Every message the program acts on (its menu commands, the link messages of other programs, the
// calculation thread's finish, its own requests) goes through SolverWindowProc on the user-interface
// thread; the program's state is its application object (SolverApplication.h).

#include "platform/qt/Frame.h"

#include "solver/RunWindow.h"
#include "solver/ui/SolverApplication.h"

class QSocketNotifier;

long long SolverWindowProc(const SolverMessage& message);

void HandleCalcThreadMessage(int code, long long lParam);
// The exit code of a batch run that ended with `result` (the calculation thread's): kBatchFailed,
// kBatchResultsWritten, or kBatchNotConverged after 9819 with the first step that did not converge.
int BatchExitCode(int result);
// Whether the desktop session may end: not while a run is in progress (said in a warning).
int QueryEndSession();

// The main window: a frame whose menu commands go through the command table (their enabled states
// follow the run state, as UpdateSolverMenus asks), whose place on the screen is kept in the profile,
// and which cannot be closed while a run computes (Stop first, as Exit is greyed then).
class CSolverMainWindow : public pellora::Frame, public CRunWindow {
public:
    CSolverMainWindow();
    ~CSolverMainWindow() override;

    // CRunWindow.
    void ShowRunningIcon(bool running) override;
    void SwitchRunDialogTemplate() override;
    void UpdateRunControls() override;
    void ClearToNewState() override;
    void ShowRunEnded() override;
    void ShowInitialConditionFiles() override;

private:
    void AddCommands();
    void Closing();

    QSocketNotifier* linkNotifier_ = nullptr;
    friend bool OpenSolverWindows();
};

// Start-up without the application and the command line: the store reset, the main window with its
// bridge and run dialog, the link endpoint, the help hooks and the first steps of the splash. False
// when the dialog templates are missing. Tests open and close the windows around each case.
bool OpenSolverWindows();
void CloseSolverWindows();

// The program: start-up, command line, message loop. Returns the exit code: for a run started with
// /x, 0 when it ended with its results written and 1 otherwise.
int SolverWinMain(int argc, char** argv);
