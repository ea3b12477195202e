#include "numerics/boundary/EdgeFluxes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "numerics/assembly/AssemblyModel.h"
#include "numerics/boundary/BoundaryFunctions.h"
#include "numerics/boundary/BoundaryMessages.h"
#include "numerics/elements/ElementMesh.h"

namespace {

bool IsHydraulicUnitFluxNode(const BoundaryNode& node) {
    return node.hydraulicType == static_cast<int>(HydraulicBoundaryType::UnitFlux) ||
           node.hydraulicType == static_cast<int>(HydraulicBoundaryType::UnitFluxHeadAtElevation);
}

bool IsThermalUnitFluxNode(const BoundaryNode& node) {
    return node.thermalType == static_cast<int>(ThermalBoundaryCode::UnitFlux) ||
           node.thermalType == static_cast<int>(ThermalBoundaryCode::Thermosyphon);
}

bool ReportEdgeWithoutElement(long index, const BoundaryEdge& edge) {
    ShowFormattedMessage(SoilMessageOwner(), kEdgeWithoutElementMessage, index + 1, edge.node1, edge.node2);
    return false;
}

// The node a weight goes to is 1-based; false after a message when the edge names a node that is not in
// the list.
bool CheckEdgeNode(int node, std::size_t count) {
    if (node >= 1 && static_cast<std::size_t>(node) <= count) return true;
    ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, static_cast<long>(node));
    return false;
}

}  // namespace

bool EdgeWeightsOf(const SoilSettings& settings, long index, const BoundaryEdge& edge, std::size_t nodeCount,
                   EdgeWeights& weights) {
    CElementMesh* mesh = CurrentElementMesh();
    CAssemblyModel* assembly = CurrentAssemblyModel();
    if (!mesh || !assembly) {
        ShowStringMessage(SoilMessageOwner(), kBoundaryModelMissingMessage);
        return false;
    }
    double thickness = 0.0;
    if (edge.element < 1 || !assembly->ReadElementThickness(edge.element - 1L, thickness))
        return ReportEdgeWithoutElement(index, edge);
    if (!CheckEdgeNode(edge.node1, nodeCount) || !CheckEdgeNode(edge.node2, nodeCount)) return false;
    if (edge.midsideNode != 0 && !CheckEdgeNode(edge.midsideNode, nodeCount)) return false;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    if (!mesh->ReadNodeXY(edge.node1, x1, y1) || !mesh->ReadNodeXY(edge.node2, x2, y2)) {
        ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, static_cast<long>(edge.node1));
        return false;
    }
    const double length = std::hypot(x2 - x1, y2 - y1);
    weights = ComputeEdgeWeights(settings.analysisView, length, thickness, x1, x2, edge.midsideNode != 0);
    return true;
}

namespace {

// What differs between the water and the thermal distribution.
struct EdgeField {
    EdgeList list;
    int (*functionValue)(long node, int function, double& value);
    int (*modifierValue)(long node, int modifier, double& value);
    bool (*isUnitFluxNode)(const BoundaryNode& node);
    double BoundaryNode::*unitFlux;  // the node's own unit flux (plan view)
    int BoundaryNode::*function;     // and the function that gives it
    double BoundaryNode::*edgeFlux;  // what the distribution collects
};

const EdgeField kWaterField{
    EdgeList::Water,         EvaluateHydraulicBoundaryFunction, EvaluateHydraulicModifier,
    IsHydraulicUnitFluxNode, &BoundaryNode::hydraulicValue,     &BoundaryNode::hydraulicFunction,
    &BoundaryNode::edgeFlux};
const EdgeField kThermalField{EdgeList::Thermal,
                              EvaluateThermalBoundaryFunction,
                              EvaluateThermalModifier,
                              IsThermalUnitFluxNode,
                              &BoundaryNode::thermalValue,
                              &BoundaryNode::thermalFunction,
                              &BoundaryNode::thermalEdgeFlux};

// The plan view: a unit-flux node's edge flux is its unit flux (its function's value when it has one)
// times the area it represents. False after the function's message.
bool PlanViewUnitFluxes(std::vector<BoundaryNode>& nodes, const EdgeField& field) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        BoundaryNode& node = nodes[i];
        if (!field.isUnitFluxNode(node)) continue;
        double q = node.*field.unitFlux;
        if (node.*field.function != 0 &&
            !field.functionValue(static_cast<long>(i) + 1, node.*field.function, q))
            return false;
        node.*field.edgeFlux = q * node.contributingLength;
    }
    return true;
}

// Adds every edge's weighted flux of a list to its nodes through `add` (node index, weight, flux).
template <class Add>
bool DistributeEdges(const CBoundaryModel& boundary, const SoilSettings& settings, const EdgeField& field,
                     std::size_t nodeCount, Add add) {
    const long edges = boundary.EdgeCount(field.list);
    for (long i = 0; i < edges; ++i) {
        BoundaryEdge edge{};
        if (!boundary.ReadEdge(field.list, i, edge)) return ReportEdgeWithoutElement(i, edge);
        EdgeWeights w{};
        if (!EdgeWeightsOf(settings, i, edge, nodeCount, w)) return false;
        double q = edge.unitFlux;
        if (edge.function != 0 && !field.functionValue(edge.node1, edge.function, q)) return false;
        double m1 = 1.0, m2 = 1.0, m3 = 1.0;
        if (edge.modifier != 0) {
            // Each node is modified at its own state, so the nodes of one edge may differ.
            if (!field.modifierValue(edge.node1, edge.modifier, m1) ||
                !field.modifierValue(edge.node2, edge.modifier, m2))
                return false;
            if (edge.midsideNode != 0 && !field.modifierValue(edge.midsideNode, edge.modifier, m3))
                return false;
        }
        add(edge.node1 - 1, w.first, m1 * q * w.first);
        add(edge.node2 - 1, w.second, m2 * q * w.second);
        if (edge.midsideNode != 0) add(edge.midsideNode - 1, w.midside, m3 * q * w.midside);
    }
    return true;
}

// The list of every node's boundary fields the distributions read, kept from one step to the next:
// allocated afresh, a list this long is mapped and faulted in at every call.
std::vector<BoundaryNode>& BoundaryNodeList() {
    thread_local std::vector<BoundaryNode> nodes;
    return nodes;
}

// Without edges outside the plan view a distribution has nothing to collect, only what the nodes
// collected before to clear: a block of nodes at a time, each written back where that changed it, and
// handed to `visit` as it then is. False after a message; a node missing part way leaves the blocks before
// it written, as the run ends there.
template <class Clear, class Visit>
bool ClearCollected(const BoundaryViews& views, Clear clear, Visit visit) {
    constexpr long kBlock = 256;
    BoundaryNode block[kBlock]{};
    const long count = std::max(views.NodeCount(), 0);
    for (long first = 0; first < count; first += kBlock) {
        const long n = std::min(kBlock, count - first);
        const long read = views.boundary->ReadBoundaryNodes(first + 1, n, block);
        if (read < n) {
            ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, first + read + 1);
            return false;
        }
        for (long k = 0; k < n; ++k) {
            const BoundaryNode before = block[k];
            clear(block[k], false);
            if (std::memcmp(&before, &block[k], sizeof before) != 0 &&
                !WriteBoundaryNodeAt(views, static_cast<int>(first + k), block[k]))
                return false;
            visit(block[k]);
        }
    }
    return true;
}

// One distribution: every boundary node read, `clear(node, plan)` resetting what it collects, the field's
// unit fluxes collected (from the nodes' own in the plan view, else from the edges through `add`) and the
// nodes written back where that changed them: most nodes collect nothing and hold nothing collected. Each
// node then goes to `visit`, in order, as it was written. False after a message, with nothing written
// where an edge could not be distributed.
template <class Clear, class Add, class Visit>
bool DistributeFieldFluxes(const EdgeField& field, Clear clear, Add add, Visit visit) {
    BoundaryViews views;
    if (!ReadyBoundaryViews(views)) return false;
    const SoilSettings& settings = views.soil->Settings();
    const bool plan = settings.analysisView == AnalysisView::Plan;
    if (!plan && views.boundary->EdgeCount(field.list) == 0) return ClearCollected(views, clear, visit);
    std::vector<BoundaryNode>& nodes = BoundaryNodeList();
    if (!ReadAllBoundaryNodes(views, nodes)) return false;
    thread_local std::vector<char> changed;
    try {
        changed.assign(nodes.size(), 0);
    } catch (const std::bad_alloc&) {
        ShowStringMessage(SoilMessageOwner(), kBoundaryOutOfMemoryMessage);
        return false;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const BoundaryNode read = nodes[i];
        clear(nodes[i], plan);
        changed[i] = std::memcmp(&read, &nodes[i], sizeof read) != 0 ? 1 : 0;
    }
    if (plan) {
        if (!PlanViewUnitFluxes(nodes, field)) return false;
        std::fill(changed.begin(), changed.end(), 1);
    } else if (!DistributeEdges(*views.boundary, settings, field, nodes.size(),
                                [&](int index, double weight, double flux) {
                                    changed[static_cast<std::size_t>(index)] = 1;
                                    add(nodes[static_cast<std::size_t>(index)], weight, flux);
                                })) {
        return false;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (changed[i] && !WriteBoundaryNodeAt(views, static_cast<int>(i), nodes[i])) return false;
    for (const BoundaryNode& node : nodes) visit(node);
    return true;
}

}  // namespace

EdgeWeights ComputeEdgeWeights(AnalysisView view, double length, double thickness, double r1, double r2,
                               bool hasMidside) {
    const double lt = length * thickness;
    if (view == AnalysisView::Axisymmetric) {
        if (hasMidside) return {lt * r1 / 6.0, lt * r2 / 6.0, lt * (r1 + r2) / 3.0};
        return {lt * (2.0 * r1 + r2) / 6.0, lt * (r1 + 2.0 * r2) / 6.0, 0.0};
    }
    if (hasMidside) return {lt / 6.0, lt / 6.0, 4.0 * lt / 6.0};
    return {lt / 2.0, lt / 2.0, 0.0};
}

int DistributeWaterEdgeFluxes() {
    auto clear = [](BoundaryNode& node, bool plan) {
        node.edgeFlux = 0.0;
        node.edgeShare = 0.0;
        if (!plan) node.contributingLength = 0.0;
    };
    auto add = [](BoundaryNode& node, double weight, double flux) {
        node.edgeFlux += flux;
        node.edgeShare += weight;
        node.contributingLength += weight;
    };
    // The climate table is in node order: its c-th record belongs to the c-th climate node. It takes the
    // lengths once the distribution has succeeded.
    CBoundaryModel* boundary = CurrentBoundaryModel();
    const std::size_t climateCount =
        boundary != nullptr ? static_cast<std::size_t>(std::max(boundary->ClimateNodeCount(), 0)) : 0;
    std::vector<double> lengths;
    try {
        lengths.reserve(climateCount);
    } catch (const std::bad_alloc&) {
        ShowStringMessage(SoilMessageOwner(), kBoundaryOutOfMemoryMessage);
        return 0;
    }
    auto visit = [&lengths, climateCount](const BoundaryNode& node) {
        if (node.thermalType == static_cast<int>(ThermalBoundaryCode::Climate) &&
            lengths.size() < climateCount)
            lengths.push_back(node.contributingLength);
    };
    if (!DistributeFieldFluxes(kWaterField, clear, add, visit)) return 0;
    for (std::size_t c = 0; c < lengths.size(); ++c)
        boundary->SetClimateContributingLength(static_cast<int>(c), lengths[c]);
    return 1;
}

int DistributeThermalEdgeFluxes() {
    auto clear = [](BoundaryNode& node, bool) { node.thermalEdgeFlux = 0.0; };
    auto add = [](BoundaryNode& node, double, double flux) { node.thermalEdgeFlux += flux; };
    return DistributeFieldFluxes(kThermalField, clear, add, [](const BoundaryNode&) {}) ? 1 : 0;
}

int MatchEdgeList(EdgeList list) {
    BoundaryViews views;
    if (!ReadyBoundaryViews(views)) return 0;
    CSoilModel* soil = views.soil;
    CBoundaryModel* boundary = views.boundary;
    const long edges = boundary->EdgeCount(list);
    for (long i = 0; i < edges; ++i) boundary->SetEdgeMidsideNode(list, i, 0);
    for (long i = 0; i < edges; ++i) {
        BoundaryEdge edge{};
        SoilElement element{};
        if (!boundary->ReadEdge(list, i, edge) || edge.element < 1 ||
            !soil->ReadElement(edge.element - 1L, element)) {
            ReportEdgeWithoutElement(i, edge);
            return 0;
        }
        const int corners = element.nodes[3] == 0 ? 3 : 4;
        for (int j = 0; j < corners; ++j) {
            if (element.nodes[j] != edge.node1) continue;
            const int next = (j + 1) % corners;
            const int previous = (j + corners - 1) % corners;
            int midside = 0;
            if (element.nodes[next] == edge.node2)
                midside = element.nodes[4 + j];
            else if (element.nodes[previous] == edge.node2)
                midside = element.nodes[4 + previous];
            boundary->SetEdgeMidsideNode(list, i, midside);
            break;
        }
    }
    return 1;
}

int MatchEdgeBoundaries() {
    return MatchEdgeList(EdgeList::Water);
}
