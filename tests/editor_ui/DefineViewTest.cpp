// The definition program's view in its window: mouse and keys reach the modes, a right click or the
// focus lost during a drag cancels, Zoom In zooms to its box; and the Zoom and Grid dialogs.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/ui/PageZoom.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineTables.h"
#include "editor/ui/DefineView.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/StringTable.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

using M = InteractionMode;

// Sends mouse and key events straight to the view and checks the mode, the mouse capture, the
// overlay figures and the page mapping they lead to; the dialogs are created modeless and driven
// by notifications. Events are delivered synchronously, so most results can be read on the next
// line, while focus changes need the event queue to run. The mode, the page settings and the tool
// dialog pointer are program-wide state that view and dialogs share.
class DefineViewTest : public DefineViewWindowTest {
protected:
    void SetUp() override {
        DefineViewWindowTest::SetUp();
        view_->viewport()->grab();  // painted once: the page is mapped into the window
    }
    // `button` is the one that changes with this event and `held` those down afterwards. A move
    // therefore passes no button but names the held one during a drag, and a release holds none.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held = Qt::NoButton,
               Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QMouseEvent event(type, QPointF(at), QPointF(view_->viewport()->mapToGlobal(at)), button, held, keys);
        QApplication::sendEvent(view_->viewport(), &event);
    }
    void Click(QPoint at, Qt::MouseButton button) {
        Mouse(QEvent::MouseButtonPress, at, button, button);
        Mouse(QEvent::MouseButtonRelease, at, button);
    }
    // The dialog is modeless so that the test keeps control while it is open. The caller owns it;
    // the result is null when it could not be created, and the template must have a dialog
    // procedure, since that is dereferenced unchecked.
    std::unique_ptr<pellora::Dialog> Make(int templateId) {
        std::unique_ptr<pellora::Dialog> d(pellora::Dialog::Create(
            templateId, TheDefineFrame(), *DefineDialogProcedure(templateId), pellora::DialogMode::Modeless));
        if (d) d->show();
        return d;
    }
    // The latest message, or an empty string when there was none.
    std::string Shown() const {
        const std::vector<std::string> texts = sink_->Texts();
        return texts.empty() ? std::string() : texts.back();
    }
};

TEST_F(DefineViewTest, ARightClickCancelsTheModeAndTheStatusBarFollowsIt) {
    EnterInteractionMode(M::SketchLines);
    // The prompt is rewritten in idle work, so OnIdle has to run before the text is compared.
    TheDefineFrame()->OnIdle();
    EXPECT_EQ(TheDefineFrame()->PromptText(), LoadProgramString(1220));
    EXPECT_EQ(view_->viewport()->cursor().shape(), Qt::CrossCursor);
    // The pointer readouts follow the mouse.
    Mouse(QEvent::MouseMove, QPoint(300, 300), Qt::NoButton);
    Click(QPoint(300, 300), Qt::RightButton);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    EXPECT_EQ(view_->viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(view_->MouseCaptured());
    TheDefineFrame()->OnIdle();
    EXPECT_EQ(TheDefineFrame()->PromptText(), LoadProgramString(kIdlePromptId));
}

TEST_F(DefineViewTest, LosingTheFocusDuringACapturedDragCancelsIt) {
    // DrawNodes lies beneath Zoom In here, so the test can tell cancelling the upper mode, which
    // returns to DrawNodes, from dropping to Idle.
    ViewInteraction().currentMode = M::DrawNodes;
    PushInteractionMode(M::ZoomIn);
    // A widget has the keyboard focus only in the active window; without this, clearFocus below
    // would take nothing away and no cancel would follow.
    QApplication::setActiveWindow(TheDefineFrame());
    view_->setFocus();
    ProcessEvents();
    ASSERT_TRUE(view_->hasFocus());
    Mouse(QEvent::MouseButtonPress, QPoint(200, 200), Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, QPoint(300, 260), Qt::NoButton, Qt::LeftButton);
    // The press has captured the mouse and the move has drawn one box. Both are asserted first, as
    // otherwise their absence after the cancel would prove nothing.
    ASSERT_TRUE(view_->MouseCaptured());
    ASSERT_EQ(view_->OverlayFigures().Figures().size(), 1u);
    view_->clearFocus();  // to no window of the program
    EXPECT_EQ(CurrentInteractionMode(), M::DrawNodes);
    EXPECT_FALSE(view_->MouseCaptured());
    EXPECT_TRUE(view_->OverlayFigures().Figures().empty());
}

TEST_F(DefineViewTest, ZoomInZoomsToItsBoxAndFeedbackLeavesThePageAsItWas) {
    PushInteractionMode(M::ZoomIn);
    // Kept to compare with the page after the drag.
    const QImage page = view_->PageImage();
    const float zoom = ThePageSettings().mapping.zoom;
    // A click without a drag zooms nothing and leaves Zoom In waiting for its box.
    Click(QPoint(300, 200), Qt::LeftButton);
    EXPECT_EQ(ThePageSettings().mapping.zoom, zoom);
    EXPECT_EQ(CurrentInteractionMode(), M::ZoomIn);
    EXPECT_TRUE(view_->OverlayFigures().Figures().empty());
    Mouse(QEvent::MouseButtonPress, QPoint(300, 200), Qt::LeftButton, Qt::LeftButton);
    // The second point comes twice: a move that goes nowhere must neither add a second box nor
    // lose the first.
    for (QPoint at : {QPoint(350, 250), QPoint(350, 250), QPoint(400, 300)})
        Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    // One box, following the pointer over the page, which stays as painted.
    EXPECT_EQ(view_->OverlayFigures().Figures().size(), 1u);
    // Repaints the window with the box showing. The page image must still be equal, which proves
    // that the box is drawn over it and not into it.
    view_->viewport()->grab();
    EXPECT_EQ(view_->PageImage(), page);
    double left = 0, top = 0, right = 0, bottom = 0;
    // The corners are converted before the release, because the zoom changes the mapping and the
    // same pixels would then give other model points.
    view_->ClientToModel(QPoint(300, 200), left, top);
    view_->ClientToModel(QPoint(400, 300), right, bottom);
    Mouse(QEvent::MouseButtonRelease, QPoint(400, 300), Qt::LeftButton);
    EXPECT_GT(ThePageSettings().mapping.zoom, zoom * 3);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    // The box's centre is the view's centre now.
    view_->viewport()->grab();
    double cx = 0, cy = 0;
    GetViewCentre(*view_, cx, cy);
    // The tolerance is a tenth of the box. Model y grows upwards while window y grows downwards,
    // so top - bottom is the positive height.
    EXPECT_NEAR(cx, (left + right) / 2, (right - left) / 10);
    EXPECT_NEAR(cy, (top + bottom) / 2, (top - bottom) / 10);
}

TEST_F(DefineViewTest, TabInTheViewGoesToTheToolDialog) {
    std::unique_ptr<pellora::Dialog> tool = Make(IDD_GRID);
    ASSERT_TRUE(tool);
    // The view finds the dialog through this plain pointer, while `tool` keeps the ownership.
    TheDefineApplication().toolDialog = tool.get();
    ProcessEvents();
    QApplication::setActiveWindow(TheDefineFrame());
    // The focus must be in the view before Tab is sent; otherwise the dialog might have held it
    // from being shown, and the test would prove nothing.
    view_->setFocus();
    ProcessEvents();
    ASSERT_TRUE(view_->hasFocus());
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(view_, &tab);
    ProcessEvents();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(tool->isAncestorOf(focused));
    EXPECT_FALSE(view_->hasFocus());
    // Cleared before `tool` destroys the dialog at the end of the scope, so that the application
    // is not left with a dangling pointer.
    TheDefineApplication().toolDialog = nullptr;
}

TEST_F(DefineViewTest, TheZoomDialogShowsThePercentageAndKeepsTheViewCentre) {
    PageMapping& m = ThePageSettings().mapping;
    // 125 % matches none of the four fixed percentages, so the dialog must open with no choice
    // checked and the number in the field.
    m.zoom = 1.25f;
    UpdatePageMapping();
    view_->InvalidatePage();
    view_->viewport()->grab();
    double cx = 0, cy = 0;
    GetViewCentre(*view_, cx, cy);
    std::unique_ptr<pellora::Dialog> d = Make(IDD_ZOOM);
    ASSERT_TRUE(d);
    for (int id : {IDC_ZOOM_50, IDC_ZOOM_100, IDC_ZOOM_150, IDC_ZOOM_200})
        EXPECT_FALSE(d->check(id).isChecked()) << id;
    EXPECT_EQ(d->control(IDC_ZOOM_PERCENT).text(), "125");
    d->control(IDC_ZOOM_PERCENT).setText("150");
    // Setting the text is not enough: the dialog takes the number over when the field loses the
    // focus, and 150 then checks the matching choice.
    d->notify(IDC_ZOOM_PERCENT, pellora::Notify::KillFocus);
    EXPECT_TRUE(d->check(IDC_ZOOM_150).isChecked());
    EXPECT_EQ(d->check(IDC_ZOOM_150).text(), "15&0%");
    // Above the largest zoom: the message with the largest, and nothing changes.
    d->control(IDC_ZOOM_PERCENT).setText(std::to_string(static_cast<int>(m.largestZoom * 100.0f) + 50));
    d->notify(pellora::IDOK, pellora::Notify::Clicked);
    EXPECT_FALSE(d->isEnded());
    char largest[32];
    // Padded to three places, as the message shows it.
    std::snprintf(largest, sizeof largest, "%3.0f", m.largestZoom * 100.0);
    EXPECT_EQ(Shown(), LoadProgramString(1277) + largest);
    // The refused OK leaves the dialog open and the zoom as it was, so the same dialog can be used
    // for a valid value next.
    EXPECT_FLOAT_EQ(m.zoom, 1.25f);
    d->control(IDC_ZOOM_PERCENT).setText("200");
    d->notify(pellora::IDOK, pellora::Notify::Clicked);
    ASSERT_TRUE(d->isEnded());
    EXPECT_FLOAT_EQ(m.zoom, 2.0f);
    view_->viewport()->grab();
    double after_x = 0, after_y = 0;
    GetViewCentre(*view_, after_x, after_y);
    // 25.4 / 96 mm is 0.265 mm on paper, which at 1:200 is about 0.053 m. At the final zoom of 2
    // this allows two pixels of drift.
    const double pixel = 200.0 * 25.4 / 96.0 / 1000.0;  // a pixel at 1:200 and zoom 1, in metres
    EXPECT_NEAR(after_x, cx, pixel);
    EXPECT_NEAR(after_y, cy, pixel);
}

TEST_F(DefineViewTest, TheGridIsSquareOnPaperAndCancelChangesNothing) {
    PageSettings& page = ThePageSettings();
    // With 1:200 across and 1:100 up, a square on paper is twice as wide as high in the model, so
    // the dialog must keep X at twice Y.
    page.scale.horizontalScale = 200.0f;
    page.scale.verticalScale = 100.0f;
    page.grid = GridSettings{0, 0, 1.0f, 0.5f};
    page.mapping.zoom = 1.0f;
    UpdatePageMapping();
    Model().modified = 0;
    const GridSettings before = page.grid;
    // Cancel goes first, so that the OK round starts from untouched settings and the changes found
    // after the loop come from OK alone.
    for (bool ok : {false, true}) {
        std::unique_ptr<pellora::Dialog> d = Make(IDD_GRID);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->control(IDC_GRID_UNIT).text(), "meters");
        d->control(IDC_GRID_X).setText("2");
        d->notify(IDC_GRID_X, pellora::Notify::KillFocus);
        // 2 x 100 / 200 = 1. Below, Y is the field edited and X follows: 3 x 200 / 100 = 6.
        EXPECT_EQ(d->control(IDC_GRID_Y).text(), "1");
        d->control(IDC_GRID_Y).setText("3");
        d->notify(IDC_GRID_Y, pellora::Notify::KillFocus);
        EXPECT_EQ(d->control(IDC_GRID_X).text(), "6");
        // 6 m at 1:200 is 3 cm of paper, on this page in inches.
        EXPECT_EQ(d->control(IDC_ACTUAL_GROUP).text(), "Actual Grid Spacing (inches)");
        // 6 m / 200 = 0.03 m, and 3 cm / 2.54 = 1.1811 inches.
        EXPECT_EQ(d->control(IDC_ACTUAL_X).text(), "1.1811");
        d->check(IDC_SNAP_GRID).setChecked(true);
        // Checking the box from code is not a click, so the notification is sent by hand. Snapping
        // needs the grid displayed: turning snap on turns display on, and turning display off
        // below turns snap off.
        d->notify(IDC_SNAP_GRID, pellora::Notify::Clicked);
        EXPECT_TRUE(d->check(IDC_DISPLAY_GRID).isChecked());
        d->check(IDC_DISPLAY_GRID).setChecked(false);
        d->notify(IDC_DISPLAY_GRID, pellora::Notify::Clicked);
        EXPECT_FALSE(d->check(IDC_SNAP_GRID).isChecked());
        // Snap is turned on once more so that the dialog ends with both options on, which Cancel
        // must drop and OK must store.
        d->check(IDC_SNAP_GRID).setChecked(true);
        d->notify(IDC_SNAP_GRID, pellora::Notify::Clicked);
        d->notify(ok ? pellora::IDOK : pellora::IDCANCEL, pellora::Notify::Clicked);
        ASSERT_TRUE(d->isEnded());
        if (!ok) {
            EXPECT_FLOAT_EQ(page.grid.spacingX, before.spacingX);
            EXPECT_EQ(page.grid.snap, before.snap);
            EXPECT_EQ(page.grid.display, before.display);
            EXPECT_EQ(Model().modified, 0);
        }
    }
    // The values last shown in the dialog are stored, the typed Y of 3 and the X of 6 that
    // followed from it, and the model counts as modified.
    EXPECT_FLOAT_EQ(page.grid.spacingX, 6.0f);
    EXPECT_FLOAT_EQ(page.grid.spacingY, 3.0f);
    EXPECT_EQ(page.grid.snap, 1);
    EXPECT_EQ(page.grid.display, 1);
    EXPECT_EQ(Model().modified, 1);
}

}  // namespace
