#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <QSocketNotifier>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "framework/ui/OffscreenPlatform.h"
#include "framework/ui/Splash.h"
#include "platform/core/LinkTransport.h"
#include "platform/qt/DesktopApplication.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/QtUiBridge.h"
#include "resources/StringResources.h"
#include "solver/RunBridge.h"
#include "solver/RunState.h"
#include "solver/RunWindow.h"
#include "solver/SolverModelStore.h"
#include "solver/StressLink.h"
#include "solver/ui/ConvergenceGraphWindow.h"
#include "solver/ui/RunDialog.h"
#include "solver/ui/SolverCommandLine.h"
#include "solver/ui/SolverHelp.h"
#include "solver/ui/SolverWindow.h"

namespace {

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return QDir::currentPath().toStdString();
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

long long OnLinkMessage(const pellora::LinkMessage& message) {
    // The calculation thread's message reaches the window only through its bridge; a peer that sends
    // the same text could make the window wait for a running thread.
    if (message.message == CalcThreadMessageId()) return 0;
    SolverMessage received{message.message, message.wParam, message.lParam, {}};
    if (message.message == pellora::WM_COPYDATA) {
        // A record that is not one path of a sensible length is refused whole.
        if (!pellora::ReadCopyDataPath(message, received.text)) return 0;
    }
    return SolverWindowProc(received);
}

}  // namespace

int SolverWinMain(int argc, char** argv) {
    ChooseOffscreenWithoutDisplay();
    pellora::DesktopApplication application(argc, argv, "PELLORA SOLVE v5");
    application.Sink().SetAnswerable(!pellora::IsHeadlessPlatform());
    QApplication::setQuitOnLastWindowClosed(false);
    InstallSolveStrings();
    if (!InstallSolveDialogs()) return 1;

    SolverApplication& app = TheSolverApplication();
    // The arguments and the folder as the system gives their bytes (Qt's decoding would lose the bytes
    // of a name that is not UTF-8); the application has taken its own options out of argv.
    const std::vector<std::string> arguments(argv, argv + argc);
    const SolverCommandLine line = ParseSolverCommandLine(arguments, CurrentFolder());
    app.partner = line.partner;
    SetStressPartnerWindow(line.partner);
    if (!OpenSolverWindows()) return 1;

    // The command line: the file is read first, then the run starts.
    if (line.hasDataFile)
        SolverWindowProc(SolverMessage{SolverMessageId(kOpenFileMessageText), 0, 0, line.dataFile});
    if (line.hasLauncher && line.launcher != 0) {
        app.launcher = line.launcher;
        pellora::PostLinkMessage(app.launcher, SolverMessageId(kSolveLinkMessageText),
                                 app.endpoint ? app.endpoint->Id() : 0, 0);
    }
    app.exitWhenDone = line.exitWhenDone;
    if (line.start) PostRunDialogCommand(kStartCommand);
    ShowSplash(app.mainWindow, kSolverSplashBitmap, 5);

    const int code = application.Run();
    CloseSolverWindows();
    // Archives are let go while the program is whole: a write-back left to the exit handlers would run
    // after the libraries it needs have been torn down.
    CloseAllArchives();
    return code;
}

bool OpenSolverWindows() {
    SolverApplication& app = TheSolverApplication();
    app.exitWhenDone = false;
    app.closing = false;
    app.exitCode = 0;
    app.launcher = 0;
    app.dataFileLoadedForLink = false;

    auto* window = new CSolverMainWindow();
    app.mainWindow = window;
    app.windowProc = SolverWindowProc;
    InstallRunWindow(window);
    app.mainWindowBridge = std::make_shared<pellora::QtUiBridge>(window, [](const pellora::UiMessage& m) {
        return SolverWindowProc(SolverMessage{CalcThreadMessageId(), m.command, m.value, {}});
    });
    InstallMainWindowBridge(app.mainWindowBridge);

    SolverModelStore& store = SolverStore();
    store.currentDataFile.clear();
    store.solveInfo = SolveInfoReference{};
    store.solveInfo.startStep = 1;
    FreeSolverModelStore();
    ResetSolverModelStore(StoreReset::State);
    ResetSolverModelStore(StoreReset::EmptyTables);

    std::string error;
    app.endpoint = pellora::LinkEndpoint::Open(OnLinkMessage, &error);
    if (app.endpoint) {
        window->linkNotifier_ =
            new QSocketNotifier(app.endpoint->WaitingDescriptor(), QSocketNotifier::Read, window);
        QObject::connect(window->linkNotifier_, &QSocketNotifier::activated, window, [] {
            if (TheSolverApplication().endpoint) TheSolverApplication().endpoint->DispatchPending();
        });
    }

    QObject::connect(qApp, &QGuiApplication::commitDataRequest, window, [](QSessionManager& manager) {
        if (!QueryEndSession()) manager.cancel();
    });

    InstallSolverHelp();
    SetGraphWindowClosedHandler([] { UpdateRunButtons(); });
    InstallGraphWindowCloser(CloseGraphWindowLater);
    if (!CreateRunDialog(IDD_RUN)) return false;
    ShowSplash(window, kSolverSplashBitmap, 2);
    UpdateSolverMenus();
    window->show();
    app.runDialog->show();
    FitRunDialog();
    window->RestorePlacement();
    ShowSplash(window, kSolverSplashBitmap, 4);
    ShowSplash(window, kSolverSplashBitmap, 3);
    SetSolverWindowTitle();
    ShowSplash(window, kSolverSplashBitmap, 1);
    return true;
}

void CloseSolverWindows() {
    SolverApplication& app = TheSolverApplication();
    if (app.mainWindow) {
        StopRunAndWait();
        app.mainWindow->SavePlacement();
    }
    if (CConvergenceGraphWindow* graph = OpenGraphWindow()) graph->close();
    SetGraphWindowClosedHandler(nullptr);
    InstallGraphWindowCloser(nullptr);
    InstallRunDialogBridge(nullptr);
    InstallMainWindowBridge(nullptr);
    InstallRunWindow(nullptr);
    if (app.mainWindowBridge) app.mainWindowBridge->Close();
    app.runDialog = nullptr;
    app.runDialogBridge.reset();
    app.mainWindowBridge.reset();
    app.endpoint.reset();
    delete app.mainWindow;
    app.mainWindow = nullptr;
    CloseAllHelp();
    FreeSolverModelStore();
}
