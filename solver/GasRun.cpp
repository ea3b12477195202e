/*
 * Connects the gas routines to the solver's store and drives them during a run. The routines see
 * the store through one installed model object, which looks records up at each call and keeps no
 * copies of nodes or concentrations. That object has to be installed before edges are matched or a
 * solve is started, since both work through the current model. The run functions return 1 to go on
 * and 0 to stop.
 */
#include "solver/GasRun.h"

#include <cmath>

#include "framework/MessageBox.h"
#include "numerics/gas/GasBoundaries.h"
#include "numerics/gas/GasModel.h"
#include "numerics/gas/GasTransfer.h"
#include "solver/ConvergenceLog.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"

namespace {

SolverModelStore& S() {
    return SolverStore();
}

class CGasViews : public CGasModel {
public:
    // The reference stays valid on the calling thread, but the next call there overwrites the
    // settings behind it. Radon takes precedence when both radon and oxygen are switched on.
    const GasSettings& ReadGasSettings() const override {
        // Built at each call, in storage of the calling thread.
        thread_local GasSettings settings;
        const SolverModelStore& store = S();
        settings.species = store.gas.radon != 0    ? GasSpeciesCode::Radon
                           : store.gas.oxygen != 0 ? GasSpeciesCode::Oxygen
                                                   : GasSpeciesCode::None;
        settings.diffusionInWater = store.units.gasDiffusionInWater;
        settings.diffusionInAir = store.units.gasDiffusionInAir;
        settings.referenceHenry = store.units.referenceHenryCoefficient;
        settings.iterativeSolver = store.convergence.iterativeSolver == 1;
        settings.solverTolerance = store.convergence.solverTolerance;
        settings.solverIterations = store.convergence.solverMaximumIterations;
        return settings;
    }
    // Node and material numbers count from 1 and are passed on unchanged, whereas the
    // concentration and status methods take an index from 0 and add 1.
    bool ReadGasNode(long number, GasNode& node) const override {
        const SolverNode* n = S().nodes.ByNumber(number);
        if (!n) return false;
        node = GasNode{n->gasType,        n->gasFunction,     n->gasModifier,     n->gasValue,
                       n->storedGasValue, n->gasEdgeFluxLoad, n->contributingArea};
        return true;
    }
    // Writes back what ReadGasNode delivers except the contributing area, so a change to that in
    // the caller's copy does not reach the store.
    bool WriteGasNode(long number, const GasNode& node) override {
        SolverNode* n = S().nodes.ByNumber(number);
        if (!n) return false;
        n->gasType = node.type;
        n->gasFunction = node.function;
        n->gasModifier = node.modifier;
        n->gasValue = node.value;
        n->storedGasValue = node.carried;
        n->gasEdgeFluxLoad = node.edgeLoad;
        return true;
    }
    bool ReadConcentration(int node, double& current, double& previous) const override {
        const GasNodeState* state = S().gasStates.ByNumber(node + 1L);
        if (!state) return false;
        current = state->concentration;
        previous = state->previousStepConcentration;
        return true;
    }
    bool WriteConcentration(int node, double current, double previous) override {
        GasNodeState* state = S().gasStates.ByNumber(node + 1L);
        if (!state) return false;
        state->concentration = current;
        state->previousStepConcentration = previous;
        return true;
    }
    // An index without a status record is ignored, as there is no return value to report it.
    void SetGasStatus(int node, EquationStatus status) override {
        if (EquationStatus* s = S().gasStatus.ByNumber(node + 1L)) *s = status;
    }
    double GasDecayConstant(int material) const override {
        const SolverMaterial* m = S().materials.ByNumber(material);
        return m ? m->gasDecayConstant : 0.0;
    }
    CSparseSystem* GasSystem() override { return SolverRun().gasSystem; }
};

// One static object, so its address stays the same and RemoveGasViews can recognise it.
CGasViews& Views() {
    static CGasViews views;
    return views;
}

}  // namespace

void InstallGasViews() {
    InstallGasModel(&Views());
}

void RemoveGasViews() {
    // Leaves a model installed by someone else in place.
    if (CurrentGasModel() == &Views()) InstallGasModel(nullptr);
}

bool GasTransferIsOn() {
    return S().gas.gasOn != 0;
}

int CheckGasProperties() {
    const RecordTable<SolverMaterial>& materials = S().materials;
    for (std::size_t i = 0; i < materials.Count(); ++i) {
        // With gas transfer off a half-life of -5 passes; with it on the same value ends the
        // check.
        const double halfLife = materials[i].gasHalfLife;
        // A half-life that is no number is refused whatever the run, as every number of the file is.
        if (std::isfinite(halfLife) && (halfLife >= 0.0 || !GasTransferIsOn())) continue;
        ShowFormattedMessage(SolverMessageOwner(), kGasHalfLifeMessage, static_cast<int>(i + 1), halfLife);
        return 0;
    }
    return 1;
}

int PrepareGasRun() {
    // Without gas transfer or gas edges there is nothing to match, which counts as success.
    if (!GasTransferIsOn() || S().gasEdges.Count() == 0) return 1;
    return MatchGasEdgeBoundaries();
}

int RunGasTransfer() {
    switch (SolveGasTransfer()) {
        case GasSolveOutcome::Failed:
            return 0;
        case GasSolveOutcome::NotConverged:
            // The step stands with the gas solution it has, marked in the log as not converged and
            // counted, so that a batch run does not end as one that converged.
            NoteGasStepNotConverged(S().currentStep);
            // The result of writing the note becomes the result of the step, so a note that
            // returns 0 ends the run.
            return WriteConvergenceNote("Not converged: the gas equations of this step.");
        case GasSolveOutcome::Solved:
            break;
    }
    return 1;
}
