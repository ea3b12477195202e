/*
 * Lets the vegetation and runoff routines reach the solver's store through the CVegetationModel
 * interface. The single static adapter holds no data of its own: a call checks the number or index
 * it is given, then copies fields out of the store or, for runoff, back into it. Until
 * InstallVegetationViews has run, CurrentVegetationModel does not return this adapter.
 */
#include "solver/VegetationViews.h"

#include <algorithm>

#include "numerics/vegetation/VegetationModel.h"
#include "solver/ClimateNodeFields.h"
#include "solver/SolverModelStore.h"

namespace {

SolverModelStore& S() {
    return SolverStore();
}

// A kind other than the first two ends at the plant-moisture table, so every path returns a
// reference.
const RecordTable<SolverFunction>& TableOf(VegetationFunctionKind kind) {
    switch (kind) {
        case VegetationFunctionKind::LeafAreaIndex:
            return S().laiFunctions;
        case VegetationFunctionKind::RootDepth:
            return S().rdFunctions;
        case VegetationFunctionKind::PlantMoistureLimit:
            break;
    }
    return S().pmlFunctions;
}

class CVegetationViews : public CVegetationModel {
public:
    // Node numbers count from 1; a refused number leaves `node` as the caller passed it.
    bool ReadVegetationNode(long number, VegetationNode& node) const override {
        if (number < 1 || static_cast<std::size_t>(number) > S().nodes.Count()) return false;
        const SolverNode& n = S().nodes[static_cast<std::size_t>(number - 1)];
        node.laiFunction = n.laiFunction;
        node.rootDepthFunction = n.rootDepthFunction;
        node.pmlFunction = n.pmlFunction;
        node.laiScale = n.laiScale;
        return true;
    }
    bool ReadVegetationFunction(VegetationFunctionKind kind, int number,
                                std::vector<SolverCurvePoint>& points, double& distribution) const override {
        const RecordTable<SolverFunction>& table = TableOf(kind);
        if (number < 1 || static_cast<std::size_t>(number) > table.Count()) return false;
        const SolverFunction& f = table[static_cast<std::size_t>(number - 1)];
        // A null point array gives an empty list whatever pointCount says; the caller gets its own
        // copy.
        points.assign(f.points, f.points + (f.points ? f.pointCount : 0));
        // Root-depth functions carry their distribution in saturatedValue; the other kinds report
        // 0.
        distribution = kind == VegetationFunctionKind::RootDepth ? f.saturatedValue : 0.0;
        return true;
    }
    // The smaller of the table size and the stored count, with a negative count taken as 0: 10
    // records and a count of 4 give 4, a count of -1 gives 0.
    int RunoffNodeCount() const override {
        return static_cast<int>(std::min<std::size_t>(
            S().climateNodes.Count(), static_cast<std::size_t>(std::max(S().climateNodeCount, 0))));
    }
    bool ReadRunoffNode(int index, RunoffNode& node) const override {
        if (index < 0 || index >= RunoffNodeCount()) return false;
        const ClimateNode& c = S().climateNodes[static_cast<std::size_t>(index)];
        if (c.node < 1 || static_cast<std::size_t>(c.node) > S().nodes.Count()) return false;
        const SolverNode& n = S().nodes[static_cast<std::size_t>(c.node - 1)];
        node.nodeNumber = c.node;
        node.x = n.x;
        node.y = n.y;
        node.stepRunoff = c.surface[kStepRunoff];
        node.contributingLength = c.surface[kContributingLength];
        node.incomingSurfaceWater = c.surface[kIncomingSurfaceWater];
        node.surfaceWater = c.surface[kSurfaceWater];
        node.pondingHead = c.surface[kPondingHead];
        node.pondLevelSet = c.surface[kPondLevelSet] != 0.0;
        return true;
    }
    // Only the six surface values go back; a changed node number or coordinate is dropped, as
    // those belong to the mesh.
    bool WriteRunoffNode(int index, const RunoffNode& node) override {
        if (index < 0 || index >= RunoffNodeCount()) return false;
        ClimateNode& c = S().climateNodes[static_cast<std::size_t>(index)];
        c.surface[kStepRunoff] = node.stepRunoff;
        c.surface[kContributingLength] = node.contributingLength;
        c.surface[kIncomingSurfaceWater] = node.incomingSurfaceWater;
        c.surface[kSurfaceWater] = node.surfaceWater;
        c.surface[kPondingHead] = node.pondingHead;
        c.surface[kPondLevelSet] = node.pondLevelSet ? 1.0 : 0.0;
        return true;
    }
};

CVegetationViews& Views() {
    static CVegetationViews views;
    return views;
}

}  // namespace

void InstallVegetationViews() {
    InstallVegetationModel(&Views());
}

void RemoveVegetationViews() {
    // A different model installed in the meantime stays in place.
    if (CurrentVegetationModel() == &Views()) InstallVegetationModel(nullptr);
}
