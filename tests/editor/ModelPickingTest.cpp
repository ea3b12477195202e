// Picking nodes, elements and element sides of the model with the mouse, the centre of an element and
// the rectangles of node labels. Points are view points of the built-in page (pick radius 20).

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "editor/ModelPicking.h"
#include "editor/ModelViewTestSupport.h"
#include "mesh/EdgeTable.h"

using namespace pellora::test;

namespace {

// Checks how a mouse point becomes a node, a side or an element, and how centroids and label
// rectangles are worked out. Nodes are placed by view points and clicks are converted to model
// coordinates before the picker is called, so distances can be read against the pick radius. The
// pickers depend on shared state (model tables, view options, category filter, interaction mode,
// boundary template), which a test sets before it picks. Hits are reported as zero-based rows,
// while the node and element numbers used to build the model begin at 1.
class ModelPicking : public ModelViewFixture {
protected:
    // Edge rows of the given node pairs, in this order.
    static void SetEdges(std::initializer_list<std::pair<std::int32_t, std::int32_t>> pairs) {
        EdgeTable& edges = Model().edges;
        // Starts from an empty table, so the rows a test expects follow from the order of the
        // pairs alone: the first pair is row 0.
        edges.SetCount(0);
        for (const auto& [first, second] : pairs) {
            const std::size_t n = edges.Count();
            edges.SetCount(n + 1);
            edges[n] = DefineEdge{};
            edges[n].node1 = first;
            edges[n].node2 = second;
        }
    }
};

// Gives the zero-based row of the picked node, so node number 1 is expected as 0, or -1 for a
// miss.
int PickNodeAt(int px, int py) {
    double x = 0, y = 0;
    ViewToWorld(px, py, x, y);
    return FindNearestNode(x, y);
}

// A node counts when it is strictly less than 20 away, and a later one wins only when strictly
// nearer. From (1010, 500) the nodes at 1000 and 1020 are both 10 away, so row 0 stays; with the
// second at 1012 the distances are 10 and 2, and row 1 wins. The offset (12, 16) gives sqrt(144 +
// 256) = 20, already too far.
TEST_F(ModelPicking, NearestNodeTakesTheEarlierOfEquallyNearNodesAndNothingAtThePickRadius) {
    struct Case {
        const char* what;
        std::vector<PagePoint> nodes;
        PagePoint click;
        int expected;
    } cases[] = {
        {"equally near: the earlier", {{1000, 500}, {1020, 500}}, {1010, 500}, 0},
        {"the nearer of two", {{1000, 500}, {1012, 500}}, {1010, 500}, 1},
        {"just inside the radius", {{1000, 500}}, {1019, 500}, 0},
        {"exactly at the radius", {{1000, 500}}, {1020, 500}, -1},
        {"at the radius diagonally (12, 16)", {{1000, 500}}, {1012, 516}, -1},
        {"no nodes", {}, {1000, 500}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model().nodes.SetCount(0);
        for (PagePoint p : c.nodes) AddNodeAt(p.x, p.y);
        EXPECT_EQ(PickNodeAt(c.click.x, c.click.y), c.expected);
    }
}

// With filter 0 the view options decide: nodes must be shown, and a negative cover layer also
// needs cover detail shown. Any other filter overrides both options and is read as bits: 1 plain
// nodes, 2 cover bases and surface nodes, 4 cover detail, 8 surface nodes. So 15 picks a plain
// node while nodes are hidden, and 1 refuses cover layer 3 with both options on.
TEST_F(ModelPicking, NearestNodeFollowsTheViewOptionsOrTheCategoryFilter) {
    struct Case {
        const char* what;
        int nodesOption;
        int coverDetail;
        int filter;
        std::int32_t cover;
        bool picked;
    } cases[] = {
        {"nodes shown", 1, 0, 0, 0, true},
        {"nodes hidden", 0, 0, 0, 0, false},
        {"nodes hidden, filter 15", 0, 0, 15, 0, true},
        {"cover-detail node without cover detail", 1, 0, 0, -2, false},
        {"cover-detail node with cover detail", 1, 1, 0, -2, true},
        {"filter 15 takes cover detail", 1, 0, 15, -2, true},
        {"filter 1 takes plain nodes only", 1, 1, 1, 3, false},
        {"filter 2 takes cover bases", 0, 0, 2, 3, true},
        {"filter 2 takes surface nodes too", 0, 0, 2, SurfaceNodeCode, true},
        {"filter 8 takes surface nodes", 0, 0, 8, SurfaceNodeCode, true},
        {"filter 8 leaves cover bases", 0, 0, 8, 3, false},
        {"filter 4 takes cover detail", 0, 0, 4, -1, true},
        {"filter 15 takes cover bases", 0, 0, 15, 3, true},
        {"filter 15 takes surface nodes", 0, 0, 15, SurfaceNodeCode, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model().nodes.SetCount(0);
        AddNodeAt(1000, 500, c.cover);
        SetView(ViewOption::Nodes, c.nodesOption);
        SetView(ViewOption::CoverDetail, c.coverDetail);
        NodeCategoryFilter() = c.filter;
        // The click is 5 units from the node, well inside the radius, so a miss can come only from
        // the node's category.
        EXPECT_EQ(PickNodeAt(1005, 500), c.picked ? 0 : -1);
    }
}

TEST_F(ModelPicking, EdgeConditionsWithTheClimateSetPickOnlySurfaceNodesAndSides) {
    const std::int32_t plain = AddNodeAt(1000, 500);
    const std::int32_t surfaceA = AddNodeAt(1020, 500, SurfaceNodeCode);
    const std::int32_t surfaceB = AddNodeAt(1020, 700, SurfaceNodeCode);
    AddNodeAt(1000, 700);
    AddElement({plain, surfaceA, surfaceB, 4});
    ASSERT_EQ(AddElementEdges(1, 0), 0);
    ViewInteraction().currentMode = InteractionMode::DrawFluxBoundaryConditions;
    ToolBoundaryTemplate().climateDataSet = 1;
    EXPECT_EQ(PickNodeAt(1008, 500), 1) << "the plain node is nearer but only the surface node counts";
    double x = 0, y = 0;
    // The left side is 5 units away and the surface side 15, both within reach, so distance alone
    // would choose the left one.
    World(1005, 600, x, y);
    std::size_t row = 99;
    ASSERT_EQ(FindNearestEdge(x, y, &row), 1);
    EXPECT_EQ(Model().edges[row].node1, surfaceA) << "the side 1-4 is nearer but not on the surface";
    EXPECT_EQ(Model().edges[row].node2, surfaceB);

    // The restriction needs the flux mode and the climate flag together: dropping either one makes
    // the nearer plain node, row 0, the answer again.
    ToolBoundaryTemplate().climateDataSet = 0;
    EXPECT_EQ(PickNodeAt(1008, 500), 0);
    ViewInteraction().currentMode = InteractionMode::DrawBoundaryConditions;
    ToolBoundaryTemplate().climateDataSet = 1;
    EXPECT_EQ(PickNodeAt(1008, 500), 0) << "node conditions pick every node";
}

TEST_F(ModelPicking, APickedNodeOrSideMovesTheCursorOntoIt) {
    std::vector<PagePoint> moves;
    // The mover refers to this test's local vector, so it must not outlive the test; the fixture's
    // TearDown uninstalls it.
    InstallPickCursorMover([&](PagePoint p) { moves.push_back(p); });
    AddNodeAt(1000, 500);
    AddNodeAt(1000, 900);
    AddNodeAt(1400, 900);
    AddElement({1, 2, 3});
    ASSERT_EQ(AddElementEdges(1, 0), 0);
    EXPECT_EQ(PickNodeAt(1010, 505), 0);
    // A miss must not move the cursor, which is why the two picks leave a single entry.
    EXPECT_EQ(PickNodeAt(1200, 505), -1);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], (PagePoint{1000, 500}));
    double x = 0, y = 0;
    World(1010, 700, x, y);
    std::size_t row = 0;
    ASSERT_EQ(FindNearestEdge(x, y, &row), 1);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1], (PagePoint{1000, 700}));
    EXPECT_EQ(WorldToPage(static_cast<float>(x), static_cast<float>(y), 1), (PagePoint{1000, 700}))
        << "the point moves onto the foot";
}

// A side counts when the perpendicular from the click meets it between its ends and within the
// pick radius. The slanted side lies on x - y = 600. From (1210, 590) the foot is (1200, 600),
// about 14 away. From (1310, 700) it would be (1305, 705), past the end at (1300, 700), so nothing
// is hit although the line is about 7 away.
TEST_F(ModelPicking, NearestSideNeedsItsFootBetweenTheEndsAndTiesGoToTheEarlierRow) {
    // Two sides: a vertical one from (1000, 500) to (1000, 900) and a slanted one from (1100, 500) to
    // (1300, 700). Rows are sorted by node numbers, so the vertical side is row 0.
    struct Case {
        const char* what;
        PagePoint click;
        std::optional<std::size_t> row;
        PagePoint foot;
    } cases[] = {
        {"beside the vertical side", {1010, 600}, 0, {1000, 600}},
        {"beyond the vertical side's end, close to its line", {1000, 905}, std::nullopt, {}},
        {"before the vertical side's start, close to its line", {1000, 495}, std::nullopt, {}},
        {"just below its upper end", {1005, 900}, 0, {1000, 900}},
        {"too far from both", {1050, 600}, std::nullopt, {}},
        {"onto the slanted side", {1210, 590}, 1, {1200, 600}},
        {"beyond the slanted side's end", {1310, 700}, std::nullopt, {}},
        {"before the slanted side's start, close to its line", {1090, 495}, std::nullopt, {}},
        {"beside the vertical side, off the slanted side's reach", {1010, 850}, 0, {1000, 850}},
    };
    const std::int32_t a = AddNodeAt(1000, 500), b = AddNodeAt(1000, 900);
    const std::int32_t c = AddNodeAt(1100, 500), d = AddNodeAt(1300, 700);
    SetEdges({{a, b}, {c, d}});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        double x = 0, y = 0;
        World(k.click.x, k.click.y, x, y);
        // Kept for the misses, where the picker must leave the point exactly as it was.
        const double x0 = x, y0 = y;
        std::size_t row = 99;
        const int result = FindNearestEdge(x, y, &row);
        if (!k.row) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(x, x0);
            EXPECT_EQ(y, y0);
            continue;
        }
        ASSERT_EQ(result, 1);
        EXPECT_EQ(row, *k.row);
        EXPECT_EQ(WorldToPage(static_cast<float>(x), static_cast<float>(y), 1), k.foot);
    }
}

TEST_F(ModelPicking, EqualDistancesToTwoSidesGoToTheEarlierRow) {
    // Two parallel vertical sides 20 apart, the click midway between them.
    const std::int32_t a = AddNodeAt(1000, 500), b = AddNodeAt(1000, 900);
    const std::int32_t c = AddNodeAt(1020, 500), d = AddNodeAt(1020, 900);
    // The right-hand side is entered first although its nodes have the higher numbers, so the
    // answer 0 shows that row order decides, not node numbers or position.
    SetEdges({{c, d}, {a, b}});
    double x = 0, y = 0;
    World(1010, 700, x, y);
    std::size_t row = 99;
    ASSERT_EQ(FindNearestEdge(x, y, &row), 1);
    EXPECT_EQ(row, 0u);
    // An empty table gives -1, distinct from 0, the answer when there are sides but none is in
    // reach.
    Model().edges.SetCount(0);
    EXPECT_EQ(FindNearestEdge(x, y, &row), -1) << "an empty table";
}

// A point on a side or corner counts as inside, and among several elements the highest row wins.
// The triangle's long side runs along x + y = 1900: (1200, 600) sums to 1800 and lies in the
// triangle, giving row 2, while (1100, 850) sums to 1950 and is left to the square, row 0.
TEST_F(ModelPicking, ElementUnderThePointIsTheLastThatHoldsIt) {
    // Two squares sharing the side x = 1400, and a triangle over the first square's lower-left half.
    const std::int32_t n1 = AddNodeAt(1000, 500), n2 = AddNodeAt(1400, 500), n3 = AddNodeAt(1400, 900);
    const std::int32_t n4 = AddNodeAt(1000, 900), n5 = AddNodeAt(1800, 500), n6 = AddNodeAt(1800, 900);
    AddElement({n1, n2, n3, n4});
    AddElement({n2, n5, n6, n3});
    AddElement({n1, n2, n4});
    struct Case {
        const char* what;
        PagePoint click;
        int expected;
        int elementsOption = 1;
    } cases[] = {
        {"inside the first square only", {1100, 850}, 0},
        {"inside the second square", {1600, 700}, 1},
        {"where the triangle overlaps the first square", {1200, 600}, 2},
        {"on the side both squares share", {1400, 850}, 1},
        {"on a corner of all three", {1400, 500}, 2},
        {"outside every element", {2000, 700}, -1},
        {"elements hidden", {1600, 700}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetView(ViewOption::Elements, c.elementsOption);
        double x = 0, y = 0;
        World(c.click.x, c.click.y, x, y);
        EXPECT_EQ(FindElementAt(x, y), c.expected);
    }
}

// Both triangles have the same corners, so the row found tells whether the second, marked as cover
// detail, took part in the search.
TEST_F(ModelPicking, CoverDetailElementsAreFoundOnlyWithCoverDetailShown) {
    const std::int32_t n1 = AddNodeAt(1000, 500), n2 = AddNodeAt(1400, 500), n3 = AddNodeAt(1400, 900);
    AddElement({n1, n2, n3});
    AddElement({n1, n2, n3});
    ElementNo(2).reserved = 1;
    double x = 0, y = 0;
    World(1300, 600, x, y);
    SetView(ViewOption::CoverDetail, 0);
    EXPECT_EQ(FindElementAt(x, y), 0);
    SetView(ViewOption::CoverDetail, 1);
    EXPECT_EQ(FindElementAt(x, y), 1);
    // The table has three nodes. An element with such a number is passed over, and the search
    // still finds the other one.
    ElementNo(2).nodes[2] = 99;
    EXPECT_EQ(FindElementAt(x, y), 0) << "an element with a corner outside the node table holds nothing";
}

// The line is directed, here along +x, with left as -1 and right as 1. The point (20, 0) is beyond
// the second point and still gives 0, so the line is taken as endless.
TEST_F(ModelPicking, PointSideTellsLeftRightAndOnTheLine) {
    EXPECT_EQ(PointSide(0, 0, 10, 0, 5, 1), -1);
    EXPECT_EQ(PointSide(0, 0, 10, 0, 5, -1), 1);
    EXPECT_EQ(PointSide(0, 0, 10, 0, 20, 0), 0);
}

// The sums are divided by the corners in use, not by the number of slots: nodes 1, 2, 3 give x =
// (0 + 6 + 6) / 3 = 4 and y = (0 + 0 + 3) / 3 = 1.
TEST_F(ModelPicking, CentroidIsTheMeanOfTheCorners) {
    AddNode(0, 0);
    AddNode(6, 0);
    AddNode(6, 3);
    AddNode(0, 3);
    struct Case {
        std::vector<std::int32_t> corners;
        float x, y;
    } cases[] = {
        {{1, 2}, 3.0f, 0.0f},
        {{1, 2, 3}, 4.0f, 1.0f},
        {{1, 2, 3, 4}, 3.0f, 1.5f},
    };
    for (const Case& c : cases) {
        Model().elements.SetCount(0);
        const std::int32_t e = AddElement({});
        for (std::size_t i = 0; i < c.corners.size(); ++i) ElementNo(e).nodes[i] = c.corners[i];
        float x = -1, y = -1;
        ElementCentroid(e, x, y);
        EXPECT_NEAR(x, c.x, 1e-6) << c.corners.size() << " corners";
        EXPECT_NEAR(y, c.y, 1e-6) << c.corners.size() << " corners";
    }
}

TEST_F(ModelPicking, LabelRectanglesCoverTheNodesAndAreEmptyWithoutNodes) {
    const pellora::PageRect empty{0, 0, 0, 0};
    const std::int32_t none[] = {1, 2};
    EXPECT_EQ(NodeLabelsRect(none, 2), empty) << "a model without nodes";
    EXPECT_EQ(NodeLabelsRect(nullptr, 0), empty);
    EXPECT_EQ(NodeLabelRect(1), empty);

    AddNodeAt(1000, 500);
    AddNodeAt(1200, 700);
    const pellora::PageRect one = NodeLabelRect(1);
    const std::int32_t both[] = {1, 2};
    const pellora::PageRect box = NodeLabelsRect(both, 2);
    // Device rectangles: the top is the smaller device y.
    EXPECT_LT(one.left, one.right);
    EXPECT_LT(one.top, one.bottom);
    // Node 1 is at the lower left and node 2 at the upper right, so the first bounds the box at
    // the left and bottom, the second at the top and right.
    EXPECT_LE(box.left, one.left);
    EXPECT_LE(box.top, NodeLabelRect(2).top);
    EXPECT_GE(box.right, NodeLabelRect(2).right);
    EXPECT_GE(box.bottom, one.bottom);
    // With the numbers shown the rectangle reaches further to the right and up than without.
    SetView(ViewOption::NodeNumbers, 0);
    const pellora::PageRect bare = NodeLabelRect(1);
    EXPECT_LT(bare.right, one.right);
    EXPECT_GT(bare.top, one.top);
    EXPECT_EQ(bare.bottom, one.bottom);
}

}  // namespace
