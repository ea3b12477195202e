#include "solver/TransientAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "framework/MessageBox.h"
#include "numerics/assembly/WaterHeatAssembly.h"
#include "numerics/boundary/BoundarySetUp.h"
#include "numerics/equations/EquationNumbering.h"
#include "numerics/points/GaussPointTables.h"
#include "numerics/properties/PhaseChangeSearch.h"
#include "numerics/properties/SoilModel.h"
#include "solver/BalanceFiles.h"
#include "solver/BoundaryReview.h"
#include "solver/ConvergenceGraph.h"
#include "solver/ConvergenceLog.h"
#include "solver/FluxSections.h"
#include "solver/HeadFile.h"
#include "solver/NodalFluxes.h"
#include "solver/RunState.h"
#include "solver/SolverConstants.h"
#include "solver/SolverModelStore.h"
#include "solver/SystemSolve.h"
#include "solver/VelocityFile.h"
#include "solver/WaterBalance.h"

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

// The result files of a saved step, in the order the results program expects them.
bool WriteStepFiles() {
    return WriteHeadFile() && WriteCoverFluxFile() && WriteWaterBalanceFile() && ComputeGaussVelocities() &&
           WriteVelocityFile() && WriteFluxFile() && WriteMaterialPropertyFile();
}

// Every node's state becomes the previous time step's.
void AdvanceNodeStates() {
    SolverModelStore& store = SolverStore();
    for (std::size_t i = 0; i < store.waterStates.Count(); ++i)
        store.waterStates[i].previousStepHead = store.waterStates[i].head;
    for (std::size_t i = 0; i < store.heatStates.Count(); ++i)
        store.heatStates[i].previousStepTemperature = store.heatStates[i].temperature;
}

}  // namespace

AdaptiveStepValues& TransientStepValues() {
    static AdaptiveStepValues values;
    return values;
}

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

int SolveTransientIteration() {
    SolverModelStore& store = SolverStore();
    SolutionVector solution;
    if (!SolveWaterHeatSystem(solution.values)) return 0;
    const double limit = -kSuctionShare * store.units.maximumSuction;
    const double held = -kHeldSuctionShare * store.units.maximumSuction;
    const std::size_t nodes = std::min({store.nodes.Count(), store.waterStates.Count(), store.heatStates.Count(),
                                        store.waterStatus.Count(), store.nodeEquations.Count()});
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
        water.head = PressureToHead(static_cast<int>(i), pressure);
    }
    return 1;
}

int AdaptTimeStep() {
    SolverModelStore& store = SolverStore();
    const AdaptiveStepValues& values = TransientStepValues();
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
    if (elapsed + increment > values.target) increment = values.target - elapsed;
    row.increment = increment;
    return 0;
}

int RunTransientAnalysis() {
    SolverModelStore& store = SolverStore();
    SolverRunState& run = SolverRun();
    AdaptiveStepValues& values = TransientStepValues();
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
    const int maxIterations = store.convergence.maximumIterations;
    const double minimum = store.time.minimumIncrement;
    const bool freezing = store.analysis.includeGroundFreezing != 0;
    const int steps = static_cast<int>(store.timeSteps.Count());
    const int startStep = store.solveInfo.startStep;
    double lastUsed = 0.0;

    for (int n = store.currentStep + 1; n <= steps; ++n) {
        store.currentStep = n;
        values.subStepsDone = 0;
        values.averageIterations = 0;
        int iterationSum = 0;
        SolverTimeStep& row = Row(n);
        values.scheduled = row.increment;
        values.target = row.elapsedTime;
        if (adaptive) {
            if (n == 1) {
                row.increment = minimum;
                row.elapsedTime = minimum;
            } else {
                row.increment = n > startStep && lastUsed > 0.0 ? lastUsed : minimum;
                row.elapsedTime = Row(n - 1).elapsedTime + row.increment;
            }
            // A first increment beyond the step ends at the step.
            if (row.elapsedTime > values.target) {
                row.increment -= row.elapsedTime - values.target;
                row.elapsedTime = values.target;
            }
        }
        int halvings = 0;
        for (;;) {  // sub-steps
            if (!IsComputing()) return 0;
            ClearPhaseChangeTables();
            // Each step reports the completion of its own phase-change search.
            if (CSoilModel* soil = CurrentSoilModel()) soil->RunState().phaseChangeReported = false;
            {
                std::lock_guard<std::mutex> lock(store.graphMutex);
                GraphSettings().graphStep = n;
            }
            ReviewResult previousReview = ReviewResult::NoneSwitched;
            run.review = 1;
            run.saveStep = row.save == 1 ? 1 : 0;
            bool halved = false;
            for (;;) {  // review passes
                // Another pass solves the sub-step again from its start, ice included.
                if (run.review > 1) TakeBackStepIce();
                run.iteration = 1;
                run.halt = 0;
                run.haltState = HaltState::Iterate;
                ConvergenceCode code = ConvergenceCode::NotYet;
                ClearPhaseChangeSearch();
                const bool trial = adaptive && previousReview != ReviewResult::Switched;
                while (run.iteration <= maxIterations &&
                       !(run.haltState == HaltState::EndPass && code != ConvergenceCode::NotYet)) {
                    if (trial && run.iteration == 1 && !(halvings == 0 ? SaveStepState() : RestoreStepState())) return 0;
                    if (trial && run.iteration == 2 && !RestoreStepState()) return 0;
                    if (previousReview != ReviewResult::Switched &&
                        (run.iteration == 1 || (adaptive && run.iteration == 2)) &&
                        (!SetUpHydraulicBoundaries() || !SetUpThermalBoundaries()))
                        return 0;
                    PublishRunCounters();
                    if (!IsComputing() || !AssembleTransientEquations() || !IsComputing()) return 0;
                    if (!ApplyBoundaryConditions() || !SolveTransientIteration() || !IsComputing()) return 0;
                    code = CheckConvergence(previousReview);
                    if (code == ConvergenceCode::Failed) return 0;
                    if (run.haltState != HaltState::EndPass && code == ConvergenceCode::Converged &&
                        freezing && !SearchPhaseChangeForPass())
                        return 0;
                    if (run.halt == 1) {
                        run.haltState = HaltState::EndPass;
                        code = ConvergenceCode::Converged;
                        // Once more for the log; its code is not used, but a row that could not be
                        // written ends the run as it does after any iteration.
                        if (CheckConvergence(previousReview) == ConvergenceCode::Failed) return 0;
                    }
                    lastUsed = row.increment;
                    if (run.iteration == 1 && trial && code == ConvergenceCode::NotYet) {
                        if (halvings == 0) {
                            row.elapsedTime -= row.increment;
                            AdaptTimeStep();
                            row.elapsedTime += row.increment;
                        }
                        ++run.iteration;
                    } else if (code == ConvergenceCode::Stagnated) {
                        // Stagnation ends the pass like convergence.
                        code = ConvergenceCode::Converged;
                        run.haltState = HaltState::EndPass;
                    } else {
                        ++run.iteration;
                    }
                }
                if (adaptive && run.iteration == maxIterations + 1 && code == ConvergenceCode::NotYet &&
                    lastUsed > minimum) {
                    if (!RestoreStepState()) return 0;
                    TakeBackStepIce();
                    double increment = std::max(lastUsed * 0.5, minimum);
                    row.elapsedTime = row.elapsedTime - lastUsed + increment;
                    if (row.elapsedTime > values.target) {
                        increment -= row.elapsedTime - values.target;
                        row.elapsedTime = values.target;
                    }
                    row.increment = increment;
                    ++halvings;
                    halved = true;
                    break;
                }
                halvings = 0;
                ++run.review;
                previousReview = ReviewBoundaryConditions();
                if (previousReview == ReviewResult::Failed) return 0;
                if (previousReview != ReviewResult::Switched || run.review > store.convergence.maximumReviews)
                    break;
            }
            if (halved) continue;

            values.lastIterationCount = run.iteration;
            iterationSum += run.iteration;
            PublishRunCounters();
            if (!ComputeNodalFluxes() || !AccumulateStorageChange() || !ComputeWaterBalance() ||
                !ComputeFluxSectionFluxes())
                return 0;
            if (run.saveStep && row.elapsedTime == values.target) {
                row.increment = values.scheduled;
                if (!WriteStepFiles()) return 0;
            }
            AdvanceNodeStates();
            ++values.subStepsDone;
            values.averageIterations = (values.lastIterationCount + iterationSum) / values.subStepsDone;
            if (!adaptive || row.elapsedTime == values.target) break;
            const double e = lastUsed + row.elapsedTime;
            if (e <= values.target) {
                row.elapsedTime = e;
            } else {
                row.increment = values.target - row.elapsedTime;
                lastUsed = row.increment;
                row.elapsedTime = values.target;
            }
        }
    }
    return 1;
}
