#pragma once
// The solver program's window state beside its model store, owned in one place: the main window, the
// run dialog and their bridges, the link endpoint and the partners, the run's lists, the graph window,
// the held link messages and the registered message ids. The window code reaches it here and posts
// to the main window through here; the main window's procedure is put here when the windows open, so
// that the parts below it never include the main window.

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
#include "solver/ui/InitialConditionDialogs.h"
#include "solver/ui/RunLists.h"
#include "solver/ui/SolverWindowTexts.h"

namespace pellora {
class Dialog;
class Frame;
class QtUiBridge;
}  // namespace pellora
class CConvergenceGraphWindow;

// Message numbers that travel by number.
inline constexpr unsigned kCommandMessage = 0x0111;  // WM_COMMAND: wParam = the command
inline constexpr unsigned kReplayHeldMessage = 0;    // no message: only lets held messages through

// Commands of the main window.
enum SolverCommand : int {
    kExitRequestCommand = ID_EXIT_REQUEST,  // lParam: the exit code
    kNewCommand = IDM_NEW,
    kOpenDataFileCommand = IDM_OPEN_DATA_FILE,
    kOpenInitialConditionsCommand = IDM_OPEN_INITIAL_CONDITIONS,
    kExitCommand = IDM_EXIT,
    kHelpTopicsCommand = IDM_HELP_TOPICS,
    kOpenAndReadCommand = ID_OPEN_AND_READ,
    kStartTimeCommand =
        IDM_START_TIME,  // the stress partner's start step in lParam, or the Start Time dialog
    kUsingHelpCommand = IDM_USING_HELP,
};

struct SolverMessage {
    unsigned message = 0;
    long long wParam = 0;
    long long lParam = 0;
    std::string text;  // a path (copy-data, "Open file message")
};

using SolverWindowProcedure = long long (*)(const SolverMessage& message);

struct SolverApplication {
    pellora::Frame* mainWindow = nullptr;
    SolverWindowProcedure windowProc = nullptr;  // the main window's, from when the windows open
    pellora::Dialog* runDialog = nullptr;
    std::shared_ptr<pellora::UiBridge> runDialogBridge;
    std::shared_ptr<pellora::QtUiBridge> mainWindowBridge;
    int runTemplate = IDD_RUN;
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
    // The registered ids of the solver's message texts (SolverMessageId), by string id, and of the
    // messages named by their text alone ("CalcThreadMsg", "ZkrXkpMsg").
    std::mutex messageIdsMutex;
    std::map<int, unsigned> messageIds;
    std::map<std::string, unsigned> namedMessageIds;
};

// The program's one application object.
SolverApplication& TheSolverApplication();

// The registered id of a message whose text is string `stringId` of the solver's table.
unsigned SolverMessageId(int stringId);
// The registered id of the message `text` ("CalcThreadMsg", "ZkrXkpMsg").
unsigned NamedSolverMessageId(const std::string& text);
// "CalcThreadMsg".
unsigned CalcThreadMessageId();

// The main window's procedure, called at once: its answer. Without open windows a wiring fault.
long long SendSolverMessage(const SolverMessage& message);
// Queues a message for the main window; nothing without one.
void PostSolverMessage(const SolverMessage& message);
void PostSolverCommand(int command, long long lParam = 0);
long long SendSolverCommand(int command, long long lParam = 0);

// Whether a run holds the model: from its start until its thread has been waited for. Stop clears
// the computing flag at once, but the thread works on until it notices. User-interface thread only.
bool IsRunInProgress();
bool IsDataFileLoaded();
// Stops a run in progress and waits for its thread, so that nothing of the run outlives the windows.
void StopRunAndWait();

void SetSolverWindowTitle();
// The menu's enabled states and the title, after the run state changed.
void UpdateSolverMenus();
