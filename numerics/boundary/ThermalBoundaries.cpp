/*
 * Sets the heat condition of each node that has a heat equation: a prescribed temperature or a
 * nodal flux for the step. Thermal edge fluxes are distributed first, since unit-flux nodes take
 * their value from them. The steady path copies constants, while the transient path evaluates
 * functions and modifiers and hands climate, thermosyphon and convective nodes to the installed
 * handlers. A failure ends the pass at once, leaving earlier nodes updated.
 */
#include <cstring>

#include "numerics/boundary/BoundaryFunctions.h"
#include "numerics/boundary/BoundaryMessages.h"
#include "numerics/boundary/BoundaryModel.h"
#include "numerics/boundary/BoundarySetUp.h"
#include "numerics/boundary/EdgeFluxes.h"
#include "numerics/boundary/SurfaceBoundaries.h"

namespace {

using Code = ThermalBoundaryCode;
constexpr EquationField kHeat = EquationField::Heat;

// The handlers of the surface boundaries; null after a message naming the node's boundary when they are
// not installed.
CSurfaceBoundaries* SurfaceHandlers(int index, const char* boundary) {
    // Looked up when a node needs it, so a model without surface boundaries runs with no handlers
    // installed.
    CSurfaceBoundaries* handlers = CurrentSurfaceBoundaries();
    if (!handlers)
        ShowFormattedMessage(SoilMessageOwner(), kUnavailableBoundaryMessage, index + 1L, boundary);
    return handlers;
}

// Only step values are written here; unlike the transient path, it leaves each node's equation
// status as it finds it.
int SetUpSteady(const BoundaryViews& views) {
    const int nodes = views.NodeCount();
    for (int i = 0; i < nodes; ++i) {
        if (views.equations->GetEquationStatus(i, kHeat) == EquationStatus::NoEquation) continue;
        BoundaryNode node{};
        if (!ReadBoundaryNodeAt(views, i, node)) return 0;
        // A function on any node with a heat equation stops the analysis, even if its type would
        // not use it.
        if (node.thermalFunction != 0) {
            ShowStringMessage(SoilMessageOwner(), kSteadyBoundaryFunctionMessage);
            return 0;
        }
        // Climate nodes included: a steady analysis holds them at their constant value.
        node.thermalStepValue =
            node.thermalType == static_cast<int>(Code::UnitFlux) ? node.thermalEdgeFlux : node.thermalValue;
        if (!WriteBoundaryNodeAt(views, i, node)) return 0;
    }
    return 1;
}

int SetUpTransient(const BoundaryViews& views) {
    const SoilSettings& settings = views.soil->Settings();
    const bool plan = settings.analysisView == AnalysisView::Plan;
    const int nodes = views.NodeCount();
    for (int i = 0; i < nodes; ++i) {
        if (views.equations->GetEquationStatus(i, kHeat) == EquationStatus::NoEquation) continue;
        BoundaryNode node{};
        if (!ReadBoundaryNodeAt(views, i, node)) return 0;
        // Kept to detect at the end of the loop whether the node changed, so unchanged nodes are
        // not written.
        const BoundaryNode read = node;
        const Code code = static_cast<Code>(node.thermalType);
        double M = 1.0;
        // Outside the plan view a unit flux takes no modifier, so its M stays 1 and its modifier
        // is not evaluated.
        if (node.thermalModifier > 0 && (code != Code::UnitFlux || plan) &&
            !EvaluateThermalModifier(i + 1L, node.thermalModifier, M))
            return 0;
        double value = 0.0;
        switch (code) {
            case Code::Temperature:
                views.boundary->SetEquationStatus(i, kHeat, EquationStatus::Prescribed);
                // The constant value is used as it stands; M scales only values that come from a
                // function.
                if (node.thermalFunction == 0) {
                    node.thermalStepValue = node.thermalValue;
                } else {
                    // The modifier scales the departure from the freezing point.
                    if (!EvaluateThermalBoundaryFunction(i + 1L, node.thermalFunction, value)) return 0;
                    const double Tf = settings.phaseChangeTemperature;
                    // With freezing at 32, a function value of 12 and M = 0.5, the temperature is
                    // 32 - 20 x 0.5 = 22. Scaling the value itself would make the result depend on
                    // where the temperature scale has its zero.
                    node.thermalStepValue = Tf + (value - Tf) * M;
                }
                break;
            case Code::TotalFlux:
                views.boundary->SetEquationStatus(i, kHeat, EquationStatus::Free);
                if (node.thermalFunction == 0) {
                    node.thermalStepValue = node.thermalValue;
                } else {
                    if (!EvaluateThermalBoundaryFunction(i + 1L, node.thermalFunction, value)) return 0;
                    // A flux has a true zero, so here M multiplies the whole value.
                    node.thermalStepValue = value * M;
                }
                break;
            case Code::UnitFlux:
                views.boundary->SetEquationStatus(i, kHeat, EquationStatus::Free);
                node.thermalStepValue = plan ? M * node.thermalEdgeFlux : node.thermalEdgeFlux;
                break;
            case Code::Climate: {
                // The climate surface writes this node and the root zone below it itself.
                CSurfaceBoundaries* handlers = SurfaceHandlers(i, "climate");
                if (!handlers || !handlers->SetUpClimateNode(i)) return 0;
                // Skips the write below on purpose: `node` was read before the handler ran, and
                // writing it could overwrite what the handler stored.
                continue;
            }
            case Code::Thermosyphon:
            case Code::ConvectiveSurface: {
                const bool syphon = code == Code::Thermosyphon;
                CSurfaceBoundaries* handlers =
                    SurfaceHandlers(i, syphon ? "thermosyphon" : "convective surface");
                if (!handlers) return 0;
                // Both devices deliver a flux, so the temperature stays an unknown of the heat
                // equation.
                views.boundary->SetEquationStatus(i, kHeat, EquationStatus::Free);
                node.thermalStepValue =
                    syphon ? handlers->ThermosyphonHeatFlux(i) : handlers->ConvectiveSurfaceHeatFlux(i);
                break;
            }
            // Other types, including nodes without a condition, keep their status and step value.
            default:
                continue;
        }
        // Most nodes keep their values from one step to the next.
        if (std::memcmp(&read, &node, sizeof node) != 0 && !WriteBoundaryNodeAt(views, i, node)) return 0;
    }
    return 1;
}

}  // namespace

int SetUpThermalBoundaries() {
    BoundaryViews views;
    if (!ReadyBoundaryViews(views)) return 0;
    // Has to come before either path, because both read the nodes' thermal edge flux; a failure
    // adds the general message and stops the set-up.
    if (!DistributeThermalEdgeFluxes()) {
        ShowStringMessage(SoilMessageOwner(), kAppliedFluxMessage);
        return 0;
    }
    // Every analysis type other than steady state takes the transient path.
    if (views.soil->Settings().analysisType == AnalysisType::SteadyState) return SetUpSteady(views);
    return SetUpTransient(views);
}
