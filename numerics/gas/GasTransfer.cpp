#include "numerics/gas/GasTransfer.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "framework/MessageBox.h"
#include "numerics/assembly/AssemblyMessages.h"
#include "numerics/assembly/AssemblyModel.h"
#include "numerics/assembly/ElementCarrier.h"
#include "numerics/assembly/ElementIntegration.h"
#include "numerics/assembly/WaterHeatAssembly.h"
#include "numerics/elements/ArrayKernels.h"
#include "numerics/equations/EquationMessages.h"
#include "numerics/gas/GasBoundaries.h"
#include "numerics/gas/GasConstants.h"
#include "numerics/gas/GasMessages.h"
#include "numerics/gas/GasModel.h"
#include "numerics/gas/GasProperties.h"
#include "numerics/points/SoilPoint.h"
#include "numerics/properties/SoilMessages.h"

namespace {

constexpr int kSlots = 8;

// The water of the point still liquid at one end of the step: where the point holds ice and that end is
// below the phase-change temperature, the water that stays unfrozen at the freezing suction.
double UnfrozenWater(const SoilPoint& point, double pressure, double temperature, double ice) {
    const SoilSettings& s = point.Settings();
    if (ice > 0.0 && temperature < s.phaseChangeTemperature)
        pressure = -FreezingSuctionRate(s.unitSystem) * std::fabs(s.phaseChangeTemperature - temperature);
    return PointWaterContent(point, pressure, pressure, WaterContentChoice::First);
}

// The point's gas state from the nodal state: in a transient analysis the mean over the step (as its
// water and heat terms take it), in a steady one the state itself. Recorded in gas blocks 0 to 3.
GasPointState RecordGasPointState(SoilPoint& point, bool transient) {
    const double ice = point.Heat(HeatBlock::IceContent);
    const double saturated = point.hasWaterContent ? point.waterContent.saturatedWaterContent : 0.0;
    GasPointState state{};
    state.openPores = saturated - ice > 0.0 ? saturated - ice : 0.0;
    const double now = UnfrozenWater(point, point.pc, point.Tc, ice);
    if (transient) {
        state.waterContent = 0.5 * (now + UnfrozenWater(point, point.pp, point.Tp, ice));
        state.temperature = 0.5 * (point.Tc + point.Tp);
    } else {
        state.waterContent = now;
        state.temperature = point.Tc;
    }
    if (state.waterContent < 0.0) state.waterContent = 0.0;
    if (state.waterContent > state.openPores) state.waterContent = state.openPores;
    state.airContent = state.openPores - state.waterContent;
    point.Gas(GasBlock::OpenPores) = state.openPores;
    point.Gas(GasBlock::AirContent) = state.airContent;
    point.Gas(GasBlock::Temperature) = state.temperature;
    point.Gas(GasBlock::WaterContent) = state.waterContent;
    return state;
}

bool IsTransient(const SoilSettings& settings) {
    return settings.analysisType == AnalysisType::Transient;
}

// The views and tables one gas assembly works on.
struct GasAssembly {
    CSoilModel* soil = nullptr;
    CEquationModel* equations = nullptr;
    CAssemblyModel* model = nullptr;
    CGasModel* gas = nullptr;
    CSparseSystem* system = nullptr;
    NodeEquations* nodeEquations = nullptr;
    int nodeCount = 0;
    double* loads = nullptr;  // the gas block of NodalFluxTable
    OwnerId owner = 0;

    EquationStatus Status(int node) const { return equations->GetEquationStatus(node, EquationField::Gas); }
};

// 1 when every view, the node tables and GasSystem are there; 0 after a message otherwise.
int OpenGasAssembly(GasAssembly& a) {
    a.soil = CurrentSoilModel();
    a.equations = CurrentEquationModel();
    a.model = CurrentAssemblyModel();
    a.gas = CurrentGasModel();
    a.owner = SoilMessageOwner();
    if (a.soil == nullptr || a.equations == nullptr || a.model == nullptr || a.gas == nullptr) {
        ShowStringMessage(a.owner, kGasModelMissingMessage);
        return 0;
    }
    a.system = a.gas->GasSystem();
    a.nodeCount = a.equations->NodeCount();
    a.nodeEquations = a.equations->NodeEquationTable();
    a.loads = a.model->NodalFluxBlock(EquationField::Gas);
    if (a.system != nullptr && (a.nodeCount == 0 || (a.nodeEquations != nullptr && a.loads != nullptr)))
        return 1;
    ShowStringMessage(a.owner, kMessageEquationModelMissing);
    return 0;
}

// The time increment of the current step; false after a message.
bool ReadStepIncrement(const GasAssembly& a, double& dt) {
    const int step = a.soil->RunState().currentStepNumber;
    if (a.model->ReadTimeIncrement(step, dt)) return true;
    ShowFormattedMessage(a.owner, kMissingTimeStepMessage, step);
    return false;
}

// The nodes of one element: index from 0 (-1 for an empty slot), concentrations now and at the step's
// start, and whether the node takes loads.
struct GasElementNodes {
    int node[kSlots];
    double current[kSlots];
    double previous[kSlots];
    bool free[kSlots];
};

// Reads element `e`; 1 with `active` telling whether its material is not a null material, or 0 after a
// message.
int ReadGasElementNodes(const GasAssembly& a, long e, GasElementNodes& en, bool& active) {
    SoilElement element{};
    if (!ReadAssemblyElement(*a.soil, a.owner, e, element, active)) return 0;
    for (int k = 0; k < kSlots; ++k) {
        en.node[k] = -1;
        en.current[k] = en.previous[k] = 0.0;
        en.free[k] = false;
        const int number = element.nodes[k];
        if (number == 0) continue;
        const int node = number - 1;
        if (number < 0 || number > a.nodeCount ||
            !a.gas->ReadConcentration(node, en.current[k], en.previous[k])) {
            ShowFormattedMessage(a.owner, kSoilMissingNodeMessage, e + 1, static_cast<long>(number));
            return 0;
        }
        en.node[k] = node;
        en.free[k] = a.Status(node) == EquationStatus::Free;
    }
    return 1;
}

// Adds the element matrix C to GasSystem through the gas equations of the element's nodes. 1, or 0 after
// the system's message.
int ScatterGasMatrix(const GasAssembly& a, const GasElementNodes& en, const double (&C)[kSlots][kSlots],
                     CElementCarrier& carrier) {
    carrier.Begin();
    for (int k = 0; k < kSlots; ++k)
        if (en.node[k] >= 0 && a.nodeEquations[en.node[k]].Gas >= 0)
            carrier.Add(a.nodeEquations[en.node[k]].Gas, k);
    return carrier.AddTo(*a.system, C);
}

// The gas value in force of a node (index from 0); false after a message.
bool ReadGasValue(const GasAssembly& a, int node, double& value) {
    GasNode record{};
    if (!a.gas->ReadGasNode(node + 1L, record)) {
        ShowFormattedMessage(a.owner, kMessageNodeOutOfRange, node + 1);
        return false;
    }
    value = record.value;
    return true;
}

int ApplyGasLoads(const std::vector<char>* reached, bool transient);

// Both forms of the assembly.
int AssembleGas(bool transient) {
    GasAssembly a;
    if (!OpenGasAssembly(a)) return 0;
    double dt = 0.0;
    if (transient && !ReadStepIncrement(a, dt)) return 0;

    // The loads: a Free node's nodal flux (over the step: dt Q), a Prescribed node's concentration.
    for (int node = 0; node < a.nodeCount; ++node) {
        a.loads[node] = 0.0;
        const EquationStatus status = a.Status(node);
        if (status == EquationStatus::NoEquation) continue;
        if (!ReadGasValue(a, node, a.loads[node])) return 0;
        if (transient && status == EquationStatus::Free) a.loads[node] *= dt;
    }
    a.system->Zero();

    CElementCarrier carrier;
    if (!carrier.Reserve(kSlots)) {
        ShowStringMessage(a.owner, kMessageInsufficientMemory);
        return 0;
    }
    // Which nodes an element gives a term of their own; one whose elements all have their pores filled
    // with ice has none, and would leave the system singular.
    std::vector<char> reached(static_cast<std::size_t>(a.nodeCount), 0);
    const long elements = a.soil->ElementCount();
    for (long e = 0; e < elements; ++e) {
        GasElementNodes en;
        bool active = false;
        if (!ReadGasElementNodes(a, e, en, active)) return 0;
        if (!active) continue;
        double Kg[8][8], Mg[8][8], Rg[8][8];
        if (!ComputeGasElementMatrices(e, Kg, Mg, Rg)) return 0;
        LumpStorageMatrix(Rg);
        double C[kSlots][kSlots];
        if (transient) {
            LumpStorageMatrix(Mg);
            // The storage of the step's start, Mg cn.
            for (int r = 0; r < kSlots; ++r) {
                if (!en.free[r]) continue;
                double stored = 0.0;
                for (int c = 0; c < kSlots; ++c) stored += Mg[r][c] * en.previous[c];
                a.loads[en.node[r]] += stored;
            }
            // Mg + dt (Kg + Rg).
            for (int r = 0; r < kSlots; ++r)
                for (int c = 0; c < kSlots; ++c) C[r][c] = Mg[r][c] + dt * (Kg[r][c] + Rg[r][c]);
        } else {
            // Kg + Rg: the decay stays in the steady state.
            for (int r = 0; r < kSlots; ++r)
                for (int c = 0; c < kSlots; ++c) C[r][c] = Kg[r][c] + Rg[r][c];
        }
        if (!ScatterGasMatrix(a, en, C, carrier)) return 0;
        for (int k = 0; k < kSlots; ++k)
            if (en.node[k] >= 0 && C[k][k] != 0.0) reached[static_cast<std::size_t>(en.node[k])] = 1;
    }
    return ApplyGasLoads(&reached, transient);
}

// Solves GasSystem as the run says. Failed after a message; NotConverged after the lines that report it.
GasSolveOutcome SolveGasSystem(CSoilModel& soil, CSparseSystem& system, const GasSettings& settings) {
    if (!settings.iterativeSolver)
        return system.SolveDirect() == 1 ? GasSolveOutcome::Solved : GasSolveOutcome::Failed;
    const IterativeSolveOutcome outcome =
        system.SolveIterative(settings.solverTolerance, settings.solverIterations);
    char line[128];
    switch (outcome) {
        case IterativeSolveOutcome::Failed:
            return GasSolveOutcome::Failed;
        case IterativeSolveOutcome::Converged:
            return GasSolveOutcome::Solved;
        case IterativeSolveOutcome::Breakdown:
            // A broken-down iteration leaves no solution: the direct solve gives one.
            soil.AppendIterationLine("Gas equations: the iterative solver broke down; solved directly.");
            return system.SolveDirect() == 1 ? GasSolveOutcome::Solved : GasSolveOutcome::Failed;
        case IterativeSolveOutcome::LimitReached:
            break;
    }
    int iterations = 0;
    double achieved = 0.0;
    system.GetIterationResult(iterations, achieved);
    std::snprintf(line, sizeof line, "Gas equations: iterative solver reached max iterations of %d;",
                  iterations);
    soil.AppendIterationLine(line);
    std::snprintf(line, sizeof line, "tolerance  achieved = %11.4E", achieved);
    soil.AppendIterationLine(line);
    std::snprintf(line, sizeof line, "Not converged: the gas equations of step %d.",
                  soil.RunState().currentStepNumber);
    soil.AppendIterationLine(line);
    return GasSolveOutcome::NotConverged;
}

}  // namespace

int ComputeGasElementMatrices(long element, double Kg[8][8], double Mg[8][8], double Rg[8][8]) {
    for (auto* M : {Kg, Mg, Rg}) ZeroArray(&M[0][0], 8, 8);
    CGasModel* gas = CurrentGasModel();
    if (gas == nullptr) {
        ShowStringMessage(SoilMessageOwner(), kGasModelMissingMessage);
        return 0;
    }
    ElementIntegration e;
    if (!OpenElementIntegration(element, e)) return 0;
    const GasSettings& settings = gas->ReadGasSettings();
    const AnalysisUnitSystem units = e.settings->unitSystem;
    const bool transient = IsTransient(*e.settings);

    for (int i = 0; i < e.count; ++i) {
        PointGeometry g;
        double w = 0.0;
        if (!OpenIntegrationPoint(e, i, g, w)) return 0;
        SoilPoint point;
        if (!OpenSoilPoint(point, g.N, element, i) || !LoadPointWaterContent(point)) return 0;
        const GasPointState state = RecordGasPointState(point, transient);

        // Diffusion, D B'B.
        const double D = GasDiffusionCoefficient(settings, units, state);
        point.Gas(GasBlock::Diffusion) = D;
        const double T[2][2] = {{D, 0.0}, {0.0, D}};
        AddWeightedProduct(Kg, g.B, T, w);

        // Storage and decay of the gas in the air and dissolved in the water, theta_eq = theta_a + H theta_w.
        const double H = GasPartitionCoefficient(settings, units, state.temperature, point.hasWaterContent);
        const double equivalent = state.airContent + H * state.waterContent;
        if (transient) AddWeightedOuter(Mg, g.N, w * equivalent);
        const double decay = gas->GasDecayConstant(point.record.material);
        if (decay != 0.0) AddWeightedOuter(Rg, g.N, w * equivalent * decay);
    }
    return 1;
}

int AssembleSteadyGasEquations() {
    return AssembleGas(false);
}

int AssembleTransientGasEquations() {
    return AssembleGas(true);
}

int ApplyGasBoundaryLoads() {
    return ApplyGasLoads(nullptr, false);
}

namespace {

// The loads and prescribed values; a free node that no element `reached` keeps the concentration it had
// (at the step's start), as the gas held in ice does.
int ApplyGasLoads(const std::vector<char>* reached, bool transient) {
    GasAssembly a;
    if (!OpenGasAssembly(a)) return 0;
    CDenseVector<int> loadEquations, prescribedEquations;
    CDenseVector<double> loadValues, prescribedValues;
    auto freeLists = [&] {
        loadEquations.FreeStorage();
        loadValues.FreeStorage();
        prescribedEquations.FreeStorage();
        prescribedValues.FreeStorage();
    };
    auto push = [](CDenseVector<int>& list, CDenseVector<double>& values, int equation, double value) {
        const int n = list.Size();
        if (list.Resize(n + 1) <= n || values.Resize(n + 1) <= n) return false;
        list.At(n) = equation;
        values.At(n) = value;
        return true;
    };
    for (int node = 0; node < a.nodeCount; ++node) {
        const int equation = a.nodeEquations[node].Gas;
        const EquationStatus status = a.Status(node);
        if (equation < 0 || status == EquationStatus::NoEquation) continue;
        bool pushed = true;
        if (status == EquationStatus::Free && reached && !(*reached)[static_cast<std::size_t>(node)]) {
            double now = 0.0, before = 0.0;
            if (!a.gas->ReadConcentration(node, now, before)) {
                freeLists();
                ShowFormattedMessage(a.owner, kMessageNodeOutOfRange, node + 1);
                return 0;
            }
            pushed = push(prescribedEquations, prescribedValues, equation, transient ? before : now);
        } else if (status == EquationStatus::Free && a.loads[node] != 0.0) {
            pushed = push(loadEquations, loadValues, equation, a.loads[node]);
        } else if (status == EquationStatus::Prescribed) {
            pushed = push(prescribedEquations, prescribedValues, equation, a.loads[node]);
        }
        if (!pushed) {
            freeLists();
            ShowStringMessage(a.owner, kMessageInsufficientMemory);
            return 0;
        }
    }
    const int result = a.system->AddToRightHandSide(loadEquations, loadValues) &&
                       a.system->ApplyPrescribedValues(prescribedEquations, prescribedValues);
    freeLists();
    return result;
}

}  // namespace

GasSolveOutcome SolveGasTransfer() {
    GasAssembly a;
    if (!OpenGasAssembly(a)) return GasSolveOutcome::Failed;
    // The concentrations now are those of the step's start.
    for (int node = 0; node < a.nodeCount; ++node) {
        double current = 0.0, previous = 0.0;
        if (!a.gas->ReadConcentration(node, current, previous) ||
            !a.gas->WriteConcentration(node, current, current)) {
            ShowFormattedMessage(a.owner, kMessageNodeOutOfRange, node + 1);
            return GasSolveOutcome::Failed;
        }
    }
    if (!SetUpGasBoundaries()) return GasSolveOutcome::Failed;
    const bool transient = IsTransient(a.soil->Settings());
    if (!(transient ? AssembleTransientGasEquations() : AssembleSteadyGasEquations()))
        return GasSolveOutcome::Failed;

    const GasSolveOutcome outcome = SolveGasSystem(*a.soil, *a.system, a.gas->ReadGasSettings());
    if (outcome == GasSolveOutcome::Failed) return outcome;
    CDenseVector<double> solution;
    if (!a.system->GetSolution(solution)) {
        solution.FreeStorage();
        return GasSolveOutcome::Failed;
    }
    for (int node = 0; node < a.nodeCount; ++node) {
        double current = 0.0, previous = 0.0;
        static_cast<void>(a.gas->ReadConcentration(node, current, previous));
        const int equation = a.nodeEquations[node].Gas;
        double c = 0.0;
        if (a.Status(node) != EquationStatus::NoEquation && equation >= 0 && equation < solution.Size())
            c = solution.At(equation);
        // Tiny and negative values are the solve's noise; not-a-number is no concentration either.
        if (!(c >= kSmallestConcentration)) c = 0.0;
        static_cast<void>(a.gas->WriteConcentration(node, c, previous));
    }
    solution.FreeStorage();
    return outcome;
}

int ComputeGasElementFluxes(long element, double q[8]) {
    for (int k = 0; k < kSlots; ++k) q[k] = 0.0;
    GasAssembly a;
    if (!OpenGasAssembly(a)) return 0;
    GasElementNodes en;
    bool active = false;
    if (!ReadGasElementNodes(a, element, en, active)) return 0;
    if (!active) return 1;
    const bool transient = IsTransient(a.soil->Settings());
    double dt = 0.0;
    if (transient && !ReadStepIncrement(a, dt)) return 0;
    double Kg[8][8], Mg[8][8], Rg[8][8];
    if (!ComputeGasElementMatrices(element, Kg, Mg, Rg)) return 0;
    LumpStorageMatrix(Rg);
    LumpStorageMatrix(Mg);
    for (int r = 0; r < kSlots; ++r) {
        if (en.node[r] < 0) continue;
        for (int c = 0; c < kSlots; ++c) {
            q[r] += (Kg[r][c] + Rg[r][c]) * en.current[c];
            if (transient && dt != 0.0) q[r] += Mg[r][c] / dt * (en.current[c] - en.previous[c]);
        }
    }
    return 1;
}
