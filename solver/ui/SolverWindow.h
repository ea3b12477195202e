#pragma once
// The solver program's main window and its state: a small caption-and-menu window filled by the
// run-control dialog. Every message the program acts on (its menu commands, the link messages of
// other programs, the calculation thread's finish, its own requests) goes through SolverWindowProc on
// the user-interface thread.

#include "platform/qt/Frame.h"

#include <QPointer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/LinkEndpoint.h"
#include "platform/core/UiBridge.h"
#include "resources/solve/SolveIds.h"
#include "solver/RunWindow.h"
#include "solver/ui/InitialConditionDialogs.h"
#include "solver/ui/RunDialog.h"

namespace pellora {
class Dialog;
class QtUiBridge;
}  // namespace pellora
class QMenuBar;
class QSocketNotifier;

// Message numbers that travel by number.
inline constexpr unsigned kCommandMessage = 0x0111;  // WM_COMMAND: wParam = the command
inline constexpr unsigned kReplayHeldMessage = 0;    // no message: only lets held messages through

// Commands of the main window.
enum SolverCommand : int {
    kExitRequestCommand = 101,
    kNewCommand = IDM_NEW,
    kOpenDataFileCommand = IDM_OPEN_DATA_FILE,
    kOpenInitialConditionsCommand = IDM_OPEN_INITIAL_CONDITIONS,
    kExitCommand = IDM_EXIT,
    kHelpTopicsCommand = IDM_HELP_TOPICS,
    kOpenAndReadCommand = 120,
    kStartTimeCommand =
        IDM_START_TIME,  // the stress partner's start step in lParam, or the Start Time dialog
    kUsingHelpCommand = IDM_USING_HELP,
};

// String ids of the main window's texts and of the link messages in the solver's table.
enum SolverWindowString : int {
    kStressLinkMessageText = 800,     // "ZELMAR_FLUX coupling"
    kSolveTitleText = 1007,           // "PELLORA SOLVE - "
    kCannotFindStressMessage = 1016,  // "Cannot find ZELMAR SOLVE."
    kDoneText = 1050,
    kOpenTitleText = 1076,
    kUntitledText = 1134,
    kComputingMessage = 1140,
    kRefreshMessageText = 1296,   // "PELLORA SOLVE-CONTOUR Problem Refresh Message"
    kResolvedMessageText = 4035,  // "Message indicating problem re-solved."
    kDensityFileMessage = 4036,
    kConsolidationFileMessage = 4037,
    kClosedMessageText = 4047,       // "Application closed."
    kNewFileMessageText = 4048,      // "A new file is opened."
    kSavedMessageText = 10041,       // "Signal that DEFINE has saved changes."
    kOpenFileMessageText = 10043,    // "Open file message"
    kResolveMessageText = 10048,     // "Message sent from DEFINE to SOLVE to re-solve the problem"
    kSolveLinkMessageText = 11003,   // "VORN DEFINE to SOLVE link"
    kCannotOpenFileMessage = 10003,  // "Cannot open this file:  %s"
    kOpenFilterText = 11006,
};

struct SolverMessage {
    unsigned message = 0;
    long long wParam = 0;
    long long lParam = 0;
    std::string text;  // a path (copy-data, "Open file message")
};

class CSolverMainWindow;

// The program's state beside the solver store (one instance).
class CConvergenceGraphWindow;

struct SolverAppState {
    CSolverMainWindow* mainWindow = nullptr;
    pellora::Dialog* runDialog = nullptr;
    std::shared_ptr<pellora::UiBridge> runDialogBridge;
    std::shared_ptr<pellora::QtUiBridge> mainWindowBridge;
    int runTemplate = 110;
    long long partner = 0;
    long long launcher = 0;
    bool exitWhenDone = false;
    bool dataFileLoadedForLink = false;
    bool convergenceLogAvailable = false;
    bool closing = false;
    int exitCode = 0;
    std::unique_ptr<pellora::LinkEndpoint> endpoint;
    RunLists runLists;
    int lastInitialConditionFileType = 0;  // offered again at the next Open Initial Conditions
    QPointer<CConvergenceGraphWindow> graphWindow;
    std::function<void()> graphWindowClosed;              // SetGraphWindowClosedHandler
    InitialConditionFileChooser initialConditionChooser;  // InstallInitialConditionFileChooser
    // Link messages held while a run is in progress, and whether they are being handed on.
    std::deque<SolverMessage> heldLinkMessages;
    bool replayingHeldMessages = false;
    // The registered ids of the solver's message texts (SolverMessageId), by string id.
    std::mutex messageIdsMutex;
    std::map<int, unsigned> messageIds;
};
SolverAppState& SolverApp();

// The registered id of a message whose text is string `stringId` of the solver's table.
unsigned SolverMessageId(int stringId);
// "CalcThreadMsg".
unsigned CalcThreadMessageId();

long long SolverWindowProc(const SolverMessage& message);
// Queues a message for the main window; sending calls SolverWindowProc at once.
void PostSolverMessage(const SolverMessage& message);
void PostSolverCommand(int command, long long lParam = 0);
long long SendSolverCommand(int command, long long lParam = 0);

void HandleCalcThreadMessage(int code, long long lParam);
// The exit code of a batch run that ended with `result` (the calculation thread's): kBatchFailed,
// kBatchResultsWritten, or kBatchNotConverged after 9819 with the first step that did not converge.
int BatchExitCode(int result);
// Whether a run holds the model: from its start until its thread has been waited for. Stop clears
// the computing flag at once, but the thread works on until it notices. User-interface thread only.
bool IsRunInProgress();
bool IsDataFileLoaded();
// Whether the desktop session may end: not while a run is in progress (said in a warning).
int QueryEndSession();
int OpenChosenDataFile(const std::string& path);
void SetSolverWindowTitle();
void UpdateSolverMenus();

// The solver's start-up picture.
inline constexpr int kSolverSplashBitmap = 4505;

// The main window: a frame whose menu commands go through its command table (their enabled states
// follow the run state, as UpdateSolverMenus asks), whose place on the screen is kept in the profile,
// and which cannot be closed while a run computes (Stop first, as Exit is greyed then).
class CSolverMainWindow : public pellora::Frame, public CRunWindow {
public:
    CSolverMainWindow();
    ~CSolverMainWindow() override;

    QWidget* DialogParent() const { return client_; }
    // Sizes the window around the run dialog.
    void FitRunDialog();
    // Stops a run in progress and waits for its thread, so that nothing of the run outlives the window.
    void StopRunAndWait();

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

    QWidget* client_ = nullptr;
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
