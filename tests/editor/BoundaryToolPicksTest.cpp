// The boundary-condition tool's mouse handlers on two elements side by side, clicked at view points of
// the built-in page (1 m is 50 view units, pick radius 20):
//   4 - 5 - 6      y = 400
//   | 1 | 2 |
//   1 - 2 - 3      y = 500, x = 1000, 1100, 1200

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/BoundaryToolPicks.h"
#include "editor/ViewInput.h"
#include "editor/ModelViewTestSupport.h"
#include "mesh/EdgeTable.h"
#include "model/NodeSearch.h"
#include "model/UndoRedo.h"

using namespace pellora::test;

namespace {

// Drives the boundary tool's press and release handlers over a small meshed model and reads the
// outcome from the global model, the tool's state and the undo history. SetUp builds nodes,
// elements and edges in that order, then resets the tool and installs hooks that record dialog
// switching and mouse releases in the fixture. A test fills the shared condition template before
// it clicks, because the types held there decide whether a press picks nodes or sides. A press
// acts at once, holds a first corner or opens a box that a separate release handler finishes.
class BoundaryToolPicks : public ModelViewFixture {
protected:
    void SetUp() override {
        ModelViewFixture::SetUp();
        Model().analysis.analysisType = kTransientAnalysis;
        Model().analysis.analysisView = kTwoDimensionalView;
        SetMaterial(1, 1, pellora::PaletteRgb(0, 0, 255));
        // The row loop is the outer one and takes y = 500 first, so the lower row becomes nodes 1
        // to 3 and the upper row 4 to 6. The element corners and the expected numbers in the tests
        // rely on that order.
        for (int row : {500, 400})
            for (int column : {1000, 1100, 1200}) AddNodeAt(column, row);
        AddElement({1, 2, 5, 4});
        AddElement({2, 3, 6, 5});
        // Side conditions are kept on edge records, so the edge table has to be filled before a
        // test picks a side.
        ASSERT_EQ(AddElementEdges(1, 0), 0);
        SetCoincidenceTolerances(0, 10, 0, 10);
        ResetBoundaryTool();
        BoundaryToolHooks hooks;
        hooks.enableDialog = [this](bool on) { dialogEnabled_ = on; };
        hooks.releaseMouse = [this] { ++releases_; };
        InstallBoundaryToolHooks(hooks);
    }
    void TearDown() override {
        // The installed hooks hold this fixture's address, so they are replaced by an empty set
        // before the object goes away.
        InstallBoundaryToolHooks({});
        ResetBoundaryTool();
        TheUndoRedo().Reset();
        ModelViewFixture::TearDown();
    }
    static std::vector<std::int32_t> NodesOfType(HydraulicBoundaryType type) {
        std::vector<std::int32_t> numbers;
        // Rows numbered 0 are skipped. The numbers come out in table order, unsorted, and the
        // tests compare them with ascending lists.
        for (const DefineNode& n : Model().nodes)
            if (n.number != 0 && n.hydraulicType == type) numbers.push_back(n.number);
        return numbers;
    }
    // "a-b" (a < b) for every side with a hydraulic edge condition, sorted.
    static std::vector<std::string> FluxSides() {
        std::vector<std::string> sides;
        for (const DefineEdge& e : Model().edges)
            if (e.hasWaterFlux)
                sides.push_back(std::to_string(std::min(e.node1, e.node2)) + "-" +
                                std::to_string(std::max(e.node1, e.node2)));
        // Taking the smaller node first and sorting make the result independent of an edge's
        // direction and of its place in the table.
        std::sort(sides.begin(), sides.end());
        return sides;
    }
    // Starts from the default template, so a gas type or vegetation function set earlier does not
    // leak into the unit flux picks.
    static void UseUnitFlux(float q) {
        BoundaryConditionTemplate& bc = ToolBoundaryTemplate();
        bc = DefaultBoundaryTemplate();
        bc.hydraulicType = HydraulicBoundaryType::UnitFlux;
        bc.hydraulicValue = q;
    }
    // Starts as true, so a false reading proves that the tool switched the dialog off.
    bool dialogEnabled_ = true;
    int releases_ = 0;
};

// Just the value is set here. The condition type stays as SetUp leaves it, and the picks expect
// that to be Head.
TEST_F(BoundaryToolPicks, NodeModeTakesAPressAShiftChainAndABox) {
    ToolBoundaryTemplate().hydraulicValue = 2.5f;
    ViewInteraction().currentMode = InteractionMode::DrawBoundaryConditions;

    // The press is about 7 units from node 1 at (1000, 500), well within the pick radius of 20.
    EXPECT_EQ(At(BeginBoundaryConditionPick, 1005, 505), 1);
    EXPECT_EQ(NodesOfType(HydraulicBoundaryType::Head), std::vector<std::int32_t>{1});
    EXPECT_FLOAT_EQ(NodeNo(1).hydraulicValue, 2.5f);
    EXPECT_EQ(ViewInteraction().currentMode, InteractionMode::DrawBoundaryConditions);

    // A Shift chain: the first Shift+press takes node 4, the next the nodes along 4 to 6.
    EXPECT_EQ(At(NodeBoundaryClick, 1000, 400), 1);
    EXPECT_TRUE(BoundaryTool().pickInProgress);
    EXPECT_EQ(NodesOfType(HydraulicBoundaryType::Head), (std::vector<std::int32_t>{1, 4}));
    const int undoBefore = TheUndoRedo().GetUndoCount();
    // The press lands 5 units from node 6. The line from node 4 runs along y = 400 through node 5
    // at x = 1100, so this one link adds two nodes.
    EXPECT_EQ(At(NodeBoundaryClick, 1195, 400), 1);
    EXPECT_EQ(NodesOfType(HydraulicBoundaryType::Head), (std::vector<std::int32_t>{1, 4, 5, 6}));
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoBefore + 1) << "each link of the chain is one step";
    EXPECT_EQ(At(NodeBoundaryClick, 1200, 400), 1) << "a press on the chain's last node does nothing";
    EXPECT_EQ(ViewMouse().pickInProgress, 1) << "the view runs the chain's rubber line";

    // Shift let go: the view ends the chain, and the next Shift+press starts a new one at its node
    // instead of drawing a line from node 6.
    ViewMouse().pickInProgress = 0;
    // The new value tells this pick from the earlier ones: node 1 must take 7.5 while the old
    // chain keeps 2.5. The test cleared the view's flag and left the tool's own alone, so the end
    // of the chain has to be read from the view.
    ToolBoundaryTemplate().hydraulicValue = 7.5f;
    EXPECT_EQ(At(NodeBoundaryClick, 1005, 505), 1);
    EXPECT_FLOAT_EQ(NodeNo(1).hydraulicValue, 7.5f);
    for (std::int32_t n : {4, 5, 6}) EXPECT_FLOAT_EQ(NodeNo(n).hydraulicValue, 2.5f) << n;
    EXPECT_TRUE(BoundaryTool().pickInProgress);
    ViewMouse().pickInProgress = 0;

    // A press away from every node starts a box; its release takes the nodes inside.
    BoundaryTool().pickInProgress = false;
    // Nodes 2 and 3 are the nearest, each about 71 units away, so no node is hit and the point
    // becomes a box corner.
    EXPECT_EQ(At(BeginBoundaryConditionPick, 1150, 550), 1);
    EXPECT_FALSE(BoundaryTool().pickInProgress);
    EXPECT_EQ(NodesOfType(HydraulicBoundaryType::Head), (std::vector<std::int32_t>{1, 4, 5, 6}));
    // The box is dragged up and to the left, spanning x 1050 to 1150 and y 450 to 550, so the
    // corners arrive in descending order.
    EXPECT_EQ(At(EndNodeBoundaryBox, 1050, 450), 1);
    EXPECT_EQ(NodesOfType(HydraulicBoundaryType::Head), (std::vector<std::int32_t>{1, 2, 4, 5, 6}))
        << "node 2 alone lies in the box";
    EXPECT_EQ(At(EndNodeBoundaryBox, 1150, 550), 0) << "a release where the box began takes nothing";
}

TEST_F(BoundaryToolPicks, SideModeTakesCornerPairsTheSideBesideAndBoxes) {
    UseUnitFlux(0.1f);
    // First corner: the dialog waits for the second.
    EXPECT_EQ(At(BeginBoundaryConditionPick, 1000, 500), 1);
    EXPECT_EQ(ViewInteraction().currentMode, InteractionMode::DrawFluxBoundaryConditions);
    // Stage 2 means that a first corner is held. A finished or cancelled pair goes back to stage 1
    // and enables the dialog again.
    EXPECT_EQ(BoundaryTool().side.stage, 2);
    EXPECT_FALSE(dialogEnabled_);
    EXPECT_TRUE(FluxSides().empty());
    // Second corner: the side between them.
    EXPECT_EQ(At(BeginBoundaryConditionPick, 1100, 500), 1);
    EXPECT_EQ(FluxSides(), std::vector<std::string>{"1-2"});
    EXPECT_TRUE(dialogEnabled_);
    EXPECT_EQ(BoundaryTool().side.stage, 1);
    // A side condition is written to its two corner nodes as well as to the edge.
    EXPECT_EQ(NodesOfType(HydraulicBoundaryType::UnitFlux), (std::vector<std::int32_t>{1, 2}));

    // The same corner twice applies nothing; a press off the corners during a pair cancels it.
    At(BeginBoundaryConditionPick, 1200, 400);
    At(BeginBoundaryConditionPick, 1200, 400);
    // This press on node 3 shows that the repeated corner closed the pair: were node 6 still held,
    // side 3-6 would now appear in the list.
    At(BeginBoundaryConditionPick, 1200, 500);
    At(BeginBoundaryConditionPick, 1150, 300);
    EXPECT_EQ(FluxSides(), std::vector<std::string>{"1-2"});
    EXPECT_TRUE(dialogEnabled_);
    EXPECT_EQ(BoundaryTool().side.stage, 1);

    // Beside a side, away from its corners: that side.
    EXPECT_EQ(At(BeginBoundaryConditionPick, 1200, 450), 1);
    // The press was midway between nodes 3 and 6, 50 units from both, so no corner was in reach
    // and the side itself was taken.
    EXPECT_EQ(FluxSides(), (std::vector<std::string>{"1-2", "3-6"}));

    // Away from every side: a box, whose release takes the sides with both corners inside.
    const int releases = releases_;
    // The box spans x 950 to 1250 and y 350 to 420 and holds nodes 4, 5 and 6. Sides 1-4 and 2-5
    // have one corner inside and stay free.
    EXPECT_EQ(At(BeginBoundaryConditionPick, 950, 350), 1);
    EXPECT_EQ(At(EndEdgeBoundaryBox, 1250, 420), 1);
    EXPECT_EQ(releases_, releases + 1);
    EXPECT_EQ(FluxSides(), (std::vector<std::string>{"1-2", "3-6", "4-5", "5-6"}));
    // The picks must leave workMark at zero on every node once they are done.
    for (const DefineNode& n : Model().nodes) EXPECT_EQ(n.workMark, 0) << "node " << n.number;
}

TEST_F(BoundaryToolPicks, UndoAndRedoRightAfterASideTakeItAwayAndBringItBack) {
    ASSERT_EQ(ResetUndoHistory(), 1);
    ToolBoundaryTemplate().hydraulicValue = 2.5f;
    EXPECT_EQ(At(BeginBoundaryConditionPick, 1005, 505), 1);
    ASSERT_EQ(NodesOfType(HydraulicBoundaryType::Head), std::vector<std::int32_t>{1});
    UseUnitFlux(0.1f);
    EXPECT_EQ(At(BeginBoundaryConditionPick, 1200, 450), 1);
    ASSERT_EQ(FluxSides(), std::vector<std::string>{"3-6"});

    ASSERT_EQ(TheUndoRedo().Undo(), 1);
    EXPECT_TRUE(FluxSides().empty());
    EXPECT_EQ(NodesOfType(HydraulicBoundaryType::Head), std::vector<std::int32_t>{1})
        << "the node's condition set before the side stays";
    // The side pick changed an edge and its two corner nodes, so Redo is checked on both kinds of
    // record.
    ASSERT_EQ(TheUndoRedo().Redo(), 1);
    EXPECT_EQ(FluxSides(), std::vector<std::string>{"3-6"});
    EXPECT_EQ(NodesOfType(HydraulicBoundaryType::UnitFlux), (std::vector<std::int32_t>{3, 6}));
}

// The hydraulic type stays Head throughout; the gas type alone switches the tool between sides and
// nodes.
TEST_F(BoundaryToolPicks, AGasUnitFluxWithAHeadPicksSidesAndAHeadAlonePicksNodes) {
    BoundaryConditionTemplate& bc = ToolBoundaryTemplate();
    bc.gasType = GasBoundaryType::UnitFlux;
    bc.gasValue = 3.0f;
    At(BeginBoundaryConditionPick, 1000, 400);
    At(BeginBoundaryConditionPick, 1100, 400);
    std::size_t row = 0;
    ASSERT_EQ(FindEdge(4, 5, &row), 1);
    const DefineEdge& side = Model().edges[row];
    EXPECT_EQ(side.hasGasFlux, 1);
    EXPECT_EQ(side.hasWaterFlux, 0);
    EXPECT_FLOAT_EQ(side.gasFlux, 3.0f);
    for (std::int32_t n : {4, 5}) {
        EXPECT_EQ(NodeNo(n).hydraulicType, HydraulicBoundaryType::Head);
        EXPECT_EQ(NodeNo(n).gasType, GasBoundaryType::UnitFlux);
    }

    // The template is held by reference, so this change is what the next press sees.
    bc.gasType = GasBoundaryType::None;
    At(BeginBoundaryConditionPick, 1200, 500);
    EXPECT_EQ(ViewInteraction().currentMode, InteractionMode::DrawBoundaryConditions);
    EXPECT_EQ(NodeNo(3).hydraulicType, HydraulicBoundaryType::Head);
}

TEST_F(BoundaryToolPicks, ARefusedPickTakesNothing) {
    struct Case {
        const char* what;
        bool dialogAccepts;
        std::uint8_t lai, pml, rd;
        std::vector<std::string> messages;
    } cases[] = {
        {"a field the dialog refuses", false, 0, 0, 0, {}},
        {"a leaf-area-index function alone", true, 1, 0, 0,
         {"If any vegetation function is specified, all vegetation functions must be specified (LAI, RD, and PML)."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sink().Clear();
        UseUnitFlux(0.1f);
        ToolBoundaryTemplate().laiFunction = c.lai;
        // This set replaces the one from SetUp, so the fixture's dialog and release records are
        // not updated here.
        BoundaryToolHooks hooks;
        hooks.readDialog = [&c] { return c.dialogAccepts; };
        InstallBoundaryToolHooks(hooks);
        EXPECT_EQ(At(BeginBoundaryConditionPick, 1000, 500), 0);
        // The comparison is exact: when the dialog refuses a field, the tool must add no message
        // of its own.
        EXPECT_EQ(Sink().Texts(), c.messages);
        EXPECT_NE(BoundaryTool().side.stage, 2) << "no pair was started";
        EXPECT_TRUE(NodesOfType(HydraulicBoundaryType::UnitFlux).empty());
    }
}

}  // namespace
