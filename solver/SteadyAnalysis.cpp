#include "solver/SteadyAnalysis.h"

#include <mutex>

#include "framework/SolverProjectFiles.h"
#include "numerics/assembly/WaterHeatAssembly.h"
#include "numerics/boundary/BoundarySetUp.h"
#include "numerics/equations/EquationNumbering.h"
#include "numerics/points/GaussWaterState.h"
#include "solver/BoundaryReview.h"
#include "solver/ConvergenceGraph.h"
#include "solver/ConvergenceLog.h"
#include "solver/GasRun.h"
#include "solver/HeadFile.h"
#include "solver/NodalFluxes.h"
#include "solver/ResultFiles.h"
#include "solver/RunBridge.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"
#include "solver/SystemSolve.h"

namespace {

// The solution of one iteration, released on every exit of the pass.
struct SolutionVector {
    CDenseVector<double> values;
    ~SolutionVector() { values.FreeStorage(); }
};

// Heads and temperatures from the solution; the values they replace become the previous iteration's.
void TakeSolution(const CDenseVector<double>& solution) {
    SolverModelStore& store = SolverStore();
    for (std::size_t i = 0; i < store.nodes.Count(); ++i) {
        WaterNodeState& water = store.waterStates[i];
        HeatNodeState& heat = store.heatStates[i];
        const NodeEquations& equations = store.nodeEquations[i];
        if (store.waterStatus[i] == EquationStatus::NoEquation || equations.Water < 0 ||
            equations.Water >= solution.Size() || equations.Heat < 0 || equations.Heat >= solution.Size()) {
            water.head = water.previousIterationHead = 0.0;
            heat.temperature = heat.previousIterationTemperature = 0.0;
            continue;
        }
        water.previousIterationHead = water.head;
        heat.previousIterationTemperature = heat.temperature;
        water.head = PressureToHead(static_cast<int>(i), solution.At(equations.Water));
        heat.temperature = solution.At(equations.Heat);
    }
}

// One review pass of iterations: 1 when it ended (converged, stagnated, out of iterations or halted),
// 0 on failure or Stop.
int IteratePass(ReviewResult previousReview) {
    SolverModelStore& store = SolverStore();
    SolverRunState& run = SolverRun();
    SolutionVector solution;
    run.iteration = 1;
    if (!IsComputing()) return 0;
    run.halt = 0;
    ConvergenceCode code = ConvergenceCode::NotYet;
    while (run.iteration <= store.convergence.maximumIterations && code == ConvergenceCode::NotYet &&
           run.halt == 0) {
        PublishRunCounters();
        if (!AssembleSteadyEquations() || !IsComputing()) return 0;
        if (!SolveWaterHeatSystem(solution.values)) return 0;
        TakeSolution(solution.values);
        if (!IsComputing()) return 0;
        code = CheckConvergence(previousReview);
        if (code == ConvergenceCode::Failed) return 0;
        ++run.iteration;
    }
    return 1;
}

// Removes both result files of the step after a failure while they were being replaced: the earlier
// run's pair is already broken, and no result is better than heads of one run beside the properties of
// another.
void RemoveStepFiles() {
    const SolverModelStore& store = SolverStore();
    for (const char* stem : {".qm", ".qh"})
        static_cast<void>(DeleteProjectFile(ResultFileName(store.resultBase, stem, store.currentStep)));
}

}  // namespace

int RunSteadyAnalysis() {
    SolverModelStore& store = SolverStore();
    SolverRunState& run = SolverRun();
    PublishRunCounters();
    if (!SetUpHydraulicBoundaries() || !SetUpThermalBoundaries()) return 0;

    run.saveStep = 1;
    {
        std::lock_guard<std::mutex> lock(store.graphMutex);
        GraphSettings().graphStep = 0;
    }
    run.review = 1;
    ReviewResult previousReview = ReviewResult::NoneSwitched;
    for (;;) {
        if (!IteratePass(previousReview)) return 0;
        ++run.review;
        previousReview = ReviewBoundaryConditions();
        if (previousReview == ReviewResult::Failed) return 0;
        if (previousReview != ReviewResult::Switched || run.review >= store.convergence.maximumReviews) break;
    }
    run.lastReviewsRanOut = previousReview == ReviewResult::Switched;
    NoteStepConvergence(0);

    if (GasTransferIsOn() && !RunGasTransfer()) return 0;
    if (!UpdateGaussWaterContent()) return 0;
    // Stop is heard before the files are replaced, never between them.
    if (!IsComputing()) return 0;
    if (!WriteMaterialPropertyFile() || !ComputeNodalFluxes() || !WriteHeadFile()) {
        RemoveStepFiles();
        return 0;
    }
    return IsComputing() ? 1 : 0;
}
