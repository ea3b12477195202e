#include "solver/RunState.h"

#include "numerics/properties/SoilModel.h"
#include "solver/SolverModelStore.h"

SolverRunState& SolverRun() {
    static SolverRunState run;
    return run;
}

bool IsComputing() {
    return std::atomic_ref<int>(SolverStore().computing).load() != 0;
}

void SetComputing(bool computing) {
    std::atomic_ref<int>(SolverStore().computing).store(computing ? 1 : 0);
}

void PublishRunCounters() {
    CSoilModel* soil = CurrentSoilModel();
    if (soil == nullptr) return;
    const SolverModelStore& store = SolverStore();
    SoilRunState& run = soil->RunState();
    run.currentStepNumber = store.currentStep;
    run.startStepNumber = store.solveInfo.startStep;
    run.iterationNumber = SolverRun().iteration;
}
