// The steady and transient assemblies of the coupled water and heat equations: which nodes take which
// loads, lumping, time weighting, stop and missing views, and the physics they must keep: hydrostatic
// equilibrium, the steady limit of a long step, and the water and heat balance of a step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EquationTestSupport.h"
#include "numerics/assembly/ElementReuse.h"
#include "numerics/assembly/NodalWaterStorage.h"
#include "numerics/assembly/WaterHeatAssembly.h"
#include "support/NumericsFixture.h"

using namespace pellora::test;

namespace {

const std::vector<double> kLeftLevels{0.0, 2.1, 3.9, 6.2, 8.0, 10.0};
const std::vector<double> kRightLevels{0.0, 1.8, 4.3, 5.9, 8.3, 10.0};

std::string LastText(const std::vector<std::string>& texts) {
    return texts.empty() ? "" : texts.back();
}

class WaterHeatAssemblyTest : public NumericsFixture {
protected:
    // A skewed column of the given shape, saturated (head 20) at 10 degrees, temperature held at node 1.
    ColumnMesh Column(ColumnShape shape, int pointCount, MaterialProperties props = {}) {
        const int material = model.AddMaterial(props);
        ColumnMesh mesh = BuildColumn(model, shape, material, 1.5, kLeftLevels, kRightLevels, pointCount);
        model.PrescribeTemperature(1, 10.0);
        model.SetState(20.0, 10.0);
        return mesh;
    }
    void Start() { ASSERT_TRUE(model.Start()) << LastText(Texts()); }
    // The column in the second iteration of a transient run's second step, its bottom held at
    // `bottomHead` and every node at `head` now and at the step's start, and its matrix kept as
    // assembled, as the iterative solve has it.
    void StartSecondStep(const ColumnMesh& mesh, double bottomHead, double head) {
        model.settings.analysisType = AnalysisType::Transient;
        model.PrescribeHead(mesh.bottomNodes[0], bottomHead);
        model.SetState(head, 10.0);
        Start();
        model.timeWeighting = 0.5;
        model.timeIncrements = {10.0, 10.0};
        model.run.currentStepNumber = 2;
        model.run.iterationNumber = 2;
        model.system.KeepAssembledMatrix(true);
    }
    double Water(int node) const { return model.waterFlux[static_cast<std::size_t>(node - 1)]; }
    double Heat(int node) const { return model.heatFlux[static_cast<std::size_t>(node - 1)]; }

    CFixtureModel model;
    ScopedFixtureModel installed{model};
};

TEST_F(WaterHeatAssemblyTest, NullMaterialElementsContributeNothing) {
    // Element 1 is active, element 2 of a null material shares its right side; the far nodes of element 2
    // belong to no active element and have no equations, whatever boundary flux they were given.
    const int soil = model.AddMaterial({});
    const int none = model.AddNullMaterial();
    int n1 = model.AddNode(1, 1), n2 = model.AddNode(0, 1), n3 = model.AddNode(0, 0),
        n4 = model.AddNode(1, 0);
    int n5 = model.AddNode(2, 1), n6 = model.AddNode(2, 0);
    model.AddElement({n1, n2, n3, n4}, soil, 4);
    model.AddElement({n5, n1, n4, n6}, none, 4);
    model.PrescribeHead(n3, 5.0);
    model.PrescribeTemperature(n3, 10.0);
    model.Node(n5).hydraulicValue = 7.0;
    model.Node(n6).thermalValue = 7.0;
    model.SetState(5.0, 10.0);
    Start();
    EXPECT_EQ(model.system.EquationCount(), 8);
    EXPECT_EQ(model.elementEquationCounts[1], 4);  // its two shared nodes
    for (int n : {n5, n6}) {
        EXPECT_EQ(model.nodeEquations[static_cast<std::size_t>(n - 1)].Water, -1);
        EXPECT_EQ(model.nodeEquations[static_cast<std::size_t>(n - 1)].Heat, -1);
    }
    ASSERT_TRUE(model.SolveSteady()) << LastText(Texts());
    for (int n : {n5, n6}) {
        EXPECT_EQ(Water(n), 0.0);
        EXPECT_EQ(Heat(n), 0.0);
    }
    for (int n : {n1, n2, n3, n4}) EXPECT_NEAR(model.Node(n).head, 5.0, 1e-12);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(WaterHeatAssemblyTest, PrescribedNodesKeepTheirValuesAndFreeNodesTakeTheLoads) {
    ColumnMesh mesh = Column(ColumnShape::Quad4, 4);
    const int headNode = mesh.bottomNodes[0];
    const int fluxNode = mesh.topNodes[0];
    model.PrescribeHead(headNode, 20.0);
    Start();
    for (AnalysisType type : {AnalysisType::SteadyState, AnalysisType::Transient}) {
        model.settings.analysisType = type;
        model.timeIncrements = {100.0};
        model.run.currentStepNumber = 1;
        const double dt = type == AnalysisType::Transient ? 100.0 : 1.0;
        auto assemble = [&] {
            return type == AnalysisType::Transient ? AssembleTransientEquations() : AssembleSteadyEquations();
        };
        model.Node(fluxNode).hydraulicValue = 0.0;
        model.Node(fluxNode).thermalValue = 0.0;
        ASSERT_EQ(assemble(), 1) << LastText(Texts());
        const double waterWithout = Water(fluxNode), heatWithout = Heat(fluxNode);
        model.Node(fluxNode).hydraulicValue = 2.5e-6;
        model.Node(fluxNode).thermalValue = 4.0;
        ASSERT_EQ(assemble(), 1) << LastText(Texts());
        // Held values stay as they are: no gravity, storage or time weighting.
        EXPECT_EQ(Water(headNode), 20.0);
        EXPECT_EQ(Heat(1), 10.0);
        // A Free node adds its flux (times dt over a step) to the element loads.
        EXPECT_NEAR(Water(fluxNode) - waterWithout, dt * 2.5e-6, 1e-12 * std::fabs(waterWithout) + 1e-20);
        EXPECT_NEAR(Heat(fluxNode) - heatWithout, dt * 4.0, 1e-12 * std::fabs(heatWithout) + 1e-12);
        if (type == AnalysisType::SteadyState) {
            EXPECT_EQ(heatWithout, 0.0);  // no element loads on heat rows
        }
    }
    EXPECT_TRUE(Texts().empty());
}

TEST_F(WaterHeatAssemblyTest, OneHeldHeadGivesHydrostaticEquilibrium) {
    // No flow anywhere: every head equals the one held, although the pressures vary with elevation.
    for (ColumnShape shape : {ColumnShape::Quad8, ColumnShape::Tri3}) {
        CFixtureModel column;
        ScopedFixtureModel use(column);
        const int material = column.AddMaterial({});
        ColumnMesh mesh = BuildColumn(column, shape, material, 1.5, kLeftLevels, kRightLevels,
                                      shape == ColumnShape::Tri3 ? 1 : 9);
        column.PrescribeHead(mesh.bottomNodes[0], 13.0);
        column.PrescribeTemperature(1, 10.0);
        column.SetState(20.0, 10.0);
        ASSERT_TRUE(column.Start()) << LastText(Texts());
        ASSERT_TRUE(column.SolveSteady()) << LastText(Texts());
        for (const FixtureNode& n : column.nodes)
            EXPECT_NEAR(n.head, 13.0, 1e-10) << ShapeName(shape) << " " << n.y;
    }
    EXPECT_TRUE(Texts().empty());
}

TEST_F(WaterHeatAssemblyTest, StopEndsTheAssemblyBeforeTheNextElement) {
    Column(ColumnShape::Quad4, 4);
    model.PrescribeHead(1, 20.0);
    Start();
    model.computing = false;
    EXPECT_EQ(AssembleSteadyEquations(), 0);
    model.timeIncrements = {1.0};
    model.run.currentStepNumber = 1;
    EXPECT_EQ(AssembleTransientEquations(), 0);
    EXPECT_TRUE(Texts().empty());
    // Nothing of the mesh was integrated.
    for (int i = 0; i < model.system.Matrix().nnz; ++i)
        EXPECT_EQ(model.system.Matrix().values[static_cast<std::size_t>(i)], 0.0);
}

TEST_F(WaterHeatAssemblyTest, MissingViewsOrTimeStepAreReported) {
    Column(ColumnShape::Quad4, 4);
    model.PrescribeHead(1, 20.0);
    Start();
    {
        CAssemblyModel* previous = InstallAssemblyModel(nullptr);
        EXPECT_EQ(AssembleSteadyEquations(), 0);
        InstallAssemblyModel(previous);
    }
    {
        model.systemInstalled = false;
        EXPECT_EQ(AssembleTransientEquations(), 0);
        model.systemInstalled = true;
    }
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[0], "The equation system of the run is not ready.");
    EXPECT_EQ(Texts()[1], "The equation system of the run is not ready.");
    sink->Clear();
    model.timeIncrements = {1.0};
    model.run.currentStepNumber = 3;
    EXPECT_EQ(AssembleTransientEquations(), 0);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], "Time step 3 is not in the model.");
}

// The pattern is built from the element lists the numbering gave; an element whose equations it does not
// couple is a wiring fault, which the test build stops at (a release build leaves such entries out).
TEST_F(WaterHeatAssemblyTest, AnElementOutsideThePatternIsAWiringFault) {
    Column(ColumnShape::Quad4, 4);
    model.PrescribeHead(1, 20.0);
    Start();
    std::vector<std::vector<int>> uncoupled;
    for (int i = 0; i < model.system.EquationCount(); ++i) uncoupled.push_back({i});
    equation_test::OwnedLists lists(uncoupled);
    ASSERT_EQ(model.system.SetStructure(lists.lists), 1);
    EXPECT_DEBUG_DEATH(static_cast<void>(AssembleSteadyEquations()), "outside the sparse pattern");
}

TEST(LumpStorageMatrix, KeepsTheTotalOnTheDiagonal) {
    // The consistent mass of a triangle of area 6: 6 / 12 x [2 1 1; 1 2 1; 1 1 2] lumps to 2 per node.
    double S[8][8] = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) S[r][c] = 0.5 * (r == c ? 2.0 : 1.0);
    LumpStorageMatrix(S);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) EXPECT_DOUBLE_EQ(S[r][c], r == c && r < 3 ? 2.0 : 0.0) << r << c;

    // A trace of 1e-20 or less in magnitude lumps to nothing.
    double T[8][8] = {};
    T[0][0] = 1e-21;
    T[0][1] = T[1][0] = 5.0;
    LumpStorageMatrix(T);
    for (auto& row : T)
        for (double v : row) EXPECT_EQ(v, 0.0);
}

// A bilinear square whose first integration point has 100 times the heat capacity of the others, as a
// point in phase change has: lumped by rows, the heat stored for any nodal temperature change is each
// point's capacity times the change interpolated to that point; the diagonal scaling misplaces it.
TEST(LumpStorageMatrix, ByRowsKeepsEachPointsHeatWithItsOwnTemperatureChange) {
    const double g = 1.0 / std::sqrt(3.0);
    const double points[4][2] = {{-g, -g}, {g, -g}, {g, g}, {-g, g}};
    const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const double capacity[4] = {100.0, 1.0, 1.0, 1.0};
    double S[8][8] = {}, N[4][4];
    for (int p = 0; p < 4; ++p) {
        for (int i = 0; i < 4; ++i)
            N[p][i] = 0.25 * (1 + points[p][0] * corners[i][0]) * (1 + points[p][1] * corners[i][1]);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) S[r][c] += capacity[p] * N[p][r] * N[p][c];
    }
    double byRows[8][8], scaled[8][8];
    std::copy(&S[0][0], &S[0][0] + 64, &byRows[0][0]);
    std::copy(&S[0][0], &S[0][0] + 64, &scaled[0][0]);
    LumpStorageMatrixByRows(byRows);
    LumpStorageMatrix(scaled);
    const std::vector<std::vector<double>> changes{{1.0, 0.2, -0.5, 0.3}, {-2.0, -1.0, 0.0, -1.5}};
    for (const std::vector<double>& dT : changes) {
        double atPoints = 0.0, rows = 0.0, diagonal = 0.0;
        for (int p = 0; p < 4; ++p)
            for (int i = 0; i < 4; ++i) atPoints += capacity[p] * N[p][i] * dT[static_cast<std::size_t>(i)];
        for (int i = 0; i < 4; ++i) {
            rows += byRows[i][i] * dT[static_cast<std::size_t>(i)];
            diagonal += scaled[i][i] * dT[static_cast<std::size_t>(i)];
        }
        EXPECT_NEAR(rows, atPoints, 1e-12 * std::fabs(atPoints));
        EXPECT_GT(std::fabs(diagonal - atPoints), 0.05 * std::fabs(atPoints));
    }
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            if (r != c) {
                EXPECT_EQ(byRows[r][c], 0.0);
            }
        }
}

// With a vanishing step the transient matrix is the storage matrix: its water block is diagonal where the
// elements have no mid-side node (the water is stored at the nodes) and consistent where they have one;
// its heat block is diagonal on every element.
TEST_F(WaterHeatAssemblyTest, WaterStorageIsLumpedWithoutMidSideNodesAndHeatStorageOnEveryShape) {
    struct Case {
        ColumnShape shape;
        int pointCount;
        bool lumpedWater;
    };
    for (Case c : {Case{ColumnShape::Quad4, 4, true}, Case{ColumnShape::Tri3, 3, true},
                   Case{ColumnShape::Quad8, 9, false}, Case{ColumnShape::Tri6, 3, false},
                   Case{ColumnShape::Quad5, 9, false}}) {
        CFixtureModel column;
        ScopedFixtureModel use(column);
        column.settings.analysisType = AnalysisType::Transient;
        MaterialProperties props;
        props.compressibility = 1e-4;
        const int material = column.AddMaterial(props);
        BuildColumn(column, c.shape, material, 1.5, kLeftLevels, kRightLevels, c.pointCount);
        column.PrescribeTemperature(1, 10.0);
        column.SetState(20.0, 10.0);
        ASSERT_TRUE(column.Start()) << LastText(Texts());
        column.timeIncrements = {1e-12};
        column.run.currentStepNumber = 1;
        ASSERT_EQ(AssembleTransientEquations(), 1) << LastText(Texts());
        const CCsrMatrix& A = column.system.Matrix();
        double waterOff = 0.0, waterDiagonal = 0.0, heatOff = 0.0, heatDiagonal = 0.0;
        for (int i = 0; i < A.rows; ++i)
            for (int k = A.rowStarts[static_cast<std::size_t>(i)];
                 k < A.rowStarts[static_cast<std::size_t>(i) + 1]; ++k) {
                const int j = A.columnIndices[static_cast<std::size_t>(k)];
                const double v = std::fabs(A.values[static_cast<std::size_t>(k)]);
                if (i % 2 != j % 2) continue;  // water-heat couplings
                double& diagonal = i % 2 == 0 ? waterDiagonal : heatDiagonal;
                double& off = i % 2 == 0 ? waterOff : heatOff;
                if (i == j)
                    diagonal = std::max(diagonal, v);
                else
                    off = std::max(off, v);
            }
        ASSERT_GT(waterDiagonal, 0.0);
        ASSERT_GT(heatDiagonal, 0.0);
        if (c.lumpedWater)
            EXPECT_LT(waterOff, 1e-6 * waterDiagonal) << ShapeName(c.shape);
        else
            EXPECT_GT(waterOff, 0.1 * waterDiagonal) << ShapeName(c.shape);
        EXPECT_LT(heatOff, 1e-6 * heatDiagonal) << ShapeName(c.shape);
    }
    EXPECT_TRUE(Texts().empty()) << LastText(Texts());
}

// Boundary fluxes over a step are dt ((1 - theta) Qprev + theta Q), theta being 1 on the first step.
TEST_F(WaterHeatAssemblyTest, BoundaryFluxesAreWeightedOverTheStep) {
    ColumnMesh mesh = Column(ColumnShape::Quad4, 4);
    model.settings.analysisType = AnalysisType::Transient;
    model.PrescribeHead(mesh.bottomNodes[0], 20.0);
    const int node = mesh.topNodes[0];
    Start();
    model.timeWeighting = 0.25;
    model.timeIncrements = {10.0, 10.0};
    auto loads = [&](int step, double q, double qPrevious) {
        model.run.currentStepNumber = step;
        model.Node(node).hydraulicValue = q;
        model.Node(node).thermalValue = 1e3 * q;
        model.previousWaterFlux[static_cast<std::size_t>(node - 1)] = qPrevious;
        model.previousHeatFlux[static_cast<std::size_t>(node - 1)] = 1e3 * qPrevious;
        EXPECT_EQ(AssembleTransientEquations(), 1) << LastText(Texts());
        return std::pair{Water(node), Heat(node)};
    };
    for (int step : {1, 2}) {
        const auto base = loads(step, 0.0, 0.0);
        const auto loaded = loads(step, 3e-6, 5e-6);
        const double theta = step == 1 ? 1.0 : 0.25;
        const double expected = 10.0 * ((1.0 - theta) * 5e-6 + theta * 3e-6);
        EXPECT_NEAR(loaded.first - base.first, expected, 1e-9 * expected + 1e-14 * std::fabs(base.first))
            << step;
        EXPECT_NEAR(loaded.second - base.second, 1e3 * expected,
                    1e-9 * 1e3 * expected + 1e-14 * std::fabs(base.second))
            << step;
    }
}

// An assembly that takes unchanged elements as they were, where A holds the last assembly's sums, adds
// again only the loads of the nodes a changed element or a changed boundary term reaches and passes the
// other elements by: every node's load and every entry of A come out as a whole assembly gives them, to
// the bit. The boundary
// terms change here while no node does: the previous step's flux of a free node, or the value of a held
// temperature.
TEST_F(WaterHeatAssemblyTest, AnAssemblyThatPassesKeptElementsByGivesEveryLoadOfAWholeOne) {
    ColumnMesh mesh = Column(ColumnShape::Quad4, 4);
    StartSecondStep(mesh, 20.0, 12.0);  // unsaturated: storage and Newton's loads are not zero
    const int top = mesh.topNodes[0];
    const struct {
        const char* name;
        std::size_t node;  // from 0
        double* value;
    } changes[] = {
        {"nothing", 0, nullptr},
        {"a free node's previous water flux", std::size_t(top - 1), &model.previousWaterFlux[top - 1]},
        {"a free node's previous heat flux", std::size_t(top - 1), &model.previousHeatFlux[top - 1]},
        {"a held temperature", 0, &model.Node(1).thermalValue},
    };
    // Between the first assembly and the change: nothing, another assembly (the last one then renewed
    // part of A itself), or after the change an assembly that was stopped (nothing of it may be taken).
    enum class Between { Nothing, AnAssembly, AStoppedAssembly };
    for (const auto& change : changes)
        for (const Between between : {Between::Nothing, Between::AnAssembly, Between::AStoppedAssembly}) {
            const char* const kBetween[] = {"nothing", "an assembly", "a stopped assembly"};
            SCOPED_TRACE(change.name + std::string(", between: ") + kBetween[static_cast<int>(between)]);
            std::vector<double> water, heat, matrix;
            long taken = 0;
            {
                ReuseUnchangedElements reuse(true);
                ASSERT_EQ(AssembleTransientEquations(), 1) << LastText(Texts());
                if (between == Between::AnAssembly) {
                    ASSERT_EQ(AssembleTransientEquations(), 1);
                }
                if (change.value != nullptr) *change.value += 2.5e-6;
                if (between == Between::AStoppedAssembly) {
                    model.computing = false;
                    EXPECT_EQ(AssembleTransientEquations(), 0);
                    model.computing = true;
                }
                const long before = reuse.Taken();
                ASSERT_EQ(AssembleTransientEquations(), 1) << LastText(Texts());
                water = model.waterFlux;
                heat = model.heatFlux;
                matrix = model.system.Matrix().values;
                taken = reuse.Taken() - before;
            }
            // All but the elements of the changed node are taken, unless the last assembly was stopped.
            if (between != Between::AStoppedAssembly) {
                EXPECT_GE(taken, static_cast<long>(model.elements.size()) - 1);
            }
            ASSERT_EQ(AssembleTransientEquations(), 1) << LastText(Texts());
            EXPECT_EQ(water, model.waterFlux);
            EXPECT_EQ(heat, model.heatFlux);
            EXPECT_EQ(matrix, model.system.Matrix().values);
        }
}

// Kept elements follow Newton's step for K as the iterations turn it off and on: each assembly, whether it
// takes every kept element after a turn or renews only the rows of a node that moved, gives the loads and
// matrix of an assembly that evaluates every element, to the bit. An element evaluated again under one
// linearisation is taken under the other after the next turn.
TEST_F(WaterHeatAssemblyTest, KeptElementsFollowNewtonsStepAsItIsTurnedOffAndOn) {
    ColumnMesh mesh = Column(ColumnShape::Quad4, 4);
    model.conductivity[1] = {{-3000.0, -9.0, 0.0}, {-500.0, -6.5, 0.002}, {0.0, -5.0, 0.0}};
    StartSecondStep(mesh, 2.0, -5.0);  // pressure heads of -5 m to -15 m, where K falls with the pressure
    FixtureNode& top = model.Node(mesh.topNodes[0]);
    const struct {
        bool newton;
        bool moved;  // the top node's head moves before the assembly
    } iterations[] = {{true, false}, {false, false}, {false, true}, {true, false},
                      {true, true},  {false, false}, {true, false}};
    auto assembleEach = [&](bool reuse, long& taken) {
        top.head = -5.0;
        std::vector<std::vector<double>> results;
        ReuseUnchangedElements scope(reuse);
        for (const auto& iteration : iterations) {
            if (iteration.moved) top.head -= 0.75;
            model.run.conductivityNewton = iteration.newton;
            EXPECT_EQ(AssembleTransientEquations(), 1) << LastText(Texts());
            std::vector<double> result = model.system.Matrix().values;
            result.insert(result.end(), model.waterFlux.begin(), model.waterFlux.end());
            result.insert(result.end(), model.heatFlux.begin(), model.heatFlux.end());
            results.push_back(result);
        }
        taken = scope.Taken();
        return results;
    };
    long taken = 0;
    const auto expected = assembleEach(false, taken);
    EXPECT_NE(expected[0], expected[1]) << "Newton's step changes nothing here";
    const auto actual = assembleEach(true, taken);
    // After the first, every assembly takes all elements but those of the top node when it moved.
    EXPECT_GE(taken, static_cast<long>((std::size(iterations) - 1) * (model.elements.size() - 1)));
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n)
        EXPECT_TRUE(actual[n] == expected[n]) << "assembly " << n;
}

// A hydrostatic column without flow stays hydrostatic over steps of any weighting: gravity acts over the
// whole step, not only over its implicit part.
TEST_F(WaterHeatAssemblyTest, HydrostaticColumnStaysAtRestOverWeightedSteps) {
    MaterialProperties props;
    props.compressibility = 1e-5;
    Column(ColumnShape::Quad4, 4, props);
    model.settings.analysisType = AnalysisType::Transient;
    model.timeWeighting = 0.5;
    Start();
    for (int step = 1; step <= 3; ++step) {
        ASSERT_TRUE(model.Step(86400.0)) << LastText(Texts());
        for (const FixtureNode& n : model.nodes)
            EXPECT_NEAR(n.head, 20.0, 1e-9) << "step " << step << " y " << n.y;
    }
}

// A step far longer than the column's consolidation time reaches the steady linear heads.
TEST_F(WaterHeatAssemblyTest, LongStepReachesTheSteadySolution) {
    ColumnMesh mesh = Column(ColumnShape::Quad8, 9);
    model.settings.analysisType = AnalysisType::Transient;
    for (int n : mesh.bottomNodes) model.PrescribeHead(n, 5.0);
    for (int n : mesh.topNodes) model.PrescribeHead(n, 12.0);
    Start();
    ASSERT_TRUE(model.Step(1e15)) << LastText(Texts());
    for (const FixtureNode& n : model.nodes) EXPECT_NEAR(n.head, 5.0 + 0.7 * n.y, 1e-7) << n.y;
}

// One implicit step over every element shape: the water stored (the nodal volumes times the change of
// their water contents, or its consistent form on elements with mid-side nodes) and the heat stored (the heat
// storage matrix as the step lumps it, times the change of temperature) equal dt times what entered through
// the boundary, the held temperature's reaction included.
class StepBalanceOfShape : public WaterHeatAssemblyTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(StepBalanceOfShape, StepConservesWaterAndHeat) {
    MaterialProperties props;
    props.compressibility = 1e-4;
    ColumnMesh mesh = Column(GetParam().shape, GetParam().pointCount, props);
    model.settings.analysisType = AnalysisType::Transient;
    const double q = 2e-6, qh = 15.0, dt = 3600.0;
    for (int n : mesh.topNodes) {
        model.Node(n).hydraulicValue = q;
        model.Node(n).thermalValue = qh;
    }
    Start();
    std::vector<FixtureNode> before = model.nodes;
    ASSERT_TRUE(model.Step(dt, 1)) << LastText(Texts());

    double storedWater = 0.0, storedHeat = 0.0;
    for (std::size_t e = 0; e < model.elements.size(); ++e) {
        double Kh[8][8], Sh[8][8], Vh[8][8];
        ASSERT_TRUE(ComputeHeatElementMatrices(static_cast<long>(e), Kh, Sh, Vh));
        NodalWaterStorage storage;
        ASSERT_TRUE(ComputeNodalWaterStorage(static_cast<long>(e), storage));
        const int* slots = model.elements[e].kernel.nodes;
        if (std::any_of(slots + 4, slots + 8, [](int n) { return n != 0; }))
            LumpStorageMatrix(Sh);
        else
            LumpStorageMatrixByRows(Sh);
        for (int r = 0; r < 8; ++r) {
            if (slots[r] == 0) continue;
            storedWater += StoredOverStep(storage, r);
            for (int c = 0; c < 8; ++c) {
                if (slots[c] == 0) continue;
                const FixtureNode& now = model.Node(slots[c]);
                const FixtureNode& then = before[static_cast<std::size_t>(slots[c] - 1)];
                storedHeat += Sh[r][c] * (now.temperature - then.temperature);
            }
        }
    }
    std::vector<double> water, heat;
    ASSERT_TRUE(model.NodalReactions(water, heat));
    const double inflow = dt * q * static_cast<double>(mesh.topNodes.size());
    const double heatIn = dt * (qh * static_cast<double>(mesh.topNodes.size()) + heat[0]);  // node 1 is held
    ASSERT_GT(storedWater, 0.0);
    EXPECT_NEAR(storedWater, inflow, 1e-8 * inflow);
    EXPECT_NEAR(storedHeat, heatIn, 1e-8 * std::fabs(dt * qh));
    EXPECT_TRUE(Texts().empty()) << LastText(Texts());
}

INSTANTIATE_TEST_SUITE_P(EveryElementShape, StepBalanceOfShape, ::testing::ValuesIn(kEveryElementShape),
                         ShapeCaseName);

// A head step at the base of a saturated, compressible column diffuses up it as a function of height
// alone, so every node of a level keeps the same head. Elements with mid-side nodes store water
// consistently: lumped, their mid-side nodes would part from the corners of their level by 0.01 m here.
class HeadStepOfShape : public WaterHeatAssemblyTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(HeadStepOfShape, EveryNodeOfALevelKeepsTheSameHead) {
    MaterialProperties props;
    props.compressibility = 1e-4;  // c_v = K / (gamma_w m_v) = 0.0102 m2/s
    std::vector<double> levels;
    for (int j = 0; j <= 20; ++j) levels.push_back(0.1 * j);
    const int material = model.AddMaterial(props);
    const ColumnMesh mesh =
        BuildColumn(model, GetParam().shape, material, 0.2, levels, levels, GetParam().pointCount);
    model.settings.analysisType = AnalysisType::Transient;
    model.SetState(20.0, 10.0);
    model.PrescribeTemperature(1, 10.0);
    for (int n : mesh.bottomNodes) model.PrescribeHead(n, 25.0);
    Start();
    for (int step = 0; step < 20; ++step) ASSERT_TRUE(model.Step(1.0)) << LastText(Texts());

    double largestSpread = 0.0, lowestHead = 25.0;
    for (const FixtureNode& a : model.nodes)
        for (const FixtureNode& b : model.nodes)
            if (a.y == b.y) largestSpread = std::max(largestSpread, std::fabs(a.head - b.head));
    for (const FixtureNode& n : model.nodes)
        if (n.y <= 0.3) lowestHead = std::min(lowestHead, n.head);
    EXPECT_LT(largestSpread, 1e-6);
    EXPECT_GT(lowestHead, 22.0);  // the step has climbed the column's foot
    EXPECT_TRUE(Texts().empty()) << LastText(Texts());
}

INSTANTIATE_TEST_SUITE_P(StraightColumns, HeadStepOfShape,
                         ::testing::Values(ShapeCase{ColumnShape::Quad8, 4},
                                           ShapeCase{ColumnShape::Quad8, 9}),
                         ShapeCaseName);

}  // namespace
