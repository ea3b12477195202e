#include "solver/ui/SolverCommands.h"

#include <QApplication>
#include <QFileDialog>

#include "framework/FileExists.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "numerics/properties/SoilModel.h"
#include "platform/core/LinkTransport.h"
#include "platform/qt/Frame.h"
#include "solver/InitialConditionNames.h"
#include "solver/RunBridge.h"
#include "solver/SolverCommandStates.h"
#include "solver/SolverDataFile.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/InitialConditionDialogs.h"
#include "solver/ui/PartnerLinks.h"
#include "solver/ui/RunDialog.h"
#include "solver/ui/SolverApplication.h"

namespace {

void SetFileNameOffset(SolverModelStore& store) {
    const std::size_t slash = store.currentDataFile.find_last_of("/\\");
    store.fileNameOffset = slash == std::string::npos ? 0 : static_cast<int>(slash + 1);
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
    FreeSolverModelStore();
    ResetSolverModelStore(StoreReset::EmptyTables);
    const int read = ReadSolverModelDataFile();
    WaitCursor(false);
    if (read) return true;
    SendSolverCommand(kNewCommand);
    return false;
}

}  // namespace

// The exit request: tells the partner, keeps the exit code and closes the window.
long long ExitRequestCommand(long long exitCode) {
    SolverApplication& app = TheSolverApplication();
    if (app.closing) return 0;
    if (app.partner) pellora::PostLinkMessage(app.partner, kCommandMessage, kExitRequestCommand, 0);
    app.exitCode = static_cast<int>(exitCode);
    if (app.mainWindow) app.mainWindow->close();
    return 0;
}

// File New and the reset before every new file.
long long NewCommand(long long) {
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
    if (pellora::Frame* window = TheSolverApplication().mainWindow) window->update();
    return 0;
}

long long OpenDataFileCommand(long long) {
    SolverApplication& app = TheSolverApplication();
    QFileDialog dialog(app.mainWindow, QString::fromStdString(LoadProgramString(kOpenTitleText)));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(QtNameFilters(LoadProgramString(kOpenFilterText)));
    dialog.setDefaultSuffix(QStringLiteral("qnd"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    OpenChosenDataFile(dialog.selectedFiles().front().toStdString());
    return 0;
}

long long OpenInitialConditionsCommand(long long) {
    RunOpenInitialConditionsDialog(TheSolverApplication().mainWindow);
    return 0;
}

long long ExitCommand(long long) {
    if (pellora::Frame* window = TheSolverApplication().mainWindow) window->close();
    return 0;
}

long long HelpTopicsCommand(long long) {
    ShowHelpContents();
    return 0;
}

long long UsingHelpCommand(long long) {
    ShowDefaultHelpTopic();
    return 0;
}

// Opens and reads the path to open, which the link handed over.
long long OpenAndReadCommand(long long) {
    SolverModelStore& store = SolverStore();
    SolverApplication& app = TheSolverApplication();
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
        return 0;
    }
    if (!ReadAsCurrentDataFile(store.pathToOpen)) return 0;
    if (!OpenPartnerLink()) {
        SendSolverCommand(kNewCommand);
        return 0;
    }
    UpdateSolverMenus();
    SendRunDialogCommand(kDataFileOpenedCommand);
    app.dataFileLoadedForLink = true;
    return 0;
}

// The stress partner of a coupled run sets the start step itself; anyone else chooses it in the Start
// Time dialog.
long long StartTimeCommand(long long step) {
    SolverApplication& app = TheSolverApplication();
    const SolverModelStore& store = SolverStore();
    if (store.analysis.analysisType == static_cast<int>(AnalysisType::Consolidation) && app.partner) {
        if (step == store.solveInfo.startStep) return 0;
        return SetStartStep(static_cast<int>(step));
    }
    return RunStartTimeDialog(app.mainWindow) == pellora::IDOK ? 1 : 0;
}

int OpenChosenDataFile(const std::string& path) {
    SolverModelStore& store = SolverStore();
    SendSolverCommand(kNewCommand);
    if (IsRunInProgress()) {
        // The running thread uses the store: the New above is held, and so is the file, which opens after
        // the run as the link's request to open one does.
        TheSolverApplication().heldLinkMessages.push_back(
            SolverMessage{SolverMessageId(kOpenFileMessageText), 0, 0, path});
        return 0;
    }
    store.pathToOpen = path;
    if (!ReadAsCurrentDataFile(path)) return 0;
    if (GatherSolverCommandFacts().coupled) {
        ShowStringMessage(SolverMessageOwner(),
                          store.analysis.analysisType == static_cast<int>(AnalysisType::DensityDependent)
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
