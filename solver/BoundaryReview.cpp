#include "solver/BoundaryReview.h"

#include <cstdio>

#include "numerics/properties/SoilModel.h"
#include "solver/NodalFluxes.h"
#include "solver/RunBridge.h"
#include "solver/SolverModelStore.h"

ReviewResult ReviewBoundaryConditions() {
    SolverModelStore& store = SolverStore();
    const std::size_t nodes = store.nodes.Count();
    bool reviewed = false;
    for (std::size_t i = 0; i < nodes && !reviewed; ++i) reviewed = store.nodes[i].reviewFlag != 0;
    if (!reviewed) return ReviewResult::NoneSwitched;
    // The fluxes as computed: a steady run clears them for its head file, but a seepage face could then
    // never shrink.
    if (!ComputeNodalFluxes(true)) return ReviewResult::Failed;

    const bool plan = store.analysis.analysisView == kPlanAnalysisView;
    const double gammaW = store.analysis.unitWeightOfWater;
    bool switched = false;
    for (std::size_t i = 0; i < nodes && i < store.waterStatus.Count(); ++i) {
        SolverNode& node = store.nodes[i];
        if (node.reviewFlag == 0) continue;
        const int number = static_cast<int>(i + 1);
        const double elevation = plan ? node.z : node.y;
        char line[96];
        if (store.waterStatus[i] == EquationStatus::Free) {
            const double pressure = (store.waterStates[i].head - elevation) * gammaW;
            if (pressure > 0.0 && node.reviewFlux >= 0.0) {
                node.hydraulicValue = elevation;
                store.waterStatus[i] = EquationStatus::Prescribed;
                std::snprintf(line, sizeof line, " Node  %d  adjusted to H = %12.4E ", number,
                              node.hydraulicValue);
                SendIterationLine(line);
                switched = true;
            }
        } else if (store.waterStatus[i] == EquationStatus::Prescribed) {
            if (store.nodalFlux[i] > node.reviewFlux) {
                node.hydraulicValue = node.reviewFlux;
                store.waterStatus[i] = EquationStatus::Free;
                std::snprintf(line, sizeof line, " Node  %d  adjusted to Q = %12.4E ", number,
                              node.reviewFlux);
                SendIterationLine(line);
                switched = true;
            }
        }
    }
    return switched ? ReviewResult::Switched : ReviewResult::NoneSwitched;
}
