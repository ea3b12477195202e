#pragma once
// A small solver model built in code for the numerics tests: nodes, elements, materials with their
// functions, boundary values and the run's tables, seen through every view the numerics read
// (CElementMesh, CSoilModel, CEquationModel, CAssemblyModel). A test driver marks the active nodes,
// numbers the equations, gives its system (the equation model's WaterHeatSystem) its structure and solves
// steady or transient steps with the real assembly and the real sparse system, the way the calculation
// thread does.
//
// Every material has a conductivity, a water-content (closed form, saturated above zero pressure), a
// thermal-conductivity and a heat-capacity function, since every active node carries a heat equation. The
// materials, functions, settings and run values are those of CFakeSoilModel (TestSoilModel.h).

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "numerics/assembly/AssemblyModel.h"
#include "numerics/assembly/ElementMatrices.h"
#include "numerics/assembly/WaterHeatAssembly.h"
#include "numerics/elements/ElementMesh.h"
#include "numerics/equations/EquationNumbering.h"
#include "numerics/equations/SparseSystem.h"
#include "numerics/points/GaussPointTables.h"
#include "numerics/properties/SoilModel.h"
#include "platform/core/MessageSink.h"
#include "resources/StringResources.h"
#include "support/TestSoilModel.h"

namespace pellora::test {

struct FixtureNode {
    double x = 0.0;
    double y = 0.0;
    double head = 0.0;
    double previousHead = 0.0;
    double temperature = 0.0;
    double previousTemperature = 0.0;
    bool headPrescribed = false;         // hydraulic boundary type 1, else a nodal flux
    bool temperaturePrescribed = false;  // thermal boundary type 1, else a heat flux
    double hydraulicValue = 0.0;         // the prescribed head or the water flux
    double thermalValue = 0.0;           // the prescribed temperature or the heat flux
};

struct FixtureElement {
    KernelElement kernel{};
    int material = 1;
    double thickness = 1.0;
};

// Properties of one fixture material; conductivities are the saturated values.
struct MaterialProperties {
    double conductivity = 1e-5;          // K (the function holds log10 K)
    double conductivityRatio = 1.0;      // Ky / Kx
    double anisotropyAngle = 0.0;        // degrees
    double thermalConductivity = 2.0;    // lambda
    double heatCapacity = 2.5e6;         // C
    double saturatedWaterContent = 0.4;  // theta_s
    double compressibility = 1e-6;       // m_v, d theta / d p above zero pressure
};

class CFixtureModel : public CElementMesh,
                      public CFakeSoilModel,
                      public CEquationModel,
                      public CAssemblyModel {
public:
    std::vector<FixtureNode> nodes;
    std::vector<FixtureElement> elements;
    double poleX = 0.0;
    double poleY = 0.0;
    std::vector<double> timeIncrements;  // step k at k - 1
    double timeWeighting = 1.0;

    // Run tables, filled by Start().
    std::vector<EquationStatus> waterStatus, heatStatus;
    std::vector<NodeEquations> nodeEquations;
    std::vector<int> elementEquationCounts;
    std::vector<double> waterFlux, heatFlux;                  // NodalFluxTable
    std::vector<double> previousWaterFlux, previousHeatFlux;  // PreviousNodalFluxTable
    ElementEquationLists lists;
    CSparseSystem system;
    bool systemInstalled = true;  // false: the equation model has no WaterHeatSystem

    CFixtureModel() { settings.maximumSuction = 1e6; }
    ~CFixtureModel() override { lists.FreeStorage(); }
    CFixtureModel(const CFixtureModel&) = delete;
    CFixtureModel& operator=(const CFixtureModel&) = delete;

    // --- building -------------------------------------------------------------------------------
    int AddNode(double x, double y) {
        FixtureNode n;
        n.x = x;
        n.y = y;
        nodes.push_back(n);
        return static_cast<int>(nodes.size());
    }
    FixtureNode& Node(int number) { return nodes[static_cast<std::size_t>(number - 1)]; }

    long AddElement(std::initializer_list<int> slots, int material, int pointCount, double thickness = 1.0) {
        FixtureElement e;
        int k = 0;
        for (int n : slots) e.kernel.nodes[k++] = n;
        e.kernel.pointCount = pointCount;
        e.material = material;
        e.thickness = thickness;
        elements.push_back(e);
        return static_cast<long>(elements.size()) - 1;
    }
    // Adds a material with its four functions under the material's own number.
    int AddMaterial(const MaterialProperties& p) {
        const int number = static_cast<int>(materials.size()) + 1;
        const double logK = std::log10(p.conductivity);
        conductivity[number] = {{-1e6, logK, 0.0}, {1e6, logK, 0.0}};
        thermalConductivity[number] = {{0.0, p.thermalConductivity, 0.0}, {1.0, p.thermalConductivity, 0.0}};
        heatCapacity[number] = {{0.0, p.heatCapacity, 0.0}, {1.0, p.heatCapacity, 0.0}};
        WaterContentFunctionView<SolverCurvePoint> wc;
        wc.saturatedWaterContent = p.saturatedWaterContent;
        wc.compressibility = p.compressibility;
        wc.curveFit = 1;  // closed form
        wc.fredlundXingA = 10.0;
        wc.fredlundXingN = 2.0;
        wc.fredlundXingM = 1.0;
        wc.slopeSwitchSuction = 1.0;
        waterContent[number] = TestWaterContentFunction{{}, wc};
        SoilMaterial m{};
        m.conductivityFunction = number;
        m.waterContentFunction = number;
        m.conductivityRatio = p.conductivityRatio;
        m.anisotropyAngle = p.anisotropyAngle;
        m.thermalConductivityFunction = number;
        m.heatCapacityFunction = number;
        materials[number] = m;
        return number;
    }
    // A material whose elements are inactive.
    int AddNullMaterial() {
        const int number = static_cast<int>(materials.size()) + 1;
        materials[number] = SoilMaterial{};
        return number;
    }

    void PrescribeHead(int node, double head) {
        Node(node).headPrescribed = true;
        Node(node).hydraulicValue = head;
    }
    void PrescribeTemperature(int node, double temperature) {
        Node(node).temperaturePrescribed = true;
        Node(node).thermalValue = temperature;
    }
    // Heads and temperatures now and at the previous step, at every node.
    void SetState(double head, double temperature) {
        for (FixtureNode& n : nodes) {
            n.head = n.previousHead = head;
            n.temperature = n.previousTemperature = temperature;
        }
    }

    // --- the driver ---------------------------------------------------------------------------
    // Marks the active nodes, builds the integration-point tables, numbers the equations and gives the
    // system its structure. False after a message.
    bool Start() {
        const std::size_t n = nodes.size();
        waterStatus.assign(n, EquationStatus::NoEquation);
        heatStatus.assign(n, EquationStatus::NoEquation);
        for (const FixtureElement& e : elements) {
            if (materials.count(e.material) && materials[e.material].conductivityFunction == 0) continue;
            for (int node : e.kernel.nodes)
                if (node > 0 && node <= static_cast<int>(n)) {
                    waterStatus[static_cast<std::size_t>(node - 1)] = EquationStatus::Free;
                    heatStatus[static_cast<std::size_t>(node - 1)] = EquationStatus::Free;
                }
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (waterStatus[i] == EquationStatus::NoEquation) continue;
            if (nodes[i].headPrescribed) waterStatus[i] = EquationStatus::Prescribed;
            if (nodes[i].temperaturePrescribed) heatStatus[i] = EquationStatus::Prescribed;
        }
        nodeEquations.assign(n, NodeEquations{-1, -1, -1});
        elementEquationCounts.assign(elements.size(), 0);
        waterFlux.assign(n, 0.0);
        heatFlux.assign(n, 0.0);
        previousWaterFlux.resize(n, 0.0);
        previousHeatFlux.resize(n, 0.0);
        if (!BuildWaterGaussOffsets() || !BuildHeatGaussOffsets() || !BuildGasGaussOffsets() ||
            !AllocateGaussPointState() || !AllocatePhaseChangeTables() || !NumberEquations())
            return false;
        BuildLists();
        system.SetMessageOwner(MessageOwner());
        return system.SetStructure(lists) == 1;
    }

    // Steady iterations: assemble, solve directly, read the heads and temperatures back.
    bool SolveSteady(int iterations = 2) {
        for (int it = 1; it <= iterations; ++it) {
            run.iterationNumber = it;
            if (!AssembleSteadyEquations() || !system.SolveDirect() || !ReadSolution()) return false;
        }
        return true;
    }

    // One transient step of increment dt: the current state becomes the previous one, then iterations.
    bool Step(double dt, int iterations = 2) {
        for (FixtureNode& node : nodes) {
            node.previousHead = node.head;
            node.previousTemperature = node.temperature;
        }
        run.currentStepNumber += 1;
        timeIncrements.resize(static_cast<std::size_t>(run.currentStepNumber), 0.0);
        timeIncrements[static_cast<std::size_t>(run.currentStepNumber - 1)] = dt;
        for (int it = 1; it <= iterations; ++it) {
            run.iterationNumber = it;
            if (!AssembleTransientEquations() || !ApplyBoundaryConditions() || !system.SolveDirect() ||
                !ReadSolution())
                return false;
        }
        return true;
    }

    bool ReadSolution() {
        CDenseVector<double> x;
        if (!system.GetSolution(x)) return false;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const NodeEquations& eq = nodeEquations[i];
            if (eq.Water < 0) continue;
            nodes[i].head = PressureToHead(static_cast<int>(i), x.At(eq.Water));
            nodes[i].temperature = x.At(eq.Heat);
        }
        x.FreeStorage();
        return true;
    }

    // The water and heat fluxes into the nodes that hold the current state: per active element the rows
    // of Kw p + Vh T + Gw y and of Lv Vw p + Kh T, summed over the elements. At a Free node without load
    // they vanish; at a Prescribed node they are the reactions. False after a message.
    bool NodalReactions(std::vector<double>& water, std::vector<double>& heat) {
        water.assign(nodes.size(), 0.0);
        heat.assign(nodes.size(), 0.0);
        const double gammaW = settings.unitWeightOfWater;
        const double lv = VapourLatentHeatOf(settings.unitSystem);
        for (std::size_t e = 0; e < elements.size(); ++e) {
            const FixtureElement& el = elements[e];
            if (materials[el.material].conductivityFunction == 0) continue;
            double Kw[8][8], Sw[8][8], Vw[8][8], Gw[8][8], Kh[8][8], Sh[8][8], Vh[8][8];
            if (!ComputeWaterElementMatrices(static_cast<long>(e), Kw, Sw, Vw, Gw) ||
                !ComputeHeatElementMatrices(static_cast<long>(e), Kh, Sh, Vh))
                return false;
            for (int r = 0; r < 8; ++r) {
                if (el.kernel.nodes[r] <= 0) continue;
                double qw = 0.0, qh = 0.0;
                for (int c = 0; c < 8; ++c) {
                    if (el.kernel.nodes[c] <= 0) continue;
                    const FixtureNode& n = Node(el.kernel.nodes[c]);
                    const double p = (n.head - n.y) * gammaW;
                    qw += Kw[r][c] * p + Vh[r][c] * n.temperature + Gw[r][c] * n.y;
                    qh += lv * Vw[r][c] * p + Kh[r][c] * n.temperature;
                }
                water[static_cast<std::size_t>(el.kernel.nodes[r] - 1)] += qw;
                heat[static_cast<std::size_t>(el.kernel.nodes[r] - 1)] += qh;
            }
        }
        return true;
    }

    // --- CElementMesh ---------------------------------------------------------------------------
    bool ReadElement(long index, KernelElement& element) const override {
        if (index < 0 || index >= static_cast<long>(elements.size())) return false;
        element = elements[static_cast<std::size_t>(index)].kernel;
        return true;
    }
    bool ReadNodeXY(long number, double& x, double& y) const override {
        if (number < 1 || number > static_cast<long>(nodes.size())) return false;
        x = nodes[static_cast<std::size_t>(number - 1)].x;
        y = nodes[static_cast<std::size_t>(number - 1)].y;
        return true;
    }
    void ReadPole(double& px, double& py) const override {
        px = poleX;
        py = poleY;
    }
    OwnerId MessageOwner() const override { return CFakeSoilModel::MessageOwner(); }

    // --- CSoilModel -------------------------------------------------------------------------------
    long ElementCount() const override { return static_cast<long>(elements.size()); }
    bool ReadElement(long index, SoilElement& element) const override {
        if (index < 0 || index >= static_cast<long>(elements.size())) return false;
        const FixtureElement& e = elements[static_cast<std::size_t>(index)];
        element = SoilElement{};
        for (int k = 0; k < 8; ++k) element.nodes[k] = e.kernel.nodes[k];
        element.material = e.material;
        element.pointCount = e.kernel.pointCount;
        return true;
    }
    bool ReadNode(long number, SoilNode& node) const override {
        if (number < 1 || number > static_cast<long>(nodes.size())) return false;
        const std::size_t i = static_cast<std::size_t>(number - 1);
        const FixtureNode& n = nodes[i];
        node = SoilNode{};
        node.y = n.y;
        node.z = n.y;
        node.hydraulicStepValue = n.hydraulicValue;
        node.waterFree = i < waterStatus.size() && waterStatus[i] == EquationStatus::Free;
        node.head = n.head;
        node.previousHead = n.previousHead;
        node.temperature = n.temperature;
        node.previousTemperature = n.previousTemperature;
        return true;
    }

    // --- CEquationModel ---------------------------------------------------------------------------
    int NodeCount() const override { return static_cast<int>(nodes.size()); }
    EquationStatus GetEquationStatus(int node, EquationField field) const override {
        const auto& table = field == EquationField::Heat ? heatStatus : waterStatus;
        return static_cast<std::size_t>(node) < table.size() ? table[static_cast<std::size_t>(node)]
                                                             : EquationStatus::NoEquation;
    }
    NodeEquations* NodeEquationTable() override {
        return nodeEquations.empty() ? nullptr : nodeEquations.data();
    }
    double NodalFlux(int node, EquationField field) const override {
        return field == EquationField::Heat ? heatFlux[static_cast<std::size_t>(node)]
                                            : waterFlux[static_cast<std::size_t>(node)];
    }
    void SetElementEquationCount(int element, int count) override {
        elementEquationCounts[static_cast<std::size_t>(element)] = count;
    }
    CSparseSystem* WaterHeatSystem() override { return systemInstalled ? &system : nullptr; }

    // --- CAssemblyModel ---------------------------------------------------------------------------
    bool ReadElementThickness(long element, double& thickness) const override {
        if (element < 0 || element >= static_cast<long>(elements.size())) return false;
        thickness = elements[static_cast<std::size_t>(element)].thickness;
        return true;
    }
    double ThermalStepValue(int node) const override {
        return nodes[static_cast<std::size_t>(node)].thermalValue;
    }
    double* NodalFluxBlock(EquationField field) override {
        auto& block = field == EquationField::Heat ? heatFlux : waterFlux;
        return block.empty() ? nullptr : block.data();
    }
    double PreviousNodalFlux(int node, EquationField field) const override {
        return field == EquationField::Heat ? previousHeatFlux[static_cast<std::size_t>(node)]
                                            : previousWaterFlux[static_cast<std::size_t>(node)];
    }
    bool ReadTimeIncrement(int step, double& increment) const override {
        if (step < 1 || step > static_cast<int>(timeIncrements.size())) return false;
        increment = timeIncrements[static_cast<std::size_t>(step - 1)];
        return true;
    }
    double TimeWeightingFactor() const override { return timeWeighting; }

private:
    // Per element, the water then heat equation of every occupied slot whose node has equations.
    void BuildLists() {
        lists.FreeStorage();
        std::vector<int> starts{0}, equations;
        for (const FixtureElement& e : elements) {
            for (int node : e.kernel.nodes) {
                if (node <= 0) continue;
                const NodeEquations& eq = nodeEquations[static_cast<std::size_t>(node - 1)];
                if (eq.Water < 0) continue;
                equations.push_back(eq.Water);
                equations.push_back(eq.Heat);
            }
            starts.push_back(static_cast<int>(equations.size()));
        }
        lists.ElementStarts.Resize(static_cast<int>(starts.size()));
        for (std::size_t i = 0; i < starts.size(); ++i)
            lists.ElementStarts.At(static_cast<int>(i)) = starts[i];
        lists.EquationList.Resize(static_cast<int>(equations.size()));
        for (std::size_t i = 0; i < equations.size(); ++i)
            lists.EquationList.At(static_cast<int>(i)) = equations[i];
    }
};

// Installs a fixture model in every view for the life of the scope.
class ScopedFixtureModel {
public:
    explicit ScopedFixtureModel(CFixtureModel& model)
        : mesh_(InstallElementMesh(&model)),
          soil_(InstallSoilModel(&model)),
          equations_(InstallEquationModel(&model)),
          assembly_(InstallAssemblyModel(&model)) {}
    ~ScopedFixtureModel() {
        InstallAssemblyModel(assembly_);
        InstallEquationModel(equations_);
        InstallSoilModel(soil_);
        InstallElementMesh(mesh_);
    }
    ScopedFixtureModel(const ScopedFixtureModel&) = delete;
    ScopedFixtureModel& operator=(const ScopedFixtureModel&) = delete;

private:
    CElementMesh* mesh_;
    CSoilModel* soil_;
    CEquationModel* equations_;
    CAssemblyModel* assembly_;
};

// --- mesh builders ---------------------------------------------------------------------------------

// Element shapes of the column meshes: corner count and the mid-side slots each element gets.
enum class ColumnShape { Tri3, Tri4, Tri5, Tri6, Quad4, Quad5, Quad6, Quad7, Quad8 };

inline const char* ShapeName(ColumnShape shape) {
    switch (shape) {
        case ColumnShape::Tri3:
            return "Tri3";
        case ColumnShape::Tri4:
            return "Tri4";
        case ColumnShape::Tri5:
            return "Tri5";
        case ColumnShape::Tri6:
            return "Tri6";
        case ColumnShape::Quad4:
            return "Quad4";
        case ColumnShape::Quad5:
            return "Quad5";
        case ColumnShape::Quad6:
            return "Quad6";
        case ColumnShape::Quad7:
            return "Quad7";
        case ColumnShape::Quad8:
            return "Quad8";
    }
    return "?";
}

inline bool IsTriangle(ColumnShape shape) {
    return shape == ColumnShape::Tri3 || shape == ColumnShape::Tri4 || shape == ColumnShape::Tri5 ||
           shape == ColumnShape::Tri6;
}

inline bool HasMidSideNodes(ColumnShape shape) {
    return shape != ColumnShape::Tri3 && shape != ColumnShape::Quad4;
}

// A shape of the column meshes with the integration rule it is solved with.
struct ShapeCase {
    ColumnShape shape;
    int pointCount;
};

// The shape table of the flow tests: every shape, triangles and quadrilaterals with and without mid-side
// nodes, crossed with the rules that integrate them.
inline const std::vector<ShapeCase> kEveryElementShape{
    {ColumnShape::Tri3, 1},  {ColumnShape::Tri3, 3},  {ColumnShape::Tri4, 3},  {ColumnShape::Tri5, 3},
    {ColumnShape::Tri6, 3},  {ColumnShape::Quad4, 4}, {ColumnShape::Quad4, 9}, {ColumnShape::Quad5, 4},
    {ColumnShape::Quad6, 9}, {ColumnShape::Quad7, 9}, {ColumnShape::Quad8, 4}, {ColumnShape::Quad8, 9}};

inline std::string ShapeCaseName(const ::testing::TestParamInfo<ShapeCase>& info) {
    return std::string(ShapeName(info.param.shape)) + "_" + std::to_string(info.param.pointCount) + "points";
}

// A vertical column x in [0, width], y from 0 to the given row levels, built of one element (or two
// triangles) per row. The level of each row boundary may differ between the left and the right side
// (skew rows), so the elements are general trapezoids. Mid-side nodes sit at the middle of their sides
// and every shared side has one in both elements or in neither, so the mesh is conforming.
struct ColumnMesh {
    std::vector<int> bottomNodes;  // every node on y = 0
    std::vector<int> topNodes;     // every node on the top side
    std::vector<long> elementsOfRow;
};

inline ColumnMesh BuildColumn(CFixtureModel& model, ColumnShape shape, int material, double width,
                              const std::vector<double>& leftLevels, const std::vector<double>& rightLevels,
                              int pointCount, double thickness = 1.0) {
    ColumnMesh mesh;
    const std::size_t rows = leftLevels.size() - 1;
    std::vector<int> left, right;
    for (std::size_t j = 0; j <= rows; ++j) {
        left.push_back(model.AddNode(0.0, leftLevels[j]));
        right.push_back(model.AddNode(width, rightLevels[j]));
    }
    auto mid = [&model](int a, int b) {
        const FixtureNode& p = model.Node(a);
        const FixtureNode& q = model.Node(b);
        return model.AddNode(0.5 * (p.x + q.x), 0.5 * (p.y + q.y));
    };
    // Mid-side nodes of the horizontal row boundaries, made once and shared by the rows above and below.
    const bool horizontalMids =
        shape == ColumnShape::Tri6 || shape == ColumnShape::Quad7 || shape == ColumnShape::Quad8;
    std::vector<int> levelMid(rows + 1, 0);
    if (horizontalMids)
        for (std::size_t j = 0; j <= rows; ++j) levelMid[j] = mid(left[j], right[j]);

    for (std::size_t j = 0; j < rows; ++j) {
        const int bl = left[j], br = right[j], tr = right[j + 1], tl = left[j + 1];
        if (!IsTriangle(shape)) {
            // Corners counter-clockwise from the top right; sides 1-2 top, 2-3 left, 3-4 bottom, 4-1 right.
            int s5 = 0, s6 = 0, s7 = 0, s8 = 0;
            if (shape != ColumnShape::Quad4) s6 = mid(tl, bl);
            if (shape == ColumnShape::Quad6 || shape == ColumnShape::Quad8) s8 = mid(br, tr);
            if (horizontalMids) {
                s5 = levelMid[j + 1];
                s7 = levelMid[j];
            }
            mesh.elementsOfRow.push_back(
                model.AddElement({tr, tl, bl, br, s5, s6, s7, s8}, material, pointCount, thickness));
            continue;
        }
        // Two triangles: A = (bl, br, tr) with its right side outside, B = (bl, tr, tl) with its left
        // side outside; they share the diagonal bl-tr.
        int a5 = 0, a6 = 0, a7 = 0, b5 = 0, b6 = 0, b7 = 0;
        if (shape != ColumnShape::Tri3) {
            a6 = mid(br, tr);
            b7 = mid(tl, bl);
        }
        if (shape == ColumnShape::Tri5 || shape == ColumnShape::Tri6) {
            a7 = mid(tr, bl);
            b5 = a7;
        }
        if (shape == ColumnShape::Tri6) {
            a5 = levelMid[j];
            b6 = levelMid[j + 1];
        }
        mesh.elementsOfRow.push_back(
            model.AddElement({bl, br, tr, 0, a5, a6, a7, 0}, material, pointCount, thickness));
        mesh.elementsOfRow.push_back(
            model.AddElement({bl, tr, tl, 0, b5, b6, b7, 0}, material, pointCount, thickness));
    }
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const FixtureNode& n = model.nodes[i];
        const double topY = leftLevels[rows] + (rightLevels[rows] - leftLevels[rows]) * n.x / width;
        if (n.y == 0.0) mesh.bottomNodes.push_back(static_cast<int>(i) + 1);
        if (std::fabs(n.y - topY) < 1e-12) mesh.topNodes.push_back(static_cast<int>(i) + 1);
    }
    return mesh;
}

// Records every message box of a test and installs the solver's string table.
class NumericsFixture : public ::testing::Test {
protected:
    void SetUp() override { InstallSolveStrings(); }
    std::vector<std::string> Texts() const { return sink->Texts(); }

    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scope{sink};
};

}  // namespace pellora::test
