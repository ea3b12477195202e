/*
 * Keeps the installed boundary model behind one atomic pointer and wraps the soil, boundary and
 * equation models in helpers that turn a failed read or write into a message and a false or 0
 * result. A routine first fills its views through ReadyBoundaryViews and then passes them to the
 * node helpers, which take indexes from 0 and add 1 for the store.
 */
#include "numerics/boundary/BoundaryModel.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "numerics/boundary/BoundaryMessages.h"

namespace {

// Not owned: nothing here deletes a model, so whoever installs one keeps it alive while it is
// installed.
std::atomic<CBoundaryModel*> installedModel{nullptr};

}  // namespace

CBoundaryModel* CurrentBoundaryModel() {
    return installedModel.load();
}

CBoundaryModel* InstallBoundaryModel(CBoundaryModel* model) {
    // One atomic swap, so the caller gets exactly the model it displaced and can put it back
    // later.
    return installedModel.exchange(model);
}

double NodeElevation(const SoilNode& node, const SoilSettings& settings) {
    return settings.analysisView == AnalysisView::Plan ? node.z : node.y;
}

bool ReadyBoundaryViews(BoundaryViews& views) {
    views.soil = CurrentSoilModel();
    views.boundary = CurrentBoundaryModel();
    views.equations = CurrentEquationModel();
    if (views.soil && views.boundary && views.equations) return true;
    ShowStringMessage(SoilMessageOwner(), kBoundaryModelMissingMessage);
    return false;
}

bool ReadBoundaryNodeAt(const BoundaryViews& views, int index, BoundaryNode& node, SoilNode& state) {
    // The soil state is read only after the boundary fields succeed; either failure gives the same
    // message.
    if (views.boundary->ReadBoundaryNode(index + 1L, node) && views.soil->ReadNode(index + 1L, state))
        return true;
    ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, index + 1L);
    return false;
}

bool ReadBoundaryNodeAt(const BoundaryViews& views, int index, BoundaryNode& node) {
    if (views.boundary->ReadBoundaryNode(index + 1L, node)) return true;
    ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, index + 1L);
    return false;
}

bool WriteBoundaryNodeAt(const BoundaryViews& views, int index, const BoundaryNode& node) {
    if (views.boundary->WriteBoundaryNode(index + 1L, node)) return true;
    ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, index + 1L);
    return false;
}

int ReadBoundaryTime(double& time) {
    BoundaryViews views;
    if (!ReadyBoundaryViews(views)) return 0;
    time = 0.0;
    // Returns before the step lookup, so a steady-state run needs no time step.
    if (views.soil->Settings().analysisType == AnalysisType::SteadyState) return 1;
    const int step = views.soil->RunState().currentStepNumber;
    if (!views.boundary->ReadElapsedTime(step, time)) {
        ShowFormattedMessage(SoilMessageOwner(), kMissingTimeStepMessage, step);
        return 0;
    }
    return 1;
}

bool ReadAllBoundaryNodes(const BoundaryViews& views, std::vector<BoundaryNode>& nodes) {
    try {
        nodes.assign(static_cast<std::size_t>(std::max(views.NodeCount(), 0)), BoundaryNode{});
    } catch (const std::exception&) {
        nodes.clear();
        ShowStringMessage(SoilMessageOwner(), kBoundaryOutOfMemoryMessage);
        return false;
    }
    const long count = static_cast<long>(nodes.size());
    const long read = count > 0 ? views.boundary->ReadBoundaryNodes(1, count, nodes.data()) : 0;
    if (read < count) {
        // The read stops at the first missing node, so with 4 of 10 read the message names node 5.
        ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, read + 1);
        return false;
    }
    return true;
}

bool WriteAllBoundaryNodes(const BoundaryViews& views, const std::vector<BoundaryNode>& nodes) {
    // Stops at the first failure; the nodes before it stay written.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (!WriteBoundaryNodeAt(views, static_cast<int>(i), nodes[i])) return false;
    return true;
}
