// The Modify Objects tool in the results window: its dialog opened by the command, the mouse on the
// view selecting and dragging, the typed move with its checks, Delete and Undo from the buttons and the
// keys, a view item switched off deselecting its objects, and Done ending the tool.

#include "results_ui/ContourWindowTestSupport.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "drawing/PageMapping.h"
#include "drawing/SketchObjects.h"
#include "presentation/ModifyObjects.h"
#include "results/ContourCommandIds.h"
#include "results/ui/ModifyObjectsDialog.h"

using namespace pellora;
using namespace pellora::test;

namespace {

class ModifyObjectsDialogTest : public ContourWindowTest {
protected:
    void SetUp() override {
        ContourWindowTest::SetUp();
        ASSERT_FALSE(OpenSolvedProblem(false).empty());
        // No reload of the opening is left to come back when the window is activated.
        ContourApp().pendingReload = false;
        ProcessEvents();
        TheResultsModel().view[kShowSketchObjects] = 1;
        ThePageSettings().mapping.pickRadius = 20;
        // A line of our own across the middle of the view, 200 page units long.
        QWidget* viewport = View().viewport();
        View().ClientToModel(QPoint(viewport->width() / 2, viewport->height() / 2), cx_, cy_);
        const PagePoint c = WorldToPage(static_cast<float>(cx_), static_cast<float>(cy_), 1);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        PageToWorld(c.x - 100, c.y, x1, y1, 1);
        PageToWorld(c.x + 100, c.y, x2, y2, 1);
        SketchLine line;
        line.number = 1;
        line.x1 = static_cast<float>(x1), line.y1 = static_cast<float>(y1);
        line.x2 = static_cast<float>(x2), line.y2 = static_cast<float>(y2);
        TheSketchObjects().lines = {line};
        ASSERT_TRUE(Enabled(kModifyObjectsCommand));
        ASSERT_TRUE(Run(kModifyObjectsCommand));
        ASSERT_EQ(ContourToolMode(), ContourTool::ModifyObjects);
        ASSERT_NE(Tool(), nullptr);
    }
    void TearDown() override {
        TheSketchObjects().lines.clear();
        ContourWindowTest::TearDown();
    }
    static Dialog* Tool() {
        Dialog* d = ActiveToolDialog();
        return d && d->templateId() == IDD_MODIFY_OBJECTS && !d->isDisposed() ? d : nullptr;
    }
    void Mouse(QEvent::Type type, double x, double y, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QWidget* viewport = View().viewport();
        const QPointF at = View().ViewToClient(WorldToPage(static_cast<float>(x), static_cast<float>(y), 1));
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, keys);
        QApplication::sendEvent(viewport, &event);
    }
    void Key(int key, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, keys);
        QApplication::sendEvent(&View(), &event);
        ProcessEvents();
    }
    void ClickLine() {
        Mouse(QEvent::MouseButtonPress, cx_, cy_);
        Mouse(QEvent::MouseButtonRelease, cx_, cy_);
    }
    static const SketchLine& Line() { return TheSketchObjects().lines.at(0); }
    bool UndoEnabled() { return Tool()->button(IDC_UNDO).isEnabled(); }

    double cx_ = 0.0, cy_ = 0.0;
};

TEST_F(ModifyObjectsDialogTest, OpensWithZeroOffsetsNoUndoAndTheViewsObjectsPickable) {
    Dialog& d = *Tool();
    EXPECT_EQ(d.edit(IDC_MOVE_X).text(), "0");
    EXPECT_EQ(d.edit(IDC_MOVE_Y).text(), "0");
    EXPECT_FALSE(UndoEnabled());
    EXPECT_TRUE(d.button(IDC_SELECT_ALL).isEnabled());
    EXPECT_EQ(Prompt(), "Modify Objects:  Select objects to move, scale, or delete");
    ClickLine();
    EXPECT_EQ(Line().selected, 1);
    EXPECT_EQ(TheModifyObjects().box.hasSelection, 1);
    // For a look: the dialog, and the view with the line's mark and the frame's handles.
    const std::string out = std::string(PELLORA_TEST_OUTPUT) + "/modify_objects";
    EXPECT_TRUE(d.savePng(out + "_dialog.png"));
    View().InvalidatePage();
    View().viewport()->repaint();
    EXPECT_TRUE(View().viewport()->grab().save(QString::fromStdString(out + "_view.png")));
    // A drag on the line moves it by the mouse's way, once the first moves are past.
    const double x1 = Line().x1;
    Mouse(QEvent::MouseButtonPress, cx_, cy_);
    for (int i = 1; i <= 8; ++i) Mouse(QEvent::MouseMove, cx_ + i * 0.5, cy_);
    Mouse(QEvent::MouseButtonRelease, cx_ + 4.0, cy_);
    EXPECT_NEAR(Line().x1, x1 + 4.0, 0.05);
    EXPECT_TRUE(UndoEnabled());
    EXPECT_TRUE(TheResultsModel().contourModified);
}

TEST_F(ModifyObjectsDialogTest, AMoveWithAnOffsetThatIsNoNumberSaysSoAndMovesNothing) {
    ClickLine();
    Dialog& d = *Tool();
    const float x1 = Line().x1, y1 = Line().y1;
    // An empty offset moves by 0; every case is measured from where the line began.
    struct Case {
        const char* x;
        const char* y;
        bool moves;
        float dx, dy;
    } cases[] = {
        {"abc", "1", false, 0.0f, 0.0f}, {"1", "2..5", false, 0.0f, 0.0f}, {"1e38", "0", false, 0.0f, 0.0f},
        {"", "-2", true, 0.0f, -2.0f},   {"1.5", "0", true, 1.5f, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " " + c.y);
        Sink().Clear();
        d.edit(IDC_MOVE_X).setText(c.x);
        d.edit(IDC_MOVE_Y).setText(c.y);
        d.sendCommand(IDC_MOVE);
        if (c.moves) {
            EXPECT_TRUE(Shown().empty());
        } else {
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0], "Data value must be a valid floating point number.");
        }
        EXPECT_NEAR(Line().x1, x1 + c.dx, 1e-4);
        EXPECT_NEAR(Line().y1, y1 + c.dy, 1e-4);
        EXPECT_EQ(UndoEnabled(), c.moves || c.dy != 0.0f);
    }
}

TEST_F(ModifyObjectsDialogTest, DeleteAndUndoFromTheButtonsAndTheKeysUndoOnlyOnce) {
    ClickLine();
    Dialog& d = *Tool();
    d.sendCommand(IDC_DELETE);
    EXPECT_TRUE(TheSketchObjects().lines.empty());
    EXPECT_TRUE(UndoEnabled());
    d.sendCommand(IDC_UNDO);
    ASSERT_EQ(TheSketchObjects().lines.size(), 1u);
    EXPECT_FALSE(UndoEnabled());
    d.sendCommand(IDC_UNDO);
    EXPECT_EQ(TheSketchObjects().lines.size(), 1u);

    // Del and Ctrl+Z on the view reach the dialog.
    ClickLine();
    Key(Qt::Key_Delete);
    EXPECT_TRUE(TheSketchObjects().lines.empty());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TheSketchObjects().lines.size(), 1u);
    // Without a selection Delete does nothing and leaves Undo as it was.
    ClearSelection(true);
    d.sendCommand(IDC_DELETE);
    EXPECT_EQ(TheSketchObjects().lines.size(), 1u);
    EXPECT_FALSE(UndoEnabled());
}

TEST_F(ModifyObjectsDialogTest, SwitchingSketchObjectsOffDeselectsThemAndDoneEndsTheTool) {
    ClickLine();
    ASSERT_TRUE(Run(kViewSketchObjectsCommand));
    ProcessEvents();
    EXPECT_EQ(Line().selected, 0);
    EXPECT_EQ(TheModifyObjects().box.hasSelection, 0);
    ASSERT_TRUE(Run(kViewSketchObjectsCommand));
    ProcessEvents();
    ClickLine();
    ASSERT_EQ(Line().selected, 1);
    Tool()->sendCommand(IDCANCEL);
    ProcessEvents();
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    EXPECT_EQ(Tool(), nullptr);
    EXPECT_EQ(Line().selected, 0);
    // Opened again, the dialog has nothing to undo.
    ASSERT_TRUE(Run(kModifyObjectsCommand));
    EXPECT_FALSE(UndoEnabled());
    // The command of the running tool ends it.
    ASSERT_TRUE(Run(kModifyObjectsCommand));
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    EXPECT_EQ(Tool(), nullptr);
}

}  // namespace
