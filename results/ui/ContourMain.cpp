/*
 * Starts the results program, runs its event loop and takes it down again. ContourWinMain sets up
 * strings, application and dialogs, then OpenContourWindows fills the hooks, resets the shared
 * state, makes the frame and opens the link to a launching program if the command line names one.
 * A data file from the command line is opened later, through the event loop, by the reopen
 * command. A timer keeps idle work going, and CloseContourWindows undoes the setup in an order
 * that lets nothing call into a frame that is gone.
 */
#include "results/ui/ContourMain.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdlib>
#include <memory>

#include "framework/IdleProcessing.h"
#include "framework/PathServices.h"
#include "framework/ProjectFiles.h"
#include "framework/StringTable.h"
#include "framework/TextBuffers.h"
#include "framework/ui/Help.h"
#include "framework/ui/OffscreenPlatform.h"
#include "platform/core/LinkEndpoint.h"
#include "platform/core/LinkTransport.h"
#include "platform/qt/DesktopApplication.h"
#include "platform/qt/RecentFiles.h"
#include "resources/StringResources.h"
#include "results/ContourAppState.h"
#include "results/ContourCommandIds.h"
#include "results/ContourToolMode.h"
#include "results/ResultsHelpTopics.h"
#include "results/ResultsModel.h"
#include "results/ui/AxesDialogs.h"
#include "results/ui/ContourApplication.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourFrame.h"
#include "results/ui/ContourMessages.h"
#include "results/ui/ContourSaveFile.h"
#include "results/ui/ContourTables.h"
#include "results/ui/ContourView.h"
#include "results/ui/GraphTools.h"
#include "results/ui/ModifyObjectsDialog.h"
#include "results/ui/PictureTools.h"
#include "results/ui/PresentationLinks.h"
#include "results/ui/ResultsPageCommands.h"
#include "results/ui/SketchShapeTools.h"
#include "results/ui/SketchTextDialog.h"

namespace {

ContourLink& Program() {
    return TheContourApplication().link;
}

long long OnLinkMessage(const pellora::LinkMessage& message) {
    return ContourDispatchLinkMessage(message);
}

void OpenLinkEndpoint() {
    ContourLink& program = Program();
    std::string error;
    program.endpoint = pellora::LinkEndpoint::Open(OnLinkMessage, &error);
    // Without an endpoint the program runs on unlinked, and the launcher is later sent 0 as the
    // endpoint id.
    if (!program.endpoint || !TheContourFrame()) return;
    // The frame owns the notifier, so it goes when the frame does. Messages are dispatched from
    // the event loop when the descriptor becomes readable.
    program.notifier =
        new QSocketNotifier(program.endpoint->WaitingDescriptor(), QSocketNotifier::Read, TheContourFrame());
    QObject::connect(program.notifier, &QSocketNotifier::activated, TheContourFrame(), [] {
        if (Program().endpoint) Program().endpoint->DispatchPending();
    });
}

// Turns a path back into its place in the recent list and runs that entry's command: the third
// file (k = 2) runs kFirstRecentFileCommand + 2. A path not in the list does nothing. The return
// straight after Execute matters, as `files` refers to the live list, which the command may
// change.
void OpenRecentPath(const std::string& path) {
    CMainFrame* frame = TheContourFrame();
    if (!frame || !frame->Recent()) return;
    const std::vector<std::string>& files = frame->Recent()->Files();
    for (std::size_t k = 0; k < files.size(); ++k)
        if (files[k] == path) {
            frame->Commands().Execute(kFirstRecentFileCommand + static_cast<int>(k));
            return;
        }
}

int ContourIdle(long) {
    if (CMainFrame* frame = TheContourFrame()) frame->OnIdle();
    return 0;
}

}  // namespace

ContourCommandLine ParseContourCommandLine(const std::vector<std::string>& arguments,
                                           const std::string& currentDirectory) {
    ContourCommandLine line;
    if (arguments.size() >= 3) {
        char* end = nullptr;
        const long long value = std::strtoll(arguments[2].c_str(), &end, 10);
        // The whole argument must be a positive decimal number: "4711" gives 4711, while "12x",
        // "-5" and an empty argument give 0, which means no launcher.
        line.launcher = end && *end == '\0' && value > 0 ? value : 0;
    }
    if (arguments.size() >= 2) {
        std::string path = arguments[1];
        StripQuotes(path);
        // Opening a file from the recent list changes folder, and the list outlives this one.
        line.dataFile = PathFromFolder(currentDirectory, path);
    }
    return line;
}

// The hooks are installed and the state is reset before the frame is made, because the frame and
// its commands use them from the start.
bool OpenContourWindows(const ContourCommandLine& line) {
    InstallDrawingState(&TheContourApplication().drawing);
    HelpTopicHooks help;
    help.dialogHelpTopic = DialogHelpTopic;
    help.defaultHelpTopic = [] { return kDefaultHelpTopic; };
    help.commandHelpTopic = MenuItemHelpTopic;
    InstallHelpTopicHooks(help);
    InstallContourMessageBoxes();
    InstallPresentationLinks();
    InstallResultsPageCommands();
    InstallContourSaving();
    InstallContourDialogProcedures();
    InstallDrawGraphTool();
    InstallInformationTools();
    InstallSketchTextTool();
    InstallSketchShapeTools();
    InstallAxesDialogs();
    InstallModifyObjectsTool();
    InstallPictureTools();

    ContourTools() = ContourToolState{};
    ContourAppState& app = ContourApp();
    app = ContourAppState{};

    auto* frame = new CMainFrame();
    // Closing the window deletes the frame, after which TheContourFrame() gives nullptr; code that
    // can run later has to test for that.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->InstallMenu("PELLORA3");
    if (!frame->CreateFrame()) {
        delete frame;
        return false;
    }
    frame->ShowInitialWindow();
    UpdateContourWindowTitle();
    if (ResetResultsModel(0, 0) == -1) return false;
    UpdateContourWindowTitle();

    OpenLinkEndpoint();
    ContourLink& program = Program();
    app.launcherWindow = line.launcher;
    if (app.launcherWindow != 0) {
        // The launching program learns this program's endpoint before any file is open.
        const unsigned linked = pellora::RegisterLinkMessage(LoadProgramString(kContourLinkMessageText));
        pellora::PostLinkMessage(app.launcherWindow, linked, program.endpoint ? program.endpoint->Id() : 0,
                                 0);
        program.closedMessage = pellora::RegisterLinkMessage(LoadProgramString(kLinkClosedMessageText));
        program.newFileMessage = pellora::RegisterLinkMessage(LoadProgramString(kLinkNewFileMessageText));
        program.unsavedQuery = pellora::RegisterLinkMessage(LoadProgramString(kLinkUnsavedQueryText));
    } else {
        // The recent-file list is set up only when the program was started without a launcher.
        frame->InstallRecentFiles(kNewCommand, kFirstRecentFileCommand, kRecentFileCount, OpenRecentPath);
    }
    app.reloadInProgress = false;
    if (!line.dataFile.empty()) {
        app.currentFileName = line.dataFile;
        // The reopen command takes its file from currentFileName, so that is set first. The timer
        // holds the load back until the event loop runs, when the setup below is done.
        QTimer::singleShot(0, frame, [] { ContourOnCmdMsg(kReopenCommand); });
    }

    InstallIdleHandler(ContourIdle);
    program.idleTimer = new QTimer(frame);
    QObject::connect(program.idleTimer, &QTimer::timeout, frame, [] { RunIdleProcessing(); });
    // Idle work runs every 150 ms while the event loop is turning; the direct call below spares
    // the first display that wait.
    program.idleTimer->start(150);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, frame, [](QSessionManager& manager) {
        // Cancelling the save question stops the end of the desktop session. The tool and the
        // window are left as they are.
        if (TheContourFrame() && !TheContourFrame()->QueryEndSession()) manager.cancel();
    });
    RunIdleProcessing();
    RefreshPointerReadouts(QPoint(0, 0));
    return true;
}

void CloseContourWindows() {
    // Taken out first, so that no idle pass runs while the windows are being removed.
    InstallIdleHandler({});
    // The frame is usually gone already, as closing deletes it; this branch serves an event loop
    // that ended with the window still there.
    if (CMainFrame* frame = TheContourFrame()) {
        frame->SetCloseGuard({});
        delete frame;
    }
    ContourLink& program = Program();
    program.endpoint.reset();
    // The notifier and the timer were children of the frame and went with it, so only the pointers
    // are cleared.
    program.notifier = nullptr;
    program.idleTimer = nullptr;
    FreeResultsModel();
    CloseAllHelp();
    SetActiveToolDialog(nullptr);
}

int ContourWinMain(int argc, char** argv) {
    // The platform choice must precede the application object, and the strings must be in place
    // before its name is loaded from them. The windows are closed explicitly while that object
    // still exists.
    ChooseOffscreenWithoutDisplay();
    InstallContourStrings();
    pellora::DesktopApplication application(argc, argv, LoadProgramString(kContourApplicationName));
    application.Sink().SetAnswerable(!pellora::IsHeadlessPlatform());
    if (!InstallContourDialogs()) return 1;
    const std::vector<std::string> arguments(argv, argv + argc);
    if (!OpenContourWindows(ParseContourCommandLine(arguments, CurrentFolderPath()))) return 1;
    const int code = application.Run();
    CloseContourWindows();
    CloseAllArchives();
    return code;
}
