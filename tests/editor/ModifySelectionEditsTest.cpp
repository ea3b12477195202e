// Moving, scaling and deleting the Modify Objects selection: mid-side nodes follow their corners, a
// change that makes element nodes fall together is refused with everything put back, scaling by the
// handles, and deletion with the dialog's one-level undo. Model units: 1 m is 50 view units.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawing/PageSettings.h"
#include "drawing/SelectedSketchEdits.h"
#include "editor/DefineSelectionObjects.h"
#include "editor/ModifyObjectsTestSupport.h"
#include "editor/ModifySelectionEdits.h"
#include "mesh/EdgeTable.h"
#include "model/RecordBlock.h"
#include "model/UndoRedo.h"

using namespace pellora::test;

namespace {

// Exercises the edits of the Modify Objects selection on small models, called directly or through
// mouse gestures, and then compares the tables, the page and the undo state. Many tests write the
// selected flags themselves, so the selection extents have to be computed before the edit runs.
// Messages are collected in a sink, which is how a refusal and a lack of memory are told apart.
// The memory tests repeat one edit on a rebuilt model, allowing one more allocation in each round
// until the edit goes through, so that it is stopped at one step after another.
class ModifySelectionEdits : public ModifyObjectsFixture {
protected:
    // A quadrilateral 1-2-3-4 from (0, 0) to (2, 2) with mid-side nodes 5-8.
    static void QuadWithMidsideNodes() {
        // Nodes are numbered from 1 in the order of these calls. The mid-side nodes follow the
        // sides: 5 between 1 and 2, 6 between 2 and 3, 7 between 3 and 4, 8 between 4 and 1. The
        // element lists them in the same order, so slot 4 holds node 5.
        AddNode(0, 0), AddNode(2, 0), AddNode(2, 2), AddNode(0, 2);
        AddNode(1, 0), AddNode(2, 1), AddNode(1, 2), AddNode(0, 1);
        AddElement({1, 2, 3, 4, 5, 6, 7, 8});
    }
    // Adds to the selection without clearing what was selected before. The flags are written
    // directly, so the extents are brought up to date afterwards.
    static void SelectNodes(std::initializer_list<int> numbers) {
        for (int n : numbers) NodeNo(n).selected = 1;
        ComputeSelectionExtents(0);
    }
    // Searches the texts gathered since the sink was last cleared, so a loop has to clear it
    // before the step it wants to judge.
    bool Shown(const char* words) {
        for (const std::string& text : Sink().Texts())
            if (text.find(words) != std::string::npos) return true;
        return false;
    }
    // Looks for the message of a move refused because element nodes would fall together.
    bool Shown10080() { return Shown("elements in the generated"); }
    bool ShownOutOfMemory() { return Shown("Not enough memory available."); }
    // A fresh dialog undo store, as when the dialog opens.
    static void ReopenUndoStore() {
        FreeModifyUndo();
        // A failed ASSERT leaves only this helper; the calling test would still go on.
        ASSERT_EQ(AllocModifyUndo(), 1);
    }
    static int EdgeRowsOf(int element) {
        int rows = 0;
        // A side shared by two elements is one row and counts for either of them, whichever field
        // holds the number.
        for (const DefineEdge& e : Model().edges) rows += e.element1 == element || e.element2 == element;
        return rows;
    }
};

// Corner 2 goes from (2, 0) to (3, 0), and the middles of its two sides are taken anew: node 5
// between (0, 0) and (3, 0) is (1.5, 0), node 6 between (3, 0) and (2, 2) is (2.5, 1). Nodes 7 and
// 8 lie on sides without corner 2 and stay.
TEST_F(ModifySelectionEdits, AMovedCornerTakesItsTwoMidsideNodesAlong) {
    QuadWithMidsideNodes();
    SelectNodes({2});
    ASSERT_EQ(MoveSelectionChecked(1.0f, 0.0f, 0), 1);
    struct Case {
        int node;
        float x, y;
    } cases[] = {{2, 3, 0}, {5, 1.5f, 0}, {6, 2.5f, 1}, {7, 1, 2}, {8, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(NodeNo(c.node).x, c.x) << c.node;
        EXPECT_FLOAT_EQ(NodeNo(c.node).y, c.y) << c.node;
    }
    // The move may use the work marks, but has to leave them at 0 for whatever uses them next.
    for (const DefineNode& n : Model().nodes) EXPECT_EQ(n.workMark, 0);
}

// Node 7 goes from (1, 2) to (1, 2.5) while corners 3 and 4 stay, so it is no longer on their
// side. Its slot is set to 0, but its record remains in the node table, and the other mid-side
// slots are not touched.
TEST_F(ModifySelectionEdits, AMidsideNodeMovedOffItsSideLeavesTheElement) {
    QuadWithMidsideNodes();
    SelectNodes({7});
    ASSERT_EQ(MoveSelectionChecked(0.0f, 0.5f, 0), 1);
    EXPECT_EQ(ElementNo(1).nodes[6], 0) << "the top side becomes straight";
    EXPECT_EQ(NodeNo(7).number, 7) << "the node stays";
    EXPECT_FLOAT_EQ(NodeNo(7).y, 2.5f);
    EXPECT_EQ(ElementNo(1).nodes[4], 5);
}

// Selecting the element alone is enough to move its nodes, and each moves once although it is both
// a node of the element and tied to corners: node 6 goes from (2, 1) to (5, 2). Corners and
// middles shift alike, so no slot is emptied.
TEST_F(ModifySelectionEdits, AMovedElementKeepsItsMidsideNodesOnTheirSides) {
    QuadWithMidsideNodes();
    ElementNo(1).selected = 1;
    ComputeSelectionExtents(0);
    ASSERT_EQ(MoveSelectionChecked(3.0f, 1.0f, 0), 1);
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(ElementNo(1).nodes[slot], slot + 1);
    EXPECT_FLOAT_EQ(NodeNo(6).x, 5.0f);
    EXPECT_FLOAT_EQ(NodeNo(6).y, 2.0f);
}

// In each case the selected corner lands on (0, 0), where corner 1 is. The lone node starts 0.5 m
// inside the left edge, so the cases with dx = -2 take it 1.5 m off the page; the refusal then has
// a changed page to put back as well as the nodes.
TEST_F(ModifySelectionEdits, NodesFallingTogetherAreRefusedAndEverythingComesBack) {
    // Corner 2 onto corner 1 (neighbours), corner 3 onto corner 1 (the diagonal), the last corner onto the
    // first across the closing side; a lone node near the page's left edge moves off the page with Auto-Fit
    // Page on.
    struct Case {
        const char* what;
        int corners;
        int node;
        float dx, dy;
    } cases[] = {{"onto the previous node", 4, 2, -2, 0},
                 {"onto the diagonal corner", 4, 3, -2, -2},
                 {"quadrilateral's corner 4 onto corner 1", 4, 4, 0, -2},
                 {"triangle's corner 3 onto corner 1", 3, 3, -2, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model().nodes.SetCount(0);
        Model().elements.SetCount(0);
        ClearSelection(0);
        AddNode(0, 0), AddNode(2, 0), AddNode(2, 2), AddNode(0, 2);
        if (c.corners == 4)
            AddElement({1, 2, 3, 4});
        else
            AddElement({1, 2, 3});
        const PageMapping& m = ThePageSettings().mapping;
        const int lone = AddNode(m.xMinimum + 0.5f, m.yMinimum + 3.0f);
        SelectNodes({c.node, lone});
        TheSelection().autoFitPage = 1;
        // A copy by value, because a reference to the settings would follow the move and compare
        // equal to itself.
        const PageSettings before = ThePageSettings();
        const float x = NodeNo(c.node).x, loneX = NodeNo(lone).x;
        Sink().Clear();
        EXPECT_EQ(MoveSelectionChecked(c.dx, c.dy, 0), 0);
        EXPECT_TRUE(Shown10080());
        // Compared exactly: the old coordinates must come back, not a position reached by moving
        // back with rounding.
        EXPECT_EQ(NodeNo(c.node).x, x);
        EXPECT_EQ(NodeNo(lone).x, loneX);
        EXPECT_EQ(ThePageSettings().page.width, before.page.width);
        EXPECT_EQ(ThePageSettings().page.originX, before.page.originX);
        EXPECT_EQ(ThePageSettings().mapping.xMinimum, before.mapping.xMinimum);
        // A refused move is not a change, so the model must not be marked as one.
        EXPECT_EQ(Model().modified, 0);
    }
}

TEST_F(ModifySelectionEdits, AMoveOffThePageWithAutoFitShiftsThePage) {
    const PageMapping& m = ThePageSettings().mapping;
    const int n = AddNode(m.xMinimum + 0.5f, m.yMinimum + 3.0f);
    SelectNodes({n});
    TheSelection().autoFitPage = 1;
    // Both values are copied before the move, since m refers to the live mapping. The node ends
    // 1.5 m left of the old minimum, so the minimum has to go down.
    const double width = ThePageSettings().page.width, xMinimum = m.xMinimum;
    ASSERT_EQ(MoveSelectionChecked(-2.0f, 0.0f, 0), 1);
    EXPECT_LE(ThePageSettings().mapping.xMinimum, NodeNo(n).x);
    EXPECT_LT(ThePageSettings().mapping.xMinimum, xMinimum);
    EXPECT_GE(ThePageSettings().page.width, width) << "the page never shrinks";
    EXPECT_EQ(Model().modified, 1);
}

// The frame's left side at 1000 stays fixed, and its right side follows the pointer's travel.
// Dragging from 1120 to 1170 takes the right side from 1100 to 1150, a factor of 150 / 100 = 1.5.
// Dragging to 900 takes it to 880, past the fixed side, so the factor is -120 / 100 = -1.2 and the
// shape is mirrored.
TEST_F(ModifySelectionEdits, DraggingAHandleScalesAboutTheOppositeSide) {
    // Nodes at view points (1000, 500) and (1100, 600): a frame 100 units wide; its right handle is at
    // (1120, 550).
    struct Case {
        int to;
        double factor;
    } cases[] = {{1170, 1.5}, {900, -1.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        Model().nodes.SetCount(0);
        const int a = AddNodeAt(1000, 500), b = AddNodeAt(1100, 600);
        SelectAll(0);
        const float ax = NodeNo(a).x, ay = NodeNo(a).y, by = NodeNo(b).y;
        Drag({1120, 550}, {c.to, 550});
        EXPECT_FLOAT_EQ(NodeNo(a).x, ax);
        // The nodes start 100 view units apart, which is 2 m, so the new distance is 2 times the
        // factor. A side handle leaves the heights alone.
        EXPECT_NEAR(NodeNo(b).x - ax, 2.0 * c.factor, 1e-5);
        EXPECT_FLOAT_EQ(NodeNo(a).y, ay);
        EXPECT_FLOAT_EQ(NodeNo(b).y, by);
    }
}

// A circle takes one factor for both directions so that it stays round: here the smaller of the
// two with its sign, 0.5 from (2, 0.5), 1 from (1, 2) and -2 from (1, -2). A text size follows the
// vertical factor without its sign: 12 * 0.5 = 6, and 12 * 2 = 24 for both 2 and -2.
TEST_F(ModifySelectionEdits, CirclesKeepTheirShapeAndTextsTheirKindOfSize) {
    SketchObjects& o = TheSketchObjects();
    SketchCircle circle;
    circle.number = 1, circle.cx = 5, circle.cy = 5, circle.px = 6, circle.py = 5, circle.selected = 1;
    o.circles.push_back(circle);
    SketchText text;
    text.number = 1, text.x = 4, text.y = 4, text.size = 12, text.selected = 1;
    o.texts.push_back(text);
    struct Case {
        double sx, sy;
        float radius, size;  // radius: the point's x from the centre (negative: mirrored)
    } cases[] = {{2, 0.5, 0.5f, 6}, {1, 2, 1, 24}, {1, -2, -2, 24}};
    for (const Case& c : cases) {
        // Scaling works in place, so each case starts again from the unscaled objects.
        o.circles[0] = circle;
        o.texts[0] = text;
        SelectionScale scale;
        scale.sx = c.sx, scale.sy = c.sy, scale.fx = 5, scale.fy = 5;
        ScaleSelectedSketchObjects(scale);
        EXPECT_FLOAT_EQ(o.circles[0].px - o.circles[0].cx, c.radius) << c.sx << " " << c.sy;
        EXPECT_FLOAT_EQ(o.texts[0].size, c.size) << c.sx << " " << c.sy;
    }
}

// Five increments over 0 to 10 are 2 wide. A move by 0.7 is 0.35 of an increment and rounds to
// none; 1.2 is 0.6 and rounds to one, giving 2 to 12. Both ends shift together, so the increment
// count is unchanged.
TEST_F(ModifySelectionEdits, MovedAxesStayOnWholeIncrements) {
    struct Case {
        float dx;
        double low, high;
    } cases[] = {{0.7f, 0, 10}, {1.2f, 2, 12}};
    for (const Case& c : cases) {
        AxesDisplay& axes = ThePageSettings().axes;
        axes.xMinimum = 0, axes.xMaximum = 10, axes.incrementCountX = 5;
        axes.yMinimum = 0, axes.yMaximum = 10, axes.incrementCountY = 5;
        axes.left = axes.bottom = 1;
        axes.selected = 1;
        MoveSelection(c.dx, 0.0f);
        EXPECT_NEAR(axes.xMinimum, c.low, 1e-9) << c.dx;
        EXPECT_NEAR(axes.xMaximum, c.high, 1e-9) << c.dx;
        EXPECT_EQ(axes.incrementCountX, 5);
    }
}

TEST_F(ModifySelectionEdits, ASelectedPoleMovesAndScalesWithTheSelectionAndUndoPutsItBack) {
    // A node at view point (1000, 500) and the pole at (1100, 600), its symbol reaching 25 units each
    // way: the frame runs from x 1000 to 1125, its right handle 20 units further at mid height.
    const int n = AddNodeAt(1000, 500);
    InfiniteElementPole& pole = Model().pole;
    pole.poleCount = 1;
    pole.x = static_cast<float>(WX(1100, 600)), pole.y = static_cast<float>(WY(1100, 600));
    // The starting values are copied, as pole refers to the model's own record and changes with
    // it.
    const float px = pole.x, py = pole.y, nx = NodeNo(n).x;
    struct Case {
        const char* what;
        std::function<void()> change;
        float x, y;  // the pole afterwards
    } cases[] = {
        {"move", [] { ASSERT_EQ(MoveSelectionChecked(1.0f, -0.5f, 0), 1); }, px + 1.0f, py - 0.5f},
        // The frame 125 units wide becomes 250 wide about its left side.
        {"scale",
         [] {
             // The handle is pulled 125 units, so the factor is 250 / 125 = 2. The pole, 100 units
             // from the fixed left side, ends 200 units from it.
             Drag({1145, 562}, {1270, 562});
         },
         nx + 2 * (px - nx), py},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The dialog's Undo goes back one level and is then used up, so the second case needs a
        // new store.
        ReopenUndoStore();
        SelectAll(0);
        ASSERT_NE(PoleSelectedFlag(), 0);
        c.change();
        EXPECT_NEAR(pole.x, c.x, 1e-4);
        EXPECT_NEAR(pole.y, c.y, 1e-4);
        EXPECT_EQ(pole.poleCount, 1);
        ModifyUndo();
        EXPECT_EQ(pole.x, px);
        EXPECT_EQ(pole.y, py);
        // Leaves nothing selected, so that the last part can select the node without the pole.
        ClearSelection(0);
    }
    NodeNo(n).selected = 1;
    ComputeSelectionExtents(0);
    MoveSelection(1.0f, 1.0f);
    EXPECT_EQ(pole.x, px) << "a pole not selected stays";
}

// Nodes 3 and 4 belong to the deleted element alone and are freed; 2 and 5 are still corners of
// element 1, and the lone node was never the element's to take. The freed slots get number 0 and
// stay in the table, because removing them would shift the numbers of the nodes behind them.
TEST_F(ModifySelectionEdits, DeletingElementsTakesOnlyTheNodesTheyAloneUsed) {
    // Two squares sharing the side 2-5, and a node of no element.
    AddNode(0, 0), AddNode(1, 0), AddNode(2, 0), AddNode(2, 1), AddNode(1, 1), AddNode(0, 1);
    const int lone = AddNode(5, 5);
    AddElement({1, 2, 5, 6});
    AddElement({2, 3, 4, 5});
    ASSERT_EQ(AddElementEdges(1, 0), 0);
    ElementNo(2).selected = 1;
    ComputeSelectionExtents(0);
    DeleteSelectionCommand();
    EXPECT_EQ(Model().elements.Count(), 1u) << "the trailing free record goes";
    for (int n : {1, 2, 5, 6, lone}) EXPECT_EQ(NodeNo(n).number, n);
    for (int n : {3, 4}) EXPECT_EQ(NodeNo(n).number, 0) << "a free slot in the middle";
    EXPECT_EQ(EdgeRowsOf(1), 4);
    EXPECT_EQ(Model().edges.Count(), 4u);
    for (const DefineNode& n : Model().nodes) EXPECT_EQ(n.workMark, 0) << "no keep mark stays behind";
    EXPECT_EQ(Model().modified, 1);
}

// Deleting node 4 takes element 2 with it, but the table is trimmed only at its end, where node 6
// still stands. Deleting node 6 then takes element 1 and shortens the table by one: node 5 remains
// although no element uses it any more.
TEST_F(ModifySelectionEdits, DeletingANodeDeletesItsElementsAndTrimsTheTable) {
    AddNode(0, 0), AddNode(1, 0), AddNode(2, 0), AddNode(2, 1), AddNode(1, 1), AddNode(0, 1);
    AddElement({1, 2, 5, 6});
    AddElement({2, 3, 4, 5});
    ASSERT_EQ(AddElementEdges(1, 0), 0);
    SelectNodes({4});
    DeleteSelectionCommand();
    EXPECT_EQ(Model().elements.Count(), 1u);
    EXPECT_EQ(ElementNo(1).number, 1);
    EXPECT_EQ(Model().nodes.Count(), 6u) << "node 6 is still in use";
    SelectNodes({6});
    // Makes node 6 the whole selection, so that element 1 goes because of its node and not because
    // it was selected itself.
    ElementNo(1).selected = 0;
    DeleteSelectionCommand();
    EXPECT_EQ(Model().nodes.Count(), 5u);
}

TEST_F(ModifySelectionEdits, UndoAfterDeleteBringsEverythingBackOnce) {
    AddNode(0, 0), AddNode(1, 0), AddNode(1, 1), AddNode(0, 1);
    AddElement({1, 2, 3, 4});
    ASSERT_EQ(AddElementEdges(1, 0), 0);
    SketchObjects& o = TheSketchObjects();
    SketchLine line;
    line.number = 1, line.x2 = 1, line.y2 = 1;
    o.lines.push_back(line);
    SketchText text;
    text.number = 1, text.x = 0.5f, text.y = 0.5f, text.size = 10, text.text = "Clay";
    o.texts.push_back(text);
    SketchCircle circle;
    circle.number = 1, circle.cx = 0.5f, circle.cy = 0.5f, circle.px = 0.75f, circle.py = 0.5f;
    o.circles.push_back(circle);
    SketchArc arc;
    arc.number = 1, arc.cx = 0.5f, arc.x1 = 0.75f, arc.y2 = 0.25f;
    o.arcs.push_back(arc);
    PictureNode picture;
    picture.kind = PictureKind::Bitmap, picture.x2 = 1, picture.y2 = 1;
    o.pictures.push_back(picture);
    FluxSectionTable& sections = Model().fluxSections;
    sections.SetCount(1);
    sections[0] = FluxSection{};
    sections[0].number = 1;
    sections[0].segmentCount = 1;
    // The segments are in a block of their own, apart from the section record. Reading a segment
    // after the Undo therefore shows that the block came back too, not just the record.
    ASSERT_TRUE(AllocateRecordBlock(sections[0].segments, 1));
    sections[0].segments[0] = FluxSegment{0, 0, 1, 0};
    WaterTableLineTable& water = Model().waterTableLines;
    water.SetCount(1);
    water[0] = WaterTableLine{};
    water[0].number = 1;
    water[0].segmentCount = 1;
    ASSERT_TRUE(AllocateRecordBlock(water[0].segments, 1));
    water[0].segments[0] = WaterTableSegment{0, 1, 1, 1};
    const std::size_t pictures = o.pictures.size(), edges = Model().edges.Count();

    SelectAll(0);
    DeleteSelectionCommand();
    EXPECT_EQ(Model().nodes.Count(), 0u);
    EXPECT_GE(Model().nodes.Capacity(), 1u) << "a table keeps a block of one record";
    EXPECT_EQ(Model().edges.Count(), 0u);
    EXPECT_TRUE(o.lines.empty());
    EXPECT_TRUE(o.texts.empty());
    EXPECT_TRUE(o.circles.empty());
    EXPECT_TRUE(o.arcs.empty());
    EXPECT_EQ(o.pictures.size(), pictures - 1);
    EXPECT_EQ(Model().fluxSections.Count(), 0u);
    EXPECT_EQ(Model().waterTableLines.Count(), 0u);
    // The state is 1 while an Undo is available, 0 once it has been used, and -1 when the copy was
    // lost to a lack of memory.
    ASSERT_EQ(ModifyUndoState(), 1);

    ModifyUndo();
    EXPECT_EQ(Model().nodes.Count(), 4u);
    EXPECT_EQ(Model().elements.Count(), 1u);
    EXPECT_EQ(Model().edges.Count(), edges);
    ASSERT_EQ(TheSketchObjects().lines.size(), 1u);
    EXPECT_EQ(TheSketchObjects().lines[0].x2, 1.0f);
    ASSERT_EQ(TheSketchObjects().texts.size(), 1u);
    EXPECT_EQ(TheSketchObjects().texts[0].text, "Clay");
    ASSERT_EQ(TheSketchObjects().circles.size(), 1u);
    EXPECT_EQ(TheSketchObjects().circles[0].px, 0.75f);
    ASSERT_EQ(TheSketchObjects().arcs.size(), 1u);
    EXPECT_EQ(TheSketchObjects().arcs[0].y2, 0.25f);
    EXPECT_EQ(TheSketchObjects().pictures.size(), pictures);
    ASSERT_EQ(Model().fluxSections.Count(), 1u);
    EXPECT_EQ(Model().fluxSections[0].segments[0].x2, 1.0f);
    ASSERT_EQ(Model().waterTableLines.Count(), 1u);
    EXPECT_EQ(Model().waterTableLines[0].segments[0].y2, 1.0f);
    EXPECT_EQ(TheSelection().frameShown, 1) << "the restored objects are selected as they were";
    EXPECT_EQ(ModifyUndoState(), 0) << "a second Undo is not available";
}

// The dialog's Undo is a step of the program's history too, and a change to the model: after it, the
// program's Undo goes back from the state it left, not to the deletion it undid, and a model saved
// before it is marked changed again.
TEST_F(ModifySelectionEdits, TheDialogsUndoIsAStepOfTheHistoryAndAChange) {
    AddNode(0, 0), AddNode(1, 0), AddNode(1, 1), AddNode(0, 1);
    AddElement({1, 2, 3, 4});
    ASSERT_EQ(AddElementEdges(1, 0), 0);
    // Gives the history a known first step, the four nodes with their element.
    TheUndoRedo().Reset();
    ASSERT_EQ(TheUndoRedo().Commit(0), 1);
    SelectAll(0);
    DeleteSelectionCommand();
    ASSERT_EQ(Model().nodes.Count(), 0u);
    Model().modified = 0;  // as after a save
    ModifyUndo();
    ASSERT_EQ(Model().nodes.Count(), 4u);
    EXPECT_EQ(Model().modified, 1);

    // Another edit, then the program's Undo: back to the four nodes, not to the empty model.
    AddNode(2, 2);
    ASSERT_EQ(TheUndoRedo().Commit(0), 1);
    // The step before the five nodes has to be the one recorded by the dialog's Undo, with four
    // nodes. Had that Undo recorded nothing, the program would go back to the empty model left by
    // the deletion.
    ASSERT_EQ(TheUndoRedo().Undo(), 1);
    EXPECT_EQ(Model().nodes.Count(), 4u);
    EXPECT_EQ(Model().elements.Count(), 1u);
}

// At every allocation a refused move may need, running out of memory either changes nothing (the copy
// for the refusal could not be taken, so the move is not made) or, when the copy cannot be put back,
// keeps the whole change: the nodes moved together with the page that grew for them, marked modified.
// Never the nodes moved on a page put back.
TEST_F(ModifySelectionEdits, ARefusedMoveThatRunsOutOfMemoryIsPutBackWholeOrKeptWhole) {
    bool keptWhole = false, notMade = false;
    const PageSettings start = ThePageSettings();
    // Each round lets one more allocation succeed before the failure. The loop normally ends at
    // the break, in the first round without an out-of-memory message; the limit merely keeps it
    // from running on.
    for (long successes = 0; successes < 500; ++successes) {
        SCOPED_TRACE(testing::Message() << successes << " allocations");
        Model().nodes.SetCount(0);
        Model().elements.SetCount(0);
        ClearSelection(0);
        // A round that kept the whole change has left a larger page behind, so the settings are
        // put back before the edge positions are read from them.
        ThePageSettings() = start;
        ReopenUndoStore();
        AddNode(0, 0), AddNode(2, 0), AddNode(2, 2), AddNode(0, 2);
        AddElement({1, 2, 3, 4});
        const PageMapping& m = ThePageSettings().mapping;
        const int lone = AddNode(m.xMinimum + 0.5f, m.yMinimum + 3.0f);
        SelectNodes({2, lone});
        TheSelection().autoFitPage = 1;
        const float loneX = NodeNo(lone).x, xMinimum = m.xMinimum;
        const double width = ThePageSettings().page.width;
        Model().modified = 0;
        Sink().Clear();
        InjectAllocationFailure(successes);
        const int result = MoveSelectionChecked(-2.0f, 0.0f, 0);
        // Turned off at once, so that neither the checks below nor the next round's setup meets
        // the failure.
        InjectAllocationFailure(-1);
        EXPECT_EQ(result, 0) << "nodes falling together never stand as an accepted change";
        // Node 2 would go from x = 2 to 0, so its position tells which outcome this round had; the
        // checks below hold the lone node, the page and the modified flag to the same one.
        const bool moved = NodeNo(2).x != 2.0f;
        EXPECT_EQ(NodeNo(lone).x != loneX, moved) << "the selected nodes move together";
        EXPECT_EQ(ThePageSettings().mapping.xMinimum != xMinimum, moved) << "the page goes with the nodes";
        EXPECT_EQ(ThePageSettings().page.width != width, moved);
        EXPECT_EQ(Model().modified, moved ? 1 : 0);
        if (!ShownOutOfMemory()) {
            EXPECT_FALSE(moved) << "with memory enough the refusal puts everything back";
            break;
        }
        (moved ? keptWhole : notMade) = true;
    }
    // Without these two checks the loop could pass without ever having met one of the two kinds of
    // failure.
    EXPECT_TRUE(notMade) << "a copy that cannot be taken was tried";
    EXPECT_TRUE(keptWhole) << "a copy that cannot be put back was tried";
}

// Deleting two elements while the edge table runs out of memory at each step: the deletion stops at
// the element it could not detach, those handled before stay deleted, and no node keeps the keep mark.
TEST_F(ModifySelectionEdits, ADeletionStoppedByMemoryLeavesNoKeepMarkBehind) {
    for (long successes = 0; successes < 20; ++successes) {
        SCOPED_TRACE(testing::Message() << successes << " allocations");
        Model().nodes.SetCount(0);
        Model().elements.SetCount(0);
        AddNode(0, 0), AddNode(1, 0), AddNode(2, 0), AddNode(2, 1), AddNode(1, 1), AddNode(0, 1);
        AddElement({1, 2, 5, 6});
        AddElement({2, 3, 4, 5});
        ASSERT_EQ(AddElementEdges(1, 0), 0);
        ElementNo(1).selected = ElementNo(2).selected = 1;
        ComputeSelectionExtents(0);
        FreeModifyUndo();  // the dialog's copy takes no memory here
        Sink().Clear();
        InjectAllocationFailure(successes);
        DeleteSelection();
        InjectAllocationFailure(-1);
        for (const DefineNode& n : Model().nodes) EXPECT_EQ(n.workMark, 0) << "node " << n.number;
        if (!ShownOutOfMemory()) {
            EXPECT_EQ(Model().elements.Count(), 0u);
            break;
        }
        // If element 1 is already gone, its freed slot lies in front of element 2 and cannot be
        // trimmed, so the count is 2 wherever the deletion stopped.
        ASSERT_EQ(Model().elements.Count(), 2u) << "the element it stopped at stays";
        EXPECT_EQ(ElementNo(2).number, 2);
        EXPECT_EQ(ElementNo(2).selected, 1) << "the rest of the selection stays";
        // With no allocation allowed the deletion stops at element 1 itself. One is enough to
        // detach that element, so in later rounds its number is 0 and the stop is at element 2.
        EXPECT_EQ(ElementNo(1).number, successes == 0 ? 1 : 0);
    }
    AllocModifyUndo();
}

// An Undo that runs out of memory puts nothing back (the dialog's copy is then unavailable); with
// memory enough it puts everything back.
TEST_F(ModifySelectionEdits, AnUndoThatRunsOutOfMemoryPutsNothingBack) {
    for (long successes = 0; successes < 500; ++successes) {
        SCOPED_TRACE(testing::Message() << successes << " allocations");
        Model().nodes.SetCount(0);
        Model().elements.SetCount(0);
        Model().edges.SetCount(0);
        TheSketchObjects() = SketchObjects{};
        // A failed round leaves the store in state -1, so it is opened anew before the next
        // deletion is recorded.
        ReopenUndoStore();
        AddNode(0, 0), AddNode(1, 0), AddNode(1, 1), AddNode(0, 1);
        AddElement({1, 2, 3, 4});
        ASSERT_EQ(AddElementEdges(1, 0), 0);
        SketchLine line;
        line.number = 1, line.x2 = 1;
        TheSketchObjects().lines.push_back(line);
        SelectAll(0);
        DeleteSelectionCommand();
        ASSERT_EQ(ModifyUndoState(), 1);
        Sink().Clear();
        InjectAllocationFailure(successes);
        ModifyUndo();
        InjectAllocationFailure(-1);
        // State 0 means the Undo went through, so this is the last round and the whole model has
        // to be back.
        if (ModifyUndoState() == 0) {
            EXPECT_EQ(Model().nodes.Count(), 4u);
            EXPECT_EQ(Model().elements.Count(), 1u);
            EXPECT_EQ(Model().edges.Count(), 4u);
            EXPECT_EQ(TheSketchObjects().lines.size(), 1u);
            // At least one round must have failed first, otherwise the out-of-memory checks below
            // never ran.
            EXPECT_GT(successes, 0);
            return;
        }
        // The failed Undo must leave the tables as the deletion did, with no table restored ahead
        // of the others.
        EXPECT_EQ(ModifyUndoState(), -1);
        EXPECT_TRUE(ShownOutOfMemory());
        EXPECT_EQ(Model().nodes.Count(), 0u);
        EXPECT_EQ(Model().elements.Count(), 0u);
        EXPECT_EQ(Model().edges.Count(), 0u);
        EXPECT_TRUE(TheSketchObjects().lines.empty());
    }
    FAIL() << "the Undo never went through";
}

}  // namespace
