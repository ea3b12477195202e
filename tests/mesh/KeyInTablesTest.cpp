/*
 * Tests the tables in which nodes and elements are typed in by number. Each test loads a copy of
 * the model's table, stores or deletes entries in that copy, and then commits it; until the commit
 * the model keeps its old state. A successful commit replaces the table, brings elements and sides
 * into line with it and adds one undo step. A refused entry leaves the copy as it was, and a
 * failed commit leaves the model as it was. Refusals are also checked through the messages
 * gathered in the sink.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mesh/EdgeTable.h"
#include "mesh/EdgeTableConnection.h"
#include "mesh/ElementKeyIn.h"
#include "mesh/KeyInMessages.h"
#include "mesh/NodeKeyIn.h"
#include "model/TableMemory.h"
#include "model/UndoRedo.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

// Tests that need sides or undo steps call TwoSquares first; the others add only the nodes they
// use.
class KeyInTablesTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ConnectEdgeTableToModel();
        PageCoincidenceTolerances() = {0.001f, 0.001f};
    }
    // Nodes 1-6 on a 3 x 2 grid and two unit squares 1 (nodes 1 2 5 4) and 2 (nodes 2 3 6 5).
    void TwoSquares() {
        // With y in the outer loop the numbers run along the rows: 1 to 3 at y = 0 and 4 to 6 at y
        // = 1.
        for (float y : {0.0f, 1.0f})
            for (float x : {0.0f, 1.0f, 2.0f}) AddNode(x, y);
        AddElement({1, 2, 5, 4});
        AddElement({2, 3, 6, 5});
        // Gives seven sides, because 2-5 belongs to both squares: 4 + 4 - 1. Later tests count on
        // this number.
        ASSERT_EQ(AddElementEdges(1, 0), 0);
        ASSERT_EQ(ResetUndoHistory(), 1);
    }
    static KeyedElement Keyed(std::int32_t number, std::vector<std::int32_t> nodes) {
        KeyedElement k;
        k.number = number;
        // The list must not be longer than the slots in k.nodes, as nothing here checks it. Slots
        // beyond a shorter list are not written.
        for (std::size_t i = 0; i < nodes.size(); ++i) k.nodes[i] = nodes[i];
        k.material = 1;
        // Looks at the fourth node as well as the length, so a triangle written out as eight slots
        // with trailing zeros still gets order 3.
        k.integrationOrder = nodes.size() > 3 && nodes[3] != 0 ? 4 : 3;
        return k;
    }
};

// A number far beyond the end is allowed: ten nodes and a new number 50 give a table of 50, in
// which slots 11 to 49 have number 0 and so count as empty.
TEST_F(KeyInTablesTest, CopyingANodeBeyondTheTableLeavesEmptySlotsUpToIt) {
    for (int i = 0; i < 10; ++i) AddNode(static_cast<float>(i), 0.0f);
    NodeKeyInCopy copy;
    ASSERT_TRUE(copy.Load(Model().nodes));
    ASSERT_EQ(StoreKeyedNode(copy, 50, 5.0f, 6.0f, 7.0f), 1);
    EXPECT_EQ(Model().nodes.Count(), 10u) << "the model waits for OK";
    ASSERT_EQ(CommitKeyedNodes(copy), 1);
    ASSERT_EQ(Model().nodes.Count(), 50u);
    for (std::int32_t n = 11; n <= 49; ++n) EXPECT_EQ(NodeNo(n).number, 0) << "slot " << n;
    EXPECT_EQ(NodeNo(50).number, 50);
    EXPECT_EQ(NodeNo(50).y, 6.0f);
    EXPECT_EQ(NodeNo(50).z, 7.0f);
}

// Storing under a number that was in use at loading changes only the coordinates, even after that
// number was deleted in the copy. Node 6 is deleted and stored again before the commit, so element
// 2 never loses a corner and both elements stay.
TEST_F(KeyInTablesTest, ChangingANodeKeepsItsBoundaryConditionAndADeletedNumberGetsItsDataBack) {
    TwoSquares();
    NodeNo(3).hydraulicType = HydraulicBoundaryType::Head;
    NodeNo(3).hydraulicValue = 12.5f;
    NodeKeyInCopy copy;
    ASSERT_TRUE(copy.Load(Model().nodes));
    ASSERT_EQ(StoreKeyedNode(copy, 3, 2.5f, 0.0f, 0.0f), 1);
    copy.Delete(6);
    ASSERT_EQ(StoreKeyedNode(copy, 6, 2.0f, 1.5f, 0.0f), 1);
    ASSERT_EQ(CommitKeyedNodes(copy), 1);
    EXPECT_EQ(NodeNo(3).x, 2.5f);
    EXPECT_EQ(NodeNo(3).hydraulicType, HydraulicBoundaryType::Head);
    EXPECT_EQ(NodeNo(3).hydraulicValue, 12.5f);
    EXPECT_EQ(NodeNo(6).y, 1.5f);
    EXPECT_EQ(Model().elements.Count(), 2u);
}

// A number keyed into a slot that was empty when the dialog opened takes nothing of the node deleted
// there before: its boundary function may have been deleted since, or made again as another.
TEST_F(KeyInTablesTest, ANumberKeyedIntoASlotEmptyBeforeTakesNothingOfTheNodeDeletedThere) {
    TwoSquares();
    NodeNo(3).hydraulicType = HydraulicBoundaryType::Head;
    NodeNo(3).hydraulicFunction = 2;
    // Only the number is cleared; type Head and function 2 remain in the record. The commit must
    // not bring them back along with the new number.
    NodeNo(3).number = 0;  // deleted before the dialog opens
    NodeKeyInCopy copy;
    ASSERT_TRUE(copy.Load(Model().nodes));
    ASSERT_EQ(StoreKeyedNode(copy, 3, 2.5f, 0.5f, 0.0f), 1);
    ASSERT_EQ(CommitKeyedNodes(copy), 1);
    EXPECT_EQ(NodeNo(3).number, 3);
    EXPECT_EQ(NodeNo(3).x, 2.5f);
    EXPECT_EQ(NodeNo(3).hydraulicType, HydraulicBoundaryType::None);
    EXPECT_EQ(NodeNo(3).hydraulicFunction, 0);
}

// The table is cut only at its end: slot 6 goes, while slot 3 stays as an empty one, which leaves
// a count of 5. Element 2 used both nodes and is dropped together with its three unshared sides,
// so 7 sides become 4.
TEST_F(KeyInTablesTest, DeletingNodesDropsTheirElementsAndShortensTheTable) {
    TwoSquares();
    NodeKeyInCopy copy;
    ASSERT_TRUE(copy.Load(Model().nodes));
    copy.Delete(6);
    copy.Delete(3);
    EXPECT_EQ(copy.UsedNumbers(), (std::vector<std::int32_t>{1, 2, 4, 5}));
    const int undoBefore = TheUndoRedo().GetUndoCount();
    ASSERT_EQ(CommitKeyedNodes(copy), 1);
    EXPECT_EQ(Model().nodes.Count(), 5u);
    EXPECT_EQ(Model().elements.Count(), 1u) << "element 2 lost its corners";
    EXPECT_EQ(Model().edges.Count(), 4u);
    EXPECT_EQ(Model().modified, 1);
    // Nodes, elements and sides all changed, yet the user gets a single undo step for the commit.
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoBefore + 1);
}

// Tries the first number past the limit in both tables. Each refusal gives one message, two in
// all, and neither copy grows.
TEST_F(KeyInTablesTest, KeyedNumbersAboveTheLimitAreRefusedWithoutGrowingTheCopy) {
    AddNode(0.0f, 0.0f);
    NodeKeyInCopy nodes;
    ASSERT_TRUE(nodes.Load(Model().nodes));
    EXPECT_EQ(StoreKeyedNode(nodes, kMaxKeyInNumber + 1, 0.0f, 0.0f, 0.0f), 0);
    EXPECT_EQ(nodes.Count(), 1u);
    ElementKeyInCopy elements;
    ASSERT_TRUE(elements.Load(Model().elements));
    // Nodes 2 and 3 make the triangle's corners valid, so the number is all that can be refused.
    AddNode(1.0f, 0.0f);
    AddNode(0.0f, 1.0f);
    EXPECT_EQ(StoreKeyedElement(elements, Keyed(kMaxKeyInNumber + 1, {1, 2, 3})), 0);
    EXPECT_EQ(elements.Count(), 0u);
    EXPECT_EQ(Sink().Count(), 2u);
}

TEST_F(KeyInTablesTest, AFailedCommitLeavesTheModelAsItWas) {
    TwoSquares();
    NodeKeyInCopy nodes;
    ASSERT_TRUE(nodes.Load(Model().nodes));
    // Both copies are emptied, so a commit that stopped halfway would show as missing nodes,
    // elements or sides.
    nodes.DeleteAll();
    ElementKeyInCopy elements;
    ASSERT_TRUE(elements.Load(Model().elements));
    elements.DeleteAll();
    // Set only after both copies are loaded, so that the failure strikes in the commits and not in
    // the loading.
    InjectAllocationFailure(0);
    EXPECT_EQ(CommitKeyedNodes(nodes), 0);
    EXPECT_EQ(CommitKeyedElements(elements), 0);
    InjectAllocationFailure(-1);
    EXPECT_EQ(Model().nodes.Count(), 6u);
    EXPECT_EQ(Model().elements.Count(), 2u);
    EXPECT_EQ(Model().edges.Count(), 7u);
}

// The first bad slot in order decides the message, and its index counts from 0. In {1, 9, 9} the
// unknown 9 at index 1 is reported before the repetition at index 2; in {2, 3, 6, 5, 2} the
// repeated 2 is found at index 4.
TEST_F(KeyInTablesTest, ElementNodesAreCheckedInSlotOrder) {
    TwoSquares();
    NodeKeyInCopy copy;  // node 4 deleted from the table
    ASSERT_TRUE(copy.Load(Model().nodes));
    // Node 4 becomes an empty slot inside the table, whereas 7 and 9 lie beyond its end. Both
    // kinds must be reported as not found.
    copy.Delete(4);
    ASSERT_EQ(CommitKeyedNodes(copy), 1);
    struct Case {
        std::vector<std::int32_t> nodes;
        int message;
        int slot;
    } cases[] = {
        {{1, 2, 5}, 0, -1},
        {{1, 2, 5, 0, 0, 0, 0, 0}, 0, -1},
        {{1, 2, 2}, kKeyInSameNodeTwice, 2},
        {{2, 3, 6, 5, 2}, kKeyInSameNodeTwice, 4},
        {{1, 2, 7}, kKeyInCannotFindNode, 2},
        {{2, 3, 6, 4}, kKeyInCannotFindNode, 3},
        {{-1, 2, 3}, kKeyInCannotFindNode, 0},
        {{1, 9, 9}, kKeyInCannotFindNode, 1},
        // Fewer than three corners: the sort would drop the element without a word.
        {{1, 2}, kKeyInCannotFindNode, 2},
        {{1, 2, 0, 0, 7}, kKeyInCannotFindNode, 2},
        {{0, 2, 5}, kKeyInCannotFindNode, 0},
    };
    for (const Case& c : cases) {
        KeyedElement k = Keyed(1, c.nodes);
        // Set anew for each case, so that -1 after a valid element shows that the check left the
        // slot alone.
        int slot = -1;
        EXPECT_EQ(CheckKeyedElementNodes(k.nodes, slot), c.message) << ::testing::PrintToString(c.nodes);
        EXPECT_EQ(slot, c.slot) << ::testing::PrintToString(c.nodes);
    }
}

// Four faults, one at a time: thickness 0, thickness below 0, a repeated node, and node 8, which
// the model lacks.
TEST_F(KeyInTablesTest, StoringAnElementRefusesBadInputAndKeepsTheCopy) {
    TwoSquares();
    ElementKeyInCopy copy;
    ASSERT_TRUE(copy.Load(Model().elements));
    KeyedElement thin = Keyed(3, {1, 2, 5});
    thin.thickness = 0.0f;
    KeyedElement negative = Keyed(3, {1, 2, 5});
    negative.thickness = -1.0f;
    for (const KeyedElement& k : {thin, negative, Keyed(3, {1, 1, 5}), Keyed(3, {1, 2, 8})}) {
        // Cleared in each round, so the count of 1 belongs to this entry alone.
        Sink().Clear();
        EXPECT_EQ(StoreKeyedElement(copy, k), 0);
        EXPECT_EQ(Sink().Count(), 1u);
        EXPECT_EQ(copy.Count(), 2u);
    }
}

// Stored values go over the existing record of element 2, so a field the dialog does not show,
// here reserved, keeps its 7. Number 30 was not in use and begins with 0 there.
TEST_F(KeyInTablesTest, ChangingAnElementKeepsHiddenFieldsAndANewNumberStartsClean) {
    TwoSquares();
    ElementNo(2).reserved = 7;
    ElementNo(2).selected = 1;
    ElementKeyInCopy copy;
    ASSERT_TRUE(copy.Load(Model().elements));
    KeyedElement changed = Keyed(2, {2, 3, 6, 5});
    changed.material = 2;
    changed.thickness = 0.5f;
    ASSERT_EQ(StoreKeyedElement(copy, changed), 1);
    // Must come before the store below, which checks the corners against the model's nodes at
    // once.
    AddNode(3.0f, 0.0f);  // node 7, for a triangle beside element 2
    ASSERT_EQ(StoreKeyedElement(copy, Keyed(30, {3, 7, 6})), 1);
    ASSERT_EQ(CommitKeyedElements(copy), 1);
    ASSERT_EQ(Model().elements.Count(), 30u);
    for (std::int32_t n = 3; n <= 29; ++n) EXPECT_EQ(ElementNo(n).number, 0) << "slot " << n;
    EXPECT_EQ(ElementNo(2).reserved, 7);
    EXPECT_EQ(ElementNo(2).material, 2);
    EXPECT_EQ(ElementNo(2).thickness, 0.5f);
    EXPECT_EQ(ElementNo(30).reserved, 0);
    EXPECT_EQ(ElementNo(30).nodes[3], 0);
    EXPECT_EQ(ElementNo(30).integrationOrder, 3);
}

// Element 2 goes and the sides are built again, 4 instead of 7. The flux on side 1-4 must come
// through, since element 1 still has that side.
TEST_F(KeyInTablesTest, CommittedElementsRebuildTheSidesAndKeepSurvivingEdgeConditions) {
    TwoSquares();
    std::size_t row = 0;
    ASSERT_EQ(FindEdge(1, 4, &row), 1);  // the left side of element 1
    Model().edges[row].hasWaterFlux = 1;
    Model().edges[row].waterFlux = 0.25f;
    NodeNo(1).hydraulicType = NodeNo(4).hydraulicType = HydraulicBoundaryType::UnitFlux;
    ElementKeyInCopy copy;
    ASSERT_TRUE(copy.Load(Model().elements));
    copy.Delete(2);
    const int undoBefore = TheUndoRedo().GetUndoCount();
    ASSERT_EQ(CommitKeyedElements(copy), 1);
    EXPECT_EQ(Model().elements.Count(), 1u);
    EXPECT_EQ(Model().edges.Count(), 4u);
    // Looked up again because the rebuild may have put the side in another row.
    ASSERT_EQ(FindEdge(1, 4, &row), 1);
    EXPECT_EQ(Model().edges[row].hasWaterFlux, 1);
    EXPECT_EQ(Model().edges[row].waterFlux, 0.25f);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoBefore + 1);
}

// Both cases would give side 2-5, already shared by elements 1 and 2, a third element. The flux on
// side 1-2 is there to show that the edge conditions also survive the refused commit.
TEST_F(KeyInTablesTest, AThirdElementOnASideIsRefusedAndTheModelKeepsItsSides) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> nodes;
    };
    const Case cases[] = {
        {"a triangle on the shared side 2-5", {2, 5, 7}},
        {"a copy of element 1", {1, 2, 5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty model, so nodes 1 to 7 and the seven sides are the same
        // both times.
        FreeModel();
        Model() = DefineModelStore{};
        ASSERT_EQ(NewModel(0, 0), 1);
        TwoSquares();
        AddNode(1.5f, 0.5f);  // node 7, inside element 2
        std::size_t row = 0;
        ASSERT_EQ(FindEdge(1, 2, &row), 1);
        Model().edges[row].hasWaterFlux = 1;
        Model().edges[row].waterFlux = 0.25f;
        NodeNo(1).hydraulicType = NodeNo(2).hydraulicType = HydraulicBoundaryType::UnitFlux;
        ElementKeyInCopy copy;
        ASSERT_TRUE(copy.Load(Model().elements));
        // Storing succeeds, since the element's own nodes are in order; the crowded side comes to
        // light only at the commit.
        ASSERT_EQ(StoreKeyedElement(copy, Keyed(3, c.nodes)), 1);
        const int undoBefore = TheUndoRedo().GetUndoCount();
        Sink().Clear();

        EXPECT_EQ(CommitKeyedElements(copy), 0);
        EXPECT_EQ(Sink().Texts(),
                  std::vector<std::string>{"Error : Cannot share an edge among more than two elements."});
        EXPECT_EQ(Model().elements.Count(), 2u);
        EXPECT_EQ(Model().edges.Count(), 7u);
        ASSERT_EQ(FindEdge(2, 5, &row), 1);
        // The shared side must still name both of its elements, so the old sides are kept or put
        // back whole.
        EXPECT_EQ(Model().edges[row].element1, 1);
        EXPECT_EQ(Model().edges[row].element2, 2);
        ASSERT_EQ(FindEdge(1, 2, &row), 1);
        EXPECT_EQ(Model().edges[row].waterFlux, 0.25f);
        EXPECT_EQ(NodeNo(2).hydraulicType, HydraulicBoundaryType::UnitFlux);
        EXPECT_EQ(Model().pole.poleCount, 0);
        EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoBefore);
    }
}

// The centre comes from all the nodes, not just those of elements: x from 0 to 4 and y from 0 to 3
// give (2, 1.5). The two squares alone would give (1, 0.5).
TEST_F(KeyInTablesTest, AKeyedInfiniteElementPlacesThePoleAtTheCentreOfTheNodes) {
    TwoSquares();
    AddNode(4.0f, 3.0f);  // widens the extents beyond the elements
    ElementKeyInCopy copy;
    ASSERT_TRUE(copy.Load(Model().elements));
    KeyedElement infinite = KeyedElementOf(ElementNo(2));
    infinite.xInfinity = InfinityDirection::Positive;
    ASSERT_EQ(StoreKeyedElement(copy, infinite), 1);
    // The stored direction so far exists only in the copy, so the pole must wait for the commit.
    ASSERT_EQ(Model().pole.poleCount, 0);
    ASSERT_EQ(CommitKeyedElements(copy), 1);
    EXPECT_EQ(Model().pole.poleCount, 1);
    EXPECT_EQ(Model().pole.x, 2.0f);
    EXPECT_EQ(Model().pole.y, 1.5f);
}

}  // namespace
