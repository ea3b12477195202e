#include "solver/ui/RunDialog.h"

#include <QApplication>

#include <cstdio>

#include "framework/FileExists.h"
#include "framework/InitialConditionFiles.h"
#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "numerics/properties/SoilModel.h"
#include "platform/qt/QtUiBridge.h"
#include "solver/AnalysisStart.h"
#include "solver/ConvergenceGraph.h"
#include "solver/ui/ConvergenceGraphWindow.h"
#include "platform/qt/Menus.h"
#include "solver/RunBridge.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/SolverWindow.h"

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

constexpr int kIterationList = 185;
constexpr int kStepList = 191;
constexpr int kBalanceList = 192;
constexpr int kRunningIcon = 1002;
constexpr int kListTrimCount = 500;

RunListBuffer g_iterations, g_steps, g_balance;
int g_timerTicks = 0;

bool IsCoupled() {
    const int type = SolverStore().analysis.analysisType;
    return type == static_cast<int>(AnalysisType::Consolidation) ||
           type == static_cast<int>(AnalysisType::DensityDependent);
}

void SetLabel(Dialog& dialog, int id, const std::string& text) {
    if (dialog.hasItem(id)) dialog.label(id).setText(text);
}

void AppendAndFlush(RunListBuffer& buffer, const std::string& text) {
    buffer.Append(text);
    buffer.Flush();
}

void TickRunningIcon(Dialog& dialog) {
    auto icon = dialog.label(kRunningIcon);
    const bool nowRunning = icon.image() != "PELLORA2_RUNNING";
    icon.setImage(nowRunning ? "PELLORA2_RUNNING" : "PELLORA2_RUNNING2");
    if (nowRunning) dialog.postCommand(kFlushListsCommand);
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
    SolverAppState& app = SolverApp();
    if (store.currentDataFile.empty() || IsRunInProgress()) {
        if (app.exitWhenDone && !IsRunInProgress()) PostSolverCommand(kExitRequestCommand, 1);
        return 0;
    }
    g_iterations.Reset();
    g_steps.Reset();
    g_balance.Reset();
    const int started = StartAnalysis(kStartButtonCommand);
    if (started == 0) {
        GiveUpStart();
        if (app.exitWhenDone) PostSolverCommand(kExitRequestCommand, 1);
    }
    return started;
}

void DataFileOpened(Dialog& dialog) {
    SolverModelStore& store = SolverStore();
    ShowRunFileNames();
    if (GetPathWithoutExtension(store.currentDataFile).empty()) {
        ShowStringMessage(SolverMessageOwner(), kInvalidDataFileNameMessage);
        FinishAnalysis(0);
        return;
    }
    const std::string base = GetPathWithoutExtension(store.currentDataFile);
    SolverApp().convergenceLogAvailable = FileExists(base + LoadProgramString(kConvergenceExtensionText));
    SolverRun().lockFilePath = base + LoadProgramString(kLockExtensionText);
    UpdateRunButtons();
    ResetConvergenceGraphSettings();
}

// Graph: opens the graph window; when no run is in progress it shows the history of the last step
// of the convergence log.
long long GraphButton() {
    SolverAppState& app = SolverApp();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CConvergenceGraphWindow* window = OpenConvergenceGraphWindow(app.mainWindow);
    if (window && !IsRunInProgress()) {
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
        if (loaded) {
            window->Redraw();
            pellora::EnableMenuItem(window->Menu(), kGraphUpdateCommand, false);
        } else {
            FinishAnalysis(0);
        }
    }
    QApplication::restoreOverrideCursor();
    UpdateRunButtons();
    return window ? 1 : 0;
}

}  // namespace

void RunListBuffer::Attach(Dialog* dialog, int listId) {
    dialog_ = dialog && dialog->hasItem(listId) ? dialog : nullptr;
    listId_ = listId;
}

void RunListBuffer::Reset() {
    pending_.clear();
    shown_ = 0;
    if (dialog_) dialog_->list(listId_).clear();
}

void RunListBuffer::Append(const std::string& text) {
    pending_.push_back(text);
}

void RunListBuffer::Flush() {
    if (pending_.empty()) return;
    if (dialog_) {
        auto list = dialog_->list(listId_);
        for (const std::string& line : pending_) list.insert(-1, line);
    }
    shown_ += static_cast<int>(pending_.size());
    if (dialog_) dialog_->list(listId_).setTopIndex(shown_ - 1);
    pending_.clear();
}

std::string FormatFileTitle(const std::string& path) {
    if (path.empty()) return LoadProgramString(kNoFileText);
    return GetFileNamePart(path);
}

void ShowRunFileNames() {
    Dialog* dialog = SolverApp().runDialog;
    if (!dialog) return;
    const SolverModelStore& store = SolverStore();
    const SolveInfoReference& info = store.solveInfo;
    const InitialConditionFileSet set =
        ClassifyInitialConditionFiles(info.initialHeadFile, info.materialPropertyFile, info.pwpFile);
    SetLabel(*dialog, 157, LoadProgramString(kDataFileLabel));
    SetLabel(*dialog, 158, FormatFileTitle(store.currentDataFile));
    SetLabel(*dialog, 159, LoadProgramString(kHeadFileLabel));
    SetLabel(*dialog, 160, FormatFileTitle(info.initialHeadFile));
    SetLabel(*dialog, 161, LoadProgramString(set == InitialConditionFileSet::HeadAndK ? kKFromLabel : kPwpFileLabel));
    std::string third = LoadProgramString(kNoFileText);
    if (set == InitialConditionFileSet::HeadAndK)
        third = FormatFileTitle(info.materialPropertyFile);
    else if (set == InitialConditionFileSet::PwpOnly || set == InitialConditionFileSet::HeadAndPwp)
        third = FormatFileTitle(info.pwpFile);
    SetLabel(*dialog, 162, third);
    SetLabel(*dialog, 203, LoadProgramString(kStartStepLabel));
    SetLabel(*dialog, 204, info.startStep > 0 ? std::to_string(info.startStep) : LoadProgramString(kSteadyStartText));
}

void UpdateRunButtons() {
    Dialog* dialog = SolverApp().runDialog;
    if (!dialog) return;
    const SolverModelStore& store = SolverStore();
    const bool loaded = store.fileLoaded != 0 && !store.currentDataFile.empty();
    const bool computing = IsComputing();
    const bool coupled = IsCoupled();
    // Only this thread opens and closes the graph window, so its handle is read without the graph
    // mutex, which the calculation thread may hold while it waits for a box on this thread.
    const bool graphOpen = store.graphWindow != 0;
    dialog->button(kStartCommand).setEnabled(loaded && !computing && !coupled);
    dialog->button(kStopCommand).setEnabled(loaded && computing && !coupled);
    dialog->button(kHaltIterationCommand).setEnabled(loaded && computing && !coupled && SolverRun().halt == 0);
    const bool steady = store.analysis.analysisType == static_cast<int>(AnalysisType::SteadyState);
    dialog->button(kGraphCommand)
        .setEnabled(loaded && !graphOpen &&
                    (computing || (SolverApp().convergenceLogAvailable && !steady)));
}

long long RunDialogProc(Dialog& dialog, const DialogEvent& event) {
    SolverAppState& app = SolverApp();
    switch (event.message) {
        case DialogMessage::Init:
            g_iterations.Attach(&dialog, kIterationList);
            g_steps.Attach(&dialog, kStepList);
            g_balance.Attach(&dialog, kBalanceList);
            if (dialog.hasItem(kIterationList)) dialog.list(kIterationList).setTabStops({30, 60, 120});
            if (dialog.hasItem(kStepList)) dialog.list(kStepList).setTabStops({60, 124});
            g_iterations.Reset();
            g_steps.Reset();
            g_balance.Reset();
            return 1;
        case DialogMessage::Destroy:
            for (RunListBuffer* buffer : {&g_iterations, &g_steps, &g_balance}) buffer->Attach(nullptr, 0);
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
            AppendAndFlush(g_iterations, event.text);
            return 1;
        case kAppendStepLineCommand:
            AppendAndFlush(g_steps, event.text);
            return 1;
        case kAppendBalanceLineCommand:
            AppendAndFlush(g_balance, event.text);
            return 1;
        case kResetListsCommand:
            if (g_iterations.ShownCount() > kListTrimCount) g_iterations.Reset();
            if (g_steps.ShownCount() > kListTrimCount) g_steps.Reset();
            UpdateRunButtons();  // the drivers clear the halt flag at a new step
            return 1;
        case kFlushListsCommand:
            for (int id : {kIterationList, kStepList, kBalanceList}) {
                if (!dialog.hasItem(id)) continue;
                dialog.list(id).setRedraw(false);
                dialog.list(id).setRedraw(true);
            }
            return 1;
        case kRunProgressTimer:
            g_timerTicks = 0;
            dialog.setTimer(kRunProgressTimer, event.lParam > 0 ? static_cast<int>(event.lParam) : 500,
                            [](Dialog& d, int) { TickRunningIcon(d); });
            return 1;
        case kStartCommand:
            return StartButton();
        case kGraphCommand:
            return GraphButton();
        case kStopCommand:
            SetComputing(false);
            app.exitWhenDone = false;
            dialog.sendCommand(kAppendIterationLineCommand, 0, LoadProgramString(kStoppingText));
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
            return 1;
        }
        case kStopIconCommand:
            dialog.stopTimer(kRunProgressTimer);
            dialog.label(kRunningIcon).setImage("PELLORA2_RUNNING2");
            return 1;
        case kDataFileOpenedCommand:
            DataFileOpened(dialog);
            return 1;
        case kClearDataFileCommand:
            SolverStore().currentDataFile.clear();
            SetLabel(dialog, 157, "");
            SetLabel(dialog, 158, "");
            UpdateRunButtons();
            return 1;
        case kClearHeadFileCommand:
            SolverStore().solveInfo.initialHeadFile.clear();
            SetLabel(dialog, 159, "");
            SetLabel(dialog, 160, "");
            return 1;
        case kClearThirdFileCommand:
            SolverStore().solveInfo.pwpFile.clear();
            SetLabel(dialog, 161, "");
            SetLabel(dialog, 162, "");
            return 1;
        case kClearStartStepCommand:
            SetLabel(dialog, 203, "");
            SetLabel(dialog, 204, "");
            return 1;
        case kCoupledStartDialogCommand:
            if (IsRunInProgress()) return 1;
            if (StartAnalysis(kCoupledStartCommand) == 0) GiveUpStart();
            return 1;
        default:
            return 0;
    }
}

Dialog* CreateRunDialog(int templateId) {
    SolverAppState& app = SolverApp();
    if (!app.mainWindow) return nullptr;
    Dialog* dialog = Dialog::Create(templateId, app.mainWindow->DialogParent(), RunDialogProc,
                                    pellora::DialogMode::Modeless);
    if (!dialog) return nullptr;
    app.runDialog = dialog;
    app.runTemplate = templateId;
    app.runDialogBridge = dialog->bridge();
    InstallRunDialogBridge(app.runDialogBridge.get());
    app.mainWindow->FitRunDialog();
    UpdateRunButtons();
    return dialog;
}

int SwitchRunDialogTemplate() {
    SolverAppState& app = SolverApp();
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
    Dialog* dialog = SolverApp().runDialog;
    return dialog ? dialog->sendCommand(command, lParam, text) : 0;
}

void PostRunDialogCommand(int command, long long lParam) {
    if (Dialog* dialog = SolverApp().runDialog) dialog->postCommand(command, lParam);
}
