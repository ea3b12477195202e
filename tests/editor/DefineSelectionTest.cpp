// Selecting with the Modify Objects tool: clicks, Ctrl, boxes, Shift chains of nodes, the drag
// threshold, the handles and what hidden categories do. Points are view points of the built-in page.

#include <gtest/gtest.h>

#include <vector>

#include "editor/ModifyObjectsTestSupport.h"

using namespace pellora::test;

namespace {

constexpr int kShift = kShiftKeyFlag, kCtrl = kControlKeyFlag;

class DefineSelection : public ModifyObjectsFixture {
protected:
    static std::vector<int> SelectedNodes() {
        std::vector<int> numbers;
        for (const DefineNode& n : Model().nodes)
            if (n.number > 0 && n.selected) numbers.push_back(n.number);
        return numbers;
    }
    static std::vector<int> SelectedElements() {
        std::vector<int> numbers;
        for (const DefineElement& e : Model().elements)
            if (e.number > 0 && e.selected) numbers.push_back(e.number);
        return numbers;
    }
};

TEST_F(DefineSelection, ClicksSelectOneObjectCtrlAddsAndEmptySpaceClears) {
    const int a = AddNodeAt(1000, 500), b = AddNodeAt(1200, 500);
    Click({1000, 500});
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{a}));
    Click({1200, 500});
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{b})) << "a plain click selects only the object";
    Click({1000, 500}, kCtrl);
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{a, b})) << "Ctrl adds";
    Click({1000, 500}, kCtrl);
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{a, b})) << "Ctrl on a selected one changes nothing";
    Click({1600, 900});
    EXPECT_TRUE(SelectedNodes().empty());
    EXPECT_EQ(TheSelection().frameShown, 0);
}

TEST_F(DefineSelection, APressOnASelectedObjectDragsTheWholeSelection) {
    const int a = AddNodeAt(1000, 500), b = AddNodeAt(1200, 500), c = AddNodeAt(1400, 900);
    Click({1000, 500});
    Click({1200, 500}, kCtrl);
    const float ax = NodeNo(a).x, bx = NodeNo(b).x, cx = NodeNo(c).x;
    Drag({1000, 500}, {1100, 500});
    EXPECT_NEAR(NodeNo(a).x - ax, 2.0, 1e-4) << "100 view units are 2 m";
    EXPECT_NEAR(NodeNo(b).x - bx, 2.0, 1e-4);
    EXPECT_EQ(NodeNo(c).x, cx);
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{a, b}));
}

TEST_F(DefineSelection, TheFirstFiveMovesAfterThePressDoNothing) {
    struct Case {
        int moves;
        bool moved;
    } cases[] = {{5, false}, {6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        Model().nodes.SetCount(0);
        const int n = AddNodeAt(1000, 500);
        const float x = NodeNo(n).x;
        Drag({1000, 500}, {1100, 500}, 0, c.moves);
        EXPECT_EQ(NodeNo(n).x != x, c.moved);
    }
}

TEST_F(DefineSelection, BoxesTakeNodesOnTheirFarEdgesButNotElementCorners) {
    // A square element 1-2-3-4 from (1000, 400) to (1200, 600) and a lone node at (1300, 500); the
    // boxes start beyond the pick radius of every node and outside the element.
    AddNodeAt(1000, 400), AddNodeAt(1200, 400), AddNodeAt(1200, 600), AddNodeAt(1000, 600);
    const int lone = AddNodeAt(1300, 500);
    AddElement({1, 2, 3, 4});
    struct Case {
        const char* what;
        PagePoint from, to;
        std::vector<int> nodes, elements;
    } cases[] = {
        {"all inside", {970, 370}, {1330, 630}, {1, 2, 3, 4, lone}, {1}},
        {"right and top edges on the corners: nodes in, element out",
         {970, 370},
         {1200, 600},
         {1, 2, 3, 4},
         {}},
        {"one corner outside", {1010, 370}, {1330, 630}, {2, 3, lone}, {}},
        {"a box of no size", {1500, 800}, {1500, 800}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSelection(0);
        Drag(c.from, c.to);
        EXPECT_EQ(SelectedNodes(), c.nodes);
        EXPECT_EQ(SelectedElements(), c.elements);
    }
}

TEST_F(DefineSelection, CtrlKeepsTheSelectionWhenABoxStarts) {
    const int a = AddNodeAt(1000, 500), b = AddNodeAt(1400, 500);
    Click({1000, 500});
    Drag({1350, 450}, {1450, 550}, kCtrl);
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{a, b}));
    Drag({1350, 450}, {1450, 550});
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{b}));
}

TEST_F(DefineSelection, HiddenCategoriesCannotBePickedButCountInTheExtents) {
    const int a = AddNodeAt(1000, 500);
    AddNodeAt(1400, 700);
    Click({1000, 500});
    SetView(ViewOption::Nodes, 0);
    Click({1400, 700}, kCtrl);
    Drag({1350, 650}, {1450, 750}, kCtrl);
    SelectAll(0);
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{a}));
    ComputeSelectionExtents(0);
    EXPECT_EQ(TheSelection().frameShown, 1);
    EXPECT_FLOAT_EQ(TheSelection().x1, NodeNo(a).x);
    ClearSelection(0);
    EXPECT_TRUE(SelectedNodes().empty()) << "clearing ignores what is shown";
}

TEST_F(DefineSelection, ShiftChainsTakeTheNodesAlongEachStraightRun) {
    // Nodes A, B, C with a node between A and B and one between B and C.
    const int a = AddNodeAt(1000, 500), ab = AddNodeAt(1100, 500), b = AddNodeAt(1200, 500);
    const int bc = AddNodeAt(1200, 600), c = AddNodeAt(1200, 700);
    struct Case {
        const char* what;
        int keys;
        std::vector<int> selected;
    } cases[] = {
        {"Shift: only the last run", kShift, {b, bc, c}},
        {"Shift and Ctrl: every run", kShift | kCtrl, {a, ab, b, bc, c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ClearSelection(0);
        TheSelection().chainActive = 0;
        for (PagePoint p : {PagePoint{1000, 500}, PagePoint{1200, 500}, PagePoint{1200, 700}})
            Click(p, k.keys);
        EXPECT_EQ(SelectedNodes(), k.selected);
        for (const DefineNode& n : Model().nodes) EXPECT_EQ(n.workMark, 0) << "the pick byte is given back";
    }
    const std::vector<int> before = SelectedNodes();
    Click({1200, 700}, kShift);
    EXPECT_EQ(SelectedNodes(), before) << "the same node twice changes nothing";
}

TEST_F(DefineSelection, HandlesHoldPointsStrictlyWithinTenUnits) {
    AddNodeAt(1000, 500), AddNodeAt(1100, 600);
    SelectAll(0);
    ASSERT_EQ(TheSelection().frameShown, 1);
    // Handle 4 sits 20 units right of the middle of the right side: (1120, 550).
    struct Case {
        PagePoint p;
        int handle;
    } cases[] = {{{1120, 550}, 4},  {{1129, 559}, 4}, {{1130, 550}, -1},
                 {{1120, 540}, -1}, {{980, 480}, 0},  {{1050, 620}, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(HitSelectionHandleAt(WX(c.p.x, c.p.y), WY(c.p.x, c.p.y)), c.handle)
            << c.p.x << "," << c.p.y;
}

}  // namespace
