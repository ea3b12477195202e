// Sorting and renumbering the mesh: geometric order, references that follow, coincident nodes merged,
// empty slots removed, and memory that runs out leaving the tables as they were.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mesh/EdgeTable.h"
#include "model/ModelSort.h"
#include "model/VerifyTestSupport.h"

using namespace pellora::test;

namespace {

class ModelSortTest : public MeshModelFixture {
protected:
    // Reads the slots in table order without looking at their numbers, so empty slots show up too.
    // Compare the result with a list of places only where no empty slot is expected.
    static std::vector<std::pair<float, float>> NodePlaces() {
        std::vector<std::pair<float, float>> places;
        for (const DefineNode& node : Model().nodes) places.push_back({node.x, node.y});
        return places;
    }
    // Every pair of used nodes lies further apart than the tolerances in x or in y.
    static void ExpectNoCoincidentNodes() {
        const NodeTable& nodes = Model().nodes;
        const CoincidenceTolerances t = PageCoincidenceTolerances();
        for (std::size_t i = 0; i < nodes.Count(); ++i)
            for (std::size_t j = i + 1; j < nodes.Count(); ++j) {
                // An emptied slot may still hold the coordinates of a node that was merged into
                // its neighbour, and must not count as a second node there.
                if (nodes[i].number == 0 || nodes[j].number == 0) continue;
                // Two nodes are one point when both distances are within the tolerance, the limit
                // itself included. Lying far apart in one direction is enough to keep them
                // separate.
                EXPECT_FALSE(std::fabs(nodes[i].x - nodes[j].x) <= t.x &&
                             std::fabs(nodes[i].y - nodes[j].y) <= t.y)
                    << "nodes at " << i << " and " << j << " are one point";
            }
    }
};

TEST_F(ModelSortTest, NodesTakeTheOrderOfTheDirectionAndEveryReferenceFollows) {
    // The nodes go in as (0, 5), (0, 0), (1, 0). With vertical 1 they are ordered by x and then y,
    // so old 1, 2, 3 become 2, 1, 3. With 0 they are ordered by y and then x, and become 3, 1, 2.
    struct Case {
        int vertical;
        std::vector<std::pair<float, float>> places;
        std::int32_t headNodeBecomes;  // the node at (0, 5), which carries a head condition
    } cases[] = {
        {1, {{0, 0}, {0, 5}, {1, 0}}, 2},
        {0, {{0, 0}, {1, 0}, {0, 5}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("vertical " + std::to_string(c.vertical));
        ASSERT_EQ(NewModel(1, 0), 1);
        AddNode(0, 5);
        AddNode(0, 0);
        AddNode(1, 0);
        NodeNo(1).hydraulicType = HydraulicBoundaryType::Head;
        NodeNo(1).hydraulicValue = 7.0f;
        AddElement({1, 2, 3});
        // The edge table must be built before the sort, for its rows hold the old node numbers
        // that have to be translated.
        BuildEdges();

        ASSERT_EQ(SortNodes(nullptr, c.vertical), 1);
        EXPECT_EQ(NodePlaces(), c.places);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Model().nodes[i].number, static_cast<std::int32_t>(i + 1));
        const DefineNode& head = NodeNo(c.headNodeBecomes);
        EXPECT_EQ(head.hydraulicType, HydraulicBoundaryType::Head);
        EXPECT_EQ(head.hydraulicValue, 7.0f);
        // The element still names the same three points, in its own order.
        const DefineElement& element = ElementNo(1);
        // Compares by place and not by number, since the new numbers differ between the two cases.
        // After vertical 1 the corners read 2, 1, 3, which are still (0, 5), (0, 0), (1, 0).
        EXPECT_EQ(NodeNo(element.nodes[0]).y, 5.0f);
        EXPECT_EQ(NodeNo(element.nodes[1]).x, 0.0f);
        EXPECT_EQ(NodeNo(element.nodes[1]).y, 0.0f);
        EXPECT_EQ(NodeNo(element.nodes[2]).x, 1.0f);
        // Every edge row joins two corners of the element.
        ASSERT_EQ(Model().edges.Count(), 3u);
        for (const DefineEdge& row : Model().edges) {
            EXPECT_NE(row.node1, row.node2);
            for (std::int32_t end : {row.node1, row.node2})
                EXPECT_TRUE(end == element.nodes[0] || end == element.nodes[1] || end == element.nodes[2]);
        }
    }
}

TEST_F(ModelSortTest, ElementsTakeTheOrderOfTheirCentresAndEdgeRowsFollow) {
    // Two unit squares side by side, entered right one first.
    AddNode(0, 0);
    AddNode(1, 0);
    AddNode(2, 0);
    AddNode(0, 1);
    AddNode(1, 1);
    AddNode(2, 1);
    AddElement({2, 3, 6, 5});
    AddElement({1, 2, 5, 4});
    BuildEdges();
    // The centres lie at x = 1.5 and x = 0.5, so the two elements swap numbers while their node
    // numbers stay.
    ASSERT_EQ(SortElements(nullptr, 1), 1);
    EXPECT_EQ(ElementNo(1).nodes[0], 1) << "the left square comes first";
    EXPECT_EQ(ElementNo(2).nodes[0], 2);
    std::size_t row = 0;
    ASSERT_EQ(FindEdge(2, 5, &row), 1);
    EXPECT_EQ(Model().edges[row].element1, 1);
    EXPECT_EQ(Model().edges[row].element2, 2);
    // Side 3-6 belonged to element 1 before the sort; a row that had not followed the swap would
    // still say 1.
    ASSERT_EQ(FindEdge(3, 6, &row), 1);
    EXPECT_EQ(Model().edges[row].element1, 2) << "the right side belongs to the right square";
}

TEST_F(ModelSortTest, AMergedNodeHandsItsConditionToTheKeptSlotAndElementsFollow) {
    AddNode(0, 0);
    AddNode(0, 0.0005f);  // within the tolerance of node 1
    AddNode(1, 0);
    AddNode(0, 1);
    // The condition sits on the node that will go, so it is lost unless the merge carries it over
    // to slot 1.
    NodeNo(2).hydraulicType = HydraulicBoundaryType::Head;
    NodeNo(2).hydraulicValue = 3.0f;
    AddElement({2, 3, 4});
    ASSERT_EQ(MergeCoincidentNodes(nullptr), 1);
    EXPECT_EQ(NodeNo(1).number, 1);
    EXPECT_EQ(NodeNo(1).hydraulicType, HydraulicBoundaryType::Head);
    EXPECT_EQ(NodeNo(1).hydraulicValue, 3.0f);
    EXPECT_EQ(NodeNo(1).y, 0.0f) << "the kept node stays where it was";
    EXPECT_EQ(NodeNo(2).number, 0) << "the merged slot is empty, the table not yet shrunk";
    EXPECT_EQ(Model().nodes.Count(), 4u);
    EXPECT_EQ(ElementNo(1).nodes[0], 1);
}

TEST_F(ModelSortTest, AKeptEdgeConditionNodeTakesNothingFromTheMergedOne) {
    AddNode(0, 0);
    AddNode(0, 0);
    // Both nodes carry a condition here. The unit flux on the kept slot stands, and the head on
    // the other goes with its node, where the test before this one let the head move over.
    NodeNo(1).hydraulicType = HydraulicBoundaryType::UnitFlux;
    NodeNo(2).hydraulicType = HydraulicBoundaryType::Head;
    NodeNo(2).hydraulicValue = 3.0f;
    ASSERT_EQ(MergeCoincidentNodes(nullptr), 1);
    EXPECT_EQ(NodeNo(1).hydraulicType, HydraulicBoundaryType::UnitFlux);
    EXPECT_EQ(NodeNo(2).number, 0);
}

// Nodes in vertical order whose neighbours lie within the tolerance of each other: what is left never
// holds two nodes within the tolerances of each other, and no node further from the kept one is taken.
TEST_F(ModelSortTest, MergingLeavesNoTwoNodesWithinTheTolerance) {
    // The cases pin the tolerance to a narrow range: the first needs at least t to join (0, 5) and
    // (t, 5), the second less than 1.2 t to keep its third node. Other page defaults could upset
    // these counts.
    const float t = 0.001f;
    // In the chain 0, 0.6 t, 1.2 t the second node merges into the first. The third lies 0.6 t
    // from the second, yet survives because it is measured against the kept node at 0. In the last
    // case the twin comes four places after its partner, so comparing direct neighbours alone
    // would miss it.
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> nodes;  // in vertical order
        std::size_t survivors;
    } cases[] = {
        {"a node between two others, far off in y, does not hide them from each other",
         {{0, 5}, {t / 2, 0}, {t, 5}},
         2},
        {"a chain: the third lies beyond the tolerance of the first",
         {{0, 0}, {0.6f * t, 0}, {1.2f * t, 0}},
         2},
        {"a chain within the tolerance of the first", {{0, 0}, {0.4f * t, 0}, {0.8f * t, 0}}, 1},
        {"a column of nodes above the first, then its twin", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {t / 2, 0}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(NewModel(1, 0), 1);
        for (auto [x, y] : c.nodes) AddNode(x, y);
        ASSERT_EQ(MergeCoincidentNodes(nullptr), 1);
        std::size_t left = 0;
        // Counts the used slots, since merging empties slots but leaves the table length alone.
        for (const DefineNode& node : Model().nodes) left += node.number != 0;
        EXPECT_EQ(left, c.survivors);
        ExpectNoCoincidentNodes();
    }
}

TEST_F(ModelSortTest, CompactionRenumbersEveryReferenceAndDropsThoseToEmptySlots) {
    AddNode(0, 0);
    AddNode(5, 5);
    AddNode(1, 0);
    AddNode(0, 1);
    AddElement({1, 3, 4, 0, 2});  // a triangle whose first mid-side slot names node 2
    AddElement({3, 4, 1});
    // With node 2 empty, old nodes 1, 3, 4 become 1, 2, 3; with element 1 empty, old element 2
    // becomes 1. Its corners 3, 4, 1 therefore read 2, 3, 1, and the edge row 3-4 of element 2
    // becomes 2-3 of element 1.
    NodeNo(2).number = 0;
    ElementNo(1).number = 0;
    Model().edges.SetCount(1);
    Model().edges[0] = DefineEdge{};
    Model().edges[0].node1 = 3;
    Model().edges[0].node2 = 4;
    Model().edges[0].element1 = 2;

    ASSERT_EQ(CompactNodeTable(nullptr), 1);
    ASSERT_EQ(CompactElementTable(nullptr), 1);
    ASSERT_EQ(Model().nodes.Count(), 3u);
    EXPECT_EQ(NodeNo(2).x, 1.0f);
    ASSERT_EQ(Model().elements.Count(), 1u);
    const std::int32_t expected[kElementNodeSlots] = {2, 3, 1, 0, 0, 0, 0, 0};
    for (int k = 0; k < kElementNodeSlots; ++k) EXPECT_EQ(ElementNo(1).nodes[k], expected[k]) << "slot " << k;
    EXPECT_EQ(Model().edges[0].node1, 2);
    EXPECT_EQ(Model().edges[0].node2, 3);
    EXPECT_EQ(Model().edges[0].element1, 1);
}

// Every step that needs work memory and cannot get it says so and leaves the tables as they were.
TEST_F(ModelSortTest, AStepThatCannotGetItsMemoryLeavesTheTablesAsTheyWere) {
    struct Case {
        const char* step;
        int (*run)();
    } cases[] = {
        {"SortNodes", [] { return SortNodes(nullptr, 1); }},
        {"SortElements", [] { return SortElements(nullptr, 1); }},
        {"MergeCoincidentNodes", [] { return MergeCoincidentNodes(nullptr); }},
        {"CompactNodeTable", [] { return CompactNodeTable(nullptr); }},
        {"CompactElementTable", [] { return CompactElementTable(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_EQ(NewModel(1, 0), 1);
        AddNode(1, 1);
        AddNode(0, 0);
        AddNode(0, 0);
        AddNode(1, 0);
        AddElement({2, 4, 1});
        AddElement({3, 4, 1});
        // Element 2 is moved off node 3 before that slot is emptied, so the gap in the node table
        // leaves no element naming it.
        ElementNo(2).nodes[0] = 2;
        NodeNo(3).number = 0;
        // The copies are made before the injection starts, as their own allocations could
        // otherwise be the ones to fail.
        std::vector<DefineNode> nodes(Model().nodes.begin(), Model().nodes.end());
        std::vector<DefineElement> elements(Model().elements.begin(), Model().elements.end());
        Sink().Clear();
        // With 0 the very first allocation fails, so the step is stopped at its first request for
        // work memory.
        InjectAllocationFailure(0);
        EXPECT_EQ(c.run(), 0);
        InjectAllocationFailure(-1);
        ASSERT_EQ(Sink().Shown().size(), 1u);
        EXPECT_EQ(Sink().Shown()[0].text, "Not enough memory available.");
        ASSERT_EQ(Model().nodes.Count(), nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(Model().nodes[i].number, nodes[i].number);
            EXPECT_EQ(Model().nodes[i].x, nodes[i].x);
        }
        ASSERT_EQ(Model().elements.Count(), elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i)
            for (int k = 0; k < kElementNodeSlots; ++k)
                EXPECT_EQ(Model().elements[i].nodes[k], elements[i].nodes[k]);
    }
}

TEST_F(ModelSortTest, SortingOneNodePostsOnlyTheCompletionLine) {
    AddNode(3, 3);
    // With a single node the step headings of a full run do not appear, yet the sort counts as
    // done and returns 1.
    RecordingVerifyDialog dialog;
    EXPECT_EQ(SortModel(&dialog, 1), 1);
    EXPECT_EQ(dialog.lines, (std::vector<std::string>{"Sorting completed.", " "}));
}

TEST_F(ModelSortTest, AWholeSortLeavesANumberingWithoutGapsOrDanglingReferences) {
    // A square of two triangles, with a stray element naming a node that is gone, a duplicate corner
    // node and an empty slot among the nodes.
    AddNode(1, 1);  // 1
    AddNode(0, 0);  // 2
    AddNode(1, 0);  // 3
    AddNode(0, 1);  // 4
    AddNode(9, 9);  // 5, removed below
    AddNode(1, 1);  // 6, coincides with node 1
    AddElement({2, 3, 1});
    AddElement({2, 6, 4});
    AddElement({2, 5, 4});
    BuildEdges();
    // Emptied after the edges are built, so the edge table, too, still holds rows to node 5 that
    // the sort has to get rid of.
    NodeNo(5).number = 0;

    RecordingVerifyDialog dialog;
    ASSERT_EQ(SortModel(&dialog, 1), 1);
    // The compactions come after the merge, because merging leaves empty slots behind; a table
    // shrunk earlier would have gaps again.
    const std::vector<std::string> headings = {"Deleting any elements containing non-existent nodes...",
                                               "Sorting nodes...",
                                               "Sorting elements...",
                                               "Deleting any duplicate nodes...",
                                               "Merging any duplicate edges...",
                                               "Compacting list of nodes...",
                                               "Compacting list of elements...",
                                               "Sorting completed.",
                                               " "};
    EXPECT_EQ(dialog.lines, headings);
    EXPECT_EQ(NodePlaces(), (std::vector<std::pair<float, float>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    ASSERT_EQ(Model().elements.Count(), 2u);
    for (const DefineElement& element : Model().elements)
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(element.nodes[k], 1);
            EXPECT_LE(element.nodes[k], 4);
        }
    // This triangle has its centre at x = 1/3 and the other at 2/3, so it comes first. Its second
    // corner, old node 6, ended as the one node at (1, 1), the last of the four.
    EXPECT_EQ(ElementNo(1).nodes[1], 4) << "the second triangle's corner was the duplicate of node (1, 1)";
    // Two triangles have six sides. Old nodes 1 and 6 gave the diagonal two rows, 2-1 and 2-6,
    // which become one after the merge, so five remain.
    EXPECT_EQ(Model().edges.Count(), 5u) << "four sides and the shared diagonal";
}

}  // namespace
