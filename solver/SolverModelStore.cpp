/*
 * Holds the one model store and the helpers that allocate and release what its tables own.
 * Function, flux section and flux result records own raw arrays, so these must be deleted before
 * the table that holds their pointers is freed.
 */
#include "solver/SolverModelStore.h"

#include <new>

#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "solver/SolverMessages.h"


SolverModelStore::SolverModelStore() = default;

// The destructor, the reset and the release of the tables are in SolverStoreLifecycle.cpp.

SolverModelStore& SolverStore() {
    // Built at the first call; every caller shares this one store.
    static SolverModelStore store;
    return store;
}

pellora::OwnerId SolverMessageOwner() {
    return MainWindowOwner();
}

int ShowSolverMemoryMessage() {
    return ShowStringMessage(SolverMessageOwner(), kSolverNoMemoryMessage);
}

// A null result means either a count of 0 or a failed allocation, so the caller has to look at the
// count to tell them apart. The points are value-initialised.
SolverCurvePoint* AllocateCurvePoints(std::size_t count) {
    if (count == 0) return nullptr;
    return new (std::nothrow) SolverCurvePoint[count]();
}

// Clearing the pointer lets a record be released twice, since deleting nullptr does nothing.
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

// The totals are cleared along with the offsets, so that they do not describe tables already
// freed.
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
