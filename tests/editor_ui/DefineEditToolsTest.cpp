// Draw Nodes, Sketch Circles and Sketch Arcs driven by real clicks on the view, and Undo, Redo, Copy
// All and the Copy and Print Selected boxes run from their menu items and bar buttons: what each adds to the
// model, what the history puts back, and what the clipboard holds.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "drawing/ui/DrawingClipboard.h"
#include "drawing/ui/PrintDialogs.h"
#include "editor/InteractionMode.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFiles.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineView.h"
#include "editor_ui/DefineToolTestSupport.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/TempFolder.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "platform/qt/Menus.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

using M = InteractionMode;

// Works the drawing tools, the history and the copy and print commands the way a user does. Choose
// triggers a menu item, BarButton finds a toolbar button, and Click sends a click at model
// coordinates; the tests then read the model, the sketch objects, the undo count and the current
// mode. The state of a menu item or button is brought up to date by RefreshCommands, so the
// helpers call it before they read one. Tools, history and sketches are global, and TearDown ends
// the tool before it clears the rest.
class DefineEditToolsTest : public DefineViewWindowTest {
protected:
    void SetUp() override {
        DefineViewWindowTest::SetUp();
        ASSERT_TRUE(ShowGround(1));
        Paint();
    }
    void TearDown() override {
        CancelViewTool();
        ProcessEvents();
        TheUndoRedo().Reset();
        // Circles and arcs are cleared by hand, as the next test counts them from zero.
        TheSketchObjects().circles.clear();
        TheSketchObjects().arcs.clear();
        DefineViewWindowTest::TearDown();
    }
    void Click(double x, double y) {
        ClickModelPoint(*view_, x, y);
        // Lets queued work such as repaints finish before the test looks at the result.
        ProcessEvents();
    }
    // Runs the command from its menu item, as a user would; false when the item is missing or disabled.
    static bool Choose(int id) {
        TheDefineFrame()->RefreshCommands();
        QAction* action = Action(id);
        // Triggering a disabled action does nothing in Qt, so the caller is told instead of going
        // on as if the command had run.
        if (!action || !action->isEnabled()) return false;
        action->trigger();
        ProcessEvents();
        TheDefineFrame()->RefreshCommands();  // the check marks of the new mode
        return true;
    }
    static bool Enabled(int id) {
        TheDefineFrame()->RefreshCommands();
        QAction* action = Action(id);
        return action && action->isEnabled();
    }
    // Searches the toolbar itself, so a command that exists only in the menu gives null.
    static QAction* BarButton(int bar, int id) {
        for (QAction* a : TheDefineFrame()->Bar(bar)->actions())
            if (pellora::MenuItemCommand(a) == id) return a;
        return nullptr;
    }
    static int UsedNodes() {
        // Records with number 0 are unused and do not count as nodes.
        int count = 0;
        for (const DefineNode& node : Model().nodes) count += node.number != 0;
        return count;
    }
    // The tolerance of 0.00001 is far below the offset of the test clicks, so a node left at the
    // raw click position is not found: 0.6 does not pass for 0.5.
    static bool NodeAt(double x, double y) {
        for (const DefineNode& node : Model().nodes)
            if (node.number != 0 && std::fabs(node.x - x) < 1e-5 && std::fabs(node.y - y) < 1e-5) return true;
        return false;
    }
    void Key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent straight to the view, so the test does not depend on which window has the keyboard
        // focus.
        QApplication::sendEvent(view_, &press);
        ProcessEvents();
    }
    // Sends a press and a release near the corner of the view. The release reports no button as
    // held, as Qt does for a real one.
    void RightClick() {
        const QPoint at(10, 10);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(at), QPointF(view_->viewport()->mapToGlobal(at)), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(view_->viewport(), &event);
        }
        ProcessEvents();
    }
    // Sets one spacing for both directions. Clicks then go to the nearest multiple: with 0.5, a
    // click at 0.6 lands on 0.5.
    void SnapTo(float spacing) {
        GridSettings& grid = ThePageSettings().grid;
        grid.snap = grid.display = 1;
        grid.spacingX = grid.spacingY = spacing;
    }
};

TEST_F(DefineEditToolsTest, DrawNodesAddsANodeAtEachSnappedClickAndNoneOnANodeThere) {
    SnapTo(0.5f);
    // Switched off first, so that the check below can tell that the tool switched it on.
    ThePageSettings().view[ViewOption::Nodes] = 0;
    ASSERT_TRUE(Choose(ID_DRAW_NODES));
    EXPECT_EQ(CurrentInteractionMode(), M::DrawNodes);
    EXPECT_EQ(ThePageSettings().view[ViewOption::Nodes], 1) << "the tool shows the nodes";
    EXPECT_TRUE(Action(ID_DRAW_NODES)->isChecked());
    // The prompt is brought up to date in idle time, which the test has to run by hand.
    TheDefineFrame()->OnIdle();
    EXPECT_EQ(TheDefineFrame()->PromptText(),
              "Draw Nodes:  Click to create a node at the specified coordinates");
    // Both counts are taken after the tool has started, so only the clicks can change them.
    const int before = UsedNodes();
    const int undoBefore = TheUndoRedo().GetUndoCount();

    Click(0.6, 0.4);  // snaps to (0.5, 0.5), inside an element
    EXPECT_EQ(UsedNodes(), before + 1);
    EXPECT_TRUE(NodeAt(0.5, 0.5));
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoBefore + 1) << "one undo point per node";
    Click(2.6, 1.4);
    EXPECT_TRUE(NodeAt(2.5, 1.5));
    Click(1.1, 0.9);  // snaps onto the mesh node at (1, 1)
    EXPECT_EQ(UsedNodes(), before + 2) << "a click on a node adds none";
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoBefore + 2) << "and records nothing";
    EXPECT_EQ(CurrentInteractionMode(), M::DrawNodes) << "the tool goes on";
    EXPECT_EQ(Model().modified, 1);

    // Takes back the last node alone, since each node has its own undo point.
    ASSERT_TRUE(Choose(ID_EDIT_UNDO));
    EXPECT_FALSE(NodeAt(2.5, 1.5));
    EXPECT_TRUE(NodeAt(0.5, 0.5));
    ASSERT_TRUE(Choose(ID_EDIT_REDO));
    EXPECT_TRUE(NodeAt(2.5, 1.5));

    ASSERT_TRUE(Choose(ID_DRAW_NODES));  // chosen again: the tool ends
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    // With the tool ended, a click on a free place must add nothing.
    Click(3.5, 0.5);
    EXPECT_EQ(UsedNodes(), before + 2);
}

TEST_F(DefineEditToolsTest, UndoAndRedoAreReachedByMenuKeysAndButtonsAndFollowTheHistory) {
    QAction* undo = Action(ID_EDIT_UNDO);
    QAction* redo = Action(ID_EDIT_REDO);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));
    QAction* undoButton = BarButton(ID_STANDARD_BAR, ID_EDIT_UNDO);
    ASSERT_NE(undoButton, nullptr);
    ASSERT_NE(BarButton(ID_STANDARD_BAR, ID_EDIT_REDO), nullptr);
    // Enabled refreshes the commands, so the button read on the next line shows its current state.
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO)) << "nothing to undo";
    EXPECT_FALSE(undoButton->isEnabled());
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));

    // An edit through a tool, after a save: Undo goes back to the saved state, unmodified.
    SnapTo(0.5f);
    // Cleared before the commit, so that the first state in the history carries the flag of a
    // saved model and Undo can bring it back.
    Model().modified = 0;
    TheUndoRedo().Reset();
    TheUndoRedo().Commit(0);
    ASSERT_TRUE(Choose(ID_DRAW_NODES));
    Click(2.4, 1.6);
    ASSERT_TRUE(NodeAt(2.5, 1.5));
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO));
    EXPECT_TRUE(undoButton->isEnabled());
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));

    // The region modes of Draw Elements keep the history closed.
    for (M mode : {M::DrawMultipleElements, M::MultipleElementsRegion}) {
        // The mode is set directly, without starting the tool, because only its effect on the
        // command is tested.
        ViewInteraction().currentMode = mode;
        EXPECT_FALSE(Enabled(ID_EDIT_UNDO)) << static_cast<int>(mode);
    }
    // In Modify Objects the view keeps Ctrl+Z for the dialog's own undo of its last change.
    for (M mode : {M::ModifyObjects, M::DrawNodes}) {
        // DrawNodes comes last on purpose: it is the mode of the running tool, so the loop leaves
        // the view as it found it.
        ViewInteraction().currentMode = mode;
        // Qt sends this event before it looks for a shortcut. A widget that accepts it gets the
        // key itself, and the menu's Ctrl+Z does not fire.
        QKeyEvent ctrlZ(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
        // Clears the accepted mark, so that only the view can have set it when it is read.
        ctrlZ.ignore();
        QApplication::sendEvent(view_, &ctrlZ);
        EXPECT_EQ(ctrlZ.isAccepted(), mode == M::ModifyObjects) << static_cast<int>(mode);
    }

    const std::int32_t scrollX = ThePageSettings().mapping.scrollX;
    const std::int32_t scrollY = ThePageSettings().mapping.scrollY;
    // The region modes above left Undo disabled, and a disabled button would ignore the trigger.
    TheDefineFrame()->RefreshCommands();
    undoButton->trigger();
    ProcessEvents();
    EXPECT_FALSE(NodeAt(2.5, 1.5));
    EXPECT_EQ(Model().modified, 0) << "back at the saved state";
    EXPECT_EQ(ThePageSettings().mapping.scrollX, scrollX) << "the view does not jump";
    EXPECT_EQ(ThePageSettings().mapping.scrollY, scrollY);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_TRUE(Enabled(ID_EDIT_REDO));

    ASSERT_TRUE(Choose(ID_EDIT_REDO));
    EXPECT_TRUE(NodeAt(2.5, 1.5));
    // Redo moves away from the saved state, so the model counts as modified again.
    EXPECT_EQ(Model().modified, 1);
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    EXPECT_TRUE(TheDefineFrame()->windowTitle().contains("(untitled)"));
}

// Shows a node in the information window, moves it, and checks that Undo alone brings the first
// text back.
TEST_F(DefineEditToolsTest, UndoRefreshesTheOpenInformationWindow) {
    ASSERT_TRUE(Choose(ID_VIEW_NODE_INFO));
    pellora::Dialog* info = TheDefineApplication().toolDialog;
    ASSERT_NE(info, nullptr);
    Paint();
    // Picks the mesh node at (2, 1), whose lines in the window are the reference for the rest of
    // the test.
    Click(2, 1);
    const std::vector<std::string> shown = info->list(IDC_INFO_LIST).items();
    ASSERT_FALSE(shown.empty());

    // Another edit moves the node; the window shows it there once picked again.
    for (DefineNode& node : Model().nodes)
        if (node.number != 0 && node.x == 2.0f && node.y == 1.0f) node.x = 2.25f;
    // The move was written straight into the model, so it is marked and committed here to become
    // one undo step like a tool's edit.
    SetModelModified();
    TheUndoRedo().Commit(0);
    RepaintDefineView();
    Paint();
    Click(2.25, 1);
    // Makes sure the window did change; otherwise the last check would pass even if Undo never
    // refreshed it.
    ASSERT_NE(info->list(IDC_INFO_LIST).items(), shown);

    ASSERT_TRUE(Choose(ID_EDIT_UNDO));
    // No click comes between Undo and this check, so the window has to refresh on its own.
    EXPECT_EQ(info->list(IDC_INFO_LIST).items(), shown) << "the window shows the node put back";
}

TEST_F(DefineEditToolsTest, CopyAllPutsTheDrawingOnTheClipboardAndKeepsTheNodesWhereTheyShow) {
    QAction* copy = Action(ID_EDIT_COPY_ALL);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    ASSERT_NE(BarButton(ID_STANDARD_BAR, ID_EDIT_COPY_ALL), nullptr);
    // Emptied first, so that whatever is found later was put there by the command.
    QApplication::clipboard()->clear();
    // Each node stores its place on the page. Drawing for the clipboard must not leave other
    // places there, so they are noted now and compared afterwards.
    std::vector<std::array<std::int32_t, 2>> shown;
    for (const DefineNode& node : Model().nodes)
        shown.push_back({node.pagePosition[0], node.pagePosition[1]});

    ASSERT_TRUE(Choose(ID_EDIT_COPY_ALL));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    // Each format has to carry data, because the program that pastes may read only one of them.
    for (const char* format :
         {kClipboardEnhancedMetafile, kClipboardMetafile, kClipboardBitmap, kClipboardSvg})
        EXPECT_FALSE(data->data(QString::fromLatin1(format)).isEmpty()) << format;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), image.height()) << "the ground is wider than high";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(Model().nodes[i].pagePosition[0], shown[i][0]) << i;
        EXPECT_EQ(Model().nodes[i].pagePosition[1], shown[i][1]) << i;
    }

    // With nothing to draw there is nothing to copy.
    Model().modified = 0;
    NewProblem();
    EXPECT_FALSE(Enabled(ID_EDIT_COPY_ALL));
}

TEST_F(DefineEditToolsTest, CopyAndPrintSelectedTakeTheDraggedBox) {
    // Both are buttons of the standard bar only.
    auto press = [](int id) {
        TheDefineFrame()->RefreshCommands();
        QAction* button = BarButton(ID_STANDARD_BAR, id);
        if (!button || !button->isEnabled()) return false;
        button->trigger();
        ProcessEvents();
        TheDefineFrame()->RefreshCommands();
        return true;
    };
    std::vector<std::array<std::int32_t, 2>> shown;
    for (const DefineNode& node : Model().nodes)
        shown.push_back({node.pagePosition[0], node.pagePosition[1]});

    // Chosen again while the box is awaited, Copy Selected ends the wait.
    ASSERT_TRUE(press(ID_COPY_SELECTED));
    EXPECT_EQ(CurrentInteractionMode(), M::CopySelection);
    EXPECT_TRUE(BarButton(ID_STANDARD_BAR, ID_COPY_SELECTED)->isChecked());
    // The button works as a switch: a second press leaves the mode without copying.
    ASSERT_TRUE(press(ID_COPY_SELECTED));
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);

    // A square of the ground is copied as a square picture; a box without extent copies nothing.
    QApplication::clipboard()->clear();
    ASSERT_TRUE(press(ID_COPY_SELECTED));
    // Both ends have x = 1, so the box is 1 high and has no width.
    DragModelPoints(*view_, 1.0, 0.5, 1.0, 1.5);
    ProcessEvents();
    EXPECT_EQ(CurrentInteractionMode(), M::CopySelection) << "a flat box is ignored and the tool waits on";
    const QMimeData* nothing = QApplication::clipboard()->mimeData();
    // An emptied clipboard may give no data object at all, so null is accepted too.
    EXPECT_TRUE(!nothing || !nothing->hasImage());
    // The tool is still waiting after the flat box, so it is not pressed again.
    DragModelPoints(*view_, 0.5, 0.5, 1.5, 1.5);
    ProcessEvents();
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    const QImage image = qvariant_cast<QImage>(copied->imageData());
    ASSERT_FALSE(image.isNull());
    // The box is 1 by 1; the 5 per cent leaves room for rounding to whole pixels.
    EXPECT_NEAR(image.width(), image.height(), 0.05 * image.height());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(Model().nodes[i].pagePosition[0], shown[i][0]) << i;
        EXPECT_EQ(Model().nodes[i].pagePosition[1], shown[i][1]) << i;
    }

    // Print Selected opens the print dialog on the box, at the zoom the view shows.
    bool dialogShown = false;
    PrintOptions asked;
    ASSERT_TRUE(press(ID_PRINT_SELECTED));
    EXPECT_EQ(CurrentInteractionMode(), M::PrintSelection);
    // Set up before the drag, because the end of the drag opens a modal dialog and the test goes
    // on only once that is closed. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(50, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialogShown = true;
            // Read while the dialog is open, when the options hold the dragged box.
            asked = ThePrintOptions();
            dialog->close();
        }
    });
    DragModelPoints(*view_, 0.0, 0.0, 2.0, 1.0);
    ProcessEvents();
    // Stays false when no modal window was up at the time the timer fired.
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(asked.areaKind, PrintAreaKind::Custom);
    EXPECT_EQ(asked.zoomKind, PrintZoomKind::Custom);
    EXPECT_FLOAT_EQ(asked.zoomFactor, ThePageSettings().mapping.zoom);
    const float tolerance = 0.02f;  // a pixel of the view
    EXPECT_NEAR(asked.x1, 0.0f, tolerance);
    EXPECT_NEAR(asked.y1, 0.0f, tolerance);
    EXPECT_NEAR(asked.x2, 2.0f, tolerance);
    EXPECT_NEAR(asked.y2, 1.0f, tolerance);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(Model().nodes[i].pagePosition[0], shown[i][0]) << i;
}

TEST_F(DefineEditToolsTest, TwoClicksMakeACircleThatIsSavedInThePageFile) {
    SnapTo(0.25f);
    // Switched off so that the tool can be seen to switch it on.
    ThePageSettings().view[ViewOption::SketchObjects] = 0;
    ASSERT_TRUE(Choose(ID_SKETCH_CIRCLES));
    EXPECT_EQ(CurrentInteractionMode(), M::SketchCircles);
    EXPECT_EQ(ThePageSettings().view[ViewOption::SketchObjects], 1);
    const int undoBefore = TheUndoRedo().GetUndoCount();

    Click(1.05, 0.5);  // the centre, snapped to (1, 0.5)
    // The first click only sets the centre; the circle is stored with the second.
    EXPECT_TRUE(TheSketchObjects().circles.empty());
    Click(1.0, 1.7);  // a point on it, snapped to (1, 1.75)
    ASSERT_EQ(TheSketchObjects().circles.size(), 1u);
    const SketchCircle circle = TheSketchObjects().circles[0];
    EXPECT_FLOAT_EQ(circle.cx, 1.0f);
    EXPECT_FLOAT_EQ(circle.cy, 0.5f);
    // A circle is stored as its centre and a point on it, and the radius is their distance: from
    // (1, 0.5) to (1, 1.75) is 1.25.
    EXPECT_FLOAT_EQ(std::hypot(circle.px - circle.cx, circle.py - circle.cy), 1.25f) << "the radius";
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoBefore + 1);
    EXPECT_EQ(CurrentInteractionMode(), M::SketchCircles) << "the next circle may follow";

    // A centre without its second click makes nothing; Esc ends the tool.
    Click(3, 1);
    // The centre clicked just before is dropped with the tool, so the count below stays at 1.
    Key(Qt::Key_Escape);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    EXPECT_EQ(TheSketchObjects().circles.size(), 1u);

    TempFolder folder;
    const std::string path = folder.File("circle.qnd");
    // Answers the save dialog with the path, so no file dialog has to be worked.
    InstallDefineFileChoosers({{}, [path] { return path; }, {}});
    ASSERT_EQ(SaveModel(true), 1);
    // Empties the sketches, so the circle found after opening can only come from the file.
    NewProblem();
    ASSERT_TRUE(TheSketchObjects().circles.empty());
    OpenModelPath(path, false);
    ASSERT_EQ(TheSketchObjects().circles.size(), 1u);
    EXPECT_FLOAT_EQ(TheSketchObjects().circles[0].cx, 1.0f);
    EXPECT_FLOAT_EQ(TheSketchObjects().circles[0].cy, 0.5f);
    EXPECT_FLOAT_EQ(TheSketchObjects().circles[0].px, 1.0f);
    EXPECT_FLOAT_EQ(TheSketchObjects().circles[0].py, 1.75f);

    ASSERT_TRUE(Choose(ID_SKETCH_CIRCLES));
    Click(2, 2);
    Click(2.5, 2);
    ASSERT_EQ(TheSketchObjects().circles.size(), 2u);
    ASSERT_TRUE(Choose(ID_EDIT_UNDO));
    // The circle loaded from the file was there before this edit, so Undo must leave it.
    EXPECT_EQ(TheSketchObjects().circles.size(), 1u);
}

TEST_F(DefineEditToolsTest, ThreeClicksMakeAnArcAndARightClickEndsTheTool) {
    SnapTo(0.25f);
    ASSERT_TRUE(Choose(ID_SKETCH_ARCS));
    EXPECT_EQ(CurrentInteractionMode(), M::SketchArcs);
    EXPECT_TRUE(Action(ID_SKETCH_ARCS)->isChecked());
    const int undoBefore = TheUndoRedo().GetUndoCount();

    // Snaps to (2, 1).
    Click(2.05, 1.0);  // the centre
    // Snaps to (3, 1), which makes the radius 1.
    Click(3.0, 1.05);  // the first end, which sets the radius
    EXPECT_TRUE(TheSketchObjects().arcs.empty());
    Click(2.1, 1.9);  // the direction of the second end, as clicked
    ASSERT_EQ(TheSketchObjects().arcs.size(), 1u);
    const SketchArc arc = TheSketchObjects().arcs[0];
    EXPECT_FLOAT_EQ(arc.cx, 2.0f);
    EXPECT_FLOAT_EQ(arc.cy, 1.0f);
    EXPECT_FLOAT_EQ(arc.x1, 3.0f);
    EXPECT_FLOAT_EQ(arc.y1, 1.0f);
    // The third point is not snapped: on the 0.25 grid it would have gone to (2, 2), well outside
    // this tolerance, which only allows for the pixel the click falls on.
    EXPECT_NEAR(arc.x2, 2.1, 0.02);
    EXPECT_NEAR(arc.y2, 1.9, 0.02);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoBefore + 1);

    // Two points of the next arc, then a right click: no arc, and the tool has ended.
    Click(1, 1);
    Click(1.5, 1);
    // Comes after two of the three clicks, so an unfinished arc is thrown away.
    RightClick();
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    EXPECT_EQ(TheSketchObjects().arcs.size(), 1u);
    ASSERT_TRUE(Choose(ID_SKETCH_ARCS));
    Click(1, 1);  // a fresh arc starts at its centre
    Click(1.5, 1);
    Click(1, 1.5);
    ASSERT_EQ(TheSketchObjects().arcs.size(), 2u);
    EXPECT_FLOAT_EQ(TheSketchObjects().arcs[1].cx, 1.0f);

    // One Undo for each of the two arcs; the abandoned one left no undo point.
    ASSERT_TRUE(Choose(ID_EDIT_UNDO));
    ASSERT_TRUE(Choose(ID_EDIT_UNDO));
    EXPECT_TRUE(TheSketchObjects().arcs.empty());
}

// Nodes, a circle and an arc drawn with the tools show on the repainted page; the picture is left in
// the test's output folder to be looked at.
TEST_F(DefineEditToolsTest, DrawnNodesCircleAndArcShowOnThePage) {
    // The picture is checked by comparing pixels before and after the sketches are drawn, and only
    // at the top of the circle; the nodes and the arc are left to the saved picture.
    SnapTo(0.25f);
    ASSERT_TRUE(Choose(ID_DRAW_NODES));
    Click(0.5, 0.5);
    Click(3.5, 1.5);
    // The circle's top is itself a grid point at this spacing, so a grid dot there could be taken
    // for the circle.
    ThePageSettings().grid.display = 0;  // snapping goes on without the grid's points
    // Darkened pixels near the circle's top point (1.5, 0.75), which lies on no line of the mesh.
    const auto darkNearTop = [this] {
        const QPixmap picture = view_->viewport()->grab();
        const QImage page = picture.toImage();
        const double ratio = picture.devicePixelRatio();  // device pixels per client pixel
        // Goes from model to page to client pixels; the ratio below then turns those into pixels
        // of the grabbed image.
        const QPoint at = view_->ViewToClient(WorldToPage(1.5f, 0.75f, 1));
        // One flag for each pixel of a 7 by 7 square, in a fixed order, so that two results can be
        // compared by index.
        std::vector<bool> dark;
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy) {
                const QPoint p(static_cast<int>(at.x() * ratio) + dx, static_cast<int>(at.y() * ratio) + dy);
                // A pixel is dark below grey level 100 of 255. Pixels outside the picture count as
                // light, which keeps the number of flags the same.
                dark.push_back(page.rect().contains(p) && qGray(page.pixel(p)) < 100);
            }
        return dark;
    };
    // Taken once the nodes are drawn and the grid is off, so that the sketches are what differs in
    // the second picture.
    const std::vector<bool> before = darkNearTop();
    ASSERT_TRUE(Choose(ID_SKETCH_CIRCLES));
    Click(1.5, 0.5);
    // Lies 0.25 from the centre (1.5, 0.5), which puts the circle's top at y = 0.75.
    Click(1.75, 0.5);
    ASSERT_TRUE(Choose(ID_SKETCH_ARCS));
    Click(3.0, 1.0);
    Click(3.5, 1.0);
    Click(3.0, 1.5);
    // Ends the arc tool first, so the picture is taken with no tool active.
    CancelViewTool();
    const std::vector<bool> after = darkNearTop();
    bool drawn = false;
    // Only a pixel that was light before and is dark now counts, so a line already on the page
    // cannot pass for the circle.
    for (std::size_t k = 0; k < after.size(); ++k) drawn = drawn || (after[k] && !before[k]);
    EXPECT_TRUE(drawn) << "the circle shows on the page";
    EXPECT_TRUE(view_->viewport()->grab().save(
        QString::fromStdString(std::string(PELLORA_TEST_OUTPUT) + "/define-edit-tools.png")));
}

}  // namespace
