#include "solver/ui/SolverWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QVBoxLayout>

#include <cerrno>
#include <map>
#include <mutex>

#include "framework/FileExists.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "numerics/properties/SoilModel.h"
#include "platform/core/LinkTransport.h"
#include "platform/qt/DesktopApplication.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/Menus.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/QtUiBridge.h"
#include "solver/AnalysisStart.h"
#include "solver/InitialConditionNames.h"
#include "solver/RunBridge.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/SolverDataFile.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/ConvergenceGraphWindow.h"
#include "solver/ui/InitialConditionDialogs.h"
#include "solver/ui/PartnerLinks.h"
#include "solver/ui/RunDialog.h"
#include "solver/ui/SolverHelp.h"
#include "solver/ui/SolverLink.h"

namespace {

bool IsCoupledType(int type) {
    return type == static_cast<int>(AnalysisType::Consolidation) ||
           type == static_cast<int>(AnalysisType::DensityDependent);
}

void SetFileNameOffset(SolverModelStore& store) {
    const std::size_t slash = store.currentDataFile.find_last_of("/\\");
    store.fileNameOffset = slash == std::string::npos ? 0 : static_cast<int>(slash + 1);
}

// Frees the model and allocates it empty, ready for a read.
void ReallocateStore() {
    FreeSolverModelStore();
    ResetSolverModelStore(StoreReset::EmptyTables);
}

void WaitCursor(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Makes `path` the current data file and reads it into a fresh model. False after the reader has said
// why, with the program reset as by File New; nothing further is reported about the file.
bool ReadAsCurrentDataFile(const std::string& path) {
    SolverModelStore& store = SolverStore();
    store.currentDataFile = ResolveProjectPath(path);
    SetFileNameOffset(store);
    store.fileLoaded = 1;
    store.solveInfo.initialConditionChoice = 0;
    WaitCursor(true);
    ReallocateStore();
    const int read = ReadSolverModelDataFile();
    WaitCursor(false);
    if (read) return true;
    SendSolverCommand(kNewCommand);
    return false;
}

// Command 102: File New and the reset before every new file.
void ResetToNew() {
    SolverModelStore& store = SolverStore();
    store.currentDataFile.clear();
    store.solveInfo.initialHeadFile.clear();
    store.solveInfo.materialPropertyFile.clear();
    store.solveInfo.pwpFile.clear();
    store.solveInfo.initialConditionChoice = 0;
    for (int command :
         {kClearDataFileCommand, kClearHeadFileCommand, kClearThirdFileCommand, kClearStartStepCommand})
        SendRunDialogCommand(command);
    FreeSolverModelStore();
    ResetSolverModelStore(StoreReset::State);
    ResetSolverModelStore(StoreReset::EmptyTables);
    UpdateSolverMenus();
    UpdateRunButtons();
    if (SolverApp().mainWindow) SolverApp().mainWindow->update();
}

// Command 120: open and read the path to open.
void OpenAndRead() {
    SolverModelStore& store = SolverStore();
    SolverAppState& app = SolverApp();
    if (!store.pathToOpen.empty()) store.pathToOpen = ResolveProjectPath(store.pathToOpen);
    if (store.pathToOpen.empty() || !FileExists(store.pathToOpen)) {
        // An archive that exists but cannot be opened says why (a temporary folder that cannot take
        // its files, say); a batch run says why it ends with a failure.
        const bool archiveFailed = !store.pathToOpen.empty() && ShowProjectArchiveFailure(store.pathToOpen);
        if (app.exitWhenDone && !archiveFailed)
            ShowFormattedMessage(SolverMessageOwner(), kCannotOpenFileMessage, store.pathToOpen.c_str());
        store.pathToOpen.clear();
        // Stop would cancel the end of a batch run; the Start that follows then ends it with a failure.
        const bool exitWhenDone = app.exitWhenDone;
        SendRunDialogCommand(kStopCommand);
        app.exitWhenDone = exitWhenDone;
        return;
    }
    if (!ReadAsCurrentDataFile(store.pathToOpen)) return;
    if (!OpenPartnerLink()) {
        SendSolverCommand(kNewCommand);
        return;
    }
    UpdateSolverMenus();
    SendRunDialogCommand(kDataFileOpenedCommand);
    app.dataFileLoadedForLink = true;
}

void OpenDataFileDialog() {
    SolverAppState& app = SolverApp();
    QFileDialog dialog(app.mainWindow, QString::fromStdString(LoadProgramString(kOpenTitleText)));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(QtNameFilters(LoadProgramString(kOpenFilterText)));
    dialog.setDefaultSuffix(QStringLiteral("qnd"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    OpenChosenDataFile(dialog.selectedFiles().front().toStdString());
}

// Command 124: the stress partner of a coupled run sets the start step itself; anyone else chooses it
// in the Start Time dialog.
long long StartTime(long long step) {
    SolverAppState& app = SolverApp();
    const SolverModelStore& store = SolverStore();
    if (store.analysis.analysisType == static_cast<int>(AnalysisType::Consolidation) && app.partner) {
        if (step == store.solveInfo.startStep) return 0;
        return SetStartStep(static_cast<int>(step));
    }
    return RunStartTimeDialog(app.mainWindow) == pellora::IDOK ? 1 : 0;
}

long long HandleCommand(int command, long long lParam) {
    SolverAppState& app = SolverApp();
    switch (command) {
        case kExitRequestCommand:
            if (app.closing) return 0;
            if (app.partner) pellora::PostLinkMessage(app.partner, kCommandMessage, kExitRequestCommand, 0);
            app.exitCode = static_cast<int>(lParam);
            if (app.mainWindow) app.mainWindow->close();
            return 0;
        case kNewCommand:
            ResetToNew();
            return 0;
        case kOpenDataFileCommand:
            OpenDataFileDialog();
            return 0;
        case kOpenInitialConditionsCommand:
            RunOpenInitialConditionsDialog(app.mainWindow);
            return 0;
        case kExitCommand:
            if (app.mainWindow) app.mainWindow->close();
            return 0;
        case kHelpTopicsCommand:
            ShowHelpContents();
            return 0;
        case kOpenAndReadCommand:
            OpenAndRead();
            return 0;
        case kStartTimeCommand:
            return StartTime(lParam);
        case kUsingHelpCommand:
            ShowDefaultHelpTopic();
            return 0;
        default:
            return 0;
    }
}

}  // namespace

SolverAppState& SolverApp() {
    static SolverAppState state;
    return state;
}

unsigned SolverMessageId(int stringId) {
    SolverAppState& app = SolverApp();
    std::map<int, unsigned>& ids = app.messageIds;
    std::lock_guard<std::mutex> lock(app.messageIdsMutex);
    auto found = ids.find(stringId);
    if (found != ids.end()) return found->second;
    const unsigned id = pellora::RegisterLinkMessage(LoadProgramString(stringId));
    if (id != 0) ids[stringId] = id;
    return id;
}

unsigned CalcThreadMessageId() {
    static const unsigned id = pellora::RegisterLinkMessage("CalcThreadMsg");
    return id;
}

int QueryEndSession() {
    if (!IsComputing()) return 1;
    ShowCaptionedMessage(SolverMessageOwner(), pellora::MB_OK | pellora::MB_ICONWARNING,
                         LoadProgramString(kSolveTitleText).c_str(),
                         LoadProgramString(kComputingMessage).c_str());
    return 0;
}

bool IsDataFileLoaded() {
    return SolverApp().dataFileLoadedForLink;
}

bool IsRunInProgress() {
    return IsComputing() || SolverRun().thread.joinable();
}

long long SolverWindowProc(const SolverMessage& message) {
    SolverAppState& app = SolverApp();
    // A message box names a system error only when something this message started has failed.
    errno = 0;
    if (DeferLinkMessage(message)) return 0;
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

void PostSolverMessage(const SolverMessage& message) {
    CSolverMainWindow* window = SolverApp().mainWindow;
    if (!window) return;
    QMetaObject::invokeMethod(
        window, [message] { SolverWindowProc(message); }, Qt::QueuedConnection);
}

void PostSolverCommand(int command, long long lParam) {
    PostSolverMessage(SolverMessage{kCommandMessage, command, lParam, {}});
}

long long SendSolverCommand(int command, long long lParam) {
    return SolverWindowProc(SolverMessage{kCommandMessage, command, lParam, {}});
}

int BatchExitCode(int result) {
    const SolverRunState& run = SolverRun();
    if (result != 1 || run.archiveUpdateFailed) return kBatchFailed;
    if (run.stepsNotConverged == 0 && run.stepsUnsettled == 0) return kBatchResultsWritten;
    if (run.stepsNotConverged > 0)
        ShowFormattedMessage(SolverMessageOwner(), kRunNotConvergedMessage, run.firstStepNotConverged.load(),
                             run.stepsNotConverged.load());
    if (run.stepsUnsettled > 0)
        ShowFormattedMessage(SolverMessageOwner(), kReviewsNotSettledMessage, run.firstStepUnsettled.load(),
                             run.stepsUnsettled.load());
    return kBatchNotConverged;
}

void HandleCalcThreadMessage(int code, long long lParam) {
    SolverAppState& app = SolverApp();
    if (code == kCalcThreadRedrawGraph) {
        // However many requests the thread made meanwhile, one redraw shows the latest state.
        if (!TakeGraphRedrawRequest()) return;
        if (CConvergenceGraphWindow* graph = OpenGraphWindow()) graph->Redraw();
        return;
    }
    if (code != kCalcThreadFinished) return;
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
        if (steady || !app.convergenceLogAvailable || !ReadLogForIdleGraph(*graph))
            pellora::EnableMenuItem(graph->Menu(), kGraphUpdateCommand, false);  // nothing left to draw again
    }
    UpdateRunButtons();
    SendRunDialogCommand(kAppendIterationLineCommand, 0, LoadProgramString(kDoneText));
    SendRunDialogCommand(kFlushListsCommand);
    if (app.launcher) pellora::PostLinkMessage(app.launcher, SolverMessageId(kResolvedMessageText), 0, 0);
    QApplication::beep();
    if (app.exitWhenDone) PostSolverCommand(kExitRequestCommand, BatchExitCode(result));
    // What arrived during the run is handed on now.
    PostSolverMessage(SolverMessage{kReplayHeldMessage, 0, 0, {}});
}

int OpenChosenDataFile(const std::string& path) {
    SolverModelStore& store = SolverStore();
    SendSolverCommand(kNewCommand);
    store.pathToOpen = path;
    if (!ReadAsCurrentDataFile(path)) return 0;
    const int type = store.analysis.analysisType;
    if (IsCoupledType(type)) {
        ShowStringMessage(SolverMessageOwner(), type == static_cast<int>(AnalysisType::DensityDependent)
                                                    ? kDensityFileMessage
                                                    : kConsolidationFileMessage);
        SendSolverCommand(kNewCommand);
        return 0;
    }
    SendRunDialogCommand(kDataFileOpenedCommand);
    store.currentStep = store.solveInfo.startStep - 1 > 0 ? store.solveInfo.startStep - 1 : 0;
    UpdateSolverMenus();
    UpdateRunButtons();
    return 1;
}

void SetSolverWindowTitle() {
    SolverAppState& app = SolverApp();
    if (!app.mainWindow) return;
    const SolverModelStore& store = SolverStore();
    std::string title = LoadProgramString(kSolveTitleText);
    if (store.currentDataFile.empty())
        title += LoadProgramString(kUntitledText);
    else
        title += store.currentDataFile.substr(static_cast<std::size_t>(store.fileNameOffset));
    app.mainWindow->setWindowTitle(QString::fromStdString(title));
}

void UpdateSolverMenus() {
    SolverAppState& app = SolverApp();
    if (!app.mainWindow) return;
    app.mainWindow->RefreshCommands();
    SetSolverWindowTitle();
}

namespace {
// The run states the menu's enabled tests read.
struct MenuState {
    bool computing, loaded, coupled, steady;
};
MenuState CurrentMenuState() {
    const SolverModelStore& store = SolverStore();
    return {IsComputing(), store.fileLoaded != 0, IsCoupledType(store.analysis.analysisType),
            store.analysis.analysisType == static_cast<int>(AnalysisType::SteadyState)};
}
}  // namespace

CSolverMainWindow::CSolverMainWindow()
    : pellora::Frame("Solver", nullptr,
                     Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    client_ = new QWidget(this);
    setCentralWidget(client_);
    AddCommands();
    if (QMenuBar* menu = InstallMenu("PELLORA2")) InstallMenuHelp(menu);
    SetCloseGuard([] {
        // A coupled run may be waiting for its partner: closing stops it and ends that wait.
        if (!IsComputing() || IsCoupledType(SolverStore().analysis.analysisType)) return true;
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
    auto post = [](int command) { return [command] { PostSolverCommand(command); }; };
    table.Add(IDM_NEW, post(IDM_NEW), [] {
        const MenuState s = CurrentMenuState();
        return !s.computing && s.loaded && !s.coupled;
    });
    table.Add(IDM_OPEN_DATA_FILE, post(IDM_OPEN_DATA_FILE), [] {
        const MenuState s = CurrentMenuState();
        return !s.computing && !s.coupled;
    });
    table.Add(IDM_START_TIME, post(IDM_START_TIME), [] {
        const MenuState s = CurrentMenuState();
        return !s.computing && s.loaded && !s.coupled && !s.steady;
    });
    table.Add(IDM_OPEN_INITIAL_CONDITIONS, post(IDM_OPEN_INITIAL_CONDITIONS), [] {
        const MenuState s = CurrentMenuState();
        return !s.computing && s.loaded && !s.steady;
    });
    table.Add(IDM_EXIT, post(IDM_EXIT), [] {
        const MenuState s = CurrentMenuState();
        return !s.computing && !s.coupled;
    });
    table.Add(IDM_HELP_TOPICS, post(IDM_HELP_TOPICS));
    table.Add(IDM_USING_HELP, post(IDM_USING_HELP));
}

void CSolverMainWindow::FitRunDialog() {
    pellora::Dialog* dialog = SolverApp().runDialog;
    if (!dialog) return;
    dialog->move(0, 0);
    client_->setFixedSize(dialog->size());
    setFixedSize(sizeHint());
}

void CSolverMainWindow::StopRunAndWait() {
    SolverAppState& app = SolverApp();
    SolverRunState& run = SolverRun();
    if (!run.thread.joinable()) return;
    SetComputing(false);
    // No box and no window may hold the thread now: boxes take their default answer and the
    // windows' bridges let every send return.
    std::shared_ptr<pellora::MessageSink> sink = pellora::CurrentMessageSink();
    if (auto* qtSink = dynamic_cast<pellora::QtMessageSink*>(sink.get())) qtSink->SetAnswerable(false);
    if (app.mainWindowBridge) app.mainWindowBridge->Close();
    if (auto bridge = std::dynamic_pointer_cast<pellora::QtUiBridge>(app.runDialogBridge)) bridge->Close();
    WaitForCalculationThread();
    FinishAnalysis(0);
}

void CSolverMainWindow::Closing() {
    SolverAppState& app = SolverApp();
    // A stopped run whose thread has not ended yet: a batch run cut short has not written its results.
    if (app.exitWhenDone && SolverRun().thread.joinable()) app.exitCode = 1;
    StopRunAndWait();
    ClosePartnerLinks();
    app.closing = true;
    if (CConvergenceGraphWindow* graph = OpenGraphWindow()) graph->close();
    CloseAllHelp();
    FreeSolverModelStore();
    pellora::PostQuit(app.exitCode);
}

void CSolverMainWindow::ShowRunningIcon(bool running) {
    pellora::Dialog* dialog = SolverApp().runDialog;
    if (!dialog || !dialog->hasItem(IDC_RUNNING_ICON)) return;
    if (!running) dialog->stopTimer(kRunProgressTimer);
    dialog->label(IDC_RUNNING_ICON).setImage(running ? "PELLORA2_RUNNING" : "PELLORA2_RUNNING2");
}

void CSolverMainWindow::SwitchRunDialogTemplate() {
    ::SwitchRunDialogTemplate();
}

void CSolverMainWindow::UpdateRunControls() {
    UpdateSolverMenus();
    UpdateRunButtons();
}

void CSolverMainWindow::ClearToNewState() {
    SendSolverCommand(kNewCommand);
}

void CSolverMainWindow::ShowInitialConditionFiles() {
    ShowRunFileNames();
}

void CSolverMainWindow::ShowRunEnded() {
    update();
    if (pellora::Dialog* dialog = SolverApp().runDialog) dialog->setFocus();
}
