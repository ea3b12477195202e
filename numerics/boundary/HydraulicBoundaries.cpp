/*
 * Fixes, for each node with a water equation, whether its head is prescribed or its flux is free,
 * and stores the step's value. Edge fluxes are distributed first, because both the steady and the
 * transient path read them from the nodes. The transient path then totals function volumes,
 * evaluates functions and modifiers, and writes back only changed nodes. Nodes whose water
 * condition belongs to the thermal set-up are left alone or given a provisional zero, which that
 * set-up has to replace afterwards.
 */
#include <cstring>
#include <vector>

#include "numerics/boundary/BoundaryFunctions.h"
#include "numerics/boundary/BoundaryMessages.h"
#include "numerics/boundary/BoundaryModel.h"
#include "numerics/boundary/BoundarySetUp.h"
#include "numerics/boundary/EdgeFluxes.h"

namespace {

using Type = HydraulicBoundaryType;
constexpr EquationField kWater = EquationField::Water;

bool Is(int code, Type type) {
    return code == static_cast<int>(type);
}
bool Is(int code, ThermalBoundaryCode type) {
    return code == static_cast<int>(type);
}

// Climate and root-uptake nodes get their water condition from the thermal set-up.
bool WaterSetThermally(const BoundaryNode& node) {
    return Is(node.thermalType, ThermalBoundaryCode::Climate) ||
           Is(node.thermalType, ThermalBoundaryCode::RootUptake);
}

// Goes through the nodes once and stops at the first failure, so nodes before the failing one have
// already been updated.
int SetUpSteady(const BoundaryViews& views) {
    const int nodes = views.NodeCount();
    for (int i = 0; i < nodes; ++i) {
        if (views.equations->GetEquationStatus(i, kWater) == EquationStatus::NoEquation) continue;
        BoundaryNode node{};
        SoilNode state{};
        if (!ReadBoundaryNodeAt(views, i, node, state)) return 0;
        // Any function number is refused, whatever the node's type, since a steady analysis takes
        // constant values only.
        if (node.hydraulicFunction != 0) {
            ShowStringMessage(SoilMessageOwner(), kSteadyBoundaryFunctionMessage);
            return 0;
        }
        // Free is the starting choice, so only the head case has to change it.
        EquationStatus status = EquationStatus::Free;
        bool set = true;
        switch (static_cast<Type>(node.hydraulicType)) {
            case Type::None:
                node.hydraulicStepValue = 0.0;
                break;
            case Type::Head:
                status = EquationStatus::Prescribed;
                node.hydraulicStepValue = node.hydraulicValue;
                break;
            case Type::TotalFlux:
                node.hydraulicStepValue = node.hydraulicValue;
                break;
            case Type::UnitFlux:
                node.hydraulicStepValue = node.edgeFlux;
                break;
            default:
                set = false;  // the other types keep the status the equation marking gave them
        }
        if (set) views.boundary->SetEquationStatus(i, kWater, status);
        // For the types left to the default case this copies the step value the node already held.
        if (node.reviewFlag) node.reviewValue = node.hydraulicStepValue;
        if (!WriteBoundaryNodeAt(views, i, node)) return 0;
    }
    return 1;
}

// Sets every boundary function's accumulated volume to the cumulative volume of the head-versus-volume
// nodes that use it.
bool AccumulateFunctionVolumes(const BoundaryViews& views) {
    const int functions = views.boundary->BoundaryFunctionCount();
    if (functions <= 0) return true;  // no node can take a volume
    // Functions are numbered from 1, so the extra element lets the number serve as index; element
    // 0 stays unused.
    std::vector<double> volumes(static_cast<std::size_t>(functions) + 1, 0.0);
    const int nodes = views.NodeCount();
    for (int i = 0; i < nodes; ++i) {
        BoundaryNode node{};
        if (!views.boundary->ReadBoundaryNode(i + 1L, node)) {
            ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, i + 1L);
            return false;
        }
        if (!Is(node.hydraulicType, Type::HeadVolume) && !Is(node.hydraulicType, Type::HeadVolumeNoOutflow))
            continue;
        if (node.hydraulicFunction < 1 || node.hydraulicFunction > functions)
            continue;  // reported when evaluated
        double volume = 0.0;
        views.boundary->ReadCumulativeVolume(i + 1L, volume);
        // Nodes sharing a function add up: volumes of 2 and 3 on function 1 give it 5.
        volumes[static_cast<std::size_t>(node.hydraulicFunction)] += volume;
    }
    // Functions that no such node uses are set to 0, which clears whatever total they held before.
    for (int f = 1; f <= functions; ++f)
        views.boundary->SetAccumulatedVolume(f, volumes[static_cast<std::size_t>(f)]);
    return true;
}

// The head of a head-type node: its function's value, or the constant value without a function.
bool PrescribedHead(int index, const BoundaryNode& node, double& head) {
    // The constant is stored first, so it stands when there is no function; otherwise the
    // evaluation receives it in `head` and its failure is passed on.
    head = node.hydraulicValue;
    return node.hydraulicFunction == 0 ||
           EvaluateHydraulicBoundaryFunction(index + 1L, node.hydraulicFunction, head);
}

int SetUpTransient(const BoundaryViews& views) {
    // The totals must be complete before the loop, so that no node's function is evaluated with a
    // partly summed volume.
    if (!AccumulateFunctionVolumes(views)) return 0;
    const SoilSettings& settings = views.soil->Settings();
    const bool plan = settings.analysisView == AnalysisView::Plan;
    const int nodes = views.NodeCount();
    for (int i = 0; i < nodes; ++i) {
        if (views.equations->GetEquationStatus(i, kWater) == EquationStatus::NoEquation) continue;
        BoundaryNode node{};
        if (!ReadBoundaryNodeAt(views, i, node)) return 0;
        // Most nodes have no condition, take no modifier and no part in the review: the step changes
        // nothing of theirs.
        if (Is(node.hydraulicType, Type::None) && !(node.hydraulicModifier > 0 && plan) &&
            !(node.reviewFlag && !WaterSetThermally(node)))
            continue;
        SoilNode state{};
        // The second read adds the soil state, which only nodes that pass the test above need.
        if (!ReadBoundaryNodeAt(views, i, node, state)) return 0;
        // The untouched copy is compared with `node` at the end of the loop to decide whether to
        // write. The equation status is not part of it, as the helpers below set that directly in
        // the model.
        const BoundaryNode read = node;
        double M = 1.0;
        // Outside the plan view only a total flux takes a modifier; for other types M stays 1 and
        // the modifier is not evaluated.
        if (node.hydraulicModifier > 0 && (Is(node.hydraulicType, Type::TotalFlux) || plan) &&
            !EvaluateHydraulicModifier(i + 1L, node.hydraulicModifier, M))
            return 0;
        const double E = NodeElevation(state, settings);
        // This helper and the next set status and value together, because a node may change
        // between prescribed and free from step to step and the value means a head in one case and
        // a flux in the other.
        auto setPrescribed = [&](double head) {
            views.boundary->SetEquationStatus(i, kWater, EquationStatus::Prescribed);
            node.hydraulicStepValue = head;
        };
        auto setFree = [&](double flux) {
            views.boundary->SetEquationStatus(i, kWater, EquationStatus::Free);
            node.hydraulicStepValue = flux;
        };
        double H = 0.0;
        switch (static_cast<Type>(node.hydraulicType)) {
            case Type::Head:
            case Type::HeadVolume:
                if (!PrescribedHead(i, node, H)) return 0;
                setPrescribed(DensityCorrectedHead(H, E, node.concentration));
                break;
            case Type::HeadNoOutflow:
            case Type::HeadVolumeNoOutflow:
                // Water may pond against the boundary but never drain out through it.
                if (!PrescribedHead(i, node, H)) return 0;
                // With the node at elevation 3, a head of 4 is prescribed, while a head of 2 would
                // draw water out and becomes a zero flux. A head equal to the elevation is still
                // prescribed.
                if (H >= E)
                    setPrescribed(DensityCorrectedHead(H, E, node.concentration));
                else
                    setFree(0.0);
                break;
            case Type::TotalFlux:
                if (node.hydraulicFunction == 0) {
                    // Root uptake assigns such a node its flux again in the thermal set-up.
                    setFree(Is(node.thermalType, ThermalBoundaryCode::RootUptake) ? 0.0
                                                                                  : node.hydraulicValue);
                } else {
                    double q = 0.0;
                    if (!EvaluateHydraulicBoundaryFunction(i + 1L, node.hydraulicFunction, q)) return 0;
                    setFree(q * M);
                }
                break;
            case Type::UnitFlux:
                // For climate and root-uptake nodes both status and value stay as they are here.
                if (!WaterSetThermally(node)) setFree(plan ? M * node.edgeFlux : node.edgeFlux);
                break;
            case Type::UnitFluxHeadAtElevation: {
                // More water than the soil can take saturates the surface: the node becomes a seepage
                // face at its own elevation.
                const double Q = plan ? M * node.edgeFlux : node.edgeFlux;
                // The nodal flux is divided by the length or area it acts on, to compare it with a
                // conductivity. A flux of 0.02 over a share of 2 gives 0.01: with a conductivity
                // of 0.005 the head is fixed at E, with 0.02 the whole 0.02 is applied. A share of
                // 0 gives a rate of 0 and avoids the division.
                const double share = plan ? node.contributingLength : node.edgeShare;
                const double q = share > 0.0 ? Q / share : 0.0;
                double ksat = 0.0;
                GetMinimumSaturatedConductivity(i + 1L, ksat);
                if (q > ksat)
                    setPrescribed(E);
                else
                    setFree(Q);
                break;
            }
            default:
                break;
        }
        // Water conditions owned by the thermal set-up are kept out of the review value here, as
        // the step value is not yet theirs.
        if (node.reviewFlag && !WaterSetThermally(node)) node.reviewValue = node.hydraulicStepValue;
        // Most nodes keep their values from one step to the next.
        if (std::memcmp(&read, &node, sizeof node) != 0 && !WriteBoundaryNodeAt(views, i, node)) return 0;
    }
    return 1;
}

}  // namespace

// Scales only the pressure part of the head, the height above the node, by the relative density at
// this concentration. With head 10, elevation 4, relative density 1.025, reference 1 and
// concentration 0.5, the factor is 1.0125 and the result 10.075. Without a boundary model or with
// zero concentration the head comes back unchanged.
double DensityCorrectedHead(double head, double elevation, double concentration) {
    const CBoundaryModel* boundary = CurrentBoundaryModel();
    if (!boundary || concentration == 0.0) return head;
    const BoundaryOptions& options = boundary->Options();
    // A reference concentration of 0 would divide by zero, so 1 takes its place.
    const double c0 = options.referenceConcentration != 0.0 ? options.referenceConcentration : 1.0;
    return elevation + (head - elevation) * (1.0 + (options.relativeDensity - 1.0) / c0 * concentration);
}

int SetUpHydraulicBoundaries() {
    BoundaryViews views;
    if (!ReadyBoundaryViews(views)) return 0;
    // Must precede both branches, which use the nodes' edge flux; the transient one also uses the
    // edge share and contributing length.
    if (!DistributeWaterEdgeFluxes()) {
        ShowStringMessage(SoilMessageOwner(), kAppliedFluxMessage);
        return 0;
    }
    if (views.soil->Settings().analysisType == AnalysisType::SteadyState) return SetUpSteady(views);
    return SetUpTransient(views);
}
