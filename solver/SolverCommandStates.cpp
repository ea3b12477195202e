/*
 * Gathers the run state and the analysis type into a small set of facts, then decides each command
 * from those facts alone. The decision reads no store, so facts gathered before a run starts or a
 * file is loaded are out of date.
 */
#include "solver/SolverCommandStates.h"

#include "numerics/properties/SoilModel.h"
#include "resources/solve/SolveIds.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"

SolverCommandFacts GatherSolverCommandFacts() {
    const SolverModelStore& store = SolverStore();
    const int type = store.analysis.analysisType;
    SolverCommandFacts facts;
    facts.computing = IsComputing();
    facts.loaded = store.fileLoaded != 0;
    facts.coupled = type == static_cast<int>(AnalysisType::Consolidation) ||
                    type == static_cast<int>(AnalysisType::DensityDependent);
    facts.steady = type == static_cast<int>(AnalysisType::SteadyState);
    return facts;
}

bool IsSolverCommandEnabled(int id, const SolverCommandFacts& f) {
    switch (id) {
        case IDM_NEW:
            return !f.computing && f.loaded && !f.coupled;
        case IDM_OPEN_DATA_FILE:
        case IDM_EXIT:
            return !f.computing && !f.coupled;
        case IDM_START_TIME:
            return !f.computing && f.loaded && !f.coupled && !f.steady;
        // Coupled analyses are let through here, unlike for the start time; only steady-state ones
        // are held back.
        case IDM_OPEN_INITIAL_CONDITIONS:
            return !f.computing && f.loaded && !f.steady;
        default:
            return true;
    }
}
