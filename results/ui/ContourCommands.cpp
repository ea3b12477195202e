/*
 * Carries out the commands of the results window: it starts and ends tools, runs the modal dialogs
 * and opens, reloads or clears the problem. ContourOnCmdMsg looks in the table of tool commands
 * first and then in its own switch. Opening a file puts its path into both the application state
 * and the model, lets the time increments dialog choose steps, and then loads the results or goes
 * back to the problem that was open. Flags in the application state mark an opening or reload in
 * progress and have to be cleared on every way out. Work done by other parts is reached through
 * hooks installed beforehand.
 */
#include "results/ui/ContourCommands.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <unistd.h>

#include <vector>

#include "framework/FileExists.h"
#include "framework/IdleProcessing.h"
#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "platform/core/Assert.h"
#include "platform/qt/RecentFiles.h"
#include "platform/qt/WindowIds.h"
#include "results/ContourAppState.h"
#include "results/ContourCommandIds.h"
#include "results/ContourCommandStates.h"
#include "results/OpenResults.h"
#include "results/ResultsModel.h"
#include "results/TimeSteps.h"
#include "results/ui/ContourApplication.h"
#include "results/ui/ContourSave.h"
#include "results/ui/ContourTables.h"
#include "results/ui/ContourView.h"
#include "results/ui/TimeIncrementsDialog.h"

namespace {

constexpr int kFileDoesNotExistMessage = 1040;
constexpr int kOpenFilterText = 11006;
constexpr int kOpenTitleText = 1124;

QWidget* ViewWidget() {
    return TheContourView();
}

pellora::OwnerId ViewOwner() {
    return pellora::WindowId(TheContourView());
}

void Invalidate() {
    if (CVorn3View* view = TheContourView()) view->InvalidatePage();
}

void SetCursor(ContourCursor cursor) {
    if (CVorn3View* view = TheContourView()) view->SetCurrentCursor(cursor);
}

// Prelude E (and I when asked): the tool in use ends, and menus and bars show it at once.
void EndTool(bool idle) {
    EndToolAndRelease();
    if (idle) RunIdleProcessing();
}

// Ends the tool in use; true when it was `mode`, whose own command thus switches it off.
bool EndToolSwitchingOff(ContourTool mode, bool idle) {
    // Read before the tool is ended, while the mode still tells which one it was. Choosing Draw
    // Contours while it is in use gives true, and the caller stops there instead of starting it
    // again.
    const bool same = ContourToolMode() == mode;
    EndTool(idle && !same);
    return same;
}

// True means the caller may go on: nothing was changed, no file is open to save for, or
// SaveIfModified did not return 0. On false the caller must leave the open problem as it is.
bool AskToSaveChanges() {
    if (!TheResultsModel().contourModified || ContourApp().currentFileName.empty()) return true;
    return SaveIfModified() != 0;
}

// Switches a view item on for a tool that needs it.
void SwitchOn(int flag) {
    // A negative flag marks a tool that needs no view item.
    if (flag < 0) return;
    int& value = TheResultsModel().view[flag];
    if (value) return;
    value = 1;
    Invalidate();
}

void OpenToolDialog(int templateId) {
    // Template 0 is a tool without a dialog. A template without a registered procedure opens
    // nothing either, and the tool stays in use all the same.
    if (!templateId) return;
    const pellora::DialogProc* procedure = ContourDialogProcedure(templateId);
    if (!procedure) return;
    SetActiveToolDialog(pellora::Dialog::CreateModeless(templateId, ViewWidget(), *procedure, 0));
}

// A modal dialog of the list; 1 when it ended with OK.
int RunModalDialog(int templateId, long long lParam = 0) {
    return RunContourDialog(templateId, ViewWidget(), lParam) == pellora::IDOK ? 1 : 0;
}

bool IsPictureTool(ContourTool mode) {
    return mode == ContourTool::ModifyPictures || mode == ContourTool::ImportPicture ||
           mode == ContourTool::PictureReferencePoints || mode == ContourTool::PictureScale;
}

void RunToolCommand(const ContourToolCommand& command) {
    // Modify Pictures also switches off the picture placement and scaling it started.
    const ContourTool current = ContourToolMode();
    // If picture scaling is in use and Modify Pictures is chosen, `own` becomes PictureScale, the
    // test below finds the same mode and the command only switches off. From a tool that has
    // nothing to do with pictures, `own` is ModifyPictures and the tool starts.
    const ContourTool own =
        command.mode == ContourTool::ModifyPictures && IsPictureTool(current) ? current : command.mode;
    // Sketch Text leaves its idle processing to the end of this function, when its dialog is open.
    if (EndToolSwitchingOff(own, command.idle && command.mode != ContourTool::SketchText)) return;
    ContourTools().mode = command.mode;
    ContourTools().sketch = SketchToolClicks{};  // a sketch tool starts without points
    SetCursor(command.cursor);
    SwitchOn(command.viewFlag);
    OpenToolDialog(command.dialog);
    if (command.mode == ContourTool::SketchText) RunIdleProcessing();
}

void DrawContours() {
    if (EndToolSwitchingOff(ContourTool::DrawContours, false)) return;
    ContourTools().mode = ContourTool::DrawContours;
    ContourViewFlags& v = TheResultsModel().view;
    // Only when neither lines nor shading are shown are both switched on; if one is on, the user's
    // choice stands. Material colours go off because they and shading exclude each other.
    if (!v[kShowContourLines] && !v[kShowContourShading]) {
        v[kShowMaterialColours] = 0;
        v[kShowContourShading] = 1;
        v[kShowContourLines] = 1;
        Invalidate();
    }
    OpenToolDialog(IDD_DRAW_CONTOURS);
}

void SketchAxes() {
    if (EndToolSwitchingOff(ContourTool::SketchAxes, false)) return;
    ContourTools().mode = ContourTool::SketchAxes;
    // Runs with the new mode set and before the modal dialog blocks, so menus and bars already
    // show the tool as in use.
    RunIdleProcessing();
    if (!RunModalDialog(IDD_AXES, kSketchAxesCommand)) {
        // Cancel takes back the mode set above; the cursor and the view item have not been touched
        // yet.
        ContourTools().mode = ContourTool::None;
        return;
    }
    SetCursor(ContourCursor::Cross);
    SwitchOn(kShowAxes);
}

// Refreshes the window after a problem was opened, re-opened or reset.
void ShowOpenedProblem(bool remember, bool recent) {
    UpdateContourWindowTitle();
    TheResultsModel().contourModified = false;
    SetCursor(ContourCursor::Arrow);
    Invalidate();
    ContourAppState& app = ContourApp();
    if (remember && !app.currentFileName.empty()) {
        // The log's time is remembered before watching begins, so the results just loaded do not
        // count as new ones.
        if (IsWired(TheContourCommandHooks().rememberSolutionTime))
            TheContourCommandHooks().rememberSolutionTime();
        app.watchSolution = true;
        if (CMVXFrame* frame = TheContourApplication().frame)
            if (pellora::RecentFiles* list = frame->Recent()) list->Add(app.currentFileName);
    }
    RefreshPointerReadouts(QPoint(0, 0));
    if (recent && !app.currentFileName.empty()) {
        const std::string folder = GetDirectoryPart(app.currentFileName);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
            // The folder of a recent file is only a convenience for the next file dialog.
        }
    }
    // Called last, when the title, flags and recent list already describe the new problem.
    if (IsWired(TheContourCommandHooks().problemOpened)) TheContourCommandHooks().problemOpened();
}

// The problem that is open: its file and the entries of its chosen steps.
struct OpenProblem {
    // An empty path means that there is no problem to go back to.
    std::string path;
    std::vector<std::string> entries;
};

OpenProblem CurrentProblem() {
    OpenProblem problem;
    if (!ProblemOpen()) return problem;
    problem.path = ContourApp().currentFileName;
    const ResultsModel& m = TheResultsModel();
    // These prefixes are enough for BuildResultSteps to build the same steps again. They have to
    // be collected before new steps are chosen, because building those replaces the table read
    // here.
    for (std::size_t k = 0; k < m.steps.Count(); ++k) problem.entries.push_back(StepEntryPrefix(m.steps[k]));
    return problem;
}

// Opens the problem of the model's path and chosen steps; a failure that has reset the model opens
// the problem that was open before again, so that a file that cannot be shown does not take away the
// one the user was looking at. 1 when the new problem is open.
int OpenChosenProblem(const OpenProblem& previous) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int result = OpenResults();
    // Only 1 is success. After a 0 the model is reset, and a reset that returns -1 turns the
    // result into -1.
    if (result == 0) result = ResetResultsModel(1, 1) == -1 ? -1 : 0;
    if (result != 1 && !previous.path.empty()) {
        ResultsModel& m = TheResultsModel();
        ContourApp().currentFileName = previous.path;
        // Set before the calls below, since ReadTimeStepList opens the file named by the model and
        // BuildResultSteps derives the head file names from it. The three steps depend on each
        // other in this order; if one fails the model is reset and stays empty.
        m.dataFilePath = previous.path;
        // The failed file's step list left its analysis in the model; the previous problem needs its own.
        if (!ReadTimeStepList() || !BuildResultSteps(previous.entries) || OpenResults() != 1)
            ResetResultsModel(1, 1);
        else if (IsWired(TheContourCommandHooks().problemOpened))
            TheContourCommandHooks().problemOpened();
    } else if (result != 1) {
        // With nothing to go back to, no file name may remain, or the failed file would pass for
        // an open one.
        ContourApp().currentFileName.clear();
    }
    QApplication::restoreOverrideCursor();
    // Still the failure of the new file even when the previous problem is open again, so callers
    // do not record the new one as opened.
    return result;
}

void NewProblem() {
    EndTool(true);
    // Asked before anything is reset, so a refusal keeps the problem and its unsaved settings.
    if (!AskToSaveChanges()) return;
    if (ResetResultsModel(1, 0) == -1) return;
    ContourApp().currentFileName.clear();
    ContourApp().watchSolution = false;
    ContourApp().stepsClosedByItself = false;
    RefreshPointerReadouts(QPoint(0, 0));
    UpdateContourWindowTitle();
    Invalidate();
}

std::string ChooseFileToOpen() {
    // An installed chooser takes the place of the Qt dialog. Either way an empty string means that
    // no file was chosen.
    if (const OpenFileChooser& chooser = TheContourApplication().openChooser) return chooser();
    QFileDialog dialog(ViewWidget(), QString::fromStdString(LoadProgramString(kOpenTitleText)));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("PELLORA Files (*.qnz *.qnd)"), QStringLiteral("All Files (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

void EndOpen() {
    // Cleared before the check, which would otherwise run while an opening still seems to be in
    // progress.
    ContourApp().openInProgress = false;
    if (IsWired(TheContourToolHooks().checkForNewResults)) TheContourToolHooks().checkForNewResults();
}

void Open(int recentIndex) {
    EndTool(true);
    ContourAppState& app = ContourApp();
    app.openInProgress = true;
    if (!AskToSaveChanges()) {
        app.openInProgress = false;
        return;
    }
    std::string path;
    CMVXFrame* frame = TheContourApplication().frame;
    pellora::RecentFiles* recent = frame ? frame->Recent() : nullptr;
    if (recentIndex >= 0) {
        // The range of menu commands can be longer than the list, so an index past its end simply
        // ends the opening.
        if (!recent || recentIndex >= static_cast<int>(recent->Files().size())) return EndOpen();
        // Copied, because opening adds to this list and the branch for a missing file removes from
        // it.
        path = recent->Files()[recentIndex];
    } else {
        path = ChooseFileToOpen();
        if (path.empty()) return EndOpen();
    }
    if (!FileExists(path)) {
        ShowStringMessage(ViewOwner(), kFileDoesNotExistMessage);
        // An entry whose file is gone leaves the recent list, so it is not offered again.
        if (recentIndex >= 0 && recent) recent->Remove(path);
        return EndOpen();
    }
    OpenContourFile(path, recentIndex >= 0);
    EndOpen();
}

void TimeIncrements() {
    EndTool(true);
    if (!AskToSaveChanges()) return;
    // Taken before the dialog, which can replace the step table, so a failed opening can return to
    // the steps now on screen.
    const OpenProblem previous = CurrentProblem();
    TheResultsModel().dataFilePath = ContourApp().currentFileName;
    if (!RunTimeIncrementsDialog(true)) return;
    // OpenChosenProblem has by now brought back the previous problem or reset the model; nothing
    // of the new choice is to be shown.
    if (OpenChosenProblem(previous) != 1) return;
    UpdateContourWindowTitle();
    TheResultsModel().contourModified = false;
    SetCursor(ContourCursor::Arrow);
    Invalidate();
    if (IsWired(TheContourCommandHooks().problemOpened)) TheContourCommandHooks().problemOpened();
}

void Reopen() {
    ContourAppState& app = ContourApp();
    // Without its file there is nothing to reload or to watch, so the name is dropped as well.
    if (app.currentFileName.empty() || !FileExists(app.currentFileName)) {
        app.currentFileName.clear();
        app.watchSolution = false;
        return;
    }
    // Stays set through the dialog and the loading; each return below this point clears it.
    app.reloadInProgress = true;
    app.pendingReloadFile = app.currentFileName;
    TheResultsModel().dataFilePath = app.currentFileName;
    // Without a choice of steps the problem is given up: its name goes and the watch ends.
    if (!RunTimeIncrementsDialog(false)) {
        app.watchSolution = false;
        app.reloadInProgress = false;
        app.currentFileName.clear();
        UpdateContourWindowTitle();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int result = OpenResults();
    if (result == 0) result = ResetResultsModel(1, 1) == -1 ? -1 : 0;
    QApplication::restoreOverrideCursor();
    if (result != 1) {
        // Cleared before the check for new results, so that the check does not find a reload still
        // in progress.
        app.reloadInProgress = false;
        if (IsWired(TheContourToolHooks().checkForNewResults)) TheContourToolHooks().checkForNewResults();
        UpdateContourWindowTitle();
        Invalidate();
        return;
    }
    ShowOpenedProblem(true, false);
    // Cleared only after ShowOpenedProblem has remembered the log's time; until then the results
    // just loaded could look new.
    app.reloadInProgress = false;
}

void ImportPicture() {
    const ContourCommandHooks& hooks = TheContourCommandHooks();
    PELLORA_ASSERT(hooks.importPicture, "Import Picture is not wired");
    // When the hook returns false, the tool in use and the modified flag stay as they are.
    if (!hooks.importPicture || !hooks.importPicture()) return;
    ContourToolState& tools = ContourTools();
    // A second import while a picture is being placed must not store ImportPicture as the previous
    // mode, or the tool to go back to would be lost.
    if (tools.mode != ContourTool::ImportPicture) {
        tools.previousMode = tools.mode;
        tools.mode = ContourTool::ImportPicture;
        SetCursor(ContourCursor::Cross);
        SwitchOn(kShowPictures);
    }
    TheResultsModel().contourModified = true;
}

// A command that another part of the window code carries out; an unwired one is a wiring fault.
void RunHook(const std::function<void()>& hook) {
    PELLORA_ASSERT(hook, "a command of the dispatcher is not wired to the part that carries it out");
    if (hook) hook();
}

}  // namespace

ContourCommandHooks& TheContourCommandHooks() {
    return TheContourApplication().commandHooks;
}

void InstallOpenFileChooser(OpenFileChooser chooser) {
    TheContourApplication().openChooser = std::move(chooser);
}

void OpenContourFile(const std::string& given, bool recent) {
    // A relative name (a recent entry an older run stored, a chooser's answer) would point elsewhere once
    // opening from the recent list has changed folder.
    const std::string path = PathFromFolder(CurrentFolderPath(), given);
    ContourAppState& app = ContourApp();
    // CurrentProblem reads the current file name, so it has to run before the new path is stored.
    const OpenProblem previous = CurrentProblem();
    // The name and the model's path are kept apart from `previous`, which is empty when no problem
    // is open; a cancelled dialog puts both back exactly.
    const std::string previousName = app.currentFileName;
    const std::string previousModelPath = TheResultsModel().dataFilePath;
    app.currentFileName = path;
    TheResultsModel().dataFilePath = path;
    // Cancelling here happens before any results are loaded, so restoring the names and the
    // analysis is enough.
    if (!RunTimeIncrementsDialog(false)) {
        app.currentFileName = previousName;
        TheResultsModel().dataFilePath = previousModelPath;
        // The dialog read the new file's analysis into the model; the problem kept on screen needs its own.
        if (!previous.path.empty()) ReadTimeStepList();
        return;
    }
    if (OpenChosenProblem(previous) != 1) {
        // The title is refreshed after a failure too, because the current file name is now the
        // previous one or empty.
        UpdateContourWindowTitle();
        Invalidate();
        return;
    }
    ShowOpenedProblem(true, recent);
}

// True means that the command was recognised, even if the user cancelled it or there was nothing
// to do. False leaves it to the caller.
bool ContourOnCmdMsg(int id) {
    if (const ContourToolCommand* command = FindContourToolCommand(id)) {
        RunToolCommand(*command);
        return true;
    }
    const ContourCommandHooks& hooks = TheContourCommandHooks();
    switch (id) {
        case kNewCommand:
        case kNewProblemButtonCommand:
        case kLinkNewCommand:
            NewProblem();
            return true;
        case kOpenCommand:
            Open(-1);
            return true;
        case kExportCommand:
            EndTool(true);
            RunHook(hooks.exportDrawing);
            return true;
        case kSaveCommand:
            // Nothing can be saved without an open file, yet the command counts as handled.
            if (ContourApp().currentFileName.empty()) return true;
            SaveContourFile();
            if (IsWired(hooks.rememberSolutionTime)) hooks.rememberSolutionTime();
            UpdateContourWindowTitle();
            return true;
        case kImportPictureCommand:
            ImportPicture();
            return true;
        case kSaveDefaultSettingsCommand:
            EndTool(true);
            RunHook(hooks.saveDefaultSettings);
            return true;
        case kPrintCommand:
            EndTool(false);
            RunHook(hooks.print);
            return true;
        case kCopyAllCommand:
            RunHook(hooks.copyAll);
            return true;
        case kGridDialogCommand:
            EndTool(true);
            RunModalDialog(IDD_GRID);
            return true;
        case kZoomDialogCommand:
            EndTool(true);
            RunModalDialog(IDD_ZOOM);
            return true;
        case kSetAxesCommand:
            EndTool(true);
            // The axis sizes are asked for only after OK in the first dialog, and the axes are
            // switched on only after OK in both. Cancelling the second keeps the choices that the
            // first has already stored.
            if (RunModalDialog(IDD_AXES, kSetAxesCommand) && RunModalDialog(IDD_AXIS_SIZE))
                SwitchOn(kShowAxes);
            return true;
        case kTimeIncrementsCommand:
            TimeIncrements();
            return true;
        case kElementRegionsCommand:
            EndTool(true);
            RunModalDialog(IDD_ELEMENT_REGIONS);
            return true;
        case kPreferencesCommand:
            EndTool(true);
            RunModalDialog(IDD_PREFERENCES);
            return true;
        case kRedrawCommand:
            Invalidate();
            return true;
        case kDrawContoursCommand:
            DrawContours();
            return true;
        case kDrawVectorsCommand:
            EndTool(true);
            // OK alone makes the vectors visible; Cancel leaves the view item as it was.
            if (RunModalDialog(IDD_DRAW_VECTORS)) SwitchOn(kShowVectors);
            return true;
        case kSketchAxesCommand:
            SketchAxes();
            return true;
        case kHelpTopicsCommand:
            ShowHelpContents();
            return true;
        case kUsingHelpCommand:
            ShowDefaultHelpTopic();
            return true;
        case kReopenCommand:
            Reopen();
            return true;
        case kDefaultModeCommand:
            EndToolAndRelease();
            return true;
        case kCloseFrameCommand:
            // The definition program closes; so does this window, without its questions.
            if (CMVXFrame* frame = TheContourApplication().frame) {
                frame->SetCloseGuard({});
                frame->close();
            }
            return true;
        case kExitCommand:
            // The close guard stays in place here, unlike in the case above, so it can still have
            // its say.
            if (CMVXFrame* frame = TheContourApplication().frame) frame->close();
            return true;
        case kCopySelectionCommand:
        case kPrintSelectionCommand:
        case kSnapGridCommand:
        case kZoomInCommand:
        case kZoomObjectsCommand:
        case kZoomOutCommand:
        case kZoomPageCommand:
        case kZoomPercentCommand:
        case kGridDisplayCommand:
        case kZoomPreviousCommand:
            // An unwired view command is reported as not handled, whereas RunHook treats a missing
            // hook as a fault.
            return IsWired(hooks.viewCommand) && hooks.viewCommand(id);
        default:
            // The first command of the range is index 0 of the recent list and the third is index
            // 2; Open checks the upper end against the list itself.
            if (id >= kFirstRecentFileCommand && id <= kLastRecentFileCommand) {
                Open(id - kFirstRecentFileCommand);
                return true;
            }
            return false;
    }
}
