#include "solver/TransientAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "framework/MessageBox.h"
#include "numerics/assembly/ElementReuse.h"
#include "numerics/assembly/WaterHeatAssembly.h"
#include "numerics/boundary/BoundarySetUp.h"
#include "numerics/equations/EquationNumbering.h"
#include "numerics/equations/SparseSystem.h"
#include "numerics/points/GaussPointTables.h"
#include "numerics/properties/PhaseChangeSearch.h"
#include "numerics/properties/SoilModel.h"
#include "solver/BalanceFiles.h"
#include "solver/BoundaryReview.h"
#include "solver/ConvergenceGraph.h"
#include "solver/ConvergenceLog.h"
#include "solver/FluxSections.h"
#include "solver/GasRun.h"
#include "solver/HeadFile.h"
#include "solver/NodalFluxes.h"
#include "solver/ResultFileQueue.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/SolverConstants.h"
#include "solver/SolverModelStore.h"
#include "solver/StepStarts.h"
#include "solver/SubStepClock.h"
#include "solver/SubStepProgress.h"
#include "solver/SystemSolve.h"
#include "solver/VelocityFile.h"
#include "solver/WaterBalance.h"
#include "solver/WettingStep.h"

namespace {

struct SolutionVector {
    CDenseVector<double> values;
    ~SolutionVector() { values.FreeStorage(); }
};

SolverTimeStep& Row(int step) {
    return SolverStore().timeSteps[static_cast<std::size_t>(step - 1)];
}

template <class T>
bool CopyTable(const RecordTable<T>& from, RecordTable<T>& to) {
    if (from.Count() == 0) return true;
    if (to.Count() != from.Count() && !AllocateSolverTable(to, from.Count())) return false;
    std::memcpy(static_cast<void*>(to.Data()), from.Data(), from.Count() * sizeof(T));
    return true;
}

// Searches the phase changes of a converged pass and marks the search's completion in the halt state.
// 1, or 0 when the search failed (after its message) or the run was stopped.
[[nodiscard]] int SearchPhaseChangeForPass() {
    SolverRunState& run = SolverRun();
    if (!SearchPhaseChange()) return 0;
    if (CSoilModel* soil = CurrentSoilModel();
        soil && soil->RunState().phaseChangeSearchState == PhaseChangeSearchState::Completed)
        run.haltState = HaltState::SearchFinished;
    return 1;
}

void ClearPhaseChangeSearch() {
    if (CSoilModel* soil = CurrentSoilModel())
        soil->RunState().phaseChangeSearchState = PhaseChangeSearchState::Searching;
}

// The result files of a saved step, in the order the results program expects them. They are written by
// `files` while the next sub-step is solved.
bool WriteStepFiles(CResultFileQueue& files) {
    DeferResultFiles defer(files);
    return WriteHeadFile() && WriteCoverFluxFile() && WriteWaterBalanceFile() &&
           ComputeAndWriteVelocityFile() && WriteFluxFile() && WriteMaterialPropertyFile();
}

// Every node's state becomes the previous time step's.
void AdvanceNodeStates() {
    SolverModelStore& store = SolverStore();
    for (std::size_t i = 0; i < store.waterStates.Count(); ++i)
        store.waterStates[i].previousStepHead = store.waterStates[i].head;
    for (std::size_t i = 0; i < store.heatStates.Count(); ++i)
        store.heatStates[i].previousStepTemperature = store.heatStates[i].temperature;
}

// Every node's head and temperature go back to where the last iteration started.
void TakeBackLastIteration() {
    SolverModelStore& store = SolverStore();
    for (std::size_t i = 0; i < store.waterStates.Count(); ++i)
        store.waterStates[i].head = store.waterStates[i].previousIterationHead;
    for (std::size_t i = 0; i < store.heatStates.Count(); ++i)
        store.heatStates[i].temperature = store.heatStates[i].previousIterationTemperature;
}

}  // namespace

int SaveStepState() {
    SolverModelStore& store = SolverStore();
    if (!CopyTable(store.waterStates, store.waterStatesBackup)) return 0;
    return CopyTable(store.climateNodes, store.climateNodesBackup) ? 1 : 0;
}

int RestoreStepState() {
    SolverModelStore& store = SolverStore();
    if (!CopyTable(store.waterStatesBackup, store.waterStates)) return 0;
    return CopyTable(store.climateNodesBackup, store.climateNodes) ? 1 : 0;
}

int SolveTransientIteration(const CWettingStep* wetting) {
    SolverModelStore& store = SolverStore();
    SolutionVector solution;
    if (!SolveWaterHeatSystem(solution.values)) return 0;
    const double limit = -kSuctionShare * store.units.maximumSuction;
    const double held = -kHeldSuctionShare * store.units.maximumSuction;
    const std::size_t nodes = std::min({store.nodes.Count(), store.waterStates.Count(), store.heatStates.Count(),
                                        store.waterStatus.Count(), store.nodeEquations.Count()});
    const double unitWeight = store.analysis.unitWeightOfWater;
    const bool newton = SolverRun().soil.conductivityNewton;
    bool placed = false;
    for (std::size_t i = 0; i < nodes; ++i) {
        WaterNodeState& water = store.waterStates[i];
        HeatNodeState& heat = store.heatStates[i];
        const NodeEquations& equations = store.nodeEquations[i];
        const int size = solution.values.Size();
        if (store.waterStatus[i] == EquationStatus::NoEquation || equations.Water < 0 || equations.Water >= size ||
            equations.Heat < 0 || equations.Heat >= size) {
            water.head = water.previousIterationHead = 0.0;
            heat.temperature = heat.previousIterationTemperature = 0.0;
            continue;
        }
        water.previousIterationHead = water.head;
        heat.previousIterationTemperature = heat.temperature;
        heat.temperature = solution.values.At(equations.Heat);
        double& pressure = solution.values.At(equations.Water);
        if (pressure < limit) pressure = held;
        const double y = store.nodes[i].y;
        const double before = PressureOfHead(water.head, y, unitWeight);
        if (wetting != nullptr && newton && store.waterStatus[i] == EquationStatus::Free) {
            const double linear = pressure;
            pressure = wetting->Pressure(i, before, linear);
            placed = placed || pressure != linear;
        }
        if (store.waterStatus[i] != EquationStatus::Free ||
            !(std::fabs(pressure - before) <= kNegligiblePressureChange * std::fabs(before)))
            water.head = HeadOfPressure(pressure, y, unitWeight);
    }
    SolverRun().wettingStepPlaced = placed;
    return 1;
}

int AdaptTimeStep() {
    SolverModelStore& store = SolverStore();
    const AdaptiveStepValues& values = SolverRun().adaptiveStep;
    SolverTimeStep& row = Row(store.currentStep);
    const double fraction = store.time.maximumChange;
    const double day = store.units.dayLength > 0.0 ? store.units.dayLength : kSecondsPerDay;
    const double elapsed = row.elapsedTime;
    const double t = (elapsed / day - std::trunc(elapsed / day)) * day;
    const bool climate = store.climateNodes.Count() > 0;
    const double bound = climate ? values.target - t : values.scheduled;
    double factor = row.increment > 0.0 ? std::min(bound / row.increment, kLargestIncrementGrowth) : 1.0;

    auto counted = [&store](std::size_t i) {
        const EquationStatus s = store.waterStatus[i];
        return s != EquationStatus::NoEquation && s != EquationStatus::Prescribed;
    };
    const std::size_t nodes = std::min(store.waterStates.Count(), store.waterStatus.Count());
    if (store.time.adaptiveMethod == AdaptiveMethod::NodalHeads) {
        for (std::size_t i = 0; i < nodes; ++i) {
            if (!counted(i)) continue;
            const double h = store.waterStates[i].head, previous = store.waterStates[i].previousStepHead;
            const double d = std::fabs(h - previous);
            if (std::fabs(h) > kSmallestComparedHead && std::fabs(previous) > kSmallestComparedHead &&
                d > 0.0)
                factor = std::min(factor, std::fabs(fraction * previous / d));
        }
    } else if (store.time.adaptiveMethod == AdaptiveMethod::VectorNorms) {
        double P = 0.0, C = 0.0;
        for (std::size_t i = 0; i < nodes; ++i) {
            if (!counted(i)) continue;
            P += store.waterStates[i].previousStepHead * store.waterStates[i].previousStepHead;
            C += store.waterStates[i].head * store.waterStates[i].head;
        }
        P = std::sqrt(P);
        C = std::sqrt(C);
        if (std::fabs(C - P) > 0.0) factor = std::min(factor, std::fabs(P * fraction / (C - P)));
    } else if (store.time.adaptiveMethod == AdaptiveMethod::IterationCounts) {
        if (values.subStepsDone == 0) {
            factor = 1.0;
        } else {
            // A sub-step that converged at once has no count to compare with: grow as far as allowed.
            factor = values.lastIterationCount > 1
                         ? static_cast<double>(values.averageIterations) / (values.lastIterationCount - 1)
                         : kLargestIterationGrowth;
            if (values.lastIterationCount < kFewIterations) factor *= 1.0 + fraction;
            if (values.lastIterationCount > kManyIterations) factor *= 1.0 - fraction;
            factor = std::min(factor, kLargestIterationGrowth);
        }
    }
    double increment = factor * row.increment;
    if (store.time.adaptiveMethod != AdaptiveMethod::IterationCounts) increment = std::min(increment, bound);

    const double minimum = store.time.minimumIncrement;
    const int pattern = store.climate.distributionPattern;
    if (climate && pattern == 1) {
        double k = std::ceil(elapsed / day);
        const std::size_t index = static_cast<std::size_t>(std::max(0.0, k));
        const double hours =
            index < store.climateDays.Count() ? store.climateDays[index].dayLength : kDefaultDaylightHours;
        const double v = day * hours / kHoursOfADay;
        const double sunrise = day / 2 - v / 2, sunset = day / 2 + v / 2;
        increment = std::max(increment, minimum);
        if (t < sunrise && sunrise <= t + increment) increment = sunrise - t;
        if (t < sunset && sunset <= t + increment) increment = sunset - t;
        if (t == sunrise || t == sunset) increment = minimum;
        const double R = store.climate.rainfallStartHour * day / kHoursOfADay;
        const double E =
            (store.climate.rainfallStartHour + store.climate.rainfallDuration) * day / kHoursOfADay;
        if (t < R && R <= t + increment) increment = R - t;
        if (t < E && E <= t + increment) increment = E - t;
        increment = std::max(increment, kLeastClimateIncrementShare * day);
    } else {
        increment = std::max(increment, minimum);
    }
    if (climate && pattern == 1 && increment / day > kLargestSinusoidShareCompared)
        increment = kLargestSinusoidShare * day;
    if (climate && pattern == 3 && increment / day > kLargestSlopeAveragedShare)
        increment = kLargestSlopeAveragedShare * day;
    row.increment = CSubStepClock::ClipIncrement(elapsed, increment, values.target);
    return 0;
}

namespace {

// What the driver keeps over the steps of a run.
struct TransientRun {
    SolverModelStore& store;
    SolverRunState& run;
    AdaptiveStepValues& values;
    bool adaptive;      // the maximum change is not exactly 100 %
    int maxIterations;  // at least kMinimumAdaptiveIterations with adaptive stepping
    double minimum;     // the minimum applied increment
    bool freezing;      // the phase-change search runs after converged iterations
    double lastUsed;    // the increment of the last iteration
    CResultFileQueue& files;  // writes the files of the saved steps
    const CWettingStep* wetting;  // places Newton's steps of wetting nodes; null in a run that freezes
    CStepStarts* starts;          // carries the fronts into each step's start; null where the run does not
};

// The iterations of one review pass of the current sub-step, until they converge, stagnate, are halted
// or run out. With adaptive stepping and no boundary switched by the last review, the first iteration is
// a trial from the saved state that chooses the sub-step's increment (unless the sub-step was halved).
// 1, or 0 on failure (after its message) or Stop; `code` is the last iteration's.
[[nodiscard]] int IteratePass(TransientRun& t, CSubStepClock& clock, ReviewResult previousReview,
                              int halvings, ConvergenceCode& code) {
    SolverRunState& run = t.run;
    SolverTimeStep& row = clock.Row();
    run.iteration = 1;
    run.halt = 0;
    run.haltState = HaltState::Iterate;
    code = ConvergenceCode::NotYet;
    run.soil.conductivityNewton = true;
    ClearPhaseChangeSearch();
    const bool trial = t.adaptive && previousReview != ReviewResult::Switched;
    while (run.iteration <= t.maxIterations &&
           !(run.haltState == HaltState::EndPass && code != ConvergenceCode::NotYet)) {
        if (trial && run.iteration == 1 && !(halvings == 0 ? SaveStepState() : RestoreStepState())) return 0;
        if (trial && run.iteration == 2 && !RestoreStepState()) return 0;
        // Published before the boundary set-up: a boundary function takes the step's time from them.
        PublishRunCounters();
        if (previousReview != ReviewResult::Switched &&
            (run.iteration == 1 || (t.adaptive && run.iteration == 2)) &&
            (!SetUpHydraulicBoundaries() || !SetUpThermalBoundaries()))
            return 0;
        if (!IsComputing() || !AssembleTransientEquations() || !IsComputing()) return 0;
        if (!ApplyBoundaryConditions() || !SolveTransientIteration(t.wetting) || !IsComputing()) return 0;
        // A result file of the last saved step that could not be written (its messages shown) ends the
        // run before this iteration's row is logged.
        if (t.files.Failed()) return 0;
        code = CheckConvergence(previousReview);
        if (code == ConvergenceCode::Failed) return 0;
        // Newton's step for K only while the changes shrink: where one grew (a front entering very dry
        // soil, far from the solution), the next iteration takes K as it stands, as Picard's does.
        const bool newtonStep = run.soil.conductivityNewton;
        ConvergenceMemory& memory = run.convergenceMemory;
        const bool grew = memory.residual > memory.previousResidual;
        run.soil.conductivityNewton = run.iteration == 1 || memory.residual < memory.previousResidual;
        // A Newton step whose change grew is not kept either. Ahead of a front in dry soil, where K falls
        // by decades within a node's reach, Newton's linearisation throws nodes thousands of metres of
        // head away; Picard's iterations from there take tens of iterations to come back, and with a
        // coarse sand ran out of them. The next iteration starts from where this one started, and its
        // change is judged against the last change kept.
        if (newtonStep && grew && run.iteration > 1 && code == ConvergenceCode::NotYet && run.halt != 1 &&
            !t.freezing) {
            TakeBackLastIteration();
            memory.residual = memory.previousResidual;
        }
        if (run.haltState != HaltState::EndPass && code == ConvergenceCode::Converged && t.freezing &&
            !SearchPhaseChangeForPass())
            return 0;
        if (run.halt == 1) {
            run.haltState = HaltState::EndPass;
            code = ConvergenceCode::Converged;
            // Once more for the log; its code is not used, but a row that could not be written ends the
            // run as it does after any iteration.
            if (CheckConvergence(previousReview) == ConvergenceCode::Failed) return 0;
        }
        t.lastUsed = row.increment;
        if (run.iteration == 1 && trial && code == ConvergenceCode::NotYet) {
            if (halvings == 0) clock.RechooseIncrement([] { AdaptTimeStep(); });
            ++run.iteration;
        } else if (code == ConvergenceCode::Stagnated) {
            // Stagnation ends the pass like convergence.
            code = ConvergenceCode::Converged;
            run.haltState = HaltState::EndPass;
        } else {
            ++run.iteration;
        }
    }
    return 1;
}

// How the review passes of a sub-step ended.
enum class SubStepEnd { Failed, Halved, Solved };

// The review passes of the current sub-step: passes of iterations, each followed by a boundary review,
// while a review switches a node, up to the maximum number of reviews. An adaptive sub-step whose pass
// ran out of iterations without converging, with an increment above the minimum, goes back to its start
// with half the increment (Halved) and is solved again.
SubStepEnd SolveSubStep(TransientRun& t, CSubStepClock& clock, int& halvings) {
    SolverRunState& run = t.run;
    ReviewResult previousReview = ReviewResult::NoneSwitched;
    run.review = 1;
    run.saveStep = clock.Row().save == 1 ? 1 : 0;
    for (;;) {
        // Another pass solves the sub-step again from its start, ice included.
        if (run.review > 1) TakeBackStepIce();
        ConvergenceCode code = ConvergenceCode::NotYet;
        if (!IteratePass(t, clock, previousReview, halvings, code)) return SubStepEnd::Failed;
        if (t.adaptive && run.iteration == t.maxIterations + 1 && code == ConvergenceCode::NotYet &&
            t.lastUsed > t.minimum) {
            if (!RestoreStepState()) return SubStepEnd::Failed;
            TakeBackStepIce();
            clock.Halve(t.lastUsed, t.minimum);
            ++halvings;
            return SubStepEnd::Halved;
        }
        halvings = 0;
        ++run.review;
        previousReview = ReviewBoundaryConditions();
        if (previousReview == ReviewResult::Failed) return SubStepEnd::Failed;
        if (previousReview != ReviewResult::Switched || run.review > t.store.convergence.maximumReviews) {
            run.lastReviewsRanOut = previousReview == ReviewResult::Switched;
            return SubStepEnd::Solved;
        }
    }
}

// Table step n: its sub-steps (one without adaptive stepping), each solved and followed by the fluxes,
// the storage change, the water balance and the flux sections; the sub-step that ends a saved step
// writes the step's result files. 1, or 0 on failure (after its message) or Stop.
[[nodiscard]] int SolveTableStep(TransientRun& t, int n) {
    SolverModelStore& store = t.store;
    SolverRunState& run = t.run;
    AdaptiveStepValues& values = t.values;
    store.currentStep = n;
    values.subStepsDone = 0;
    values.averageIterations = 0;
    int iterationSum = 0;
    CSubStepClock clock(Row(n), values);
    CSubStepProgress progress(Row(static_cast<int>(store.timeSteps.Count())).elapsedTime);
    double subStepStart = n == 1 ? 0.0 : Row(n - 1).elapsedTime;
    if (t.adaptive) {
        if (n == 1)
            clock.Begin(0.0, t.minimum);
        else
            clock.Begin(Row(n - 1).elapsedTime,
                        n > store.solveInfo.startStep && t.lastUsed > 0.0 ? t.lastUsed : t.minimum);
    }
    if (t.starts != nullptr) t.starts->StartStep(n);
    int halvings = 0;
    for (;;) {
        if (!IsComputing()) return 0;
        ClearPhaseChangeTables();
        // Each step reports the completion of its own phase-change search.
        if (CSoilModel* soil = CurrentSoilModel()) soil->RunState().phaseChangeReported = false;
        {
            std::lock_guard<std::mutex> lock(store.graphMutex);
            GraphSettings().graphStep = n;
        }
        const SubStepEnd end = SolveSubStep(t, clock, halvings);
        if (end == SubStepEnd::Failed) return 0;
        if (end == SubStepEnd::Halved) continue;
        // The files of the last saved step were written while this sub-step was solved; one that could
        // not be ends the run here, before anything of this sub-step's own is written.
        if (!t.files.Finish()) return 0;
        NoteStepConvergence(n);

        values.lastIterationCount = run.iteration;
        iterationSum += run.iteration;
        PublishRunCounters();
        if (GasTransferIsOn() && !RunGasTransfer()) return 0;
        if (!ComputeNodalFluxes() || !AccumulateStorageChange() || !ComputeWaterBalance() ||
            !ComputeFluxSectionFluxes())
            return 0;
        if (run.saveStep && clock.AtStepEnd()) {
            clock.RestoreScheduledIncrement();
            if (!WriteStepFiles(t.files)) return 0;
        }
        if (t.starts != nullptr && !t.starts->NoteStepEnd()) t.starts = nullptr;
        AdvanceNodeStates();
        ++values.subStepsDone;
        values.averageIterations = (values.lastIterationCount + iterationSum) / values.subStepsDone;
        if (!t.adaptive || clock.AtStepEnd()) return 1;
        if (!progress.Advanced(subStepStart, clock.Row().elapsedTime)) {
            ShowFormattedMessage(SolverMessageOwner(), kNoProgressMessage, n, kMostStalledSubSteps,
                                 progress.FirstStall(), clock.Row().elapsedTime);
            return 0;
        }
        subStepStart = clock.Row().elapsedTime;
        clock.Advance(t.lastUsed);
    }
}

}  // namespace

int RunTransientAnalysis() {
    SolverModelStore& store = SolverStore();
    AdaptiveStepValues& values = SolverRun().adaptiveStep;
    values = AdaptiveStepValues{};
    if (!IsComputing()) return 0;
    // The phase-change search keeps its markers per integration point; a sub-step starts them afresh.
    if (store.gaussTables.phaseChangeMarker.Count() < static_cast<std::size_t>(store.gaussTables.waterTotal) &&
        !AllocatePhaseChangeTables())
        return 0;

    // Adaptive stepping is on whenever the maximum change is not exactly 100 %.
    const bool adaptive = store.time.maximumChange != 1.0;
    if (adaptive && store.convergence.maximumIterations <= kMinimumAdaptiveIterations)
        store.convergence.maximumIterations = kMinimumAdaptiveIterations;
    CResultFileQueue files;
    // In a run that freezes the unfrozen water, not the curve, holds the water: its steps stay linear.
    CWettingStep wetting;
    const bool freezing = store.analysis.includeGroundFreezing != 0;
    CSoilModel* soil = CurrentSoilModel();
    const bool wettingReady = !freezing && soil != nullptr && wetting.Prepare(*soil);
    CStepStarts starts(wetting);
    const bool continuing =
        wettingReady && !adaptive && store.climateNodes.Count() == 0 && SolverRun().continueWettingFronts;
    TransientRun t{store,
                   SolverRun(),
                   values,
                   adaptive,
                   store.convergence.maximumIterations,
                   store.time.minimumIncrement,
                   freezing,
                   0.0,
                   files,
                   wettingReady ? &wetting : nullptr,
                   continuing ? &starts : nullptr};
    // Elements whose nodes did not move since the last assembly are taken as they were; a run that
    // freezes changes its points between iterations (the phase-change search) and evaluates them all.
    const bool reusing = !t.freezing && t.run.reuseUnchangedElements;
    ReuseUnchangedElements reuse(reusing);
    // The solves take the prescribed rows and columns as cleared without clearing them, so A keeps its
    // sums and an assembly adds again only the rows that the elements evaluated anew touch.
    CSparseSystem* system = t.run.waterHeatSystem;
    const bool keepMatrix = reusing && system != nullptr;
    if (keepMatrix) system->KeepAssembledMatrix(true);
    const int steps = static_cast<int>(store.timeSteps.Count());
    int solved = 1;
    for (int n = store.currentStep + 1; n <= steps && solved; ++n) solved = SolveTableStep(t, n);
    // Whatever the last iteration placed, the passes of another analysis solve their systems as they stand.
    t.run.wettingStepPlaced = false;
    if (keepMatrix) system->KeepAssembledMatrix(false);
    t.run.reusedElements = reuse.Taken();
    // No run ends, however it ends, before the files of its saved steps are written.
    const bool written = files.Finish();
    return solved && written ? 1 : 0;
}
