// The Initial Conditions tool's template and its writing into the picked nodes.

#include <gtest/gtest.h>

#include "mesh/InitialConditionApply.h"
#include "model/ModelStore.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

using K = InitialConditionKind;

// The template outlives a single test, so it is reset both before and after; a kind or value
// chosen in one test must not reach the next.
class InitialConditionApplyTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ResetInitialConditionTemplate();
        // One square element of nodes 1-4 and node 5 that no element uses.
        for (float x : {0.0f, 1.0f, 1.0f, 0.0f}) AddNode(x, 0.0f);
        lonely_ = AddNode(5.0f, 5.0f);
        AddElement({1, 2, 3, 4});
        for (std::int32_t n = 1; n <= lonely_; ++n) {
            // Page positions that differ by node: x is 100 times the number and y is 50, so the
            // redraw box shows which nodes went into it.
            NodeNo(n).pagePosition[0] = 100 * n;
            NodeNo(n).pagePosition[1] = 50;
        }
    }
    void TearDown() override {
        ResetInitialConditionTemplate();
        FreeModel();
        ModelFixture::TearDown();
    }
    static void Pick(std::initializer_list<std::int32_t> numbers) {
        // Each call replaces the earlier pick instead of adding to it.
        for (DefineNode& n : Model().nodes) n.workMark = 0;
        for (std::int32_t number : numbers) NodeNo(number).workMark = 1;
    }
    static BoundaryApplyResult Apply(K kind, float value) {
        // The choice has to come first: applying takes only the kind and finds the value in the
        // template.
        ChooseInitialCondition(kind, value);
        return ApplyInitialConditions(kind);
    }
    std::int32_t lonely_ = 0;
};

// The value 12.5 is passed with each kind, even with (none), where it must not turn up in either
// condition.
TEST_F(InitialConditionApplyTest, EachKindWritesOnlyItsOwnCondition) {
    struct Case {
        const char* name;
        K kind;
        int thermalFlag;
        float thermal;
        int gasFlag;
        float gas;
    } cases[] = {
        // Node 1 starts with temperature 7 and concentration 3 each time.
        {"(none) clears both", K::None, 0, 0.0f, 0, 0.0f},
        {"T leaves the gas", K::Temperature, 1, 12.5f, 1, 3.0f},
        {"C leaves the temperature", K::GasConcentration, 1, 7.0f, 1, 12.5f},
    };
    for (const Case& c : cases) {
        DefineNode& n = NodeNo(1);
        n.initialType = InitialConditionType::Temperature;
        n.initialValue = 7.0f;
        n.gasInitialType = 1;
        n.gasInitialValue = 3.0f;
        Pick({1});
        Model().modified = 0;
        const BoundaryApplyResult r = Apply(c.kind, 12.5f);
        EXPECT_TRUE(r.written) << c.name;
        EXPECT_EQ(Model().modified, 1) << c.name;
        EXPECT_EQ(static_cast<int>(n.initialType), c.thermalFlag) << c.name;
        EXPECT_EQ(n.initialValue, c.thermal) << c.name;
        EXPECT_EQ(n.gasInitialType, c.gasFlag) << c.name;
        EXPECT_EQ(n.gasInitialValue, c.gas) << c.name;
        EXPECT_EQ(NodeNo(2).initialValue, 0.0f) << c.name << ": an unpicked node";
    }
}

// Node 2 is picked both times and must end with both conditions; node 1 is picked only for the
// concentration and must get no temperature.
TEST_F(InitialConditionApplyTest, TemperatureAfterConcentrationKeepsTheConcentrationOfTreatedNodes) {
    Pick({1, 2});
    Apply(K::GasConcentration, 4.0f);
    Pick({2});
    Apply(K::Temperature, 20.0f);
    EXPECT_EQ(NodeNo(2).gasInitialValue, 4.0f);
    EXPECT_EQ(NodeNo(2).initialValue, 20.0f);
    EXPECT_EQ(static_cast<int>(NodeNo(1).initialType), 0) << "node 1 was not picked for T";
    // The template keeps the concentration chosen earlier for the next C.
    EXPECT_EQ(TheInitialConditionTemplate().gasValue, 4.0f);
}

// The node is picked but belongs to no element, so nothing is written and the model does not count
// as modified.
TEST_F(InitialConditionApplyTest, ANodeOutsideEveryElementGetsNothing) {
    Pick({lonely_});
    Model().modified = 0;
    const BoundaryApplyResult r = Apply(K::Temperature, 9.0f);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(Model().modified, 0);
    EXPECT_EQ(NodeNo(lonely_).initialValue, 0.0f);
    EXPECT_EQ(static_cast<int>(NodeNo(lonely_).initialType), 0);
}

// The box spans only nodes that were written. Nodes 2 and 3 give x from 200 to 300, widened by 20
// to 180 and 320; the picked node 5 at x = 500 gets nothing and must not stretch it.
TEST_F(InitialConditionApplyTest, TheRedrawBoxHoldsTheWrittenNodesWithAMargin) {
    Pick({2, 3, lonely_});
    const BoundaryApplyResult r = Apply(K::Temperature, 1.0f);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.left, 200 - 20);
    EXPECT_EQ(r.right, 300 + 20);
    EXPECT_EQ(r.top, 50 - 20);
    EXPECT_EQ(r.bottom, 50 + 20);
}

}  // namespace
