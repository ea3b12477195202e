#include "results/ui/ContourSaveFile.h"

#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "drawing/Axes.h"
#include "drawing/PageFileObjects.h"
#include "drawing/PageFileReader.h"
#include "drawing/PageSettings.h"
#include "framework/CurrentDataFile.h"
#include "framework/FileExists.h"
#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/OfficeFile.h"
#include "framework/PathServices.h"
#include "framework/ProjectFiles.h"
#include "framework/StringTable.h"
#include "framework/TextBuffers.h"
#include "platform/core/FileLookup.h"
#include "platform/qt/WindowIds.h"
#include "results/ContourAppState.h"
#include "results/ContourCommandIds.h"
#include "results/ContourSaving.h"
#include "results/ContourSettingsFile.h"
#include "results/DefaultSettings.h"
#include "results/ResultsMessages.h"
#include "results/ResultsModel.h"
#include "results/SolutionWatch.h"
#include "results/ui/ContourApplication.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourSave.h"
#include "results/ui/ContourView.h"
#include "results/ui/MovedPictures.h"

namespace {

constexpr int kSaveAsFilterText = 11007;
constexpr int kSaveAsTitleText = 1126;
constexpr int kSketchReadErrorText = 10047;  // "Error reading sketch data from file %s"
constexpr int kNewResultsQuestion = 3021;
constexpr int kRefreshMessageText = 3025;
constexpr int kUnsavedQueryText = 10013;
constexpr int kDefineSavedText = 10041;
constexpr int kClosedMessageText = 61232;
constexpr int kNewFileMessageText = 61233;

SaveAsChooser& Chooser() {
    return TheContourApplication().saveAsChooser;
}

pellora::OwnerId ViewId() {
    return pellora::WindowId(TheContourView());
}

// The Save As dialog with the filter of the string table; the entry of the filter chosen.
SaveAsChoice ChooseWithDialog() {
    const std::string filter = LoadProgramString(kSaveAsFilterText);
    QStringList names;
    std::size_t at = 0;
    while (at < filter.size()) {
        const std::size_t bar = filter.find('|', at);
        if (bar == std::string::npos) break;
        const std::size_t next = filter.find('|', bar + 1);
        names << QString::fromStdString(filter.substr(at, bar - at));
        at = next == std::string::npos ? filter.size() : next + 1;
    }
    QFileDialog dialog(qobject_cast<QWidget*>(TheContourView()),
                       QString::fromStdString(LoadProgramString(kSaveAsTitleText)));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(names);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return {dialog.selectedFiles().front().toStdString(),
            static_cast<int>(names.indexOf(dialog.selectedNameFilter())) + 1};
}

bool IsArchivePath(const std::string& path) {
    return pellora::EqualsIgnoringCase(GetLowerExtension(path), ".qnz");
}

// The data file of a compressed project chosen as a target ("dam.qnz" works on "dam.qnd").
std::string DataFileOfTarget(const std::string& path) {
    return IsArchivePath(path) ? GetPathWithoutExtension(path) + ".qnd" : path;
}

// Lets the user choose a target and copies the project there. 1 when the program now works on it.
int ChooseTargetAndCopy() {
    const SaveAsChoice choice = Chooser() ? Chooser()() : ChooseWithDialog();
    if (choice.path.empty()) return 0;
    if (!CheckSaveTarget(choice.path)) return 0;
    ContourAppState& app = ContourApp();
    if (IsArchivePath(choice.path) && !app.currentFileName.empty() && FileExists(app.currentFileName)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool copied = CopyProjectFiles(app.currentFileName, choice.path, choice.filterEntry == 1);
        QApplication::restoreOverrideCursor();
        if (!copied) return ShowContourArchiveError(choice.path);
    }
    app.currentFileName = DataFileOfTarget(choice.path);
    TheResultsModel().dataFilePath = app.currentFileName;
    return 1;
}

// Reads one settings file's objects; false after "Error reading sketch data from file".
bool ReadObjectsOf(int file, const std::string& path, PageFileReadMode mode, ObjectOwner owner) {
    ResetLineReader();
    if (ReadSketchObjectsFile(file, mode, owner, ThePageSettings(), TheObjectSections()) == 1) return true;
    ShowFormattedMessage(ViewId(), kSketchReadErrorText, path.c_str());
    return false;
}

void Reopen() {
    ContourOnCmdMsg(kReopenCommand);
}

}  // namespace

void InstallSaveAsChooser(SaveAsChooser chooser) {
    Chooser() = std::move(chooser);
}

int SaveContourFileWithFlags(int flags) {
    ContourAppState& app = ContourApp();
    ResultsModel& model = TheResultsModel();
    const std::string previousFile = app.currentFileName;
    const std::string previousDataFile = model.dataFilePath;
    int result = 1;
    if ((flags & kSaveAsFlag) != 0 || app.currentFileName.empty()) result = ChooseTargetAndCopy();
    if (result == 0) return 0;
    UpdateContourWindowTitle();  // Save As may have moved the program to another file
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int saved = SaveContourFileAndArchive(app.currentFileName);
    QApplication::restoreOverrideCursor();
    if (saved == 0) {
        // A failed write keeps the changes marked, so that closing still asks about them, and a Save
        // As target that holds no settings is not the program's file: it stays on the one it had.
        app.currentFileName = previousFile;
        model.dataFilePath = previousDataFile;
        UpdateContourWindowTitle();
        return 0;
    }
    StampContourSave();
    TheResultsModel().contourModified = false;
    return 1;
}

int ContourReloadSketchObjects(const std::string& dataFile) {
    CMVOfficeFile office;
    office.SetPath(dataFile, false);
    if (office.GetProductBit() == 0) return 0;
    const std::string pagePath = office.GetStepFilePath(ProjectFileKind::PageFile, -1);
    const std::string ownPath = office.GetStepFilePath(ProjectFileKind::ContourFile, -1);
    const int page = OpenProjectFile(pagePath, nullptr, OF_READ);
    const int own = OpenProjectFile(ownPath, nullptr, OF_READ);
    const auto closeFiles = [&] {
        if (page >= 0) ::close(page);
        if (own >= 0) ::close(own);
    };
    if (!TheObjectSections().ResetObjects(ThePageSettings())) {
        closeFiles();
        return 0;
    }
    bool pageRead = false;
    if (own >= 0) {
        if (ReadObjectsOf(own, ownPath, PageFileReadMode::ContourView, kResultsOwnObjects))
            pageRead =
                ReadObjectsOf(page, pagePath, PageFileReadMode::PageAndObjectsAppend, kDefineProgramObjects);
    } else {
        pageRead = ReadObjectsOf(page, pagePath, PageFileReadMode::Full, kDefineProgramObjects);
    }
    if (pageRead) RebuildAxes();
    closeFiles();
    if (TheContourView()) TheContourView()->update();
    return 1;
}

int CheckForNewResults() {
    ContourAppState& app = ContourApp();
    if (app.launcherWindow != 0 || !app.watchSolution || app.currentFileName.empty()) return 0;
    if (SolverRunHolds(app.currentFileName)) return 0;  // a run is still going on
    if (!RememberSolutionTime()) return 0;
    const int answer = ShowCaptionedMessage(ViewId(), pellora::MB_YESNO | pellora::MB_ICONQUESTION,
                                            LoadProgramString(kContourCaptionText).c_str(),
                                            LoadProgramString(kNewResultsQuestion).c_str());
    if (answer != pellora::IDYES) {
        app.watchSolution = false;
        return 0;
    }
    if (TheResultsModel().contourModified && !SaveIfModified()) return 0;
    EndToolAndRelease();
    QTimer::singleShot(0, qApp, Reopen);
    return 1;
}

long long ContourDispatchLinkMessage(const pellora::LinkMessage& message) {
    ContourAppState& app = ContourApp();
    ResultsModel& m = TheResultsModel();
    const bool linked = app.launcherWindow != 0;
    const auto is = [&message](int textId) {
        return message.message == pellora::RegisterLinkMessage(LoadProgramString(textId));
    };
    if (!linked && is(kRefreshMessageText)) {
        // The solver's news at the end of a run. A window the user can answer in is offered the new
        // results, and reloads only when the user says so (once); one that is minimised, maximised or
        // disabled saves its changes and reloads, unless they could not be saved: the reload would throw
        // them away.
        const QWidget* frame = TheContourView() ? TheContourView()->window() : nullptr;
        if (frame && !frame->isMinimized() && !frame->isMaximized() && frame->isEnabled()) {
            CheckForNewResults();
            return 3;
        }
        if (m.contourModified && !SaveContourFileWithFlags(0)) return 3;
        Reopen();
        return 3;
    }
    if (message.message == pellora::WM_COPYDATA) {
        std::string path;
        if (!pellora::ReadCopyDataPath(message, path)) return 0;
        app.currentFileName = path;
        app.pendingReloadFile = path;
        Reopen();
        return 3;
    }
    if (linked && is(kClosedMessageText)) {
        QTimer::singleShot(0, qApp, [] { ContourOnCmdMsg(kCloseFrameCommand); });
        return 3;
    }
    if (linked && is(kNewFileMessageText)) {
        app.pendingReloadFile.clear();
        m.contourModified = false;
        ContourOnCmdMsg(kLinkNewCommand);
        return 3;
    }
    // Settings without an open problem have nowhere to be saved.
    if (is(kUnsavedQueryText)) return m.contourModified && !app.currentFileName.empty() ? 1 : 2;
    if (is(kDefineSavedText)) {
        if (m.contourModified) {
            if (!SaveContourFileWithFlags(0)) return 4;
        } else {
            UpdateContourWindowTitle();
        }
        return ContourReloadSketchObjects(app.currentFileName) ? 3 : 4;
    }
    return 0;
}

void InstallContourSaving() {
    InstallContourFileSaver([] { return SaveContourFileWithFlags(0); });
    ContourCommandHooks& commands = TheContourCommandHooks();
    commands.saveDefaultSettings = [] { SaveDefaultSettings(); };
    commands.rememberSolutionTime = [] { RememberSolutionTime(); };
    TheContourToolHooks().checkForNewResults = [] { CheckForNewResults(); };
    InstallMovedPictureQuestion();
    // Pictures are found, and written, relative to the open data file.
    InstallCurrentDataFilePath([] { return TheResultsModel().dataFilePath; });
}
