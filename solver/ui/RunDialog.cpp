#include "solver/ui/RunDialog.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>

#include "framework/FileExists.h"
#include "framework/InitialConditionFiles.h"
#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "numerics/properties/SoilModel.h"
#include "platform/qt/Frame.h"
#include "platform/qt/Menus.h"
#include "platform/qt/QtUiBridge.h"
#include "solver/AnalysisStart.h"
#include "solver/ConvergenceGraph.h"
#include "solver/RunBridge.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/BesidePartner.h"
#include "solver/ui/ConvergenceGraphWindow.h"
#include "solver/ui/SolverApplication.h"
#include "solver/ui/SolverTables.h"

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;

namespace {

enum RunDialogString : int {
    kDataFileLabel = 1055,
    kHeadFileLabel = 1057,
    kPwpFileLabel = 1059,
    kKFromLabel = 1071,
    kHaltText = 1104,
    kHaltAndWriteText = 1105,
    kStartStepLabel = 1177,
    kSteadyStartText = 1178,
    kStoppingText = 1179,
    kNoFileText = 4027,
};

constexpr int kListTrimCount = 500;

RunLists& Lists() {
    return TheSolverApplication().runLists;
}

bool IsCoupled() {
    const int type = SolverStore().analysis.analysisType;
    return type == static_cast<int>(AnalysisType::Consolidation) ||
           type == static_cast<int>(AnalysisType::DensityDependent);
}

void SetLabel(Dialog& dialog, int id, const std::string& text) {
    if (dialog.hasItem(id)) dialog.label(id).setText(text);
}


void TickRunningIcon(Dialog& dialog) {
    auto icon = dialog.label(IDC_RUNNING_ICON);
    const bool nowRunning = icon.image() != "PELLORA2_RUNNING";
    icon.setImage(nowRunning ? "PELLORA2_RUNNING" : "PELLORA2_RUNNING2");
    if (nowRunning) dialog.postCommand(kFlushListsCommand);
}

// A run reads the model itself: what the graph read for an idle window is the run's now, and the log it
// read is the past (the window shows the run's residuals until the log is read again).
void ForgetModelLoadedByGraph() {
    std::lock_guard<std::mutex> lock(SolverStore().graphMutex);
    GraphSettings().modelLoadedByGraph = 0;
    ClearConvergenceLogRows();
}

// A start that failed after the run had begun: requests held meanwhile (while its message was up)
// are handed on, as at the end of a run.
void GiveUpStart() {
    FinishAnalysis(0);
    PostSolverMessage(SolverMessage{kReplayHeldMessage, 0, 0, {}});
}

// Start a run; a batch run that cannot start ends the program with a failure. A stopped run whose
// finish has not been handled yet is still in progress: a new thread now would be the one that
// finish waits for, while that thread waits for this window.
long long StartButton() {
    SolverModelStore& store = SolverStore();
    SolverApplication& app = TheSolverApplication();
    if (store.currentDataFile.empty() || IsRunInProgress()) {
        if (app.exitWhenDone && !IsRunInProgress()) PostSolverCommand(kExitRequestCommand, 1);
        return 0;
    }
    // A coupled run is started by its partner, which drives it; started here it would wait for a
    // partner that is not coming (the button is greyed, but /s and a re-solve request press it).
    if (IsCoupled()) {
        const bool density = store.analysis.analysisType == static_cast<int>(AnalysisType::DensityDependent);
        ShowStringMessage(SolverMessageOwner(), density ? kDensityFileMessage : kConsolidationFileMessage);
        if (app.exitWhenDone) PostSolverCommand(kExitRequestCommand, 1);
        return 0;
    }
    Lists().Reset();
    ForgetModelLoadedByGraph();
    const int started = StartAnalysis(kStartButtonCommand);
    if (started == 0) {
        GiveUpStart();
        if (app.exitWhenDone) PostSolverCommand(kExitRequestCommand, 1);
    }
    return started;
}

void DataFileOpened(Dialog& dialog) {
    SolverModelStore& store = SolverStore();
    // The lines of the previous file's runs do not belong to this one.
    Lists().Reset();
    ShowRunFileNames();
    if (GetPathWithoutExtension(store.currentDataFile).empty()) {
        ShowStringMessage(SolverMessageOwner(), kInvalidDataFileNameMessage);
        FinishAnalysis(0);
        return;
    }
    const std::string base = GetPathWithoutExtension(store.currentDataFile);
    RefreshConvergenceLogAvailable();
    SolverRun().lockFilePath = base + LoadProgramString(kLockExtensionText);
    UpdateRunButtons();
    ResetConvergenceGraphSettings();
}

// Graph: opens the graph window. When no run is in progress it reads the convergence log and opens
// Graph Options over the window, where the user chooses what to see (the log may hold too little for
// the history of its last step); Update stays grey until the options have drawn something.
long long GraphButton() {
    SolverApplication& app = TheSolverApplication();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CConvergenceGraphWindow* window = OpenConvergenceGraphWindow(app.mainWindow);
    if (window && !IsRunInProgress() && ReadLogForIdleGraph(*window)) {
        QPointer<CConvergenceGraphWindow> target(window);
        QMetaObject::invokeMethod(
            window, [target] { if (target) target->Command(kGraphOptionsCommand); }, Qt::QueuedConnection);
    }
    QApplication::restoreOverrideCursor();
    UpdateRunButtons();
    return window ? 1 : 0;
}

}  // namespace

int ReadLogForIdleGraph(CConvergenceGraphWindow& window) {
    SolverModelStore& store = SolverStore();
    {
        std::lock_guard<std::mutex> lock(store.graphMutex);
        ConvergenceGraphSettings& settings = GraphSettings();
        settings.graphType = kResidualGraph;
        settings.includePreviousSteps = 0;
        settings.historyQuantity = kHistoryIterations;
    }
    FreeSolverModelStore();
    ResetSolverModelStore(StoreReset::EmptyTables);
    {
        std::lock_guard<std::mutex> lock(store.graphMutex);
        GraphSettings().modelLoadedByGraph = 1;
    }
    const bool loaded = RereadTimeSteps() && ReloadConvergenceLog() &&
                        SelectGraphStep(ConvergenceLogRows().empty() ? 0 : ConvergenceLogRows().back().step);
    if (!loaded) {
        FinishAnalysis(0);
        return 0;
    }
    // What the window shows is the run's or nothing yet: Update waits until the options have drawn.
    pellora::EnableMenuItem(window.Menu(), kGraphUpdateCommand, false);
    return 1;
}

void RefreshConvergenceLogAvailable() {
    const std::string base = GetPathWithoutExtension(SolverStore().currentDataFile);
    TheSolverApplication().convergenceLogAvailable =
        !base.empty() && FileExists(base + LoadProgramString(kConvergenceExtensionText));
}

std::string FormatFileTitle(const std::string& path) {
    if (path.empty()) return LoadProgramString(kNoFileText);
    return GetFileNamePart(path);
}

void ShowRunFileNames() {
    Dialog* dialog = TheSolverApplication().runDialog;
    if (!dialog) return;
    const SolverModelStore& store = SolverStore();
    const SolveInfoReference& info = store.solveInfo;
    const InitialConditionFileSet set =
        ClassifyInitialConditionFiles(info.initialHeadFile, info.materialPropertyFile, info.pwpFile);
    SetLabel(*dialog, IDC_DATA_FILE_LABEL, LoadProgramString(kDataFileLabel));
    SetLabel(*dialog, IDC_DATA_FILE_NAME, FormatFileTitle(store.currentDataFile));
    SetLabel(*dialog, IDC_HEAD_FILE_LABEL, LoadProgramString(kHeadFileLabel));
    SetLabel(*dialog, IDC_HEAD_FILE_NAME, FormatFileTitle(info.initialHeadFile));
    SetLabel(*dialog, IDC_THIRD_FILE_LABEL,
             LoadProgramString(set == InitialConditionFileSet::HeadAndK ? kKFromLabel : kPwpFileLabel));
    std::string third = LoadProgramString(kNoFileText);
    if (set == InitialConditionFileSet::HeadAndK)
        third = FormatFileTitle(info.materialPropertyFile);
    else if (set == InitialConditionFileSet::PwpOnly || set == InitialConditionFileSet::HeadAndPwp)
        third = FormatFileTitle(info.pwpFile);
    SetLabel(*dialog, IDC_THIRD_FILE_NAME, third);
    SetLabel(*dialog, IDC_START_STEP_LABEL, LoadProgramString(kStartStepLabel));
    SetLabel(*dialog, IDC_START_STEP_VALUE,
             info.startStep > 0 ? std::to_string(info.startStep) : LoadProgramString(kSteadyStartText));
}

void UpdateRunButtons() {
    Dialog* dialog = TheSolverApplication().runDialog;
    if (!dialog) return;
    const SolverModelStore& store = SolverStore();
    const bool loaded = store.fileLoaded != 0 && !store.currentDataFile.empty();
    const bool computing = IsComputing();
    const bool coupled = IsCoupled();
    // Only this thread opens and closes the graph window, so its handle is read without the graph
    // mutex, which the calculation thread may hold while it waits for a box on this thread.
    const bool graphOpen = store.graphWindow != 0;
    dialog->button(kStartCommand).setEnabled(loaded && !computing && !coupled);
    dialog->button(kStopCommand).setEnabled(loaded && computing);  // also ends a wait for a silent partner
    dialog->button(kHaltIterationCommand).setEnabled(loaded && computing && !coupled && SolverRun().halt == 0);
    const bool steady = store.analysis.analysisType == static_cast<int>(AnalysisType::SteadyState);
    dialog->button(kGraphCommand)
        .setEnabled(loaded && !graphOpen &&
                    (computing || (TheSolverApplication().convergenceLogAvailable && !steady)));
}

long long RunDialogProc(Dialog& dialog, const DialogEvent& event) {
    SolverApplication& app = TheSolverApplication();
    switch (event.message) {
        case DialogMessage::Init:
            Lists().Attach(&dialog);
            if (dialog.hasItem(IDC_ITERATION_LIST)) dialog.list(IDC_ITERATION_LIST).setTabStops({30, 60, 120});
            if (dialog.hasItem(IDC_STEP_LIST)) dialog.list(IDC_STEP_LIST).setTabStops({60, 124});
            Lists().Reset();
            return 1;
        case DialogMessage::Destroy:
            Lists().Attach(nullptr);
            return 1;
        case DialogMessage::Close:
            // The dialog is the window's whole client area: it goes only with the window.
            return 1;
        case DialogMessage::Help:
            // The run dialog is the main window's face: its help is the contents.
            ShowHelpContents();
            return 1;
        case DialogMessage::Command:
            break;
        default:
            return 0;
    }
    switch (event.id) {
        case kAppendIterationLineCommand:
            Lists().Show(Lists().iterations, event.text);
            return 1;
        case kAppendStepLineCommand:
            Lists().Show(Lists().steps, event.text);
            return 1;
        case kAppendBalanceLineCommand:
            Lists().Show(Lists().balance, event.text);
            return 1;
        case kResetListsCommand:
            if (Lists().iterations.ShownCount() > kListTrimCount) Lists().iterations.Reset();
            if (Lists().steps.ShownCount() > kListTrimCount) Lists().steps.Reset();
            UpdateRunButtons();  // the drivers clear the halt flag at a new step
            return 1;
        case kFlushListsCommand:
            Lists().Redraw();
            return 1;
        case kRunProgressTimer:
            dialog.setTimer(kRunProgressTimer, event.lParam > 0 ? static_cast<int>(event.lParam) : 500,
                            [](Dialog& d, int) { TickRunningIcon(d); });
            return 1;
        case kStartCommand:
            return StartButton();
        case kGraphCommand:
            return GraphButton();
        case kStopCommand:
            SetComputing(false);
            // A stopped batch run has not written its results, whenever the window is closed.
            if (app.exitWhenDone) app.exitCode = kBatchFailed;
            app.exitWhenDone = false;
            dialog.sendCommand(kAppendIterationLineCommand, 0, LoadProgramString(kStoppingText));
            Lists().Redraw();  // the user's answer shows at once
            UpdateRunButtons();
            return 1;
        case kHaltIterationCommand: {
            app.exitWhenDone = false;
            const int type = SolverStore().analysis.analysisType;
            if (type < 1 || type > 4) return 0;
            SolverRun().halt = 1;
            dialog.button(kHaltIterationCommand).setEnabled(false);
            dialog.sendCommand(kAppendIterationLineCommand, 0,
                               LoadProgramString(SolverRun().saveStep ? kHaltAndWriteText : kHaltText));
            Lists().Redraw();
            return 1;
        }
        case kStopIconCommand:
            dialog.stopTimer(kRunProgressTimer);
            dialog.label(IDC_RUNNING_ICON).setImage("PELLORA2_RUNNING2");
            return 1;
        case kDataFileOpenedCommand:
            DataFileOpened(dialog);
            return 1;
        case kClearDataFileCommand:
            SolverStore().currentDataFile.clear();
            Lists().Reset();
            SetLabel(dialog, IDC_DATA_FILE_LABEL, "");
            SetLabel(dialog, IDC_DATA_FILE_NAME, "");
            UpdateRunButtons();
            return 1;
        case kClearHeadFileCommand:
            SolverStore().solveInfo.initialHeadFile.clear();
            SetLabel(dialog, IDC_HEAD_FILE_LABEL, "");
            SetLabel(dialog, IDC_HEAD_FILE_NAME, "");
            return 1;
        case kClearThirdFileCommand:
            SolverStore().solveInfo.pwpFile.clear();
            SetLabel(dialog, IDC_THIRD_FILE_LABEL, "");
            SetLabel(dialog, IDC_THIRD_FILE_NAME, "");
            return 1;
        case kClearStartStepCommand:
            SetLabel(dialog, IDC_START_STEP_LABEL, "");
            SetLabel(dialog, IDC_START_STEP_VALUE, "");
            return 1;
        case kCoupledStartDialogCommand:
            if (IsRunInProgress()) return 1;
            ForgetModelLoadedByGraph();
            if (StartAnalysis(kCoupledStartCommand) == 0) GiveUpStart();
            return 1;
        default:
            return 0;
    }
}

Dialog* CreateRunDialog(int templateId) {
    SolverApplication& app = TheSolverApplication();
    if (!app.mainWindow) return nullptr;
    Dialog* dialog =
        CreateSolverDialog(templateId, app.mainWindow->centralWidget(), pellora::DialogMode::Modeless);
    if (!dialog) return nullptr;
    app.runDialog = dialog;
    app.runTemplate = templateId;
    app.runDialogBridge = dialog->bridge();
    InstallRunDialogBridge(app.runDialogBridge);
    FitRunDialog();
    UpdateRunButtons();
    return dialog;
}

void FitRunDialog() {
    SolverApplication& app = TheSolverApplication();
    if (!app.runDialog || !app.mainWindow) return;
    app.runDialog->move(0, 0);
    app.mainWindow->centralWidget()->setFixedSize(app.runDialog->size());
    app.mainWindow->setFixedSize(app.mainWindow->sizeHint());
    PlaceBesidePartnerWindow(app.mainWindow, app.partner);
}

int SwitchRunDialogTemplate() {
    SolverApplication& app = TheSolverApplication();
    const bool adaptive = SolverStore().time.adaptive != 0;
    const int wanted = adaptive ? kRunTemplateWithSteps : kRunTemplate;
    if (wanted == app.runTemplate && app.runDialog) return 0;
    if (app.mainWindow) app.mainWindow->hide();
    if (app.runDialog) {
        InstallRunDialogBridge(nullptr);
        app.runDialog->dispose();
        app.runDialog = nullptr;
        app.runDialogBridge.reset();
    }
    Dialog* dialog = CreateRunDialog(wanted);
    ShowRunFileNames();
    UpdateSolverMenus();
    if (app.mainWindow) app.mainWindow->show();
    if (dialog) dialog->show();
    return 1;
}

long long SendRunDialogCommand(int command, long long lParam, const std::string& text) {
    Dialog* dialog = TheSolverApplication().runDialog;
    return dialog ? dialog->sendCommand(command, lParam, text) : 0;
}

void PostRunDialogCommand(int command, long long lParam) {
    if (Dialog* dialog = TheSolverApplication().runDialog) dialog->postCommand(command, lParam);
}
