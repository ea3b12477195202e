#include "solver/RunValueCheck.h"

#include <algorithm>
#include <vector>

#include "framework/MessageBox.h"
#include "numerics/boundary/BoundaryModel.h"
#include "numerics/equations/EquationNumbering.h"
#include "numerics/properties/SoilMessages.h"
#include "numerics/properties/SoilModel.h"
#include "solver/GasRun.h"
#include "solver/SolverConstants.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"
#include "solver/SubStepProgress.h"

namespace {

template <class Function>
const Function* FunctionOf(const RecordTable<Function>& table, int number) {
    if (number < 1 || static_cast<std::size_t>(number) > table.Count()) return nullptr;
    return &table[static_cast<std::size_t>(number - 1)];
}

// The materials that active elements use (by number; index 0 unused).
std::vector<bool> MaterialsInUse(const SolverModelStore& store) {
    std::vector<bool> inUse(store.materials.Count() + 1, false);
    for (const SolverElement& e : store.elements)
        if (e.material >= 1 && static_cast<std::size_t>(e.material) <= store.materials.Count())
            inUse[static_cast<std::size_t>(e.material)] = true;
    return inUse;
}

// The soil values of one material in use. A function the material names but the file lacks is left to
// the function checks that follow.
bool CheckMaterial(const SolverModelStore& store, int number, const SolverMaterial& material) {
    const pellora::OwnerId owner = SolverMessageOwner();
    if (!(material.conductivityRatio > 0.0)) {
        ShowFormattedMessage(owner, kConductivityRatioMessage, number, material.conductivityRatio);
        return false;
    }
    if (const SolverFunction* k = FunctionOf(store.kFunctions, material.conductivityFunction)) {
        for (int i = 0; i < k->pointCount && k->points; ++i) {
            if (!(k->points[i].y > 0.0)) {
                ShowFormattedMessage(owner, kConductivityValueMessage, number, k->points[i].y,
                                     material.conductivityFunction);
                return false;
            }
        }
    }
    if (const SolverFunction* s = FunctionOf(store.sFunctions, material.waterContentFunction)) {
        auto outside = [](double theta) { return !(theta >= 0.0 && theta <= 1.0); };
        // The saturated water content is the curve's own for the closed form; the points are the curve.
        if (outside(s->saturatedValue)) {
            ShowFormattedMessage(owner, kWaterContentValueMessage, number, s->saturatedValue,
                                 material.waterContentFunction);
            return false;
        }
        for (int i = 0; i < s->pointCount && s->points; ++i) {
            if (outside(s->points[i].y)) {
                ShowFormattedMessage(owner, kWaterContentValueMessage, number, s->points[i].y,
                                     material.waterContentFunction);
                return false;
            }
        }
        // Ice's heat capacity is shared out over the solids, 1 - thetaS of the volume: a soil of no
        // solids has none to hold its ice.
        if (store.analysis.includeGroundFreezing != 0 && s->saturatedValue >= 1.0) {
            ShowFormattedMessage(owner, kFreezingWithoutSolidsMessage, number, s->saturatedValue,
                                 material.waterContentFunction);
            return false;
        }
    }
    return true;
}

// A transient run's steps: each increment above 0, and with adaptive stepping a minimum above 0, without
// which the elapsed time never moves, and large enough to reach the run's end in a bounded number of
// sub-steps. Adaptive sub-steps run from the end of the step before to the step's own end, so there each
// step must end later than the one before (the first after 0): the sub-step of one that does not would go
// back in time.
bool CheckTimeSteps(const SolverModelStore& store) {
    if (store.analysis.analysisType == static_cast<int>(AnalysisType::SteadyState)) return true;
    const pellora::OwnerId owner = SolverMessageOwner();
    const bool adaptive = store.time.maximumChange != 1.0;
    if (adaptive && !(store.time.minimumIncrement > 0.0)) {
        ShowFormattedMessage(owner, kMinimumIncrementMessage, store.time.minimumIncrement);
        return false;
    }
    // A run with no step left to solve would end at once as one that succeeded, with no results.
    const int steps = static_cast<int>(store.timeSteps.Count());
    const int first = std::max(store.solveInfo.startStep, 1);
    if (steps == 0 || first > steps) {
        ShowFormattedMessage(owner, kNoStepToSolveMessage, steps, first);
        return false;
    }
    double start = 0.0;
    for (std::size_t i = 0; i < store.timeSteps.Count(); ++i) {
        const SolverTimeStep& row = store.timeSteps[i];
        if (!(row.increment > 0.0)) {
            ShowFormattedMessage(owner, kTimeIncrementMessage, static_cast<int>(i + 1), row.increment);
            return false;
        }
        if (adaptive && !(row.elapsedTime > start)) {
            ShowFormattedMessage(owner, kStepOutOfTimeOrderMessage, static_cast<int>(i + 1), row.elapsedTime,
                                 start);
            return false;
        }
        start = row.elapsedTime;
    }
    // A minimum too small to reach the run's end: sub-steps at it would hardly move the elapsed time.
    const double least = LeastIncrement(start);
    if (adaptive && store.time.minimumIncrement < least) {
        ShowFormattedMessage(owner, kMinimumIncrementTooSmallMessage, store.time.minimumIncrement, start,
                             kMostSubSteps, least);
        return false;
    }
    return true;
}

// A head boundary drier than the iterations hold a pressure at: the boundary would be held wetter than
// it was given, and the flows at it would make no sense. The driest head a function gives is that of its
// driest point.
bool CheckHeadBoundaries(const SolverModelStore& store) {
    if (store.analysis.analysisType == static_cast<int>(AnalysisType::SteadyState)) return true;
    const double limit = -kSuctionShare * store.units.maximumSuction;
    for (std::size_t i = 0; i < store.nodes.Count(); ++i) {
        const SolverNode& node = store.nodes[i];
        const auto type = static_cast<HydraulicBoundaryType>(node.hydraulicType);
        if (type != HydraulicBoundaryType::Head && type != HydraulicBoundaryType::HeadVolume) continue;
        double head = node.hydraulicValue;
        if (node.hydraulicFunction != 0) {
            const SolverBoundaryFunction* f = FunctionOf(store.bFunctions, node.hydraulicFunction);
            if (f == nullptr || f->points == nullptr || f->pointCount < 1) continue;
            head = f->points[0].y;
            for (int k = 1; k < f->pointCount; ++k) head = std::min(head, f->points[k].y);
        }
        const double pressure = PressureOfHead(head, node.y, store.analysis.unitWeightOfWater);
        if (pressure < limit) {
            ShowFormattedMessage(SolverMessageOwner(), kHeadBoundaryTooDryMessage, static_cast<int>(i + 1),
                                 head, pressure, limit);
            return false;
        }
    }
    return true;
}

}  // namespace

int CheckRunValues() {
    const SolverModelStore& store = SolverStore();
    const pellora::OwnerId owner = SolverMessageOwner();
    if (!(store.analysis.unitWeightOfWater > 0.0)) {
        ShowFormattedMessage(owner, kUnitWeightOfWaterMessage, store.analysis.unitWeightOfWater);
        return 0;
    }
    if (store.convergence.maximumIterations < 1) {
        ShowFormattedMessage(owner, kMaximumIterationsMessage, store.convergence.maximumIterations);
        return 0;
    }
    const std::vector<bool> inUse = MaterialsInUse(store);
    for (std::size_t m = 1; m < inUse.size(); ++m) {
        const SolverMaterial& material = store.materials[m - 1];
        // A null material (no conductivity function) makes its elements inactive.
        if (!inUse[m] || material.conductivityFunction == 0) continue;
        if (!CheckMaterial(store, static_cast<int>(m), material)) return 0;
        // Gas moves through the pores the water leaves open: without a water-content function the
        // material has none, and a steady run, which needs no storage, would end with nothing but zeros.
        if (GasTransferIsOn() && material.waterContentFunction <= 0) {
            ShowStringMessage(owner, kNoWaterContentFunctionMessage);
            return 0;
        }
    }
    return CheckTimeSteps(store) && CheckHeadBoundaries(store) ? 1 : 0;
}
