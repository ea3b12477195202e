// Selecting with the Modify Objects tool: clicks, Ctrl, boxes, Shift chains of nodes, the drag
// threshold, the handles, what hidden categories do and the infinite elements' pole. Points are
// view points of the built-in page.

#include <gtest/gtest.h>

#include <vector>

#include "editor/DefineSelectionObjects.h"
#include "editor/ModifyObjectsTestSupport.h"
#include "support/XorRecorder.h"

using namespace pellora::test;

namespace {

// Drives selection through simulated clicks and drags and checks the flags left on nodes, elements
// and the infinite elements' pole. Objects are placed by view points, input goes through Click and
// Drag, and results are read back from the shared model and the shared selection state, which also
// holds the frame around the selection. Flags and chain state carry over from one step to the
// next, so several tables clear them before each case. Other tests call the hit tests, the extents
// and the overlay drawing directly.
constexpr int kShift = kShiftKeyFlag, kCtrl = kControlKeyFlag;

class DefineSelection : public ModifyObjectsFixture {
protected:
    // The numbers come out in table order, not in the order of the clicks, so expected lists
    // follow the order in which nodes were added. Entries without a positive number are skipped.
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
    // The pole at a view point; its symbol reaches 25 view units each way at zoom 1.
    static void PlacePoleAt(int px, int py) {
        // Only the count and the position are written. The selected flag stays as it was, which
        // the test of a pole placed again relies on.
        InfiniteElementPole& pole = Model().pole;
        pole.poleCount = 1;
        pole.x = static_cast<float>(WX(px, py));
        pole.y = static_cast<float>(WY(px, py));
    }
    static bool PoleSelected() { return PoleSelectedFlag() != 0; }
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
    // The positions are copied before the drag, because the model's nodes are changed in place.
    const float ax = NodeNo(a).x, bx = NodeNo(b).x, cx = NodeNo(c).x;
    Drag({1000, 500}, {1100, 500});
    EXPECT_NEAR(NodeNo(a).x - ax, 2.0, 1e-4) << "100 view units are 2 m";
    EXPECT_NEAR(NodeNo(b).x - bx, 2.0, 1e-4);
    // Compared exactly, since an unselected node must not be touched at all, whereas the moved
    // ones may differ by rounding.
    EXPECT_EQ(NodeNo(c).x, cx);
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{a, b}));
}

TEST_F(DefineSelection, TheFirstFiveMovesAfterThePressDoNothing) {
    struct Case {
        int moves;
        bool moved;
    } cases[] = {{5, false}, {6, true}};
    // Both cases drag to the same end point, so it is the number of moves and not the distance
    // that decides: five leave the node in place, the sixth moves it.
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
    // The corners are given by number, which works because a fresh model numbers its nodes from 1;
    // the lone node is therefore 5.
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
    // In the second case the box ends at x = 1200 and y = 600, exactly on element corners: the
    // nodes there count as inside, but the element needs its corners clear of those edges. In the
    // third the left edge at 1010 leaves out nodes 1 and 4 at x = 1000, and the element with them.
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
    // The same box without Ctrl starts on empty space and drops the earlier selection, so only b
    // remains.
    Drag({1350, 450}, {1450, 550});
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{b}));
}

TEST_F(DefineSelection, HiddenCategoriesCannotBePickedButCountInTheExtents) {
    const int a = AddNodeAt(1000, 500);
    AddNodeAt(1400, 700);
    Click({1000, 500});
    // The nodes are hidden after a was selected. From here a click, a box and select all must each
    // fail to add the second node, while a keeps its flag.
    SetView(ViewOption::Nodes, 0);
    Click({1400, 700}, kCtrl);
    Drag({1350, 650}, {1450, 750}, kCtrl);
    SelectAll(0);
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{a}));
    ComputeSelectionExtents(0);
    EXPECT_EQ(TheSelection().frameShown, 1);
    // With a as the only selected node, the frame's left side lies on it even though it is not
    // shown.
    EXPECT_FLOAT_EQ(TheSelection().x1, NodeNo(a).x);
    ClearSelection(0);
    EXPECT_TRUE(SelectedNodes().empty()) << "clearing ignores what is shown";
}

// A Shift click on a node extends a chain from the node clicked before and selects what lies on
// the straight line between them. With clicks on A, B and C, Shift alone leaves just the run from
// B to C, while Ctrl also keeps the run from A to B.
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
        // The chain is reset separately from the selected flags; otherwise the first click of the
        // second case could continue from C.
        TheSelection().chainActive = 0;
        for (PagePoint p : {PagePoint{1000, 500}, PagePoint{1200, 500}, PagePoint{1200, 700}})
            Click(p, k.keys);
        EXPECT_EQ(SelectedNodes(), k.selected);
        for (const DefineNode& n : Model().nodes) EXPECT_EQ(n.workMark, 0) << "the pick byte is given back";
    }
    // The last case left all five nodes selected and the chain ending at C. Clicking C again with
    // Shift alone makes no new run, so it must not drop the earlier one either.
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
    // The frame runs from (1000, 500) to (1100, 600) and the handles sit 20 units outside it. The
    // distance is tested on each axis alone: (1129, 559) is 9 off both ways and hits, though it is
    // more than 12 units away in a straight line; (1130, 550) is exactly 10 off and misses.
    for (const Case& c : cases)
        EXPECT_EQ(HitSelectionHandleAt(WX(c.p.x, c.p.y), WY(c.p.x, c.p.y)), c.handle)
            << c.p.x << "," << c.p.y;
}

TEST_F(DefineSelection, ThePoleIsPickedAnywhereOnItsSymbolAndLandsOnItsPointWithoutOffset) {
    PlacePoleAt(1000, 500);
    ThePageSettings().grid.snap = 1;  // the pole has no grab offset even while snapping
    struct Case {
        PagePoint p;
        bool hit;
    } cases[] = {{{1000, 500}, true},
                 {{1025, 475}, true},
                 {{975, 525}, true},
                 {{1026, 500}, false},
                 {{1000, 474}, false}};
    for (const Case& c : cases) {
        // The position, the offsets and the kind are overwritten on a hit. The offsets start at 9
        // so that the zeros checked below must have been written by the hit test.
        double x = WX(c.p.x, c.p.y), y = WY(c.p.x, c.p.y), dx = 9, dy = 9;
        SelectionCategory kind = SelectionCategory::Node;
        const int found = HitTestSelectable(x, y, dx, dy, kind);
        if (!c.hit) {
            EXPECT_EQ(found, -1) << c.p.x << "," << c.p.y;
            continue;
        }
        // There is one pole, so a hit on it returns index 0; the symbol's own edge, 25 units out,
        // still counts.
        EXPECT_EQ(found, 0) << c.p.x << "," << c.p.y;
        EXPECT_EQ(kind, SelectionCategory::InfiniteElementPole);
        EXPECT_FLOAT_EQ(static_cast<float>(x), Model().pole.x);
        EXPECT_FLOAT_EQ(static_cast<float>(y), Model().pole.y);
        EXPECT_EQ(dx, 0.0);
        EXPECT_EQ(dy, 0.0);
    }
}

TEST_F(DefineSelection, ANodeOnThePoleWinsAndThePoleWinsOverAnElement) {
    AddNodeAt(900, 400), AddNodeAt(1100, 400), AddNodeAt(1100, 600), AddNodeAt(900, 600);
    AddElement({1, 2, 3, 4});
    PlacePoleAt(1000, 500);
    double x = WX(1010, 510), y = WY(1010, 510), dx = 0, dy = 0;
    SelectionCategory kind = SelectionCategory::Node;
    EXPECT_EQ(HitTestSelectable(x, y, dx, dy, kind), 0);
    EXPECT_EQ(kind, SelectionCategory::InfiniteElementPole) << "inside the element, on the symbol";
    const int node = AddNodeAt(1005, 505);
    // The first hit replaced x and y with the pole's point, so the test point is set again.
    x = WX(1010, 510), y = WY(1010, 510);
    // The return value is an index into the node table, one less than the node's number here. The
    // kind still names the pole from the call before, so the next check shows that it was
    // rewritten.
    EXPECT_EQ(HitTestSelectable(x, y, dx, dy, kind), node - 1);
    EXPECT_EQ(kind, SelectionCategory::Node);
}

TEST_F(DefineSelection, ThePoleTakesPartOnlyWhileItExistsAndItsSymbolsAreShown) {
    struct Case {
        bool exists, shown, selectable;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "exists " << c.exists << " shown " << c.shown);
        PlacePoleAt(1000, 500);
        // Must follow PlacePoleAt, which sets the count to 1.
        Model().pole.poleCount = c.exists ? 1 : 0;
        SetView(ViewOption::InfiniteSymbols, c.shown ? 1 : 0);
        SelectAll(0);
        EXPECT_EQ(PoleSelected(), c.selectable) << "select all";
        EXPECT_EQ(TheSelection().frameShown, c.selectable ? 1 : 0);
        ClearSelection(0);
        Click({1000, 500});
        EXPECT_EQ(PoleSelected(), c.selectable) << "click";
        ClearSelection(0);
        // The press at (900, 400) is outside the symbol, so it starts a box and does not drag the
        // pole.
        Drag({900, 400}, {1100, 600});
        EXPECT_EQ(PoleSelected(), c.selectable) << "box";
        ClearSelection(0);
    }
}

TEST_F(DefineSelection, ClearingKeepsNoFlagOfAPoleThatHasGone) {
    PlacePoleAt(1000, 500);
    SelectAll(0);
    ASSERT_TRUE(PoleSelected());
    // The pole is hidden and then removed before the clear, so the flag must go even when the pole
    // no longer takes part in selecting.
    SetView(ViewOption::InfiniteSymbols, 0);
    Model().pole.poleCount = 0;
    ClearSelection(0);
    EXPECT_FALSE(PoleSelected());
    PlacePoleAt(1000, 500);
    ComputeSelectionExtents(0);
    EXPECT_EQ(TheSelection().frameShown, 0) << "a pole placed again comes unselected";
}

TEST_F(DefineSelection, ABoxTakesThePoleOnlyWithItsWholeSymbol) {
    PlacePoleAt(1000, 500);
    struct Case {
        PagePoint from, to;
        bool taken;
    } cases[] = {{{960, 460}, {1040, 540}, true},
                 {{1040, 540}, {960, 460}, true},
                 {{980, 460}, {1040, 540}, false},
                 {{960, 460}, {1040, 520}, false},
                 {{960, 460}, {1025, 540}, false}};  // the box's right edge lies outside it
    // The symbol covers 975 to 1025 by 475 to 525. A left edge at 980 or an upper edge at 520 cuts
    // it, and a right edge at exactly 1025 is not enough. The second case drags the first box from
    // its opposite corner with the same result.
    for (const Case& c : cases) {
        ClearSelection(0);
        Drag(c.from, c.to);
        EXPECT_EQ(PoleSelected(), c.taken)
            << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    }
}

TEST_F(DefineSelection, ASelectedPoleSpansItsSymbolAndIsMarkedByAFilledSquareTwoUnitsWider) {
    ThePageSettings().mapping.zoom = 2;  // the symbol's half-size grows to 30
    PlacePoleAt(1000, 500);
    SelectSingleObject(SelectionCategory::InfiniteElementPole, 0, 1);
    const SelectionState& s = TheSelection();
    ASSERT_EQ(s.frameShown, 1);
    // The extents cover the symbol and not just the pole's point: 1000 and 500, each 30 less here
    // and 30 more at the other corner.
    EXPECT_EQ(WorldToPage(s.x1, s.y1, 1), (PagePoint{970, 470}));
    EXPECT_EQ(WorldToPage(s.x2, s.y2, 1), (PagePoint{1030, 530}));

    ViewInteraction().currentMode = InteractionMode::Idle;  // the marks alone, without the handles
    XorRecorder overlay;
    DrawSelectionOverlay(overlay, 7);
    ASSERT_EQ(overlay.Calls().size(), 1u);
    const pellora::DrawCall& mark = overlay.Calls().front();
    EXPECT_EQ(mark.kind, pellora::DrawCallKind::Rectangle);
    // Inverting lets the same mark drawn a second time restore what was below it.
    EXPECT_EQ(mark.rasterOp, pellora::RasterOp::Invert);
    EXPECT_NE(mark.brush.style, pellora::BrushStyle::Hollow);
    // The square runs from 968 to 1032, two units beyond the symbol's 970 and 1030; the corner
    // with the smaller x and larger y comes first.
    EXPECT_EQ(mark.points, (std::vector<PagePoint>{{968, 532}, {1032, 468}}));
}

}  // namespace
