#include "solver/StepStarts.h"

#include <algorithm>
#include <new>

#include "numerics/equations/EquationNumbering.h"
#include "solver/SolverModelStore.h"
#include "solver/WettingStep.h"

namespace {

std::size_t NodeCount(const SolverModelStore& store) {
    return std::min({store.nodes.Count(), store.waterStates.Count(), store.waterStatus.Count()});
}

}  // namespace

bool CStepStarts::NoteStepEnd() {
    const SolverModelStore& store = SolverStore();
    notedStep_ = 0;
    const std::size_t nodes = NodeCount(store);
    try {
        earlier_.resize(nodes);
    } catch (const std::bad_alloc&) {
        std::vector<double>().swap(earlier_);
        return false;
    }
    for (std::size_t i = 0; i < nodes; ++i) earlier_[i] = store.waterStates[i].previousStepHead;
    notedStep_ = store.currentStep;
    return true;
}

void CStepStarts::StartStep(int step) {
    SolverModelStore& store = SolverStore();
    const std::size_t nodes = NodeCount(store);
    if (step < 2 || notedStep_ != step - 1 || earlier_.size() != nodes ||
        static_cast<std::size_t>(step) > store.timeSteps.Count())
        return;
    notedStep_ = 0;
    const double last = store.timeSteps[static_cast<std::size_t>(step - 2)].increment;
    const double next = store.timeSteps[static_cast<std::size_t>(step - 1)].increment;
    if (!(last > 0.0) || !(next > 0.0)) return;
    const double share = std::min(next / last, 1.0);
    const double unitWeight = store.analysis.unitWeightOfWater;
    for (std::size_t i = 0; i < nodes; ++i) {
        const SolverNode& node = store.nodes[i];
        if (store.waterStatus[i] != EquationStatus::Free || node.hydraulicType != 0 || node.reviewFlag != 0 ||
            node.hydraulicModifier != 0)
            continue;
        WaterNodeState& water = store.waterStates[i];
        const double now = PressureOfHead(water.head, node.y, unitWeight);
        const double start =
            wetting_.Continued(i, PressureOfHead(earlier_[i], node.y, unitWeight), now, share);
        if (start != now) water.head = HeadOfPressure(start, node.y, unitWeight);
    }
}
