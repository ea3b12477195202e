// Cleaning the element table after nodes went: an element that lost a corner goes, a triangle stays,
// a lost mid-side node is cleared.

#include <gtest/gtest.h>

#include "mesh/EdgeTableConnection.h"
#include "model/ElementCleanup.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

class ElementCleanupTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ConnectEdgeTableToModel();
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) AddNode(static_cast<float>(col), static_cast<float>(row));
    }
    // Node 5 goes: its record is cleared as a deleting tool leaves it.
    static void RemoveNode(std::int32_t number) { NodeNo(number).number = 0; }
};

TEST_F(ElementCleanupTest, AnElementWithoutItsSecondCornerGoesAndTheOthersStay) {
    AddElement({1, 2, 5, 4});           // its second corner stays, its third goes
    AddElement({2, 3, 6, 0});           // a triangle: the fourth corner 0 is no missing node
    AddElement({4, 5, 8, 7});           // loses its second corner
    AddElement({5, 6, 9, 0});           // loses its first corner
    AddElement({7, 8, 9, 0, 0, 0, 5});  // a mid-side node that goes
    RemoveNode(5);
    ASSERT_EQ(RebuildEdgeReferences(), 1);
    ElementTable& elements = Model().elements;
    struct Case {
        std::size_t index;
        bool kept;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, false}, {4, true}};
    for (const Case& c : cases)
        if (c.index < elements.Count())
            EXPECT_EQ(elements[c.index].number != 0, c.kept) << "element " << c.index + 1;
        else
            EXPECT_FALSE(c.kept) << "element " << c.index + 1 << " is past the end";
    ASSERT_GE(elements.Count(), 5u);
    EXPECT_EQ(elements[1].nodes[3], 0);
    EXPECT_EQ(elements[4].nodes[6], 0) << "the missing mid-side node is cleared";
    EXPECT_EQ(elements[4].nodes[0], 7);
    EXPECT_EQ(Sink().Count(), 0u);
}

TEST_F(ElementCleanupTest, TheTableEndsWithItsLastUsedElement) {
    AddElement({1, 2, 3, 0});
    AddElement({4, 5, 6, 0});
    AddElement({7, 8, 9, 0});
    RemoveNode(8);
    ASSERT_EQ(RebuildEdgeReferences(), 1);
    EXPECT_EQ(Model().elements.Count(), 2u);
    EXPECT_EQ(Model().elements[1].number, 2);
}

}  // namespace
