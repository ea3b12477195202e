/*
 * Keeps the heads at which the last three steps began and uses them to move the head of free nodes
 * on before a new step iterates. NoteStepEnd shifts the history by one place and copies
 * previousStepHead, so it has to run before the driver overwrites that field. StartStep reads the
 * history, works in pressures and leaves the actual placing to the wetting object. Step numbers
 * stored beside the heads tell whether the history belongs to the steps just before.
 */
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
    // The oldest start's memory takes the new one.
    for (int k = kSteps - 1; k > 0; --k) {
        // Swapping moves the buffers without copying, so the resize below usually finds enough
        // capacity and allocates nothing.
        starts_[k].swap(starts_[k - 1]);
        noted_[k] = noted_[k - 1];
    }
    // Zero marks the entry as not noted until its heads are all copied.
    noted_[0] = 0;
    std::vector<double>& earlier = starts_[0];
    const std::size_t nodes = NodeCount(store);
    try {
        earlier.resize(nodes);
    } catch (const std::bad_alloc&) {
        // The whole history goes, so no later StartStep can match a half-shifted entry.
        for (int k = 0; k < kSteps; ++k) {
            std::vector<double>().swap(starts_[k]);
            noted_[k] = 0;
        }
        return false;
    }
    for (std::size_t i = 0; i < nodes; ++i) earlier[i] = store.waterStates[i].previousStepHead;
    noted_[0] = store.currentStep;
    return true;
}

void CStepStarts::StartStep(int step) {
    SolverModelStore& store = SolverStore();
    const std::size_t nodes = NodeCount(store);
    if (step < 2 || step == started_ || noted_[0] != step - 1 || starts_[0].size() != nodes ||
        static_cast<std::size_t>(step) > store.timeSteps.Count())
        return;
    started_ = step;
    auto length = [&store](int n) { return store.timeSteps[static_cast<std::size_t>(n - 1)].increment; };
    const double last = length(step - 1);
    const double next = length(step);
    if (!(last > 0.0) || !(next > 0.0)) return;
    // Increments of 10 then 5 give a share of 0.5; 10 then 20 give 1, the cap.
    const double share = std::min(next / last, 1.0);
    // The pace is known where the two steps before the last were noted as well.
    bool paced = step > kSteps;
    // For step 5, noted_ must hold 4, 3, 2.
    for (int k = 1; k < kSteps && paced; ++k) paced = noted_[k] == step - 1 - k && starts_[k].size() == nodes;
    double lengths[kSteps] = {};
    if (paced)
        for (int k = 0; k < kSteps; ++k) lengths[k] = length(step - kSteps + k);
    const double unitWeight = store.analysis.unitWeightOfWater;
    for (std::size_t i = 0; i < nodes; ++i) {
        const SolverNode& node = store.nodes[i];
        if (store.waterStatus[i] != EquationStatus::Free || node.hydraulicType != 0 || node.reviewFlag != 0 ||
            node.hydraulicModifier != 0)
            continue;
        WaterNodeState& water = store.waterStates[i];
        const double now = PressureOfHead(water.head, node.y, unitWeight);
        double start = now;
        if (paced) {
            const double pressures[kSteps + 1] = {PressureOfHead(starts_[2][i], node.y, unitWeight),
                                                  PressureOfHead(starts_[1][i], node.y, unitWeight),
                                                  PressureOfHead(starts_[0][i], node.y, unitWeight), now};
            start = wetting_.ContinuedAtPace(i, pressures, lengths, share);
        } else {
            start = wetting_.Continued(i, PressureOfHead(starts_[0][i], node.y, unitWeight), now, share);
        }
        // An unmoved node keeps its head bit for bit, without rounding from a conversion to
        // pressure and back.
        if (start != now) water.head = HeadOfPressure(start, node.y, unitWeight);
    }
}
