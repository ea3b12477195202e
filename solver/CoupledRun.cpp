/*
 * Connects a run to its stress or transport partner at start, during calculation and at finish,
 * choosing each action by the store's analysis type. Preparation comes before the driver, and
 * release comes last.
 */
#include "solver/CoupledRun.h"

#include "numerics/properties/SoilModel.h"
#include "solver/DensityDependentAnalysis.h"
#include "solver/MaterialFunctions.h"
#include "solver/SolverModelStore.h"
#include "solver/StressLink.h"
#include "solver/TransportLink.h"

namespace {

bool IsType(AnalysisType type) {
    return SolverStore().analysis.analysisType == static_cast<int>(type);
}

}  // namespace

int PrepareCoupledStart() {
    if (IsType(AnalysisType::Consolidation)) return OpenStressCoupling();
    CloseTransportSharedMemory();
    if (!IsType(AnalysisType::DensityDependent)) return 1;
    // The data file is read once the blocks were recreated; a failure there skips the read.
    return RecreateTransportSharedMemory() && ReadTransportDataFile();
}

int PrepareRunFunctions() {
    return IsType(AnalysisType::Consolidation) ? PrepareCoupledFunctions() : PrepareMaterialFunctions();
}

int RunCoupledDriver(int analysisType) {
    if (analysisType == static_cast<int>(AnalysisType::DensityDependent))
        return RunDensityDependentAnalysis();
    return 0;
}

void ReleaseCoupledPartner(int result) {
    // Any result but 1 signals, whatever the analysis type.
    if (result != 1) SignalTransportStep();
}

void FinishCoupledRun(int result) {
    SolverModelStore& store = SolverStore();
    // The notice has to go out before the coupling is released.
    if (IsType(AnalysisType::Consolidation) && result == 0 && store.quiet == 0)
        NotifyStressPartner(kStressRunEndedCode, 1);
    ReleaseStressCoupling();
}
