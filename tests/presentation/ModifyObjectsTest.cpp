// The Modify Objects tool on the results page, driven through its mouse handlers: which objects a
// click, Ctrl and a box select, what a drag moves and a handle resizes, deletion and its one-level
// undo, and the XOR feedback: after every gesture the view must show exactly the marks and handles of
// the selection as it stands. The view is played by two XOR surfaces: the painted page (marks and
// handles as the painting draws them) and the overlay the tool draws on; a figure on both cancels.
// The built-in page maps 1 m to 50 page units (1:200 on paper).

// The test models first: their builders use words that Qt's headers take as keywords.
#include "presentation/PresentationTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

#include "drawing/Axes.h"
#include "drawing/GridSnap.h"
#include "drawing/PageDefaults.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SegmentStore.h"
#include "drawing/SketchObjects.h"
#include "platform/qt/OverlayContext.h"
#include "presentation/ModifyObjects.h"
#include "presentation/ModifyObjectsEdits.h"
#include "results/ContourToolMode.h"

using namespace pellora::test;

namespace {

using pellora::DrawCall;
using pellora::OverlayContext;

constexpr ObjectOwner kOwn = ObjectOwner::Define;
constexpr ObjectOwner kDefineProgram = ObjectOwner::Contour;
constexpr double kUnit = 0.02;  // one page unit in metres

class ModifyObjects : public ContourModelTest {
protected:
    void SetUp() override {
        ContourModelTest::SetUp();
        ThePageSettings() = BuiltInPageSettings();
        AxesDisplay& axes = ThePageSettings().axes;  // no axes, as a reset results model has
        axes.left = axes.right = axes.top = axes.bottom = 0;
        ASSERT_EQ(UpdatePageMapping(), 1);
        ThePageSettings().mapping.pickRadius = 20;
        ResetSketchObjects(TheSketchObjects());
        DeleteAllSegments();
        TheModifyObjects() = ModifyObjectsState{};
        TheResultsModel().view = ContourViewFlags{};
        TheResultsModel().view[kShowSketchObjects] = 1;
        TheResultsModel().view[kShowAxes] = 1;
        TheResultsModel().view[kShowPictures] = 1;
        ContourTools().mode = ContourTool::ModifyObjects;
        ModifyObjectsHooks& hooks = TheModifyObjectsHooks();
        hooks = ModifyObjectsHooks{};
        hooks.feedback = [this] { return &overlay_; };
        hooks.redrawView = [this] { Repaint(); };
        AllocateObjectsUndo(TheModifyObjects().undo);
    }
    void TearDown() override {
        EndModifyObjectsDrag();
        FreeObjectsUndo(TheModifyObjects().undo);
        ContourTools().mode = ContourTool::None;
        TheModifyObjectsHooks() = ModifyObjectsHooks{};
        ResetSketchObjects(TheSketchObjects());
        DeleteAllSegments();
        ContourModelTest::TearDown();
    }

    // The view painted afresh: the page shows the marks and handles, the overlay is empty.
    void Repaint() {
        page_.Clear();
        overlay_.Clear();
        DrawSelectionMarks(page_, SelectionMarkerHalfSize(page_));
    }
    // Whether the view shows exactly what a fresh painting of the selection would.
    ::testing::AssertionResult ShowsTheSelection() {
        std::vector<DrawCall> shown = page_.Figures();
        for (const DrawCall& f : overlay_.Figures()) {
            auto same = std::find(shown.begin(), shown.end(), f);
            if (same != shown.end())
                shown.erase(same);
            else
                shown.push_back(f);
        }
        OverlayContext fresh;
        DrawSelectionMarks(fresh, SelectionMarkerHalfSize(fresh));
        std::vector<DrawCall> expected = fresh.Figures();
        for (const DrawCall& f : shown) {
            auto same = std::find(expected.begin(), expected.end(), f);
            if (same == expected.end()) return ::testing::AssertionFailure() << "a stale figure is shown";
            expected.erase(same);
        }
        if (!expected.empty())
            return ::testing::AssertionFailure() << expected.size() << " figures are missing";
        return ::testing::AssertionSuccess();
    }

    // Mouse gestures at model points.
    static void Press(double x, double y, bool control = false) {
        ContourModifyObjectsButtonDown(x, y, control);
    }
    // `moves` moves in equal steps from the press to (x, y).
    void MoveTo(double x, double y, int moves = 8) {
        const ModifyObjectsDrag& d = TheModifyObjects().drag;
        double x0 = 0, y0 = 0;
        PageToWorld(d.anchor.x, d.anchor.y, x0, y0, 1);
        for (int i = 1; i <= moves; ++i) {
            const double px = x0 + (x - x0) * i / moves, py = y0 + (y - y0) * i / moves;
            double sx = px, sy = py;
            SnapPointToGrid(ThePageSettings().grid, px, py, sx, sy);
            ModifyObjectsMouseMove(px, py, sx, sy);
        }
    }
    static void Release(double x, double y) { ContourModifyObjectsButtonUp(x, y); }
    void Click(double x, double y, bool control = false) {
        Press(x, y, control);
        Release(x, y);
    }
    void Drag(double x0, double y0, double x1, double y1, int moves = 8) {
        Press(x0, y0);
        MoveTo(x1, y1, moves);
        Release(x1, y1);
    }
    // A press on handle h of the selection, dragged so that the frame edge(s) go to (x, y).
    void DragHandle(int h, double x, double y) {
        const PagePoint p = SelectionHandlePoint(SelectionFrameOfBox(TheModifyObjects().box), h);
        double hx = 0, hy = 0;
        PageToWorld(p.x, p.y, hx, hy, 1);
        Press(hx, hy);
        ASSERT_EQ(TheModifyObjects().drag.handle, h);
        MoveTo(x, y);
        Release(x, y);
    }

    static SketchObjects& Objects() { return TheSketchObjects(); }
    static SketchLine& AddLine(float x1, float y1, float x2, float y2, ObjectOwner owner = kOwn) {
        SketchLine l;
        l.owner = owner;
        l.number = static_cast<int>(Objects().lines.size()) + 1;
        l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
        return Objects().lines.emplace_back(l);
    }
    static SketchCircle& AddCircle(float cx, float cy, float r, ObjectOwner owner = kOwn) {
        SketchCircle c;
        c.owner = owner;
        c.number = static_cast<int>(Objects().circles.size()) + 1;
        c.cx = cx, c.cy = cy, c.px = cx + r, c.py = cy;
        return Objects().circles.emplace_back(c);
    }
    static SketchText& AddText(float x, float y, const char* text, ObjectOwner owner = kOwn) {
        SketchText t;
        t.owner = owner;
        t.number = static_cast<int>(Objects().texts.size()) + 1;
        t.x = x, t.y = y, t.size = -12.0f, t.text = text;
        return Objects().texts.emplace_back(t);
    }
    static PictureNode& AddPicture(float x1, float y1, float x2, float y2, ObjectOwner owner = kOwn) {
        PictureNode p;
        p.owner = owner;
        p.kind = PictureKind::Bitmap;
        p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
        p.path = "/pictures/site.bmp";
        return Objects().pictures.emplace_back(p);
    }
    // Axes round the box 0..10 by 0..4, on the left and bottom, in 5 and 4 steps.
    static void AddAxes() {
        AxesDisplay& a = ThePageSettings().axes;
        a.owner = kOwn;
        a.left = a.bottom = 1;
        a.numbers = 1;
        a.xMinimum = 0.0, a.xMaximum = 10.0, a.incrementCountX = 5;
        a.yMinimum = 0.0, a.yMaximum = 4.0, a.incrementCountY = 4;
        ThePageSettings().font.axesSize = 10.0f;
        RebuildAxes();
    }
    // The selection bytes of lines, circles, texts and pictures in table order, as a string of 0 and 1.
    static std::string Selected() {
        std::string s;
        for (const SketchLine& l : Objects().lines) s += l.selected ? '1' : '0';
        s += '|';
        for (const SketchCircle& c : Objects().circles) s += c.selected ? '1' : '0';
        s += '|';
        for (const SketchText& t : Objects().texts) s += t.selected ? '1' : '0';
        s += '|';
        for (const PictureNode& p : Objects().pictures)
            if (p.kind != PictureKind::ObjectsLayer) s += p.selected ? '1' : '0';
        s += '|';
        s += ThePageSettings().axes.selected ? '1' : '0';
        return s;
    }

    OverlayContext page_;
    OverlayContext overlay_;
};

TEST_F(ModifyObjects, AClickSelectsTheObjectAloneCtrlAddsAndAClickOnEmptyPageClears) {
    AddLine(2, 2, 6, 2);
    AddCircle(10, 10, 1);
    AddText(2, 8, "Cover");
    AddPicture(14, 2, 18, 6);
    struct Step {
        double x, y;
        bool control;
        const char* selected;
    } steps[] = {
        {4, 2.1, false, "1|0|0|0|0"},   // the line
        {11, 10, true, "1|1|0|0|0"},    // Ctrl adds the circle (picked on its outline)
        {16, 4, false, "0|0|0|1|0"},    // a plain click makes the picture the only one
        {2.1, 8.1, true, "0|0|1|1|0"},  // Ctrl adds the text, picked inside its box
        {30, 30, true, "0|0|1|1|0"},    // Ctrl on empty page keeps the selection
        {30, 30, false, "0|0|0|0|0"},   // a plain click there clears it
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        Click(s.x, s.y, s.control);
        EXPECT_EQ(Selected(), s.selected);
        EXPECT_EQ(TheModifyObjects().box.hasSelection, std::string(s.selected) != "0|0|0|0|0");
        EXPECT_TRUE(ShowsTheSelection());
    }
}

TEST_F(ModifyObjects, TheDefinitionProgramsObjectsAndHiddenOnesAreNeverSelected) {
    AddLine(2, 2, 6, 2, kDefineProgram);
    AddCircle(10, 10, 1, kDefineProgram);
    AddText(2, 8, "Foreign", kDefineProgram);
    AddPicture(14, 2, 18, 6, kDefineProgram);
    AddLine(2, 12, 6, 12);  // the one object of our own
    Click(4, 2);
    Click(11, 10, true);
    Click(16, 4, true);
    EXPECT_EQ(Selected(), "00|0|0|0|0");
    Drag(0, 0, 20, 14);
    EXPECT_EQ(Selected(), "01|0|0|0|0");
    SelectAll(true);
    EXPECT_EQ(Selected(), "01|0|0|0|0");
    // Axes read from the definition program's file neither.
    AddAxes();
    ThePageSettings().axes.owner = kDefineProgram;
    SelectAll(true);
    EXPECT_EQ(ThePageSettings().axes.selected, 0);
    // Hidden categories are not selected, and switching one off deselects it.
    ClearSelection(true);
    ThePageSettings().axes.owner = kOwn;
    TheResultsModel().view[kShowSketchObjects] = 0;
    SelectAll(true);
    EXPECT_EQ(Selected(), "00|0|0|0|1");
    TheResultsModel().view[kShowSketchObjects] = 1;
    SelectAll(true);
    TheResultsModel().view[kShowAxes] = 0;
    SelectAllSketchObjects(kAxesCategory, 0, true);
    EXPECT_EQ(Selected(), "01|0|0|0|0");
    EXPECT_TRUE(ShowsTheSelection());
}

TEST_F(ModifyObjects, ABoxSelectsOnlyWhatLiesWhollyInsideIt) {
    AddLine(2, 2, 6, 2);
    AddLine(2, 4, 12, 4);  // reaches out of the box
    AddLine(2, 6, 10, 6);  // its end on the box's right edge: outside
    AddCircle(5, 10, 1);
    AddCircle(9, 10, 2);  // its square reaches out
    AddText(1, 12, "A");
    AddText(8, 12, "Much too long a text for the box");
    AddPicture(1, 14, 3, 15);
    AddPicture(8, 14, 11, 15);  // reaches out
    Drag(0, 0, 10, 16);
    EXPECT_EQ(Selected(), "100|10|10|10|0");
    EXPECT_TRUE(ShowsTheSelection());
    // The box only adds: a second box (with the press on empty page and Ctrl) keeps the first.
    Press(0, 20, true);
    MoveTo(20, 24);
    Release(20, 24);
    EXPECT_EQ(Selected(), "100|10|10|10|0");
}

TEST_F(ModifyObjects, TheFirstFiveMovesAfterAPressAreIgnored) {
    struct Case {
        int moves;
        float x1;  // where the line starts after the drag
    } cases[] = {{1, 2.0f}, {5, 2.0f}, {6, 4.0f}, {12, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        ResetSketchObjects(Objects());
        TheModifyObjects() = ModifyObjectsState{};
        Repaint();
        AddLine(2, 2, 6, 2);
        Drag(4, 2, 6, 3, c.moves);
        EXPECT_NEAR(Objects().lines[0].x1, c.x1, 1e-4);
        EXPECT_NEAR(Objects().lines[0].y1, c.moves > 5 ? 3.0f : 2.0f, 1e-4);
        EXPECT_EQ(Selected(), "1||||0");
        EXPECT_TRUE(ShowsTheSelection());
    }
}

TEST_F(ModifyObjects, APressOnASelectedObjectMovesTheWholeSelectionButNeverThePage) {
    AddLine(2, 2, 6, 2);
    AddCircle(10, 10, 1);
    AddPicture(14, 2, 18, 6);
    SelectAll(true);
    const PageSetup page = ThePageSettings().page;
    Drag(4, 2, 104, -48);  // far beyond the page's right and bottom edges
    EXPECT_NEAR(Objects().lines[0].x2, 106.0f, 1e-3);
    EXPECT_NEAR(Objects().circles[0].cy, -40.0f, 1e-3);
    EXPECT_NEAR(Objects().pictures[1].x1, 114.0f, 1e-3);
    EXPECT_EQ(Selected(), "1|1||1|0");
    EXPECT_EQ(ThePageSettings().page.width, page.width);
    EXPECT_EQ(ThePageSettings().page.height, page.height);
    EXPECT_EQ(ThePageSettings().page.originX, page.originX);
    EXPECT_TRUE(TheResultsModel().contourModified);
    EXPECT_TRUE(ShowsTheSelection());
}

TEST_F(ModifyObjects, WithSnappingTheGrabbedObjectLandsOnTheGrid) {
    GridSettings& grid = ThePageSettings().grid;
    grid.snap = 1;
    grid.spacingX = grid.spacingY = 1.0f;
    AddLine(2.3f, 2.2f, 6.3f, 2.2f);       // grabbed near its first end, which lands on the grid
    AddPicture(14.3f, 2.3f, 18.3f, 6.3f);  // moves by whole grid steps
    Drag(2.6, 2.2, 5.4, 3.7);
    EXPECT_NEAR(Objects().lines[0].x1, 5.0f, 1e-4);
    EXPECT_NEAR(Objects().lines[0].y1, 4.0f, 1e-4);
    EXPECT_NEAR(Objects().lines[0].x2, 9.0f, 1e-4);
    Drag(15.9, 4.2, 17.2, 5.9);  // from (16, 4) to (17, 6) on the grid
    EXPECT_NEAR(Objects().pictures[1].x1, 15.3f, 1e-4);
    EXPECT_NEAR(Objects().pictures[1].y1, 4.3f, 1e-4);
}

TEST_F(ModifyObjects, AHandleStretchesLinesAndPicturesButCirclesKeepTheirShapeWithTheSmallerFactor) {
    struct Case {
        const char* name;
        int handle;
        double t, w;  // the wanted factors; the fixed corner is the lower left
    } cases[] = {
        {"right side", 4, 2.0, 1.0},
        {"upper right corner", 7, 2.0, 0.5},
        {"top side", 6, 1.0, 3.0},
        {"right side past the left", 4, -1.0, 1.0},  // mirrored across the fixed left edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSketchObjects(Objects());
        TheModifyObjects() = ModifyObjectsState{};
        Repaint();
        AddLine(2, 2, 6, 2);
        AddCircle(4, 4, 1);
        AddPicture(3, 3, 5, 4);
        AddText(2, 4.5f, "T");
        SelectAll(true);
        const SelectionBox box = TheModifyObjects().box;
        const double x0 = box.xMinimum, y0 = box.yMinimum;
        const double fx = x0 + c.t * (box.xMaximum - x0), fy = y0 + c.w * (box.yMaximum - y0);
        DragHandle(c.handle, fx, fy);
        auto X = [&](double x) { return x0 + c.t * (x - x0); };
        auto Y = [&](double y) { return y0 + c.w * (y - y0); };
        const double k = std::min(c.t, c.w);
        const double tol = 2 * kUnit * std::max(std::fabs(c.t), std::fabs(c.w));
        const SketchLine& l = Objects().lines[0];
        EXPECT_NEAR(l.x1, X(2), tol);
        EXPECT_NEAR(l.x2, X(6), tol);
        EXPECT_NEAR(l.y2, Y(2), tol);
        const SketchCircle& s = Objects().circles[0];
        EXPECT_NEAR(s.cx, X(4), tol);
        EXPECT_NEAR(s.cy, Y(4), tol);
        EXPECT_NEAR(s.px - s.cx, k * 1.0, tol);
        EXPECT_NEAR(s.py, s.cy, 1e-5);
        const PictureNode& p = Objects().pictures[1];
        EXPECT_NEAR(p.x2 - p.x1, c.t * 2.0, tol);
        EXPECT_NEAR(p.y2 - p.y1, c.w * 1.0, tol);
        const SketchText& t = Objects().texts[0];
        EXPECT_NEAR(t.x, X(2), tol);
        EXPECT_NEAR(t.size, -12.0 * std::fabs(c.w),
                    0.05);  // the vertical factor alone, still a character height
        EXPECT_TRUE(ShowsTheSelection());
    }
}

TEST_F(ModifyObjects, AResizedSelectionWithoutWidthMovesByTheDraggedEdge) {
    AddLine(4, 2, 4, 6);  // vertical: the selection has no width
    SelectAll(true);
    const SelectionBox box = TheModifyObjects().box;
    DragHandle(4, box.xMaximum + 3.0, (box.yMinimum + box.yMaximum) / 2);
    EXPECT_NEAR(Objects().lines[0].x1, 7.0f, 2 * kUnit);
    EXPECT_NEAR(Objects().lines[0].x2, 7.0f, 2 * kUnit);
    EXPECT_NEAR(Objects().lines[0].y2, 6.0f, 1e-4);
}

TEST_F(ModifyObjects, APressOnAHandleResizesEvenOverAnObject) {
    AddLine(2, 2, 6, 2);
    SelectAll(true);
    // A second line lies under the right-hand handle.
    const PagePoint h = SelectionHandlePoint(SelectionFrameOfBox(TheModifyObjects().box), 4);
    double hx = 0, hy = 0;
    PageToWorld(h.x, h.y, hx, hy, 1);
    AddLine(static_cast<float>(hx), static_cast<float>(hy - 1), static_cast<float>(hx),
            static_cast<float>(hy + 1));
    Press(hx, hy);
    EXPECT_EQ(TheModifyObjects().drag.handle, 4);
    EXPECT_EQ(TheModifyObjects().drag.moving, 0);
    MoveTo(10, 2);
    Release(10, 2);
    EXPECT_NEAR(Objects().lines[0].x2, 10.0f, 2 * kUnit);
    EXPECT_NEAR(Objects().lines[1].x1, hx, 1e-4);
    EXPECT_EQ(Selected(), "10||||0");
}

TEST_F(ModifyObjects, DeleteFreesSlotsShrinksTheTablesAndOneUndoBringsEverythingBack) {
    AddText(1, 1, "first");
    AddText(1, 5, "middle");
    AddText(1, 9, "last");
    AddLine(2, 2, 6, 2);
    AddPicture(14, 2, 18, 6);
    AddAxes();
    Click(1.1, 5.1);
    ASSERT_EQ(Selected(), "0||010|0|0");
    DeleteSelectedObjects(TheModifyObjects().undo);
    ASSERT_EQ(Objects().texts.size(), 3u);  // the middle one leaves a free slot
    EXPECT_EQ(Objects().texts[1].number, 0);
    EXPECT_EQ(ObjectsUndoState(TheModifyObjects().undo), 1);
    UndoObjectsEdit(TheModifyObjects().undo);
    ASSERT_EQ(Objects().texts.size(), 3u);
    EXPECT_EQ(Objects().texts[1].text, "middle");

    Click(1.1, 9.1);
    Click(15, 3, true);
    Click(4, 2.1, true);
    DeleteSelectedObjects(TheModifyObjects().undo);
    EXPECT_EQ(Objects().texts.size(), 2u);  // the last one: the table shrinks
    EXPECT_TRUE(Objects().lines.empty());
    EXPECT_EQ(Objects().pictures.size(), 1u);  // only the objects layer is left

    SelectAll(true);
    ASSERT_EQ(ThePageSettings().axes.selected, 1);
    ThePageSettings().axes.xMinimum = 2.0;  // as a move before would have left them
    DeleteSelectedObjects(TheModifyObjects().undo);
    const AxesDisplay& axes = ThePageSettings().axes;
    EXPECT_EQ(axes.left + axes.right + axes.top + axes.bottom, 0);
    EXPECT_EQ(TheSegmentStore().count, 0);
    UndoObjectsEdit(TheModifyObjects().undo);
    EXPECT_EQ(axes.left, 1);
    EXPECT_EQ(axes.bottom, 1);
    EXPECT_EQ(axes.xMinimum, 2.0);
    EXPECT_EQ(axes.xMaximum, 10.0);
    EXPECT_GT(TheSegmentStore().count, 0);
    EXPECT_EQ(Objects().texts.size(), 2u);  // the texts deleted before stay deleted
    EXPECT_EQ(ObjectsUndoState(TheModifyObjects().undo), 0);
    // A second Undo does nothing.
    Objects().texts[0].x = 7.0f;
    UndoObjectsEdit(TheModifyObjects().undo);
    EXPECT_EQ(Objects().texts[0].x, 7.0f);
}

TEST_F(ModifyObjects, UndoRestoresTheStateBeforeAMoveOnceAndNotAfterTheDialogIsOpenedAgain) {
    AddLine(2, 2, 6, 2);
    AddAxes();
    SelectAll(true);
    MoveSelectedObjects(TheModifyObjects().undo, 1.2, 0.0);
    EXPECT_EQ(ThePageSettings().axes.xMinimum, 2.0);  // put back on whole increments of 2
    EXPECT_EQ(ThePageSettings().axes.xMaximum, 12.0);
    UndoObjectsEdit(TheModifyObjects().undo);
    EXPECT_EQ(Objects().lines[0].x1, 2.0f);
    EXPECT_EQ(ThePageSettings().axes.xMinimum, 0.0);
    EXPECT_EQ(ThePageSettings().axes.xMaximum, 10.0);

    MoveSelectedObjects(TheModifyObjects().undo, 1.0, 0.0);
    FreeObjectsUndo(TheModifyObjects().undo);
    AllocateObjectsUndo(TheModifyObjects().undo);
    EXPECT_EQ(ObjectsUndoState(TheModifyObjects().undo), 0);
    UndoObjectsEdit(TheModifyObjects().undo);
    EXPECT_EQ(Objects().lines[0].x1, 3.0f);
}

TEST_F(ModifyObjects, EndingTheToolErasesItsFeedbackAndClearsTheSelection) {
    AddLine(2, 2, 6, 2);
    AddCircle(10, 10, 1);
    bool closed = false;
    TheModifyObjectsHooks().closeDialog = [&] { closed = true; };
    Click(4, 2.1);
    Press(20, 20, true);
    MoveTo(24, 24);  // a box half drawn
    ContourTools().mode = ContourTool::None;
    EndModifyObjectsDrag();
    EXPECT_TRUE(closed);
    EXPECT_EQ(Selected(), "0|0|||0");
    EXPECT_EQ(TheModifyObjects().box.hasSelection, 0);
    EXPECT_TRUE(ShowsTheSelection());
}

}  // namespace
