// Boundary conditions set up per step and solved through the real assembly and sparse system, with a
// test-side Picard loop: a unit flux on top of a saturated column, and steady infiltration and
// evaporation above a water table in a soil whose conductivity falls exponentially with suction,
// compared with Gardner's (1958) analytical profiles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/boundary/BoundaryModel.h"
#include "numerics/boundary/BoundarySetUp.h"
#include "numerics/boundary/EdgeFluxes.h"
#include "support/NumericsFixture.h"

using namespace pellora::test;

namespace {

struct ShapeCase {
    ColumnShape shape;
    int pointCount;
};

constexpr int kHead = static_cast<int>(HydraulicBoundaryType::Head);
constexpr int kUnitFlux = static_cast<int>(HydraulicBoundaryType::UnitFlux);

// The fixture seen also as the boundary model: the set-up's step values and statuses go where the
// assembly reads them.
class CColumnModel : public CFixtureModel, public CBoundaryModel {
public:
    std::vector<BoundaryNode> boundary;
    std::vector<BoundaryEdge> waterEdges;

    BoundaryNode& Boundary(int number) {
        boundary.resize(nodes.size(), BoundaryNode{});
        return boundary[static_cast<std::size_t>(number - 1)];
    }

    bool ReadBoundaryNode(long number, BoundaryNode& node) const override {
        if (number < 1 || number > static_cast<long>(boundary.size())) return false;
        node = boundary[static_cast<std::size_t>(number - 1)];
        return true;
    }
    bool WriteBoundaryNode(long number, const BoundaryNode& node) override {
        if (number < 1 || number > static_cast<long>(boundary.size())) return false;
        boundary[static_cast<std::size_t>(number - 1)] = node;
        Node(static_cast<int>(number)).hydraulicValue = node.hydraulicStepValue;
        Node(static_cast<int>(number)).thermalValue = node.thermalStepValue;
        return true;
    }
    void SetEquationStatus(int node, EquationField field, EquationStatus status) override {
        (field == EquationField::Heat ? heatStatus : waterStatus)[static_cast<std::size_t>(node)] = status;
    }
    bool ReadCumulativeVolume(long, double& volume) const override {
        volume = 0.0;
        return true;
    }
    int BoundaryFunctionCount() const override { return 0; }
    bool ReadBoundaryFunction(int, BoundaryFunctionHeader&, std::vector<SolverCurvePoint>&) const override {
        return false;
    }
    bool SetAccumulatedVolume(int, double) override { return false; }
    long EdgeCount(EdgeList list) const override {
        return list == EdgeList::Water ? static_cast<long>(waterEdges.size()) : 0;
    }
    bool ReadEdge(EdgeList list, long index, BoundaryEdge& edge) const override {
        if (list != EdgeList::Water || index < 0 || index >= static_cast<long>(waterEdges.size()))
            return false;
        edge = waterEdges[static_cast<std::size_t>(index)];
        return true;
    }
    bool SetEdgeMidsideNode(EdgeList list, long index, int node) override {
        if (list != EdgeList::Water || index < 0 || index >= static_cast<long>(waterEdges.size()))
            return false;
        waterEdges[static_cast<std::size_t>(index)].midsideNode = node;
        return true;
    }
    int WaterTablePointCount() const override { return 0; }
    bool ReadWaterTablePoint(int, double&, double&) const override { return false; }
    int ClimateNodeCount() const override { return 0; }
    bool SetClimateContributingLength(int, double) override { return false; }
    bool ReadElapsedTime(int, double&) const override { return false; }
    const BoundaryOptions& Options() const override { return options; }

    BoundaryOptions options;
};

class ScopedColumnModel {
public:
    explicit ScopedColumnModel(CColumnModel& model)
        : fixture_(model), previous_(InstallBoundaryModel(&model)) {}
    ~ScopedColumnModel() { InstallBoundaryModel(previous_); }

private:
    ScopedFixtureModel fixture_;
    CBoundaryModel* previous_;
};

// A column of `rows` rows of elements of the given shape, width 1 and height L: the bottom nodes hold the
// head hBottom, the top side carries the unit flux q (positive into the soil) on a flux edge, and one
// node holds the temperature 10.
ColumnMesh BuildFluxColumn(CColumnModel& model, ColumnShape shape, int pointCount, int material, int rows,
                           double L, double hBottom, double q) {
    std::vector<double> levels;
    for (int j = 0; j <= rows; ++j) levels.push_back(L * j / rows);
    ColumnMesh mesh = BuildColumn(model, shape, material, 1.0, levels, levels, pointCount);
    model.boundary.assign(model.nodes.size(), BoundaryNode{});
    for (int n : mesh.bottomNodes) {
        model.PrescribeHead(n, hBottom);
        model.Boundary(n).hydraulicType = kHead;
        model.Boundary(n).hydraulicValue = hBottom;
    }
    for (int n : mesh.topNodes) model.Boundary(n).hydraulicType = kUnitFlux;
    // The top side: the element of the last row that holds both top corners.
    int left = 0, right = 0;
    for (int n : mesh.topNodes) {
        if (model.Node(n).x == 0.0) left = n;
        if (model.Node(n).x == 1.0) right = n;
    }
    for (long e : mesh.elementsOfRow) {
        const KernelElement& k = model.elements[static_cast<std::size_t>(e)].kernel;
        const int corners = k.nodes[3] == 0 ? 3 : 4;
        bool hasLeft = false, hasRight = false;
        for (int c = 0; c < corners; ++c) {
            hasLeft = hasLeft || k.nodes[c] == left;
            hasRight = hasRight || k.nodes[c] == right;
        }
        if (hasLeft && hasRight)
            model.waterEdges.push_back(BoundaryEdge{left, 0, right, static_cast<int>(e) + 1, 0, 0, 0, q});
    }
    const int thermal = mesh.bottomNodes[0];
    model.PrescribeTemperature(thermal, 10.0);
    model.Boundary(thermal).thermalType = static_cast<int>(ThermalBoundaryCode::Temperature);
    model.Boundary(thermal).thermalValue = 10.0;
    return mesh;
}

// Sets up the boundaries and iterates until no head changes by more than `tolerance`; the number of
// iterations taken, or 0 when an operation failed or the loop did not settle.
int SolveWithPicard(CColumnModel& model, double tolerance, int limit = 200) {
    if (!model.Start() || !MatchEdgeBoundaries() || !SetUpHydraulicBoundaries() || !SetUpThermalBoundaries())
        return 0;
    for (int it = 1; it <= limit; ++it) {
        std::vector<double> before;
        for (const FixtureNode& n : model.nodes) before.push_back(n.head);
        model.run.iterationNumber = it;
        if (!AssembleSteadyEquations() || !model.system.SolveDirect() || !model.ReadSolution()) return 0;
        double change = 0.0;
        for (std::size_t i = 0; i < before.size(); ++i)
            change = std::max(change, std::fabs(model.nodes[i].head - before[i]));
        if (change < tolerance) return it;
    }
    return 0;
}

std::string LastText(const std::vector<std::string>& texts) {
    return texts.empty() ? "" : texts.back();
}

class BoundaryColumnTest : public NumericsFixture {};

// Saturated column, head 20 at the bottom and a unit flux q into the top: Darcy's law gives a head that
// rises upwards with the gradient q / K.
TEST_F(BoundaryColumnTest, UnitFluxOnTopGivesTheGradientQOverK) {
    for (ShapeCase c : {ShapeCase{ColumnShape::Quad8, 9}, ShapeCase{ColumnShape::Quad4, 4},
                        ShapeCase{ColumnShape::Tri6, 3}, ShapeCase{ColumnShape::Tri3, 1}}) {
        sink->Clear();
        CColumnModel model;
        ScopedColumnModel installed(model);
        MaterialProperties props;
        props.conductivity = 2e-6;
        const int material = model.AddMaterial(props);
        const double q = 1e-6, hBottom = 20.0;
        ColumnMesh mesh = BuildFluxColumn(model, c.shape, c.pointCount, material, 5, 10.0, hBottom, q);
        model.SetState(hBottom, 10.0);
        ASSERT_GT(SolveWithPicard(model, 1e-12), 0) << ShapeName(c.shape) << ": " << LastText(Texts());
        for (const FixtureNode& n : model.nodes)
            EXPECT_NEAR(n.head, hBottom + q / props.conductivity * n.y, 1e-9)
                << ShapeName(c.shape) << " " << n.y;
        double applied = 0.0;
        for (int n : mesh.topNodes) applied += model.Boundary(n).edgeFlux;
        EXPECT_NEAR(applied, q * 1.0, 1e-20) << ShapeName(c.shape);
        EXPECT_TRUE(Texts().empty()) << LastText(Texts());
    }
}

// Gardner's steady profile above a water table at y = 0 for K = Ks exp(alpha h), h the pressure head and
// v the upward flux (negative for infiltration): K(h(y)) = (Ks + v) exp(-alpha y) - v, so
// h(y) = ln(((Ks + v) exp(-alpha y) - v) / Ks) / alpha.
double GardnerPressureHead(double y, double Ks, double alpha, double v) {
    return std::log(((Ks + v) * std::exp(-alpha * y) - v) / Ks) / alpha;
}

struct GardnerResult {
    double maxError = -1.0;  // of the pressure head at the nodes; negative when the solution failed
    double bottomReaction = 0.0;
};

// A column of `rows` eight-node elements from the water table at y = 0 to y = 3, the upward flux v leaving
// through the top (Ks = 1e-5, alpha = 1 per metre).
GardnerResult SolveGardner(int rows, double v, const std::shared_ptr<pellora::RecordingMessageSink>& sink) {
    CColumnModel model;
    ScopedColumnModel installed(model);
    const double Ks = 1e-5, alpha = 1.0, L = 3.0, gammaW = model.settings.unitWeightOfWater;
    model.settings.maximumLogConductivityChange = 1e3;  // no limit on the change of K between iterations
    MaterialProperties props;
    props.conductivity = Ks;
    const int material = model.AddMaterial(props);
    // log10 K linear in the pressure from saturation down to 1000 kPa of suction, Ks above.
    const double pLow = -1000.0, slope = alpha / (gammaW * std::log(10.0));
    model.conductivity[material] = {{pLow, std::log10(Ks) + slope * pLow, slope},
                                    {0.0, std::log10(Ks), slope}};
    ColumnMesh mesh = BuildFluxColumn(model, ColumnShape::Quad8, 9, material, rows, L, 0.0, -v);
    model.SetState(0.0, 10.0);  // hydrostatic start
    GardnerResult result;
    if (SolveWithPicard(model, 1e-10) == 0) return result;
    result.maxError = 0.0;
    for (const FixtureNode& n : model.nodes)
        result.maxError =
            std::max(result.maxError, std::fabs((n.head - n.y) - GardnerPressureHead(n.y, Ks, alpha, v)));
    std::vector<double> water, heat;
    if (!model.NodalReactions(water, heat)) return GardnerResult{};
    for (int n : mesh.bottomNodes) result.bottomReaction += water[static_cast<std::size_t>(n - 1)];
    EXPECT_TRUE(sink->Texts().empty()) << LastText(sink->Texts());
    return result;
}

// The nodal error of the pressure head falls at least as the square of the element size and is below a
// millimetre on the finer meshes; what enters at the top leaves at the water table.
TEST_F(BoundaryColumnTest, SteadyInfiltrationAndEvaporationMatchGardner) {
    struct Case {
        const char* name;
        double v;  // upward flux: infiltration 0.3 Ks, evaporation 0.02 Ks (the limit above 3 m is 0.05 Ks)
    };
    for (Case c : {Case{"infiltration", -3e-6}, Case{"evaporation", 2e-7}}) {
        std::vector<GardnerResult> results;
        for (int rows : {3, 6, 12, 24}) {
            results.push_back(SolveGardner(rows, c.v, sink));
            ASSERT_GE(results.back().maxError, 0.0) << c.name << " " << rows << ": " << LastText(Texts());
            EXPECT_NEAR(results.back().bottomReaction, c.v, 1e-6 * std::fabs(c.v)) << c.name << " " << rows;
        }
        for (std::size_t i = 0; i + 1 < results.size(); ++i)
            EXPECT_GT(results[i].maxError / results[i + 1].maxError, 4.0) << c.name << " refinement " << i;
        EXPECT_LT(results[2].maxError, 1e-4) << c.name;
        EXPECT_LT(results[3].maxError, 1e-5) << c.name;
    }
}

}  // namespace
