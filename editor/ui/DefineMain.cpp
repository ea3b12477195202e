/*
 * Starts the program, runs its message loop and shuts it down. DefineWinMain prepares the
 * platform, strings and application object, then OpenDefineWindows installs the hooks, makes the
 * frame, opens the link, resets the model and starts the idle timer. From there the timer drives
 * the frame's idle work through the installed handler. CloseDefineWindows runs after the loop ends
 * and copes with a frame that has already been closed. State that outlasts a call sits in
 * TheDefineApplication().
 */
#include "editor/ui/DefineMain.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

#include <cstdlib>

#include "drawing/Pictures.h"
#include "editor/DefineHelpTopics.h"
#include "editor/DefineSettings.h"
#include "editor/PageSettingsConnection.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFiles.h"
#include "editor/ui/DefineFrame.h"
#include "editor/ui/DefineLink.h"
#include "editor/ui/DefineTables.h"
#include "editor/ui/ModifyObjectsDialog.h"
#include "framework/IdleProcessing.h"
#include "framework/PathServices.h"
#include "framework/ProjectFileUi.h"
#include "framework/StringTable.h"
#include "framework/TextBuffers.h"
#include "framework/ui/Help.h"
#include "framework/ui/OffscreenPlatform.h"
#include "mesh/EdgeTableConnection.h"
#include "model/ModelStore.h"
#include "model/ModelWiring.h"
#include "model/UndoRedo.h"
#include "platform/qt/DesktopApplication.h"
#include "resources/StringResources.h"
#include "resources/define/DefineIds.h"

namespace {

int DefineIdle(long) {
    if (CMainFrame* frame = TheDefineFrame()) frame->OnIdle();
    return 0;
}

int CommandTopic(int id) {
    return DefineControlHelpTopic(id);
}

int DefaultTopic() {
    return kDefineDefaultHelpTopic;
}

}  // namespace

std::string ParseDefineCommandLine(const std::vector<std::string>& arguments,
                                   const std::string& currentDirectory) {
    // The first argument is the program itself, so fewer than two means no file; those after the
    // second are ignored. For example, a quoted "dam.dat" started from /jobs becomes
    // /jobs/dam.dat.
    if (arguments.size() < 2) return {};
    std::string path = arguments[1];
    StripQuotes(path);
    // The name goes into the recent files and to the peers, which outlive this folder.
    return PathFromFolder(currentDirectory, path);
}

bool OpenDefineWindows(const std::string& dataFile) {
    InstallDrawingState(&TheDefineApplication().drawing);
    HelpTopicHooks help;
    help.dialogHelpTopic = DefineDialogHelpTopic;
    help.defaultHelpTopic = DefaultTopic;
    help.commandHelpTopic = CommandTopic;
    InstallHelpTopicHooks(help);
    InstallDefineDialogProcedures();
    InstallDefineProjectFileUi();
    ConnectModelToProjectFiles();
    ConnectEdgeTableToModel();
    ConnectPageSettingsToModel();
    InstallModifyObjectsTool();
    // The pictures a page file names come back with their images, drawn and with their natural size.
    InstallPictureLoading();

    auto* frame = new CMainFrame();
    // Closing the window deletes the frame, so later code must ask TheDefineFrame() and check for
    // nullptr instead of keeping this pointer.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->InstallMenu("PELLORA1");
    if (!frame->CreateFrame()) {
        delete frame;
        return false;
    }
    // Both ends of the id range count, hence the + 1: ids 100 to 103 would give 4 entries.
    frame->InstallRecentFiles(ID_FILE_NEW, ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1,
                              [](const std::string& path) { OpenModelPath(path, true); });
    frame->ShowInitialWindow();
    // Needs the frame, which becomes the notifier's parent. A false result does not stop start-up.
    OpenDefineLink();
    if (!NewModelSucceeded(NewModel(0, 1))) return false;
    // Follows the model reset, so the history starts from the blank model.
    ResetUndoHistory();
    UpdateDefineTitle();

    if (!dataFile.empty()) {
        SetCommandLineFile(dataFile);
        // A zero delay queues the open until the message loop runs, after the rest of this
        // function is done. With the frame as context, the call is dropped if the frame goes
        // first.
        QTimer::singleShot(0, frame, [] { DefineOnCmdMsg(ID_OPEN_COMMAND_LINE_FILE); });
    }
    InstallIdleHandler(DefineIdle);
    TheDefineApplication().idleTimer = new QTimer(frame);
    QObject::connect(TheDefineApplication().idleTimer, &QTimer::timeout, frame, [] { RunIdleProcessing(); });
    // The idle work runs about six times a second (1000 / 150).
    TheDefineApplication().idleTimer->start(150);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, frame, [](QSessionManager& manager) {
        if (TheDefineFrame() && !TheDefineFrame()->QueryEndSession()) manager.cancel();
    });
    RunIdleProcessing();
    TheUndoRedo().SetLevel(ReadUndoDepth(TheUndoRedo().GetLevel()));
    return true;
}

void CloseDefineWindows() {
    WriteUndoDepth(TheUndoRedo().GetLevel());
    CloseDefineLink();
    // Removed before the frame and the model go, so that no idle run can reach them.
    InstallIdleHandler({});
    // Already nullptr when the user closed the window. The idle timer is the frame's child and
    // dies with it, so its pointer is only cleared below.
    if (CMainFrame* frame = TheDefineFrame()) delete frame;
    TheDefineApplication().idleTimer = nullptr;
    FreeModel();
    InstallProjectFileUi(nullptr);
    CloseAllHelp();
}

int DefineWinMain(int argc, char** argv) {
    // Qt picks its platform when the application object is constructed, so this must come first.
    // The strings must also be in place by then, as the application's name is loaded from them.
    ChooseOffscreenWithoutDisplay();
    InstallDefineStrings();
    pellora::DesktopApplication application(argc, argv, LoadProgramString(kDefineApplicationName));
    application.Sink().SetAnswerable(!pellora::IsHeadlessPlatform());
    if (!InstallDefineDialogs()) return 1;
    const std::vector<std::string> arguments(argv, argv + argc);
    if (!OpenDefineWindows(ParseDefineCommandLine(arguments, CurrentFolderPath()))) return 1;
    const int code = application.Run();
    CloseDefineWindows();
    return code;
}
