/*
 * Gives the solver's parts one shared application object and a way to reach the main window
 * without including it. Message texts are turned into registered ids and cached in that object. A
 * command is wrapped as a message, then either sent, which runs the window procedure at once and
 * returns its answer, or posted, which queues that same send for the window's thread. The rest
 * reports whether a run is active, ends one in order, and refreshes menus and title.
 */
#include "solver/ui/SolverApplication.h"

#include <QApplication>

#include "framework/StringTable.h"
#include "platform/core/Assert.h"
#include "platform/core/LinkTransport.h"
#include "platform/qt/Frame.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/QtUiBridge.h"
#include "solver/AnalysisStart.h"
#include "solver/RunBridge.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"

SolverApplication& TheSolverApplication() {
    static SolverApplication application;
    return application;
}

unsigned SolverMessageId(int stringId) {
    SolverApplication& app = TheSolverApplication();
    // The lock stays held through registration, so two threads asking for the same new id cannot
    // both register it.
    std::lock_guard<std::mutex> lock(app.messageIdsMutex);
    auto found = app.messageIds.find(stringId);
    if (found != app.messageIds.end()) return found->second;
    const unsigned id = pellora::RegisterLinkMessage(LoadProgramString(stringId));
    // A zero id is not stored, so the next request for this string tries to register it again.
    if (id != 0) app.messageIds[stringId] = id;
    return id;
}

unsigned NamedSolverMessageId(const std::string& text) {
    SolverApplication& app = TheSolverApplication();
    std::lock_guard<std::mutex> lock(app.messageIdsMutex);
    auto found = app.namedMessageIds.find(text);
    if (found != app.namedMessageIds.end()) return found->second;
    const unsigned id = pellora::RegisterLinkMessage(text);
    if (id != 0) app.namedMessageIds[text] = id;
    return id;
}

unsigned CalcThreadMessageId() {
    return NamedSolverMessageId("CalcThreadMsg");
}

long long SendSolverMessage(const SolverMessage& message) {
    const SolverWindowProcedure proc = TheSolverApplication().windowProc;
    PELLORA_ASSERT(proc, "a message was sent to the solver's main window before its windows were opened");
    return proc ? proc(message) : 0;
}

void PostSolverMessage(const SolverMessage& message) {
    pellora::Frame* window = TheSolverApplication().mainWindow;
    if (!window) return;
    // The lambda holds its own copy of the message, since the caller's may be gone when the queue
    // is served. Qt drops the call if the window is destroyed first.
    QMetaObject::invokeMethod(
        window, [message] { SendSolverMessage(message); }, Qt::QueuedConnection);
}

void PostSolverCommand(int command, long long lParam) {
    PostSolverMessage(SolverMessage{kCommandMessage, command, lParam, {}});
}

long long SendSolverCommand(int command, long long lParam) {
    return SendSolverMessage(SolverMessage{kCommandMessage, command, lParam, {}});
}

bool IsDataFileLoaded() {
    return TheSolverApplication().dataFileLoadedForLink;
}

bool IsRunInProgress() {
    return IsComputing() || SolverRun().thread.joinable();
}

void StopRunAndWait() {
    SolverApplication& app = TheSolverApplication();
    SolverRunState& run = SolverRun();
    if (!run.thread.joinable()) return;
    // The flag is cleared before the wait because the thread works on until it notices the change.
    SetComputing(false);
    // No box and no window may hold the thread now: boxes take their default answer and the
    // windows' bridges let every send return.
    std::shared_ptr<pellora::MessageSink> sink = pellora::CurrentMessageSink();
    if (auto* qtSink = dynamic_cast<pellora::QtMessageSink*>(sink.get())) qtSink->SetAnswerable(false);
    if (app.mainWindowBridge) app.mainWindowBridge->Close();
    if (auto bridge = std::dynamic_pointer_cast<pellora::QtUiBridge>(app.runDialogBridge)) bridge->Close();
    WaitForCalculationThread();
    // Ends the run state only after the wait, when the thread no longer works on it.
    FinishAnalysis(0);
}

void SetSolverWindowTitle() {
    SolverApplication& app = TheSolverApplication();
    if (!app.mainWindow) return;
    const SolverModelStore& store = SolverStore();
    std::string title = LoadProgramString(kSolveTitleText);
    // The offset must match the current path: for "/d/a.dat" an offset of 3 leaves "a.dat", while
    // one beyond the path's length makes substr throw.
    if (store.currentDataFile.empty())
        title += LoadProgramString(kUntitledText);
    else
        title += store.currentDataFile.substr(static_cast<std::size_t>(store.fileNameOffset));
    app.mainWindow->setWindowTitle(QString::fromStdString(title));
}

void UpdateSolverMenus() {
    SolverApplication& app = TheSolverApplication();
    if (!app.mainWindow) return;
    app.mainWindow->RefreshCommands();
    SetSolverWindowTitle();
}
