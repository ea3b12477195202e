#include <gtest/gtest.h>

#include <vector>

#include "model/NodeSearch.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

TEST(CoincidenceTolerance, IsOneTenThousandthOfThePowerOfTenBelowTheExtent) {
    struct Case {
        double extent;
        double tolerance;
    };
    const Case cases[] = {
        {53.34, 0.001},     // the default page's x extent
        {48.34, 0.001},
        {35.64, 0.001},
        {100.0, 0.01},      // exactly a power of ten
        {99.9999, 0.01},    // a hair below a power of ten counts as that power
        {99.0, 0.001},      // clearly below stays below
        {10.0, 0.001},
        {1.0, 1e-4},
        {0.5, 1e-5},
        {2.54e5, 10.0},
        {1e33, 1e29},       // the top of the decimal range
        {5e40, 1e29},       // beyond it: the top
        {1e-26, 1e-30},     // the bottom of the range
        {0.0, 1e-30},       // no extent at all: the bottom
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(CoincidenceTolerance(c.extent), c.tolerance) << c.extent;
}

TEST(CoincidenceTolerance, DefaultPageGivesAMillimetreBothWays) {
    // 10.5 x 8 in page, origin 25 mm, metres at 1:200: x from -5 to 48.34, y from -5 to 35.64.
    SetCoincidenceTolerances(-5.0, 48.34, -5.0, 35.64);
    EXPECT_FLOAT_EQ(PageCoincidenceTolerances().x, 0.001f);
    EXPECT_FLOAT_EQ(PageCoincidenceTolerances().y, 0.001f);
    SetCoincidenceTolerances(-150.0, 20.0, -2.0, 8.0);  // the larger absolute value counts
    EXPECT_FLOAT_EQ(PageCoincidenceTolerances().x, 0.01f);
    EXPECT_FLOAT_EQ(PageCoincidenceTolerances().y, 0.0001f);
}

class NodeSearchTest : public ModelFixture {};

TEST_F(NodeSearchTest, CoincidentNodeLiesWithinBothTolerancesBoundsIncluded) {
    PageCoincidenceTolerances() = {0.5f, 0.25f};
    AddNode(1.0f, 1.0f);   // index 0
    AddNode(3.0f, 1.0f);   // index 1, emptied below
    AddNode(3.0f, 1.0f);   // index 2
    AddNode(5.0f, 5.0f);   // index 3
    NodeNo(2).number = 0;
    struct Case {
        long first, end;
        double x, y;
        long expected;
    };
    const Case cases[] = {
        {0, 4, 1.5, 1.25, 0},        // both distances exactly at the tolerance
        {0, 4, 1.5001, 1.0, -1},     // just beyond in x
        {0, 4, 1.0, 0.7499, -1},     // just beyond in y
        {0, 4, 3.2, 0.9, 2},         // the empty slot before it is skipped
        {0, 2, 3.0, 1.0, -1},        // the end index is excluded
        {1, 4, 1.0, 1.0, -1},        // the first index bounds the search
        {3, 99, 5.0, 5.0, 3},        // an end beyond the count is the count
        {0, 4, 20.0, 20.0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindCoincidentNode(c.first, c.end, c.x, c.y), c.expected) << c.x << ", " << c.y;
}

TEST_F(NodeSearchTest, FindOrAddNodeReturnsAnExactMatchUnchanged) {
    AddNode(1.0f, 2.0f);
    AddNode(0.1f, 0.2f);
    Model().modified = 0;
    EXPECT_EQ(FindOrAddNode(0.1, 0.2), 1) << "matched in single precision";
    EXPECT_EQ(Model().nodes.Count(), 2u);
    EXPECT_EQ(Model().modified, 0);
}

TEST_F(NodeSearchTest, FindOrAddNodeFillsTheFirstEmptySlotThenGrows) {
    AddNode(0.0f, 0.0f);
    AddNode(1.0f, 0.0f);
    AddNode(2.0f, 0.0f);
    NodeNo(2).number = 0;
    NodeNo(2).hydraulicValue = 7.0f;  // left over from the deleted node
    Model().modified = 0;

    EXPECT_EQ(FindOrAddNode(1.0, 0.0), 1) << "a deleted node is not matched";
    EXPECT_EQ(NodeNo(2).number, 2) << "the slot takes the number slot + 1";
    EXPECT_EQ(NodeNo(2).hydraulicValue, 0.0f) << "the record is cleared";
    EXPECT_EQ(Model().modified, 1);

    EXPECT_EQ(FindOrAddNode(5.0, 5.0), 3);
    EXPECT_EQ(Model().nodes.Count(), 4u);
    EXPECT_EQ(NodeNo(4).number, 4);
    EXPECT_EQ(NodeNo(4).x, 5.0f);
}

TEST_F(NodeSearchTest, FindOrAddNodeOutOfMemoryLeavesTheNodesAsTheyWere) {
    AddNode(0.0f, 0.0f);
    AddNode(1.0f, 0.0f);
    Model().modified = 0;
    InjectAllocationFailure(0);
    EXPECT_EQ(FindOrAddNode(9.0, 9.0), -1);
    InjectAllocationFailure(-1);
    EXPECT_EQ(Model().nodes.Count(), 2u);
    EXPECT_EQ(NodeNo(2).x, 1.0f);
    EXPECT_EQ(Model().modified, 0);
    EXPECT_EQ(Sink().Texts(), std::vector<std::string>{"Not enough memory available."});
}

}  // namespace
