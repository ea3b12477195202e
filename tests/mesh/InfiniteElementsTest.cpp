/*
 * Tests how quadrilaterals are marked as reaching to infinity in x, y or both: the choice held in
 * a shared template becomes the element's directions, its nodes are turned until the infinite side
 * lies between corners 4 and 1, and its mid-side slots are filled. Some tests set the directions
 * by hand and call one step alone; others go through the template and run the chain for one
 * element or for a list. The list route also sets the model's modified flag and adds or removes
 * the pole. Node and element numbers count from 1, but the functions under test take an index from
 * 0, hence the e - 1 in the calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "mesh/InfiniteElements.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

using Point = std::pair<float, float>;

// The template and the tolerances live outside the model, so SetUp puts both back to known values;
// otherwise a list choice made in one test would mark elements in the next.
class InfiniteElementsTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        InfiniteTemplate() = InfiniteElementsTemplate{};
        // The test with a node at x = 0.5004 relies on this: it is 0.0004 away from a side's
        // midpoint and so counts as the same place.
        PageCoincidenceTolerances() = {0.001f, 0.001f};
    }

    // The unit square with corners (0,0), (1,0), (1,1), (0,1) in the order given by `first`.
    static std::int32_t UnitSquare(int first = 0, bool midSideNodes = false) {
        const Point corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        std::int32_t n[8] = {};
        for (int k = 0; k < 4; ++k) {
            const Point& p = corners[(first + k) % 4];
            n[k] = AddNode(p.first, p.second);
        }
        // Without mid-side nodes the last four entries stay 0, which is how an element shows an
        // empty slot.
        if (midSideNodes)
            for (int k = 0; k < 4; ++k) {
                const Point& a = corners[(first + k) % 4];
                const Point& b = corners[(first + k + 1) % 4];
                // Slot 4 + k belongs to the side from corner k to corner k + 1, counted from the
                // turned start. With first = 2 the corners begin (1,1), (0,1), so slot index 4
                // gets (0.5, 1).
                n[4 + k] = AddNode((a.first + b.first) / 2, (a.second + b.second) / 2);
            }
        return AddElement({n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]});
    }

    static Point At(std::int32_t node) { return {NodeNo(node).x, NodeNo(node).y}; }
    static std::array<Point, 4> Corners(std::int32_t element) {
        std::array<Point, 4> corners;
        for (int k = 0; k < 4; ++k) corners[k] = At(ElementNo(element).nodes[k]);
        return corners;
    }
    // Every mid-side slot k + 4 holds the node halfway between corners k and k + 1.
    static void ExpectMidSideNodesInPlace(std::int32_t element) {
        const DefineElement& e = ElementNo(element);
        for (int k = 0; k < 4; ++k) {
            // Checked before the positions are read, because 0 is no node number. A failed ASSERT
            // here leaves only this helper; the calling test goes on.
            ASSERT_NE(e.nodes[4 + k], 0) << "slot " << 5 + k;
            Point a = At(e.nodes[k]), b = At(e.nodes[(k + 1) % 4]), m = At(e.nodes[4 + k]);
            // Exact comparison works because the coordinates in use are small whole numbers, whose
            // halves a float holds without rounding.
            EXPECT_EQ(m.first, (a.first + b.first) / 2) << "slot " << 5 + k;
            EXPECT_EQ(m.second, (a.second + b.second) / 2) << "slot " << 5 + k;
        }
    }
    // Writes the directions straight into the element, with no turning and no new nodes, so a test
    // can call the later steps one at a time.
    static void SetDirections(std::int32_t element, InfinityDirection x, InfinityDirection y) {
        ElementNo(element).xInfinity = x;
        ElementNo(element).yInfinity = y;
    }
};

using D = InfinityDirection;

// With one direction, the side it names must end up between corners 4 and 1. With two, corner 1
// must be the corner both sides share: for x Positive and y Negative that is (1,0), with the
// bottom side from 4 to 1 and the right side from 1 to 2. The corners keep their sense of rotation
// in each case; only the starting corner changes.
TEST_F(InfiniteElementsTest, OrientingPutsTheSideFacingInfinityWhereTheSolverExpectsIt) {
    struct Case {
        D x, y;
        int first;  // which corner of the square the element starts at
        std::array<Point, 4> corners;
    };
    const Case cases[] = {
        {D::Positive, D::None, 0, {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}},  // right side from corner 4 to 1
        {D::Negative, D::None, 0, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},  // left side already there
        {D::None, D::Positive, 0, {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}}},  // top side from corner 4 to 1
        {D::None, D::Negative, 0, {{{1, 0}, {1, 1}, {0, 1}, {0, 0}}}},  // bottom side from corner 4 to 1
        {D::Positive, D::Negative, 0, {{{1, 0}, {1, 1}, {0, 1}, {0, 0}}}},  // corner 1 between both
        {D::Negative, D::Positive, 0, {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}}},
        {D::Positive, D::Positive, 0, {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}},
        {D::Positive, D::None, 2, {{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}},  // any start gives the same order
        {D::None, D::Negative, 3, {{{1, 0}, {1, 1}, {0, 1}, {0, 0}}}},
    };
    for (const Case& c : cases) {
        // Each case adds a fresh square with its own eight nodes to the same model, so an element
        // turned earlier cannot influence the next one.
        std::int32_t e = UnitSquare(c.first, true);
        SetDirections(e, c.x, c.y);
        // The result 1 means the element qualifies, not that it moved: the second case returns 1
        // although its order stays as it was.
        EXPECT_EQ(OrientInfiniteElement(e - 1), 1);
        EXPECT_EQ(Corners(e), c.corners) << "x " << int(c.x) << " y " << int(c.y) << " first " << c.first;
        ExpectMidSideNodesInPlace(e);  // the mid-side slots turned with the corners
    }
}

// Two unit squares side by side, each starting at any of its corners: the side between corners 4 and 1
// is the one the x direction names, whichever square shares it with the other.
TEST_F(InfiniteElementsTest, EachOfTwoNeighboursFacesInfinityOnTheSideItsDirectionNames) {
    // Indexed by row (y) and then column (x), so square 0 uses columns 0 and 1, and square 1 uses
    // columns 1 and 2. The nodes at x = 1 belong to both.
    const std::int32_t n[2][3] = {{AddNode(0, 0), AddNode(1, 0), AddNode(2, 0)},
                                  {AddNode(0, 1), AddNode(1, 1), AddNode(2, 1)}};
    for (int square = 0; square < 2; ++square)
        for (D x : {D::Positive, D::Negative})
            for (int first = 0; first < 4; ++first) {
                // The square's corners counterclockwise from the lower left; the loop below starts
                // the element at any one of the four without changing that sense.
                const std::int32_t ring[4] = {n[0][square], n[0][square + 1], n[1][square + 1], n[1][square]};
                std::int32_t slots[4];
                for (int k = 0; k < 4; ++k) slots[k] = ring[(first + k) % 4];
                const std::int32_t e = AddElement({slots[0], slots[1], slots[2], slots[3]});
                SetDirections(e, x, D::None);
                ASSERT_EQ(OrientInfiniteElement(e - 1), 1);
                const std::array<Point, 4> c = Corners(e);
                // The x coordinate of the side that must face infinity. For square 1 it is 2 with
                // Positive and 1 with Negative; for square 0 it is 1 and 0. The shared side at x =
                // 1 is thus right for one square and left for the other.
                const float facing = static_cast<float>(x == D::Positive ? square + 1 : square);
                // Both ends are checked, since one corner at the right x would also fit a
                // horizontal side.
                EXPECT_EQ(c[3].first, facing) << "square " << square << " x " << int(x) << " first " << first;
                EXPECT_EQ(c[0].first, facing) << "square " << square << " x " << int(x) << " first " << first;
            }
}

TEST_F(InfiniteElementsTest, OnlyQuadrilateralsWithADirectionAreOriented) {
    std::int32_t a = AddNode(0, 0), b = AddNode(1, 0), c = AddNode(1, 1);
    // Begins with b so that a turn would show: the right side b-c lies between corners 1 and 2,
    // and moving it between the last corner and the first would put c in front.
    std::int32_t triangle = AddElement({b, c, a});
    SetDirections(triangle, D::Positive, D::None);
    EXPECT_EQ(OrientInfiniteElement(triangle - 1), 0);
    EXPECT_EQ(ElementNo(triangle).nodes[0], b);

    // A quadrilateral this time, but with no direction set, so it is left in the order it was
    // given.
    std::int32_t plain = UnitSquare(1);
    std::int32_t before = ElementNo(plain).nodes[0];
    EXPECT_EQ(OrientInfiniteElement(plain - 1), 0);
    EXPECT_EQ(ElementNo(plain).nodes[0], before);
    EXPECT_EQ(OrientInfiniteElement(99), 0) << "no such element";
}

// Runs the whole chain through the template: the list index becomes a direction, the corners turn,
// and four nodes join the four corners, which makes eight.
TEST_F(InfiniteElementsTest, MarkingAddsTheFourMidSideNodes) {
    std::int32_t e = UnitSquare();
    InfiniteTemplate().xIndex = 1;  // "Positive"
    EXPECT_EQ(SetElementInfinity(e - 1), 1);
    EXPECT_EQ(ElementNo(e).xInfinity, D::Positive);
    EXPECT_EQ(ElementNo(e).yInfinity, D::None);
    // The same order as the first row of the orientation table, so marking turns the element just
    // as the direct call does.
    EXPECT_EQ(Corners(e), (std::array<Point, 4>{{{1, 1}, {0, 1}, {0, 0}, {1, 0}}}));
    EXPECT_EQ(Model().nodes.Count(), 8u);
    ExpectMidSideNodesInPlace(e);
}

// Two of the four sides already have a node at or near their middle. Those must be used again, so
// the count goes from six to eight rather than to ten.
TEST_F(InfiniteElementsTest, MidSideNodesAlreadyThereOrCoincidentAreKept) {
    std::int32_t e = UnitSquare();
    std::int32_t bottom = AddNode(0.5f, 0.0f);
    ElementNo(e).nodes[4] = bottom;                // slot 5, side (0,0)-(1,0), filled already
    std::int32_t nearTop = AddNode(0.5004f, 1.0f);  // within the tolerance of the top side's midpoint
    InfiniteTemplate().yIndex = 2;                 // "Negative"
    ASSERT_EQ(SetElementInfinity(e - 1), 1);
    std::int32_t* slots = ElementNo(e).nodes;
    EXPECT_EQ(Model().nodes.Count(), 8u) << "two new nodes only, for the left and right sides";
    // Looks through all four slots instead of fixed ones, because y Negative turns the element:
    // the bottom side moves between corners 4 and 1, and its node moves from slot 5 to slot 8.
    std::vector<std::int32_t> mids(slots + 4, slots + 8);
    EXPECT_NE(std::find(mids.begin(), mids.end(), bottom), mids.end());
    EXPECT_NE(std::find(mids.begin(), mids.end(), nearTop), mids.end());
    EXPECT_EQ(std::count(mids.begin(), mids.end(), 0), 0);
}

// The refusal must leave no trace on either route: no direction on the element, and from the list
// call no modified flag and no pole.
TEST_F(InfiniteElementsTest, ATriangleCannotBecomeInfinite) {
    std::int32_t a = AddNode(0, 0), b = AddNode(1, 0), c = AddNode(1, 1);
    std::int32_t triangle = AddElement({a, b, c});
    InfiniteTemplate().xIndex = 1;
    EXPECT_EQ(SetElementInfinity(triangle - 1), 0);
    EXPECT_EQ(ElementNo(triangle).xInfinity, D::None);
    std::size_t list[] = {static_cast<std::size_t>(triangle - 1)};
    // Cleared just before the call, so that a 1 afterwards could only come from it.
    Model().modified = 0;
    EXPECT_EQ(ApplyInfiniteDirections(list, 1), 0);
    EXPECT_EQ(Model().modified, 0);
    EXPECT_EQ(Model().pole.poleCount, 0);
}

// A new mid-side node gets a condition only if both ends of its side have the same type, and then
// the mean of the two values: 10 and 20 give 15, -2 and 3 give 0.5. With Head at one end and
// TotalFlux at the other it gets type None and value 0.
TEST_F(InfiniteElementsTest, MidSideNodesTakeAConditionBothCornersShare) {
    struct Case {
        HydraulicBoundaryType first, second;
        float firstValue, secondValue;
        HydraulicBoundaryType midType;
        float midValue;
    };
    const Case cases[] = {
        {HydraulicBoundaryType::Head, HydraulicBoundaryType::Head, 10, 20, HydraulicBoundaryType::Head, 15},
        {HydraulicBoundaryType::Head, HydraulicBoundaryType::TotalFlux, 10, 20, HydraulicBoundaryType::None, 0},
        {HydraulicBoundaryType::PressureHead, HydraulicBoundaryType::PressureHead, -2, 3,
         HydraulicBoundaryType::PressureHead, 0.5f},
    };
    for (const Case& c : cases) {
        // A new model for each case starts the numbering again, so the square's corners are nodes
        // 1 to 4 and the fixed numbers below hit the bottom side.
        ASSERT_EQ(NewModel(1, 0), 1);
        std::int32_t e = UnitSquare();  // corners 1 (0,0) and 2 (1,0): the bottom side, slot 5
        NodeNo(1).hydraulicType = c.first;
        NodeNo(1).hydraulicValue = c.firstValue;
        // Only node 1 gets a function number and the flag set after it. The middle node must still
        // show both when the types match.
        NodeNo(1).hydraulicFunction = 3;
        NodeNo(1).review = 1;
        NodeNo(2).hydraulicType = c.second;
        NodeNo(2).hydraulicValue = c.secondValue;
        // The left side already lies between corners 4 and 1, so slot 5 stays the bottom side
        // between nodes 1 and 2.
        SetDirections(e, D::Negative, D::None);  // no rotation
        ASSERT_EQ(AddInfiniteElementSecondaryNodes(e - 1), 1);
        // Fetched after the call, because adding nodes can make the table grow and a reference
        // taken earlier might then point at the old storage.
        const DefineNode& mid = NodeNo(ElementNo(e).nodes[4]);
        EXPECT_EQ(mid.x, 0.5f);
        EXPECT_EQ(mid.hydraulicType, c.midType);
        EXPECT_EQ(mid.hydraulicValue, c.midValue);
        bool shared = c.midType != HydraulicBoundaryType::None;
        EXPECT_EQ(mid.hydraulicFunction, shared ? 3 : 0);
        EXPECT_EQ(mid.review, shared ? 1 : 0);
    }
}

// A node found at the middle of a side is put into the slot with its type, value and function
// unchanged. The second case matters most: both corners have Head 10, so taking the mean would
// turn the node's own 12 into 10.
TEST_F(InfiniteElementsTest, ANodeAlreadyAtASidesMiddleKeepsItsOwnCondition) {
    struct Case {
        const char* what;
        HydraulicBoundaryType corners, mid;
        float cornerValue, midValue;
    };
    const Case cases[] = {
        {"corners without a condition", HydraulicBoundaryType::None, HydraulicBoundaryType::TotalFlux, 0,
         2e-6f},
        {"corners with a head", HydraulicBoundaryType::Head, HydraulicBoundaryType::Head, 10, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(NewModel(1, 0), 1);
        const std::int32_t e = UnitSquare();
        // Exactly on the midpoint of the side between nodes 1 and 2, so the element must pick it
        // up instead of adding another node there.
        const std::int32_t neighbours = AddNode(0.5f, 0.0f);  // a neighbour's node on the bottom side
        NodeNo(neighbours).hydraulicType = c.mid;
        NodeNo(neighbours).hydraulicValue = c.midValue;
        NodeNo(neighbours).hydraulicFunction = 4;
        for (std::int32_t corner : {1, 2}) {
            NodeNo(corner).hydraulicType = c.corners;
            NodeNo(corner).hydraulicValue = c.cornerValue;
        }
        SetDirections(e, D::Negative, D::None);
        ASSERT_EQ(AddInfiniteElementSecondaryNodes(e - 1), 1);
        ASSERT_EQ(ElementNo(e).nodes[4], neighbours);
        EXPECT_EQ(NodeNo(neighbours).hydraulicType, c.mid);
        EXPECT_EQ(NodeNo(neighbours).hydraulicValue, c.midValue);
        EXPECT_EQ(NodeNo(neighbours).hydraulicFunction, 4);
    }
}

TEST_F(InfiniteElementsTest, OutOfMemoryKeepsTheNodesAddedSoFar) {
    std::int32_t e = UnitSquare();
    // With spare room left, new nodes would need no memory and the injected failure would never be
    // reached.
    Model().nodes.Resize(Model().nodes.Count());  // no spare room
    InjectAllocationFailure(1);                   // one more node fits
    InfiniteTemplate().xIndex = 2;                // "Negative": no rotation
    EXPECT_EQ(SetElementInfinity(e - 1), 1);
    // Injection is switched off here; otherwise the completing call further down would fail as
    // well.
    InjectAllocationFailure(-1);
    EXPECT_EQ(ElementNo(e).xInfinity, D::Negative) << "the element keeps its new direction";
    EXPECT_NE(ElementNo(e).nodes[4], 0);
    // The first side got its node and the second did not, so the count is 4 + 1 = 5. An empty slot
    // stays 0, which lets a later call see what is still to be filled.
    EXPECT_EQ(ElementNo(e).nodes[5], 0);
    EXPECT_EQ(Model().nodes.Count(), 5u);
    EXPECT_EQ(Sink().Texts(), std::vector<std::string>{"Not enough memory available."});
    // A repeated call keeps the node in slot 5 and fills the three slots still empty.
    EXPECT_EQ(AddInfiniteElementSecondaryNodes(e - 1), 1) << "completed once memory is back";
    ExpectMidSideNodesInPlace(e);
}

// Follows the pole through its life: set at the centre of the nodes with the first infinite
// element, left in place by a second one and by clearing one of the two, and removed when none is
// left.
TEST_F(InfiniteElementsTest, ThePoleComesWithTheFirstInfiniteElementAndGoesWithTheLast) {
    std::int32_t first = UnitSquare();
    std::int32_t far = AddNode(9.0f, -3.0f);
    std::int32_t second = AddElement({2, far, AddNode(9.0f, 1.0f), 3});
    // Emptying the slot leaves its coordinates behind. If x = 100 still counted, the centre would
    // lie at x = 50. Node 7, added below at the old place, takes over as the element's fourth
    // corner.
    NodeNo(4).number = 0;  // an empty node slot does not count for the extents
    NodeNo(4).x = 100.0f;
    ElementNo(first).nodes[3] = AddNode(0.0f, 1.0f);
    std::size_t firstIndex[] = {static_cast<std::size_t>(first - 1)};
    std::size_t secondIndex[] = {static_cast<std::size_t>(second - 1)};

    InfiniteTemplate().xIndex = 1;
    Model().modified = 0;
    EXPECT_EQ(ApplyInfiniteDirections(firstIndex, 1), 1);
    EXPECT_EQ(Model().modified, 1);
    EXPECT_EQ(Model().pole.poleCount, 1);
    // This gives (4.5, -1). The mid-side nodes added by the same call lie on the sides of the unit
    // square and so do not widen the extents.
    const float x = (0.0f + 9.0f) / 2, y = (-3.0f + 1.0f) / 2;  // centre of the nodes in use
    EXPECT_EQ(Model().pole.x, x);
    EXPECT_EQ(Model().pole.y, y);

    // Far outside the earlier extents, so a pole computed anew would show at once: its x would be
    // (0 + 50) / 2 = 25 instead of 4.5.
    AddNode(50.0f, 50.0f);
    EXPECT_EQ(ApplyInfiniteDirections(secondIndex, 1), 1);
    EXPECT_EQ(Model().pole.x, x) << "a second infinite element does not move the pole";
    EXPECT_EQ(Model().pole.poleCount, 1);

    // Clearing uses the same call as marking; with both list entries at "(none)" it takes the
    // directions away.
    InfiniteTemplate() = InfiniteElementsTemplate{};  // both "(none)"
    EXPECT_EQ(ApplyInfiniteDirections(firstIndex, 1), 1);
    EXPECT_EQ(Model().pole.poleCount, 1) << "one infinite element is left";
    EXPECT_EQ(ApplyInfiniteDirections(secondIndex, 1), 1);
    EXPECT_EQ(Model().pole.poleCount, 0) << "the last one takes the pole along";
    EXPECT_EQ(ElementNo(second).xInfinity, D::None);

    Model().modified = 0;
    EXPECT_EQ(ApplyInfiniteDirections(secondIndex, 1), 0) << "clearing a plain element changes nothing";
    EXPECT_EQ(Model().modified, 0);
}

// A plain TEST, since the mapping needs no model. The index 7 stands for one beyond the three
// entries, which must give None rather than an undefined direction.
TEST(InfinityDirectionFromListIndex, MapsTheListEntries) {
    EXPECT_EQ(InfinityDirectionFromListIndex(0), InfinityDirection::None);
    EXPECT_EQ(InfinityDirectionFromListIndex(1), InfinityDirection::Positive);
    EXPECT_EQ(InfinityDirectionFromListIndex(2), InfinityDirection::Negative);
    EXPECT_EQ(InfinityDirectionFromListIndex(7), InfinityDirection::None);
}

}  // namespace
