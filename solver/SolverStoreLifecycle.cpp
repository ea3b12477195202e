// The lifecycle of the solver's store: allocating its tables empty, releasing them, and with them the
// numerics' views of the store (SolverModelViews.h, SolverElementMesh.h), which live only while the tables
// do. Kept apart from SolverModelStore.cpp, so that the store, which every part of the solver reads, does
// not depend on the views that read it.

#include <atomic>
#include <type_traits>

#include "framework/CurrentDataFile.h"
#include "framework/StringTable.h"
#include "solver/SolverElementMesh.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"
#include "solver/SolverModelViews.h"

namespace {

std::atomic<GraphWindowCloser> graphWindowCloser{nullptr};

// Allocates one zero record with count 0; false after the memory message.
template <class T>
bool AllocateEmpty(RecordTable<T>& table) {
    return AllocateSolverTable(table, 0);
}

// Every table of the store a reset allocates, once and in that order, each handed to
// `visit(table, count)` with the count field that goes with it (or null), until a visit returns false.
// The graph arrays are visited under the graph mutex. (The climate reader's day tables are not among
// them: only that reader sizes them.)
template <class Visit>
bool ForEachStoreTable(SolverModelStore& s, Visit&& visit) {
    int* const none = nullptr;
    if (!(visit(s.materials, none) && visit(s.kFunctions, none) && visit(s.sFunctions, none) &&
          visit(s.tkFunctions, none) && visit(s.tsFunctions, none) && visit(s.laiFunctions, none) &&
          visit(s.rdFunctions, none) && visit(s.pmlFunctions, none) && visit(s.mFunctions, none) &&
          visit(s.bFunctions, none) && visit(s.fluxSections, none) && visit(s.fluxResults, none) &&
          visit(s.timeSteps, none) && visit(s.nodes, none) && visit(s.elements, none) &&
          visit(s.waterEdges, none) && visit(s.spareEdges, none) && visit(s.gasEdges, none) &&
          visit(s.waterStates, none) && visit(s.waterStatesBackup, none) && visit(s.heatStates, none) &&
          visit(s.gasStates, none) && visit(s.climateNodes, &s.climateNodeCount) &&
          visit(s.climateNodesBackup, none) && visit(s.thermosyphons, none) && visit(s.pipeSurfaces, none)))
        return false;
    {
        std::lock_guard<std::mutex> lock(s.graphMutex);
        ConvergenceGraphArrays& g = s.graph;
        if (!(visit(g.iterations, none) && visit(g.residuals, none) && visit(g.stepNumbers, none) &&
              visit(g.stepRows, none) && visit(g.suctions, none) && visit(g.conductivities, none)))
            return false;
    }
    return visit(s.gaussTables, none) && visit(s.nodalFlux, none) && visit(s.coverFlux, none) &&
           visit(s.transientWork, none) && visit(s.waterStatus, none) && visit(s.heatStatus, none) &&
           visit(s.gasStatus, none) && visit(s.nodeEquations, none) &&
           visit(s.waterTable, &s.waterTablePointCount) && visit(s.velocities, none);
}

// Whether the records of a table own blocks of their own (points, segments, crossings).
template <class Table>
constexpr bool kOwnsBlocks = false;
template <>
constexpr bool kOwnsBlocks<RecordTable<SolverFunction>> = true;
template <>
constexpr bool kOwnsBlocks<RecordTable<SolverBoundaryFunction>> = true;
template <>
constexpr bool kOwnsBlocks<RecordTable<SolverFluxSection>> = true;
template <>
constexpr bool kOwnsBlocks<RecordTable<FluxSectionResult>> = true;

// Releases a table with whatever its records own.
template <class T>
void ReleaseTable(RecordTable<T>& table) {
    table.Free();
}
void ReleaseTable(RecordTable<SolverFunction>& table) {
    ReleaseFunctionTable(table);
}
void ReleaseTable(RecordTable<SolverBoundaryFunction>& table) {
    ReleaseFunctionTable(table);
}
void ReleaseTable(RecordTable<SolverFluxSection>& table) {
    ReleaseFluxSections(table);
}
void ReleaseTable(RecordTable<FluxSectionResult>& table) {
    ReleaseFluxResults(table);
}
void ReleaseTable(GaussPointTables& tables) {
    ReleaseGaussPointTables(tables);
}

}  // namespace

SolverModelStore::~SolverModelStore() {
    // The sub-blocks are owned through plain pointers in the records; the tables free themselves.
    ForEachStoreTable(*this, [](auto& table, int*) {
        if constexpr (kOwnsBlocks<std::remove_cvref_t<decltype(table)>>) ReleaseTable(table);
        return true;
    });
}

GraphWindowCloser InstallGraphWindowCloser(GraphWindowCloser closer) {
    return graphWindowCloser.exchange(closer);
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
    // A file without a RUNOFF section routes no runoff, whatever the file read before it asked for; one
    // without a CLIMATE section has no days, whatever the file before held (its day table is freed below).
    store.runoff = 0;
    store.climate = SolverClimateSettings{};
    store.climateNodeCount = 0;

    // The first allocation that fails ends the reset; the tables allocated so far stay.
    const bool allocated = ForEachStoreTable(store, [](auto& table, int* count) {
        using Table = std::remove_cvref_t<decltype(table)>;
        if constexpr (std::is_same_v<Table, GaussPointTables>) {
            ReleaseTable(table);
            return true;
        } else {
            if constexpr (kOwnsBlocks<Table>) ReleaseTable(table);
            if (count) *count = 0;
            return AllocateEmpty(table);
        }
    });
    if (!allocated) return;
    InstallSolverElementMesh();
    InstallSolverModelViews();
}

int FreeSolverModelStore() {
    SolverModelStore& store = SolverStore();
    RemoveSolverModelViews();
    RemoveSolverElementMesh();
    ForEachStoreTable(store, [](auto& table, int*) {
        ReleaseTable(table);
        return true;
    });
    // The climate reader's tables, which a reset leaves alone.
    store.climateDays.Free();
    store.climateDayMissing.Free();
    return 1;
}
