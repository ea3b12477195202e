/*
 * Lets climate code work on the solver's store through the abstract climate model: surface nodes
 * are copied out and back, while the daily climate is handed out as pointers into the store. The
 * adaptor has no data members, so each call answers from the store as it stands at that moment.
 * Node indices count from 0, node numbers from 1. A caller that changes its copy of a node must
 * write it back for the change to reach the store.
 */
#include "solver/ClimateViews.h"

#include <algorithm>

#include "numerics/climate/ClimateModel.h"
#include "solver/ClimateNodeFields.h"
#include "solver/SolverModelStore.h"

namespace {

SolverModelStore& S() {
    return SolverStore();
}

// The fields of a climate surface node and where they live in the record, each pair handed to
// `copy(node field, record field)`: reading copies one way, writing the other.
template <class Node, class Surface, class Copy>
void MirrorClimateFields(Node& n, Surface* c, Copy copy) {
    // Node and Surface are deduced, so const can fall on whichever side is the source. A field
    // added to this list is carried both ways.
    copy(n.albedo, c[kAlbedo]);
    copy(n.lastSnowfallTime, c[kLastSnowfallTime]);
    copy(n.netRadiation, c[kStepNetRadiation]);
    copy(n.stepPrecipitation, c[kStepPrecipitation]);
    copy(n.stepPotentialEvaporation, c[kStepPotentialEvaporation]);
    copy(n.stepEvaporation, c[kStepEvaporation]);
    copy(n.stepTranspiration, c[kStepTranspiration]);
    copy(n.stepRunoff, c[kStepRunoff]);
    copy(n.intervalNetRadiation, c[kIntervalNetRadiation]);
    copy(n.intervalPrecipitation, c[kIntervalPrecipitation]);
    copy(n.intervalPotentialEvaporation, c[kIntervalPotentialEvaporation]);
    copy(n.intervalEvaporation, c[kIntervalActualEvaporation]);
    copy(n.intervalTranspiration, c[kIntervalActualTranspiration]);
    copy(n.intervalGroundHeat, c[kIntervalGroundHeat]);
    copy(n.intervalSnowOutflow, c[kIntervalSnowOutflow]);
}

class CClimateViews : public CClimateModel {
public:
    // The smaller of the table's size and the stored count, a negative count taken as 0: a count
    // of 5 over a table of 3 gives 3.
    int ClimateNodeCount() const override {
        return static_cast<int>(std::min<std::size_t>(
            S().climateNodes.Count(), static_cast<std::size_t>(std::max(S().climateNodeCount, 0))));
    }
    bool ReadClimateNode(int index, ClimateSurfaceNode& node) const override {
        if (index < 0 || index >= ClimateNodeCount()) return false;
        const ClimateNode& record = S().climateNodes[static_cast<std::size_t>(index)];
        // A node number of 0, or one beyond the node table, fails the read before anything is
        // written to the caller's node.
        if (record.node < 1 || static_cast<std::size_t>(record.node) > S().nodes.Count()) return false;
        const SolverNode& n = S().nodes[static_cast<std::size_t>(record.node - 1)];
        const double* c = record.surface;
        node.nodeNumber = record.node;
        node.x = n.x;
        node.y = S().analysis.analysisView == kPlanAnalysisView ? n.z : n.y;
        MirrorClimateFields(node, c, [](double& to, const double& from) { to = from; });
        // From here to the pond flag the values go one way: WriteClimateNode does not put them
        // back, so a caller's change to them is lost.
        node.contributingLength = c[kContributingLength];
        node.coverThickness = c[kClimateReferenceElevation];
        node.surfaceWater = c[kSurfaceWater];
        node.pondingHead = c[kPondingHead];
        node.pondLevelSet = c[kPondLevelSet] != 0.0;
        node.snow = ReadSnowPack(record);
        return true;
    }
    bool WriteClimateNode(int index, const ClimateSurfaceNode& node) override {
        if (index < 0 || index >= ClimateNodeCount()) return false;
        ClimateNode& record = S().climateNodes[static_cast<std::size_t>(index)];
        MirrorClimateFields(node, record.surface, [](const double& from, double& to) { to = from; });
        WriteSnowPack(record, node.snow);
        return true;
    }
    ClimateDaySeries Days() const override {
        const int count = S().climate.dayCount;
        // The table needs two records more than the days, one before the first and one after the
        // last, so 365 days need 367. With fewer, the series is empty: a null pointer and a count
        // of 0.
        const bool held = count > 0 && S().climateDays.Count() >= static_cast<std::size_t>(count) + 2;
        return ClimateDaySeries{held ? S().climateDays.Data() : nullptr, held ? count : 0, &S().climate};
    }
    double UnitsPerDay() const override { return S().units.dayLength; }
    bool AdaptiveStepping() const override { return S().time.maximumChange != 1.0; }
    bool ReadCurrentStep(double& increment, double& elapsedTime) const override {
        const int step = S().currentStep;
        // Steps count from 1, so step 1 is row 0; outside the table both outputs stay untouched.
        if (step < 1 || static_cast<std::size_t>(step) > S().timeSteps.Count()) return false;
        const SolverTimeStep& row = S().timeSteps[static_cast<std::size_t>(step - 1)];
        increment = row.increment;
        elapsedTime = row.elapsedTime;
        return true;
    }
    bool FindThermosyphon(int node, ThermosyphonDevice& device) const override {
        for (const ThermosyphonRecord& r : S().thermosyphons) {
            if (r.number != node) continue;
            // The values are matched by position, so their order must follow the device's members.
            device = ThermosyphonDevice{r.number,      r.divisor,      r.activationTemperature, r.deadBand,
                                        r.conductance, r.exchangeArea, r.conductanceMode};
            return true;
        }
        return false;
    }
    bool FindPipeSurface(int node, PipeSurfaceDevice& device) const override {
        for (const PipeSurfaceRecord& r : S().pipeSurfaces) {
            if (r.number != node) continue;
            device = PipeSurfaceDevice{r.number, r.diameter, r.heatTransferCoefficient, r.airTemperature};
            return true;
        }
        return false;
    }
};

CClimateViews& Views() {
    static CClimateViews views;
    return views;
}

}  // namespace

void InstallClimateViews() {
    InstallClimateModel(&Views());
}

void RemoveClimateViews() {
    // A model that someone else has installed since is left in place.
    if (CurrentClimateModel() == &Views()) InstallClimateModel(nullptr);
}
