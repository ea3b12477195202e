#pragma once
// The fixture model of NumericsFixture.h with the gas transfer added: the gas fields and concentrations of
// its nodes, the decay constants of its materials, boundary functions and gas edges (the boundary model's
// part the gas routines read), the gas statuses and GasSystem. The water and heat state is set directly
// (heads and temperatures of the nodes); the gas routines take their point state from it. A test driver
// solves steady or transient gas steps as the solver's drivers do.

#include <cmath>
#include <map>
#include <vector>

#include "TestBoundaryModel.h"
#include "numerics/boundary/BoundaryModel.h"
#include "numerics/boundary/EdgeFluxes.h"
#include "numerics/gas/GasModel.h"
#include "numerics/gas/GasTransfer.h"
#include "support/NumericsFixture.h"

namespace pellora::test {

// The oxygen constants of every run (m2/s, and the Henry constant at 298 K).
inline constexpr double kTestOxygenInWater = 2.2e-9;
inline constexpr double kTestOxygenInAir = 1.8e-5;
inline constexpr double kTestReferenceHenry = 0.025;

// --- the gas properties worked by hand -----------------------------------------------------------------

// f^(2x) + (1 - f)^x - 1 = 0 by bisection on [0, 1], where it changes sign for 0 < f < 1.
inline double TortuosityRoot(double f) {
    auto F = [f](double x) { return std::pow(f, 2.0 * x) + std::pow(1.0 - f, x) - 1.0; };
    double lo = 0.0, hi = 1.0;
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        (F(mid) > 0.0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// The Henry constant by hand: 0.025 x 10^(-763.6 (0.0033557 - 1 / (T + 273.3))).
inline double Henry(double celsius) {
    return kTestReferenceHenry * std::pow(10.0, -763.6 * (0.0033557 - 1.0 / (celsius + 273.3)));
}

// Oxygen below saturation, by hand with the bisected exponents.
inline double OxygenUnsaturated(double P, double thetaW, double celsius) {
    const double S = thetaW / P;
    const double xw = TortuosityRoot(P * S), xa = TortuosityRoot(P * (1.0 - S));
    return Henry(celsius) * kTestOxygenInWater * S * S * std::pow(P * S, 2.0 * xw) +
           kTestOxygenInAir * (1.0 - S) * (1.0 - S) * std::pow(P * (1.0 - S), 2.0 * xa);
}

// Oxygen at saturation, H Dw P^1.13.
inline double OxygenSaturated(double P, double celsius) {
    return Henry(celsius) * kTestOxygenInWater * std::pow(P, 1.13);
}

class CGasFixtureModel : public CFixtureModel, public CTestBoundaryTables, public CGasModel {
public:
    GasSettings gas;
    std::vector<GasNode> gasNodes;
    std::vector<double> concentration, previousConcentration;
    std::vector<EquationStatus> gasStatus;
    std::vector<double> gasFlux;  // the gas block of NodalFluxTable
    std::map<int, double> decay;  // per material
    ElementEquationLists gasLists;
    CSparseSystem gasSystem;

    CGasFixtureModel() {
        gas.species = GasSpeciesCode::Oxygen;
        gas.diffusionInWater = kTestOxygenInWater;
        gas.diffusionInAir = kTestOxygenInAir;
        gas.referenceHenry = kTestReferenceHenry;
    }
    ~CGasFixtureModel() override { gasLists.FreeStorage(); }

    // --- building -----------------------------------------------------------------------------------
    void PrescribeConcentration(int node, double value) {
        SetGasCondition(node, GasBoundaryCode::Concentration, value);
    }
    void SetGasCondition(int node, GasBoundaryCode type, double value, int function = 0, int modifier = 0) {
        Grow();
        GasNode& n = gasNodes[static_cast<std::size_t>(node - 1)];
        n.type = static_cast<int>(type);
        n.value = n.carried = value;
        n.function = function;
        n.modifier = modifier;
    }
    void AddGasEdge(int node1, int node2, long element, double unitFlux, int function = 0) {
        Edges(EdgeList::Gas)
            .push_back(
                BoundaryEdge{node1, 0, node2, static_cast<int>(element) + 1, 0, function, 0, unitFlux});
    }
    // Pressure head `pressureHead` at every node (uniform water content) and the temperature T now and
    // before.
    void SetUniformState(double pressureHead, double T) {
        for (FixtureNode& n : nodes) {
            n.head = n.previousHead = n.y + pressureHead;
            n.temperature = n.previousTemperature = T;
        }
    }

    // --- the driver ------------------------------------------------------------------------------------
    // The water-heat start of the fixture, then the gas statuses, the matching of the gas edges and the
    // structure of GasSystem. False after a message.
    bool StartGas() {
        Grow();
        if (!Start()) return false;
        gasStatus.assign(nodes.size(), EquationStatus::NoEquation);
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (waterStatus[i] != EquationStatus::NoEquation)
                gasStatus[i] = gasNodes[i].type == static_cast<int>(GasBoundaryCode::Concentration)
                                   ? EquationStatus::Prescribed
                                   : EquationStatus::Free;
        gasFlux.assign(nodes.size(), 0.0);
        std::vector<int> starts{0}, equations;
        for (const FixtureElement& e : elements) {
            for (int node : e.kernel.nodes)
                if (node > 0 && nodeEquations[static_cast<std::size_t>(node - 1)].Gas >= 0)
                    equations.push_back(nodeEquations[static_cast<std::size_t>(node - 1)].Gas);
            starts.push_back(static_cast<int>(equations.size()));
        }
        gasLists.FreeStorage();
        gasLists.ElementStarts.Resize(static_cast<int>(starts.size()));
        for (std::size_t i = 0; i < starts.size(); ++i)
            gasLists.ElementStarts.At(static_cast<int>(i)) = starts[i];
        gasLists.EquationList.Resize(static_cast<int>(equations.size()));
        for (std::size_t i = 0; i < equations.size(); ++i)
            gasLists.EquationList.At(static_cast<int>(i)) = equations[i];
        gasSystem.SetMessageOwner(MessageOwner());
        if (gasSystem.SetStructure(gasLists) != 1) return false;
        return Edges(EdgeList::Gas).empty() || MatchEdgeList(EdgeList::Gas) == 1;
    }

    // A steady gas solve (the current step 0).
    GasSolveOutcome SolveSteadyGas() {
        settings.analysisType = AnalysisType::SteadyState;
        run.currentStepNumber = 0;
        return SolveGasTransfer();
    }
    // One transient gas step of increment dt.
    GasSolveOutcome GasStep(double dt) {
        settings.analysisType = AnalysisType::Transient;
        run.currentStepNumber += 1;
        timeIncrements.resize(static_cast<std::size_t>(run.currentStepNumber), 0.0);
        timeIncrements[static_cast<std::size_t>(run.currentStepNumber - 1)] = dt;
        return SolveGasTransfer();
    }
    double Concentration(int node) const { return concentration[static_cast<std::size_t>(node - 1)]; }

    // --- CEquationModel and CAssemblyModel: the gas field --------------------------------------------------
    EquationStatus GetEquationStatus(int node, EquationField field) const override {
        if (field != EquationField::Gas) return CFixtureModel::GetEquationStatus(node, field);
        return static_cast<std::size_t>(node) < gasStatus.size() ? gasStatus[static_cast<std::size_t>(node)]
                                                                 : EquationStatus::NoEquation;
    }
    double* NodalFluxBlock(EquationField field) override {
        if (field != EquationField::Gas) return CFixtureModel::NodalFluxBlock(field);
        return gasFlux.empty() ? nullptr : gasFlux.data();
    }

    // --- CBoundaryModel: beside the functions and edges, the elapsed time ----------------------------
    bool ReadBoundaryNode(long, BoundaryNode&) const override { return false; }
    bool WriteBoundaryNode(long, const BoundaryNode&) override { return false; }
    void SetEquationStatus(int node, EquationField field, EquationStatus status) override {
        if (field == EquationField::Gas) SetGasStatus(node, status);
    }
    bool ReadCumulativeVolume(long, double&) const override { return false; }
    int WaterTablePointCount() const override { return 0; }
    bool ReadWaterTablePoint(int, double&, double&) const override { return false; }
    int ClimateNodeCount() const override { return 0; }
    bool SetClimateContributingLength(int, double) override { return false; }
    bool ReadElapsedTime(int step, double& elapsedTime) const override {
        if (step < 1 || step > static_cast<int>(timeIncrements.size())) return false;
        elapsedTime = 0.0;
        for (int k = 0; k < step; ++k) elapsedTime += timeIncrements[static_cast<std::size_t>(k)];
        return true;
    }
    const BoundaryOptions& Options() const override { return options; }

    // --- CGasModel --------------------------------------------------------------------------------------
    const GasSettings& ReadGasSettings() const override { return gas; }
    bool ReadGasNode(long number, GasNode& node) const override {
        if (number < 1 || number > static_cast<long>(gasNodes.size())) return false;
        node = gasNodes[static_cast<std::size_t>(number - 1)];
        return true;
    }
    bool WriteGasNode(long number, const GasNode& node) override {
        if (number < 1 || number > static_cast<long>(gasNodes.size())) return false;
        const double area = gasNodes[static_cast<std::size_t>(number - 1)].contributingArea;
        gasNodes[static_cast<std::size_t>(number - 1)] = node;
        gasNodes[static_cast<std::size_t>(number - 1)].contributingArea = area;
        return true;
    }
    bool ReadConcentration(int node, double& current, double& previous) const override {
        if (node < 0 || node >= static_cast<int>(concentration.size())) return false;
        current = concentration[static_cast<std::size_t>(node)];
        previous = previousConcentration[static_cast<std::size_t>(node)];
        return true;
    }
    bool WriteConcentration(int node, double current, double previous) override {
        if (node < 0 || node >= static_cast<int>(concentration.size())) return false;
        concentration[static_cast<std::size_t>(node)] = current;
        previousConcentration[static_cast<std::size_t>(node)] = previous;
        return true;
    }
    void SetGasStatus(int node, EquationStatus status) override {
        if (node >= 0 && node < static_cast<int>(gasStatus.size()))
            gasStatus[static_cast<std::size_t>(node)] = status;
    }
    double GasDecayConstant(int material) const override {
        auto it = decay.find(material);
        return it == decay.end() ? 0.0 : it->second;
    }
    CSparseSystem* GasSystem() override { return &gasSystem; }

    // The tables follow the nodes added so far.
    void Grow() {
        gasNodes.resize(nodes.size(), GasNode{});
        concentration.resize(nodes.size(), 0.0);
        previousConcentration.resize(nodes.size(), 0.0);
    }

private:
    BoundaryOptions options;
};

// Installs a gas fixture model in every view for the life of the scope.
class ScopedGasFixtureModel {
public:
    explicit ScopedGasFixtureModel(CGasFixtureModel& model)
        : views_(model), boundary_(InstallBoundaryModel(&model)), gas_(InstallGasModel(&model)) {}
    ~ScopedGasFixtureModel() {
        InstallGasModel(gas_);
        InstallBoundaryModel(boundary_);
    }
    ScopedGasFixtureModel(const ScopedGasFixtureModel&) = delete;
    ScopedGasFixtureModel& operator=(const ScopedGasFixtureModel&) = delete;

private:
    ScopedFixtureModel views_;
    CBoundaryModel* boundary_;
    CGasModel* gas_;
};

}  // namespace pellora::test
