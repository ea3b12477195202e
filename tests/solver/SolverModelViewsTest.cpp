// The solver's views read a block of nodes as they read each node on its own, and stop where the node
// table ends.

#include <cmath>
#include <cstring>
#include <vector>

#include "numerics/boundary/BoundaryModel.h"
#include "numerics/properties/SoilModel.h"
#include "solver/AnalysisStart.h"
#include "solver/DataFileText.h"
#include "solver/InitialConditions.h"
#include "solver/MaterialFunctions.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

// Gives the tests a small column that went through a real data file and PrepareRun, then
// overwrites the state tables with values worked out from the node index. A test can thus tell
// from a value which node and which field it came from.
class SolverModelViewsTest : public SolverRunTest {
protected:
    static constexpr long kNodes = 10;

    // A column of five rows of two nodes. Every field the views read differs from node to node, so a
    // block shifted by one node reads differently.
    void SetUp() override {
        SolverRunTest::SetUp();
        DataFileModel m;
        m.title = "Column";
        m.materials.push_back({1, 1, 1, 1});
        m.conductivity.push_back({"K", {{-100.0, 1e-7}, {0.0, 1e-5}}, 1e-5, 0.0});
        m.waterContent.push_back({"WC", {{-100.0, 0.2}, {0.0, 0.4}}, 0.4, 1e-5});
        m.thermalConductivity.push_back({"TK", {}, 2.0, 0.0});
        m.heatCapacity.push_back({"TS", {}, 2.0e6, 0.0});
        for (int j = 0; j < kNodes / 2; ++j) {
            // Node numbers start at 1 and go up row by row: row 0 gets 1 and 2, row 1 gets 3 and
            // 4. Row j therefore holds 2j + 1 and 2j + 2.
            const int left = m.AddNode(0.0, j), right = m.AddNode(1.0, j);
            for (int n : {left, right}) {
                // Nodes 3, 6 and 9 get type 1 and the others type 2, a pattern that does not line
                // up with the rows of two.
                m.Node(n).hydraulicType = n % 3 == 0 ? 1 : 2;
                m.Node(n).hydraulicValue = 0.25 * n;
                m.Node(n).thermalType = 1;
                m.Node(n).thermalValue = 3.0 + n;
            }
            // Joins the row below to this one, going round the element from its lower left corner.
            // For j = 1, left is 3 and right is 4, which gives 1, 2, 4, 3.
            if (j > 0) m.AddElement({left - 2, left - 1, right, left});
        }
        folder.Write("column.qnd", DataFileText(m));
        // A fatal failure inside PrepareRun only returns from PrepareRun, so this wrapper is what
        // stops the set-up as well.
        ASSERT_NO_FATAL_FAILURE(PrepareRun(folder.File("column.qnd")));
        SolverModelStore& s = Store();
        // The loop below indexes by node, so the counts are settled first.
        ASSERT_EQ(s.waterStatus.Count(), static_cast<std::size_t>(kNodes));
        ASSERT_EQ(s.nodes.Count(), static_cast<std::size_t>(kNodes));
        // Done after PrepareRun, so the tests read these values and not those the preparation
        // left. Current and previous values run in opposite directions, which shows up a swap:
        // index 3 has head 4.5 and previous head -6, temperature 10 and previous temperature 8.
        for (std::size_t i = 0; i < s.nodes.Count(); ++i) {
            s.waterStates[i].head = 1.5 * i;
            s.waterStates[i].previousStepHead = -2.0 * i;
            s.heatStates[i].temperature = 7.0 + i;
            s.heatStates[i].previousStepTemperature = 11.0 - i;
            s.waterStatus[i] = i % 2 == 0 ? EquationStatus::Free : EquationStatus::Prescribed;
        }
    }
};

TEST_F(SolverModelViewsTest, BlockReadsGiveEachNodesRecordsAndStopAtTheLastNode) {
    const CSoilModel& soil = *CurrentSoilModel();
    const CBoundaryModel& boundary = *CurrentBoundaryModel();
    const SolverModelStore& s = Store();
    struct Case {
        long first, count;
        long readable;  // how many of them exist
    };
    // A block is cut at the last node: from node 9, five are asked for and two read, 9 and 10. A
    // block starting at 0 or at 11 gives nothing, even though 0 with a count of 2 would reach node
    // 1, and a count of zero reads none.
    for (const Case c : {Case{1, kNodes, kNodes}, Case{3, 4, 4}, Case{kNodes, 1, 1}, Case{kNodes - 1, 5, 2},
                         Case{0, 2, 0}, Case{kNodes + 1, 1, 0}, Case{2, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "nodes " << c.first << " and " << c.count - 1 << " after");
        // The extra entry keeps the vector non-empty for a count of zero, where data() could
        // otherwise be null.
        std::vector<SoilNode> soilBlock(static_cast<std::size_t>(c.count) + 1);
        std::vector<BoundaryNode> boundaryBlock(static_cast<std::size_t>(c.count) + 1);
        EXPECT_EQ(soil.ReadNodes(c.first, c.count, soilBlock.data()), c.readable);
        EXPECT_EQ(boundary.ReadBoundaryNodes(c.first, c.count, boundaryBlock.data()), c.readable);
        for (long k = 0; k < c.readable; ++k) {
            // Turns a node number into a table index: with first = 3 and k = 2 the node is 5 and
            // its index 4.
            const std::size_t i = static_cast<std::size_t>(c.first - 1 + k);
            SCOPED_TRACE(testing::Message() << "node " << i + 1);
            const SoilNode& node = soilBlock[static_cast<std::size_t>(k)];
            EXPECT_EQ(node.y, s.nodes[i].y);
            EXPECT_EQ(node.hydraulicStepValue, s.nodes[i].hydraulicValue);
            EXPECT_EQ(node.waterFree, s.waterStatus[i] == EquationStatus::Free);
            EXPECT_EQ(node.head, s.waterStates[i].head);
            EXPECT_EQ(node.previousHead, s.waterStates[i].previousStepHead);
            EXPECT_EQ(node.temperature, s.heatStates[i].temperature);
            EXPECT_EQ(node.previousTemperature, s.heatStates[i].previousStepTemperature);
            const BoundaryNode& fields = boundaryBlock[static_cast<std::size_t>(k)];
            EXPECT_EQ(fields.hydraulicType, s.nodes[i].hydraulicType);
            EXPECT_EQ(fields.hydraulicStepValue, s.nodes[i].hydraulicValue);
            // The two thermal fields have separate sources: the step value comes from the node's
            // thermalValue, the other from its storedThermalValue.
            EXPECT_EQ(fields.thermalStepValue, s.nodes[i].thermalValue);
            EXPECT_EQ(fields.thermalValue, s.nodes[i].storedThermalValue);
            // And as the single reads give them.
            SoilNode one{};
            ASSERT_TRUE(soil.ReadNode(c.first + k, one));
            EXPECT_EQ(one.head, node.head);
            BoundaryNode single{};
            ASSERT_TRUE(boundary.ReadBoundaryNode(c.first + k, single));
            // Comparing bytes also covers the fields not listed above. Padding counts too, which
            // is why both records start value-initialised.
            EXPECT_EQ(std::memcmp(&single, &fields, sizeof single), 0);
        }
    }
    // The set-up's values came through: node 4 (index 3).
    SoilNode fourth{};
    ASSERT_TRUE(soil.ReadNode(4, fourth));
    // From the set-up at index 3: 1.5 * 3 = 4.5 and 11 - 3 = 8, and an odd index is Prescribed, so
    // the water is not free.
    EXPECT_EQ(fourth.head, 4.5);
    EXPECT_EQ(fourth.previousTemperature, 8.0);
    EXPECT_FALSE(fourth.waterFree);
}

TEST_F(SolverModelViewsTest, EachKindOfFunctionIsReadFromItsOwnTable) {
    DataFileModel m;
    m.title = "Functions";
    m.materials.push_back({1, 1, 1, 1});
    // The curves are chosen so that each differs from the others in its last value, and the
    // modifier in its number of points as well. A read from the wrong table therefore cannot pass.
    m.conductivity.push_back({"K", {{-100.0, 1e-7}, {0.0, 1e-5}}, 1e-5, 0.0});
    m.waterContent.push_back({"WC", {{-100.0, 0.2}, {0.0, 0.4}}, 0.4, 1e-5});
    m.thermalConductivity.push_back({"TK", {{0.0, 2.0}, {0.4, 3.0}}, 2.0, 0.0});
    m.heatCapacity.push_back({"TS", {{0.0, 2.0e6}, {0.4, 2.5e6}}, 2.0e6, 0.0});
    m.modifiers.push_back({"M", {{0.0, 0.5}, {10.0, 0.75}, {20.0, 1.0}}, 0.0, 0.0});
    for (int j = 0; j < 2; ++j) m.AddNode(0.0, j), m.AddNode(1.0, j);
    m.AddElement({1, 2, 4, 3});
    folder.Write("functions.qnd", DataFileText(m));
    ASSERT_NO_FATAL_FAILURE(PrepareRun(folder.File("functions.qnd")));
    // Fetched only after the second PrepareRun, so that the view belongs to this model and not to
    // the column from the set-up.
    const CSoilModel& soil = *CurrentSoilModel();
    const struct {
        SoilFunctionKind kind;
        std::size_t points;
        double lastY;
    } cases[] = {
        {SoilFunctionKind::Conductivity, 2, -5.0},  // kept as log10 K
        {SoilFunctionKind::ThermalConductivity, 2, 3.0},
        {SoilFunctionKind::HeatCapacity, 2, 2.5e6},
        {SoilFunctionKind::Modifier, 3, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        std::vector<SolverCurvePoint> points;
        ASSERT_TRUE(soil.ReadFunctionPoints(c.kind, 1, points));
        ASSERT_EQ(points.size(), c.points);
        // The tolerance is relative because the values range from 1 to 2.5e6: it is 2.5 for the
        // heat capacity and 5e-6 for the conductivity, where fabs keeps it positive.
        EXPECT_NEAR(points.back().y, c.lastY, std::fabs(c.lastY) * 1e-6);
    }
}
