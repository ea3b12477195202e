// The Draw Elements tool's click and typed-corner handlers: single elements with their corners,
// mid-side nodes and the rule of at most two elements on a side, and region corners in their four
// placeholder nodes. Points are view points of the built-in page (50 view units a metre).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor/DrawElementsForm.h"
#include "editor/DrawElementsTestSupport.h"
#include "mesh/EdgeTable.h"
#include "mesh/EdgeTableConnection.h"
#include "model/ModelSort.h"
#include "model/UndoRedo.h"

using namespace pellora::test;

namespace {

// Feeds clicks and typed points to the corner handlers and checks the node, element and edge
// tables, the tool's own state, the undo count and the interaction mode. Single elements gather
// node numbers in nodeSlots while cornerIndex tells which corner comes next, and the last corner
// builds the element. Region corners are instead written into four placeholder nodes, which
// ApplyDrawKind puts at the end of the node table and RemoveCornerPlaceholders takes away, so a
// kind is applied before corners are given. The last test uses no model and asks only for the
// states of the form's controls.
struct ViewPoint {
    int x, y;
};

class DrawElementsTool : public DrawElementsFixture {
protected:
    // The base SetUp replaces the whole tool state, so the callbacks can only be installed after
    // it. They capture this fixture; the base TearDown replaces the state again and so drops them
    // before the fixture is destroyed.
    void SetUp() override {
        DrawElementsFixture::SetUp();
        TheDrawElementsTool().beep = [this] { ++beeps_; };
        TheDrawElementsTool().regionComplete = [this] { ++regionsComplete_; };
    }

    // Converts the view point to model coordinates and passes on the handler's result: in these
    // tests 1 for a corner that was taken and 0 for one that was not.
    static int Click(ViewPoint p) {
        double x = 0, y = 0;
        World(p.x, p.y, x, y);
        return DrawSingleElementClick(x, y);
    }
    static int RegionClick(ViewPoint p) {
        double x = 0, y = 0;
        World(p.x, p.y, x, y);
        return AddRegionCornerClick(x, y);
    }
    // Rounds to float as the model's nodes do, so that the result can be compared exactly with
    // CornerPoints.
    static std::vector<float> Points(std::initializer_list<ViewPoint> points) {
        std::vector<float> xy;
        for (ViewPoint p : points) {
            double x = 0, y = 0;
            World(p.x, p.y, x, y);
            xy.push_back(static_cast<float>(x));
            xy.push_back(static_cast<float>(y));
        }
        return xy;
    }
    static std::size_t UsedElements() {
        std::size_t n = 0;
        // An entry with number 0 holds no element, so the table's count alone could be too high.
        for (std::size_t i = 0; i < Model().elements.Count(); ++i) n += Model().elements[i].number != 0;
        return n;
    }
    // The element's corners as (x, y) in model units.
    static std::vector<float> CornerPoints(const DefineElement& e, int corners) {
        std::vector<float> xy;
        // Pass 3 for a triangle: its fourth node slot is 0 and names no node.
        for (int i = 0; i < corners; ++i) {
            xy.push_back(NodeNo(e.nodes[i]).x);
            xy.push_back(NodeNo(e.nodes[i]).y);
        }
        return xy;
    }

    int beeps_ = 0;
    int regionsComplete_ = 0;
};

TEST_F(DrawElementsTool, FourClicksOnOneNodeGiveOneCornerAndTheRestAreIgnored) {
    const std::int32_t node = AddNodeAt(1000, 500);
    ApplyDrawKind(kDrawSingleQuadrilaterals);
    EXPECT_EQ(Click({1000, 500}), 1);
    // (1005, 503) is under six units from the node and so picks it again. A node already used as a
    // corner is ignored, and cornerIndex stays at 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Click({1005, 503}), 0) << i;
    EXPECT_EQ(TheDrawElementsTool().nodeSlots[0], node);
    EXPECT_EQ(TheDrawElementsTool().nodeSlots[1], 0);
    EXPECT_EQ(TheDrawElementsTool().cornerIndex, 2);
    EXPECT_EQ(Model().nodes.Count(), 1u);
    EXPECT_EQ(UsedElements(), 0u);
}

TEST_F(DrawElementsTool, ClickedQuadrilateralTakesTheSettingsItsSidesAndOneUndoStep) {
    ApplyDrawKind(kDrawSingleQuadrilaterals);
    // Written after the kind is applied, so that nothing ApplyDrawKind sets can replace them.
    TheDrawElementsTool().single.material = 2;
    TheDrawElementsTool().single.integrationOrder = 9;
    TheDrawElementsTool().single.thickness = 0.5f;
    for (ViewPoint p : {ViewPoint{1000, 500}, {1100, 500}, {1100, 600}, {1000, 600}}) EXPECT_EQ(Click(p), 1);
    ASSERT_EQ(UsedElements(), 1u);
    const DefineElement& e = ElementNo(1);
    EXPECT_EQ(CornerPoints(e, 4), Points({{1000, 500}, {1100, 500}, {1100, 600}, {1000, 600}}));
    EXPECT_EQ(e.material, 2);
    EXPECT_EQ(e.integrationOrder, 9);
    EXPECT_EQ(e.thickness, 0.5f);
    // Slots 4 to 7 are for mid-side nodes and stay 0 because no side asked for one.
    for (int i = 4; i < 8; ++i) EXPECT_EQ(e.nodes[i], 0);
    EXPECT_EQ(Model().edges.Count(), 4u);
    // Back at the first corner, ready for the next element.
    EXPECT_EQ(TheDrawElementsTool().cornerIndex, 1);
    // The starting state committed in SetUp does not count as a step, so the four clicks together
    // make exactly one.
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);
    EXPECT_EQ(Model().modified, 1);
}

TEST_F(DrawElementsTool, ClickedCornerSnapsToTheGridOnlyWhenNoNodeIsNear) {
    ThePageSettings().grid = GridSettings{1, 1, 1.0f, 1.0f};
    const std::int32_t near = AddNodeAt(1012, 512);  // off the grid: taken as it is
    ApplyDrawKind(kDrawSingleTriangles);
    // The node is 2 units away each way and wins over the grid, so the corner shares it instead of
    // making a new node on a grid point.
    ASSERT_EQ(Click({1010, 510}), 1);
    // Off-grid clicks land on the grid points of view points (1100, -282) and (1100, -182), inside the page.
    ASSERT_EQ(Click({1113, -294}), 1);
    ASSERT_EQ(Click({1104, -170}), 1);
    ASSERT_EQ(UsedElements(), 1u);
    const DefineElement& e = ElementNo(1);
    EXPECT_EQ(e.nodes[0], near);
    // The grid is 1 m, or 50 view units. (1113, -294) moves by 13 and 12 units to (1100, -282),
    // and (1104, -170) by 4 and 12 to (1100, -182).
    EXPECT_EQ(CornerPoints(e, 3), Points({{1012, 512}, {1100, -282}, {1100, -182}}));
}

TEST_F(DrawElementsTool, TypedTriangleReusesNodesAtExactlyItsPointsAndRefusesARepeatedPoint) {
    struct Case {
        const char* what;
        double points[3][2];
        int made;
        std::size_t newNodes;
        std::size_t messages;
    } cases[] = {
        {"on the existing nodes", {{1, 1}, {3, 1}, {1, 4}}, 1, 0, 0},
        {"one point slightly off", {{1, 1}, {3.001, 1}, {1, 4}}, 1, 1, 0},
        {"a repeated point", {{1, 1}, {3, 1}, {1, 1}}, 0, 0, 1},
    };
    // Typed points have no pick radius: 3.001 is only a twentieth of a view unit from the node at
    // 3, yet it gets a node of its own. The repeated point is refused with one message and leaves
    // the tables as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the tables makes the numbers start at 1 again, which the node list and
        // ElementNo(1) below depend on.
        Model().nodes.SetCount(0);
        Model().elements.SetCount(0);
        Model().edges.SetCount(0);
        Sink().Clear();
        AddNode(1, 1);
        AddNode(3, 1);
        AddNode(1, 4);
        ApplyDrawKind(kDrawSingleTriangles);
        EXPECT_EQ(SubmitSingleElementCorners(c.points, 3), c.made);
        EXPECT_EQ(Model().nodes.Count(), 3 + c.newNodes);
        EXPECT_EQ(UsedElements(), static_cast<std::size_t>(c.made));
        EXPECT_EQ(Model().edges.Count(), c.made ? 3u : 0u);
        EXPECT_EQ(Sink().Count(), c.messages);
        if (c.made && c.newNodes == 0)
            EXPECT_EQ(std::vector<std::int32_t>(ElementNo(1).nodes, ElementNo(1).nodes + 4),
                      (std::vector<std::int32_t>{1, 2, 3, 0}));
        // After success and refusal alike the tool waits for a first corner again, with nothing
        // kept from the typed points.
        EXPECT_EQ(TheDrawElementsTool().cornerIndex, 1);
        EXPECT_EQ(TheDrawElementsTool().nodeSlots[0], 0);
    }
}

TEST_F(DrawElementsTool, MidSideFlagsFillTheirSlotsAndReuseANeighboursMidpointNode) {
    ApplyDrawKind(kDrawSingleQuadrilaterals);
    TheDrawElementsTool().single.midSide[0] = 1;
    TheDrawElementsTool().single.midSide[2] = 1;
    const double first[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    ASSERT_EQ(SubmitSingleElementCorners(first, 4), 1);
    // A copy and not a reference, so that it stays the same while the second element is added to
    // the table.
    const DefineElement a = ElementNo(1);
    // The node of side s goes in slot 4 + s, counted from 0: side 0 from (0, 0) to (2, 0) gives
    // (1, 0) in slot 4, and side 2 from (2, 2) to (0, 2) gives (1, 2) in slot 6.
    EXPECT_EQ(NodeNo(a.nodes[4]).x, 1.0f);
    EXPECT_EQ(NodeNo(a.nodes[4]).y, 0.0f);
    EXPECT_EQ(NodeNo(a.nodes[6]).x, 1.0f);
    EXPECT_EQ(NodeNo(a.nodes[6]).y, 2.0f);
    EXPECT_EQ(a.nodes[5], 0);
    EXPECT_EQ(a.nodes[7], 0);
    // The element above shares the top side, walked the other way as its side 1.
    const double above[4][2] = {{2, 2}, {0, 2}, {0, 4}, {2, 4}};
    const std::size_t nodesBefore = Model().nodes.Count();
    ASSERT_EQ(SubmitSingleElementCorners(above, 4), 1);
    const DefineElement& b = ElementNo(2);
    // The midpoint is the same whichever way the side is walked, so the node already at (1, 2) is
    // found and shared.
    EXPECT_EQ(b.nodes[4], a.nodes[6]);
    EXPECT_EQ(Model().nodes.Count(), nodesBefore + 3);  // two corners and the top midpoint
    // Four sides for the first element and three more for the second; the shared side is stored
    // once.
    EXPECT_EQ(Model().edges.Count(), 7u);
}

// Corners on one line put a side's midpoint on a corner: that node would be a corner and a mid-side node
// at once, in an element of no area.
TEST_F(DrawElementsTool, AMidSideNodeFallingOnACornerRefusesTheElementAndAddsNoNode) {
    struct Case {
        const char* what;
        int kind;
        double points[4][2];
        int midSide[4];
    } cases[] = {
        {"triangle, corner 1 the midpoint of side 2",
         kDrawSingleTriangles,
         {{0, 1}, {0, 0}, {0, 2}},
         {1, 1, 0}},
        {"triangle, corner 2 the midpoint of the closing side",
         kDrawSingleTriangles,
         {{0, 0}, {0, 1}, {0, 2}},
         {0, 0, 1}},
        {"quadrilateral, corner 3 the midpoint of side 1",
         kDrawSingleQuadrilaterals,
         {{0, 0}, {4, 0}, {2, 0}, {2, 3}},
         {1, 0, 0, 1}},
    };
    // In the first case side 2 runs from (0, 0) to (0, 2), so its midpoint (0, 1) is corner 1.
    // Side 1 is asked for a node too, and its midpoint (0, 0.5) is free, so the refusal must also
    // leave no such node behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model().nodes.SetCount(0);
        Model().elements.SetCount(0);
        Model().edges.SetCount(0);
        // An unrelated node, which has to be the only one left after the refusal.
        AddNode(5, 5);
        // Cleared after AddNode, so that a 1 further down could only come from the refused
        // element.
        Model().modified = 0;
        Sink().Clear();
        ApplyDrawKind(c.kind);
        for (int s = 0; s < 4; ++s) TheDrawElementsTool().single.midSide[s] = c.midSide[s];
        const int corners = c.kind == kDrawSingleTriangles ? 3 : 4;
        EXPECT_EQ(SubmitSingleElementCorners(c.points, corners), 0);
        EXPECT_EQ(Model().nodes.Count(), 1u);
        EXPECT_EQ(UsedElements(), 0u);
        EXPECT_EQ(Model().edges.Count(), 0u);
        const std::vector<std::string> texts = Sink().Texts();
        EXPECT_EQ(texts.size(), 1u);
        EXPECT_TRUE(!texts.empty() && texts[0].find("the same point") != std::string::npos);
        EXPECT_EQ(Model().modified, 0);
        EXPECT_EQ(TheDrawElementsTool().cornerIndex, 1);
        for (std::int32_t n : TheDrawElementsTool().nodeSlots) EXPECT_EQ(n, 0);
    }
    // Clicked, the last corner is not taken, the clicks so far stay and side 1's new midpoint node goes.
    Model().nodes.SetCount(0);
    Model().elements.SetCount(0);
    Model().edges.SetCount(0);
    ApplyDrawKind(kDrawSingleTriangles);
    // Sides 1 and 2 get mid-side nodes. The third click at y = 600 closes side 2 from 500 to 600,
    // whose midpoint 550 is the first corner.
    for (int s = 0; s < 4; ++s) TheDrawElementsTool().single.midSide[s] = s < 2;
    ASSERT_EQ(Click({1000, 550}), 1);
    ASSERT_EQ(Click({1000, 500}), 1);
    EXPECT_EQ(Click({1000, 600}), 0);
    EXPECT_EQ(UsedElements(), 0u);
    EXPECT_EQ(Model().nodes.Count(), 3u);
    // The tool still waits for the third corner, so another point can be clicked without starting
    // over.
    EXPECT_EQ(TheDrawElementsTool().cornerIndex, 3);
    EXPECT_EQ(TheDrawElementsTool().nodeSlots[4], 0);
    EXPECT_EQ(TheDrawElementsTool().nodeSlots[5], 0);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 0);
}

TEST_F(DrawElementsTool, AThirdElementOnASideBeepsAndLeavesBothTablesAsTheyWere) {
    ApplyDrawKind(kDrawSingleTriangles);
    const double below[3][2] = {{0, 0}, {2, 0}, {0, 2}};
    const double above[3][2] = {{2, 0}, {2, 2}, {0, 2}};
    // Uses the side from (2, 0) to (0, 2), which the two triangles before it already share.
    const double over[3][2] = {{2, 0}, {1, 3}, {0, 2}};
    ASSERT_EQ(SubmitSingleElementCorners(below, 3), 1);
    ASSERT_EQ(SubmitSingleElementCorners(above, 3), 1);
    // Both tables are copied before the third triangle, and the byte comparisons below then cover
    // every field, not only those named in a test.
    const std::vector<DefineElement> elements(&Model().elements[0], &Model().elements[0] + 2);
    const std::vector<DefineEdge> edges(&Model().edges[0], &Model().edges[0] + Model().edges.Count());
    EXPECT_EQ(beeps_, 0);
    // The result is 1 although no element is added: the refusal shows in the beep and in
    // elementRefused, not in the return value.
    EXPECT_EQ(SubmitSingleElementCorners(over, 3), 1);
    EXPECT_EQ(beeps_, 1);
    EXPECT_EQ(ViewInteraction().elementRefused, 1);
    ASSERT_EQ(Model().elements.Count(), 2u);
    ASSERT_EQ(Model().edges.Count(), edges.size());
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(std::memcmp(&elements[i], &Model().elements[i], sizeof(DefineElement)), 0);
    for (std::size_t i = 0; i < edges.size(); ++i)
        EXPECT_EQ(std::memcmp(&edges[i], &Model().edges[i], sizeof(DefineEdge)), 0) << i;
    // The next click clears the refusal prompt.
    ApplyDrawKind(kDrawSingleTriangles);
    Click({2000, 2000});
    EXPECT_EQ(ViewInteraction().elementRefused, 0);
}

TEST_F(DrawElementsTool, RegionCornersFillThePlaceholdersUntilTheRegionIsComplete) {
    struct Case {
        const char* what;
        int kind;
        std::vector<ViewPoint> clicks;
        std::vector<int> taken;
        int cornerCount;  // 0: not complete
    } cases[] = {
        {"quadrilateral",
         kDrawQuadrilateralRegion,
         {{500, 500}, {700, 500}, {700, 700}, {500, 700}},
         {1, 1, 1, 1},
         4},
        {"fourth click on the first corner",
         kDrawQuadrilateralRegion,
         {{500, 500}, {700, 500}, {700, 700}, {505, 502}},
         {1, 1, 1, 1},
         3},
        {"a picked corner again is ignored",
         kDrawQuadrilateralRegion,
         {{500, 500}, {700, 500}, {702, 498}},
         {1, 1, 0},
         0},
        {"first corner as third is ignored",
         kDrawQuadrilateralRegion,
         {{500, 500}, {700, 500}, {500, 500}},
         {1, 1, 0},
         0},
        {"triangular kind ends at three",
         kDrawTriangularRegion,
         {{500, 500}, {700, 500}, {700, 700}},
         {1, 1, 1},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before the node table is emptied, while the placeholders of the previous
        // case are still in it.
        RemoveCornerPlaceholders();
        Model().nodes.SetCount(0);
        // One real node comes first, so the four placeholders are nodes 2 to 5 and the count is 5.
        AddNodeAt(900, 900);
        regionsComplete_ = 0;
        ASSERT_EQ(ApplyDrawKind(c.kind), 1);
        EXPECT_EQ(Model().nodes.Count(), 5u);
        EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawMultipleElements);
        for (std::size_t i = 0; i < c.clicks.size(); ++i)
            EXPECT_EQ(RegionClick(c.clicks[i]), c.taken[i]) << i;
        const RegionMeshSettings& r = TheDrawElementsTool().region;
        EXPECT_EQ(regionsComplete_, c.cornerCount ? 1 : 0);
        // Still 5 after the clicks, because a corner moves into a placeholder and adds no node.
        EXPECT_EQ(Model().nodes.Count(), 5u);
        if (c.cornerCount == 0) continue;
        EXPECT_EQ(CurrentInteractionMode(), InteractionMode::MultipleElementsRegion);
        EXPECT_EQ(r.cornerCount, c.cornerCount);
        for (int k = 0; k < c.cornerCount; ++k) EXPECT_EQ(r.cornerNodes[k], 2 + k);
        EXPECT_EQ((std::vector<float>{NodeNo(2).x, NodeNo(2).y, NodeNo(3).x, NodeNo(3).y}),
                  Points({{500, 500}, {700, 500}}));
        // (505, 502) is close enough to the first corner to close the region at three corners. The
        // unused fourth placeholder, at index 4, stays in the table with number 0.
        if (c.cornerCount == 3) {
            EXPECT_EQ(r.cornerNodes[3], 0);
            EXPECT_EQ(Model().nodes[4].number, 0);
        }
    }
}

TEST_F(DrawElementsTool, RegionCornerTakesANearNodesPositionAndTypedCornersAreTakenAsTyped) {
    ThePageSettings().grid = GridSettings{1, 1, 1.0f, 1.0f};
    const std::int32_t near = AddNodeAt(1012, 512);
    ApplyDrawKind(kDrawTriangularRegion);
    ASSERT_EQ(RegionClick({1010, 510}), 1);
    ASSERT_EQ(RegionClick({1113, -294}), 1);
    // The corner takes over the near node's position but remains node 2; the real node is not used
    // as the corner itself.
    EXPECT_EQ(NodeNo(2).x, NodeNo(near).x);
    EXPECT_EQ((std::vector<float>{NodeNo(3).x, NodeNo(3).y}), Points({{1100, -282}}));

    // Applying a kind again starts the picking over, so the two corners clicked above do not count
    // towards the typed region.
    ApplyDrawKind(kDrawQuadrilateralRegion);
    const double repeated[4][2] = {{0, 0}, {1, 0}, {1, 0}, {0, 1}};
    EXPECT_EQ(SubmitRegionCorners(repeated, 4), 0);
    EXPECT_EQ(regionsComplete_, 0);
    const double typed[4][2] = {{0.2, 0.1}, {1.1, 0}, {1, 1}, {0, 1}};
    ASSERT_EQ(SubmitRegionCorners(typed, 4), 1);
    EXPECT_EQ(regionsComplete_, 1);
    // The grid is still on, yet 0.2 and 0.1 are kept: snapping applies to clicks and not to typed
    // corners.
    EXPECT_EQ(NodeNo(2).x, 0.2f);
    EXPECT_EQ(NodeNo(2).y, 0.1f);
    EXPECT_EQ(TheDrawElementsTool().region.cornerCount, 4);
}

TEST_F(DrawElementsTool, SwitchingToSingleElementsRemovesThePlaceholders) {
    AddNode(1, 1);
    ASSERT_EQ(ApplyDrawKind(kDrawQuadrilateralRegion), 1);
    ASSERT_EQ(ApplyDrawKind(kDrawTriangularRegion), 1);
    // One real node and four placeholders: changing from one region kind to the other does not add
    // a second set.
    EXPECT_EQ(Model().nodes.Count(), 5u);
    ApplyDrawKind(kDrawSingleTriangles);
    EXPECT_EQ(Model().nodes.Count(), 1u);
    EXPECT_EQ(CurrentInteractionMode(), InteractionMode::DrawSingleElements);
    // Order 3 is the default for triangles.
    EXPECT_EQ(TheDrawElementsTool().single.integrationOrder, 3);
}

// A sort run while corners are picked drops the empty placeholders: the nodes then last are real, and
// neither a corner nor the end of the picking may touch them.
TEST_F(DrawElementsTool, PlaceholdersASortDroppedLeaveTheRealNodesAlone) {
    ConnectEdgeTableToModel();
    struct Case {
        const char* what;
        int realNodes;
        std::vector<ViewPoint> corners;  // picked before the sort
    } cases[] = {
        {"five nodes", 5, {}},
        {"five nodes and two corners", 5, {{500, 500}, {700, 500}}},
        {"an empty model", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveCornerPlaceholders();
        Model().nodes.SetCount(0);
        // The nodes stand 100 units apart at x = 900, far from the corners clicked below, so no
        // click picks one of them.
        for (int i = 0; i < c.realNodes; ++i) AddNodeAt(900, 900 + 100 * i);
        ASSERT_EQ(ApplyDrawKind(kDrawQuadrilateralRegion), 1);
        for (ViewPoint p : c.corners) ASSERT_EQ(RegionClick(p), 1);
        ASSERT_EQ(SortModel(nullptr, 1), 1);
        const std::size_t sorted = Model().nodes.Count();
        // The picked corners survive the sort as ordinary nodes and only the empty placeholders
        // go: five nodes and two corners leave seven.
        ASSERT_EQ(sorted, static_cast<std::size_t>(c.realNodes) + c.corners.size());
        std::vector<DefineNode> nodes;
        for (std::size_t i = 0; i < sorted; ++i) nodes.push_back(Model().nodes[i]);

        // The placeholders are gone, so a click and a typed region must both be refused instead of
        // writing to whatever nodes are now last.
        EXPECT_EQ(RegionClick({1500, 200}), 0);
        const double typed[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        EXPECT_EQ(SubmitRegionCorners(typed, 4), 0);
        EXPECT_EQ(regionsComplete_, 0);
        // Taking four entries off the end regardless would leave three of the seven nodes in the
        // second case. The count and the byte comparison show that nothing is removed or changed.
        RemoveCornerPlaceholders();  // Done
        ASSERT_EQ(Model().nodes.Count(), sorted);
        for (std::size_t i = 0; i < sorted; ++i)
            EXPECT_EQ(std::memcmp(&nodes[i], &Model().nodes[i], sizeof(DefineNode)), 0) << i;
        EXPECT_EQ(TheDrawElementsTool().placeholders, 0);
        // Picking again puts four new placeholders after the real nodes.
        ASSERT_EQ(ApplyDrawKind(kDrawQuadrilateralRegion), 1);
        // Seven nodes become eleven in the second case, and an empty model gets just the four.
        EXPECT_EQ(Model().nodes.Count(), sorted + 4);
    }
}

TEST(DrawElementsForm, ControlsFollowTheKindTheCoordinateModeAndTheTypedPoints) {
    // Each array tells which of the four typed points are filled in.
    const bool none[4] = {false, false, false, false};
    const bool three[4] = {true, true, true, false};
    const bool four[4] = {true, true, true, true};
    struct Case {
        const char* name;
        int kind, mode;
        const bool* filled;
        bool settings, typed, fourth, submit;
    } cases[] = {
        {"clicked region", kDrawQuadrilateralRegion, kDrawCoordinatesOnScreen, four, false, false, false,
         false},
        {"clicked single", kDrawSingleTriangles, kDrawCoordinatesOnScreen, four, true, false, false, false},
        {"typed triangle, three points", kDrawSingleTriangles, kTypeCoordinates, three, true, true, false,
         true},
        {"typed triangle region", kDrawTriangularRegion, kTypeCoordinates, three, false, true, false, true},
        {"typed quadrilateral, three points", kDrawSingleQuadrilaterals, kTypeCoordinates, three, true, true,
         true, false},
        {"typed quadrilateral region", kDrawQuadrilateralRegion, kTypeCoordinates, four, false, true, true,
         true},
        {"typed, nothing yet", kDrawQuadrilateralRegion, kTypeCoordinates, none, false, true, true, false},
    };
    // Submitting needs typed coordinates and as many filled points as the kind has corners: three
    // are enough for a triangle but not for a quadrilateral. With coordinates from the screen it
    // stays off even when all four are filled. The settings follow the kind alone and are on for
    // single elements, not for regions.
    for (const Case& c : cases) {
        const DrawElementsControlStates s = DrawElementsControls(c.kind, c.mode, c.filled);
        EXPECT_EQ(s.settings, c.settings) << c.name;
        EXPECT_EQ(s.typedPoints, c.typed) << c.name;
        EXPECT_EQ(s.fourthPoint, c.fourth) << c.name;
        EXPECT_EQ(s.submit, c.submit) << c.name;
        EXPECT_EQ(s.submitIsDefault, c.submit) << c.name;
    }
    EXPECT_EQ(SingleElementOrders(ElementShape::Triangular), (std::vector<int>{1, 3}));
    // The default is one of the orders offered for the shape, but not always the first: 3 out of
    // {1, 3} here, 4 out of {4, 9} for quadrilaterals.
    EXPECT_EQ(DefaultSingleElementOrder(ElementShape::Triangular), 3);
    EXPECT_EQ(SingleElementOrders(ElementShape::Quadrilateral), (std::vector<int>{4, 9}));
    EXPECT_EQ(DefaultSingleElementOrder(ElementShape::Quadrilateral), 4);
}

}  // namespace
