// The calculation thread of a run. Whatever ends it (a failed preparation, Stop, a failed driver),
// it leaves through one clean-up: the convergence log closed, the equation systems released, the
// project archive written back, the run lock let go and the finish message posted.

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "framework/StringTable.h"
#include "numerics/boundary/ContributingAreas.h"
#include "numerics/boundary/EdgeFluxes.h"
#include "numerics/climate/SurfaceBoundaryRun.h"
#include "numerics/equations/EquationNumbering.h"
#include "numerics/equations/SubnormalsAsZero.h"
#include "numerics/properties/SoilModel.h"
#include "solver/AnalysisStart.h"
#include "solver/ConvergenceLog.h"
#include "solver/CoupledRun.h"
#include "solver/FluxSections.h"
#include "solver/GasRun.h"
#include "solver/RunBridge.h"
#include "solver/RunMessages.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"
#include "solver/SteadyAnalysis.h"
#include "solver/StepFiles.h"
#include "solver/TransientAnalysis.h"

namespace {

constexpr int kProgressInterval = 500;  // ms

// The two equation systems of the run with their element lists, in the run state while the thread runs;
// released on every exit.
struct RunSystems {
    CSparseSystem waterHeat;
    CSparseSystem gas;
    ElementEquationLists waterHeatLists;
    ElementEquationLists gasLists;

    RunSystems() {
        waterHeat.SetMessageOwner(SolverMessageOwner());
        gas.SetMessageOwner(SolverMessageOwner());
        SolverRun().waterHeatSystem = &waterHeat;
        SolverRun().gasSystem = &gas;
    }
    ~RunSystems() {
        SolverRun().waterHeatSystem = nullptr;
        SolverRun().gasSystem = nullptr;
        waterHeatLists.FreeStorage();
        gasLists.FreeStorage();
    }
    RunSystems(const RunSystems&) = delete;
    RunSystems& operator=(const RunSystems&) = delete;
};

// Everything the thread holds, undone whatever the exit.
class RunCleanUp {
public:
    ~RunCleanUp() {
        // Its rows were flushed as they were written, so the log holds them whatever the close says; a
        // failed close has shown "Cannot close Convergence file." and the run's result stands.
        static_cast<void>(CloseConvergenceLog());
    }
};

bool Append(CDenseVector<int>& list, int& size, int value) {
    if (size >= list.Capacity() && list.Reserve(size < 64 ? 64 : 2 * size) <= size) return false;
    list.Resize(size + 1);
    list.At(size++) = value;
    return true;
}

// Per element, the equations of its occupied slots: water then heat in the first system, gas in the
// second, skipping the unknowns a node does not have. False after "Insufficient available memory.".
bool BuildEquationLists(RunSystems& systems) {
    const SolverModelStore& store = SolverStore();
    const std::size_t elements = store.elements.Count();
    const int starts = static_cast<int>(elements) + 1;
    if (systems.waterHeatLists.ElementStarts.Resize(starts) < starts ||
        systems.gasLists.ElementStarts.Resize(starts) < starts)
        return ShowSolverMemoryMessage() != 0;
    int waterHeatSize = 0, gasSize = 0;
    systems.waterHeatLists.ElementStarts.At(0) = 0;
    systems.gasLists.ElementStarts.At(0) = 0;
    auto status = [](const RecordTable<EquationStatus>& table, std::size_t i) {
        return i < table.Count() ? table[i] : EquationStatus::NoEquation;
    };
    for (std::size_t e = 0; e < elements; ++e) {
        const SolverElement& element = store.elements[e];
        for (int k = 0; k < 8; ++k) {
            const std::int32_t node = element.nodes[k];
            if (node < 1 || static_cast<std::size_t>(node) > store.nodeEquations.Count()) continue;
            const std::size_t i = static_cast<std::size_t>(node - 1);
            const NodeEquations& equations = store.nodeEquations[i];
            if (status(store.waterStatus, i) != EquationStatus::NoEquation && equations.Water >= 0 &&
                !Append(systems.waterHeatLists.EquationList, waterHeatSize, equations.Water))
                return ShowSolverMemoryMessage() != 0;
            if (status(store.heatStatus, i) != EquationStatus::NoEquation && equations.Heat >= 0 &&
                !Append(systems.waterHeatLists.EquationList, waterHeatSize, equations.Heat))
                return ShowSolverMemoryMessage() != 0;
            if (status(store.gasStatus, i) != EquationStatus::NoEquation && equations.Gas >= 0 &&
                !Append(systems.gasLists.EquationList, gasSize, equations.Gas))
                return ShowSolverMemoryMessage() != 0;
        }
        systems.waterHeatLists.ElementStarts.At(static_cast<int>(e) + 1) = waterHeatSize;
        systems.gasLists.ElementStarts.At(static_cast<int>(e) + 1) = gasSize;
    }
    return true;
}

// The boundaries and sections prepared once per run. False after the failing routine's message.
bool PrepareRunBoundaries() {
    const SolverModelStore& store = SolverStore();
    if (!BuildFluxSections()) return false;
    if (store.analysis.analysisView == kPlanAnalysisView && !ComputeNodeContributingAreas()) return false;
    if (store.waterEdges.Count() > 0 && !MatchEdgeBoundaries()) return false;
    return PrepareGasRun() != 0;
}

// The water-heat equations whose rows hold their diagonals alone: every heat equation when each one is
// a temperature held for the whole run (the thermal type of every node with equations is a temperature),
// for no element then adds to a heat row. Empty when some heat equation may be free; false after
// "Insufficient available memory.".
bool FindHeldHeatRows(std::vector<char>& held) {
    const SolverModelStore& store = SolverStore();
    const std::size_t nodes =
        std::min({store.heatStatus.Count(), store.nodeEquations.Count(), store.nodes.Count()});
    for (std::size_t i = 0; i < nodes; ++i)
        if (store.heatStatus[i] != EquationStatus::NoEquation &&
            store.nodes[i].thermalType != kTemperatureThermalType)
            return true;
    try {
        for (std::size_t i = 0; i < nodes; ++i) {
            const int heat = store.nodeEquations[i].Heat;
            if (store.heatStatus[i] == EquationStatus::NoEquation || heat < 0) continue;
            const std::size_t row = static_cast<std::size_t>(heat);
            if (held.size() <= row) held.resize(row + 1, 0);
            held[row] = 1;
        }
    } catch (const std::bad_alloc&) {
        return ShowSolverMemoryMessage() != 0;
    }
    return true;
}

int RunDriver() {
    RunSystems systems;
    RunCleanUp cleanUp;
    // The climate surface, thermosyphons and convective nodes of the thermal set-up, for this run.
    CSurfaceBoundaryRun surfaceBoundaries;
    std::vector<char> heldHeatRows;
    if (!NumberEquations() || !BuildEquationLists(systems) || !FindHeldHeatRows(heldHeatRows)) return 0;
    // The gas system is solved only with gas transfer on; without it its matrix would take room for nothing.
    if (!systems.waterHeat.SetStructure(systems.waterHeatLists, heldHeatRows) ||
        (GasTransferIsOn() && !systems.gas.SetStructure(systems.gasLists)))
        return 0;

    SendIterationLine(LoadProgramString(kSolvingText));
    SendRunDialog(kRunProgressTimer, kProgressInterval);

    if (!PrepareRunBoundaries() || !OpenConvergenceLog()) return 0;
    switch (static_cast<AnalysisType>(SolverStore().analysis.analysisType)) {
        case AnalysisType::SteadyState:
            return RunSteadyAnalysis();
        case AnalysisType::Transient:
            return RunTransientAnalysis();
        default:
            return RunCoupledDriver(SolverStore().analysis.analysisType);
    }
}

}  // namespace

int CalculationThread() {
    int result = 0;
    {
        const CSubnormalsAsZero subnormals;
        result = RunDriver();
    }
    ReleaseCoupledPartner(result);
    if (!UpdateProjectArchive(SolverStore().currentDataFile, true)) {
        SolverRun().archiveUpdateFailed = true;
        ShowStringMessage(SolverMessageOwner(), kArchiveAccessMessage);
    }
    // Held until the files are back in the archive: another run of the model would delete them.
    ReleaseRunLock();
    PostRunFinished(result);
    return result;
}
