/*
 * Lets nodes with a review flag change between a prescribed head and a prescribed flux according
 * to the heads and fluxes of the current solution. The nodal fluxes are computed once before the
 * loop and each flagged node is tested by its own status, so one call switches a node at most once
 * and a switch does not disturb the tests of later nodes. When a node switches, hydraulicValue
 * takes a head for Prescribed or a flux for Free, so value and status have to change together.
 */
#include "solver/BoundaryReview.h"

#include <cstdio>
#include <vector>

#include "numerics/climate/ClimateModel.h"
#include "numerics/properties/SoilModel.h"
#include "solver/NodalFluxes.h"
#include "solver/RunBridge.h"
#include "solver/SolverModelStore.h"

namespace {

// The climate record of each node (-1 for none), in a run that can pond: a climate node that comes
// under pressure is held at its pond's level, as the surface boundary holds it.
std::vector<int> PondingClimateNodes(const SolverModelStore& store, const CClimateModel* climate) {
    std::vector<int> index;
    // An empty index makes the caller's size test fail for every node, so no pond level is looked
    // up.
    if (climate == nullptr || store.analysis.analysisType == 1) return index;
    // Node numbers start at 1 and the index at 0. Records naming a node outside the mesh are left
    // out, and of two records for one node the later wins.
    index.assign(store.nodes.Count(), -1);
    ClimateSurfaceNode record{};
    for (int k = 0; k < climate->ClimateNodeCount(); ++k)
        if (climate->ReadClimateNode(k, record) && record.nodeNumber >= 1 &&
            static_cast<std::size_t>(record.nodeNumber) <= index.size())
            index[static_cast<std::size_t>(record.nodeNumber - 1)] = k;
    return index;
}

}  // namespace

ReviewResult ReviewBoundaryConditions() {
    SolverModelStore& store = SolverStore();
    const std::size_t nodes = store.nodes.Count();
    bool reviewed = false;
    for (std::size_t i = 0; i < nodes && !reviewed; ++i) reviewed = store.nodes[i].reviewFlag != 0;
    if (!reviewed) return ReviewResult::NoneSwitched;
    // The fluxes as computed: a steady run clears them for its head file, but a seepage face could then
    // never shrink.
    if (!ComputeNodalFluxes(true)) return ReviewResult::Failed;

    const bool plan = store.analysis.analysisView == kPlanAnalysisView;
    const double gammaW = store.analysis.unitWeightOfWater;
    const CClimateModel* climate = CurrentClimateModel();
    const std::vector<int> climateIndex = PondingClimateNodes(store, climate);
    bool switched = false;
    for (std::size_t i = 0; i < nodes && i < store.waterStatus.Count(); ++i) {
        SolverNode& node = store.nodes[i];
        if (node.reviewFlag == 0) continue;
        const int number = static_cast<int>(i + 1);
        const double elevation = plan ? node.z : node.y;
        char line[96];
        if (store.waterStatus[i] == EquationStatus::Free) {
            const double pressure = (store.waterStates[i].head - elevation) * gammaW;
            // With head 12.5, elevation 12 and gammaW 10 the pressure is 5, so the node is held at
            // H = 12, zero pressure, unless a pond sets the level. A node with a negative
            // reviewFlux stays free however high its pressure.
            if (pressure > 0.0 && node.reviewFlux >= 0.0) {
                node.hydraulicValue = elevation;
                ClimateSurfaceNode record{};
                if (i < climateIndex.size() && climateIndex[i] >= 0 &&
                    node.thermalType == kClimateThermalType &&
                    climate->ReadClimateNode(climateIndex[i], record))
                    node.hydraulicValue = PondedSurfaceHead(record, elevation);
                store.waterStatus[i] = EquationStatus::Prescribed;
                std::snprintf(line, sizeof line, " Node  %d  adjusted to H = %12.4E ", number,
                              node.hydraulicValue);
                SendIterationLine(line);
                switched = true;
            }
        } else if (store.waterStatus[i] == EquationStatus::Prescribed) {
            // With reviewFlux 0 a computed flux of 0.002 frees the node at Q = 0, while -0.002
            // leaves its head prescribed.
            if (store.nodalFlux[i] > node.reviewFlux) {
                node.hydraulicValue = node.reviewFlux;
                store.waterStatus[i] = EquationStatus::Free;
                std::snprintf(line, sizeof line, " Node  %d  adjusted to Q = %12.4E ", number,
                              node.reviewFlux);
                SendIterationLine(line);
                switched = true;
            }
        }
    }
    return switched ? ReviewResult::Switched : ReviewResult::NoneSwitched;
}
