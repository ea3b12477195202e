// Picking graph nodes on the stored page positions: the rectangle, the nearest node and the nodes
// along a line, with the node filter of the graph tool.

#include <map>

#include "presentation/GraphNodeMarks.h"
#include "presentation/PresentationTestSupport.h"

using namespace pellora::test;

namespace {

class GraphNodePicking : public ContourModelTest {
protected:
    void SetUp() override {
        ContourModelTest::SetUp();
        // A 3 x 3 grid of nodes 1 m apart; page positions 100 units per metre.
        for (int j = 0; j <= 2; ++j)
            for (int i = 0; i <= 2; ++i) {
                const int n = AddNode(static_cast<float>(i), static_cast<float>(j), 0.0f);
                ContourNode& node = TheResultsModel().nodes[static_cast<std::size_t>(n - 1)];
                node.pageX = 100 * i;
                node.pageY = 100 * j;
            }
        InstallGraphNodeMarkDrawer([this](int node) { ++drawn[node]; });
        GraphNodeFilter() = kFilterMeshNodes | kFilterCoverNodes | kFilterSurfaceNodes;
    }
    void TearDown() override {
        InstallGraphNodeMarkDrawer(nullptr);
        GraphNodeFilter() = 0;
        ContourModelTest::TearDown();
    }
    std::vector<int> Selected() const {
        std::vector<int> numbers;
        for (const ContourNode& node : TheResultsModel().nodes)
            if (node.graphSelected) numbers.push_back(node.number);
        return numbers;
    }
    std::map<int, int> drawn;  // marks drawn per node index
};

TEST_F(GraphNodePicking, RectangleMarksTheNodesInsideItAndSkipsHiddenOnes) {
    TheResultsModel().nodes[4].coverCode = -1;  // node 5 is cover detail, which the filter hides
    EXPECT_EQ(SelectGraphNodesInRectangle({200, 100}, {50, 0}), 3);  // edges included
    EXPECT_EQ(Selected(), (std::vector<int>{2, 3, 6}));
    EXPECT_EQ(drawn, (std::map<int, int>{{1, 1}, {2, 1}, {5, 1}}));
    // Again over the same nodes: nothing new, no mark drawn twice.
    EXPECT_EQ(SelectGraphNodesInRectangle({0, 0}, {200, 200}), 5);
    EXPECT_EQ(drawn[1], 1);
    EXPECT_EQ(TheResultsModel().nodes[4].graphSelected, 0);
    // Clearing draws every mark a second time, which removes it.
    ClearGraphNodeMarks();
    EXPECT_TRUE(Selected().empty());
    for (const auto& [node, times] : drawn) EXPECT_EQ(times, 2) << node;
    // Filter 256: nothing can be picked.
    GraphNodeFilter() = kFilterNone;
    EXPECT_EQ(SelectGraphNodesInRectangle({0, 0}, {200, 200}), 0);
}

TEST_F(GraphNodePicking, NearestNodeIsStrictlyWithinThePickRadiusAndTheFirstOnTies) {
    PageMapping mapping;
    mapping.pickRadius = 20;
    mapping.zoom = 1.0f;
    // The click is converted through the mapping; the nodes are placed around its page point.
    const PagePoint p = WorldToPage(mapping, 0.5f, 0.5f, 1);
    ResultsModel& m = TheResultsModel();
    m.nodes[0].pageX = p.x - 10;  // node 1 and node 2 both 10 away
    m.nodes[0].pageY = p.y;
    m.nodes[1].pageX = p.x + 10;
    m.nodes[1].pageY = p.y;
    EXPECT_EQ(FindNearestContourNode(mapping, 0.5, 0.5), 0);
    m.nodes[0].pageX = p.x - 20;  // exactly at the radius: not found
    m.nodes[1].pageX = p.x + 20;
    for (std::size_t k = 2; k < m.nodes.Count(); ++k) m.nodes[k].pageX = p.x + 1000;
    EXPECT_EQ(FindNearestContourNode(mapping, 0.5, 0.5), -1);
}

TEST_F(GraphNodePicking, LinePickingSelectsTheNodesAlongEachSegment) {
    PageMapping mapping;
    mapping.toleranceX = mapping.toleranceY = 0.01f;
    // The diagonal from node 1 to node 9 passes nodes 1, 5 and 9.
    EXPECT_EQ(SelectNodesNearLine(mapping, 0.0f, 0.0f, 2.0f, 2.0f), 3);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 5, 9}));
    // Then along the top from node 9 to node 7, whatever the filter says of node 8.
    TheResultsModel().nodes[7].coverCode = -1;
    EXPECT_EQ(SelectNodesNearLine(mapping, 2.0f, 2.0f, 0.0f, 2.0f), 2);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 5, 7, 8, 9}));
    // A vertical segment takes the nodes of its box.
    EXPECT_EQ(MarkNodesNearLine(mapping, 1.0f, 0.0f, 1.0f, 1.0f), 2);
}

}  // namespace
