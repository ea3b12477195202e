// The rows of the View Information dialog for nodes, elements and element sides.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/ModelInformationRows.h"
#include "model/ModelStore.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

// The helpers write straight into the tables behind Model(), and the row functions read those same
// tables, so a changed field shows up in the next call. Indices such as 0 are fixed in the tests,
// which therefore need the tables to start empty.
class ModelInformationRowsTest : public ModelFixture {
protected:
    // Numbers follow the position from 1, so the node at index 0 is number 1. Elements and edges
    // refer to nodes by that number, while the row functions take the index.
    static DefineNode& AddNode(float x, float y) {
        NodeTable& nodes = Model().nodes;
        const std::size_t n = nodes.Count();
        nodes.SetCount(n + 1);
        nodes[n] = DefineNode{};
        nodes[n].number = static_cast<std::int32_t>(n + 1);
        nodes[n].x = x;
        nodes[n].y = y;
        return nodes[n];
    }
    // A refused row fails the test but does not stop it. An empty result without a failure means
    // that the row exists and has nothing to show for this node.
    static std::string NodeRow(std::size_t index, int row) {
        std::string text;
        EXPECT_TRUE(NodeInfoRow(index, row, text));
        return text;
    }
    static std::string EdgeRow(std::size_t index, int row) {
        std::string text;
        EXPECT_TRUE(EdgeInfoRow(index, row, text));
        return text;
    }
    // Walks the rows from 0 until the function returns false. Blank rows are dropped, so a
    // position in the result is not a row number.
    static std::vector<std::string> AllRows(bool (*rowOf)(std::size_t, int, std::string&),
                                            std::size_t index) {
        std::vector<std::string> rows;
        std::string text;
        for (int row = 0; rowOf(index, row, text); ++row)
            if (!text.empty()) rows.push_back(text);
        return rows;
    }
};

TEST_F(ModelInformationRowsTest, TheCoverCodeOfANodeIsShownAsItsLayers) {
    // A positive code n reads as the layer pair n-1 to n, so 3 gives "2-3". Zero and negative
    // codes give a single number without its sign, so -2 gives "2".
    struct Case {
        int code;
        const char* shown;
    } cases[] = {{3, "2-3"}, {1, "0-1"}, {SurfaceNodeCode, "Surface Node"}, {-2, "2"}, {0, "0"}};
    for (const Case& c : cases) {
        // Each case appends its own node, so the row is read from the last index.
        AddNode(0, 0).coverLayer = c.code;
        EXPECT_EQ(NodeRow(Model().nodes.Count() - 1, 27), std::string("Cover Layer\t") + c.shown) << c.code;
    }
}

TEST_F(ModelInformationRowsTest,
       AUnitFluxNodeShowsNoValuesOutsidePlanViewAndTheConcentrationOnlyWhereItCounts) {
    DefineNode& node = AddNode(1.5f, -2.0f);
    node.hydraulicType = HydraulicBoundaryType::UnitFlux;
    node.hydraulicValue = 0.25f;
    node.hydraulicFunction = 2;
    node.hydraulicModifier = 3;
    // Outside plan view the value 0.25, function 2 and modifier 3 are all set, yet their rows show
    // dashes.
    Model().analysis.analysisView = kTwoDimensionalView;
    EXPECT_EQ(NodeRow(0, 1), "X-Coordinate\t 1.5000e+00");
    EXPECT_EQ(NodeRow(0, 4), "Hydraulic BC Type\tUnit Flux (q)");
    EXPECT_EQ(NodeRow(0, 5), "Hydraulic BC Action\t---");
    EXPECT_EQ(NodeRow(0, 7), "Hydraulic BC Fn. #\t---");
    EXPECT_EQ(NodeRow(0, 8), "Hydraulic BC Mod. Fn. #\t---");
    Model().analysis.analysisView = kPlanView;
    EXPECT_EQ(NodeRow(0, 5), "Hydraulic BC Action\t---") << "a function drives it";
    EXPECT_EQ(NodeRow(0, 7), "Hydraulic BC Fn. #\t2");
    EXPECT_EQ(NodeRow(0, 8), "Hydraulic BC Mod. Fn. #\t3");
    // Function 0 stands for no function, so the action row falls back to the constant 0.25.
    node.hydraulicFunction = 0;
    EXPECT_EQ(NodeRow(0, 5), "Hydraulic BC Action\t 2.5000e-01");

    node.hydraulicType = HydraulicBoundaryType::Head;
    // The concentration stays 35 in both analyses below; only the analysis type decides whether
    // row 6 is filled or blank.
    node.concentration = 35;
    Model().analysis.analysisType = kTransientAnalysis;
    EXPECT_EQ(NodeRow(0, 6), "");
    Model().analysis.analysisType = kDensityDependentAnalysis;
    EXPECT_EQ(NodeRow(0, 6), "Hydraulic BC Concentration\t 3.5000e+01");
    EXPECT_EQ(NodeRow(0, 9), "") << "no seepage review row when it is off";
    node.review = 1;
    EXPECT_EQ(NodeRow(0, 9), "Potential Seepage Review\tOn");
    std::string text;
    // Row 27 is the last one, and index 1 lies past the single node; both calls must return false,
    // which is what ends a walk such as AllRows.
    EXPECT_FALSE(NodeInfoRow(0, 28, text));
    EXPECT_FALSE(NodeInfoRow(1, 1, text));
}

TEST_F(ModelInformationRowsTest, ASideShowsItsMidSideNodeAndWhatItsTwoNodesShare) {
    // One quadrilateral 1-2-3-4 with mid-side nodes 5-8; its bottom side 1-2 carries node 5.
    for (int i = 0; i < 8; ++i) AddNode(static_cast<float>(i), 0);
    Model().elements.SetCount(1);
    Model().elements[0] = DefineElement{};
    Model().elements[0].number = 1;
    // Corners fill the first four places and mid-side nodes the last four. The side from corner 1
    // to 2 has node 5, and the closing side from 4 back to 1 has node 8.
    const std::int32_t nodes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::copy(nodes, nodes + 8, Model().elements[0].nodes);
    Model().edges.SetCount(2);
    for (auto [row, other] : {std::pair{0, 2}, std::pair{1, 4}}) {
        Model().edges[row] = DefineEdge{};
        Model().edges[row].node1 = 1;
        Model().edges[row].node2 = other;
        Model().edges[row].element1 = 1;
    }
    EXPECT_EQ(EdgeRow(0, 1), "Edge Nodes\t1, 5 and 2");
    EXPECT_EQ(EdgeRow(1, 1), "Edge Nodes\t1, 8 and 4") << "the side to the previous corner";
    EXPECT_EQ(EdgeRow(0, 2), "Adjacent Elements\t1");
    EXPECT_EQ(EdgeRow(0, 3), "Hydraulic BC Type\t(none)");
    // The flux rows follow flags on the edge itself, whereas the climate rows further down are
    // worked out from its two end nodes.
    Model().edges[0].hasWaterFlux = 1;
    EXPECT_EQ(EdgeRow(0, 3), "Hydraulic BC Type\tUnit Flux (q)");
    Model().edges[0].hasGasFlux = 1;
    EXPECT_EQ(EdgeRow(0, 12), "Gas BC Type\tFlux (q)");

    // One node under the climate with its own scale, the other under none at the scale a node starts with.
    Model().nodes[0].climateDataSet = 1;
    Model().nodes[0].laiScale = 80;
    Model().nodes[1].laiScale = 100;
    EXPECT_EQ(EdgeRow(0, 7), "Climate BC Data Set\t0");
    EXPECT_EQ(EdgeRow(0, 9), "Climate BC LAI Scale\t0.000000");
    // Each climate row is compared on its own: equal scales of 80 are shown although the data sets
    // still differ.
    Model().nodes[0].laiScale = 80;
    Model().nodes[1].laiScale = 80;
    EXPECT_EQ(EdgeRow(0, 7), "Climate BC Data Set\t0") << "the nodes differ";
    EXPECT_EQ(EdgeRow(0, 9), "Climate BC LAI Scale\t80.000000");
    Model().nodes[1].climateDataSet = 1;
    // Now the reverse: both nodes have data set 1, but 80 against 50 leaves no common scale, so
    // that row shows zero.
    Model().nodes[1].laiScale = 50;
    EXPECT_EQ(EdgeRow(0, 7), "Climate BC Data Set\t1");
    EXPECT_EQ(EdgeRow(0, 9), "Climate BC LAI Scale\t0.000000");
}

TEST_F(ModelInformationRowsTest, AnElementListsItsNodesMaterialFunctionsAndInfiniteDirections) {
    for (int i = 0; i < 3; ++i) AddNode(static_cast<float>(i), 0);
    Model().materials.SetCount(2);
    // Material number 2 sits at index 1, and the element names it by number. The function and
    // conductivity ratio rows below come from this record.
    Model().materials[1] = MaterialRecord{};
    Model().materials[1].number = 2;
    Model().materials[1].conductivityFunction = 4;
    Model().materials[1].waterContentFunction = 5;
    Model().materials[1].kRatio = 0.5f;
    Model().elements.SetCount(1);
    DefineElement& e = Model().elements[0];
    e = DefineElement{};
    e.number = 1;
    e.nodes[0] = 1;
    e.nodes[1] = 2;
    e.nodes[2] = 3;
    e.material = 2;
    e.integrationOrder = 3;
    e.thickness = 1;
    e.xInfinity = InfinityDirection::Negative;
    e.reserved = 2;
    // Unused node places and unset functions are listed as 0 rather than left out, so a triangle
    // still shows four primary nodes. The list is compared whole, which fixes the order of the
    // rows as well as their text.
    EXPECT_EQ(AllRows(ElementInfoRow, 0),
              (std::vector<std::string>{
                  "Primary Nodes\t1, 2, 3, 0", "Secondary Nodes\t0, 0, 0, 0", "Material #\t2",
                  "Conductivity Fn. #\t4", "Vol. Water Content Fn. #\t5", "Thermal Conductivity Fn #\t0",
                  "Vol. Specific Heat Fn. #\t0", "Conductivity Ratio\t 5.0000e-01",
                  "Conductivity Direction\t 0.0000e+00", "Integration Order\t3", "Thickness\t 1.0000e+00",
                  "X-Infinity Direction\tNegative", "Y-Infinity Direction\t(none)", "Cover layer\t2"}));
}

}  // namespace
