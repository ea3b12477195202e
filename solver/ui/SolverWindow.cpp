/*
 * Receives the solver's messages in one procedure and directs each to its handler, and builds and
 * closes the main window. Link requests, menu commands and the calculation thread's reports all
 * come through SolverWindowProc, where the holding of messages during a run comes before
 * everything else. The end of a run is handled here too: the thread is waited for, the windows are
 * brought up to date, and a batch run is given its exit code. Closing stops the run before it
 * frees the model the run works on.
 */
#include "solver/ui/SolverWindow.h"

#include <QApplication>
#include <QMenuBar>

#include <cerrno>

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "numerics/properties/SoilModel.h"
#include "platform/core/LinkTransport.h"
#include "platform/qt/DesktopApplication.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/Menus.h"
#include "solver/AnalysisStart.h"
#include "solver/RunBridge.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/SolverCommandStates.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/ConvergenceGraphWindow.h"
#include "solver/ui/PartnerLinks.h"
#include "solver/ui/RunDialog.h"
#include "solver/ui/SolverHelp.h"
#include "solver/ui/SolverLink.h"
#include "solver/ui/SolverTables.h"

namespace {

// The handler's return value travels back to the sender, as the start step request of the stress
// partner needs. An unknown command answers 0, just like a handler that has nothing to report.
long long HandleCommand(int command, long long lParam) {
    const SolverCommandRow* row = FindSolverCommand(command);
    return row ? row->handler(lParam) : 0;
}

}  // namespace

// The answer 0 makes the session handler cancel the end of the session; 1 lets it go ahead.
int QueryEndSession() {
    if (!IsComputing()) return 1;
    ShowCaptionedMessage(SolverMessageOwner(), pellora::MB_OK | pellora::MB_ICONWARNING,
                         LoadProgramString(kSolveTitleText).c_str(),
                         LoadProgramString(kComputingMessage).c_str());
    return 0;
}

long long SolverWindowProc(const SolverMessage& message) {
    SolverApplication& app = TheSolverApplication();
    // A message box names a system error only when something this message started has failed.
    errno = 0;
    // Has to stay ahead of the branches below: a command or path that got past it during a run
    // would change the store the calculation thread is using.
    if (DeferLinkMessage(message)) return 0;
    // Posted at the end of a run so that at least one message passes through DeferLinkMessage. The
    // call above has then handed on the queue, and nothing is left to do.
    if (message.message == kReplayHeldMessage) return 0;
    if (message.message == CalcThreadMessageId()) {
        HandleCalcThreadMessage(static_cast<int>(message.wParam), message.lParam);
        return 0;
    }
    if (message.message == SolverMessageId(kStressLinkMessageText))
        return HandleStressLinkMessage(message.wParam, message.lParam);
    if (message.message == TransportLinkMessageId())
        return HandleTransportLinkMessage(message.wParam, message.lParam);
    if (message.message == kCommandMessage)
        return HandleCommand(static_cast<int>(message.wParam), message.lParam);
    if (message.message == pellora::WM_COPYDATA) {
        SolverStore().pathToOpen = message.text;
        if (message.wParam == 0) {
            ShowStringMessage(SolverMessageOwner(), kCannotFindStressMessage);
            return 0;
        }
        // The reading is left to a later message, so the sender is answered without waiting for
        // the file. The command finds the path in pathToOpen, not in its parameter.
        PostSolverCommand(kOpenAndReadCommand, message.lParam);
        return 0;
    }
    if (message.message == pellora::WM_APP_RAISE) {
        if (app.mainWindow) {
            app.mainWindow->showNormal();
            app.mainWindow->raise();
            app.mainWindow->activateWindow();
        }
        return 0;
    }
    return HandleLinkMessage(message);
}

// Failure outranks missing convergence: a result other than 1 or a failed archive update ends at
// once, without the messages below. Otherwise each kind of trouble gets its own message. With
// stepsNotConverged at 3 and the first of them step 12, the message is given 12 and 3, and the
// code is kBatchNotConverged.
int BatchExitCode(int result) {
    const SolverRunState& run = SolverRun();
    if (result != 1 || run.archiveUpdateFailed) return kBatchFailed;
    if (run.stepsNotConverged == 0 && run.stepsUnsettled == 0 && run.gasStepsNotConverged == 0)
        return kBatchResultsWritten;
    if (run.stepsNotConverged > 0)
        ShowFormattedMessage(SolverMessageOwner(), kRunNotConvergedMessage, run.firstStepNotConverged.load(),
                             run.stepsNotConverged.load());
    if (run.gasStepsNotConverged > 0)
        ShowFormattedMessage(SolverMessageOwner(), kGasNotConvergedMessage,
                             run.firstGasStepNotConverged.load(), run.gasStepsNotConverged.load());
    if (run.stepsUnsettled > 0)
        ShowFormattedMessage(SolverMessageOwner(), kReviewsNotSettledMessage, run.firstStepUnsettled.load(),
                             run.stepsUnsettled.load());
    return kBatchNotConverged;
}

void HandleCalcThreadMessage(int code, long long lParam) {
    SolverApplication& app = TheSolverApplication();
    if (code == kCalcThreadRedrawGraph) {
        // However many requests the thread made meanwhile, one redraw shows the latest state.
        if (!TakeGraphRedrawRequest()) return;
        if (CConvergenceGraphWindow* graph = OpenGraphWindow()) graph->Redraw();
        return;
    }
    if (code != kCalcThreadFinished) return;
    // The thread must have ended before FinishAnalysis deals with its result and the graph is
    // switched from the run's data to the log.
    WaitForCalculationThread();
    const int result = static_cast<int>(lParam);
    FinishAnalysis(result);
    const pellora::LinkEndpointId self = app.endpoint ? app.endpoint->Id() : 0;
    pellora::BroadcastLinkMessage(SolverMessageId(kRefreshMessageText), self, 0);
    // The run has written its convergence log: the Graph button can show it now, and a graph window
    // kept open reads it, as the Graph button would, instead of its run's data, which are gone.
    RefreshConvergenceLogAvailable();
    if (CConvergenceGraphWindow* graph = OpenGraphWindow()) {
        const bool steady =
            SolverStore().analysis.analysisType == static_cast<int>(AnalysisType::SteadyState);
        // The order of the tests matters: the log is read only for an analysis that is not steady
        // and has a log. If it can be read, the menu item is left as it is.
        if (steady || !app.convergenceLogAvailable || !ReadLogForIdleGraph(*graph))
            pellora::EnableMenuItem(graph->Menu(), kGraphUpdateCommand, false);  // nothing left to draw again
    }
    UpdateRunButtons();
    SendRunDialogCommand(kAppendIterationLineCommand, 0, LoadProgramString(kDoneText));
    SendRunDialogCommand(kFlushListsCommand);
    if (app.launcher) pellora::PostLinkMessage(app.launcher, SolverMessageId(kResolvedMessageText), 0, 0);
    QApplication::beep();
    // BatchExitCode runs before the request is posted, so its messages are shown while the window
    // is still open.
    if (app.exitWhenDone) PostSolverCommand(kExitRequestCommand, BatchExitCode(result));
    // What arrived during the run is handed on now.
    PostSolverMessage(SolverMessage{kReplayHeldMessage, 0, 0, {}});
}

CSolverMainWindow::CSolverMainWindow()
    : pellora::Frame("Solver", nullptr,
                     Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setCentralWidget(new QWidget(this));
    AddCommands();
    // The help filter goes only on menus that already exist, so this must follow InstallMenu.
    if (QMenuBar* menu = InstallMenu("PELLORA2")) InstallMenuHelp(menu);
    // Returning false refuses the close: an uncoupled run that is computing keeps the window open
    // and only beeps.
    SetCloseGuard([] {
        // A coupled run may be waiting for its partner: closing stops it and ends that wait.
        if (!IsComputing() || GatherSolverCommandFacts().coupled) return true;
        QApplication::beep();
        return false;
    });
    SetCloseHandler([this] { Closing(); });
}

CSolverMainWindow::~CSolverMainWindow() = default;

// The menu's commands are handled as the window's messages, after what is queued already: during a
// run they are held like every other request (DeferLinkMessage).
void CSolverMainWindow::AddCommands() {
    pellora::CommandTable& table = Commands();
    for (const SolverCommandRow* row = SolverCommandsBegin(); row != SolverCommandsEnd(); ++row) {
        // Rows without a menu entry stay out of the table, yet FindSolverCommand still finds them
        // when code posts their ids.
        if (!row->menu) continue;
        // The lambdas outlive this loop, so they capture a copy of the id and not the moving row
        // pointer. The facts are gathered afresh each time the enabled state is asked for.
        const int id = row->id;
        table.Add(
            id, [id] { PostSolverCommand(id); },
            [id] { return IsSolverCommandEnabled(id, GatherSolverCommandFacts()); });
    }
}

void CSolverMainWindow::Closing() {
    SolverApplication& app = TheSolverApplication();
    // A stopped run whose thread has not ended yet: a batch run cut short has not written its results.
    if (app.exitWhenDone && SolverRun().thread.joinable()) app.exitCode = 1;
    // Comes after the exit code test, which needs to see the thread as it was when closing began,
    // and before the model is freed, since a running thread still uses it.
    StopRunAndWait();
    ClosePartnerLinks();
    // From here on ExitRequestCommand returns at once, so a late request can neither change the
    // exit code nor close the window again.
    app.closing = true;
    if (CConvergenceGraphWindow* graph = OpenGraphWindow()) graph->close();
    CloseAllHelp();
    FreeSolverModelStore();
    // The code is the one kept by the exit request, or 1 when a batch run was cut short above.
    pellora::PostQuit(app.exitCode);
}

// A run dialog without the icon is left alone altogether, its timer included. The timer is only
// stopped here, never started.
void CSolverMainWindow::ShowRunningIcon(bool running) {
    pellora::Dialog* dialog = TheSolverApplication().runDialog;
    if (!dialog || !dialog->hasItem(IDC_RUNNING_ICON)) return;
    if (!running) dialog->stopTimer(kRunProgressTimer);
    dialog->label(IDC_RUNNING_ICON).setImage(running ? "PELLORA2_RUNNING" : "PELLORA2_RUNNING2");
}

// The leading :: is essential: without it the name would find this member, which would call itself
// without end.
void CSolverMainWindow::SwitchRunDialogTemplate() {
    ::SwitchRunDialogTemplate();
}

void CSolverMainWindow::UpdateRunControls() {
    UpdateSolverMenus();
    UpdateRunButtons();
}

// Sent as a command instead of calling NewCommand directly, so that a reset asked for during a run
// is held like File New.
void CSolverMainWindow::ClearToNewState() {
    SendSolverCommand(kNewCommand);
}

void CSolverMainWindow::ShowInitialConditionFiles() {
    ShowRunFileNames();
}

// Repaints the main window and gives the keyboard focus to the run dialog, if there is one.
void CSolverMainWindow::ShowRunEnded() {
    update();
    if (pellora::Dialog* dialog = TheSolverApplication().runDialog) dialog->setFocus();
}
