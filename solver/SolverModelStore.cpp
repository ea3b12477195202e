#include "solver/SolverModelStore.h"

#include <atomic>
#include <new>

#include "framework/CurrentDataFile.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "solver/SolverElementMesh.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelViews.h"

namespace {

std::atomic<GraphWindowCloser> graphWindowCloser{nullptr};

// Allocates one zero record with count 0; false after the memory message.
template <class T>
bool AllocateEmpty(RecordTable<T>& table) {
    return AllocateSolverTable(table, 0);
}

}  // namespace

SolverModelStore::SolverModelStore() = default;

SolverModelStore::~SolverModelStore() {
    // The sub-blocks are owned through plain pointers in the records.
    ReleaseFunctionTable(kFunctions);
    ReleaseFunctionTable(sFunctions);
    ReleaseFunctionTable(tkFunctions);
    ReleaseFunctionTable(tsFunctions);
    ReleaseFunctionTable(laiFunctions);
    ReleaseFunctionTable(rdFunctions);
    ReleaseFunctionTable(pmlFunctions);
    ReleaseFunctionTable(mFunctions);
    ReleaseFunctionTable(bFunctions);
    ReleaseFluxSections(fluxSections);
    ReleaseFluxResults(fluxResults);
}

SolverModelStore& SolverStore() {
    static SolverModelStore store;
    return store;
}

GraphWindowCloser InstallGraphWindowCloser(GraphWindowCloser closer) {
    return graphWindowCloser.exchange(closer);
}

pellora::OwnerId SolverMessageOwner() {
    return MainWindowOwner();
}

int ShowSolverMemoryMessage() {
    return ShowStringMessage(SolverMessageOwner(), kSolverNoMemoryMessage);
}

SolverCurvePoint* AllocateCurvePoints(std::size_t count) {
    if (count == 0) return nullptr;
    return new (std::nothrow) SolverCurvePoint[count]();
}

void ReleaseFunctionPoints(SolverFunction& function) {
    delete[] function.points;
    function.points = nullptr;
}

void ReleaseFunctionPoints(SolverBoundaryFunction& function) {
    delete[] function.points;
    function.points = nullptr;
}

namespace {

template <class F>
void ReleaseFunctions(RecordTable<F>& table) {
    // Every allocated record is looked at, not only those below the count: a section that failed part
    // way may leave points in records its count does not cover.
    for (std::size_t i = 0; i < table.Capacity(); ++i) ReleaseFunctionPoints(table[i]);
    table.Free();
}

}  // namespace

void ReleaseFunctionTable(RecordTable<SolverFunction>& table) {
    ReleaseFunctions(table);
}
void ReleaseFunctionTable(RecordTable<SolverBoundaryFunction>& table) {
    ReleaseFunctions(table);
}

void ReleaseFluxSections(RecordTable<SolverFluxSection>& table) {
    for (std::size_t i = 0; i < table.Capacity(); ++i) {
        delete[] table[i].segments;
        table[i].segments = nullptr;
    }
    table.Free();
}

void ReleaseFluxResults(RecordTable<FluxSectionResult>& table) {
    for (std::size_t i = 0; i < table.Capacity(); ++i) {
        delete[] table[i].crossings;
        table[i].crossings = nullptr;
    }
    table.Free();
}

void ReleaseGaussPointTables(GaussPointTables& tables) {
    tables.waterOffsets.Free();
    tables.heatOffsets.Free();
    tables.gasOffsets.Free();
    tables.waterTotal = tables.heatTotal = tables.gasTotal = 0;
    tables.water.Free();
    tables.heat.Free();
    tables.gas.Free();
    tables.previousLogConductivity.Free();
    tables.phaseChangeMarker.Free();
    tables.peakFreezingSlope.Free();
}

void ResetSolverModelStore(StoreReset mode) {
    SolverModelStore& store = SolverStore();
    store.currentStep = store.solveInfo.startStep - 1 < 0 ? 0 : store.solveInfo.startStep - 1;
    store.computing = 0;
    store.quiet = 0;
    store.waterBalance = WaterBalanceTotals{};

    if (mode == StoreReset::State) {
        // References between project files are resolved against the data file in use.
        InstallCurrentDataFilePath([] { return SolverStore().currentDataFile; });
        store.analysis.analysisType = 0;
        {
            std::lock_guard<std::mutex> lock(store.graphMutex);
            if (store.graphWindow) {
                if (GraphWindowCloser closer = graphWindowCloser.load()) closer(store.graphWindow);
                store.graphWindow = 0;
            }
        }
        store.fileLoaded = 0;
        store.pathToOpen.clear();
        store.fileNameOffset = 0;
        store.defaultFilePattern = LoadProgramString(kDefaultFilePatternString, 24);
        store.density[0] = 1.0;
        store.density[1] = 1.0;
        store.density[2] = 0.0;
        return;
    }
    if (mode != StoreReset::EmptyTables) return;

    // The first allocation that fails ends the reset; the tables allocated so far stay.
    if (!AllocateEmpty(store.materials)) return;
    for (RecordTable<SolverFunction>* table :
         {&store.kFunctions, &store.sFunctions, &store.tkFunctions, &store.tsFunctions, &store.laiFunctions,
          &store.rdFunctions, &store.pmlFunctions, &store.mFunctions}) {
        ReleaseFunctionTable(*table);
        if (!AllocateEmpty(*table)) return;
    }
    ReleaseFunctionTable(store.bFunctions);
    if (!AllocateEmpty(store.bFunctions)) return;
    ReleaseFluxSections(store.fluxSections);
    if (!AllocateEmpty(store.fluxSections)) return;
    ReleaseFluxResults(store.fluxResults);
    if (!AllocateEmpty(store.fluxResults)) return;
    if (!AllocateEmpty(store.timeSteps) || !AllocateEmpty(store.nodes) || !AllocateEmpty(store.elements) ||
        !AllocateEmpty(store.waterEdges) || !AllocateEmpty(store.spareEdges) ||
        !AllocateEmpty(store.gasEdges) || !AllocateEmpty(store.waterStates) ||
        !AllocateEmpty(store.waterStatesBackup) || !AllocateEmpty(store.heatStates) ||
        !AllocateEmpty(store.gasStates))
        return;
    store.climateNodeCount = 0;
    if (!AllocateEmpty(store.climateNodes) || !AllocateEmpty(store.climateNodesBackup) ||
        !AllocateEmpty(store.thermosyphons) || !AllocateEmpty(store.pipeSurfaces))
        return;
    {
        std::lock_guard<std::mutex> lock(store.graphMutex);
        ConvergenceGraphArrays& graph = store.graph;
        if (!AllocateEmpty(graph.iterations) || !AllocateEmpty(graph.residuals) ||
            !AllocateEmpty(graph.stepNumbers) || !AllocateEmpty(graph.stepRows) ||
            !AllocateEmpty(graph.suctions) || !AllocateEmpty(graph.conductivities))
            return;
    }
    ReleaseGaussPointTables(store.gaussTables);
    if (!AllocateEmpty(store.nodalFlux) || !AllocateEmpty(store.coverFlux) ||
        !AllocateEmpty(store.transientWork))
        return;
    if (!AllocateEmpty(store.waterStatus) || !AllocateEmpty(store.heatStatus) ||
        !AllocateEmpty(store.gasStatus) || !AllocateEmpty(store.nodeEquations))
        return;
    store.waterTablePointCount = 0;
    if (!AllocateEmpty(store.waterTable) || !AllocateEmpty(store.velocities)) return;
    InstallSolverElementMesh();
    InstallSolverModelViews();
}

int FreeSolverModelStore() {
    SolverModelStore& store = SolverStore();
    RemoveSolverModelViews();
    RemoveSolverElementMesh();
    store.materials.Free();
    for (RecordTable<SolverFunction>* table :
         {&store.kFunctions, &store.sFunctions, &store.tkFunctions, &store.tsFunctions, &store.laiFunctions,
          &store.rdFunctions, &store.pmlFunctions, &store.mFunctions})
        ReleaseFunctionTable(*table);
    ReleaseFunctionTable(store.bFunctions);
    ReleaseFluxSections(store.fluxSections);
    ReleaseFluxResults(store.fluxResults);
    {
        std::lock_guard<std::mutex> lock(store.graphMutex);
        ConvergenceGraphArrays& graph = store.graph;
        graph.iterations.Free();
        graph.residuals.Free();
        graph.stepNumbers.Free();
        graph.stepRows.Free();
        graph.suctions.Free();
        graph.conductivities.Free();
    }
    store.timeSteps.Free();
    store.nodes.Free();
    store.elements.Free();
    store.waterEdges.Free();
    store.gasEdges.Free();
    store.spareEdges.Free();
    store.waterStates.Free();
    store.waterStatesBackup.Free();
    store.heatStates.Free();
    store.gasStates.Free();
    store.waterStatus.Free();
    store.heatStatus.Free();
    store.gasStatus.Free();
    store.nodeEquations.Free();
    ReleaseGaussPointTables(store.gaussTables);
    store.nodalFlux.Free();
    store.coverFlux.Free();
    store.transientWork.Free();
    store.velocities.Free();
    store.waterTable.Free();
    store.climateNodes.Free();
    store.climateNodesBackup.Free();
    store.thermosyphons.Free();
    store.pipeSurfaces.Free();
    store.climateDays.Free();
    return 1;
}
