// Selecting nodes for the boundary-condition tool and writing its conditions into nodes and sides.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/BoundaryConditionApply.h"
#include "mesh/EdgeTable.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

// Category 0 leaves the choice to the two flags. With showNodes on and coverDetail off, nodes with
// cover codes 0, 2 and 99 can be taken but those with negative codes stay hidden.
constexpr NodePickFilter kShowNodes{0, true, false};

// Reads the selection back from the work marks in table order, so expected lists are written in
// ascending node number. Rows with number 0 don't count as nodes.
std::vector<std::int32_t> Picked() {
    std::vector<std::int32_t> numbers;
    for (const DefineNode& n : Model().nodes)
        if (n.number != 0 && n.workMark) numbers.push_back(n.number);
    return numbers;
}

// Replaces the whole selection, so marks left by an earlier step can't leak in. Row = number - 1
// holds only while nodes are numbered from 1 without gaps; number 0 would index far outside the
// table.
void Pick(std::initializer_list<std::int32_t> numbers) {
    for (DefineNode& n : Model().nodes) n.workMark = 0;
    for (std::int32_t n : numbers) Model().nodes[static_cast<std::size_t>(n) - 1].workMark = 1;
}

// Looks the side up afresh on each call, so checks made after an apply see the current row. The
// element edges must have been built first.
const DefineEdge& Side(std::int32_t a, std::int32_t b) {
    std::size_t row = 0;
    // An ASSERT can't be used in a function that returns a value, so a missing side is reported
    // here and the test still goes on with whatever row is set.
    EXPECT_EQ(FindEdge(a, b, &row), 1) << a << "-" << b;
    return Model().edges[row];
}

BoundaryConditionTemplate UnitFlux(float q) {
    BoundaryConditionTemplate bc = DefaultBoundaryTemplate();
    bc.hydraulicType = HydraulicBoundaryType::UnitFlux;
    bc.hydraulicValue = q;
    return bc;
}

// Sets only the value: the default template already has the head type, which the tests rely on
// when they expect Head on the nodes.
BoundaryConditionTemplate Head(float h) {
    BoundaryConditionTemplate bc = DefaultBoundaryTemplate();
    bc.hydraulicValue = h;
    return bc;
}

}  // namespace

// Gives each test a transient, two-dimensional model whose first material has both functions
// assigned, so that side fluxes can be written. Tests then add one of the two small meshes.
class BoundaryConditionApplyTest : public ModelFixture {
protected:
    // Tests that loop over cases call this again by hand after making a new model, so it must set
    // everything the cases depend on.
    void SetUp() override {
        ModelFixture::SetUp();
        Model().analysis.analysisType = kTransientAnalysis;
        Model().analysis.analysisView = kTwoDimensionalView;
        Model().materials[0].conductivityFunction = 1;
        Model().materials[0].waterContentFunction = 1;
    }
    // Two four-node elements side by side:
    //   4 - 5 - 6
    //   | 1 | 2 |
    //   1 - 2 - 3
    void TwoQuads() {
        // x runs fastest, which yields the numbering of the sketch: node 3 is at (2, 0) and node 4
        // at (0, 1).
        for (int y = 0; y <= 1; ++y)
            for (int x = 0; x <= 2; ++x) AddNode(static_cast<float>(x), static_cast<float>(y));
        AddElement({1, 2, 5, 4});
        AddElement({2, 3, 6, 5});
        // Side() finds rows only after this call. A failed ASSERT leaves just this helper, not the
        // calling test.
        ASSERT_EQ(AddElementEdges(1, 0), 0);
    }
    // One eight-node element 2 x 2 with mid-side nodes 5 (bottom) to 8 (left).
    void OneQuad8() {
        // Corners come first and mid-side nodes after them, matching the slot order of the element
        // below: node 5 at (1, 0) lies between corners 1 and 2.
        for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}, {0, 1}})
            AddNode(static_cast<float>(x), static_cast<float>(y));
        AddElement({1, 2, 3, 4, 5, 6, 7, 8});
        ASSERT_EQ(AddElementEdges(1, 0), 0);
    }
};

// A head at node 2 can't coexist with a flux on the sides meeting there, so 1-2 and 2-3 both lose
// theirs. Each far corner then keeps its flux mark only if another flux side still holds it.
TEST_F(BoundaryConditionApplyTest, HeadOnACornerRemovesTheFluxOfBothSidesAtThatNode) {
    struct Case {
        const char* what;
        bool leftSideFlux;  // side 1-4 carries a flux too
        HydraulicBoundaryType node1After;
    };
    const Case cases[] = {
        {"far corner on no other flux side loses its mark", false, HydraulicBoundaryType::None},
        {"far corner on another flux side keeps its mark", true, HydraulicBoundaryType::UnitFlux},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework runs SetUp once per test, not per case, so the model is rebuilt here.
        // Otherwise fluxes and nodes of the first case would carry over into the second.
        ReleaseModelTables(Model());
        ASSERT_EQ(NewModel(0, 0), 1);
        SetUp();
        TwoQuads();
        Pick({1, 2, 3});
        ApplyEdgeBoundaryConditions(UnitFlux(-1e-5f));
        if (c.leftSideFlux) {
            Pick({1, 4});
            ApplyEdgeBoundaryConditions(UnitFlux(-2e-5f));
        }
        ASSERT_EQ(Side(1, 2).hasWaterFlux, 1);
        ASSERT_EQ(Side(2, 3).hasWaterFlux, 1);

        Pick({2});
        EXPECT_TRUE(ApplyNodeBoundaryConditions(Head(4.0f)).written);
        EXPECT_EQ(Side(1, 2).hasWaterFlux, 0);
        // The stored value is reset along with the flag.
        EXPECT_EQ(Side(1, 2).waterFlux, 0.0f);
        EXPECT_EQ(Side(2, 3).hasWaterFlux, 0);
        EXPECT_EQ(NodeNo(2).hydraulicType, HydraulicBoundaryType::Head);
        EXPECT_EQ(NodeNo(2).hydraulicValue, 4.0f);
        // Node 3 was not picked; it loses its mark because 2-3 was its only flux side.
        EXPECT_EQ(NodeNo(3).hydraulicType, HydraulicBoundaryType::None);
        EXPECT_EQ(NodeNo(1).hydraulicType, c.node1After);
        EXPECT_EQ(Side(1, 4).hasWaterFlux, c.leftSideFlux ? 1 : 0);
    }
}

// Counterpart to the test above: here the side carries a gas flux while its nodes hold a head.
// Changing one corner must not clear the head of the node beside it.
TEST_F(BoundaryConditionApplyTest, ANeighbourOnAGasFluxSideKeepsTheHeadItHolds) {
    struct Case {
        const char* what;
        bool eightNodes;  // the side's mid-side node (5) is the one beside the picked corner
        std::int32_t neighbour;
    };
    const Case cases[] = {{"corner of the side", false, 1}, {"mid-side node of the side", true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReleaseModelTables(Model());
        ASSERT_EQ(NewModel(0, 0), 1);
        SetUp();
        if (c.eightNodes)
            OneQuad8();
        else
            TwoQuads();
        // One template with both parts: the head goes to the nodes of the side, the gas flux to
        // the side itself.
        BoundaryConditionTemplate gas = Head(4.0f);
        gas.gasType = GasBoundaryType::UnitFlux;
        gas.gasValue = 3.0f;
        Pick({1, 2});
        ApplyEdgeBoundaryConditions(gas);
        ASSERT_EQ(Side(1, 2).hasGasFlux, 1);
        ASSERT_EQ(NodeNo(c.neighbour).hydraulicType, HydraulicBoundaryType::Head);

        Pick({2});
        ApplyNodeBoundaryConditions(Head(7.0f));
        EXPECT_EQ(NodeNo(2).hydraulicValue, 7.0f);
        EXPECT_EQ(NodeNo(c.neighbour).hydraulicType, HydraulicBoundaryType::Head);
        EXPECT_EQ(NodeNo(c.neighbour).hydraulicValue, 4.0f);
    }
}

// A mid-side node picked alone is refused while its side carries a flux, and nothing changes. It
// can take a head only when a corner picked with it removes that flux.
TEST_F(BoundaryConditionApplyTest, MidSideNodeBetweenFluxCornersIsLeftAloneInNodeMode) {
    OneQuad8();
    Pick({1, 2});
    ApplyEdgeBoundaryConditions(UnitFlux(3e-6f));
    ASSERT_EQ(NodeNo(5).hydraulicType, HydraulicBoundaryType::UnitFlux);

    Pick({5});
    EXPECT_FALSE(ApplyNodeBoundaryConditions(Head(1.0f)).written);
    EXPECT_EQ(NodeNo(5).hydraulicType, HydraulicBoundaryType::UnitFlux);
    EXPECT_EQ(Side(1, 2).hasWaterFlux, 1);

    // With a corner selected too the side goes, and both the mid-side node and the corner take the head.
    Pick({1, 5});
    ApplyNodeBoundaryConditions(Head(1.0f));
    EXPECT_EQ(Side(1, 2).hasWaterFlux, 0);
    EXPECT_EQ(NodeNo(5).hydraulicType, HydraulicBoundaryType::Head);
    // Corner 2 was not picked, but side 1-2 was its only flux side, so it ends without a
    // condition.
    EXPECT_EQ(NodeNo(2).hydraulicType, HydraulicBoundaryType::None);
}

TEST_F(BoundaryConditionApplyTest, NodeModeKeepsTheConcentrationTheNodeHad) {
    TwoQuads();
    NodeNo(5).concentration = 35.0f;
    Pick({5});
    ApplyNodeBoundaryConditions(Head(2.0f));
    EXPECT_EQ(NodeNo(5).hydraulicType, HydraulicBoundaryType::Head);
    EXPECT_EQ(NodeNo(5).concentration, 35.0f);
}

// The side flags follow the template types: both unit flux kinds set the water flag, a head
// doesn't, and plan view sets neither flag. The nodes take the template's types in every case.
TEST_F(BoundaryConditionApplyTest, SideModeWritesTheUnitFluxesOfTheTemplate) {
    struct Case {
        const char* what;
        HydraulicBoundaryType hydraulic;
        GasBoundaryType gas;
        bool plan;
        int water;
        int gasFlux;
    };
    const Case cases[] = {
        {"head and gas Flux(q)", HydraulicBoundaryType::Head, GasBoundaryType::UnitFlux, false, 0, 1},
        {"unit flux alone", HydraulicBoundaryType::UnitFlux, GasBoundaryType::None, false, 1, 0},
        {"q(H=el) and gas Flux(q)", HydraulicBoundaryType::UnitFluxHeadAtElevation, GasBoundaryType::UnitFlux,
         false, 1, 1},
        {"unit flux in plan view", HydraulicBoundaryType::UnitFlux, GasBoundaryType::UnitFlux, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReleaseModelTables(Model());
        ASSERT_EQ(NewModel(0, 0), 1);
        SetUp();
        // Must come after SetUp, which puts the view back to two-dimensional.
        if (c.plan) Model().analysis.analysisView = kPlanView;
        TwoQuads();
        BoundaryConditionTemplate bc = DefaultBoundaryTemplate();
        bc.hydraulicType = c.hydraulic;
        bc.hydraulicValue = 5.0f;
        bc.gasType = c.gas;
        bc.gasValue = 0.25f;
        Pick({1, 2});
        EXPECT_TRUE(ApplyEdgeBoundaryConditions(bc).written);
        EXPECT_EQ(Side(1, 2).hasWaterFlux, c.water);
        EXPECT_EQ(Side(1, 2).hasGasFlux, c.gasFlux);
        // The values are stored even where the flag stays 0, so a value on a side means nothing
        // without its flag.
        EXPECT_EQ(Side(1, 2).waterFlux, 5.0f);
        EXPECT_EQ(Side(1, 2).gasFlux, 0.25f);
        EXPECT_EQ(Side(2, 3).hasWaterFlux + Side(2, 3).hasGasFlux, 0);
        for (std::int32_t n : {1, 2}) {
            EXPECT_EQ(NodeNo(n).hydraulicType, c.hydraulic) << n;
            EXPECT_EQ(NodeNo(n).gasType, c.gas) << n;
        }
        EXPECT_EQ(NodeNo(3).hydraulicType, HydraulicBoundaryType::None);
        // Side mode uses up the selection: the marks are gone after the apply.
        EXPECT_TRUE(Picked().empty());
    }
}

TEST_F(BoundaryConditionApplyTest, SideModeSkipsElementsWithoutConductivityAndUnpairedCorners) {
    TwoQuads();
    Model().materials.Resize(2);
    Model().materials.SetCount(2);
    // Copied whole first, so that the second material differs from the first only in the number
    // and the missing conductivity function.
    Model().materials[1] = Model().materials[0];
    Model().materials[1].number = 2;
    Model().materials[1].conductivityFunction = 0;  // an empty material
    ElementNo(2).material = 2;

    Pick({2, 3, 6});  // sides 2-3 and 3-6 belong to element 2 only
    EXPECT_FALSE(ApplyEdgeBoundaryConditions(UnitFlux(1.0f)).written);
    EXPECT_EQ(Side(2, 3).hasWaterFlux + Side(3, 6).hasWaterFlux, 0);
    EXPECT_EQ(NodeNo(3).hydraulicType, HydraulicBoundaryType::None);
    // The selection is cleared even though nothing was written.
    EXPECT_TRUE(Picked().empty());

    // Both are corners of element 1, whose material does have a conductivity function, so only the
    // missing side can cause the refusal.
    Pick({1, 5});  // a diagonal: no side joins them
    EXPECT_FALSE(ApplyEdgeBoundaryConditions(UnitFlux(1.0f)).written);
    EXPECT_EQ(NodeNo(1).hydraulicType, HydraulicBoundaryType::None);
    EXPECT_TRUE(Picked().empty());
}

// The tolerance of 0.01 applies to the height difference at the node's x, not to the shortest
// distance. At x = 0.0502 the steep line is at 5.02, so a node at 5.0 is 0.02 off and is left out
// although it lies only 0.0002 beside the line. A vertical line has no such height, so there the
// sideways distance counts.
TEST_F(BoundaryConditionApplyTest, LineSelectionMeasuresTheVerticalDistanceToTheLine) {
    PageCoincidenceTolerances() = CoincidenceTolerances{0.01f, 0.01f};
    struct Case {
        const char* what;
        float x, y;
        std::int32_t cover;
        bool steep;     // taken by the steep line from (0, 0) to (0.1, 10), slope 100
        bool vertical;  // taken by the vertical line from (0, 0) to (0, 10)
    };
    const Case cases[] = {
        {"start point", 0.0f, 0.0f, 0, true, true},
        {"on the steep line", 0.05f, 5.0f, 0, true, false},
        {"0.008 above the steep line", 0.05f, 5.008f, 0, true, false},
        {"0.0002 beside it, 0.02 below it", 0.0502f, 5.0f, 0, false, false},
        {"on the steep line beyond its end", 0.2f, 20.0f, 0, false, false},
        {"end point", 0.1f, 10.0f, 0, true, false},
        {"0.005 beside the vertical line", 0.005f, 3.0f, 0, false, true},
        {"0.02 beside the vertical line", 0.02f, 3.0f, 0, false, false},
        {"below the start within the tolerance", 0.0f, -0.008f, 0, true, true},
        {"hidden: made by a cover layer", 0.05f, 5.0f, -1, false, false},
    };
    // Nodes are added in case order, so case i belongs to node i + 1, which the check below relies
    // on.
    for (const Case& c : cases) NodeNo(AddNode(c.x, c.y)).coverLayer = c.cover;
    // Compares every node's mark as well as the returned count. The member pointer chooses which
    // expectation column applies.
    const auto check = [&](long taken, bool Case::*expected) {
        long count = 0;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const bool want = cases[i].*expected;
            count += want ? 1 : 0;
            EXPECT_EQ(NodeNo(static_cast<std::int32_t>(i) + 1).workMark != 0, want) << cases[i].what;
        }
        EXPECT_EQ(taken, count);
    };
    {
        SCOPED_TRACE("steep line");
        check(SelectNodesAlongLine(0.0f, 0.0f, 0.1f, 10.0f, kShowNodes), &Case::steep);
    }
    {
        SCOPED_TRACE("vertical line");
        // Runs from top to bottom, so the ends may be given in either order. Marks from the steep
        // line must be gone: the node at (0.05, 5) was taken there and isn't expected here.
        check(SelectNodesAlongLine(0.0f, 10.0f, 0.0f, 0.0f, kShowNodes), &Case::vertical);
    }
}

// With category 0 the flags decide; otherwise the category bits choose by cover code and nodes are
// taken even with both flags off.
TEST_F(BoundaryConditionApplyTest, NodeFilterFollowsTheCoverCodeAndTheViewFlags) {
    struct Case {
        NodePickFilter filter;
        std::vector<std::int32_t> taken;  // of the nodes with cover codes 0, 99, 2, -2
    };
    const Case cases[] = {
        {{0, true, false}, {1, 2, 3}},
        {{0, false, false}, {}},
        {{0, false, true}, {1, 2, 3, 4}},
        {{1, false, false}, {1}},
        {{8, false, false}, {2}},
        {{2 | 4, false, false}, {2, 3, 4}},  // a surface code is above 0 too
    };
    // The code doubles as the x coordinate, so the box from -10 to 100 holds all four nodes and
    // only the filter can leave one out.
    for (std::int32_t code : {0, 99, 2, -2})
        NodeNo(AddNode(static_cast<float>(code), 0.0f)).coverLayer = code;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.filter.category) + (c.filter.showNodes ? " nodes" : "") +
                     (c.filter.coverDetail ? " detail" : ""));
        EXPECT_EQ(SelectNodesInBox(-10.0f, -1.0f, 100.0f, 1.0f, c.filter, false),
                  static_cast<long>(c.taken.size()));
        EXPECT_EQ(Picked(), c.taken);
    }
    // With the last argument true, the same box and filter leave just the node with cover code 99.
    SelectNodesInBox(-10.0f, -1.0f, 100.0f, 1.0f, kShowNodes, true);
    EXPECT_EQ(Picked(), std::vector<std::int32_t>{2});
    // Node 1 sits exactly on the right bound at x = 0. Node 4 at x = -2 is inside too, but its
    // negative code hides it.
    SelectNodesInBox(-10.0f, -1.0f, 0.0f, 1.0f, kShowNodes, false);  // bounds included
    EXPECT_EQ(Picked(), std::vector<std::int32_t>{1});
}

// The argument is a zero-based row, not a node number: rows 0 to 3 are corners and 4 to 7 mid-side
// nodes. Row 8 is the loose node added here, which no element uses, while -1 and 9 lie outside the
// table and must simply give false.
TEST_F(BoundaryConditionApplyTest, OnlyCornerSlotsMakeACornerNode) {
    OneQuad8();
    AddNode(9.0f, 9.0f);
    for (long index : {0L, 3L}) EXPECT_TRUE(IsElementCornerNode(index)) << index;
    for (long index : {4L, 7L, 8L, -1L, 9L}) EXPECT_FALSE(IsElementCornerNode(index)) << index;
}
