/*
 * Checks the table of mesh sides: one row per side, sorted by its two end nodes, with one or two
 * owning elements and optional water and gas conditions. The fixtures build a small mesh in the
 * shared Model(), the tests call table functions that change this model in place, and the results
 * are compared with sides worked out by hand. Most tests need AddElementEdges to fill the table
 * first, while the sort tests append raw rows themselves. Tests of refused input and failed
 * allocation compare whole records byte by byte, to prove that nothing was half changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "mesh/EdgeTable.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

// Only the identity of a side: end nodes and owners, without its conditions. The defaulted
// comparison lets whole lists of sides be compared in one EXPECT_EQ.
struct Side {
    std::int32_t node1, node2, element1, element2;
    bool operator==(const Side&) const = default;
};

// Rows are copied in table order, so comparing the result with a list also checks the sorting, not
// just which sides are present.
std::vector<Side> Sides() {
    std::vector<Side> sides;
    for (const DefineEdge& row : Model().edges) sides.push_back({row.node1, row.node2, row.element1, row.element2});
    return sides;
}

// A raw copy of the rows in use. Unlike Sides() it covers the water and gas fields too, so a lost
// or altered condition shows up in a comparison.
std::vector<std::uint8_t> EdgeBytes() {
    const EdgeTable& edges = Model().edges;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(edges.Data());
    return std::vector<std::uint8_t>(bytes, bytes + edges.Count() * sizeof(DefineEdge));
}

// The same for the nodes: boundary types, values and functions are all covered, which shows that a
// refused operation left every node alone.
std::vector<std::uint8_t> NodeBytes() {
    const NodeTable& nodes = Model().nodes;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(nodes.Data());
    return std::vector<std::uint8_t>(bytes, bytes + nodes.Count() * sizeof(DefineNode));
}

// Puts a row at the end without ordering its ends or finding its sorted place, so the table is
// unsorted until SortEdgeTable runs. An element2 of 0 means that the side has no second owner.
void AppendRow(std::int32_t node1, std::int32_t node2, std::int32_t element1, std::int32_t element2 = 0) {
    EdgeTable& edges = Model().edges;
    std::size_t n = edges.Count();
    edges.SetCount(n + 1);
    // Clears the new record first, so that a condition the test does not set is absent, whatever
    // the slot held before.
    edges[n] = DefineEdge{};
    edges[n].node1 = node1;
    edges[n].node2 = node2;
    edges[n].element1 = element1;
    edges[n].element2 = element2;
}

// A small mesh of two quadrilaterals and four triangles on a 3 x 3 grid of corner nodes:
//
//   7 --- 8 --- 9        E1 (1 2 5 4), E2 (2 3 6 5) with mid-side nodes 10 on 2-3, 11 on 3-6 and
//   | E5 /|\ E6 |        12 on 6-5; E3 (4 5 8), E4 (5 6 9) sharing mid-side node 12 on 5-6,
//   |  / E3 E4\ |        E5 (4 8 7), E6 (5 9 8).
//   4 --- 5 --- 6
//   | E1  | E2  |
//   1 --- 2 --- 3
class EdgeTableTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // Nodes are numbered row by row, so the number is 3 * row + column + 1: node 6 is row 1,
        // column 2, at (2, 1).
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) AddNode(float(column), float(row));
        AddNode(1.5f, 0.0f);  // 10
        AddNode(2.0f, 0.5f);  // 11
        AddNode(1.5f, 1.0f);  // 12
        AddElement({1, 2, 5, 4});
        // Slots 0 to 3 hold the corners and slots 4 to 7 the mid-side nodes, each belonging to the
        // side that starts at the corner four slots earlier. The final 0 says that side 5-2 has
        // none.
        AddElement({2, 3, 6, 5, 10, 11, 12, 0});
        AddElement({4, 5, 8});
        // The 0 in the fourth corner slot makes this a triangle. It has to be written out here so
        // that 12 lands in slot 4, as the mid-side node of side 5-6.
        AddElement({5, 6, 9, 0, 12});
        AddElement({4, 8, 7});
        AddElement({5, 9, 8});
    }

    // The mesh's sides, derived by hand: (node1, node2, element1, element2) in sorted order.
    static std::vector<Side> ExpectedSides() {
        // The two quadrilaterals and four triangles have 8 + 12 = 20 sides between them. Six are
        // shared by two elements, which leaves 14 rows. A shared side names the lower element
        // first, and a side on the outline has 0 as its second element.
        return {{1, 2, 1, 0}, {1, 4, 1, 0}, {2, 3, 2, 0}, {2, 5, 1, 2}, {3, 6, 2, 0},
                {4, 5, 1, 3}, {4, 7, 5, 0}, {4, 8, 3, 5}, {5, 6, 2, 4}, {5, 8, 3, 6},
                {5, 9, 4, 6}, {6, 9, 4, 0}, {7, 8, 5, 0}, {8, 9, 6, 0}};
    }

    // Looks the side up afresh on each call, so tests call it again after a rebuild instead of
    // holding on to a reference. The ends may be given in either order.
    static DefineEdge& Row(std::int32_t a, std::int32_t b) {
        std::size_t index = 0;
        // EXPECT is used because ASSERT can only appear in a function returning void. A missing
        // side is reported here, but the test carries on.
        EXPECT_EQ(FindEdge(a, b, &index), 1) << a << "-" << b;
        return Model().edges[index];
    }
};

TEST_F(EdgeTableTest, ListsEverySideOnceSortedWithItsElements) {
    // The first argument, 1, empties the table before adding, and the second, 0, leaves node
    // conditions where they are. Without a list, all elements of the model are added.
    ASSERT_EQ(AddElementEdges(1, 0), 0);
    EXPECT_EQ(Sides(), ExpectedSides());
    for (const Side& s : ExpectedSides()) {
        // Both start at a value that is no row of this table, so the comparison below cannot pass
        // merely because FindEdge left them untouched.
        std::size_t forward = 99, backward = 99;
        EXPECT_EQ(FindEdge(s.node1, s.node2, &forward), 1);
        EXPECT_EQ(FindEdge(s.node2, s.node1, &backward), 1);
        EXPECT_EQ(forward, backward);
        EXPECT_EQ(Model().edges[forward].node1, s.node1);
        EXPECT_EQ(Model().edges[forward].node2, s.node2);
    }
    std::size_t index = 0;
    EXPECT_EQ(FindEdge(1, 5, &index), 0) << "a diagonal is no side";
    EXPECT_EQ(FindEdge(2, 10, &index), 0) << "mid-side nodes make no sides";
}

// The rows must not depend on the order in which elements arrive. Element 3 is added before
// element 1 here, yet side 4-5 has to end up with owners 1 and 3, as when all are added at once.
TEST_F(EdgeTableTest, AddingElementsOneByOneGivesTheSameTable) {
    ASSERT_EQ(AddElementEdges(1, 0, nullptr, 0), 0);
    std::vector<Side> whole = Sides();
    ASSERT_EQ(AddElementEdges(1, 0, &ElementNo(6), 1), 0);  // reset: only element 6
    EXPECT_EQ(Sides().size(), 3u);
    for (std::int32_t e : {3, 1, 5, 2, 4}) ASSERT_EQ(AddElementEdges(0, 0, &ElementNo(e), 1), 0) << e;
    EXPECT_EQ(Sides(), whole);
    // Adding an element twice must not make it its own neighbour: side 2-3 keeps 2 and 0, not 2
    // and 2.
    ASSERT_EQ(AddElementEdges(0, 0, &ElementNo(2), 1), 0) << "an element already on its sides";
    EXPECT_EQ(Sides(), whole);
}

// A side has room for two owners. Side 2-5 already has elements 1 and 2, so when element 7 arrives
// the call returns 1 instead of 0, and 7 takes the place of 2 while the first owner stays.
TEST_F(EdgeTableTest, AThirdElementOnASideIsReportedAndReplacesTheSecond) {
    ASSERT_EQ(AddElementEdges(1, 0), 0);
    AddNode(1.0f, -1.0f);  // 13
    std::int32_t seventh = AddElement({2, 5, 13});
    EXPECT_EQ(AddElementEdges(0, 0, &ElementNo(seventh), 1), 1);
    EXPECT_EQ(Row(2, 5).element1, 1);
    EXPECT_EQ(Row(2, 5).element2, 7) << "the old second element 2 is gone from the row";
}

TEST(FindEdge, SmallTables) {
    std::size_t index = 99;
    // An empty table may come with a null pointer. The index is still written: 0, the place where
    // a first row would go.
    EXPECT_EQ(FindEdge(3, 5, nullptr, 0, &index), 0);
    EXPECT_EQ(index, 0u);

    DefineEdge one{};
    one.node1 = 3;
    one.node2 = 5;
    struct Case {
        long a, b;
        int found;
        std::size_t index;
    };
    // When a side is not found, the index is where it would have to be inserted to keep the order.
    // With the single row 3-5, side 3-4 belongs before it at 0 and 3-6 after it at 1. The pair 7,
    // 3 is looked up as 3-7, so it too gives 1; taken unswapped, the ends would not match the
    // stored order.
    const Case cases[] = {{3, 5, 1, 0}, {5, 3, 1, 0}, {1, 2, 0, 0}, {3, 4, 0, 0},
                          {3, 6, 0, 1}, {6, 7, 0, 1}, {7, 3, 0, 1}};
    for (const Case& c : cases) {
        index = 99;
        EXPECT_EQ(FindEdge(c.a, c.b, &one, 1, &index), c.found) << c.a << "," << c.b;
        EXPECT_EQ(index, c.index) << c.a << "," << c.b;
    }
}

// Against the standard library's binary search on random sorted tables with long runs of one node1.
TEST(FindEdge, AgreesWithABinarySearch) {
    // The fixed seed repeats the same sequence of random numbers on every run, so a failing trial
    // can be reproduced.
    std::mt19937 random(7);
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<std::pair<int, int>> pairs;
        int rows = std::uniform_int_distribution<int>(1, 200)(random);
        // A small spread forces many rows onto the same node1. With a spread of 1 every pair
        // starts at node 1, and only node2 can tell the rows apart.
        int spread = std::uniform_int_distribution<int>(1, 60)(random);
        for (int i = 0; i < rows; ++i) {
            int a = std::uniform_int_distribution<int>(1, spread)(random);
            // Adding at least 1 keeps node1 below node2, as in the real table.
            int b = a + std::uniform_int_distribution<int>(1, 30)(random);
            pairs.emplace_back(a, b);
        }
        std::sort(pairs.begin(), pairs.end());
        // A side occurs only once in a proper table, and with repeated pairs the found index would
        // be ambiguous. std::unique drops only neighbouring equals, so the sort has to come first.
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        std::vector<DefineEdge> table(pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            table[i].node1 = pairs[i].first;
            table[i].node2 = pairs[i].second;
        }
        // The search runs past the data on purpose: node 0 lies before all rows, nodes above the
        // spread lie after them, and offsets of 31 and 32 exceed the largest generated one, 30.
        // Absent sides are therefore tried at both ends of the table and of each run.
        for (int a = 0; a <= spread + 2; ++a)
            for (int b = a + 1; b <= a + 32; ++b) {
                auto at = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(a, b));
                bool present = at != pairs.end() && *at == std::make_pair(a, b);
                std::size_t index = 99999;
                // The ends are passed larger first, so each lookup also goes through the swap.
                ASSERT_EQ(FindEdge(b, a, table.data(), table.size(), &index), present ? 1 : 0) << a << "," << b;
                ASSERT_EQ(index, std::size_t(at - pairs.begin())) << a << "," << b;
            }
    }
}

// Rows 7-4 and 4-7 describe one side. Sorting orders the ends, brings the two rows together and
// merges them, with owners in ascending order 1, 2 even though the row of element 2 came first.
TEST_F(EdgeTableTest, SortingMergesTwoRowsOfOneSide) {
    Model().edges.SetCount(0);
    AppendRow(7, 4, 2);
    AppendRow(4, 7, 1);
    AppendRow(2, 1, 0, 3);  // normalised: node1 < node2 and the lone element in element1
    EXPECT_EQ(SortEdgeTable(), 0);
    EXPECT_EQ(Sides(), (std::vector<Side>{{1, 2, 3, 0}, {4, 7, 1, 2}}));
}

// Water and gas are merged separately. On side 1-2 the first row has water only, so its 1.5 wins
// over 9.0, while gas comes from the second row together with its function and modifier. A
// condition is taken as a unit, never mixed from two rows.
TEST_F(EdgeTableTest, MergingKeepsTheFirstRowsConditionsAndTakesWhatItLacks) {
    Model().edges.SetCount(0);
    AppendRow(1, 2, 1);
    Model().edges[0].hasWaterFlux = 1;
    Model().edges[0].waterFlux = 1.5f;
    Model().edges[0].waterFunction = 4;
    AppendRow(1, 2, 2);
    // This reference is used up before the next AppendRow, which enlarges the table and could move
    // its rows.
    DefineEdge& second = Model().edges[1];
    second.hasWaterFlux = 1;
    second.waterFlux = 9.0f;
    second.waterFunction = 8;
    second.hasGasFlux = 1;
    second.gasFlux = 0.25f;
    second.gasFunction = 3;
    second.gasModifier = 2;
    // The other way round on side 3-4: both rows carry gas, only the second water.
    AppendRow(4, 3, 1);
    Model().edges[2].hasGasFlux = 1;
    Model().edges[2].gasFlux = 7.0f;
    AppendRow(3, 4, 2);
    Model().edges[3].hasGasFlux = 1;
    Model().edges[3].gasFlux = 8.0f;
    Model().edges[3].hasWaterFlux = 1;
    Model().edges[3].waterFlux = 2.5f;
    Model().edges[3].waterModifier = 6;
    EXPECT_EQ(SortEdgeTable(), 0);
    ASSERT_EQ(Model().edges.Count(), 2u);
    // Side 3-4 sorts behind side 1-2, so it is row 1 once the four rows have become two.
    const DefineEdge& other = Model().edges[1];
    EXPECT_EQ(other.gasFlux, 7.0f);
    EXPECT_EQ(other.hasWaterFlux, 1);
    EXPECT_EQ(other.waterFlux, 2.5f);
    EXPECT_EQ(other.waterModifier, 6);
    const DefineEdge& merged = Model().edges[0];
    EXPECT_EQ(merged.element1, 1);
    EXPECT_EQ(merged.element2, 2);
    EXPECT_EQ(merged.waterFlux, 1.5f) << "the first row's own condition stays";
    EXPECT_EQ(merged.waterFunction, 4);
    EXPECT_EQ(merged.hasGasFlux, 1) << "the gas condition only the second row had is taken";
    EXPECT_EQ(merged.gasFlux, 0.25f);
    EXPECT_EQ(merged.gasFunction, 3);
    EXPECT_EQ(merged.gasModifier, 2);
}

// Rows appended element by element, as the region mesh generator leaves them, then sorted.
class DuplicateElementsTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        Model().elements.SetCount(0);
        Model().edges.SetCount(0);
        for (int i = 0; i < 6; ++i) AddNode(float(i), float(i % 2));
    }
    // Writes one row per side with the ends running against the element's own node order. Element
    // {1, 2, 3} gives 2-1, 3-2 and 1-3, so the sort has ends to swap as well as rows to merge.
    static void AppendSidesOf(std::int32_t element) {
        const DefineElement& e = ElementNo(element);
        // A fourth corner of 0 marks a triangle. The modulo below closes the outline from the last
        // corner back to the first.
        int corners = e.nodes[3] ? 4 : 3;
        for (int k = 0; k < corners; ++k) AppendRow(e.nodes[(k + 1) % corners], e.nodes[k], element);
    }
};

// Side 1-2 belongs to all three elements. The rows are appended in the order 3, 1, 2, so keeping
// the two lowest must go by element number and not by arrival. Of the nine rows, the three of
// element 3 vanish and the two left on side 1-2 merge, which makes five.
TEST_F(DuplicateElementsTest, ThreeDistinctElementsOnOneSideKeepTheTwoLowest) {
    AddElement({1, 2, 3});
    AddElement({1, 2, 4});
    AddElement({2, 1, 5});
    for (std::int32_t e : {3, 1, 2}) AppendSidesOf(e);
    EXPECT_EQ(SortEdgeTable(), 1);
    EXPECT_EQ(ElementNo(3).number, 0) << "the third element is deleted from the model";
    EXPECT_EQ(ElementNo(1).number, 1);
    EXPECT_EQ(ElementNo(2).number, 2);
    EXPECT_EQ(Sides(), (std::vector<Side>{{1, 2, 1, 2}, {1, 3, 1, 0}, {1, 4, 2, 0}, {2, 3, 1, 0}, {2, 4, 2, 0}}))
        << "the deleted element's own sides are gone";
}

// Here the lowest numbers do not win. Elements 1, 2 and 3 meet on side 1-2, but 2 has the same
// corners as 1, so 2 is deleted and 3 stays as second owner.
TEST_F(DuplicateElementsTest, AnElementRepeatingAnothersCornersGoesBeforeADistinctOne) {
    AddElement({1, 2, 3});
    AddElement({2, 3, 1});  // the corners of element 1 again
    AddElement({1, 2, 4});
    for (std::int32_t e : {1, 2, 3}) AppendSidesOf(e);
    EXPECT_EQ(SortEdgeTable(), 1);
    EXPECT_EQ(ElementNo(2).number, 0);
    EXPECT_EQ(ElementNo(3).number, 3);
    EXPECT_EQ(Sides(), (std::vector<Side>{{1, 2, 1, 3}, {1, 3, 1, 0}, {1, 4, 3, 0}, {2, 3, 1, 0}, {2, 4, 3, 0}}));
    std::int32_t list[3] = {1, 2, 3};
    std::int32_t ordered[3] = {};
    std::size_t distinct = 0;
    // The sort deleted element 2 by setting its number to 0. It is brought back so that the list
    // can be ordered with all three elements present: the distinct ones 1 and 3 come first, then
    // the repeat 2.
    ElementNo(2).number = 2;
    ASSERT_EQ(FindDuplicateElements(list, 3, ordered, &distinct), 1);
    EXPECT_EQ(distinct, 2u);
    EXPECT_EQ(std::vector<std::int32_t>(ordered, ordered + 3), (std::vector<std::int32_t>{1, 3, 2}));
}

// Order and starting corner do not matter, but how often each node occurs does. The empty fourth
// slot counts as well, so a triangle never equals a quadrilateral that contains its corners.
TEST(SameNodeSet, ComparesTheFourCornerSlotsAsAMultiset) {
    auto element = [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        DefineElement e{};
        e.number = 1;
        e.nodes[0] = a;
        e.nodes[1] = b;
        e.nodes[2] = c;
        e.nodes[3] = d;
        return e;
    };
    EXPECT_TRUE(SameNodeSet(element(1, 2, 3, 4), element(4, 3, 1, 2)));
    EXPECT_TRUE(SameNodeSet(element(1, 2, 3, 0), element(3, 1, 2, 0)));
    EXPECT_FALSE(SameNodeSet(element(1, 2, 3, 0), element(1, 2, 3, 4)));
    // Both corner lists add up to 10, so a comparison of sums alone would call them equal.
    EXPECT_FALSE(SameNodeSet(element(1, 4, 5, 0), element(2, 3, 5, 0))) << "equal sums, other nodes";
    // Both hold the nodes 1, 3 and 0, but 1 occurs twice in one and 3 twice in the other.
    EXPECT_FALSE(SameNodeSet(element(1, 1, 3, 0), element(1, 3, 3, 0)));
}

TEST_F(EdgeTableTest, DetachingElementsLeavesTheOtherOwnerOrRemovesTheSide) {
    ASSERT_EQ(AddElementEdges(1, 0), 0);
    // The argument is a position in the element table, counted from 0, and not an element number.
    ASSERT_EQ(DetachElementFromEdges(0), 1);  // element 1
    std::vector<Side> expected;
    for (Side s : ExpectedSides()) {
        if (s.element1 == 1 && s.element2 == 0) continue;  // its own sides go
        // The remaining owner moves up into element1, so a row with a single owner has it there:
        // side 2-5 goes from 1, 2 to 2, 0.
        if (s.element1 == 1) s = {s.node1, s.node2, s.element2, 0};
        expected.push_back(s);
    }
    EXPECT_EQ(Sides(), expected);
    EXPECT_EQ(ElementNo(1).number, 1) << "the element record stays";

    std::size_t both[2] = {2, 4};  // elements 3 and 5 share side 4-8
    // Both owners of side 4-8 leave in one call, so the row goes. Side 5-8 loses only element 3
    // and passes to element 6.
    ASSERT_EQ(DetachElementsFromEdges(both, 2), 1);
    std::size_t index = 0;
    EXPECT_EQ(FindEdge(4, 8, &index), 0);
    EXPECT_EQ(FindEdge(4, 5, &index), 0) << "element 1 was gone already, element 3 took it along";
    EXPECT_EQ(Row(5, 8).element1, 6);
    // An empty list counts as success.
    EXPECT_EQ(DetachElementsFromEdges(both, 0), 1);
}

TEST_F(EdgeTableTest, DeleteEdgesKeepsTheOrderAndOneRecord) {
    ASSERT_EQ(AddElementEdges(1, 0), 0);
    // Rows may be unsorted, repeated or beyond the end. With 14 rows the last is 13, so 40 is
    // ignored, and 5 is deleted only once.
    std::size_t rows[] = {5, 0, 5, 13, 40};
    ASSERT_EQ(DeleteEdges(rows, 5), 1);
    std::vector<Side> expected = ExpectedSides();
    // Erased from the back, so that the positions still to be erased do not shift.
    expected.erase(expected.begin() + 13);
    expected.erase(expected.begin() + 5);
    expected.erase(expected.begin());
    EXPECT_EQ(Sides(), expected);
    std::vector<std::size_t> all(Model().edges.Count());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    ASSERT_EQ(DeleteEdges(all.data(), all.size()), 1);
    EXPECT_EQ(Model().edges.Count(), 0u);
    // An emptied table still keeps room for one record.
    EXPECT_EQ(Model().edges.Capacity(), 1u);
}

// A side gets a flux when both its ends are marked, as the mean of their values: (10 + 20) / 2 =
// 15 on 1-2 and (20 + 25) / 2 = 22.5 on 2-3. Node 2 feeds both sides, so its value may only be
// cleared after both have read it. Side 2-5 gets nothing because node 5 has no mark.
TEST_F(EdgeTableTest, NodeConditionsBecomeEdgeConditionsOutsidePlanView) {
    for (std::int32_t n : {1, 2, 3}) NodeNo(n).hydraulicType = HydraulicBoundaryType::UnitFlux;
    NodeNo(1).hydraulicValue = 10.0f;
    NodeNo(2).hydraulicValue = 20.0f;
    NodeNo(3).hydraulicValue = 25.0f;
    NodeNo(1).hydraulicFunction = 4;
    NodeNo(2).hydraulicFunction = 6;
    NodeNo(2).hydraulicModifier = 2;
    NodeNo(3).gasType = GasBoundaryType::UnitFlux;
    NodeNo(3).gasValue = 3.0f;
    NodeNo(3).gasFunction = 1;

    ASSERT_EQ(AddElementEdges(1, 1), 0);
    EXPECT_EQ(Row(1, 2).hasWaterFlux, 1);
    EXPECT_EQ(Row(1, 2).waterFlux, 15.0f) << "the mean of the end values";
    EXPECT_EQ(Row(1, 2).waterFunction, 4) << "element 1 runs from node 1 to node 2";
    EXPECT_EQ(Row(2, 3).waterFlux, 22.5f);
    EXPECT_EQ(Row(2, 3).waterFunction, 6);
    EXPECT_EQ(Row(2, 3).waterModifier, 2);
    EXPECT_EQ(Row(2, 5).hasWaterFlux, 0);
    for (std::int32_t n : {1, 2, 3}) {
        EXPECT_EQ(NodeNo(n).hydraulicType, HydraulicBoundaryType::UnitFlux) << "the mark stays on node " << n;
        EXPECT_EQ(NodeNo(n).hydraulicValue, 0.0f) << "the value moved to the side";
        EXPECT_EQ(NodeNo(n).hydraulicFunction, 0);
    }
    // Node 3 is the only node with a gas mark, so no side has two marked ends. Its gas value and
    // function are cleared all the same.
    EXPECT_EQ(NodeNo(3).gasValue, 0.0f);
    EXPECT_EQ(NodeNo(3).gasFunction, 0);
    EXPECT_EQ(NodeNo(3).gasType, GasBoundaryType::UnitFlux);
}

// In plan view the request to turn node conditions into side conditions is ignored: the sides are
// still listed, but the value of 10 stays on the node.
TEST_F(EdgeTableTest, PlanViewHasNoEdgeConditions) {
    Model().analysis.analysisView = kPlanView;
    NodeNo(1).hydraulicType = NodeNo(2).hydraulicType = HydraulicBoundaryType::UnitFlux;
    NodeNo(1).hydraulicValue = 10.0f;
    ASSERT_EQ(AddElementEdges(1, 1), 0);
    EXPECT_EQ(Row(1, 2).hasWaterFlux, 0);
    EXPECT_EQ(NodeNo(1).hydraulicValue, 10.0f);
}

// Edge conditions on the bottom of the mesh: water on 1-2 and 2-3, gas on 3-6.
class EdgeConditionsTest : public EdgeTableTest {
protected:
    void SetUp() override {
        EdgeTableTest::SetUp();
        // If this fails, googletest skips the test body, so no test runs on an empty table.
        ASSERT_EQ(AddElementEdges(1, 0), 0);
        for (auto [a, b, q] : {std::tuple{1, 2, 0.5f}, std::tuple{2, 3, 0.75f}}) {
            Row(a, b).hasWaterFlux = 1;
            Row(a, b).waterFlux = q;
        }
        Row(3, 6).hasGasFlux = 1;
        Row(3, 6).gasFlux = 2.0f;
        for (std::int32_t n : {1, 2, 3}) NodeNo(n).hydraulicType = HydraulicBoundaryType::UnitFlux;
        NodeNo(6).hydraulicType = HydraulicBoundaryType::Head;  // a head and a gas edge at one node
        NodeNo(6).hydraulicValue = 4.0f;
        NodeNo(6).gasType = GasBoundaryType::UnitFlux;
        NodeNo(3).gasType = GasBoundaryType::UnitFlux;
    }
};

// A rebuild makes the sides anew from the elements and puts the old conditions back on those that
// still exist. Element 7 joins 2-3 as second owner and brings two new sides, 2-13 and 3-13.
TEST_F(EdgeConditionsTest, SurviveARebuildAfterElementsAreAddedOrRemoved) {
    AddNode(3.0f, -1.0f);  // 13
    std::int32_t added = AddElement({3, 2, 13});
    EXPECT_EQ(RebuildEdgeTable(0), 0);
    EXPECT_EQ(Row(1, 2).waterFlux, 0.5f);
    EXPECT_EQ(Row(2, 3).waterFlux, 0.75f);
    EXPECT_EQ(Row(2, 3).element2, added);
    EXPECT_EQ(Row(3, 6).gasFlux, 2.0f);
    EXPECT_EQ(Sides().size(), ExpectedSides().size() + 2);

    ElementNo(added).number = 0;
    // An element with number 0 counts as deleted. Side 2-3 now loses element 7 as well as element
    // 2, so no owner is left to keep it.
    ElementNo(2).number = 0;  // 2-3 and 3-6 go with it
    EXPECT_EQ(RebuildEdgeTable(0), 0);
    EXPECT_EQ(Row(1, 2).waterFlux, 0.5f);
    std::size_t index = 0;
    EXPECT_EQ(FindEdge(2, 3, &index), 0);
    EXPECT_EQ(FindEdge(3, 6, &index), 0);
    EXPECT_EQ(NodeNo(1).hydraulicType, HydraulicBoundaryType::UnitFlux);
    EXPECT_EQ(NodeNo(2).hydraulicType, HydraulicBoundaryType::UnitFlux) << "still on the restored side 1-2";
    EXPECT_EQ(NodeNo(3).hydraulicType, HydraulicBoundaryType::None) << "on no restored side";
    EXPECT_EQ(NodeNo(6).hydraulicType, HydraulicBoundaryType::Head) << "a head is no edge mark";
    EXPECT_EQ(NodeNo(6).hydraulicValue, 4.0f);
}

// Removing element 2 would normally clear the mark on node 3. The bad reference in element 4 must
// stop the rebuild before either the table or a node is touched.
TEST_F(EdgeConditionsTest, AFailedRebuildKeepsTheTableAndTheNodes) {
    std::vector<std::uint8_t> edgesBefore = EdgeBytes();
    std::vector<std::uint8_t> nodesBefore = NodeBytes();
    ElementNo(2).number = 0;     // would remove sides 2-3 and 3-6 ...
    ElementNo(4).nodes[2] = 40;  // ... but element 4 now refers to a node that does not exist
    EXPECT_EQ(RebuildEdgeTable(0), -1);
    EXPECT_EQ(EdgeBytes(), edgesBefore);
    EXPECT_EQ(NodeBytes(), nodesBefore) << "no node loses its boundary type";
    EXPECT_EQ(Sink().Texts(), std::vector<std::string>{"Element 4 refers to node 40, which does not exist."});

    // Makes element 4 valid again, so that the second failure can only come from memory. The
    // argument 0 makes the very first allocation fail, and -1 switches the failures off.
    ElementNo(4).nodes[2] = 9;
    InjectAllocationFailure(0);
    EXPECT_EQ(RebuildEdgeTable(0), -1);
    InjectAllocationFailure(-1);
    EXPECT_EQ(EdgeBytes(), edgesBefore);
    EXPECT_EQ(NodeBytes(), nodesBefore);
}

// Elements are checked before anything is changed, so one bad element refuses the whole list. Zero
// is an error in the first three corners but means a triangle in the fourth, and a mid-side slot
// that is filled must name an existing node too. Each refusal leaves exactly one message.
TEST_F(EdgeTableTest, BadElementsAreRefusedAndTheTableStaysAsItWas) {
    ASSERT_EQ(AddElementEdges(1, 0), 0);
    NodeNo(7).number = 0;  // a deleted node
    std::vector<std::uint8_t> before = EdgeBytes();
    struct Case {
        std::initializer_list<std::int32_t> slots;
        const char* message;
    };
    const Case cases[] = {
        {{1, 2, 99}, "Element 20 refers to node 99, which does not exist."},
        {{1, 2, 7}, "Element 20 refers to node 7, which does not exist."},
        {{1, -2, 5}, "Element 20 refers to node -2, which does not exist."},
        {{1, 2, 5, 0, 50}, "Element 20 refers to node 50, which does not exist."},
        {{1, 0, 5}, "Element 20 refers to node 0, which does not exist."},
        {{1, 2, 0, 5}, "Element 20 refers to node 0, which does not exist."},
        {{1, 1, 5, 4}, "Element 20 has a side whose two ends are both node 1."},
        {{1, 2, 5, 5}, "Element 20 has a side whose two ends are both node 5."},
    };
    for (const Case& c : cases) {
        Sink().Clear();
        DefineElement bad = MakeElement(20, c.slots);
        DefineElement list[2] = {ElementNo(1), bad};
        EXPECT_EQ(AddElementEdges(0, 0, list, 2), -1) << c.message;
        EXPECT_EQ(Sink().Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(EdgeBytes(), before) << c.message;
        // The reset must wait until the element has passed the checks; emptying the table first
        // would lose every side.
        EXPECT_EQ(AddElementEdges(1, 0, &bad, 1), -1) << "a reset is refused too: " << c.message;
        EXPECT_EQ(EdgeBytes(), before) << c.message;
    }
}

TEST_F(EdgeTableTest, RunningOutOfMemoryLeavesTheTableAsItWas) {
    ASSERT_EQ(AddElementEdges(1, 0, &ElementNo(1), 1), 0);
    std::vector<std::uint8_t> before = EdgeBytes();
    // Lets no allocation succeed, then one, so the failure is also met after some of the work has
    // been done. Each of the two calls reports it once.
    for (long successes = 0; successes < 2; ++successes) {
        Sink().Clear();
        InjectAllocationFailure(successes);
        EXPECT_EQ(AddElementEdges(0, 0), -1);
        EXPECT_EQ(SortEdgeTable(), -1);
        InjectAllocationFailure(-1);
        EXPECT_EQ(EdgeBytes(), before);
        EXPECT_EQ(Sink().Texts(), (std::vector<std::string>{"Not enough memory available.",
                                                            "Not enough memory available."}));
    }
    DefineEdge row{};
    row.node1 = 50;
    row.node2 = 51;
    InjectAllocationFailure(0);
    Model().edges.Resize(Model().edges.Count());  // no spare room: the insert must grow the block
    // InsertEdge answers 0 for failure and 1 for success, unlike AddElementEdges, where 0 is
    // success and -1 failure. Inserting at Count() appends the row.
    EXPECT_EQ(InsertEdge(Model().edges, row, Model().edges.Count()), 0);
    InjectAllocationFailure(-1);
    EXPECT_EQ(EdgeBytes(), before);
    EXPECT_EQ(InsertEdge(Model().edges, row, Model().edges.Count()), 1);
    EXPECT_EQ(Model().edges[Model().edges.Count() - 1].node1, 50);
}

class SyncTest : public EdgeTableTest {
protected:
    void SetUp() override {
        EdgeTableTest::SetUp();
        ASSERT_EQ(AddElementEdges(1, 0), 0);
        // Functions are found by number, which here is one above the position. Function 2 gives a
        // unit flux that keeps the head at elevation, function 3 a plain one; a side with function
        // 0 has a constant flux and needs no entry.
        FunctionTable& boundary = Model().Functions(FunctionKind::Boundary);
        boundary.SetCount(3);
        boundary[1].number = 2;
        boundary[1].boundaryType = BoundaryFunctionType::UnitFluxHeadAtElevation;
        boundary[2].number = 3;
        boundary[2].boundaryType = BoundaryFunctionType::UnitFlux;
    }
    static void SetWater(std::int32_t a, std::int32_t b, std::uint8_t function) {
        Row(a, b).hasWaterFlux = 1;
        Row(a, b).waterFunction = function;
    }
};

// The type of a node follows from the sides that end at it. Node 2 ends three sides, but only 1-2
// carries water, so that one decides. Node 7 ends sides without any condition and loses its whole
// boundary record, while a node that ends no side is not judged at all.
TEST_F(SyncTest, NodeMarksFollowTheirSides) {
    SetWater(1, 2, 2);  // a function that keeps the head at elevation
    SetWater(6, 9, 0);  // a constant unit flux
    for (std::int32_t n : {1, 2, 6, 9}) NodeNo(n).hydraulicType = HydraulicBoundaryType::UnitFlux;
    NodeNo(7).hydraulicType = HydraulicBoundaryType::UnitFluxHeadAtElevation;  // its sides carry nothing
    NodeNo(7).hydraulicValue = 3.0f;
    NodeNo(7).hydraulicFunction = 2;
    NodeNo(7).review = 1;
    NodeNo(7).concentration = 0.5f;
    std::int32_t loose = AddNode(9.0f, 9.0f);  // in no element
    NodeNo(loose).hydraulicType = HydraulicBoundaryType::UnitFlux;
    NodeNo(loose).hydraulicValue = 1.0f;

    EXPECT_EQ(SyncEdgeBoundariesToNodes(), 1);
    EXPECT_EQ(NodeNo(1).hydraulicType, HydraulicBoundaryType::UnitFluxHeadAtElevation) << "flipped by function 2";
    EXPECT_EQ(NodeNo(2).hydraulicType, HydraulicBoundaryType::UnitFluxHeadAtElevation)
        << "its one side with a condition keeps the head at elevation";
    EXPECT_EQ(NodeNo(6).hydraulicType, HydraulicBoundaryType::UnitFlux);
    EXPECT_EQ(NodeNo(9).hydraulicType, HydraulicBoundaryType::UnitFlux);
    EXPECT_EQ(NodeNo(7).hydraulicType, HydraulicBoundaryType::None);
    EXPECT_EQ(NodeNo(7).hydraulicValue, 0.0f);
    EXPECT_EQ(NodeNo(7).hydraulicFunction, 0);
    EXPECT_EQ(NodeNo(7).review, 0);
    EXPECT_EQ(NodeNo(7).concentration, 0.0f);
    EXPECT_EQ(NodeNo(loose).hydraulicType, HydraulicBoundaryType::UnitFlux) << "a node on no side is left alone";
    EXPECT_EQ(NodeNo(loose).hydraulicValue, 1.0f);
}

// A side also sets the mid-side node between its ends, found through the element's slots. Node 12
// is in slot 6 of element 2 and slot 4 of element 4. A head already set on such a node gives way
// to the side's type, and its value of 8 is cleared.
TEST_F(SyncTest, SidesGiveTheirTypeToEndAndMidSideNodes) {
    SetWater(2, 3, 0);  // side of element 2 with mid-side node 10
    SetWater(5, 6, 2);  // shared by elements 2 and 4 with mid-side node 12
    NodeNo(10).hydraulicType = HydraulicBoundaryType::Head;
    NodeNo(10).hydraulicValue = 8.0f;
    EXPECT_EQ(SyncEdgeBoundariesToNodes(), 1);
    for (std::int32_t n : {2, 3, 10})
        EXPECT_EQ(NodeNo(n).hydraulicType, HydraulicBoundaryType::UnitFlux) << "node " << n;
    EXPECT_EQ(NodeNo(10).hydraulicValue, 0.0f) << "its own head condition is replaced";
    for (std::int32_t n : {5, 6, 12})
        EXPECT_EQ(NodeNo(n).hydraulicType, HydraulicBoundaryType::UnitFluxHeadAtElevation) << "node " << n;
    EXPECT_EQ(NodeNo(1).hydraulicType, HydraulicBoundaryType::None);
    EXPECT_TRUE(IsNodeOnBoundaryEdge(3));
    EXPECT_FALSE(IsNodeOnBoundaryEdge(10)) << "mid-side nodes end no side";
    EXPECT_FALSE(IsNodeOnBoundaryEdge(1));
}

// No function has number 9. The call still returns 1, and the ends of the side get the type None
// although the side carries water.
TEST_F(SyncTest, AFunctionMissingFromTheTableGivesTypeZero) {
    SetWater(7, 8, 9);
    EXPECT_EQ(SyncEdgeBoundariesToNodes(), 1);
    EXPECT_EQ(NodeNo(7).hydraulicType, HydraulicBoundaryType::None);
    EXPECT_EQ(NodeNo(8).hydraulicType, HydraulicBoundaryType::None);
}

// Node 7 would lose its mark in any other view, as its sides carry nothing, so equal bytes prove
// that the call returned without touching the nodes.
TEST_F(SyncTest, PlanViewChangesNothing) {
    SetWater(2, 3, 0);
    NodeNo(7).hydraulicType = HydraulicBoundaryType::UnitFlux;
    Model().analysis.analysisView = kPlanView;
    std::vector<std::uint8_t> before = NodeBytes();
    EXPECT_EQ(SyncEdgeBoundariesToNodes(), 1);
    EXPECT_EQ(NodeBytes(), before);
}

TEST(CompareInts, OrdersAscendingForQsort) {
    // The extremes are there because a comparison by subtraction would overflow between them. The
    // smallest int is written as a difference because 2147483648 itself does not fit an int.
    int values[] = {5, -3, 2147483647, 0, -2147483647 - 1, 5};
    std::qsort(values, 6, sizeof(int), CompareInts);
    EXPECT_EQ(std::vector<int>(values, values + 6), (std::vector<int>{-2147483647 - 1, -3, 0, 5, 5, 2147483647}));
}

}  // namespace
