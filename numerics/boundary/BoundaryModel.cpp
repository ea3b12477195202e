#include "numerics/boundary/BoundaryModel.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "numerics/boundary/BoundaryMessages.h"

namespace {

std::atomic<CBoundaryModel*> installedModel{nullptr};

}  // namespace

CBoundaryModel* CurrentBoundaryModel() {
    return installedModel.load();
}

CBoundaryModel* InstallBoundaryModel(CBoundaryModel* model) {
    return installedModel.exchange(model);
}

double NodeElevation(const SoilNode& node, const SoilSettings& settings) {
    return settings.analysisView == AnalysisView::Plan ? node.z : node.y;
}

bool BoundaryModelsReady(CSoilModel*& soil, CBoundaryModel*& boundary) {
    soil = CurrentSoilModel();
    boundary = CurrentBoundaryModel();
    if (soil && boundary) return true;
    ShowStringMessage(SoilMessageOwner(), kBoundaryModelMissingMessage);
    return false;
}

int ReadBoundaryTime(double& time) {
    CSoilModel* soil = nullptr;
    CBoundaryModel* boundary = nullptr;
    if (!BoundaryModelsReady(soil, boundary)) return 0;
    time = 0.0;
    if (soil->Settings().analysisType == AnalysisType::SteadyState) return 1;
    const int step = soil->RunState().currentStepNumber;
    double increment = 0.0;
    if (!boundary->ReadTimeStep(step, increment, time)) {
        ShowFormattedMessage(soil->MessageOwner(), kMissingTimeStepMessage, step);
        return 0;
    }
    return 1;
}

bool ReadAllBoundaryNodes(const CBoundaryModel& boundary, std::vector<BoundaryNode>& nodes) {
    try {
        nodes.assign(static_cast<std::size_t>(std::max(boundary.NodeCount(), 0)), BoundaryNode{});
    } catch (const std::exception&) {
        nodes.clear();
        ShowStringMessage(SoilMessageOwner(), kBoundaryOutOfMemoryMessage);
        return false;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!boundary.ReadBoundaryNode(static_cast<long>(i) + 1, nodes[i])) {
            ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, static_cast<long>(i) + 1);
            return false;
        }
    }
    return true;
}

bool WriteAllBoundaryNodes(CBoundaryModel& boundary, const std::vector<BoundaryNode>& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!boundary.WriteBoundaryNode(static_cast<long>(i) + 1, nodes[i])) {
            ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, static_cast<long>(i) + 1);
            return false;
        }
    }
    return true;
}
