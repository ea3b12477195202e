#include "solver/DensityDependentAnalysis.h"

#include <mutex>

#include "framework/StringTable.h"
#include "numerics/assembly/WaterHeatAssembly.h"
#include "numerics/boundary/BoundarySetUp.h"
#include "numerics/coupling/DensityBodyForce.h"
#include "numerics/equations/EquationNumbering.h"
#include "numerics/points/GaussWaterState.h"
#include "solver/BoundaryReview.h"
#include "solver/ConvergenceGraph.h"
#include "solver/ConvergenceLog.h"
#include "solver/CouplingMessages.h"
#include "solver/FluxSections.h"
#include "solver/HeadFile.h"
#include "solver/NodalFluxes.h"
#include "solver/RunBridge.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"
#include "solver/TransientAnalysis.h"
#include "solver/TransportLink.h"
#include "solver/TransportWire.h"
#include "solver/VelocityFile.h"
#include "solver/WaterBalance.h"

namespace {

// The density coupling installed for the run, removed whatever the exit.
class InstalledCoupling {
public:
    InstalledCoupling() { previous_ = InstallDensityCoupling(&coupling_); }
    ~InstalledCoupling() { InstallDensityCoupling(previous_); }
    InstalledCoupling(const InstalledCoupling&) = delete;
    InstalledCoupling& operator=(const InstalledCoupling&) = delete;
    DensityCoupling& Get() { return coupling_; }

private:
    DensityCoupling coupling_;
    DensityCoupling* previous_ = nullptr;
};

// The partner's concentrations of its latest turn.
[[nodiscard]] int TakeConcentrations(DensityCoupling& coupling) {
    return ReadTransportConcentrations(coupling.relativeConcentration.data(),
                                       coupling.relativeConcentration.size());
}

// The partner's turn after an iteration or before a step, and what it gave back.
[[nodiscard]] int HandOff(DensityCoupling& coupling) {
    return ExchangeWithTransportPartner() && TakeConcentrations(coupling);
}

// The words the partner sets for the run dialog after an iteration.
void ReportPartnerWords(bool saveStep) {
    if (TransportWord(kContinuedWord) != 0) {
        SendIterationLine(LoadProgramString(kContinuedIterationsText));
        SetTransportWord(kContinuedWord, 0);
    }
    if (TransportWord(kHaltWord) != 0)
        SendIterationLine(LoadProgramString(saveStep ? kHaltingSavedStepText : kHaltingStepText));
}

// One flow iteration of the current step. 1, or 0 on failure (after its message) or Stop.
[[nodiscard]] int Iterate(DensityCoupling& coupling, ReviewResult& lastReview) {
    SolverModelStore& store = SolverStore();
    SolverRunState& run = SolverRun();
    if (!IsComputing()) return 0;
    PublishRunCounters();
    if (!AssembleTransientEquations() || !AddDensityBodyForceLoads(coupling, store.currentStep) ||
        !ApplyBoundaryConditions())
        return 0;
    // Pressures become heads and the temperatures are kept, as in the transient driver.
    if (!SolveTransientIteration()) return 0;
    const ConvergenceCode code = CheckConvergence(lastReview);
    if (code == ConvergenceCode::Failed) return 0;
    SetTransportWord(kConvergenceWord, static_cast<int>(code));
    if (code != ConvergenceCode::NotYet) {
        const ReviewResult review = ReviewBoundaryConditions();
        if (review == ReviewResult::Failed) return 0;
        lastReview = review;
        if (review == ReviewResult::Switched) {
            ++run.review;
            SetTransportWord(kConvergenceWord, 0);
            SetTransportWord(kReviewChangedWord, 1);
            run.iteration = 0;
        }
    }
    if (!ComputeNodalFluxes() || !ComputeGaussVelocities() || !RefreshGaussWaterState()) return 0;
    FillTransportBlocks();
    if (!HandOff(coupling)) return 0;
    ReportPartnerWords(run.saveStep != 0);
    ++run.iteration;
    return 1;
}

// The end of a step: its water balance (once per step), velocities and flux sections, and on a saved
// step its result files; then the state becomes the previous step's. 1, or 0 after a message.
[[nodiscard]] int FinishStep(bool save) {
    SolverModelStore& store = SolverStore();
    PublishRunCounters();
    if (!ComputeNodalFluxes() || !AccumulateStorageChange() || !ComputeWaterBalance()) return 0;
    if (save && !WriteHeadFile()) return 0;
    if (!ComputeGaussVelocities() || !ComputeFluxSectionFluxes()) return 0;
    if (save && (!WriteVelocityFile() || !WriteFluxFile())) return 0;
    if (!RefreshGaussWaterState()) return 0;
    if (save && !WriteMaterialPropertyFile()) return 0;
    for (std::size_t i = 0; i < store.waterStates.Count(); ++i)
        store.waterStates[i].previousStepHead = store.waterStates[i].head;
    for (std::size_t i = 0; i < store.heatStates.Count(); ++i)
        store.heatStates[i].previousStepTemperature = store.heatStates[i].temperature;
    return 1;
}

}  // namespace

int RunDensityDependentAnalysis() {
    SolverModelStore& store = SolverStore();
    SolverRunState& run = SolverRun();
    // The partner gives the first turn once it has read the blocks' sizes.
    if (!WaitForTransportPartner()) return 0;
    if (TransportWord(kRunWord) == 0) {
        SetComputing(false);
        return 0;
    }
    InstalledCoupling installed;
    DensityCoupling& coupling = installed.Get();
    coupling.densityExcess = store.density[1] - 1.0;
    coupling.relativeConcentration.assign(store.nodes.Count(), 0.0);
    if (!TakeConcentrations(coupling)) return 0;
    ResetGaussVelocities();
    FillTransportBlocks();

    const int steps = static_cast<int>(store.timeSteps.Count());
    while (store.currentStep < steps) {
        ++store.currentStep;
        {
            std::lock_guard<std::mutex> lock(store.graphMutex);
            GraphSettings().graphStep = store.currentStep;
        }
        if (!HandOff(coupling)) return 0;
        PublishRunCounters();
        if (!SetUpHydraulicBoundaries()) return 0;
        run.iteration = 1;
        run.review = 1;
        run.halt = 0;
        SetTransportWord(kConvergenceWord, 0);
        ReviewResult lastReview = ReviewResult::NoneSwitched;
        const bool save = store.timeSteps[static_cast<std::size_t>(store.currentStep - 1)].save == 1;
        run.saveStep = save ? 1 : 0;
        while (TransportWord(kIterateWord) != 0)
            if (!Iterate(coupling, lastReview)) return 0;
        if (!IsComputing() || !FinishStep(save)) return 0;
    }
    return GiveTransportPartnerTurn();
}
