

#include "solver/AnalysisStart.h"
#include <exception>
#include <mutex>
#include <system_error>
#include "framework/FileExists.h"
#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/ProjectFiles.h"
#include "numerics/points/GaussPointTables.h"
#include "numerics/properties/SoilModel.h"
#include "solver/ClimateRunCheck.h"
#include "solver/ComposedMessage.h"
#include "solver/ConvergenceGraph.h"
#include "solver/ConvergenceLog.h"
#include "solver/CoupledRun.h"
#include "solver/GasRun.h"
#include "solver/InitialConditionNames.h"
#include "solver/InitialConditions.h"
#include "solver/InitialHeadFile.h"
#include "solver/MaterialFunctions.h"
#include "solver/RunBridge.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/RunValueCheck.h"
#include "solver/RunWindow.h"
#include "solver/SolverDataFile.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"
#include "solver/StepFiles.h"
#include "solver/VegetationFunctionCheck.h"

namespace {

// The analysis types this solver runs, and what it cannot run yet.
bool RefuseWhatCannotRun() {
    const SolverModelStore& store = SolverStore();
    const int type = store.analysis.analysisType;
    if (type < static_cast<int>(AnalysisType::SteadyState) ||
        type > static_cast<int>(AnalysisType::DensityDependent)) {
        ShowFormattedMessage(SolverMessageOwner(), kAnalysisNotAvailableMessage, type);
        return true;
    }
    return false;
}

// A compressed project whose archive could not take the run's files under its name: refused before
// the run rather than after it.
bool RefuseArchiveNameTooLong() {
    long longest = 0;
    const std::string& path = SolverStore().currentDataFile;
    if (ArchiveNameFitsWriteBack(path, longest)) return false;
    ShowFormattedMessage(SolverMessageOwner(), kArchiveNameTooLongMessage, ProjectArchivePath(path).c_str(),
                         longest);
    return true;
}

}  // namespace

int AllocateRunWorkTables() {
    SolverModelStore& store = SolverStore();
    const std::size_t nodes = store.nodes.Count();
    if (!BuildWaterGaussOffsets() || !BuildHeatGaussOffsets() || !BuildGasGaussOffsets() ||
        !AllocateGaussPointState(GasTransferIsOn()) || !AllocatePhaseChangeTables())
        return false;
    // The velocity table is sized where the velocities are computed (ComputeGaussVelocities).
    store.velocities.Free();
    return AllocateSolverTable(store.coverFlux, nodes) && AllocateSolverTable(store.nodalFlux, 3 * nodes) &&
           AllocateSolverTable(store.transientWork, 3 * nodes);
}

namespace {

bool IsTransient() {
    return SolverStore().analysis.analysisType == static_cast<int>(AnalysisType::Transient);
}

// A transient restart whose data file names no initial-condition file carries on from the run's own
// saved step before the start step; without that step's heads it would start again from the data
// file's initial conditions and overwrite the run's files.
bool RefuseRestartWithoutOwnHeads() {
    const SolveInfoReference& info = SolverStore().solveInfo;
    if (!IsTransient() || info.startStep < 2 || !info.initialHeadFile.empty() ||
        !info.materialPropertyFile.empty() || !info.pwpFile.empty())
        return false;
    SetStartStep(info.startStep);
    if (!info.initialHeadFile.empty()) return false;
    ShowStringMessage(SolverMessageOwner(), kDefaultInitialFilesMissingMessage);
    return true;
}

// The heads of an earlier run are taken node by node: its mesh must be this one.
bool RefuseEarlierRunOfAnotherMesh() {
    const SolverModelStore& store = SolverStore();
    if (!IsTransient() || !store.solveInfo.namesEarlierRun) return false;
    return CompareDataFileMeshes(store.currentDataFile, store.solveInfo.earlierDataFile) != 1;
}

// Whether every named initial-condition file exists.
bool InitialFilesExist() {
    const SolveInfoReference& info = SolverStore().solveInfo;
    for (const std::string* name : {&info.initialHeadFile, &info.materialPropertyFile, &info.pwpFile})
        if (!name->empty() && !FileExists(*name)) return false;
    return true;
}

}  // namespace

int StartAnalysis(int command) {
    SolverModelStore& store = SolverStore();
    SolverRunState& run = SolverRun();
    CRunWindow* window = CurrentRunWindow();
    // One run at a time: the store belongs to a running thread. One that has ended but was never
    // waited for is collected first.
    if (run.threadRunning) return 0;
    WaitForCalculationThread();

    if (window) window->ShowRunningIcon(true);
    FreeSolverModelStore();
    ResetSolverModelStore(StoreReset::EmptyTables);
    if (!ReadSolverModelDataFile()) return 0;
    const int startStep = store.solveInfo.startStep;
    store.currentStep = startStep - 1 > 0 ? startStep - 1 : 0;
    if (RefuseWhatCannotRun() || RefuseArchiveNameTooLong()) return 0;
    if (!CheckRunValues()) return 0;
    if (!CheckClimateDaysForRun()) return 0;
    if (!CheckSurfaceBoundariesForRun()) return 0;
    if (!CheckVegetationFunctions()) return 0;
    if (!CheckGasProperties()) return 0;
    if (RefuseRestartWithoutOwnHeads() || RefuseEarlierRunOfAnotherMesh()) return 0;
    // From here the run writes and deletes files of the model: no other program may run it meanwhile.
    if (!AcquireRunLock(store.currentDataFile)) return 0;
    if (window) window->SwitchRunDialogTemplate();

    if (!InitialFilesExist()) {
        ShowStringMessage(SolverMessageOwner(), kCannotOpenInitialFileMessage);
        if (window) window->ClearToNewState();
        return 0;
    }
    run.initialFiles = ClassifyInitialConditionFiles(
        store.solveInfo.initialHeadFile, store.solveInfo.materialPropertyFile, store.solveInfo.pwpFile);

    if (command == kStartButtonCommand) {
        const int saved = FindLastSavedStep('h');
        if (saved < startStep - 1) {
            ShowComposedMessage(SolverMessageOwner(), kTimeSequenceChangedText, 1,
                                saved >= 1 ? kOrReStartAtText : kReStartAtStepText,
                                saved >= 1 ? saved + 1 : 0, saved >= 1 ? kReStartAtStepText : 0,
                                pellora::MB_ICONWARNING);
            return 0;
        }
    }

    if (!PrepareCoupledStart()) return 0;
    if (!AllocateRunWorkTables()) return 0;
    {
        // The conductivity graph plots the run's own points while it runs.
        std::lock_guard<std::mutex> lock(store.graphMutex);
        SetRunPointTables(&store.gaussTables);
    }
    if (!PrepareRunFunctions()) return 0;
    if (!ReadInitialConditions(run.initialFiles)) return 0;
    store.resultBase = GetPathWithoutExtension(store.currentDataFile);
    if (store.resultBase.empty()) store.resultBase = store.currentDataFile;

    run.halt = 0;
    run.lastPassRanOut = false;
    run.wettingStepPlaced = false;
    run.stepsNotConverged = 0;
    run.firstStepNotConverged = 0;
    run.lastReviewsRanOut = false;
    run.stepsUnsettled = 0;
    run.firstStepUnsettled = 0;
    run.gasStepsNotConverged = 0;
    run.firstGasStepNotConverged = 0;
    ResetConvergenceTest();
    SetComputing(true);
    if (window) window->UpdateRunControls();
    const int type = store.analysis.analysisType;
    if ((type == static_cast<int>(AnalysisType::Transient) || type == static_cast<int>(AnalysisType::DensityDependent)) &&
        !WriteInitialHeadFile()) {
        ShowStringMessage(SolverMessageOwner(), kInitialFilesErrorMessage);
        return 0;
    }
    if (!DeleteOldResults()) return 0;

    run.threadRunning = true;
    run.archiveUpdateFailed = false;
    try {
        run.thread = std::thread([] {
            MarkCalculationThread();
            CalculationThread();
            SolverRun().threadRunning = false;
        });
    } catch (const std::system_error&) {
        run.threadRunning = false;
        ShowStringMessage(SolverMessageOwner(), kCannotCreateThreadMessage);
        return 0;
    }
    return 1;
}

void WaitForCalculationThread() {
    SolverRunState& run = SolverRun();
    if (run.thread.joinable() && run.thread.get_id() != std::this_thread::get_id()) run.thread.join();
}

void FinishAnalysis(int result) {
    // A start refused because a run is still going leaves that run alone.
    if (SolverRun().threadRunning) return;
    FinishCoupledRun(result);
    // A start that ended before its thread lets the model go; a thread has let it go already.
    ReleaseRunLock();
    SolverModelStore& store = SolverStore();
    SetComputing(false);
    SetRunPaused(false);
    store.fileLoaded = 1;
    if (CRunWindow* window = CurrentRunWindow()) {
        window->UpdateRunControls();
        window->ShowRunningIcon(false);
    }
    PostRunDialog(kStopIconCommand);
    if (CRunWindow* window = CurrentRunWindow()) window->ShowRunEnded();
    {
        std::lock_guard<std::mutex> lock(store.graphMutex);
        SetRunPointTables(nullptr);
    }
    FreeSolverModelStore();
    ResetSolverModelStore(StoreReset::EmptyTables);
}
