#include "solver/InitialConditions.h"

#include <algorithm>

#include "framework/MessageBox.h"
#include "numerics/boundary/WaterTable.h"
#include "numerics/properties/SoilModel.h"
#include "solver/RunMessages.h"
#include "solver/SolverModelStore.h"

namespace {

int StartFromWaterTableOrElevations() {
    SolverModelStore& store = SolverStore();
    const bool plan = store.analysis.analysisView == kPlanAnalysisView;
    const bool fromTable = store.waterTablePointCount > 0 && !plan &&
                           store.analysis.analysisType != static_cast<int>(AnalysisType::SteadyState);
    const std::size_t nodes = std::min(store.nodes.Count(), store.waterStates.Count());
    for (std::size_t i = 0; i < nodes; ++i) {
        const SolverNode& node = store.nodes[i];
        double head = plan ? node.z : node.y;
        if (fromTable) {
            double table = 0.0;
            if (!InterpolateWaterTable(node.x, table)) return 0;
            const double pressureHead = std::max(table - node.y, store.waterTableMaximumSuctionHead);
            head = node.y + pressureHead;
        }
        store.waterStates[i].head = head;
    }
    return 1;
}

}  // namespace

int ReadInitialConditions(InitialConditionFileSet files) {
    if (files != InitialConditionFileSet::None)
        return ShowStringMessage(SolverMessageOwner(), kInitialFilesNotAvailableMessage);
    if (!StartFromWaterTableOrElevations()) return 0;

    SolverModelStore& store = SolverStore();
    for (std::size_t i = 0; i < store.waterStates.Count(); ++i) {
        WaterNodeState& water = store.waterStates[i];
        water.previousStepHead = water.previousIterationHead = water.head;
    }
    for (std::size_t i = 0; i < store.heatStates.Count(); ++i) {
        HeatNodeState& heat = store.heatStates[i];
        heat.previousStepTemperature = heat.previousIterationTemperature = heat.temperature;
    }
    for (std::size_t i = 0; i < store.gasStates.Count(); ++i)
        store.gasStates[i].previousStepConcentration = store.gasStates[i].concentration;
    return 1;
}
