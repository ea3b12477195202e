/*
 * Turns the gas boundary conditions into one value and one status per node. The node records are
 * copied out of the model, worked on in a vector and written back at the end, so a failure before
 * the write-back leaves the stored records as they were. Edge loads come first, because a
 * unit-flux node takes its value from them. Statuses do not go through the copy: they are set in
 * the model while the loop runs.
 */
#include "numerics/gas/GasBoundaries.h"

#include <exception>
#include <vector>

#include "framework/MessageBox.h"
#include "numerics/boundary/BoundaryFunctions.h"
#include "numerics/boundary/BoundaryMessages.h"
#include "numerics/boundary/EdgeFluxes.h"
#include "numerics/gas/GasMessages.h"
#include "numerics/gas/GasModel.h"

namespace {

// The views the gas boundaries work through.
struct GasBoundaryViews {
    BoundaryViews views;
    CGasModel* gas = nullptr;
};

bool ReadyGasBoundaryViews(GasBoundaryViews& v) {
    if (!ReadyBoundaryViews(v.views)) return false;
    v.gas = CurrentGasModel();
    if (v.gas != nullptr) return true;
    ShowStringMessage(SoilMessageOwner(), kGasModelMissingMessage);
    return false;
}

// Every node's gas fields, in node order; false after a message.
bool ReadGasNodes(const GasBoundaryViews& v, std::vector<GasNode>& nodes) {
    try {
        // A failed allocation is caught here and becomes a message and false, so no exception
        // reaches the callers, which only test for 0.
        nodes.assign(static_cast<std::size_t>(v.views.NodeCount()), GasNode{});
    } catch (const std::exception&) {
        ShowStringMessage(SoilMessageOwner(), kBoundaryOutOfMemoryMessage);
        return false;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The model numbers nodes from 1 and the vector from 0, hence + 1 here and - 1 for the
        // node numbers of an edge.
        if (v.gas->ReadGasNode(static_cast<long>(i) + 1, nodes[i])) continue;
        ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, static_cast<long>(i) + 1);
        return false;
    }
    return true;
}

bool WriteGasNodes(const GasBoundaryViews& v, const std::vector<GasNode>& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (v.gas->WriteGasNode(static_cast<long>(i) + 1, nodes[i])) continue;
        ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, static_cast<long>(i) + 1);
        return false;
    }
    return true;
}

bool IsType(const GasNode& node, GasBoundaryCode type) {
    return node.type == static_cast<int>(type);
}

// The edges of the gas list shared among their nodes' loads; false after a message.
bool ShareGasEdges(const GasBoundaryViews& v, const SoilSettings& settings, std::vector<GasNode>& nodes) {
    const CBoundaryModel& boundary = *v.views.boundary;
    const long edges = boundary.EdgeCount(EdgeList::Gas);
    for (long i = 0; i < edges; ++i) {
        BoundaryEdge edge{};
        if (!boundary.ReadEdge(EdgeList::Gas, i, edge)) {
            ShowFormattedMessage(SoilMessageOwner(), kEdgeWithoutElementMessage, i + 1, 0, 0);
            return false;
        }
        EdgeWeights w{};
        if (!EdgeWeightsOf(settings, i, edge, nodes.size(), w)) return false;
        double q = edge.unitFlux;
        if (edge.function != 0 && !EvaluateGasBoundaryFunction(edge.node1, edge.function, q)) return false;
        // Added, not assigned: a node shared by two edges receives a part from both, for example
        // 0.3 from one and 0.2 from the other give 0.5.
        nodes[static_cast<std::size_t>(edge.node1 - 1)].edgeLoad += w.first * q;
        nodes[static_cast<std::size_t>(edge.node2 - 1)].edgeLoad += w.second * q;
        // 0 means the edge has no mid-side node; without the test the index would be -1.
        if (edge.midsideNode != 0)
            nodes[static_cast<std::size_t>(edge.midsideNode - 1)].edgeLoad += w.midside * q;
    }
    return true;
}

// The edge loads into `nodes`; false after a message.
bool CollectGasEdgeLoads(const GasBoundaryViews& v, std::vector<GasNode>& nodes) {
    const SoilSettings& settings = v.views.soil->Settings();
    // The records still hold the loads stored at the last call, and the edge shares are added on
    // top, so every load restarts from zero. In the plan view this also leaves nodes of other
    // types without a load.
    for (GasNode& node : nodes) node.edgeLoad = 0.0;
    if (settings.analysisView != AnalysisView::Plan) return ShareGasEdges(v, settings, nodes);
    // The plan view: the node's own unit flux over the area it represents, the same at every step (the
    // carried value of a unit-flux node stays the file's unit flux).
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        GasNode& node = nodes[i];
        if (!IsType(node, GasBoundaryCode::UnitFlux)) continue;
        double q = node.carried;
        if (node.function != 0 && !EvaluateGasBoundaryFunction(static_cast<long>(i) + 1, node.function, q))
            return false;
        // A unit flux of 0.002 on a node that represents an area of 5 gives a nodal flux of 0.01.
        node.edgeLoad = q * node.contributingArea;
    }
    return true;
}

}  // namespace

int MatchGasEdgeBoundaries() {
    return MatchEdgeList(EdgeList::Gas);
}

int EvaluateGasBoundaryFunction(long, int function, double& value) {
    return EvaluateBoundaryFunctionAtTime(function, value);
}

int ComputeGasEdgeLoads() {
    GasBoundaryViews v;
    std::vector<GasNode> nodes;
    if (!ReadyGasBoundaryViews(v) || !ReadGasNodes(v, nodes) || !CollectGasEdgeLoads(v, nodes)) return 0;
    return WriteGasNodes(v, nodes) ? 1 : 0;
}

int SetUpGasBoundaries() {
    GasBoundaryViews v;
    std::vector<GasNode> nodes;
    if (!ReadyGasBoundaryViews(v) || !ReadGasNodes(v, nodes)) return 0;
    if (!CollectGasEdgeLoads(v, nodes)) {
        ShowStringMessage(SoilMessageOwner(), kAppliedFluxMessage);
        return 0;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        GasNode& node = nodes[i];
        const int index = static_cast<int>(i);
        // A node without a gas equation keeps its value and carried value; its edge load is still
        // written back with the rest.
        if (v.views.equations->GetEquationStatus(index, EquationField::Gas) == EquationStatus::NoEquation)
            continue;
        if (IsType(node, GasBoundaryCode::UnitFlux)) {
            // The load already contains the boundary function's value, so neither function nor
            // modifier is applied again here.
            node.value = node.edgeLoad;
            v.gas->SetGasStatus(index, EquationStatus::Free);
            continue;
        }
        const bool concentration = IsType(node, GasBoundaryCode::Concentration);
        if (!concentration && !IsType(node, GasBoundaryCode::TotalFlux)) {
            // No gas condition: a node that takes no load.
            v.gas->SetGasStatus(index, EquationStatus::Free);
            node.value = 0.0;
            continue;
        }
        double value = node.carried;
        if (node.function != 0) {
            // m stays 1 when the node has no modifier, which leaves the function's value
            // unchanged.
            double f = 0.0, m = 1.0;
            if (!EvaluateGasBoundaryFunction(index + 1L, node.function, f)) return 0;
            if (node.modifier != 0) {
                double current = 0.0, previous = 0.0;
                if (!v.gas->ReadConcentration(index, current, previous)) {
                    ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, index + 1L);
                    return 0;
                }
                // SolveGasTransfer copies the current concentration into the previous one before
                // it calls this routine, so the modifier sees the state at the step's start and
                // does not depend on the solve to come.
                if (!EvaluateModifierFunction(node.modifier, previous, m)) return 0;
            }
            // With f = 0.5 and m = 0.8 the value is 0.4. It is formed anew from the function, not
            // from the carried value, so modifiers do not compound over the steps.
            value = f * m;
        }
        node.value = value;
        node.carried = value;
        // The status decides how the assembly reads the value: a Free node's flux is multiplied by
        // the time increment in a transient step, a Prescribed concentration is not.
        v.gas->SetGasStatus(index, concentration ? EquationStatus::Prescribed : EquationStatus::Free);
    }
    return WriteGasNodes(v, nodes) ? 1 : 0;
}
