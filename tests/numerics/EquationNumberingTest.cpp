#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "EquationTestSupport.h"
#include "numerics/equations/EquationNumbering.h"
#include "support/TestSoilModel.h"

using namespace pellora::test;

using namespace equation_test;

namespace {

// A small model store seen through both views: nodes with elevation, statuses and nodal fluxes; elements
// of eight slots. The soil model's other tables stay empty.
class TestModel : public CTestSoilModel, public CEquationModel {
public:
    struct Node {
        double y = 0.0;
        EquationStatus water = EquationStatus::Free;
        EquationStatus heat = EquationStatus::Free;
        double waterFlux = 0.0;
        double heatFlux = 0.0;
    };
    std::vector<Node> nodeStates;
    std::vector<std::array<int, 8>> elementNodes;
    std::vector<int> elementCounts;
    std::vector<NodeEquations> equations;
    int missingElements = 0;  // elements the store counts but cannot read
    CSparseSystem* waterHeatSystem = nullptr;

    long ElementCount() const override { return static_cast<long>(elementNodes.size()) + missingElements; }
    bool ReadElement(long index, SoilElement& element) const override {
        if (index < 0 || index >= static_cast<long>(elementNodes.size())) return false;
        element = SoilElement{{}, 1, 4, 0};
        for (int slot = 0; slot < 8; ++slot) element.nodes[slot] = elementNodes[index][slot];
        return true;
    }
    bool ReadNode(long number, SoilNode& node) const override {
        if (number < 1 || number > static_cast<long>(nodeStates.size())) return false;
        node = SoilNode{};
        node.y = nodeStates[number - 1].y;
        return true;
    }

    int NodeCount() const override { return static_cast<int>(nodeStates.size()); }
    EquationStatus GetEquationStatus(int node, EquationField field) const override {
        const Node& n = nodeStates[node];
        if (n.water == EquationStatus::NoEquation) return EquationStatus::NoEquation;
        return field == EquationField::Heat    ? n.heat
               : field == EquationField::Water ? n.water
                                               : EquationStatus::Free;
    }
    NodeEquations* NodeEquationTable() override {
        equations.resize(nodeStates.size(), NodeEquations{0, 0, 0});
        return equations.data();
    }
    double NodalFlux(int node, EquationField field) const override {
        return field == EquationField::Heat ? nodeStates[node].heatFlux : nodeStates[node].waterFlux;
    }
    // With `offerTables`, the statuses and fluxes are offered as whole tables as well, as the solver's
    // store offers them; the loops over every node then read those.
    bool offerTables = false;
    mutable std::vector<EquationStatus> statusTable[2];
    mutable std::vector<double> fluxTable[2];
    const EquationStatus* EquationStatusTable(EquationField field) const override {
        return Offered(field, statusTable, [&](int n) { return GetEquationStatus(n, field); });
    }
    const double* NodalFluxTable(EquationField field) const override {
        return Offered(field, fluxTable, [&](int n) { return NodalFlux(n, field); });
    }
    template <class T, class Read>
    const T* Offered(EquationField field, std::vector<T> (&tables)[2], Read read) const {
        if (!offerTables || field == EquationField::Gas) return nullptr;
        std::vector<T>& table = tables[static_cast<int>(field)];
        table.clear();
        for (int n = 0; n < NodeCount(); ++n) table.push_back(read(n));
        return table.data();
    }
    void SetElementEquationCount(int element, int count) override {
        elementCounts.resize(elementNodes.size(), -99);
        elementCounts[element] = count;
    }
    CSparseSystem* WaterHeatSystem() override { return waterHeatSystem; }

    // The lists the calculation thread builds from the numbering.
    std::vector<std::vector<int>> WaterHeatLists() const {
        std::vector<std::vector<int>> lists;
        for (const auto& e : elementNodes) {
            std::vector<int> list;
            for (int node : e)
                if (node != 0 && equations[node - 1].Water >= 0)
                    list.insert(list.end(), {equations[node - 1].Water, equations[node - 1].Heat});
            lists.push_back(list);
        }
        return lists;
    }
};

class EquationNumberingTest : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        model.settings.unitWeightOfWater = 9.81;
        InstallEquationModel(&model);
        InstallSoilModel(&model);
    }
    void TearDown() override {
        InstallEquationModel(nullptr);
        InstallSoilModel(nullptr);
    }
    TestModel model;
};

}  // namespace

TEST_F(EquationNumberingTest, OneFourNodeElement) {
    model.nodeStates.resize(4);
    model.elementNodes = {{1, 2, 3, 4, 0, 0, 0, 0}};
    ASSERT_EQ(NumberEquations(), 1);
    EXPECT_EQ(model.elementCounts, std::vector<int>{8});
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(model.equations[n].Water, 2 * n);
        EXPECT_EQ(model.equations[n].Heat, 2 * n + 1);
        EXPECT_EQ(model.equations[n].Gas, n);
    }
}

TEST_F(EquationNumberingTest, NodesWithoutEquationsLeaveNoGaps) {
    // Element 1 active (nodes 1, 2, 4, 5), element 2 of a null material shares nodes 2 and 5 and owns 3, 6;
    // node 7 is in no element. A mid-side slot of element 1 holds node 8.
    model.nodeStates.resize(8);
    for (int n : {2, 5, 6}) model.nodeStates[n].water = EquationStatus::NoEquation;  // nodes 3, 6, 7
    model.elementNodes = {{1, 2, 5, 4, 8, 0, 0, 0}, {2, 3, 6, 5, 0, 0, 0, 0}};
    ASSERT_EQ(NumberEquations(), 1);
    EXPECT_EQ(model.elementCounts, (std::vector<int>{10, 4}));
    const std::vector<std::array<int, 3>> expected = {{0, 1, 0}, {2, 3, 1},    {-1, -1, -1}, {4, 5, 2},
                                                      {6, 7, 3}, {-1, -1, -1}, {-1, -1, -1}, {8, 9, 4}};
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(model.equations[n].Water, expected[n][0]);
        EXPECT_EQ(model.equations[n].Heat, expected[n][1]);
        EXPECT_EQ(model.equations[n].Gas, expected[n][2]);
    }
}

TEST_F(EquationNumberingTest, ElementWithAMissingNodeIsRefusedBeforeAnythingIsNumbered) {
    model.nodeStates.resize(3);
    model.elementNodes = {{1, 2, 3, 0, 0, 0, 0, 0}, {1, 2, 4, 0, 0, 0, 0, 0}};
    EXPECT_EQ(NumberEquations(), 0);
    EXPECT_TRUE(model.elementCounts.empty());
    EXPECT_EQ(Texts(), std::vector<std::string>{"Element #2 refers to node 4, which is not in the model."});
    EXPECT_EQ(sink->Shown()[0].owner, 77);

    model.elementNodes.pop_back();
    model.missingElements = 1;
    sink->Clear();
    EXPECT_EQ(NumberEquations(), 0);
    EXPECT_TRUE(model.elementCounts.empty());
    EXPECT_EQ(Texts(), std::vector<std::string>{"Element #2 is not in the model."});

    // Without either view nothing is numbered, loaded or converted.
    model.missingElements = 0;
    InstallSoilModel(nullptr);
    EXPECT_EQ(NumberEquations(), 0);
    EXPECT_TRUE(std::isnan(PressureToHead(0, 1.0)));
    InstallEquationModel(nullptr);
    InstallSoilModel(&model);
    EXPECT_EQ(NumberEquations(), 0);
    EXPECT_EQ(ApplyBoundaryConditions(), 0);
    EXPECT_TRUE(std::isnan(HeadToPressure(0, 1.0)));
    EXPECT_EQ(Texts().size(), 6u);
    for (std::size_t i = 1; i < 6; ++i) EXPECT_EQ(Texts()[i], "The equation system of the run is not ready.");
}

TEST_F(EquationNumberingTest, PressureAndHeadConvertBothWays) {
    model.nodeStates.resize(3);
    model.nodeStates[0].y = 0.0;
    model.nodeStates[1].y = 12.5;
    model.nodeStates[2].y = -3.75;
    for (double unitWeight : {9.81, 62.4, 1.0}) {
        model.settings.unitWeightOfWater = unitWeight;
        for (int node = 0; node < 3; ++node)
            for (double head : {-1e6, -37.2, 0.0, 1e-9, 12.5, 4.2e3}) {
                double pressure = HeadToPressure(node, head);
                EXPECT_NEAR(pressure, (head - model.nodeStates[node].y) * unitWeight,
                            1e-12 * std::fabs(pressure) + 1e-12);
                EXPECT_NEAR(PressureToHead(node, pressure), head, 1e-12 * std::fabs(head) + 1e-12);
            }
    }
    EXPECT_EQ(HeadToPressure(1, 12.5), 0.0);  // a head at the node's elevation is zero pressure
    EXPECT_TRUE(std::isnan(PressureToHead(3, 1.0)));
    EXPECT_EQ(Texts(), std::vector<std::string>{"Node 4 does not exist."});
}

TEST_F(EquationNumberingTest, BoundaryLoadingPutsLoadsInFirstAndPrescribedValuesLast) {
    // Four nodes of one element; node 1 water and heat prescribed, node 2 water prescribed and a heat load,
    // node 3 water load and zero heat load, node 4 without loads. Loaded twice, reading the statuses and
    // fluxes node by node and then from whole tables: the second loading starts from lists the first left.
    model.nodeStates.resize(4);
    for (int n = 0; n < 4; ++n) model.nodeStates[n].y = 1.0 * n;
    model.nodeStates[0] = {0.0, EquationStatus::Prescribed, EquationStatus::Prescribed, 5.0, 20.0};
    model.nodeStates[1] = {1.0, EquationStatus::Prescribed, EquationStatus::Free, 1.0, -3.0};
    model.nodeStates[2] = {2.0, EquationStatus::Free, EquationStatus::Free, 0.25, 0.0};
    model.elementNodes = {{1, 2, 3, 4, 0, 0, 0, 0}};
    ASSERT_EQ(NumberEquations(), 1);
    for (bool tables : {false, true}) {
        SCOPED_TRACE(tables);
        model.offerTables = tables;
        OwnedLists lists(model.WaterHeatLists());
        CSparseSystem system;
        ASSERT_EQ(system.SetStructure(lists.lists), 1);
        model.waterHeatSystem = &system;
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(AddBlock(system, {i}, {{2.0}}));  // uncoupled: b shows the loading

        ASSERT_EQ(ApplyBoundaryConditions(), 1);
        // Prescribed rows read 2 x = 2 v, with water values as pressures; loads stay on free rows.
        EXPECT_EQ(system.RightHandSide(),
                  (std::vector<double>{2 * 5.0 * 9.81, 2 * 20.0, 2 * 0.0, -3.0, 0.25, 0.0, 0.0, 0.0}));
        for (int eq : {0, 1, 2}) EXPECT_TRUE(system.IsPrescribed(eq));
        for (int eq : {3, 4, 5, 6, 7}) EXPECT_FALSE(system.IsPrescribed(eq));
        ASSERT_EQ(system.SolveDirect(), 1);
        std::vector<double> x = SolutionOf(system);
        EXPECT_EQ(PressureToHead(0, x[0]), 5.0);
        EXPECT_EQ(PressureToHead(1, x[2]), 1.0);
        EXPECT_EQ(x[1], 20.0);
        model.waterHeatSystem = nullptr;
    }
    EXPECT_TRUE(Texts().empty());
}

// Steady seepage and conduction through a vertical strip of unit-square bilinear elements, 1 wide and 10
// long, head and temperature fixed at both ends, no flow across the long sides: head and temperature are
// linear along the strip. The water equation is written for pressure, so the gravity loads the assembly
// collects in the nodal flux table (-G y per free node, G the liquid conductivity matrix) go in too.
TEST_F(EquationNumberingTest, StripWithFixedEndsGivesTheLinearProfile) {
    const int columns = 11;  // sections of two nodes down the strip; section i lies at elevation -i
    const double conductivity = 1e-5, gamma = 9.81;
    model.settings.unitWeightOfWater = gamma;
    model.nodeStates.resize(2 * columns);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < columns; ++i) {
            TestModel::Node& node = model.nodeStates[row * columns + i];
            node.y = -double(i);
            if (i == 0) node = {node.y, EquationStatus::Prescribed, EquationStatus::Prescribed, 10.0, 4.0};
            if (i == columns - 1)
                node = {node.y, EquationStatus::Prescribed, EquationStatus::Prescribed, 15.0, -1.0};
        }
    for (int i = 0; i + 1 < columns; ++i)
        model.elementNodes.push_back({i + 1, i + 2, columns + i + 2, columns + i + 1, 0, 0, 0, 0});
    ASSERT_EQ(NumberEquations(), 1);
    OwnedLists lists(model.WaterHeatLists());
    CSparseSystem system;
    ASSERT_EQ(system.SetStructure(lists.lists), 1);
    model.waterHeatSystem = &system;
    const double k[4][4] = {{4, -1, -2, -1}, {-1, 4, -1, -2}, {-2, -1, 4, -1}, {-1, -2, -1, 4}};
    const std::vector<std::vector<int>> waterHeatLists = model.WaterHeatLists();
    for (std::size_t e = 0; e < model.elementNodes.size(); ++e) {
        std::vector<std::vector<double>> block(8, std::vector<double>(8, 0.0));
        for (int a = 0; a < 4; ++a) {
            TestModel::Node& node = model.nodeStates[model.elementNodes[e][a] - 1];
            for (int b = 0; b < 4; ++b) {
                const double g = conductivity * k[a][b] / 6.0;
                block[2 * a][2 * b] = g / gamma;
                block[2 * a + 1][2 * b + 1] = 150.0 * k[a][b] / 6.0;
                if (node.water == EquationStatus::Free)
                    node.waterFlux -= g * model.nodeStates[model.elementNodes[e][b] - 1].y;
            }
        }
        ASSERT_TRUE(AddBlock(system, waterHeatLists[e], block));
    }
    ASSERT_EQ(ApplyBoundaryConditions(), 1);
    for (bool iterative : {false, true}) {
        SCOPED_TRACE(iterative);
        if (iterative)
            ASSERT_EQ(system.SolveIterative(1e-12, 500), IterativeSolveOutcome::Converged);
        else
            ASSERT_EQ(system.SolveDirect(), 1);
        std::vector<double> x = SolutionOf(system);
        for (int node = 0; node < 2 * columns; ++node) {
            const double s = (node % columns) / double(columns - 1);
            EXPECT_NEAR(PressureToHead(node, x[model.equations[node].Water]), 10.0 + 5.0 * s, 1e-9);
            EXPECT_NEAR(x[model.equations[node].Heat], 4.0 - 5.0 * s, 1e-10);
        }
    }
}
